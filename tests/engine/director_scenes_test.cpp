// The window and design resolution, scene replacement through a fade, and the end request.

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/gl_view.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/transition.h"
#include "kernel_support.h"

namespace {

// A scene that writes its enter, exit and destruction to a shared log, so a test can compare the
// exact order across several scenes.
class LoggedScene : public eng::Scene {
  public:
    LoggedScene(std::vector<std::string>* log, std::string name)
        : log_(log), name_(std::move(name)) {}
    // The log is written even while the director is being torn down, so the vector must still
    // exist then.
    ~LoggedScene() override { log_->push_back(name_ + " destroyed"); }
    static LoggedScene* create(std::vector<std::string>* log, const std::string& name) {
        return eng::createNode<LoggedScene>(log, name);
    }
    // The entry is written before the base call, so it stands ahead of whatever that call sets
    // off. The base call must stay, since the engine does its own entering work there.
    void onEnter() override {
        log_->push_back(name_ + " enter");
        Scene::onEnter();
    }
    void onExit() override {
        log_->push_back(name_ + " exit");
        Scene::onExit();
    }

  private:
    // Not owned; it points to the log of the fixture.
    std::vector<std::string>* log_;
    std::string name_;
};

// Starts and ends each test without a director, so no scene, view or running fade carries over to
// the next one.
struct DirectorScenesTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the scenes, which go in TearDown
    void SetUp() override { eng::Director::destroyInstance(); }
    void TearDown() override { eng::Director::destroyInstance(); }
};

TEST_F(DirectorScenesTest, FixedHeightDesignKeepsSixHundredFortyAndWidensWithTheFrame) {
    auto* director = eng::Director::getInstance();
    EXPECT_EQ(director->getWinSize(), eng::Size(960, 640));  // no view yet
    auto* view = eng::GLView::create("Zarn");
    view->setFrameSize(1920, 1080);
    director->setOpenGLView(view);
    EXPECT_EQ(director->getWinSize(), eng::Size(1920, 1080));  // no design resolution yet
    view->setDesignResolutionSize(960, 640, eng::ResolutionPolicy::FIXED_HEIGHT);
    // The height is fixed at 640 and the width follows the frame's shape: 1920 x 640 / 1080 =
    // 1137.78. The scale is 1080 / 640 = 1.6875.
    EXPECT_NEAR(director->getWinSize().width, 1920.0f * 640.0f / 1080.0f, 1e-3f);
    EXPECT_EQ(director->getWinSize().height, 640.0f);
    EXPECT_EQ(director->getVisibleSize(), director->getWinSize());
    EXPECT_EQ(director->getVisibleOrigin(), eng::Vec2());
    EXPECT_NEAR(view->getScale(), 1.6875f, 1e-5f);
    // The design size is worked out again for a new frame without another call to set it: 1024 x
    // 640 / 768 = 853.333.
    view->setFrameSize(1024, 768);
    EXPECT_NEAR(director->getWinSize().width, 853.333f, 1e-3f);
    EXPECT_EQ(eng::Layer::create()->getContentSize(), director->getWinSize());
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "Zarn");
    EXPECT_FALSE(director->isEnded());
    director->end();
    EXPECT_TRUE(director->isEnded());
}

TEST_F(DirectorScenesTest, FadeEntersTheNewSceneAtOnceAndEndsTheOldOneAfterFourTenths) {
    auto* director = eng::Director::getInstance();
    auto* first = LoggedScene::create(&log, "first");
    director->runWithScene(first);  // the first scene starts at once, without a fade
    EXPECT_EQ(director->getRunningScene(), first);
    int firstTicks = 0, secondTicks = 0;
    first->schedule([&](float) { ++firstTicks; }, "tick");
    auto* second = LoggedScene::create(&log, "second");
    // Scheduled before the scene is entered; the count taken later shows that it ticks during the
    // fade, not just after it.
    second->schedule([&](float) { ++secondTicks; }, "tick");
    bool touched = false;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // The assignment is also the return value, so the listener records the touch and claims it.
    listener->onTouchBegan = [&](eng::Touch*, eng::Event*) { return touched = true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, second);

    auto* fade = eng::TransitionFade::create(0.4f, second);
    ASSERT_NE(fade, nullptr);
    director->replaceScene(fade);
    // Drops the entry of the first scene. That "second enter" still appears below shows that
    // replaceScene waits for the next frame to enter anything.
    log.clear();
    director->stepFrames(1);
    EXPECT_EQ(director->getRunningScene(), fade);
    EXPECT_EQ(log, (std::vector<std::string>{"second enter"}));
    EXPECT_TRUE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    EXPECT_FALSE(director->getEventDispatcher()->isEnabled());
    // With the dispatcher disabled during the fade, this touch must not reach the listener,
    // although its scene is already running.
    director->getEventDispatcher()->dispatchTouch(eng::EventTouch::EventCode::BEGAN, {1, 1});
    EXPECT_FALSE(touched);

    // 11 frames have passed, 0.1833 s of the 0.2 s darkening half: 0.9167 x 255 = 233.75, which
    // rounds to 234.
    director->stepFrames(10);  // darkening over the old scene
    EXPECT_EQ(fade->getFadeLayer()->getOpacity(), 234);
    EXPECT_FALSE(fade->isShowingInScene());
    director->stepFrames(1);  // 0.2 s: black; the new scene is shown from now on
    EXPECT_EQ(fade->getFadeLayer()->getOpacity(), 255);
    EXPECT_TRUE(fade->isShowingInScene());
    // Frame 24 reaches 0.4 s. The layer is clear again, but the old scene has not left yet: the
    // log still holds one entry.
    director->stepFrames(12);  // 0.4 s: both scenes have lived the whole fade
    EXPECT_EQ(fade->getFadeLayer()->getOpacity(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"second enter"}));
    EXPECT_GT(firstTicks, 20);
    EXPECT_GT(secondTicks, 20);
    director->stepFrames(1);  // the hand-over, at the start of the next frame
    EXPECT_EQ(log, (std::vector<std::string>{"second enter", "first exit", "first destroyed"}));
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_TRUE(second->isRunning());
    EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
    director->getEventDispatcher()->dispatchTouch(eng::EventTouch::EventCode::BEGAN, {1, 1});
    EXPECT_TRUE(touched);
    director->stepFrames(5);
    EXPECT_EQ(log.size(), 3u);  // the new scene is entered once only
}

// The log is not cleared here, so it shows the whole life of all three scenes. The third replaces
// the fade after 3 of its 24 frames, and both scenes inside the fade exit and are destroyed before
// the third one enters.
TEST_F(DirectorScenesTest, ReplacingDuringAFadeEndsBothScenesOfTheFade) {
    auto* director = eng::Director::getInstance();
    director->runWithScene(LoggedScene::create(&log, "first"));
    director->replaceScene(eng::TransitionFade::create(0.4f, LoggedScene::create(&log, "second")));
    director->stepFrames(3);
    director->replaceScene(LoggedScene::create(&log, "third"));
    director->stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first enter", "second enter", "first exit",
                                             "first destroyed", "second exit", "second destroyed",
                                             "third enter"}));
    // Without a scene to fade to, no transition is made and the caller gets null.
    EXPECT_EQ(eng::TransitionFade::create(0.4f, nullptr), nullptr);
}

}  // namespace
