// One frame of a busy screen: a scene of 2,000 nodes (panels of buttons, pictures and texts, as a
// lobby or the gameplay table has) with 500 running actions of every kind, stepped for one frame;
// and one touch (began and ended) dispatched through the same tree, onto a button and onto empty
// space. The frame step includes the scheduler, the action manager and the autorelease pool.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/action_ease.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"

namespace {

// With 8 panels to a row these make 5 rows. Panel p sits at index p * 50 of the node list and its
// child i at p * 50 + 1 + i; the actions and the touch benchmark both pick nodes by that
// arithmetic.
constexpr int kPanels = 40;
constexpr int kPerPanel = 50;  // 40 panels of 49 children: 2,000 nodes and the scene
constexpr int kActions = 500;

struct BusyScene {
    eng::Director* director;
    eng::Scene* scene;
    std::vector<eng::Node*> nodes;
    int clicks = 0;

    BusyScene() {
        // The director is shared by the whole process, so one left by an earlier benchmark is
        // dropped before the scene is built.
        eng::Director::destroyInstance();
        director = eng::Director::getInstance();
        scene = eng::Scene::create();
        director->runWithScene(scene);
        for (int p = 0; p < kPanels; ++p) {
            auto* panel = eng::ui::Layout::create();
            panel->setContentSize({120, 120});
            // Column p % 8 and row p / 8: panel 39 lands at (840, 512), so the grid stays within
            // 960 x 632.
            panel->setPosition(static_cast<float>(p % 8) * 120.0f,
                               static_cast<float>(p / 8) * 128.0f);
            scene->addChild(panel, p % 3);
            nodes.push_back(panel);
            for (int i = 0; i < kPerPanel - 1; ++i) {
                eng::Node* child = nullptr;
                // Out of 49 children this gives 13 buttons, 12 pictures and 24 plain nodes.
                if (i % 4 == 0) {
                    auto* button = eng::ui::Button::create();
                    button->ignoreContentAdaptWithSize(false);
                    button->setContentSize({12, 12});
                    // The handler keeps a pointer to this object, so a BusyScene has to stay where
                    // it was built for as long as its scene can be touched.
                    button->addClickEventListener([this](eng::Ref*) { ++clicks; });
                    child = button;
                } else if (i % 4 == 1) {
                    auto* picture = eng::ui::ImageView::create();
                    picture->ignoreContentAdaptWithSize(false);
                    picture->setContentSize({12, 12});
                    child = picture;
                } else {
                    child = eng::Node::create();
                    child->setContentSize({12, 12});
                }
                // Seven to a row, 16 apart for boxes of 12, so neighbours leave a gap of 4; the
                // last child, i = 48, is placed at (104, 104).
                child->setPosition(static_cast<float>(i % 7) * 16.0f + 8.0f,
                                   static_cast<float>(i / 7) * 16.0f + 8.0f);
                panel->addChild(child, i % 5);
                nodes.push_back(child);
            }
        }
        for (int a = 0; a < kActions; ++a) {
            // Indexes run 1, 5, 9 up to 1997, so every action has a node of its own and the modulo
            // matters only if the constants change. They are odd, which leaves out the panels, and
            // the button that BM_DispatchTouch aims at (1951) is not among them.
            eng::Node* target = nodes[static_cast<std::size_t>(a * 4 + 1) % nodes.size()];
            eng::Action* action = nullptr;
            switch (a % 5) {
                case 0:
                    // Every kind is wrapped in RepeatForever, so the number of running actions
                    // does not fall however many frames the benchmark steps. This pair moves 4 out
                    // and 4 back, ending each round where it began.
                    action = eng::RepeatForever::create(eng::Sequence::create(
                        {eng::MoveBy::create(0.5f, {4, 0}), eng::MoveBy::create(0.5f, {-4, 0})}));
                    break;
                case 1:
                    action = eng::RepeatForever::create(eng::RotateBy::create(1.0f, 360.0f));
                    break;
                case 2:
                    action = eng::RepeatForever::create(eng::Sequence::create(
                        {eng::EaseBackOut::create(eng::ScaleTo::create(0.3f, 1.2f)),
                         eng::ScaleTo::create(0.3f, 1.0f)}));
                    break;
                case 3:
                    action = eng::RepeatForever::create(eng::Sequence::create(
                        {eng::FadeOut::create(0.4f), eng::FadeIn::create(0.4f),
                         eng::CallFunc::create([] {})}));
                    break;
                default:
                    // Both branches last 0.2 s: the skew takes it whole, the other waits 0.1 s and
                    // moves for 0.1 s.
                    action = eng::RepeatForever::create(eng::Spawn::create(
                        {eng::EaseSineOut::create(eng::SkewBy::create(0.2f, 0, 3)),
                         eng::Sequence::create({eng::DelayTime::create(0.1f),
                                                eng::EaseExponentialOut::create(
                                                    eng::MoveBy::create(0.1f, {0, 1}))})}));
                    break;
            }
            target->runAction(action);
        }
        // Run in the constructor, before any timed loop, so the cost of the first frames stays out
        // of the results.
        director->stepFrames(2);
    }
    ~BusyScene() { eng::Director::destroyInstance(); }
};

void BM_StepOneFrame(benchmark::State& state) {
    BusyScene busy;
    for (auto _ : state) {
        busy.director->step(1.0f / 60.0f);
    }
    state.counters["nodes"] = static_cast<double>(busy.nodes.size() + 1);
    std::size_t drawn = 0;  // with the widgets' own pictures
    // Counted after the loop, so this walk over the tree is not timed.
    busy.scene->visitInDrawOrder([&drawn](eng::Node*) { ++drawn; }, false);
    state.counters["with_pictures"] = static_cast<double>(drawn);
    state.counters["actions"] = kActions;
}
BENCHMARK(BM_StepOneFrame)->Unit(benchmark::kMicrosecond);

void BM_DispatchTouch(benchmark::State& state) {
    BusyScene busy;
    // The last panel's first button, topmost of its z-order; and a point on no node.
    eng::Node* button = busy.nodes[static_cast<std::size_t>((kPanels - 1) * kPerPanel + 1)];
    // Worked out once: the loop below only dispatches touches and steps no frame, so no action can
    // shift the scene under this point.
    const eng::Vec2 onButton = button->convertToWorldSpaceAR(eng::Vec2());
    const eng::Vec2 onNothing(2000, 2000);
    eng::EventDispatcher* dispatcher = busy.director->getEventDispatcher();
    const bool hit = state.range(0) == 1;
    for (auto _ : state) {
        const eng::Vec2 at = hit ? onButton : onNothing;
        // Each iteration is a whole tap, so no touch is left open for the next one.
        dispatcher->dispatchTouch(eng::EventTouch::EventCode::BEGAN, at);
        dispatcher->dispatchTouch(eng::EventTouch::EventCode::ENDED, at);
    }
    // Shows whether the intended path was timed: 0 clicks with argument 1 would mean the touch
    // missed the button.
    state.counters["clicks"] = busy.clicks;
    state.counters["listeners"] = static_cast<double>(dispatcher->getListenerCount());
}
BENCHMARK(BM_DispatchTouch)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
