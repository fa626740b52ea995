// The lobby's bonus and service replies: the video bonus, the savior gold and its popup, the
// next video amount, the log-in bonus kinds, the hourly bonus and its button, the rating check,
// the mailbox and mail rewards, the video-reward switch, the ladder and the notification plan.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "client/ads_manager.h"
#include "client/board_manager.h"
#include "client/daily_bonus_popup.h"
#include "client/get_money_to_play_popup.h"
#include "client/rating_popup.h"
#include "client/reward_popup.h"
#include "client/text_ids.h"
#include "client/user_data.h"
#include "core/game_utils.h"
#include "core/json_helper.h"
#include "core/message_handler.h"
#include "engine/base/kv_store.h"
#include "engine/ui/helper.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "lobby/lobby_globals.h"
#include "lobby/lobby_scene.h"
#include "lobby/mailbox_popup.h"
#include "lobby/news_popup.h"
#include "lobby/support/lobby_scene_fixture.h"
#include "lobby/video_rewards_popup.h"
#include "protocol/message_sender.h"

namespace {

using lobby_test::LobbySceneTest;
using ::testing::ElementsAre;

// Drives the running lobby with server replies and checks what the player would see or hear, the
// player model, the requests sent and the ad call-back name. Some tests feed a hand-written reply
// through deliver or post; others tap a button or send a request and let the server answer. Much
// of the lobby's work is delayed, so runFor steps the time between checks, often just short of a
// deadline and then just past it. SetUp enters the lobby with enterWithGift, and the tests build
// on the state this leaves. The helpers return "<no popup>", 0 or null when nothing is open.
class LobbyBonusTest : public LobbySceneTest {
  protected:
    void SetUp() override {
        LobbySceneTest::SetUp();
        scene = enterWithGift();
        // A fatal failure here keeps the test body from running, so the tests use scene without
        // checking it again.
        ASSERT_NE(scene, nullptr);
    }
    static std::string at(double seconds) {
        // The cast drops the fraction, so the number can be spliced into a JSON reply as a plain
        // integer. Without it std::to_string would append six decimals, as in 10.000000.
        return std::to_string(static_cast<long long>(seconds));
    }
    static double now() { return static_cast<double>(GameUtils::getCurrentTime()); }
    // The out-of-money popup's video and free-gold buttons, as "enabled|caption".
    std::string videoButton() const {
        // A missing popup and a missing button both read "<no popup>". The text tells whether the
        // button is enabled, not whether it is visible; tests that care about visibility ask the
        // widget itself.
        eng::Node* rescue = popup(GET_MONEY_TO_PLAY_POPUP);
        auto* button = rescue ? widgetIn(rescue, "ButtonViewAds") : nullptr;
        return button ? std::string(button->isEnabled() ? "on|" : "off|") +
                            textIn(button, "LabelViewAds")
                      : "<no popup>";
    }
    std::string freeGoldButton() const {
        eng::Node* rescue = popup(GET_MONEY_TO_PLAY_POPUP);
        auto* button = rescue ? widgetIn(rescue, "ButtonGetGold") : nullptr;
        return button
                   ? std::string(button->isEnabled() ? "on|" : "off|") + textIn(button, "LabelGold")
                   : "<no popup>";
    }
    static eng::ui::Widget* widgetIn(eng::Node* node, const std::string& name) {
        return eng::ui::Helper::seekWidgetByName(node, name);
    }
    // The reward popup's message and the amount on its collect button.
    static std::string rewardTexts(eng::Node* reward) {
        // Joins both texts with a bar so that one comparison covers them, as in "Congratulations!
        // You received:|+50.000".
        return textIn(reward, "TextContent") + "|" +
               textIn(widgetIn(reward, "ButtonGetGold"), "Label");
    }
    // The rows the mailbox lists.
    static std::size_t mailRows(eng::Node* mailbox) {
        auto* list = dynamic_cast<eng::ui::ListView*>(widgetIn(mailbox, "ListViewContent"));
        // A list that is not found also counts 0 rows, so a test that compares row counts first
        // checks that the mailbox has some.
        return list ? list->getItems().size() : 0;
    }
    // The rating prompt the lobby opened on itself, or null.
    RatingPopup* ratingPrompt() const { return dynamic_cast<RatingPopup*>(popup(RATING_POPUP)); }
    LobbyScene* scene = nullptr;
};

TEST_F(LobbyBonusTest, AVideoBonusCountsTheMoneyAndTheVideosAndRefreshesTheOutOfMoneyPopup) {
    // The video counters are globals that outlive a test, so they get known values before the
    // reply that counts them up.
    s_watchVideoCount = 0;
    s_totalWatchVideoCount = 4;
    deliver(R"({"message_id":20,"result":1,"money":150000,"ads_money":60000})");
    EXPECT_EQ(textOf(widget("TextBMFreeGold")), "+60.000");
    // "money" is the new total and "ads_money" the gain: the model holds 150000 at once, while the
    // free-gold label shows the gain of 60000 as "+60.000".
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), 150000);
    EXPECT_THAT(takeEffects(), ElementsAre("sound/effect/zarn_score_box.mp3"));
    EXPECT_EQ(s_watchVideoCount, 1);
    EXPECT_EQ(s_totalWatchVideoCount, 5);
    // The stored total follows the global, 4 + 1 = 5. The fallback of -1 tells a key that was
    // never written from a stored count.
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey("wvnn", -1), 5);
    // The money label is read a little over a second after the reply, when it has reached the
    // total that the model had from the start.
    runFor(1.05);
    EXPECT_EQ(textOf(widget("TextBMMoneyUser")), "150.000");

    // With the out-of-money popup open it offers the next video.
    deliver(
        R"({"message_id":24,"result":1,"savior_list":[{"savior_type":1,"savior_status":0,"free_money":50000}]})");
    // Status 0 disables the video button though its amount is filled in; the paid bonus below
    // enables it again with the new amount of 70000.
    EXPECT_EQ(videoButton(), "off|+50.000");
    deliver(R"({"message_id":20,"result":1,"money":200000,"ads_money":70000})");
    EXPECT_EQ(videoButton(), "on|+70.000");
    // Puts the global back to zero, so that the video counted here does not reach a later test in
    // the same process.
    s_watchVideoCount = 0;
}

