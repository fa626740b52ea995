// The gameplay scene's handling of single match messages, posted to it at a seated table the way
// the transport delivers them: the cards to beat, the place stamps, the bomb voice, the result's
// pacing and statistics, the interstitial rule, the jackpot claim's counter and the rewarded-video
// count.

#include <gtest/gtest.h>

#include <string>

#include "client/sound_manager.h"
#include "client/text_manager.h"
#include "client/user_data.h"
#include "client/widget_helper.h"
#include "gameplay/deal_card_layer.h"
#include "gameplay/gptl_card_layer.h"
#include "gameplay/gptl_interface_layer.h"
#include "gameplay/slot_manager.h"
#include "gameplay/support/scene_fixture.h"
#include "lobby/lobby_globals.h"

namespace gameplay_test {
namespace {

// Seats the player at a table with three bots, feeds the scene handwritten message payloads and
// reads the effect back from its layers, its requests and the run's static counters. seated()
// comes first in each test, because the bot data it posts fills the seats that later messages
// name. Bots are numbered from 0 but sit from seat 1 on, so bot 1's nodes are at index 2. Delays
// are pinned with one check just before the due moment and one just after.
class SceneMessagesTest : public SceneTest {
  protected:
    // A four-seat table whose first start is still a second away.
    GPTienLenScene* seated() {
        setMoney(200000);
        GPTienLenScene* scene = join(3, 1, 1000, 0);
        // ASSERT_NE returns without a value and would not compile in a function that returns a
        // pointer, hence EXPECT_NE with the guard below and an ASSERT_NE in the callers.
        EXPECT_NE(scene, nullptr);
        if (scene) {
            post(BOT_DATA, R"({"list_bot":[{"index":0,"name":"A","money":5000},)"
                           R"({"index":1,"name":"B","money":6000},{"index":2,"name":"C"}]})");
        }
        return scene;
    }
    int bombVoices() {
        int count = 0;
        const auto& maps = SoundManager::getInstance()->getMaps();
        for (const eng::AudioCall& call : audio()->getCalls()) {
            for (SoundEvent event : {SoundEvent::BOMB_1, SoundEvent::BOMB_2, SoundEvent::BOMB_3,
                                     SoundEvent::BOMB_4, SoundEvent::BOMB_5}) {
                auto it = maps.find(event);
                // The bool adds 0 or 1. The test against end() has to precede it->second, because
                // an event without an entry in the map has no path to compare.
                count +=
                    call.operation == "playEffect" && it != maps.end() && call.path == it->second;
            }
        }
        // Emptying the log makes a later call report only the voices played since this one.
        audio()->clearCalls();
        return count;
    }
};

TEST_F(SceneMessagesTest, OnlyABotsPlayIsTheTableToBeatAndATableClearEmptiesIt) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    post(TL_BOT_PLAY_CARD, R"({"bot_id":0,"result":1,"played_card":[20,21],"special_combine":2,)"
                           R"("special_combine_counter":1,"remain_card":11})");
    EXPECT_EQ(scene->getListCardBotThrowDown(), (std::vector<int>{20, 21}));
    // Result 0 is a pass: bot 1's pass node at index 2 joins the tree, and the pair 20, 21 stays
    // the one to beat.
    post(TL_BOT_PLAY_CARD, R"({"bot_id":1,"result":0})");
    EXPECT_EQ(scene->getListCardBotThrowDown(), (std::vector<int>{20, 21}));
    EXPECT_NE(scene->getCardLayer()->getPassNodes()[2]->getParent(), nullptr);
    // A play without cards is dropped whole.
    post(TL_BOT_PLAY_CARD, R"({"bot_id":2,"result":1})");
    EXPECT_EQ(scene->getListCardBotThrowDown(), (std::vector<int>{20, 21}));
    post(TL_CLEAR_TABLE, "{}");
    EXPECT_TRUE(scene->getListCardBotThrowDown().empty());
}

TEST_F(SceneMessagesTest, PlacesStampTheSeatAndTakeItsCards) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    const auto& ranks = scene->getCardLayer()->getRankNodes();
    post(TL_USER_WIN_RESULT, R"({"win_order":0})");
    EXPECT_NE(ranks[0]->getParent(), nullptr);
    EXPECT_TRUE(scene->getControlCardLayer()->isHandCollected());
    post(TL_BOT_DONE, R"({"bot_id":1,"win_order":2})");
    EXPECT_NE(ranks[2]->getParent(), nullptr);
    EXPECT_EQ(ranks[1]->getParent(), nullptr);
    post(TL_BOT_DONE, R"({"bot_id":0})");  // no place: ignored
    EXPECT_EQ(ranks[1]->getParent(), nullptr);
}

