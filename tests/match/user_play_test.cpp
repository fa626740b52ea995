// The user's plays and passes (request 104): what is refused and with which result, that a
// refusal changes nothing, that requests out of turn or outside a running match are refused, and
// the replies of accepted moves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/support/ai_test_support.h"
#include "match/support/match_fixture.h"
#include "rules/card_index_converter.h"

namespace {

using aitest::cards;
using aitest::combo;
using match_test::MatchTest;

class UserPlayTest : public MatchTest {
  protected:
    // A running match of four at the user's turn; the user holds the lowest card, 3s.
    TienLenGameMatchManager& usersTurn() {
        TienLenGameMatchManager::destroyInstance();
        TienLenGameMatchManager& e = engine();
        GameMatchBundle bundle;
        bundle.cityId = 3;
        bundle.bet = 100;
        bundle.humanCount = 1;
        bundle.botCount = 3;
        Access::bundle(e) = bundle;
        Access::state(e) = TienLenGameMatchManager::State::PLAYING;
        Access::playOrder(e) = {-1, 2, 1, 0};
        Access::inRoundFlags(e) = {1, 1, 1, 1};
        Access::userHand(e) = cards("3s 4c 4d 9h Kd 2h");
        Access::bots(e).clear();
        const char* hands[] = {"5c 6c 7c", "5d 6d 7d", "5h 6h 7h"};
        for (int b = 0; b < 3; ++b) {
            SvrBotData bot;
            bot.id = b;
            bot.money = 5000;
            bot.hand = cards(hands[b]);
            Access::bots(e).push_back(bot);
        }
        Access::waitingForUserPlay(e) = true;
        return e;
    }
    // The same match after bot 0 has led an 8 and it is the user's turn to answer.
    TienLenGameMatchManager& answering() {
        TienLenGameMatchManager& e = usersTurn();
        Access::playOrder(e) = {0, -1, 2, 1};
        Access::currentPlayIndex(e) = 1;
        e.onPlayCardOnTable(PlayedTurn{0, combo("8s")});
        return e;
    }
    // Hands a request text to the engine and returns its reply 105.
    std::string handle(const std::string& request) {
        AdapterClientServer::getInstance()->update(0);
        log.clear();
        engine().onReceiveUserPlayCard(JsonHelper::parseStringToJson(request));
        const auto& pending = AdapterClientServer::getInstance()->pendingServerMessages();
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
            if (it->find("\"message_id\":105") != std::string::npos) {
                return *it;
            }
        }
        return "";
    }
    static std::string refusal(int result, const std::string& hand) {
        return R"({"message_id":105,"hand_cards":)" + hand + R"(,"played_card":[],"result":)" +
               std::to_string(result) +
               R"(,"special_combine":0,"special_combine_counter":0,"bomb_flag":0})";
    }
    static std::string playOf(const std::string& names) {
        std::string list;
        for (int card : cards(names)) {
            list += (list.empty() ? "" : ",") +
                    std::to_string(CardIndexConverter::convertServerIndexToClientIndex(card));
        }
        return R"({"message_id":104,"result":1,"played_card":[)" + list + "]}";
    }
};

// The user's hand 3s 4c 4d 9h Kd 2h as the screens see it: sorted, then GlobalCardIndex.
const char* kHand = "[4,9,10,31,46,3]";

TEST_F(UserPlayTest, TheFirstPlayMustHoldTheLowestCard) {
    const struct {
        std::string request;
        int result;
    } cases[] = {
        {playOf("4c 4d"), -1},                                          // without the 3s
        {playOf("9h Kd"), -1},                                          // no combination
        {playOf("5s"), -1},                                             // not held
        {R"({"message_id":104,"result":1})", -1},                       // no cards
        {R"({"message_id":104,"result":1,"played_card":"4"})", -1},     // no list
        {R"({"message_id":104,"result":1,"played_card":[99]})", 0},     // no card of the deck
        {R"({"message_id":104,"result":1,"played_card":[-3]})", 0},     // no card of the deck
        {R"({"message_id":104,"result":1,"played_card":[4,4]})", 0},    // the 3s twice
        {R"({"message_id":104,"result":1,"played_card":[4.0]})", 0},    // not an int
        {R"({"message_id":104,"result":1,"played_card":[4,"x"]})", 0},  // not an int
        {R"({"message_id":104,"result":0})", 2},                        // a pass while leading
        {R"({"message_id":104})", 2},                                   // a pass too
        {R"({"message_id":104,"result":"1","played_card":[4]})", 2},    // "result" not 1: a pass
    };
    TienLenGameMatchManager& e = usersTurn();
    const std::string before = e.describeState();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // The turn is open (a refused pass offers it again after a while).
        Access::waitingForUserPlay(e) = true;
        EXPECT_EQ(handle(c.request), refusal(c.result, kHand));
        // Nothing changed, not even the history that switches the lowest-card rule off.
        EXPECT_EQ(e.describeState(), before);
    }
    EXPECT_TRUE(e.getMatchHistory().empty());
}