TEST_F(LobbyBonusTest, ARefusedVideoBonusPaysNothingCountsNothingAndSaysWhy) {
    s_watchVideoCount = 0;
    s_totalWatchVideoCount = 4;
    // Status 1 opens the popup with its video button enabled, so the "off" expected further down
    // comes from the refusal and not from this reply.
    deliver(
        R"({"message_id":24,"result":1,"savior_list":[{"savior_type":1,"savior_status":1,"free_money":50000}]})");
    // Empties the recorded sounds, so that the check after the refusal sees the sounds of that
    // reply alone.
    takeEffects();
    // The day's limit: nothing paid, the money unchanged.
    deliver(R"({"message_id":20,"result":0,"money":100000,"ads_money":50000})");
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(s_watchVideoCount, 0);
    EXPECT_EQ(s_totalWatchVideoCount, 4);
    // The fallback comes back because a refusal writes nothing to the store, although the total in
    // memory is 4.
    EXPECT_EQ(eng::KeyValueStore::getInstance()->getIntegerForKey("wvnn", -1), -1);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), 100000);
    EXPECT_EQ(videoButton(), "off|+50.000");  // no more videos today
    const std::vector<eng::Node*> notices = popups(NOTIFY_POPUP);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(textIn(notices.front(), "TextContent"), text(300));
    // The comparison above holds for whatever text 300 says; this one pins its English wording as
    // well.
    EXPECT_EQ(text(300), "You have watched all of today's rewarded videos. Come back tomorrow!");
}

TEST_F(LobbyBonusTest, TheSaviorGoldCountsTheMoneyAndAsksForTheRewardInterstitialASecondLater) {
    deliver(R"({"message_id":22,"result":1,"money":110000})");
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), 110000);
    EXPECT_THAT(takeEffects(), ElementsAre("sound/effect/zarn_score_box.mp3"));
    // Checked before the delay as well as after it, so that an ad request made at once with the
    // reply would fail the test.
    EXPECT_NE(AdsManager::getInstance()->getCallbackName(), "getmoneydefault");
    runFor(1.05);
    EXPECT_EQ(AdsManager::getInstance()->getCallbackName(), "getmoneydefault");
}

