// Chops: the flag a chop-relevant play sets, push 116 for a bomb on a chop, the bomb flag of the
// screens, and the settlement at the close of the round (push 115), whose chain never reaches
// back past the round's first play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/support/ai_test_support.h"
#include "match/support/match_fixture.h"
#include "server/svr_level.h"
#include "server/svr_user_profile.h"

namespace {

using aitest::cards;
using aitest::combo;
using match_test::MatchTest;

// Four players at bet 100: the user and bots 0, 1, 2, in the play order 0, -1, 2, 1 (bot 0 leads
// the match). Everybody holds a few cards that none of the plays below use.
class ChopTest : public MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        seatTable();
    }

    // A fresh engine at the table.
    void seatTable() {
        TienLenGameMatchManager::destroyInstance();
        AdapterClientServer::getInstance()->update(0);
        log.clear();
        TienLenGameMatchManager& e = engine();
        GameMatchBundle bundle;
        bundle.cityId = 3;
        bundle.bet = 100;
        bundle.humanCount = 1;
        bundle.botCount = 3;
        bundle.rule = 0;
        Access::bundle(e) = bundle;
        Access::state(e) = TienLenGameMatchManager::State::PLAYING;
        Access::playOrder(e) = {0, -1, 2, 1};
        Access::inRoundFlags(e) = {1, 1, 1, 1};
        Access::userHand(e) = cards("3s 4s");
        Access::bots(e).clear();
        const char* spare[] = {"3c 4c", "3d 4d", "3h 4h"};
        for (int b = 0; b < 3; ++b) {
            SvrBotData bot;
            bot.id = b;
            bot.money = 100000;
            bot.hand = cards(spare[b]);
            Access::bots(e).push_back(bot);
        }
        setMoney(100000);
    }

    // A play of the named cards by the player, recorded as the turn loop records it.
    static void play(int slot, const std::string& names) {
        engine().onPlayCardOnTable(PlayedTurn{slot, combo(names)});
    }
    // Everybody passes on the table: the turn loop comes to its last player, who leads.
    void closeRound() {
        TienLenGameMatchManager& e = engine();
        const int leader = e.getTableHistory().back().slot;
        const auto& order = e.getPlayOrder();
        Access::currentPlayIndex(e) =
            static_cast<int>(std::find(order.begin(), order.end(), leader) - order.begin());
        e.onMatchLoop();
    }
    static double moneyOf(int slot) {
        return slot == -1 ? SvrUserProfile::getMoney() : engine().getBotData(slot).money;
    }
    std::vector<std::string> delivered(MessageID id) {
        stepFrames(1);
        return messagesOf(id);
    }
};

TEST_F(ChopTest, TheChopperTakesTheChoppedPlaysValueAtTheRoundsClose) {
    play(0, "2h");
    play(1, "9s 9c 9d 9h");
    closeRound();
    EXPECT_EQ(delivered(TL_BOMB_RESULT),
              std::vector<std::string>{
                  R"({"message_id":115,"win_data":{"win_index":1,"reward_money":200.0,)"
                  R"("money":100200.0},"lose_data":{"lose_index":0,"reward_money":-200.0,)"
                  R"("money":99800.0}})"});
    EXPECT_EQ(moneyOf(0), 99800);
    EXPECT_EQ(moneyOf(1), 100200);
}

TEST_F(ChopTest, ALongChainIsPaidByTheLastChoppedPlayer) {
    // Black 2, red 2, a four, a run of four pairs by the user: the user takes 4 + 2 + 1 bets from
    // bot 2; the 2s' players pay nothing.
    const float winBets = ServerOffline::_winBetMultiple;
    const int exp = SvrLevel::getLevelExp();
    const int level = SvrLevel::getLevel();
    play(0, "2s");
    play(1, "2h");
    play(2, "9s 9c 9d 9h");
    play(-1, "5s 5c 6s 6c 7s 7c 8s 8c");
    closeRound();
    EXPECT_EQ(moneyOf(-1), 100700);
    EXPECT_EQ(moneyOf(2), 99300);
    EXPECT_EQ(moneyOf(0), 100000);
    EXPECT_EQ(moneyOf(1), 100000);
    // The user's chop is booked like a result entry.
    EXPECT_EQ(earned("EndMatch"), 700);
    EXPECT_EQ(ServerOffline::_winBetMultiple, winBets + 7.0f);
    if (SvrLevel::getLevel() == level) {
        EXPECT_EQ(SvrLevel::getLevelExp(), exp + 10);
    }
}