TEST_F(UserPlayTest, ARefusedPassOffersTheTurnAgain) {
    TienLenGameMatchManager& e = usersTurn();
    EXPECT_EQ(handle(R"({"message_id":104,"result":0})"), refusal(2, kHand));
    EXPECT_FALSE(e.isWaitingForUserPlay());
    stepUntilMessage(TL_START_TURN, 2.0);
    EXPECT_EQ(messagesOf(TL_CLEAR_TABLE).size(), 1u);
    EXPECT_EQ(messagesOf(TL_START_TURN),
              std::vector<std::string>{R"({"message_id":107,"can_pass":0,"has_card_to_play":1})"});
    // The lowest-card rule still holds.
    EXPECT_EQ(handle(playOf("4c 4d")), refusal(-1, kHand));
}

TEST_F(UserPlayTest, AnAcceptedPlayIsRepliedAndHandsTheTurnOn) {
    TienLenGameMatchManager& e = usersTurn();
    EXPECT_EQ(handle(playOf("3s")),
              R"({"message_id":105,"hand_cards":[9,10,31,46,3],"played_card":[4],"result":1,)"
              R"("special_combine":1,"special_combine_counter":1,"bomb_flag":0})");
    stepFrames(1);
    EXPECT_EQ(messagesOf(TL_END_TURN),
              std::vector<std::string>{R"({"message_id":108,"result":1})"});
    EXPECT_EQ(messagesOf(TL_BOT_BEGIN_TURN),
              std::vector<std::string>{R"({"message_id":109,"bot_id":2})"});
    EXPECT_EQ(e.getCurrentPlayIndex(), 1);
    EXPECT_EQ(e.getUserHand(), cards("4c 4d 9h Kd 2h"));
}

TEST_F(UserPlayTest, AfterTheFirstTurnRefusalsAreZero) {
    const struct {
        std::string request;
        int result;
    } cases[] = {
        {playOf("4c"), 0},     // lower than the 8
        {playOf("4c 4d"), 0},  // a pair on a single: not comparable
        {playOf("9h Kd"), 0},  // no combination
        {playOf("5s"), 0},     // not held
        {R"({"message_id":104,"result":1,"played_card":[52]})", 0},
    };
    TienLenGameMatchManager& e = answering();
    const std::string before = e.describeState();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(handle(c.request), refusal(c.result, kHand));
        EXPECT_EQ(e.describeState(), before);
    }
}

TEST_F(UserPlayTest, AnAcceptedPassIsRepliedAfterTheTurnLoopStep) {
    TienLenGameMatchManager& e = answering();
    EXPECT_EQ(handle(R"({"message_id":104,"result":0})"), refusal(3, kHand));
    stepFrames(1);
    // 108, the next bot's 109, then the reply.
    std::vector<int> ids;
    for (const auto& [id, text] : log) {
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<int>{TL_END_TURN, TL_BOT_BEGIN_TURN, RESPONSE_TL_PLAY_CARD}));
    EXPECT_EQ(messagesOf(TL_END_TURN)[0], R"({"message_id":108,"result":0})");
    EXPECT_EQ(Access::inRoundFlags(e), (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(e.getMatchHistory().size(), 2u);
}

TEST_F(UserPlayTest, RequestsOutOfTurnOrOutsideARunningMatchChangeNothing) {
    // A bot's turn.
    {
        TienLenGameMatchManager& e = answering();
        Access::currentPlayIndex(e) = 2;
        Access::waitingForUserPlay(e) = false;
        const std::string before = e.describeState();
        EXPECT_EQ(handle(playOf("9h")), refusal(0, kHand));
        EXPECT_EQ(handle(R"({"message_id":104,"result":0})"), refusal(0, kHand));
        EXPECT_EQ(e.describeState(), before);
        EXPECT_TRUE(e.getTableHistory().back().slot == 0);
    }
    // The user's position, but the turn not yet offered (the next-turn action is pending).
    {
        TienLenGameMatchManager& e = usersTurn();
        Access::waitingForUserPlay(e) = false;
        EXPECT_EQ(handle(playOf("3s")), refusal(0, kHand));
        EXPECT_TRUE(e.getTableHistory().empty());
    }
    // A settled match and a fresh table.
    {
        TienLenGameMatchManager& e = usersTurn();
        Access::state(e) = TienLenGameMatchManager::State::RESULT;
        EXPECT_EQ(handle(playOf("3s")), refusal(0, kHand));
        TienLenGameMatchManager::destroyInstance();
        EXPECT_EQ(handle(playOf("3s")), refusal(0, "[]"));
    }
}

}  // namespace
