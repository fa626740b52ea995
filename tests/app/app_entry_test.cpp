// The application entry: what launching sets up (search paths, view, frame ratio, frame
// interval, design resolution, GL attributes), the start-up it opens walked on the virtual clock
// to the load-saved-match request and its reply, background and foreground without a host, and
// the teardown of the program's singletons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/support/app_fixture.h"
#include "client/client_screens.h"
#include "client/debug_layer.h"
#include "client/reward_popup.h"
#include "client/splash_scene.h"
#include "client/support/dialog_fixture.h"
#include "client/user_data.h"
#include "client/widget_helper.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/message_handler.h"
#include "core/notification_manager.h"
#include "engine/base/kv_store.h"
#include "engine/base/random.h"
#include "engine/gl_view.h"
#include "engine/scene.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "engine/transition.h"
#include "lobby/lobby_scene.h"
#include "match/tien_len_game_match_manager.h"
#include "server/svr_user_profile.h"

namespace {

using app_test::AppTest;

class AppEntryTest : public AppTest {
  protected:
    SplashScene* runningSplash() const {
        eng::Node* running = director->getRunningScene();
        if (running == nullptr || running->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<SplashScene*>(running->getChildren().front());
    }
};

TEST_F(AppEntryTest, LaunchingLeavesTheSharedRandomEngineAsATestSeededIt) {
    // Only the game's own run start seeds from entropy; the application object never does.
    eng::seedSharedRandomEngine(99);
    AppEntry app;
    app.launch();
    eng::RandomEngine expected(99);
    EXPECT_EQ(eng::sharedRandomEngine()(), expected());
}

TEST_F(AppEntryTest, LaunchingSetsUpPathsViewRatioIntervalAndDesignSizeThenOpensTheStartUp) {
    AppEntry app;
    ASSERT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_TRUE(app.launch());
    const std::vector<std::string> paths = eng::FileUtils::getInstance()->getSearchPaths();
    ASSERT_GE(paths.size(), 3u);
    const std::string root = eng::FileUtils::getInstance()->getAssetRoot();
    EXPECT_EQ(paths[paths.size() - 2], root + "cstd/");
    EXPECT_EQ(paths.back(), root + "data/");

    eng::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "Zarn");
    EXPECT_FLOAT_EQ(s_resolution_ratio, 1.5f);  // the default frame, 960 x 640
    EXPECT_EQ(view->getResolutionPolicy(), eng::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(director->getWinSize(), eng::Size(960, 640));
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), static_cast<double>(1.0f / 60.0f));

    const eng::GLContextAttrs& attrs = eng::Application::getGLContextAttrs();
    EXPECT_EQ(std::vector<int>({attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits,
                                attrs.depthBits, attrs.stencilBits, attrs.multisamplingCount}),
              std::vector<int>({8, 8, 8, 8, 24, 8, 0}));

    EXPECT_EQ(SceneManager::getInstance()->getCurrentSceneID(), SceneID::SPLASH);
    EXPECT_NE(runningSplash(), nullptr);
    EXPECT_FALSE(ServerOffline::hasInstance());  // the start-up scene creates it later
}

TEST_F(AppEntryTest, AnExistingViewIsKeptAndTheRatioIsTheFramesBeforeTheDesignSize) {
    const struct {
        float width, height, ratio, winWidth;
    } frames[] = {{1920, 1080, 1.7777778f, 1137.7778f}, {1024, 768, 1.3333334f, 853.3333f}};
    for (const auto& frame : frames) {
        eng::Director::destroyInstance();
        director = eng::Director::getInstance();
        eng::GLView* view = eng::GLView::create("host view");
        view->setFrameSize(frame.width, frame.height);
        director->setOpenGLView(view);
        AppEntry app;
        app.launch();
        EXPECT_EQ(director->getOpenGLView(), view);
        EXPECT_EQ(view->getViewName(), "host view");
        EXPECT_FLOAT_EQ(s_resolution_ratio, frame.ratio) << frame.width;
        EXPECT_NEAR(director->getWinSize().width, frame.winWidth, 0.01) << frame.width;
        EXPECT_FLOAT_EQ(director->getWinSize().height, 640.0f);
    }
}

TEST_F(AppEntryTest, TheStartUpWalksToTheSavedMatchRequestAndItsReplyOnTheVirtualClock) {
    client_test::MessageLog seen({REQUEST_LOAD_SAVED_MATCH, RESPONSE_LOAD_SAVED_MATCH});
    AppEntry app;
    app.launch();
    director->getTextureCache()->waitForAsyncLoads();  // the common sheets
    double waited = 0.0;
    while (seen.ids().size() < 2 && waited < 15.0) {
        runFor(0.1);
        waited += 0.1;
    }
    // Without a host the gate opens at 7 s; request 30 follows 2 s later, its reply at once.
    EXPECT_EQ(seen.ids(), (std::vector<int>{30, 31}));
    EXPECT_NEAR(waited, 9.0, 0.25);
    EXPECT_TRUE(ServerOffline::hasInstance());
    // The reply opens the lobby.
    EXPECT_EQ(SceneManager::getInstance()->getCurrentSceneID(), SceneID::LOBBY);
}

