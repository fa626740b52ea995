// Whole message sequences on the virtual clock, compared as exact texts with the frames they
// reached the screens in: a start on a normal table and on the jackpot table, the ready with and
// without an instant win, accepted and refused plays and passes, the bots' moves, a quit, and
// the continue at a new bet (quit and join in one frame). The tables are joined through the
// real server (request 7).

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ai/support/ai_test_support.h"
#include "ai/tien_len_ai_bot.h"
#include "engine/base/kv_store.h"
#include "match/support/match_fixture.h"
#include "server/svr_user_profile.h"

namespace {

using match_test::MatchTest;

// Bot data of the tests' own, so that the sequences do not follow the shipped file.
const char* kBotData =
    R"({"random_bot_data":{"list_name":["Lan","Minh","Hà"],"list_nick_name":["Tí","Bo"],)"
    R"("list_avata":["BotAvatar/1.png","BotAvatar/2.png","BotAvatar/3.png","BotAvatar/4.png"]}})";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            out.push_back(line);
        }
    }
    return out;
}

// The sequences equal line by line; a difference is reported at its first line.
void expectSequence(const std::vector<std::string>& actual, const std::string& expected) {
    const std::vector<std::string> want = lines(expected);
    for (std::size_t i = 0; i < std::max(actual.size(), want.size()); ++i) {
        const std::string got = i < actual.size() ? actual[i] : "(nothing)";
        const std::string wanted = i < want.size() ? want[i] : "(nothing)";
        if (got != wanted) {
            ADD_FAILURE() << "line " << i + 1 << "\n  got:  " << got << "\n  want: " << wanted;
            return;
        }
    }
}

class GoldenSequenceTest : public MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        SvrBotHelper::listBotJson = kBotData;
    }
    static bool hasRecord() {
        return eng::KeyValueStore::getInstance()->getBoolForKey("has_saved_match", false);
    }
    // The bot AI's choice for the user's hand.
    static std::vector<int> suggestedMove(bool lead) {
        TienLenGameMatchManager& e = engine();
        std::vector<int> hand = e.getUserHand();
        std::sort(hand.rbegin(), hand.rend());
        const bool first = e.getLastWinIndex() == -2 && e.getMatchHistory().empty();
        const std::vector<int> table = lead || e.getTableHistory().empty()
                                           ? std::vector<int>{}
                                           : e.getTableHistory().back().combine.cards;
        return TienLenAiBot::getCardToPlay(hand, table, {}, first, e.getPlayerCount(), 0, {}, {});
    }
};

