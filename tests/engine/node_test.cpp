/*
 * Exercises the node tree, the director's frame clock and the application object, with the nodes
 * and frames coming from a fixture that supplies `scene` and `director`. The tests build nodes,
 * attach them and step the director by hand, so every tick they count comes from a frame they
 * asked for. A created node belongs to the autorelease pool until the frame ends, so one that must
 * survive a step without a parent is retained. Flags handed to TrackedNode show when a node is
 * destroyed, and logs filled by small subclasses show the order of callbacks.
 */
#include "engine/node.h"

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/application.h"
#include "engine/scheduler.h"
#include "kernel_support.h"

namespace {

using NodeTest = KernelTest;

TEST_F(NodeTest, TreeKeepsZOrderThenArrivalAndFindsByNameAndTag) {
    auto* a = eng::Node::create();
    auto* b = eng::Node::create();
    auto* c = eng::Node::create();
    scene->addChild(a, 2, 7);
    scene->addChild(b, 1, "b");
    scene->addChild(c, 2, "c");
    ASSERT_EQ(scene->getChildren(), (std::vector<eng::Node*>{b, a, c}));
    EXPECT_EQ(scene->getChildByTag(7), a);
    EXPECT_EQ(scene->getChildByName("c"), c);
    EXPECT_EQ(scene->getChildByName("missing"), nullptr);
    EXPECT_EQ(a->getParent(), scene);
    // Lowering c from 2 to 0 puts it below b's 1, so the order becomes c, b, a without c being
    // added again.
    c->setLocalZOrder(0);
    EXPECT_EQ(scene->getChildren().front(), c);
    scene->removeChildByTag(7);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
}

TEST_F(NodeTest, ChildrenAreRetainedByTheirParentAndFreedWithIt) {
    bool parentGone = false, childGone = false;
    auto* parent = TrackedNode::create(&parentGone);
    auto* child = TrackedNode::create(&childGone);
    parent->addChild(child);
    scene->addChild(parent);
    director->stepFrames(1);  // drains the autorelease pool: only the tree holds them now
    EXPECT_FALSE(childGone);
    EXPECT_TRUE(child->isRunning());
    // Both flags must flip inside this call, with no further frame: the tree holds the last
    // reference to the parent, and the parent the last one to the child.
    scene->removeChild(parent);
    EXPECT_TRUE(parentGone);
    EXPECT_TRUE(childGone);
}

TEST_F(NodeTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    bool destroyed = false;
    auto* node = TrackedNode::create(&destroyed);
    EXPECT_TRUE(eng::AutoreleasePool::contains(node));
    EXPECT_FALSE(destroyed);
    director->stepFrames(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeTest, PerNodeSchedulesRunOnlyWhileRunning) {
    auto* node = eng::Node::create();
    // The node has no parent during the first three frames, so without this the pool would free it
    // at the end of the first one. The release at the end balances it.
    node->retain();
    int ticks = 0, once = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    // A delay of zero means the next frame that runs for this node, and only once.
    node->scheduleOnce([&](float) { ++once; }, 0.0f, "once");
    director->stepFrames(3);
    EXPECT_EQ(ticks, 0);
    scene->addChild(node);
    director->stepFrames(3);
    // The three frames stepped before the node was attached are not made up: the count is 3, not
    // 6.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(once, 1);
    node->removeFromParentAndCleanup(false);  // exit without cleanup: paused, kept
    director->stepFrames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(node->isScheduled("tick"));
    scene->addChild(node);
    director->stepFrames(1);
    EXPECT_EQ(ticks, 4);
    node->removeFromParent();  // with cleanup: schedules dropped
    EXPECT_FALSE(node->isScheduled("tick"));
    node->release();
}

// Appends its name to a shared log on each update, so the log gives the order of the calls. `log`
// is used unchecked and must be set before the first frame.
class UpdatingNode : public eng::Node {
  public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    void update(float) override { log->push_back(name); }
};

TEST_F(NodeTest, ScheduleUpdateCallsTheVirtualUpdateByPriority) {
    std::vector<std::string> log;
    auto* late = eng::createNode<UpdatingNode>();
    late->log = &log;
    late->name = "late";
    auto* early = eng::createNode<UpdatingNode>();
    early->log = &log;
    early->name = "early";
    scene->addChild(late);
    scene->addChild(early);
    // The late node is added and scheduled first, so only the priorities can put the early one
    // ahead: -10 runs before 10.
    late->scheduleUpdateWithPriority(10);
    early->scheduleUpdateWithPriority(-10);
    director->stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late"}));
    late->unscheduleUpdate();
    director->stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late", "early"}));
}

TEST_F(NodeTest, StoppedFrameLoopRunsNothingUntilRestarted) {
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    director->stopAnimation();
    director->stepFrames(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director->getTotalFrames(), 0u);
    director->startAnimation();
    // The ten frames asked for while stopped are lost, not queued, so two ticks follow.
    director->stepFrames(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(NodeTest, ReplaceSceneSwitchesAtTheStartOfTheNextFrame) {
    bool oldGone = false;
    // The fixture's director already runs a scene. A new one lets the tracked node be the first
    // scene, and the fixture's pointer must follow it.
    director->destroyInstance();
    director = eng::Director::getInstance();
    auto* first = TrackedNode::create(&oldGone);
    director->runWithScene(first);
    auto* second = eng::Node::create();
    // The request comes from an action of the very scene being replaced, so an immediate switch
    // would free that scene while its action still runs.
    first->runAction(eng::CallFunc::create([&] { director->replaceScene(second); }));
    director->stepFrames(1);
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_FALSE(oldGone);
    director->stepFrames(1);
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_TRUE(oldGone);
    EXPECT_TRUE(second->isRunning());
}

TEST_F(NodeTest, StepSecondsAdvancesWholeFramesOfTheInterval) {
    director->stepSeconds(1.0);
    EXPECT_EQ(director->getTotalFrames(), 60u);
    director->step(0.25f);
    EXPECT_NEAR(director->getFrameTime(), 1.25, 1e-5);
}

TEST_F(NodeTest, RealTimeLoopStepsFramesUntilAskedToStop) {
    director->setAnimationInterval(0.0);  // no waiting between frames
    int ticks = 0;
    scene->schedule(
        [&](float dt) {
            EXPECT_GE(dt, 0.0f);
            ++ticks;
        },
        "tick");
    int checks = 0;
    // The callback is asked before each frame: three answers of true give three frames and the
    // fourth ends the loop. Asking after each frame would give four.
    director->runRealTime([&] { return ++checks <= 3; });
    EXPECT_EQ(director->getTotalFrames(), 3u);
    EXPECT_EQ(ticks, 3);
}

class RecordingApp : public eng::Application {
  public:
    std::vector<std::string> log;
    void initGLContextAttrs() override { log.push_back("gl"); }
    bool applicationDidFinishLaunching() override {
        log.push_back("launch");
        return true;
    }
    void applicationDidEnterBackground() override { log.push_back("background"); }
    void applicationWillEnterForeground() override { log.push_back("foreground"); }
};

TEST(ApplicationTest, LifecycleCallBacksAlternateAfterOneLaunch) {
    RecordingApp app;
    EXPECT_EQ(eng::Application::getInstance(), &app);
    app.enterBackground();  // nothing before launch
    EXPECT_TRUE(app.launch());
    EXPECT_TRUE(app.launch());
    app.enterForeground();  // not in background: nothing
    app.enterBackground();
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(app.log, (std::vector<std::string>{"gl", "launch", "background", "foreground"}));
    EXPECT_FALSE(app.openURL(""));
    EXPECT_TRUE(app.openURL("https://example.org/policy"));
    EXPECT_EQ(app.getOpenedURLs(), (std::vector<std::string>{"https://example.org/policy"}));
    app.setAnimationInterval(1.0f / 30.0f);
    EXPECT_NEAR(eng::Director::getInstance()->getAnimationInterval(), 1.0 / 30.0, 1e-7);
    eng::Director::destroyInstance();
}

TEST(ApplicationTest, OnlyHttpAndHttpsAddressesReachTheUrlOpener) {
    struct Case {
        const char* url;
        bool opened;
    };
    // An address passes with an http or https scheme in any letter case, a host that is not empty,
    // and no space or line break anywhere.
    const std::vector<Case> cases = {
        {"https://example.org/policy", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c#d", true},
        {"", false},
        {"example.org/policy", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=org.hostkit.velmora", false},
        {"ftp://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {" https://example.org", false},
        {"httpsx://example.org", false},
    };
    RecordingApp app;
    std::vector<std::string> handed;
    bool answer = true;
    app.setURLOpener([&](const std::string& url) {
        handed.push_back(url);
        return answer;
    });
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(app.openURL(c.url), c.opened) << c.url;
        if (c.opened) {
            expected.push_back(c.url);
        }
    }
    // The opener gets each accepted address exactly as written, upper-case scheme included, and
    // never hears of a refused one.
    EXPECT_EQ(handed, expected);
    EXPECT_EQ(app.getOpenedURLs(), expected);
    answer = false;  // the browser cannot be started: the caller hears it
    EXPECT_FALSE(app.openURL("https://example.org"));
}

}  // namespace