TEST_F(AppEntryTest, TheStartUpWalkEndsInARunningLobby) {
    client_test::MessageLog seen({RESPONSE_LOAD_SAVED_MATCH, RESPONSE_USER_PROFILE});
    AppEntry app;
    app.launch();
    director->getTextureCache()->waitForAsyncLoads();
    double waited = 0.0;
    while (SceneManager::getInstance()->getCurrentSceneID() != SceneID::LOBBY && waited < 15.0) {
        runFor(0.1);
        waited += 0.1;
    }
    // The saved-match reply at 9 s opens the lobby; its fade then lets the start-up scene go.
    EXPECT_NEAR(waited, 9.0, 0.25);
    runFor(1.0);
    LobbyScene* lobby = runningScreen<LobbyScene>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(runningSplash(), nullptr);
    EXPECT_TRUE(lobby->isRunning());
    EXPECT_NE(lobby->getRootNode(), nullptr);
    // The lobby asked for the player's profile and read the answer; on a first start the
    // welcome gift waits on it.
    EXPECT_EQ(seen.ids(), (std::vector<int>{31, 4}));
    EXPECT_NE(dynamic_cast<RewardPopup*>(lobby->getChildByTag(REWARD_POPUP)), nullptr);
}

TEST_F(AppEntryTest, AMatchLeftByClosingTheWindowIsChargedOnceAndTheLobbySaysHowMuch) {
    // An earlier run: the player's record with 100,000, and a match of bet 2,000 on city 2 that
    // was dealt when the window was closed.
    ServerOffline::getInstance()->resetUserData();
    SvrUserProfile::setMoney("Test", 100000 - SvrUserProfile::getMoney());
    eng::KeyValueStore::getInstance()->setBoolForKey("has_saved_match", true);
    GameUtils::setStringForKeyUserDefault("saved_match_data",
                                          R"({"match_data":{"city_id":2,"bet":2000.0,"rule":0}})");
    ServerOffline::destroyInstance();

    AppEntry app;
    app.launch();
    director->getTextureCache()->waitForAsyncLoads();
    runFor(10.0);
    LobbyScene* lobby = runningScreen<LobbyScene>();
    ASSERT_NE(lobby, nullptr);
    std::vector<std::string> notices;
    for (eng::Node* child : lobby->getChildren()) {
        if (child->getTag() == NOTIFY_POPUP) {
            notices.push_back(widget_helper::getText(child->getDescendantByName("TextContent")));
        }
    }
    EXPECT_EQ(notices, std::vector<std::string>{
                           "Bạn đã thoát khi ván đấu chưa kết thúc nên bị trừ $6.000."});
}

TEST_F(AppEntryTest, WithoutAHostGoingToTheBackgroundPausesAndComingBackResumes) {
    AppEntry app;
    app.launch();
    SoundManager::getInstance()->playBackgroundMusic("sound/background/tunewell-retrosoul.mp3",
                                                     false);
    app.enterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(audio()->isBackgroundMusicPaused());
    app.enterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AppEntryTest, TheTeardownDisposesOfWhatExistsAndASecondOneDoesNothing) {
    // Some of the singletons, as a run that ended early made them.
    UserData::getInstance();
    SoundManager::getInstance();
    AdapterClientServer::getInstance();
    NotificationManager::getInstance();
    TienLenGameMatchManager::getInstance();
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/SpriteSheetCommon.plist");
    eng::Scene* screen = eng::Scene::create();
    director->runWithScene(screen);
    DebugLayer* log = DebugLayer::getInstance();
    screen->addChild(log);

    Instance::destroyInstance();
    EXPECT_FALSE(UserData::hasInstance());
    EXPECT_FALSE(SoundManager::hasInstance());
    EXPECT_FALSE(AdapterClientServer::hasInstance());
    EXPECT_FALSE(TienLenGameMatchManager::hasInstance());
    EXPECT_FALSE(DebugLayer::hasInstance());
    EXPECT_TRUE(screen->getChildren().empty());  // the overlay left its parent
    EXPECT_FALSE(ServerOffline::hasInstance());  // never made: nothing to do
    Instance::destroyInstance();
    EXPECT_FALSE(UserData::hasInstance());

    // The application object's destruction runs the same teardown.
    {
        AppEntry app;
        app.launch();
        EXPECT_TRUE(UserData::hasInstance());
    }
    EXPECT_FALSE(UserData::hasInstance());
    EXPECT_FALSE(TextManager::hasInstance());
}

}  // namespace