TEST_F(SceneMessagesTest, TheReadySignalFollowsTheEndOfTheDealByOneAndAQuarterSeconds) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    scene->stopAllActions();  // no start of its own
    // Requests made while seating are dropped, so the ready request found below can only come from
    // the deal's callback.
    takeRequests();
    scene->posDealCardCallback();
    runFor(0.7);
    EXPECT_FALSE(scene->getControlCardLayer()->isVisible());
    runFor(0.1);
    // The opponents' backs and the player's hand come 0.75 s after the deal.
    EXPECT_TRUE(scene->getControlCardLayer()->isVisible());
    EXPECT_FALSE(scene->getDealCardLayer()->isVisible());
    // 0.7 + 0.1 + 0.4 makes 1.2 s, still short of 1.25; the next 0.1 reaches 1.3 and passes it.
    runFor(0.4);
    EXPECT_FALSE(hasRequest(REQUEST_TL_READY_GAME));
    runFor(0.1);
    EXPECT_TRUE(hasRequest(REQUEST_TL_READY_GAME));
}

TEST_F(SceneMessagesTest, AResultDuringTheTableShakePutsTheScreenBackInPlace) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    scene->getCardLayer()->shakeTable();
    runFor(0.02);  // the first move, toward 10 px right
    // Proves that the shake has moved the scene; without it the zero position below would hold
    // even if the result reset nothing.
    ASSERT_GT(scene->getPositionX(), 1.0f);
    post(TL_RESULT, R"({"list_user_data":{"money":1000,"hand_cards":[],"user_reward":[]}})");
    EXPECT_EQ(scene->getPosition(), eng::Vec2::ZERO);
    // Half a second more gives a leftover step of the shake time to move the scene off zero again.
    runFor(0.5);
    EXPECT_EQ(scene->getPosition(), eng::Vec2::ZERO);
}

TEST_F(SceneMessagesTest, AChopAnsweredByAChopPlaysExactlyOneBombVoice) {
    ASSERT_NE(seated(), nullptr);
    audio()->clearCalls();
    post(TL_IN_BOMB_MODE, R"({"win_index":0,"lose_index":1})");
    EXPECT_EQ(bombVoices(), 1);
}

TEST_F(SceneMessagesTest, TheResultShowWaitsTwoAndAHalfSecondsButNotAfterAnInstantWin) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    const auto& remaining = scene->getCardLayer()->getRemainCards();
    const int wins = s_winNumber;
    // The player's money does not change: the match counts as won.
    const double money = UserData::getInstance()->getMoney();
    post(TL_RESULT, R"({"list_user_data":{"money":)" + std::to_string(money) +
                        R"(,"hand_cards":[],"user_reward":[{"reward_type":0,"reward_money":0}]},)"
                        R"("list_bot_data":[{"bot_id":0,"hand_cards":[5,9],"bot_reward":[]}]})");
    EXPECT_EQ(s_winNumber, wins + 1);
    EXPECT_DOUBLE_EQ(scene->getLastMoneyChange(), 0.0);
    // 2.4 s is just short of the 2.5 s wait and the further 0.2 s goes past it, so bot 0's two
    // cards must appear at index 1 in between.
    runFor(2.4);
    EXPECT_TRUE(remaining[1].empty());
    EXPECT_FALSE(hasRequest(REQUEST_TL_START_GAME));  // the pending start was cancelled
    runFor(0.2);
    EXPECT_EQ(remaining[1].size(), 2u);

    // The instance_win_type on bot 1 marks the instant win, so its three cards are expected at
    // index 2 after a single frame instead of 2.5 s.
    post(TL_RESULT, R"({"list_user_data":{"money":1000,"hand_cards":[],"user_reward":[]},)"
                    R"("list_bot_data":[{"bot_id":1,"hand_cards":[5,9,13],"bot_reward":[)"
                    R"({"reward_type":6,"reward_money":9000,"penalty_card":[5,9,13],)"
                    R"("instance_win_type":8}]}]})");
    ASSERT_EQ(scene->getListResultInfo().size(), 1u);  // no record for the player
    EXPECT_EQ(scene->getListResultInfo()[0].results[0].level, -1);
    frame();
    EXPECT_EQ(remaining[2].size(), 3u);
}

