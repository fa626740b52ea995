// The decision entry: the round's mode from the players after the bot (or the player count when
// none is listed), the no-2-outside flag from the hand and the played cards, and the hand-over
// to the leading or the answering strategy, with the pass counter before and after.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/tien_len_ai_bot.h"
#include "support/ai_test_support.h"

using aitest::cards;
using aitest::desc;
using aitest::describe;
using Bot = TienLenAiBot;

namespace {

class DecisionEntry : public aitest::BotDecisionTest {};

}  // namespace

TEST_F(DecisionEntry, EdgeCases) {
    struct Case {
        const char* name;
        std::string hand;
        std::string table;
        std::vector<std::string> after;
        int players;
        std::string played;
        int before;
        std::string expected;  // empty: pass
        int counterAfter;
    };
    // A single 2 against an ace, held back in a round of four by the rule below until more than
    // three passes have been counted, and played at once in rounds of two or three after three.
    const std::string single2 = "Kc 5s 2c Jh 8d";
    const std::string seven = "3s 4s 6d 7d 9s Ts Qd";
    // Three combinations led with the 2s accounted for: the lowest 2-free single, else the
    // default order's pair of 4s; the players after the bot can beat two of them.
    const std::string three = "9d 2h 4s 4c";
    const std::string big = "5s 5c Th Tc As 6h 7h 8h";
    const std::vector<Case> table = {
        {"three listed players: four in the round",
         single2,
         "Ad",
         {seven, seven, seven},
         2,
         "",
         3,
         "",
         4},
        {"none listed, three players", single2, "Ad", {}, 3, "", 3, "2c", 0},
        {"one listed player: two in the round", single2, "Ad", {seven}, 4, "", 3, "2c", 0},
        {"none listed, four players: nobody to hold for", single2, "Ad", {}, 4, "", 3, "2c", 0},
        {"the other three 2s played", three, "", {big, big}, 3, "2s 2c 2d", 2, "9d", 2},
        {"only the 2s of the played cards count",
         three,
         "",
         {big, big},
         3,
         "3h 2s 5h 2c 2d",
         2,
         "9d",
         2},
        {"a 2 still outside", three, "", {big, big}, 3, "2s 2c", 2, "4s 4c", 2},
        {"a 2 outside, two players", three, "", {big}, 3, "2s 2c", 2, "9d", 2},
        {"an empty table: a lead", "9h 3s", "", {seven}, 2, "", 1, "3s", 1},
        {"a table: an answer", "9h 3s 5c", "4d", {seven}, 2, "", 1, "5c", 0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        aitest::setHoldRules({{4, 1, 1, 0, 1}});
        s_countPassTurn = c.before;
        const std::vector<int> answer =
            Bot::getCardToPlay(cards(c.hand), cards(c.table), aitest::players(c.after), false,
                               c.players, 0, {}, cards(c.played));
        EXPECT_EQ(desc(answer), desc(cards(c.expected))) << describe(answer);
        EXPECT_EQ(s_countPassTurn, c.counterAfter);
    }
}
