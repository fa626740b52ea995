// The loading overlay and its short-cuts: appearing (at once or after a delay), the 10 s
// auto-hide, the ads wait, hiding before the appearance, restarting, the spinner and the back key.

#include <gtest/gtest.h>

#include <string>

#include "client/loading_layer.h"
#include "client/screen_shortcuts.h"
#include "client/support/client_fixture.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/layer.h"

namespace {

using client_test::ClientTest;

// Drives the one shared loading overlay, directly and through the ScreenShortcuts helpers, by
// stepping time and then looking at its parent, visibility and running actions. SetUp writes a
// small layout that the overlay is built from, so the node names looked up here are known. Showing
// starts timed steps (a delayed appearance, the auto-hide, the ads wait), while hiding drops them
// and takes the overlay off its parent. A test that hides the overlay therefore has to attach it
// again before the next show.
class LoadingLayerTest : public ClientTest {
  protected:
    // The layout must be on disk before a test makes the overlay. The names "Root" and "sprite"
    // matter: the tests find the centred node by the first and expect the spinner to be the
    // second. The sprite sits at 60, 60, the middle of the 120 by 120 root.
    void SetUp() override {
        ClientTest::SetUp();
        writeAsset("ui/Common/LoadingLayer.layout.json",
                   R"({"root": {"type": "Node", "children": [
                        {"type": "Layout", "name": "Root", "size": [120, 120], "children": [
                          {"type": "Sprite", "name": "sprite", "position": [60, 60]}]}]}})");
    }
    // Reads the instance without making one, so it is null until something calls createInstance or
    // a short-cut that needs the overlay.
    static LoadingLayer* overlay() { return LoadingLayer::getInstance(); }
    // Up means existing, attached and visible together. The order keeps the check usable on a null
    // overlay, and a made but detached overlay counts as down.
    static bool up() { return overlay() && overlay()->getParent() && overlay()->isVisible(); }
};

