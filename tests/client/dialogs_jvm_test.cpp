// The client's own screens against the stand-in host (online, a rewarded video ready, music
// allowed, its start-up done, Play Games present): the host calls of the watch-video button, the
// rating prompt's analytics and store page, the update suggestion's store page, the log view's
// copy, the daily bonus's event decoration from the remote switches, and the start-up scene's
// early gate, version values, music and sign-in.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "client/board_manager.h"
#include "client/client_globals.h"
#include "client/daily_bonus_popup.h"
#include "client/debug_layer.h"
#include "client/get_money_to_play_popup.h"
#include "client/rating_popup.h"
#include "client/screen_shortcuts.h"
#include "client/splash_scene.h"
#include "client/suggest_update_popup.h"
#include "client/support/client_jvm_fixture.h"
#include "client/support/dialog_fixture.h"
#include "client/user_data.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "core/json_helper.h"
#include "core/message_handler.h"
#include "engine/texture_cache.h"
#include "server/server_offline.h"

namespace {

using DialogJvmTest = client_test::DialogTestOn<client_test::ClientJvmTest>;

// Plays dialogs and the start-up scene through taps and timed frames, then compares the host log,
// one text line per call, with the calls expected. Reading that log also empties it, so a test
// usually takes it once after the screen has opened, to drop what opening it caused, and again
// after the tap. Remote switches are set before the screen that reads them is made. TearDown
// destroys the singletons and puts back the globals that tests change, so one test's ads switch or
// version values do not reach the next.
class DialogsJvmTest : public DialogJvmTest {
  protected:
    void TearDown() override {
        DebugLayer::destroyInstance();
        ServerOffline::destroyInstance();
        s_versionCode = 0;
        s_versionName = "0.0.0";
        s_enableShowAds = true;
        DialogJvmTest::TearDown();
    }
    // The host calls recorded since the last take that start with one of the prefixes.
    static std::vector<std::string> hostCalls(const std::vector<std::string>& prefixes) {
        // The take removes the lines that match no prefix too, so all the calls a check cares
        // about must be named in a single hostCalls().
        std::istringstream lines(jvm_test::takeHostLog());
        std::vector<std::string> picked;
        for (std::string line; std::getline(lines, line);) {
            for (const std::string& prefix : prefixes) {
                // With a start position of 0, rfind can match only at the beginning, which makes
                // this a starts-with test. The break below keeps a line that fits two prefixes
                // from being listed twice.
                if (line.rfind(prefix, 0) == 0) {
                    picked.push_back(line);
                    break;
                }
            }
        }
        return picked;
    }
};

TEST_F(DialogsJvmTest, TheWatchVideoButtonShowsAReadyVideoOrSaysWhyNot) {
    GetMoneyToPlayPopup* popup = BoardManager::createGetMoneyToPlayPopupBoard();
    popup->attach(scene, 300);
    runFor(0.3);
    jvm_test::takeHostLog();
    tap(find(popup, "ButtonViewAds"));
    runFor(1.5);  // the video is shown behind the loading overlay
    // The alert is asked for although none is expected, so an alert shown beside the video would
    // fail the comparison.
    EXPECT_EQ(
        hostCalls({"FirebaseAnalyticsController.logOpenWatchVideo", "AppActivity.showAlert",
                   "Ads/AdManager.call_ShowRewardedAds"}),
        (std::vector<std::string>{R"(FirebaseAnalyticsController.logOpenWatchVideo("available"))",
                                  "Ads/AdManager.call_ShowRewardedAds(1)"}));

    // With ads switched off no video is ready, though the device is online.
    s_enableShowAds = false;
    tap(find(popup, "ButtonViewAds"));
    runFor(1.5);
    // The check above emptied the log, so this list holds the second tap alone. The raw strings
    // carry the quotes that the log puts around string arguments, and text 10 is spliced in
    // between them.
    EXPECT_EQ(hostCalls({"FirebaseAnalyticsController.logOpenWatchVideo", "AppActivity.showAlert",
                         "Ads/AdManager.call_ShowRewardedAds"}),
              (std::vector<std::string>{
                  R"(FirebaseAnalyticsController.logOpenWatchVideo("not available"))",
                  R"(AppActivity.showAlert(")" + text(10) + R"("))"}));
    EXPECT_EQ(popup->getParent(), scene);  // it stays open
}

TEST_F(DialogsJvmTest, TheRatingPromptReportsItsStepsAndOpensTheStoreFromFourStars) {
    ServerOffline::getInstance();
    // Three and four stars lie on the two sides of the store limit: both are reported in the same
    // way, and four adds the store page.
    for (int stars : {3, 4}) {
        jvm_test::takeHostLog();
        ScreenShortcuts::showRatingPopup(scene, 1, "level_up");
        // The short-cut puts the prompt into the scene itself, so it is fetched by tag; the cast
        // fails the test if something else carries that tag.
        auto* prompt = dynamic_cast<RatingPopup*>(scene->getChildByTag(RATING_POPUP));
        ASSERT_NE(prompt, nullptr);
        runFor(0.3);
        tap(find(prompt, "Star" + std::to_string(stars)));
        tap(find(prompt, "ButtonSubmit"));
        frame();
        const std::string n = std::to_string(stars);
        // The star count is logged as a bare number, so with 3 stars the second line ends in
        // "level_up", 3).
        std::vector<std::string> expected = {
            R"(FirebaseAnalyticsController.logOpenRatingPopup(1, "level_up"))",
            R"(FirebaseAnalyticsController.logClickStarPopup(1, "level_up", )" + n + ")",
            R"(FirebaseAnalyticsController.logClickButtonRatingPopup(1, "level_up", )" + n +
                R"(, "Submit", "RatingPopup"))"};
        if (stars >= 4) {
            expected.push_back("AppActivity.openAppInStore()");
        }
        EXPECT_EQ(hostCalls({"FirebaseAnalyticsController.log", "AppActivity.openAppInStore"}),
                  expected);
        // Gives the submitted prompt time to leave, so that the next lookup by the same tag cannot
        // find the old one.
        runFor(1.0);
    }

    ScreenShortcuts::showRatingPopup(scene, 0, "match_count");
    auto* prompt = dynamic_cast<RatingPopup*>(scene->getChildByTag(RATING_POPUP));
    ASSERT_NE(prompt, nullptr);
    runFor(0.3);
    tap(find(prompt, "Star2"));
    tap(find(prompt, "ButtonLater"));
    // Choosing a star is not reported by itself: there is no star line here, unlike after Submit,
    // yet the line for Later still carries the 2 that was chosen.
    EXPECT_EQ(
        hostCalls({"FirebaseAnalyticsController.log", "AppActivity.openAppInStore"}),
        (std::vector<std::string>{
            R"(FirebaseAnalyticsController.logOpenRatingPopup(0, "match_count"))",
            R"(FirebaseAnalyticsController.logClickButtonRatingPopup(0, "match_count", 2, "Later", "RatingPopup"))"}));
}

TEST_F(DialogsJvmTest, UpdateOpensTheStorePageAndLaterDoesNot) {
    for (const char* button : {"ButtonLater", "ButtonUpdate"}) {
        SuggestUpdatePopup* popup = BoardManager::createSuggestUpdatePopup();
        popup->attach(scene, 300);
        runFor(0.3);
        // Taken after the popup has opened, so that the check sees the tap alone.
        jvm_test::takeHostLog();
        tap(find(popup, button));
        const std::vector<std::string> store =
            std::string(button) == "ButtonUpdate"
                ? std::vector<std::string>{"AppActivity.openAppInStore()"}
                : std::vector<std::string>{};
        EXPECT_EQ(hostCalls({"AppActivity.openAppInStore"}), store) << button;
        runFor(0.2);
    }
}

TEST_F(DialogsJvmTest, TheLogViewCopiesItsEmptyLogToTheClipboard) {
    DebugLayer* log = DebugLayer::getInstance();
    scene->addChild(log);
    // This button is tapped before the log is taken, so host calls it may cause do not count as
    // part of the copy.
    tap(find(log, "ButtonLog"));
    jvm_test::takeHostLog();
    tap(find(log, "ButtonCopy"));
    EXPECT_EQ(hostCalls({"AppActivity.copyToClipboard"}),
              std::vector<std::string>{R"(AppActivity.copyToClipboard(""))"});
}

TEST_F(DialogsJvmTest, DuringAnEventTheDailyBonusShowsItsDecorationWithTheLoopingTimeline) {
    // The event runs from a minute before now to an hour after it, so it is still on at the end of
    // a slow test. Going through double, to_string adds six decimals, which JSON accepts.
    const double now = static_cast<double>(GameUtils::getCurrentTime());
    jvm_test::setRemote("function_event_decor_enable", "true");
    jvm_test::setRemote("function_event_decor_json",
                        R"({"start_time":)" + std::to_string(now - 60) + R"(,"end_time":)" +
                            std::to_string(now + 3600) + "}");
    DailyBonusPopup* popup = DailyBonusPopup::create();
    popup->setContent(1000, 500, 600, nullptr);
    popup->show(scene);
    EXPECT_TRUE(find(popup, "PanelEventBackground")->isVisible());
    eng::Node* root = find(popup, "Root");
    EXPECT_NE(root->getActionByTag(DailyBonusPopup::kDecorationTag), nullptr);
    eng::Node* glow = find(find(popup, "PanelEventBackground"), "ImageGlow0");
    // Two of the four seconds make half a turn. At 90 degrees a second the tolerance of 3 degrees
    // is a thirtieth of a second, room for steps of whole frames.
    runFor(2.0);
    EXPECT_NEAR(glow->getRotation(), 180.0f, 3.0f);  // one turn in its 4 s timeline
    // Five seconds in all are one second into the second round, so the glow stands at 90 degrees
    // again.
    runFor(3.0);
    EXPECT_NEAR(glow->getRotation(), 90.0f, 3.0f);  // looping
    EXPECT_NE(root->getActionByTag(DailyBonusPopup::kDecorationTag), nullptr);

    // Once the event is over a new check hides it and stops the timeline.
    jvm_test::setRemote("function_event_decor_enable", "false");
    popup->checkAndEnableEventDecorLayer();
    EXPECT_FALSE(find(popup, "PanelEventBackground")->isVisible());
    EXPECT_EQ(root->getActionByTag(DailyBonusPopup::kDecorationTag), nullptr);
}

TEST_F(DialogsJvmTest, WithTheHostsStartUpDoneTheGateOpensOnTheFirstTickAndTheMusicStarts) {
    // The start-up scene is to run on a new director without the texts loaded so far. The
    // fixture's pointers must follow: director is fetched again, and scene is cleared because it
    // belonged to the old one.
    TextManager::destroyInstance();
    eng::Director::destroyInstance();
    director = eng::Director::getInstance();
    scene = nullptr;
    jvm_test::setRemote("function_auto_sign_in_game_service", "true");
    SceneManager::getInstance()->openScene(SceneID::SPLASH, eng::Value());
    // Textures load beside the frames. Waiting for them here keeps the timed steps below from
    // depending on how fast the loading goes.
    director->getTextureCache()->waitForAsyncLoads();
    frame();
    // The two steps enclose the first tick: at 0.9 s the gate is still shut, at 1.1 s it has
    // opened. The existence of the offline server is the sign for it.
    runFor(0.9);
    EXPECT_FALSE(ServerOffline::hasInstance());
    runFor(0.2);
    EXPECT_TRUE(ServerOffline::hasInstance());
    EXPECT_EQ(s_versionCode, 4242);
    EXPECT_EQ(s_versionName, "2.7.1");
    // Emptied after the gate has opened, so the sign-in found below was asked for during the next
    // 2.1 s, and exactly once.
    jvm_test::takeHostLog();
    runFor(2.1);
    EXPECT_TRUE(UserData::getInstance()->getSoundBackground());
    EXPECT_FALSE(UserData::getInstance()->getRestoreSoundBG());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(hostCalls({"PlayGameService.signinPlayGameService"}),
              std::vector<std::string>{"PlayGameService.signinPlayGameService()"});
}

}  // namespace