TEST_F(LobbyBonusTest, TheOutOfMoneyPopupIsFilledEntryByEntry) {
    // Result 0 opens no popup; result 1 opens one, even with an empty list, as the video-reward
    // switch test does.
    deliver(R"({"message_id":24,"result":0})");
    EXPECT_EQ(popup(GET_MONEY_TO_PLAY_POPUP), nullptr);
    deliver(R"({"message_id":24,"result":1,"savior_list":[
        {"savior_type":0,"savior_status":1,"free_money":10000},
        {"savior_type":1,"savior_status":1,"free_money":50000,"video_reward_enable":true,
         "video_reward_available_at":1718200900},
        {"savior_type":1,"savior_status":1,"free_money":50000,"video_reward_enable":"true"},
        {"savior_type":7,"savior_status":1,"free_money":1}]})");
    ASSERT_EQ(popups(GET_MONEY_TO_PLAY_POPUP).size(), 1u);
    eng::Node* rescue = popup(GET_MONEY_TO_PLAY_POPUP);
    EXPECT_NE(dynamic_cast<GetMoneyToPlayPopup*>(rescue), nullptr);
    EXPECT_EQ(rescue->getLocalZOrder(), 300);
    EXPECT_EQ(freeGoldButton(), "on|+10.000");
    // The first video entry offers the ladder's gift; the second (a text, not the boolean) the
    // video again; the unknown type changes nothing.
    EXPECT_TRUE(widgetIn(rescue, "ButtonVideoBonusReward")->isVisible());
    EXPECT_EQ(videoButton(), "on|+50.000");
}

TEST_F(LobbyBonusTest, TheLogInBonusShowsTheDailyPopupOrTheWelcomeBackReward) {
    deliver(
        R"({"message_id":29,"result":1,"money":120000,"bonus_money":20000,"next_bonus_money":30000})");
    const std::vector<DailyBonusPopup*> dailies = childrenOf<DailyBonusPopup>(scene);
    ASSERT_EQ(dailies.size(), 1u);
    DailyBonusPopup* daily = dailies.front();
    EXPECT_EQ(daily->getLocalZOrder(), 300);
    EXPECT_EQ(textIn(daily, "text_money"), "+20.000");
    EXPECT_EQ(textIn(daily, "text_next_money"), text(text_id::kTomorrow) + " +30.000");
    // It grows in; then the receive button hands the money back.
    runFor(1.6);
    // The tap waits until the popup has grown in, 1.6 s after the reply.
    tap(eng::ui::Helper::seekWidgetByName(daily, "ButtonReceive"));
    runFor(0.5);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), 120000);
    EXPECT_EQ(AdsManager::getInstance()->getCallbackName(), "getmoneybonus");

    deliver(
        R"({"message_id":29,"result":2,"money":150000,"bonus_money":30000,"welcome_back_day":3.0})");
    // Result 2 takes the reward popup instead of the daily one, and the gain on its button is
    // "bonus_money", not the new total.
    eng::Node* reward = popup(REWARD_POPUP);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(rewardTexts(reward), "Welcome back! Here is a gift for you.|+30.000");
    claim(reward);
    EXPECT_EQ(awaitRequest(REQUEST_USER_DATA, 0.0), R"({"message_id":13})");

    // Other kinds show nothing.
    runFor(0.5);
    // Counted after half a second, when the claimed reward popup has had time to leave; a child
    // removed later would change the count and hide or fake a difference.
    const std::size_t before = scene->getChildrenCount();
    deliver(R"({"message_id":29,"result":7,"money":1,"bonus_money":1})");
    EXPECT_EQ(scene->getChildrenCount(), before);
    EXPECT_EQ(popup(REWARD_POPUP), nullptr);
}