TEST_F(ChopTest, NothingIsPaidWithoutABombOnAChopOrByAFinishedPlayer) {
    const struct {
        const char* what;
        std::vector<std::pair<int, const char*>> plays;
        bool loserFinished;
    } cases[] = {
        {"a 2 nobody chopped", {{0, "2h"}}, false},
        {"a 2 answered by a 2", {{0, "2s"}, {1, "2h"}}, false},
        {"a four on a single", {{0, "As"}, {1, "9s 9c 9d 9h"}}, false},
        {"a chop of a finished player's last 2", {{0, "2h"}, {1, "9s 9c 9d 9h"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seatTable();
        for (const auto& [slot, names] : c.plays) {
            play(slot, names);
        }
        if (c.loserFinished) {
            Access::bots(engine())[0].hand.clear();
            Access::winOrder(engine()) = {0};
        }
        closeRound();
        EXPECT_TRUE(delivered(TL_BOMB_RESULT).empty());
        for (int slot = -1; slot < 3; ++slot) {
            EXPECT_EQ(moneyOf(slot), 100000) << slot;
        }
    }
}

TEST_F(ChopTest, ARunOfThreePairsChoppedByAFourIsWorthTwoBetsAndTheTwoUnderIt) {
    play(0, "2d");
    play(1, "5s 5c 6s 6c 7s 7c");
    play(2, "9s 9c 9d 9h");
    closeRound();
    EXPECT_EQ(moneyOf(2), 100000 + 200 + 200);
    EXPECT_EQ(moneyOf(1), 100000 - 400);
}

TEST_F(ChopTest, ARoundsChainStopsAtItsFirstPlay) {
    // Bet 100: bot 0's red 2 closes a round unchopped; bot 0 leads the next round with a black 2
    // and bot 1 chops it: bot 1 takes the black 2 only (100), not the red 2 of the round before.
    play(0, "2h");
    closeRound();
    play(0, "2s");
    play(1, "9s 9c 9d 9h");
    closeRound();
    EXPECT_EQ(moneyOf(1), 100100);
    EXPECT_EQ(moneyOf(0), 99900);
}

TEST_F(ChopTest, AChopSettledInAnEarlierRoundIsNotChargedAgain) {
    // Round one: bot 1 chops bot 0's red 2 (200). Round two: bot 1 leads a pair of 2s and bot 2
    // chops it with a run of four pairs: bot 2 takes the pair of black 2s (200) alone, not the
    // four and the red 2 of round one as well (800).
    play(0, "2h");
    play(1, "9s 9c 9d 9h");
    closeRound();
    play(1, "2s 2c");
    play(2, "5s 5c 6s 6c 7s 7c 8s 8c");
    closeRound();
    EXPECT_EQ(moneyOf(0), 99800);
    EXPECT_EQ(moneyOf(1), 100200 - 200);
    EXPECT_EQ(moneyOf(2), 100200);
}

TEST_F(ChopTest, ALeadersBombOnItsOwnTwoPaysNothing) {
    // Bot 0's red 2 closes a round; bot 0 leads the next round with a four nobody answers.
    play(0, "2h");
    closeRound();
    play(0, "9s 9c 9d 9h");
    closeRound();
    EXPECT_TRUE(delivered(TL_BOMB_RESULT).empty());
    EXPECT_EQ(moneyOf(0), 100000);
}

TEST_F(ChopTest, ABombOnAChopIsAnnouncedAndFlaggedForTheScreens) {
    TienLenGameMatchManager& e = engine();
    play(1, "2h");
    EXPECT_EQ(e.getBombFlagForClient(), 0);  // a lone 2
    play(2, "9s 9c 9d 9h");
    EXPECT_EQ(e.getBombFlagForClient(), 1);  // a chop answered by a chop
    play(0, "5s 5c 6s 6c 7s 7c 8s 8c");
    EXPECT_EQ(e.getBombFlagForClient(), 1);
    EXPECT_EQ(delivered(TL_IN_BOMB_MODE),
              (std::vector<std::string>{R"({"message_id":116,"win_index":2,"lose_index":1})",
                                        R"({"message_id":116,"win_index":0,"lose_index":2})"}));
}

TEST_F(ChopTest, AFourOnAPlainPlaySetsTheFlagQuietly) {
    TienLenGameMatchManager& e = engine();
    play(1, "As");
    play(2, "9s 9c 9d 9h");
    EXPECT_EQ(e.getBombFlagForClient(), 0);
    EXPECT_TRUE(delivered(TL_IN_BOMB_MODE).empty());
    EXPECT_NE(e.describeState().find("chop 1"), std::string::npos);
}

TEST_F(ChopTest, TheBombFlagNeverCountsTheRoundBefore) {
    // A 2 that closed the round before and the leader's 2 of this round are no chop on a chop.
    TienLenGameMatchManager& e = engine();
    play(0, "2h");
    closeRound();
    play(0, "2s");
    EXPECT_EQ(e.getBombFlagForClient(), 0);
    play(1, "2d");
    EXPECT_EQ(e.getBombFlagForClient(), 1);
}

TEST_F(ChopTest, APendingChopIsSettledBeforeTheResult) {
    // First out flat: bot 1 chops bot 0's 2 with its last cards and finishes; the loop's end
    // test settles the chop, then the match.
    TienLenGameMatchManager& e = engine();
    Access::bundle(e).rule = 1;
    play(0, "2h");
    play(1, "9s 9c 9d 9h");
    Access::bots(e)[1].hand.clear();
    e.onBotWin(1);
    Access::currentPlayIndex(e) = 0;
    e.onMatchLoop();
    stepFrames(1);
    std::vector<int> order;
    for (const auto& [id, text] : log) {
        order.push_back(id);
    }
    const auto chop = std::find(order.begin(), order.end(), TL_BOMB_RESULT);
    const auto result = std::find(order.begin(), order.end(), TL_RESULT);
    ASSERT_NE(chop, order.end());
    ASSERT_NE(result, order.end());
    EXPECT_LT(chop - order.begin(), result - order.begin());
    EXPECT_EQ(e.getState(), TienLenGameMatchManager::State::RESULT);
}

}  // namespace
