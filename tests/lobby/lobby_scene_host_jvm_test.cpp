// The lobby with a host that answers (the stand-in host classes in an embedded Java VM): online,
// ads ready, the games service there, packages installed, and the remote switches a test sets.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ads_manager.h"
#include "client/board_manager.h"
#include "client/suggest_update_popup.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "core/app_globals.h"
#include "core/game_utils.h"
#include "engine/ui/text.h"
#include "lobby/game_center_popup.h"
#include "lobby/lobby_globals.h"
#include "lobby/lobby_scene.h"
#include "lobby/news_popup.h"
#include "lobby/support/lobby_jvm_fixture.h"
#include "lobby/support/lobby_scene_fixture.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using LobbyHostTest = lobby_test::LobbyJvmTestOn<LobbySceneTest>;

// The switches are set before the server and the lobby start, so that the entry already finds
// them. The expected list fixes both the ids and their order: an extra, missing or moved request
// on the way in fails the test.
TEST_F(LobbyHostTest, AfterAMatchTheEntryAlsoAsksTheRatingCheckAndTheNotificationPlan) {
    jvm_test::setRemote("function_rating_enable", "true");
    jvm_test::setRemote("function_local_notification_enable", "true");
    jvm_test::setRemote("function_ads_show_ingame_frequency", "5");
    startServer();
    LobbyScene::_backFromGameScene = true;
    jvm_test::takeHostLog();
    openLobby();
    EXPECT_THAT(pendingRequestIds(), ElementsAre(3, 36, 26, 28, 46, 54));
    // Remote values are set as texts; the "5" from above has to arrive here as the number 5.
    EXPECT_EQ(s_showInterstitial, 5);
    // Online: a rewarded video is fetched and no alert shows.
    const std::string log = jvm_test::takeHostLog();
    EXPECT_THAT(log, HasSubstr("FetchRewardedAds"));
    EXPECT_EQ(log.find("showAlert"), std::string::npos);
}

TEST_F(LobbyHostTest, TheHostButtonsShowAndReachTheHost) {
    jvm_test::setRemote("function_rating_in_settings_enable", "true");
    enterWithGift();
    ASSERT_TRUE(widget("ButtonRating")->isVisible());
    EXPECT_TRUE(widget("ButtonLeaderboard")->isVisible());
    EXPECT_TRUE(widget("ButtonLeaderboardShadow")->isVisible());
    // Taking the log also empties it, so each check sees just the calls made since the last take.
    // A take whose result is dropped, as here, clears away what the set-up logged.
    jvm_test::takeHostLog();
    tap(widget("ButtonRating"));
    const std::string rating = jvm_test::takeHostLog();
    EXPECT_THAT(rating, HasSubstr("logOpenAppRating"));
    EXPECT_THAT(rating, HasSubstr("AppActivity.openAppInStore()"));
    tap(widget("ButtonLeaderboard"));
    EXPECT_NE(popup(LEADERBOARD_POPUP), nullptr);
    closePopups();
    runFor(0.2);
    // A rewarded video is ready: the free-gold button shows it behind the loading overlay.
    deliver(R"({"message_id":47,"result":false})");
    jvm_test::takeHostLog();
    tap(widget("ButtonFreeGold"));
    // The tap itself reports the ad as available, and the call that shows it comes during the 1.1
    // s run below. Two separate takes of the log prove that order, which one search through a
    // joint log would not.
    EXPECT_THAT(jvm_test::takeHostLog(), HasSubstr("\"available\""));
    runFor(1.1);
    EXPECT_THAT(jvm_test::takeHostLog(), HasSubstr("ShowRewardedAds(1)"));
}

TEST_F(LobbyHostTest, AnInstalledPromotedGameOpensByPackageEvenWithALink) {
    jvm_test::setRemote(GameCenterPopup::kRemoteKey,
                        gamesData({{"org.other.cards", "ui/ImageGameIcon/ic_default.png", 1,
                                    "https://store.example/cards"}}));
    enterWithGift();
    ASSERT_NE(widget("org.other.cards"), nullptr);
    jvm_test::takeHostLog();
    tap(widget("org.other.cards"));
    const std::string log = jvm_test::takeHostLog();
    // The bracket and quote after the method name matter: openAnotherAppInStore is also the
    // beginning of openAnotherAppInStoreByLink, so the bare name would match a call of either.
    EXPECT_THAT(log, HasSubstr("openAnotherAppInStore(\"org.other.cards\")"));
    EXPECT_EQ(log.find("openAnotherAppInStoreByLink"), std::string::npos);
    EXPECT_THAT(log, HasSubstr("logOpenApp"));
}

TEST_F(LobbyHostTest, WithTheMoreGamesSwitchOffTheButtonIsHiddenAndOpeningSaysSo) {
    jvm_test::setRemote("function_game_center_enable", "false");
    LobbyScene* scene = enterWithGift();
    EXPECT_FALSE(widget("ButtonGameCenter")->isVisible());
    EXPECT_TRUE(GameCenterPopup::_dataGameCenterJson.empty());  // the list was not loaded
    jvm_test::takeHostLog();
    // The button is hidden, so the scene's method is called directly. The switch has to hold there
    // as well: a caller that does not come through the button gets the alert and no popup.
    scene->openGameCenter();
    EXPECT_EQ(popup(GAME_CENTER_POPUP), nullptr);
    EXPECT_THAT(jvm_test::takeHostLog(),
                HasSubstr("showAlert(\"This feature is not available right now.\")"));
}