TEST_F(GoldenSequenceTest, ANormalTableFromTheStartToAQuit) {
    joinTable(3, 1, 1000, 0);
    request(REQUEST_TL_START_GAME);
    request(REQUEST_TL_READY_GAME);  // before the deal: not honoured
    ASSERT_TRUE(stepUntilMessage(TL_DEAL_CARDS, 3.0));
    EXPECT_TRUE(hasRecord());
    request(REQUEST_TL_READY_GAME);
    request(REQUEST_TL_READY_GAME);  // repeated: not honoured again

    // The user's seat: the first turn a pair the user does not hold (refused) and then the
    // suggested move, the second a pass, then the suggested moves; the first lead a refused pass;
    // at the lead offered again the user leaves the table.
    int turns = 0;
    bool refusedPass = false;
    bool passed = false;
    onScreenMessage = [&](MessageID id, const MessageDocument& message) {
        if (id != TL_START_TURN) {
            return;
        }
        ++turns;
        const bool lead = JsonHelper::getInt(message, "can_pass", 1) == 0;
        if (turns == 1) {
            play(aitest::cards("4s 4d"));
        } else if (lead && !refusedPass) {
            refusedPass = true;
            pass();
            return;
        } else if (!lead && !passed) {
            passed = true;
            pass();
            return;
        } else if (refusedPass && passed) {
            request(REQUEST_TL_QUIT_GAME);
            return;
        }
        const std::vector<int> move = suggestedMove(lead);
        if (move.empty()) {
            pass();
        } else {
            play(move);
        }
    };
    ASSERT_TRUE(stepUntilMessage(RESPONSE_TL_QUIT_GAME, 60.0));
    expectSequence(take(), R"(
2 {"message_id":2,"list_bot":[{"index":0,"name":"Lan Tí","avata":"BotAvatar/1.png","money":33000.0},{"index":1,"name":"Lan Bo","avata":"BotAvatar/3.png","money":63000.0},{"index":2,"name":"Lan Tí","avata":"BotAvatar/4.png","money":98000.0}]}
2 {"message_id":2,"list_bot":[]}
3 {"message_id":25,"bonus_multi":1.0}
92 {"message_id":106,"hand_cards":[6,7,12,18,24,28,36,41,47,49,50,51,3],"special_combine":-1,"last_win_index":-2,"play_first_index":1}
135 {"message_id":114}
135 {"message_id":109,"bot_id":1}
178 {"message_id":112,"bot_id":1,"played_card":[4,8,14,19],"result":1,"special_combine":4,"special_combine_counter":4,"bomb_flag":0,"remain_card":9}
178 {"message_id":109,"bot_id":0}
221 {"message_id":112,"bot_id":0,"played_card":[],"result":0,"special_combine":-1,"special_combine_counter":0,"bomb_flag":0,"remain_card":13}
221 {"message_id":107,"can_pass":1,"has_card_to_play":1}
222 {"message_id":105,"hand_cards":[6,7,12,18,24,28,36,41,47,49,50,51,3],"played_card":[],"result":0,"special_combine":0,"special_combine_counter":0,"bomb_flag":0}
222 {"message_id":108,"result":0}
222 {"message_id":109,"bot_id":2}
222 {"message_id":105,"hand_cards":[6,7,12,18,24,28,36,41,47,49,50,51,3],"played_card":[],"result":3,"special_combine":0,"special_combine_counter":0,"bomb_flag":0}
262 {"message_id":112,"bot_id":2,"played_card":[34,39,40,44],"result":1,"special_combine":4,"special_combine_counter":4,"bomb_flag":0,"remain_card":9}
262 {"message_id":109,"bot_id":1}
308 {"message_id":112,"bot_id":1,"played_card":[],"result":0,"special_combine":-1,"special_combine_counter":0,"bomb_flag":0,"remain_card":9}
350 {"message_id":114}
350 {"message_id":109,"bot_id":2}
391 {"message_id":112,"bot_id":2,"played_card":[10,11],"result":1,"special_combine":2,"special_combine_counter":1,"bomb_flag":0,"remain_card":7}
391 {"message_id":109,"bot_id":1}
445 {"message_id":112,"bot_id":1,"played_card":[29,31],"result":1,"special_combine":2,"special_combine_counter":1,"bomb_flag":0,"remain_card":7}
445 {"message_id":109,"bot_id":0}
494 {"message_id":112,"bot_id":0,"played_card":[32,33],"result":1,"special_combine":2,"special_combine_counter":1,"bomb_flag":0,"remain_card":11}
494 {"message_id":107,"can_pass":1,"has_card_to_play":1}
495 {"message_id":108,"result":0}
495 {"message_id":109,"bot_id":2}
495 {"message_id":105,"hand_cards":[6,7,12,18,24,28,36,41,47,49,50,51,3],"played_card":[],"result":3,"special_combine":0,"special_combine_counter":0,"bomb_flag":0}
530 {"message_id":112,"bot_id":2,"played_card":[1,2],"result":1,"special_combine":2,"special_combine_counter":1,"bomb_flag":0,"remain_card":5}
530 {"message_id":109,"bot_id":1}
566 {"message_id":112,"bot_id":1,"played_card":[],"result":0,"special_combine":-1,"special_combine_counter":0,"bomb_flag":0,"remain_card":7}
566 {"message_id":109,"bot_id":0}
618 {"message_id":112,"bot_id":0,"played_card":[],"result":0,"special_combine":-1,"special_combine_counter":0,"bomb_flag":0,"remain_card":11}
660 {"message_id":114}
660 {"message_id":109,"bot_id":2}
708 {"message_id":112,"bot_id":2,"played_card":[15],"result":1,"special_combine":1,"special_combine_counter":1,"bomb_flag":0,"remain_card":4}
708 {"message_id":109,"bot_id":1}
756 {"message_id":112,"bot_id":1,"played_card":[42],"result":1,"special_combine":1,"special_combine_counter":1,"bomb_flag":0,"remain_card":6}
756 {"message_id":109,"bot_id":0}
798 {"message_id":112,"bot_id":0,"played_card":[46],"result":1,"special_combine":1,"special_combine_counter":1,"bomb_flag":0,"remain_card":10}
798 {"message_id":107,"can_pass":1,"has_card_to_play":1}
799 {"message_id":105,"hand_cards":[6,7,12,18,24,28,36,41,47,49,50,51],"played_card":[3],"result":1,"special_combine":1,"special_combine_counter":1,"bomb_flag":0}
799 {"message_id":108,"result":1}
799 {"message_id":109,"bot_id":2}
850 {"message_id":112,"bot_id":2,"played_card":[],"result":0,"special_combine":-1,"special_combine_counter":0,"bomb_flag":0,"remain_card":4}
850 {"message_id":109,"bot_id":1}
887 {"message_id":112,"bot_id":1,"played_card":[],"result":0,"special_combine":-1,"special_combine_counter":0,"bomb_flag":0,"remain_card":6}
887 {"message_id":109,"bot_id":0}
927 {"message_id":112,"bot_id":0,"played_card":[],"result":0,"special_combine":-1,"special_combine_counter":0,"bomb_flag":0,"remain_card":10}
969 {"message_id":114}
969 {"message_id":107,"can_pass":0,"has_card_to_play":0}
970 {"message_id":105,"hand_cards":[6,7,12,18,24,28,36,41,47,49,50,51],"played_card":[],"result":2,"special_combine":0,"special_combine_counter":0,"bomb_flag":0}
1012 {"message_id":114}
1012 {"message_id":107,"can_pass":0,"has_card_to_play":0}
1013 {"message_id":103,"result":1}
)");
    // Leaving the running match cost the bet, and that charge ends the force-quit record.
    EXPECT_EQ(SvrUserProfile::getMoney(), 1000000 - 1000);
    EXPECT_EQ(spent("EndMatch"), 1000);
    EXPECT_FALSE(hasRecord());
    EXPECT_FALSE(TienLenGameMatchManager::hasInstance());
    EXPECT_EQ(MessageHandler::getInstance()->subscriptionCount(REQUEST_TL_PLAY_CARD), 0u);
}