TEST_F(SceneMessagesTest, TheInterstitialComesAfterTheThirdMatchAndAfterAJackpotClaim) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    // The three checks below spell out this limit, refused at 1 and 2 and granted at 3, so a
    // changed limit stops the test here.
    ASSERT_EQ(s_showInterstitial, 3);
    EXPECT_FALSE(scene->checkShowInterstitialAdmob());
    EXPECT_FALSE(scene->checkShowInterstitialAdmob());
    EXPECT_TRUE(scene->checkShowInterstitialAdmob());
    scene->resetShowInterstitialAdmob();
    EXPECT_EQ(s_countShowInterstitial, 0);
    // Not while the player has armed quitting.
    scene->getInterfaceLayer()->setQuitState(true);
    post(TL_CLAIM_JACKPOT, R"({"players":[{"slot_index":0,"money":90000}],"round_jackpot":40000,)"
                           R"("round_index":2})");
    EXPECT_EQ(s_countShowInterstitial, 999);
    ASSERT_EQ(scene->getCardLayer()->getJackpotInfo().size(), 1u);
    EXPECT_EQ(scene->getCardLayer()->getJackpotInfo()[0].results[0].type, 8);
    // The refusal must not use up the 999, because the check after quitting is disarmed has to
    // pass without another claim.
    EXPECT_FALSE(scene->checkShowInterstitialAdmob());
    scene->getInterfaceLayer()->setQuitState(false);
    EXPECT_TRUE(scene->checkShowInterstitialAdmob());
}

TEST_F(SceneMessagesTest, EveryRewardedVideoCreditCountsOnceInTheRunAndInTotal) {
    ASSERT_NE(seated(), nullptr);
    // The counters are static and may carry values from earlier tests, so only the difference is
    // checked.
    const int run = s_watchVideoCount;
    const int total = s_totalWatchVideoCount;
    post(RESPONSE_BONUS_MONEY_WATCH_VIDEO, R"({"result":1,"money":250000,"ads_money":50000})");
    EXPECT_EQ(s_watchVideoCount, run + 1);
    EXPECT_EQ(s_totalWatchVideoCount, total + 1);
    // The reply's money is the new total, not an amount to add: 250000 already holds the 50000,
    // and adding it again would give 300000.
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), 250000.0);
    EXPECT_DOUBLE_EQ(SlotManager::getInstance()->getSlotInfo(0)->getMoney(), 250000.0);
}

TEST_F(SceneMessagesTest, ARefusedRewardedVideoCountsNothingAndTellsThePlayerWhy) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    const int run = s_watchVideoCount;
    const int total = s_totalWatchVideoCount;
    const double money = UserData::getInstance()->getMoney();
    // Called only to empty the record of effects, so the later call sees nothing but what the
    // refusal plays.
    playedEffects();
    // The day's limit: the server pays nothing and sends the money unchanged.
    post(RESPONSE_BONUS_MONEY_WATCH_VIDEO,
         R"({"result":0,"money":)" + std::to_string(money) + R"(,"ads_money":50000})");
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(s_watchVideoCount, run);
    EXPECT_EQ(s_totalWatchVideoCount, total);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getMoney(), money);
    EXPECT_DOUBLE_EQ(SlotManager::getInstance()->getSlotInfo(0)->getMoney(), money);
    eng::Node* notice = scene->getChildByTag(BoardID::NOTIFY_POPUP);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(widget_helper::getText(notice->getDescendantByName("TextContent")),
              TextManager::getInstance()->getTextById(300));
}

TEST_F(SceneMessagesTest, TheSameBetWithAnotherRuleRestartsAtOnceUnderTheTablesRule) {
    GPTienLenScene* scene = seated();
    ASSERT_NE(scene, nullptr);
    // With the 0.1 s below, 0.3 s have passed since seating. The table's own first start is a
    // second away, so the start request must come from onContinue2.
    runFor(0.2);
    takeRequests();
    scene->onContinue2(1000, 2);
    runFor(0.1);
    EXPECT_TRUE(hasRequest(REQUEST_TL_START_GAME));
    EXPECT_FALSE(hasRequest(REQUEST_FLIGHT_NOW));
    // The bet equals the table's 1000, and the 2 passed as the rule does not replace the table's
    // 0.
    EXPECT_EQ(scene->getRule(), 0);
}

}  // namespace
}  // namespace gameplay_test
