// The turn loop: the end test of each rule, the ban at the first finish, the lead after a
// finished player's last play, the bots' think time once the user has finished, and the history
// push.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/support/ai_test_support.h"
#include "match/support/match_fixture.h"

namespace {

using aitest::cards;
using aitest::combo;
using match_test::MatchTest;

class TurnLoopTest : public MatchTest {
  protected:
    // A running match of the user and `bots` bots; the play order starts with the user and goes
    // down the bot ids. Every hand holds the named cards.
    TienLenGameMatchManager& running(int bots, int rule, const std::vector<std::string>& hands) {
        TienLenGameMatchManager::destroyInstance();
        TienLenGameMatchManager& e = engine();
        GameMatchBundle bundle;
        bundle.cityId = bots;
        bundle.bet = 100;
        bundle.humanCount = 1;
        bundle.botCount = bots;
        bundle.rule = rule;
        Access::bundle(e) = bundle;
        Access::state(e) = TienLenGameMatchManager::State::PLAYING;
        Access::userHand(e) = cards(hands[0]);
        Access::playOrder(e) = {-1};
        Access::bots(e).clear();
        for (int b = 0; b < bots; ++b) {
            SvrBotData bot;
            bot.id = b;
            bot.money = 10000;
            bot.hand = cards(hands[static_cast<std::size_t>(b + 1)]);
            Access::bots(e).push_back(bot);
        }
        for (int b = bots - 1; b >= 0; --b) {
            Access::playOrder(e).push_back(b);
        }
        Access::inRoundFlags(e).assign(static_cast<std::size_t>(bots + 1), 1);
        return e;
    }
    std::vector<int> delivered() {
        stepFrames(1);
        std::vector<int> ids;
        for (const auto& [id, text] : log) {
            ids.push_back(id);
        }
        log.clear();
        return ids;
    }
};

const char* kThirteen = "3s 4s 5s 6s 7s 8s 9s Ts Js Qs Ks As 3c";

TEST_F(TurnLoopTest, TheEndTestOfEachRule) {
    const struct {
        int bots;
        int rule;
        int finished;
        int banned;
        bool over;
    } cases[] = {
        {3, 0, 1, 0, false}, {3, 0, 2, 0, false}, {3, 0, 3, 0, true},  {3, 0, 1, 1, false},
        {3, 0, 1, 2, true},  {3, 0, 2, 1, true},  {3, 0, 1, 3, true},  {2, 0, 1, 0, false},
        {2, 0, 2, 0, true},  {2, 0, 1, 1, true},  {1, 0, 1, 0, true},  {1, 0, 0, 1, true},
        {3, 1, 1, 0, true},  {3, 2, 1, 0, true},  {3, 1, 0, 0, false}, {3, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bots + 1) + " players, rule " + std::to_string(c.rule) +
                     ", " + std::to_string(c.finished) + " finished, " + std::to_string(c.banned) +
                     " banned");
        TienLenGameMatchManager& e = running(c.bots, c.rule, {"9h", "9s", "9c", "9d"});
        Access::winOrder(e).clear();
        for (int i = 0; i < c.finished; ++i) {
            Access::winOrder(e).push_back(c.bots - 1 - i);
        }
        Access::bannedPlayers(e).clear();
        for (int i = 0; i < c.banned; ++i) {
            Access::bannedPlayers(e).push_back(c.bots - c.finished - 1 - i);
        }
        EXPECT_EQ(e.shouldEndGame(), c.over);
    }
}

TEST_F(TurnLoopTest, TheFirstFinishBansWhoHasNotPlayed) {
    // The user plays the last card while bot 0 still holds all 13: 113, then 119, and bot 0 is
    // skipped from then on.
    TienLenGameMatchManager& e = running(3, 0, {"2h", kThirteen, "4c 5c", "6d 7d"});
    Access::waitingForUserPlay(e) = true;
    Access::lastWinIndex(e) = 1;  // no lowest-card rule
    e.onReceiveUserPlayCard(
        JsonHelper::parseStringToJson(R"({"message_id":104,"result":1,"played_card":[3]})"));
    EXPECT_EQ(delivered(), (std::vector<int>{RESPONSE_TL_PLAY_CARD, TL_USER_WIN_RESULT,
                                             TL_BOT_BANNED, TL_END_TURN, TL_BOT_BEGIN_TURN}));
    EXPECT_EQ(e.getBannedPlayers(), (std::vector<int>{0}));
    EXPECT_EQ(e.getWinOrder(), (std::vector<int>{-1}));
    EXPECT_EQ(e.getPlayOrder()[static_cast<std::size_t>(e.getCurrentPlayIndex())], 2);
    // Bot 0's turn position is passed over.
    Access::currentPlayIndex(e) = 3;
    e.onMatchLoop();
    EXPECT_NE(e.getPlayOrder()[static_cast<std::size_t>(e.getCurrentPlayIndex())], 0);
}

TEST_F(TurnLoopTest, AfterTheUserHasFinishedEveryBotThinksHalfASecond) {
    TienLenGameMatchManager& e = running(3, 0, {"", "9s 9c", "Td", "Jh"});
    Access::winOrder(e) = {-1};
    e.onPlayCardOnTable(PlayedTurn{2, combo("5d")});
    Access::currentPlayIndex(e) = 2;  // bot 1 answers the 5
    e.onMatchLoop();
    EXPECT_EQ(e.timeToNextAction(), 0.5f);
    EXPECT_EQ(delivered(), (std::vector<int>{TL_BOT_BEGIN_TURN}));
}

TEST_F(TurnLoopTest, ALastPlayNobodyAnswersLetsTheNextUnfinishedPlayerLead) {
    // Bot 2 finished with the 5 on the table and everybody passed: the loop reaches bot 2, sets
    // the lead, moves on to bot 1, who leads after 0.7 s and 114.
    TienLenGameMatchManager& e = running(3, 0, {"3h 4h", "9s 9c", "Td", ""});
    e.onPlayCardOnTable(PlayedTurn{2, combo("5d")});
    Access::winOrder(e) = {2};
    Access::inRoundFlags(e) = {0, 1, 0, 0};
    Access::currentPlayIndex(e) = 1;  // bot 2's position
    e.onMatchLoop();
    EXPECT_EQ(e.getPlayOrder()[static_cast<std::size_t>(e.getCurrentPlayIndex())], 1);
    EXPECT_EQ(Access::inRoundFlags(e), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_TRUE(e.isAllSkip(1));
    EXPECT_FLOAT_EQ(e.timeToNextAction(), 0.7f);
    EXPECT_TRUE(delivered().empty());
    ASSERT_TRUE(stepUntilMessage(TL_BOT_BEGIN_TURN, 1.0));
    EXPECT_EQ(messagesOf(TL_CLEAR_TABLE).size(), 1u);
}

TEST_F(TurnLoopTest, TheHistoryPushWritesItsIdLast) {
    TienLenGameMatchManager& e = running(1, 0, {"3h", "4h"});
    e.sendHistory({{0, combo("9s 9c")}, {-1, combo("2h")}});
    stepFrames(1);
    EXPECT_EQ(messagesOf(TL_HISTORY),
              std::vector<std::string>{
                  R"({"list_history_data":[{"table_played_id":0,"table_played_combine":2,)"
                  R"("table_played_combine_counter":1,"table_played_cards":[28,29]},)"
                  R"({"table_played_id":-1,"table_played_combine":1,)"
                  R"("table_played_combine_counter":1,"table_played_cards":[3]}],)"
                  R"("message_id":118})"});
}

}  // namespace