TEST_F(LobbyBonusTest, NothingToGiveShowsThePendingRatingPromptInsteadOfTheNews) {
    // Result 1 stores the rating state and its condition without showing anything. The log-in
    // reply with result 0 is what starts the delayed prompt.
    deliver(R"({"message_id":37,"result":1,"rating_state":2,"rating_condition":"win_streak"})");
    EXPECT_EQ(scene->getPendingRatingState(), 2);
    EXPECT_EQ(scene->getPendingRatingCondition(), "win_streak");
    deliver(R"({"message_id":29,"result":0})");
    EXPECT_TRUE(childrenOf<NewsPopup>(scene).empty());
    // 1.4 s and then 0.2 s more bracket the delay: at 1.4 s there is no prompt yet, at 1.6 s it is
    // open.
    runFor(1.4);
    EXPECT_EQ(ratingPrompt(), nullptr);
    // 1.5 s later the review is asked; without the in-app review the lobby opens its prompt.
    runFor(0.2);
    ASSERT_NE(ratingPrompt(), nullptr);
    EXPECT_EQ(ratingPrompt()->getStateRating(), 2);
    EXPECT_EQ(ratingPrompt()->getConditionOpen(), "win_streak");
    // Opening the prompt uses up the pending state, so a later log-in reply with nothing to give
    // does not open it again.
    EXPECT_EQ(scene->getPendingRatingState(), 0);
    EXPECT_TRUE(scene->getPendingRatingCondition().empty());

    // Without a pending prompt the news policy is asked; no update check without its switch.
    deliver(R"({"message_id":37,"result":0,"rating_state":2,"rating_condition":"x"})");
    EXPECT_TRUE(scene->getPendingRatingCondition().empty());
    deliver(R"({"message_id":29,"result":0})");
    EXPECT_TRUE(childrenOf<NewsPopup>(scene).empty());  // no host: no news
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(LobbyBonusTest, TheHourlyButtonIsReadyWhenTheClaimTimeHasCome) {
    // The claim time equals the current time, which is the boundary: a wait of zero seconds
    // already counts as ready.
    deliver(R"({"message_id":33,"money":100000,"free_money":50000,"result":0,"count_down_time":)" +
            at(now()) + "}");
    EXPECT_TRUE(widget("ButtonHourlyBonus")->isEnabled());
    EXPECT_TRUE(widget("PanelParticle")->isVisible());
    EXPECT_TRUE(widget("ImgGet")->isVisible());
    EXPECT_TRUE(widget("BMLabelGetNow")->isVisible());
    EXPECT_FALSE(widget("BMLabelTitle")->isVisible());
    EXPECT_FALSE(widget("BMLabelCountDown")->isVisible());
    EXPECT_EQ(textOf(widget("BMLabelMoney")), "+50.000");
    // A countdown from 0 shows 00:00:00 and turns ready at its first tick.
    scene->setHourlyBonusButtonState(LobbyScene::kHourlyCounting, 0, 50000);
    EXPECT_EQ(textOf(widget("BMLabelCountDown")), "00:00:00");
    EXPECT_FALSE(widget("ButtonHourlyBonus")->isEnabled());
    runFor(1.05);
    EXPECT_TRUE(widget("ButtonHourlyBonus")->isEnabled());
    // Hours are not wrapped at a day.
    scene->setHourlyBonusButtonState(LobbyScene::kHourlyCounting, 25 * 3600, 50000);
    EXPECT_EQ(textOf(widget("BMLabelCountDown")), "25:00:00");
}

TEST_F(LobbyBonusTest, ClaimingTheHourlyBonusSlidesTheButtonOutAndBackCounting) {
    eng::ui::Widget* button = widget("ButtonHourlyBonus");
    // Taken before the button moves, since both ends of the slide are measured from this place.
    const eng::Vec2 home = button->getPosition();
    tap(button);  // disabled while counting: no request
    EXPECT_TRUE(takeRequests().empty());
    // The claim time comes: the next tick makes the button ready.
    advanceClock(15 * 60 + 1);
    runFor(1.0);
    ASSERT_TRUE(button->isEnabled());
    tap(button);
    EXPECT_EQ(awaitRequest(REQUEST_HOURLY_BONUS, 0.0), R"({"message_id":32})");
    // The server credits the bonus; the popup shows the gain before the player model changes.
    eng::Node* reward = popup(REWARD_POPUP);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(rewardTexts(reward), "Congratulations! You received:|+50.000");
    runFor(0.8);
    // Out means its own width plus 100 to the right of home and fully transparent.
    EXPECT_FLOAT_EQ(button->getPositionX(), home.x + button->getContentSize().width + 100.0f);
    EXPECT_EQ(button->getOpacity(), 0);
    claim(reward);
    EXPECT_EQ(awaitRequest(REQUEST_USER_DATA, 0.0), R"({"message_id":13})");
    EXPECT_FALSE(button->isEnabled());
    // The claim time is read from the server's own reply rather than computed here. If several
    // hourly replies were recorded, the last one wins.
    double next = 0;
    for (const auto& [id, text] : takeReplies()) {
        if (id == RESPONSE_HOURLY_BONUS) {
            next = JsonHelper::getDouble(JsonHelper::parseStringToJson(text), "count_down_time", 0);
        }
    }
    EXPECT_EQ(scene->getNextHourlyTime(), next);
    // The reply carries a point in time, not a duration, so the label has to show that time less
    // the current one.
    EXPECT_EQ(textOf(widget("BMLabelCountDown")),
              GameUtils::getTimeTextFromNumber(next - now(), "", ""));
    runFor(2.8);
    EXPECT_FLOAT_EQ(button->getPositionX(), home.x);
    EXPECT_EQ(button->getOpacity(), 255);
    // Unlike the savior gold and the daily bonus, this claim leaves no ad call-back name behind.
    EXPECT_EQ(AdsManager::getInstance()->getCallbackName(), "");
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), 150000);
}

