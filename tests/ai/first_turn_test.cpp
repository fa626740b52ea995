// Leading on an empty table: the lead ladder and its helpers, the end games of two and three
// combinations, and the cascades against short hands, as tables over scripted hands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/tien_len_ai_bot.h"
#include "support/ai_test_support.h"

using aitest::cards;
using aitest::desc;
using aitest::describe;
using aitest::mapOf;
using Bot = TienLenAiBot;

namespace {

// Adds nothing to the shared fixture and only names the suite. The pass counter s_countPassTurn is
// shared state outside the test objects, so each table below that checks it writes a starting
// value before the call.
class LeadTest : public aitest::BotDecisionTest {};

}  // namespace

// The lead ladder through the decision entry: leading never touches the pass counter.
TEST_F(LeadTest, LadderEdgeCases) {
    // One row is a whole decision. Each string in after is the hand of one player still to act, so
    // the number of strings also fixes the number of players in the round.
    struct Case {
        const char* name;
        std::string hand;
        std::vector<std::string> after;
        // As the row names of the other tables use it, 0 is the classic rule and 1 the first-out
        // rule.
        int rule;
        // When true, the lead has to include the lowest card of the hand, which is the 3s in each
        // row that asks for it.
        bool mustContainMin;
        int counter;  // before and, unchanged, after the lead
        std::string expected;
    };
    // In the pair row the 3s brings its partner along, so the lead is 3s 3c and not the 3s alone.
    // In the single row the pair 5c 5d is passed over because it lacks the 3s. In the row with
    // four pairs the 3s sits only inside an eight-card run, so all eight cards go out together
    // while the four 9s stay in hand.
    const std::vector<Case> table = {
        {"one straight is led whole",
         "3s 4c 5d 6h 7s",
         {"9s 9c", "Ts"},
         0,
         false,
         0,
         "3s 4c 5d 6h 7s"},
        {"one straight, lowest card asked",
         "3s 4c 5d 6h 7s",
         {"9s 9c", "Ts"},
         0,
         true,
         3,
         "3s 4c 5d 6h 7s"},
        {"lowest card in a pair",
         "3s 3c 7d 9h Jc Kd",
         {"4s 5s 6s 8s Ts Qs Ah", "4c 5c"},
         0,
         true,
         2,
         "3s 3c"},
        {"lowest card a single",
         "3s 5c 5d 9h Jc Kd",
         {"4s 6s 7s 8s Ts Qs Ah", "4c 6c"},
         1,
         true,
         1,
         "3s"},
        {"lowest card in a run of four pairs before a four",
         "3s 3c 4s 4c 5s 5c 6s 6c 9s 9c 9d 9h",
         {"Ts Js Qs Ks As 2s Td", "7d 8d"},
         0,
         true,
         0,
         "3s 3c 4s 4c 5s 5c 6s 6c"},
        // No special case: the lowest 2-free single, pair, triple or straight (the pairs of 3s).
        {"thirteen cards, default order",
         "3s 3c 5d 6h 7s 9c 9d Td Jh Qs Kc Ad 2h",
         {"4s 4c 8s 8c Ts Js Qh Kd Kh As Ah 2s 2d", "4d 5s 6s 7d 8h 9s Jc Qc Ks Ac 2c Th Tc"},
         0,
         false,
         4,
         "3s 3c"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const PlayerCardsList after = aitest::players(c.after);
        // The starting values differ between rows. A lead that cleared the counter would go
        // unnoticed in a row starting at 0, but not in the one starting at 4.
        s_countPassTurn = c.counter;
        // The second argument is the empty table, which makes this a lead and not an answer. The
        // after list leaves out the bot itself, so two scripted hands give 2 + 1 = 3 players.
        const std::vector<int> lead =
            Bot::getCardToPlay(cards(c.hand), {}, after, c.mustContainMin,
                               static_cast<int>(after.size()) + 1, c.rule, {}, {});
        aitest::expectPlay(lead, c.expected);
        EXPECT_EQ(s_countPassTurn, c.counter);
    }
}

// Calls the helpers of the ladder directly. Several maps are written by hand, so that the order
// between two kinds of combination can be checked without depending on how a real hand is
// decomposed.
TEST_F(LeadTest, LadderHelpers) {
    // The lowest card inside an 8-card run while a four without it is also held: the run, found
    // only by the last scan.
    const std::vector<int> runHand = desc(cards("3s 3c 4s 4c 5s 5c 6s 6c 9s 9c 9d 9h"));
    aitest::expectPlay(Bot::ftGetMinCards(runHand, Bot::getCombinations(runHand)),
                       "3s 3c 4s 4c 5s 5c 6s 6c");
    // An empty hand has no lowest card to look for, and the answer is an empty lead.
    EXPECT_TRUE(Bot::ftGetMinCards({}, Bot::getCombinations({})).empty());

    // The at-risk test: nothing at risk, exactly one, two.
    const std::vector<int> hand = desc(cards("5s 5c Qd"));
    // The hand splits into the pair 5s 5c and the single Qd, so there are two combinations that an
    // opponent might beat.
    const CombinationMap map = Bot::getCombinations(hand);
    // With no opponents listed nothing can be beaten, and the helper reports no preference.
    EXPECT_TRUE(Bot::ftMaybeFinal(hand, map, {}).empty());
    // Kd beats the Qd, while 3h and 4h form no pair to answer the 5s. Just one combination is at
    // risk, so the other one, the pair, is led and the queen is kept for last.
    aitest::expectPlay(Bot::ftMaybeFinal(hand, map, aitest::players({"Kd 3h 4h"})), "5s 5c");
    // The king now sits with the second player. The result is the same, which shows that the
    // threat is looked for beyond the first hand.
    aitest::expectPlay(Bot::ftMaybeFinal(hand, map, aitest::players({"3h 4h", "Kd 7c"})), "5s 5c");
    // The king beats the queen and 6h 6d beats the pair. With both combinations at risk neither
    // order helps, so the result is empty, just as when nothing is at risk.
    EXPECT_TRUE(Bot::ftMaybeFinal(hand, map, aitest::players({"Kd 6h 6d"})).empty());
    // The same two threats split over two players still count as two.
    EXPECT_TRUE(Bot::ftMaybeFinal(hand, map, aitest::players({"Kd", "6h 6d"})).empty());

    // The default order: a pair of 2s before a four; a 2-free pair before a single 2.
    aitest::expectPlay(Bot::ftPlayIfAny({}, mapOf({{2, {"2h 2d"}}, {5, {"9h 9d 9c 9s"}}})),
                       "2h 2d");
    aitest::expectPlay(Bot::ftPlayIfAny({}, mapOf({{1, {"2h"}}, {2, {"3h 3d"}}})), "3h 3d");
    // The run of three pairs holds no 2 either, but it is not one of the kinds that go ahead of a
    // 2. The single 2h is led and the run stays in hand.
    aitest::expectPlay(Bot::ftPlayIfAny({}, mapOf({{1, {"2h"}}, {6, {"5h 5d 4h 4d 3h 3d"}}})),
                       "2h");
    // Three 2s come late in the order, yet they must still be found when the map holds nothing
    // else; otherwise a hand with cards left would produce no lead.
    aitest::expectPlay(Bot::ftPlayIfAny({}, mapOf({{3, {"2h 2d 2c"}}})), "2h 2d 2c");
    EXPECT_TRUE(Bot::ftPlayIfAny({}, mapOf({})).empty());

    // The second lowest of the classic rule.
    aitest::expectPlay(Bot::ftGetCombinationForRuleClassic(mapOf({{1, {"Kd", "7c", "3s"}}}), 1, 2),
                       "7c");
    // The last argument asks for more entries than the list holds: 2 against one single here, 3
    // against two singles below. Both give an empty result and not the nearest entry.
    EXPECT_TRUE(Bot::ftGetCombinationForRuleClassic(mapOf({{1, {"Kd"}}}), 1, 2).empty());
    EXPECT_TRUE(Bot::ftGetCombinationForRuleClassic(mapOf({{1, {"Kd", "7c"}}}), 1, 3).empty());
}

// Runs the end games of two and of three combinations from one table. An empty result means that
// the function has no opinion, not that the bot passes.
TEST_F(LeadTest, EndGameEdgeCases) {
    // Chooses the function that a row calls, since both share the same scripted data.
    enum Fn { TWO, THREE };
    struct Case {
        const char* name;
        Fn fn;
        std::string hand;
        std::vector<std::string> after;
        int rule;
        // The number of players including the bot, one more than the hands in after. Only the
        // THREE rows hand it on.
        int mode;
        // Tells the three-combination function whether the 2s outside the hand are accounted for.
        // With three players, 2c 9h 5d gives no lead when this is false and 5d when it is true.
        // The TWO rows ignore it.
        bool noPigOutside;
        std::string expected;  // empty: no lead
    };
    // Seven hearts without a 7, so they hold short straights but no pair, and nothing above the
    // ten.
    const std::string many = "3h 4h 5h 6h 8h 9h Th";
    // Nine diamonds without a 7, again with no pair. The highest card is the queen, so neither
    // filler hand can beat a king, an ace or a 2 as a single.
    const std::string more = "3d 4d 5d 6d 8d 9d Td Jd Qd";
    // With 4s 2c, an outside 2h beats the 2c, so the 4s goes first; against 3h 5s 6d nothing beats
    // the 2c, so it leads and the 4s follows. For 3s 4s 5c 5h 6d 7s against hands of three and
    // four cards, five cards in a row cannot be answered, and 3s 4s 5h 6d 7s is led. When the
    // others hold two cards and one, three cards are already enough: 5c 6d 7s goes out and 3s 4s
    // 5h remains a straight.
    const std::vector<Case> table = {
        {"longer than every player", TWO, "7s 7c Kd", {"3h", "4h"}, 0, 3, false, "7s 7c"},
        {"straight to the ace of hearts",
         TWO,
         "Ts Jc Qd Ks Ah 3c",
         {many, more},
         0,
         3,
         false,
         "Ts Jc Qd Ks Ah"},
        {"three 2s", TWO, "2s 2c 2d 5h", {many}, 0, 2, false, "2s 2c 2d"},
        {"three aces", TWO, "As Ac Ad 5h", {many}, 0, 2, false, "As Ac Ad"},
        // Known: a pair of 2s is led here, so the run of three pairs is never preferred to it.
        {"pair of 2s before a run",
         TWO,
         "2s 2c 5s 5c 6s 6c 7s 7c",
         {many, more},
         1,
         3,
         false,
         "2s 2c"},
        {"two singles, a higher 2 outside", TWO, "4s 2c", {"2h 5s 6d"}, 0, 2, false, "4s"},
        {"two singles, only lower cards outside", TWO, "4s 2c", {"3h 5s 6d"}, 0, 2, false, "2c"},
        {"two singles, first-out rule, a player at one card",
         TWO,
         "4s 9c",
         {"3h", "5s 6d 7h 8c 9d Ts"},
         1,
         3,
         false,
         "9c"},
        {"two singles, classic rule, a player at one card",
         TWO,
         "4s 9c",
         {"3h", "5s 6d 7h 8c 9d Ts"},
         0,
         3,
         false,
         "4s"},
        {"two singles, every player at one card", TWO, "4s 9c", {"3h", "5s"}, 0, 3, false, "9c"},
        {"two pairs, no pair outside",
         TWO,
         "5s 5c 9d 9h",
         {"3h 4d 6s 7c 8d Ts Jh"},
         0,
         2,
         false,
         "9d 9h"},
        {"two pairs, a higher pair outside",
         TWO,
         "5s 5c 9d 9h",
         {"3h 4d 6s Tc Ts Jh Qs"},
         0,
         2,
         false,
         "5s 5c"},
        {"two triples, every player at three cards",
         TWO,
         "5s 5c 5d 9s 9d 9h",
         {"3h 4d 6s"},
         0,
         2,
         false,
         "9s 9d 9h"},
        {"two straights make one long",
         TWO,
         "3s 4s 5c 5h 6d 7s",
         {"8s 9s Ts", "Jc Qc Kc Ac"},
         0,
         3,
         false,
         "3s 4s 5h 6d 7s"},
        {"two straights, short players",
         TWO,
         "3s 4s 5c 5h 6d 7s",
         {"8s 9s", "Jc"},
         0,
         3,
         false,
         "5c 6d 7s"},
        {"two straights far apart",
         TWO,
         "3s 4s 5s 9c Tc Jc",
         {many, more},
         0,
         3,
         false,
         "9c Tc Jc"},
        {"two straights, the longer",
         TWO,
         "3s 4s 5s 6s 5c 6c 7c",
         {many, more},
         0,
         3,
         false,
         "3s 4s 5s 6c"},
        {"two straights, the lower",
         TWO,
         "3s 4s 5s 4c 5c 6c",
         {many, more},
         0,
         3,
         false,
         "3s 4c 5c"},
        {"single 2 and a run, classic rule",
         TWO,
         "2c 5s 5c 6s 6c 7s 7c",
         {"2h 3s 3c 4d 8h 9h Ts", "Js Jc Qd Qh Kd Kh As Ad 8s"},
         0,
         3,
         false,
         "2c"},
        {"single 2 and a run, first-out rule, a player at one card",
         TWO,
         "2c 5s 5c 6s 6c 7s 7c",
         {"3s", "2h Js Jc Qd Qh Kd Kh As Ad"},
         1,
         3,
         false,
         "5s 5c 6s 6c 7s 7c"},
        {"single 2 and a four, a player at one card",
         TWO,
         "2c 9s 9c 9d 9h",
         {"3s", "2h 4s 5s 6s 7s 8d"},
         2,
         3,
         false,
         "9s 9c 9d 9h"},
        {"single 2 and a four, every player at one card",
         TWO,
         "2c 9s 9c 9d 9h",
         {"3s", "4h"},
         2,
         3,
         false,
         "9s 9c 9d 9h"},
        {"single 2 and a four, the highest 2",
         TWO,
         "2h 9s 9c 9d 9h",
         {"3s", "4s 5s 6s 7s 8d"},
         2,
         3,
         false,
         "2h"},
        {"run and a four",
         TWO,
         "5s 5c 6s 6c 7s 7c Ks Kc Kd Kh",
         {many, more},
         0,
         3,
         false,
         "5s 5c 6s 6c 7s 7c"},
        {"two fours, the lower",
         TWO,
         "9s 9c 9d 9h Ks Kc Kd Kh",
         {"3s 4s 5s 6d", many},
         0,
         3,
         false,
         "9s 9c 9d 9h"},
        {"three combinations, 2s not accounted for, three players",
         THREE,
         "2c 9h 5d",
         {many, more},
         0,
         3,
         false,
         ""},
        {"three combinations, 2s accounted for, three players",
         THREE,
         "2c 9h 5d",
         {many, more},
         0,
         3,
         true,
         "5d"},
        {"three combinations, two players", THREE, "2c 9h 5d", {many}, 0, 2, false, "5d"},
        {"three combinations, a player at one card", THREE, "2c 9h 5d", {"3s"}, 0, 2, false, ""},
        {"three combinations, a pair of 2s",
         THREE,
         "2s 2c 6s 6c 9h",
         {many, more},
         0,
         3,
         false,
         "6s 6c"},
        {"three combinations, a pair of 2s, a player at two cards",
         THREE,
         "2s 2c 6s 6c 9h",
         {"3s 4s", more},
         0,
         3,
         false,
         ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const std::vector<int> hand = desc(cards(c.hand));
        const CombinationMap map = Bot::getCombinations(hand);
        const PlayerCardsList after = aitest::players(c.after);
        // The table keeps the mode as a plain number, which is turned into the enum only here.
        const auto mode = static_cast<Bot::AIMode>(c.mode);
        s_countPassTurn = 2;  // leading never reads or moves it
        // The function for two combinations takes neither the mode nor the flag for outside 2s, so
        // those columns have no effect on its rows.
        const std::vector<int> lead =
            c.fn == TWO
                ? Bot::ftOnly2CombinationsLeft(c.rule, hand, map, after)
                : Bot::ftOnly3CombinationsLeft(c.rule, mode, hand, map, after, c.noPigOutside);
        aitest::expectPlay(lead, c.expected);
        // The count started at 2 and not at 0, so a reset would show here as clearly as an
        // increment.
        EXPECT_EQ(s_countPassTurn, 2);
    }
}

// A hand of one to three cards counts as short, and the short counts present choose the cascade.
// The row names call that choice the key: key 1_3 means that somebody holds one card, somebody
// holds three and nobody holds two.
TEST_F(LeadTest, CascadeEdgeCases) {
    struct Case {
        const char* name;
        std::string hand;
        std::vector<std::string> after;
        int rule;
        std::string expected;  // empty: no lead
    };
    const std::string many = "3h 4h 5h 6h 8h 9h Th";
    // With 3s 8c 2d and one opponent at a single card, the classic rule leads the second lowest,
    // 8c, when another player has more cards. It leads the 2d when all opponents are at one card,
    // and the first-out rule leads the 2d in either case. Against three cards, a four-card
    // straight cannot be answered; the 6h still goes before 4s 5s 6s 7s because it lies below the
    // 7s, while the Jh waits until after it.
    const std::vector<Case> table = {
        {"no short hand", "5s 5c 3d Kh", {"4d 6d 7d 8d", many}, 0, ""},
        {"key 1: the pair, not a single", "5s 5c 3d Kh", {"4h"}, 0, "5s 5c"},
        {"key 1, classic rule: the second lowest single",
         "3s 8c 2d",
         {"4h", "6s 6c 7s 7c 9d Th"},
         0,
         "8c"},
        {"key 1, every player at one card: the highest single", "3s 8c 2d", {"4h", "5h"}, 0, "2d"},
        {"key 1, first-out rule: the highest single", "3s 8c 2d", {"4h", many}, 1, "2d"},
        {"key 2, first-out rule: the highest pair", "4s 4c 9s 9c Ks Kc", {"3s 3c"}, 1, "Ks Kc"},
        {"key 2, classic rule: the second lowest pair",
         "4s 4c 9s 9c Ks Kc",
         {"3s 3c", "6s 7d 8h Ts Jc"},
         0,
         "9s 9c"},
        {"key 3: the single below the long straight", "6h 4s 5s 6s 7s", {"8s 9s Ts"}, 0, "6h"},
        {"key 3: the long straight below the single",
         "Jh 4s 5s 6s 7s",
         {"8s 9s Ts"},
         0,
         "4s 5s 6s 7s"},
        {"key 1_2: a run of three pairs",
         "5s 5c 6s 6c 7s 7c 9h",
         {"3h", "4h 4d"},
         0,
         "5s 5c 6s 6c 7s 7c"},
        {"key 1_3: the lowest pair", "9s 9c 4h Kd", {"3h", "6d 7d 8d"}, 0, "9s 9c"},
        {"key 2_3: the lowest single", "9s 9c 4h Kd", {"3s 3c", "6d 7d 8d"}, 0, "4h"},
        // Known: the highest 2-free triple or straight comes before the highest single.
        {"key 1_2_3: a 3-card straight",
         "3s 4c 5d 9h Jc",
         {"6s", "7s 7c", "8s 8c 8d"},
         0,
         "3s 4c 5d"},
        {"key 1_2_3: the long straight",
         "3s 4c 5d 6h 9h Jc",
         {"7s", "8s 8c", "Ts Tc Td"},
         0,
         "3s 4c 5d 6h"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const std::vector<int> hand = desc(cards(c.hand));
        const CombinationMap map = Bot::getCombinations(hand);
        // Any value other than 0 would do; the check after the call needs one that both a reset
        // and an increment would change.
        s_countPassTurn = 5;
        aitest::expectPlay(Bot::ftBaseOnAllNextTurns(c.rule, hand, map, aitest::players(c.after)),
                           c.expected);
        EXPECT_EQ(s_countPassTurn, 5);
    }
}

// Checks the choice of cascade and not its contents: the answer of the dispatcher must equal that
// of the cascade called directly with the same hand.
TEST_F(LeadTest, CascadeKeyFromTheDistinctShortCounts) {
    // A hand on which the seven cascades answer differently enough to tell the keys apart.
    const std::vector<int> hand = desc(cards("3s 5s 5c 7d 8h 9c Jd Qd Kd Ah 2h"));
    const CombinationMap map = Bot::getCombinations(hand);
    struct Case {
        std::vector<std::string> after;
        // The common signature for the direct calls. The cascades for a single short count have it
        // already; the others take no players and need an adapter.
        std::vector<int> (*cascade)(int, const std::vector<int>&, const CombinationMap&,
                                    const PlayerCardsList&);
    };
    // Drops the player list, which this cascade does not take. The lambda must stay without
    // captures, because only then does it convert to the plain function pointer stored in the
    // table.
    auto only12 = [](int r, const std::vector<int>& h, const CombinationMap& m,
                     const PlayerCardsList&) {
        return Bot::ftBaseOnAllNextTurnsOnly1and2CardsLeft(r, h, m);
    };
    auto only13 = [](int r, const std::vector<int>& h, const CombinationMap& m,
                     const PlayerCardsList&) {
        return Bot::ftBaseOnAllNextTurnsOnly1and3CardsLeft(r, h, m);
    };
    auto only23 = [](int r, const std::vector<int>& h, const CombinationMap& m,
                     const PlayerCardsList&) {
        return Bot::ftBaseOnAllNextTurnsOnly2and3CardsLeft(r, h, m);
    };
    auto only123 = [](int r, const std::vector<int>& h, const CombinationMap& m,
                      const PlayerCardsList&) {
        return Bot::ftBaseOnAllNextTurnsOnly1and2and3CardsLeft(r, h, m);
    };
    // The first row has counts 1, 1 and 5: the repeated 1 counts once and the 5 is not short, so
    // the key is 1. The mixed rows list their players out of order, such as 3, 1, 2 in the last
    // one, to show that seating does not change the key.
    const std::vector<Case> table = {
        {{"4h", "4d", "6s 6c 6d 6h Th"}, &Bot::ftBaseOnAllNextTurnsOnly1CardLeft},
        {{"4h 4d"}, &Bot::ftBaseOnAllNextTurnsOnly2CardsLeft},
        {{"Ts Tc Td", "3c 3d 3h 4s 4c 6s 6c"}, &Bot::ftBaseOnAllNextTurnsOnly3CardsLeft},
        {{"4h 4d", "3h"}, only12},
        {{"3h", "Ts Tc Td"}, only13},
        {{"Ts Tc Td", "4h 4d"}, only23},
        {{"Ts Tc Td", "4h", "4d 6h"}, only123},
    };
    std::vector<std::vector<int>> answers;
    for (const Case& c : table) {
        const PlayerCardsList after = aitest::players(c.after);
        for (int rule : {0, 1}) {
            const std::vector<int> answer = Bot::ftBaseOnAllNextTurns(rule, hand, map, after);
            EXPECT_EQ(answer, c.cascade(rule, hand, map, after)) << describe(answer);
            // Two empty answers would compare equal without saying which cascade ran, so an empty
            // one is refused.
            EXPECT_FALSE(answer.empty());
            // Leads are gathered under one rule only. Differences among them then come from the
            // key and not from the rule.
            if (rule == 1) {
                answers.push_back(answer);
            }
        }
    }
    // At least four different leads among the seven keys.
    std::sort(answers.begin(), answers.end());
    // std::unique removes only neighbouring duplicates, which is why the list is sorted first.
    answers.erase(std::unique(answers.begin(), answers.end()), answers.end());
    // Without this bound the comparisons above could all hold even if the dispatcher always chose
    // the same cascade, because the answers might not differ.
    EXPECT_GE(answers.size(), 4u);
}