TEST_F(GoldenSequenceTest, TheJackpotTablePaysInBeforeTheDealAndAnInstantWinEndsTheMatch) {
    setMoney(20000000);
    joinTable(4, 2, 20000, 1);
    request(REQUEST_TL_START_GAME);
    ASSERT_TRUE(stepUntilMessage(TL_DEAL_CARDS, 8.0));
    // The user's hand becomes a dragon: the ready finds the instant win.
    Access::userHand(engine()) = aitest::cards("3c 4c 5c 6c 7c 8c 9c Tc Jc Qc Kc Ac 5d");
    request(REQUEST_TL_READY_GAME);
    stepFrames(2);
    EXPECT_FALSE(hasRecord());
    request(REQUEST_TL_READY_GAME);  // after the result: nothing
    stepFrames(2);
    // The next match at the table: no bot is replaced, the deal comes 0.2 s after the pause.
    request(REQUEST_TL_START_GAME);
    ASSERT_TRUE(stepUntil([this] { return messagesOf(TL_DEAL_CARDS).size() == 2; }, 8.0));
    expectSequence(take(), R"(
2 {"message_id":2,"list_bot":[{"index":0,"name":"Lan Tí","avata":"BotAvatar/1.png","money":6600000.0},{"index":1,"name":"Lan Bo","avata":"BotAvatar/3.png","money":12640000.0},{"index":2,"name":"Lan Tí","avata":"BotAvatar/4.png","money":19480000.0}]}
2 {"message_id":2,"list_bot":[]}
3 {"message_id":25,"bonus_multi":1.0}
62 {"players":[{"slot_index":-1,"money":19980000.0},{"slot_index":0,"money":6580000.0},{"slot_index":1,"money":12620000.0},{"slot_index":2,"money":19460000.0}],"message_id":122}
62 {"message_id":121,"round_jackpot":80000.0,"round_index":1,"win_slot_index":-2,"consecutive":0}
62 {"message_id":123}
422 {"message_id":106,"hand_cards":[6,7,12,18,24,28,36,41,47,49,50,51,3],"special_combine":-1,"last_win_index":-2,"play_first_index":1}
423 {"message_id":111,"list_user_data":{"money":20100000.0,"win_order":0,"user_reward":[{"reward_type":6,"reward_money":120000.0,"penalty_card":[],"bonus_multi":1.0,"instance_win_type":13}],"hand_cards":[5,9,13,14,17,21,25,29,33,37,41,45,49],"level":1,"level_exp":10,"next_exp":36},"list_bot_data":[{"bot_id":0,"money":6540000.0,"win_order":-1,"bot_reward":[{"reward_type":6,"reward_money":-40000.0,"instance_win_type":-1,"penalty_card":[]}],"hand_cards":[5,13,17,20,23,26,30,32,33,37,38,46,48]},{"bot_id":1,"money":12580000.0,"win_order":-1,"bot_reward":[{"reward_type":6,"reward_money":-40000.0,"instance_win_type":-1,"penalty_card":[]}],"hand_cards":[4,8,9,14,16,19,22,25,29,31,42,45,0]},{"bot_id":2,"money":19420000.0,"win_order":-1,"bot_reward":[{"reward_type":6,"reward_money":-40000.0,"instance_win_type":-1,"penalty_card":[]}],"hand_cards":[10,11,15,21,27,34,35,39,40,43,44,1,2]}]}
423 {"message_id":121,"round_jackpot":80000.0,"round_index":1,"win_slot_index":-1,"consecutive":1}
427 {"message_id":2,"list_bot":[]}
428 {"message_id":25,"bonus_multi":1.0}
487 {"players":[{"slot_index":-1,"money":20080000.0},{"slot_index":0,"money":6520000.0},{"slot_index":1,"money":12560000.0},{"slot_index":2,"money":19400000.0}],"message_id":122}
487 {"message_id":121,"round_jackpot":160000.0,"round_index":2,"win_slot_index":-1,"consecutive":1}
487 {"message_id":123}
769 {"message_id":106,"hand_cards":[6,7,9,17,26,29,31,39,46,48,49,2,3],"special_combine":-1,"last_win_index":-2,"play_first_index":0}
)");
}