TEST_F(LobbyBonusTest, TheMailboxOpensOnceAndRewardMailsAreCollected) {
    tap(widget("ButtonMail"));
    EXPECT_EQ(awaitRequest(REQUEST_MAILBOX, 0.0), R"({"message_id":42})");
    eng::Node* mailbox = popup(MAILBOX_POPUP);
    ASSERT_NE(mailbox, nullptr);
    EXPECT_NE(dynamic_cast<MailboxPopup*>(mailbox), nullptr);
    const std::size_t first = mailRows(mailbox);
    EXPECT_GT(first, 0u);
    // A second list goes to the open mailbox; the badge is left as it was.
    const bool badge = widget("ButtonMail")->getChildByName("ImageNotify")->isVisible();
    deliver(R"({"message_id":43,"mailbox_list":[{"mailbox_type":"read","mailbox_id":"rules"}]})");
    EXPECT_EQ(popups(MAILBOX_POPUP).size(), 1u);
    // One mail more than before shows that the new list is added to the rows of the open mailbox,
    // whereas the list text kept by the scene is replaced by the new one.
    EXPECT_EQ(mailRows(mailbox), first + 1);
    EXPECT_EQ(scene->getMailboxData(), R"([{"mailbox_type":"read","mailbox_id":"rules"}])");
    EXPECT_EQ(widget("ButtonMail")->getChildByName("ImageNotify")->isVisible(), badge);

    deliver(R"({"message_id":45,"mailbox_type":"reward","mailbox_id":"welcome_gift",
                "bonus_money":25000,"mailbox_list":[]})");
    eng::Node* reward = popup(REWARD_POPUP);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(rewardTexts(reward), "Congratulations! You received:|+25.000");
    EXPECT_EQ(scene->getMailboxData(), "[]");
    claim(reward);
    // The collected mail leaves the open mailbox.
    EXPECT_EQ(mailRows(mailbox), first);
    EXPECT_EQ(awaitRequest(REQUEST_USER_DATA, 0.0), R"({"message_id":13})");

    // Another kind of mail, or no money: only the list text changes ("null" without a list).
    runFor(0.2);
    // Each reply misses one condition for a reward: the first has money but is of the "read" kind,
    // the second is a reward of 0.
    for (const char* claim :
         {R"({"message_id":45,"mailbox_type":"read","mailbox_id":"a","bonus_money":5})",
          R"({"message_id":45,"mailbox_type":"reward","mailbox_id":"b","bonus_money":0})"}) {
        deliver(claim);
        EXPECT_EQ(popup(REWARD_POPUP), nullptr) << claim;
        EXPECT_EQ(scene->getMailboxData(), "null") << claim;
    }
}