// A version is suggested when it is above both the app's own and the last one stored. Traced: app
// 3 and reply 5 open the popup and store 5; the same reply again is no longer above 5; with app 9,
// reply 8 is too old and reply 10 opens the popup again.
TEST_F(LobbyHostTest, AnUpdateIsSuggestedOncePerNewerVersion) {
    jvm_test::setRemote("function_suggest_update_enable", "true");
    enterWithGift();
    s_versionCode = 3;
    // The content is JSON packed as a string inside the JSON reply, hence the escaped quotes. It
    // has to be parsed a second time, and the member named after the current language gives the
    // text.
    const std::string reply =
        R"({"message_id":41,"suggest_version":5,"suggest_content":"{\"ENGLISH\":\"A new table awaits\",\"VIETNAMESE\":\"x\"}"})";
    deliver(reply);
    eng::Node* popup41 = popup(SUGGEST_UPDATE_POPUP);
    ASSERT_NE(popup41, nullptr);
    EXPECT_EQ(textIn(popup41, "TextContent"), "A new table awaits");
    EXPECT_EQ(UserData::getInstance()->getSuggestUpdateVersionCode(), 5);
    closePopups();
    deliver(reply);
    EXPECT_EQ(popup(SUGGEST_UPDATE_POPUP), nullptr);
    // Not newer than the app: nothing, and the first answer stores the app's own version.
    s_versionCode = 9;
    deliver(R"({"message_id":41,"suggest_version":8,"suggest_content":""})");
    EXPECT_EQ(popup(SUGGEST_UPDATE_POPUP), nullptr);
    // An empty content keeps the popup's own text.
    deliver(R"({"message_id":41,"suggest_version":10,"suggest_content":""})");
    ASSERT_NE(popup(SUGGEST_UPDATE_POPUP), nullptr);
    EXPECT_EQ(textIn(popup(SUGGEST_UPDATE_POPUP), "TextContent"), text(text_id::kUpdateContent));
    // With nothing else to show after the log-in bonus, the suggestion is checked.
    closePopups();
    takeRequests();
    deliver(R"({"message_id":29,"result":0})");
    EXPECT_EQ(awaitRequest(REQUEST_CHECK_SUGGEST_UPDATE, 0.0), R"({"message_id":40})");
}

TEST_F(LobbyHostTest, TheEventDecorationPlaysItsTimelineWhileTheEventRuns) {
    const long long now = static_cast<long long>(GameUtils::getCurrentTime());
    jvm_test::setRemote("function_event_decor_enable", "true");
    jvm_test::setRemote("function_event_decor_json",
                        "{\"start_time\":" + std::to_string(now - 10) +
                            ",\"end_time\":" + std::to_string(now + 3600) + "}");
    LobbyScene* scene = enterWithGift();
    EXPECT_TRUE(widget("PanelEventBackground")->isVisible());
    EXPECT_NE(scene->getRootNode()->getActionByTag(100), nullptr);
    // Checked again: still one timeline.
    scene->checkAndEnableEventDecorLayer();
    // The running actions are counted because a look-up by tag would also succeed with two of
    // them; a second check must not stack another timeline on the root node.
    EXPECT_EQ(scene->getRootNode()->getNumberOfRunningActionsByTag(100), 1u);
}

TEST_F(LobbyHostTest, TheRewardInterstitialFollowsItsSwitch) {
    jvm_test::setRemote("function_ads_show_get_rewards_enable", "false");
    enterWithGift();
    deliver(R"({"message_id":22,"result":1,"money":110000})");
    // The missing call-back name proves something only after this run: an interstitial that starts
    // with a delay would have had time to set it.
    runFor(1.1);
    EXPECT_NE(AdsManager::getInstance()->getCallbackName(), "getmoneydefault");
}

TEST_F(LobbyHostTest, TheWelcomeBackReachesAnalyticsWithItsDaysAsTheServerWritesThem) {
    enterWithGift();
    jvm_test::takeHostLog();
    // The server writes the days away as a number with a fraction.
    deliver(R"({"message_id":29,"result":2,"money":150000.0,"bonus_money":30000.0,)"
            R"("next_bonus_money":0.0,"welcome_back_day":3.0})");
    // The days 3.0 reach the host as the whole number 3, while the amount stays a float. That
    // amount is bonus_money, 30000, and not money, 150000; the different values in the reply keep
    // a mix-up from passing.
    EXPECT_THAT(hostCalls({"FirebaseAnalyticsController.logGetMoneyWelcomeBack"}),
                ElementsAre(R"(FirebaseAnalyticsController.logGetMoneyWelcomeBack("lobby", 3, )"
                            R"(30000.0f))"));
}

TEST_F(LobbyHostTest, NewsShownAfterTheLogInBonusTakesThePlaceOfTheUpdateCheck) {
    jvm_test::setRemote("function_suggest_update_enable", "true");
    jvm_test::setRemote("function_news_popup_enable", "true");
    enterWithGift();
    GameUtils::setIntegerForKeyUserDefault("match_count_2", 60);
    writeData("news.json",
              R"({"data": [{"type": 0, "ads_image_path": "background/table/table_1.png",
                            "icon_image_path": "BotAvatar/1.png", "game_name": "Phom",
                            "bundle_id": "org.other.phom", "firebase_log_string": "news"}]})");
    takeRequests();
    // The update switch is on and this reply is the one that otherwise leads to the update check,
    // so a missing request means that the news popup took its place.
    deliver(R"({"message_id":29,"result":0})");
    EXPECT_NE(dynamic_cast<NewsPopup*>(popup(NEWS_POPUP)), nullptr);
    runFor(0.2);
    for (int id : takeRequestIds()) {
        EXPECT_NE(id, REQUEST_CHECK_SUGGEST_UPDATE);
    }
}

}  // namespace