TEST_F(LoadingLayerTest, TheOverlayIsMadeOnceFromItsLayoutHiddenAndCentred) {
    EXPECT_EQ(LoadingLayer::getInstance(), nullptr);
    LoadingLayer* made = LoadingLayer::createInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(LoadingLayer::createInstance(), made);
    EXPECT_FALSE(made->isVisible());
    EXPECT_EQ(made->getDelayTime(), 0.0f);
    eng::Node* root = made->getChildByName("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getLocalZOrder(), 100);
    EXPECT_EQ(root->getPosition(), eng::Vec2(480, 320));
    EXPECT_EQ(root->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(made->getSpinner(), root->getChildByName("sprite"));
    // It survives being taken from its parents.
    made->attach(scene);
    EXPECT_EQ(made->getLocalZOrder(), 300);
    // Hiding detaches the overlay, yet the instance stays until destroyInstance drops it.
    made->hide();
    frame();
    EXPECT_EQ(LoadingLayer::getInstance(), made);
    LoadingLayer::destroyInstance();
    EXPECT_EQ(LoadingLayer::getInstance(), nullptr);
}

TEST_F(LoadingLayerTest, TheAdsWaitRunsItsActionAfterTheDelayAndHidesHalfASecondLater) {
    int calls = 0;
    // With a null parent the short-cut falls back to the running scene. Timeline: the action runs
    // at 1.0 s and the hide follows at 1.5 s, so the checks at about 1.45 s and 1.55 s stand on
    // either side of it.
    ScreenShortcuts::showAdsLoading(nullptr, 1.0f, [&calls] { ++calls; });
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getParent(), scene);  // the running scene
    frame();
    EXPECT_TRUE(up());  // visible at once
    EXPECT_EQ(overlay()->getSpinner()->getNumberOfRunningActions(), 1u);
    runFor(0.5);
    // After 0.5 s the turn should be 180 x 0.5 / 0.75 = 120 degrees; 100 leaves room for frame
    // rounding.
    EXPECT_GT(overlay()->getSpinner()->getRotation(), 100.0f);  // 180 degrees every 0.75 s
    runFor(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(up());
    runFor(0.45);
    EXPECT_TRUE(up());
    runFor(0.1);
    EXPECT_FALSE(up());
    EXPECT_EQ(overlay()->getParent(), nullptr);
    // The auto-hide started at the appearance went with that hide.
    EXPECT_EQ(overlay()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 1);
}

TEST_F(LoadingLayerTest, TheOverlayHidesItselfAfterTenSecondsUnlessAutoHideIsOff) {
    ScreenShortcuts::showLoading(scene);
    frame();
    EXPECT_TRUE(up());
    runFor(9.9);
    EXPECT_TRUE(up());
    runFor(0.2);
    EXPECT_FALSE(up());

    // The auto-hide above detached the overlay, so it is attached again by hand. Auto-hide is
    // switched off before show, and 30 s is three times the usual limit.
    overlay()->attach(scene);
    overlay()->setAutoHide(false);
    overlay()->show("ignored");
    runFor(30.0);
    EXPECT_TRUE(up());
    ScreenShortcuts::hideLoading();
    EXPECT_FALSE(up());
    ScreenShortcuts::hideLoading();  // not attached: nothing
}

TEST_F(LoadingLayerTest, AHideBeforeADelayedAppearanceKeepsTheOverlayHidden) {
    LoadingLayer* layer = LoadingLayer::createInstance();
    layer->attach(scene);
    layer->setDelayTime(0.5f);
    layer->show();
    runFor(0.3);
    EXPECT_FALSE(layer->isVisible());
    layer->hide();
    // Attaching again lets a leftover appearance step show itself: 0.3 + 1.0 s is well past the
    // 0.5 s delay, so the overlay would be visible by now had hide not cancelled it.
    layer->attach(scene);  // attached again, but never shown
    runFor(1.0);
    EXPECT_FALSE(layer->isVisible());
    // A delayed appearance resets the delay, so the next show is at once.
    layer->setDelayTime(0.5f);
    layer->show();
    runFor(0.6);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->getDelayTime(), 0.0f);
}

TEST_F(LoadingLayerTest, ShowingAgainRestartsTheAutoHideAndDropsThePendingAdsWait) {
    int calls = 0;
    ScreenShortcuts::showAdsLoading(scene, 1.0f, [&calls] { ++calls; });
    runFor(0.5);
    // The second show comes at 0.5 s, before the ads action is due at 1.0 s. Had the wait lived
    // on, it would have counted a call and hidden the overlay at about 1.5 s.
    ScreenShortcuts::showLoading(scene);
    runFor(9.0);
    EXPECT_EQ(calls, 0);  // the ads wait was stopped
    EXPECT_TRUE(up());    // 9.5 s after the first show, 9 s after the second
    runFor(1.1);
    EXPECT_FALSE(up());
}

TEST_F(LoadingLayerTest, WithoutAnyRunningSceneTheShortCutsDoNothing) {
    // The new director has no running scene, so a null parent leaves nothing to fall back to. The
    // fixture's pointer must be renewed because the old director is gone.
    eng::Director::destroyInstance();
    director = eng::Director::getInstance();
    int calls = 0;
    ScreenShortcuts::showLoading(nullptr);
    ScreenShortcuts::showAdsLoading(nullptr, 0.1f, [&calls] { ++calls; });
    runFor(1.0);
    EXPECT_EQ(LoadingLayer::getInstance(), nullptr);
    EXPECT_EQ(calls, 0);
}

TEST_F(LoadingLayerTest, TheBackKeyNeverReachesTheScreenUnderTheOverlay) {
    auto* screen = eng::Layer::create();
    scene->addChild(screen);
    int keys = 0;
    auto* listener = eng::EventListenerKeyboard::create();
    listener->onKeyReleased = [&keys](eng::KeyCode, eng::Event*) { ++keys; };
    // The listener is tied to a screen in the same scene as the overlay, so it stands for whatever
    // lies underneath. The false passed to dispatchKey makes each key a release, which is what
    // onKeyReleased counts.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
    ScreenShortcuts::showLoading(scene);
    frame();
    director->getEventDispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, false);
    EXPECT_EQ(keys, 0);
    director->getEventDispatcher()->dispatchKey(static_cast<eng::KeyCode>(40), false);
    EXPECT_EQ(keys, 1);  // other keys pass
    ScreenShortcuts::hideLoading();
    director->getEventDispatcher()->dispatchKey(eng::KeyCode::KEY_BACK, false);
    EXPECT_EQ(keys, 2);
}

TEST_F(LoadingLayerTest, AMissingLayoutGivesAnOverlayWithoutPicture) {
    // The file has to go before createInstance, since the overlay reads its layout when made.
    // Showing must then cope with a null spinner.
    eng::FileUtils::getInstance()->removeFile(root() + "/ui/Common/LoadingLayer.layout.json");
    LoadingLayer* layer = LoadingLayer::createInstance();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getSpinner(), nullptr);
    ScreenShortcuts::showLoading(scene);
    frame();
    EXPECT_TRUE(up());
}

}  // namespace