TEST_F(LobbyBonusTest, TheVideoRewardSwitchChoosesTheButtonAndTimesThePulse) {
    deliver(R"({"message_id":47,"result":false})");
    EXPECT_TRUE(widget("ButtonFreeGold")->isVisible());
    EXPECT_FALSE(widget("ButtonVideoBonusReward")->isVisible());
    EXPECT_EQ(widget("ImageBox")->getNumberOfRunningActions(), 0u);
    // Available in 10 s: the glows wait hidden, then the box pulses.
    deliver(R"({"message_id":47,"result":true,"video_reward_available_at":)" + at(now() + 10) +
            "}");
    EXPECT_FALSE(widget("ButtonFreeGold")->isVisible());
    EXPECT_TRUE(widget("ButtonVideoBonusReward")->isVisible());
    EXPECT_FALSE(widget("ImageGlow0")->isVisible());
    // 9.8 s and then 0.4 s more bracket the 10 s wait, so the pulse can start neither early nor
    // late by much.
    runFor(9.8);
    EXPECT_EQ(widget("ImageBox")->getNumberOfRunningActions(), 0u);
    runFor(0.4);
    EXPECT_TRUE(widget("ImageGlow1")->isVisible());
    EXPECT_EQ(widget("ImageBox")->getNumberOfRunningActions(), 1u);
    // A new answer starts again from the layout's scale; a time below 0 never pulses.
    deliver(R"({"message_id":47,"result":true,"video_reward_available_at":-1})");
    runFor(1.0);
    // The pulse that was running when the reply came has to be stopped too, or the box would still
    // count one action.
    EXPECT_EQ(widget("ImageBox")->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(widget("ImageGlow0")->isVisible());
    // The open out-of-money popup hears the switch too.
    deliver(R"({"message_id":24,"result":1,"savior_list":[]})");
    eng::Node* rescue = popup(GET_MONEY_TO_PLAY_POPUP);
    ASSERT_NE(rescue, nullptr);
    EXPECT_FALSE(widgetIn(rescue, "ButtonVideoBonusReward")->isVisible());
    // A time of 5 is long past but not negative, so it differs from the -1 above. The popup swaps
    // its video button for the ladder's.
    deliver(R"({"message_id":47,"result":true,"video_reward_available_at":5})");
    EXPECT_TRUE(widgetIn(rescue, "ButtonVideoBonusReward")->isVisible());
    EXPECT_FALSE(widgetIn(rescue, "ButtonViewAds")->isVisible());
}

TEST_F(LobbyBonusTest, OneLadderAnswersTheClaimsEvenAfterASecondLadderReply) {
    MessageHandler* bus = MessageHandler::getInstance();
    // Subscriptions are compared with this starting count, so listeners that are already there do
    // not matter.
    const std::size_t listening = bus->subscriptionCount(RESPONSE_VIDEO_REWARD_CLAIM);
    // A ladder built and never shown leaves the bus when it is freed.
    ASSERT_NE(BoardManager::createVideoRewardsPopup(), nullptr);
    // The popup is never added to a scene, so nothing keeps it past this frame; its subscription
    // has to go with it.
    frame();
    EXPECT_EQ(bus->subscriptionCount(RESPONSE_VIDEO_REWARD_CLAIM), listening);
    // Posts a claim reply after the ladder is freed: a subscription left behind would call into a
    // dead object.
    post(RESPONSE_VIDEO_REWARD_CLAIM, R"({"message_id":51,"result":0})");

    MessageSender::requestVideoRewardInfo();
    frame();
    // The second request goes out a frame after the first, so its reply finds a ladder already
    // open. One popup and one more subscription mean that a claim is answered once.
    MessageSender::requestVideoRewardInfo();
    frame();
    runFor(0.5);
    EXPECT_EQ(popups(VIDEO_REWARDS_POPUP).size(), 1u);
    EXPECT_EQ(bus->subscriptionCount(RESPONSE_VIDEO_REWARD_CLAIM), listening + 1);
}

TEST_F(LobbyBonusTest, TheLadderButtonOpensTheLadderAndTheNotificationPlanIsKept) {
    tap(widget("ButtonVideoBonusReward"));
    EXPECT_EQ(awaitRequest(REQUEST_VIDEO_REWARD_INFO, 0.0), R"({"message_id":48})");
    ASSERT_EQ(popups(VIDEO_REWARDS_POPUP).size(), 1u);
    EXPECT_NE(dynamic_cast<VideoRewardsPopup*>(popup(VIDEO_REWARDS_POPUP)), nullptr);
    EXPECT_EQ(popup(VIDEO_REWARDS_POPUP)->getLocalZOrder(), 300);

    const std::string before = s_localNotficationData;
    // A reply with result 0 must not replace the kept plan, even though it carries a list; the
    // real request below then fills it.
    deliver(R"({"message_id":55,"result":0,"notifications":[{"id":1}]})");
    EXPECT_EQ(s_localNotficationData, before);
    MessageSender::requestLocalNotificationData();
    frame();
    EXPECT_NE(s_localNotficationData, "");
}

}  // namespace