TEST_F(GoldenSequenceTest, TooLittleMoneyLeavesANormalTableAndHoldsTheJackpotTable) {
    // Below 1000 on a normal table the start request leaves the table, charging nothing.
    joinTable(3, 1, 1000, 0);
    setMoney(999);
    request(REQUEST_TL_START_GAME);
    stepFrames(3);
    expectSequence(take(), R"(
2 {"message_id":103,"result":1}
)");
    EXPECT_EQ(SvrUserProfile::getMoney(), 999);
    EXPECT_FALSE(TienLenGameMatchManager::hasInstance());

    // Below the pay-in on the jackpot table: push 125 and the engine stays at the table.
    setMoney(20000000);
    joinTable(4, 1, 20000, 0);
    setMoney(19999);
    request(REQUEST_TL_START_GAME);
    stepFrames(3);
    expectSequence(take(), R"(
6 {"message_id":125,"result":-2,"require":20000.0}
)");
    EXPECT_EQ(engine().getState(), TienLenGameMatchManager::State::CREATED);
    setMoney(20000);
    request(REQUEST_TL_START_GAME);
    ASSERT_TRUE(stepUntilMessage(TL_GIVE_JACKPOT, 2.0));
    EXPECT_EQ(SvrUserProfile::getMoney(), 0);
    // A quit before the deal of a running match still costs the bet (clamped at 0 here).
    request(REQUEST_TL_QUIT_GAME);
    stepFrames(1);
    EXPECT_EQ(messagesOf(RESPONSE_TL_QUIT_GAME).size(), 1u);
    EXPECT_EQ(SvrUserProfile::getMoney(), 0);
}

TEST_F(GoldenSequenceTest, AQuitBeforeTheFirstMatchCostsNothing) {
    joinTable(2, 1, 5000, 2);
    request(REQUEST_TL_QUIT_GAME);
    request(REQUEST_TL_START_GAME);  // the engine has left: nobody answers
    stepFrames(2);
    expectSequence(take(), R"(
2 {"message_id":103,"result":1}
)");
    EXPECT_EQ(SvrUserProfile::getMoney(), 1000000);
    EXPECT_FALSE(hasRecord());
}

TEST_F(GoldenSequenceTest, ContinuingAtANewBetLeavesTheTableAndJoinsAgainInOneFrame) {
    joinTable(3, 1, 1000, 0);
    request(REQUEST_TL_START_GAME);
    ASSERT_TRUE(stepUntilMessage(TL_DEAL_CARDS, 3.0));
    Access::userHand(engine()) = aitest::cards("2s 2c 2d 2h 3s 5c 7d 9h Js Kc 4d 6h 8s");
    request(REQUEST_TL_READY_GAME);
    ASSERT_TRUE(stepUntilMessage(TL_RESULT, 1.0));
    const double afterMatch = SvrUserProfile::getMoney();
    log.clear();
    // The continue board's other bet: quit and join in the frame of the click.
    request(REQUEST_TL_QUIT_GAME);
    sendText(R"({"message_id":7,"city_id":3,"table_id":1,"bet":2000.0,"rule":1})");
    stepFrames(1);
    request(REQUEST_TL_START_GAME);
    ASSERT_TRUE(stepUntilMessage(TL_DEAL_CARDS, 3.0));
    expectSequence(take(), R"(
94 {"message_id":103,"result":1}
94 {"message_id":8,"city_id":3,"table_id":1,"bet":2000.0,"rule":1,"bonus":1.0,"jackpot":false,"result":1}
95 {"message_id":2,"list_bot":[{"index":0,"name":"Minh Bo","avata":"BotAvatar/4.png","money":112000.0},{"index":1,"name":"Hà Tí","avata":"BotAvatar/2.png","money":168000.0},{"index":2,"name":"Lan Bo","avata":"BotAvatar/3.png","money":98000.0}]}
95 {"message_id":2,"list_bot":[]}
96 {"message_id":25,"bonus_multi":2.0}
185 {"message_id":106,"hand_cards":[16,22,26,27,32,35,36,37,44,45,47,1,3],"special_combine":-1,"last_win_index":-2,"play_first_index":2}
)");
    EXPECT_EQ(SvrUserProfile::getMoney(), afterMatch);  // the quit after the result is free
    EXPECT_EQ(engine().getBundle()->bet, 2000);
    EXPECT_EQ(engine().getBundle()->rule, 1);
}

}  // namespace
