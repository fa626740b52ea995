// Answering a table: the answering strategy with its pass counter and hold-back rules, the mode
// branches and their helpers, and the end game of two combinations, as tables over scripted
// hands, scripted draws and scripted rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/tien_len_ai_bot.h"
#include "support/ai_test_support.h"

using aitest::cards;
using aitest::combo;
using aitest::desc;
using aitest::describe;
using Bot = TienLenAiBot;
using Rules = std::vector<BotRandomPlayPigRule>;

namespace {

// Six cards in three separate couples, 3-4, 6-7 and 9-T, so the hand holds no pair and no
// three-card straight. Its size matters most: six cards are enough for a hold rule with a limit of
// 5 to apply.
const std::string kSix = "3s 4s 6d 7d 9s Ts";
// The same hand with one more unconnected card, for the rows that need an opponent at seven.
const std::string kSeven = "3s 4s 6d 7d 9s Ts Qd";

// Only names the suite. Besides the pass counter, the tests here depend on scripted hold rules and
// scripted draws, which each table that needs them sets up again for every row.
class AnswerTest : public aitest::BotDecisionTest {};

}  // namespace

// Runs the whole answering strategy. Each row checks the cards, the pass counter and the number of
// draws together, because a right answer reached on the wrong path usually shows in one of the
// other two.
TEST_F(AnswerTest, StrategyEdgeCases) {
    struct Case {
        const char* name;
        std::string hand;
        std::string table;
        std::vector<std::string> after;
        int mode;
        // The hold-back rules in force for the row. An empty list selects the shipped rules, as
        // the two rows named after them rely on.
        Rules rules;
        // Values handed out in this order in place of random draws.
        std::vector<int> draws;
        int before;
        std::string expected;  // empty: pass
        // The counter expected after the call; the underscore keeps the name apart from the list
        // of hands called after.
        int after_;
        // Guards the number of draws. One draw more or fewer would move every later scripted value
        // to a different decision.
        int drawsUsed;
    };
    // Read in order: mode 2, then 1 and 1 for a single 2 (a pair has 2 and 2), a 0 percent chance
    // of playing it anyway, and a limit of 5 cards. At 0 percent the rule decides without a draw.
    const Rules holdSingle{{2, 1, 1, 0, 5}};
    // Against the Ad only the 2c is high enough, and the other four cards form no combination. The
    // sole question left is whether the 2 is played or held.
    const std::string single2 = "2c 5s 8d Jh Kc";
    // An immediate pass leaves the counter alone (1 stays 1), a held 2 adds one (1 becomes 2), and
    // a 2 that is played clears it (2 becomes 0). The chop by a four and the hand played whole
    // also leave it unchanged, at 3 and 2. With 30 percent, a draw of 30 still plays the 2 and 31
    // holds it. With a limit of 5, an opponent at 5 cards lets the rule hold the pair of 2s, while
    // one at 4 cards has it played.
    const std::vector<Case> table = {
        {"three 2s: immediate pass",
         "3s 4s 5s 6s 7s 8s 9s",
         "2s 2c 2d",
         {kSix},
         2,
         {},
         {},
         1,
         "",
         1,
         0},
        {"straight to the ace of hearts: immediate pass",
         "3s 4s 5s 6s 7s 8s 9s Td",
         "Ts Jc Qd Kh Ah",
         {kSix},
         2,
         {},
         {},
         2,
         "",
         2,
         0},
        {"fewer cards than the table: immediate pass",
         "Kd Ad",
         "5s 6s 7c",
         {kSix},
         2,
         {},
         {},
         0,
         "",
         0,
         0},
        {"a run of three pairs is chopped by a four of four cards",
         "9s 9c 9d 9h",
         "3s 3c 4s 4c 5s 5c",
         {kSix},
         2,
         {},
         {},
         3,
         "9s 9c 9d 9h",
         3,
         0},
        {"one combination that beats: the whole hand",
         "Ts Jc Qd",
         "5s 6s 7s",
         {kSix},
         2,
         {},
         {},
         2,
         "Ts Jc Qd",
         2,
         0},
        {"many passes: a lone 2 is played",
         single2,
         "Ad",
         {kSix},
         2,
         holdSingle,
         {},
         2,
         "2c",
         0,
         0},
        {"few passes: the rule holds the 2", single2, "Ad", {kSix}, 2, holdSingle, {}, 1, "", 2, 0},
        {"a single 2 with one run of pairs",
         "2c 5s 5c 6s 6c 7s 7c 9h",
         "Ad",
         {kSeven},
         2,
         holdSingle,
         {},
         0,
         "2c",
         0,
         0},
        {"a single 2 with one four",
         "2c 9s 9c 9d 9h 5h",
         "Ad",
         {kSeven},
         2,
         holdSingle,
         {},
         1,
         "2c",
         0,
         0},
        {"a single 2 with two runs and no four goes to the rule",
         "2c 3s 3c 4s 4c 5s 5c 9s 9c Ts Tc Js Jc 7h",
         "Ad",
         {"6s 6c 8d 8h Qs Qd Kh"},
         2,
         holdSingle,
         {},
         0,
         "",
         1,
         0},
        {"only 2s among the singles",
         "2c 5s 5c 9d 9h",
         "Ad",
         {kSix},
         2,
         holdSingle,
         {},
         0,
         "2c",
         0,
         0},
        {"pair of 2s held, opponent at 5",
         "2s 2c 5d 8h Jc",
         "Ks Kc",
         {"3s 4s 6d 7d 9s"},
         2,
         {{2, 2, 2, 0, 5}},
         {},
         0,
         "",
         1,
         0},
        {"pair of 2s played, opponent at 4",
         "2s 2c 5d 8h Jc",
         "Ks Kc",
         {"3s 4s 6d 7d"},
         2,
         {{2, 2, 2, 0, 5}},
         {},
         0,
         "2s 2c",
         0,
         0},
        {"percent 30, draw 30: played",
         single2,
         "Ad",
         {kSix},
         2,
         {{2, 1, 1, 30, 5}},
         {30},
         0,
         "2c",
         0,
         1},
        {"percent 30, draw 31: held",
         single2,
         "Ad",
         {kSix},
         2,
         {{2, 1, 1, 30, 5}},
         {31},
         0,
         "",
         1,
         1},
        {"a rule without limit never holds",
         single2,
         "Ad",
         {kSix},
         2,
         {{2, 1, 1, 0, -1}},
         {},
         0,
         "2c",
         0,
         0},
        {"only the first matching rule counts",
         single2,
         "Ad",
         {kSix},
         2,
         {{2, 1, 1, 0, 20}, {2, 1, 1, 0, 5}},
         {},
         0,
         "2c",
         0,
         0},
        {"no rule of the mode: played",
         single2,
         "Ad",
         {kSix},
         2,
         {{3, 1, 1, 0, 5}},
         {},
         0,
         "2c",
         0,
         0},
        {"three players, three passes: played",
         single2,
         "Ad",
         {kSix, "3c 4c 6h 7h 9c Tc"},
         3,
         {{3, 1, 1, 0, 5}},
         {},
         3,
         "2c",
         0,
         0},
        {"three players, two passes: held",
         single2,
         "Ad",
         {kSix, "3c 4c 6h 7h 9c Tc"},
         3,
         {{3, 1, 1, 0, 5}},
         {},
         2,
         "",
         3,
         0},
        {"shipped rules, draw 30: played", single2, "Ad", {kSeven}, 2, {}, {30}, 0, "2c", 0, 1},
        {"shipped rules, draw 31: held", single2, "Ad", {kSeven}, 2, {}, {31}, 0, "", 1, 1},
        {"nothing beats: a counted pass",
         "3s 4c 5d",
         "9h",
         {kSix},
         2,
         {},
         {0, 0, 0, 0},
         3,
         "",
         4,
         4},
        {"a mode of five players: a counted pass",
         "3s 4c 9d",
         "5h",
         {kSix},
         5,
         {},
         {},
         0,
         "",
         1,
         0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // Set for every row, the empty list included, so that rules scripted by one row do not
        // reach the next.
        aitest::setHoldRules(c.rules);
        // Created anew in each pass of the loop, so both the script and the count of used draws
        // start from the beginning.
        aitest::ScriptedDraws draws(c.draws);
        s_countPassTurn = c.before;
        // The hand goes in sorted from high to low, and the rule is 0 throughout. Only the mode,
        // the hands, the hold rules, the draws and the counter vary.
        const std::vector<int> answer =
            Bot::nextTurn(0, static_cast<Bot::AIMode>(c.mode), desc(cards(c.hand)), combo(c.table),
                          aitest::players(c.after));
        aitest::expectPlay(answer, c.expected);
        EXPECT_EQ(s_countPassTurn, c.after_);
        // Also fails when a row that should be decided without chance takes a draw.
        EXPECT_EQ(draws.used(), c.drawsUsed);
    }
}

// Covers the small functions around the counter: when a pass is counted, when the count is large
// enough to matter, and how runs and fours in the hand are counted.
TEST_F(AnswerTest, PassCounterHelpers) {
    s_countPassTurn = 4;
    // An uncounted pass returns no cards and leaves the 4 in place; the counted one below also
    // returns no cards but moves it to 5.
    EXPECT_TRUE(Bot::passTurn(false).empty());
    EXPECT_EQ(s_countPassTurn, 4);
    EXPECT_TRUE(Bot::passTurn(true).empty());
    EXPECT_EQ(s_countPassTurn, 5);

    struct Threshold {
        int mode;
        int below;  // the highest count that is not yet many passes
    };
    // The threshold equals the number of players. In a round of three, 2 passes are not yet many
    // and 3 are. Both sides of the border are tested, so a shift by one in either direction fails.
    for (const Threshold t : {Threshold{2, 1}, Threshold{3, 2}, Threshold{4, 3}}) {
        const auto mode = static_cast<Bot::AIMode>(t.mode);
        s_countPassTurn = t.below;
        EXPECT_FALSE(Bot::isSoManyPassTurn(mode)) << t.mode;
        s_countPassTurn = t.below + 1;
        EXPECT_TRUE(Bot::isSoManyPassTurn(mode)) << t.mode;
    }
    // A mode outside two to four players has no threshold, so even 100 passes are not many.
    s_countPassTurn = 100;
    EXPECT_FALSE(Bot::isSoManyPassTurn(static_cast<Bot::AIMode>(5)));

    // One four, one run of four pairs from the 8s to the jacks, and one run of three pairs. The 9c
    // and 9s appear in both the four and the longer run, which no real hand allows; the helpers
    // only look at the lists.
    const CombinationMap map = aitest::mapOf(
        {{5, {"9h 9d 9c 9s"}}, {6, {"Jc Js Tc Ts 9c 9s 8c 8s", "6c 6s 5c 5s 4c 4s"}}});
    // The number must match exactly. Two runs satisfy 2 but not 1, so this is not a test for at
    // least that many.
    EXPECT_TRUE(Bot::hasStraightPair(map, 2));
    EXPECT_FALSE(Bot::hasStraightPair(map, 1));
    EXPECT_TRUE(Bot::hasFourOfAKind(map, 1));
    // Counts only the run of eight cards; the six-card run beside it is left out, so the number is
    // 1 and not 2.
    EXPECT_TRUE(Bot::hasFourStraightPair(map, 1));
    // An empty map gives false even when zero runs are asked for, so a request for 0 cannot be
    // used to test that there is none.
    EXPECT_FALSE(Bot::hasFourStraightPair(CombinationMap{}, 0));

    // The flag and the cards come back unchanged; the choice merely carries both to the caller.
    const NextTurnChoice choice = Bot::ntBuildResult(true, cards("2h"));
    EXPECT_TRUE(choice.mayHoldPigs);
    EXPECT_EQ(choice.cards, cards("2h"));
}

// Calls the branch for two, three or four players directly, without the hold rules and the
// counting of passes that the full strategy adds around it.
TEST_F(AnswerTest, ModeBranchEdgeCases) {
    struct Case {
        const char* name;
        // Picks the function, independently of how many hands are listed. One row runs the
        // four-player branch with two opponents, and another the three-player branch with none.
        int branch;  // players in the round
        std::string hand;
        std::string table;
        std::vector<std::string> after;
        int counter;  // read, never written
        std::vector<int> draws;
        std::string expected;
        // Travels with the cards. In these rows it is true for an ordinary weakest catch and for
        // the broken aces, and false for a pass, for a straight that is broken up and for a choice
        // made because an opponent is short.
        bool mayHoldPigs;
        int drawsUsed;
    };
    // Eight cards, so that the opponent's size alone does not lead to a broken straight, as it
    // does in the row with an opponent at six. What remains is the effect of the pass counter.
    const std::string eight = "9s Ts Jc Qh Kd As 2d 3c";
    // In 5s 6s 7c 8d 3h the cards that beat the 7s are both inside the straight. Breaking it takes
    // the 8d, its top card, and 5s 6s 7c is still a straight. Two players need two passes for
    // that, three need three and four need four. For the gate, the same opponents at 5 and 2 cards
    // give Js Jc with three players, where only the first is looked at, but Ks Kc with four.
    const std::vector<Case> table = {
        {"two players, opponent at 2: the highest catch",
         2,
         "Js Jc Ks Kc 4d",
         "9s 9c",
         {"3s 4s"},
         0,
         {},
         "Ks Kc",
         false,
         0},
        {"two players, opponent at 8: the weakest pair",
         2,
         "Js Jc Ks Kc 4d",
         "9s 9c",
         {"3s 4s 5s 6s 7d 8d Th Qs"},
         0,
         {},
         "Js Jc",
         true,
         0},
        {"three players: the gate looks at the first only",
         3,
         "Js Jc Ks Kc 4d",
         "9s 9c",
         {"3s 4s 5s 6s 8d", "3c 4c"},
         0,
         {},
         "Js Jc",
         true,
         0},
        {"four players: any of three opens the gate",
         4,
         "Js Jc Ks Kc 4d",
         "9s 9c",
         {"3s 4s 5s 6s 8d", "3c 4c"},
         0,
         {},
         "Ks Kc",
         false,
         0},
        {"two players, end game: the strongest card",
         2,
         "Js Qd Kc 4d",
         "9h",
         {"3s 4s 5s 6s"},
         0,
         {},
         "Kc",
         false,
         0},
        {"three players, end game: the weakest card",
         3,
         "Js Qd Kc 4d",
         "9h",
         {"3s 4s 5s 6s", "3c 4c 5c 6c 7c"},
         0,
         {},
         "Js",
         false,
         0},
        {"two players, one pass: nothing",
         2,
         "5s 6s 7c 8d 3h",
         "7s",
         {eight},
         1,
         {0, 0, 0, 0},
         "",
         false,
         4},
        {"two players, two passes: the straight is broken",
         2,
         "5s 6s 7c 8d 3h",
         "7s",
         {eight},
         2,
         {0, 0, 0, 0},
         "8d",
         false,
         4},
        {"three players, two passes: nothing",
         3,
         "5s 6s 7c 8d 3h",
         "7s",
         {eight, eight},
         2,
         {0, 0, 0, 0},
         "",
         false,
         4},
        {"three players, three passes: broken",
         3,
         "5s 6s 7c 8d 3h",
         "7s",
         {eight, eight},
         3,
         {0, 0, 0, 0},
         "8d",
         false,
         4},
        {"four players, four passes: broken",
         4,
         "5s 6s 7c 8d 3h",
         "7s",
         {eight, eight, eight},
         4,
         {0, 0, 0, 0},
         "8d",
         false,
         4},
        {"an opponent at 6 cards breaks for a single",
         2,
         "5s 6s 7c 8d 3h",
         "7s",
         {"9s Ts Jc Qh Kd As"},
         0,
         {0, 0, 0, 0},
         "8d",
         false,
         4},
        {"no players listed: the plain part only",
         3,
         "Js Jc Ks Kc 4d",
         "9s 9c",
         {},
         0,
         {},
         "Js Jc",
         true,
         0},
        {"a high three broken for a single",
         2,
         "As Ac Ad 7h",
         "Kd",
         {eight},
         0,
         {50},
         "As",
         true,
         1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        aitest::ScriptedDraws draws(c.draws);
        s_countPassTurn = c.counter;
        const std::vector<int> hand = desc(cards(c.hand));
        // The map is built from the same sorted hand that is passed beside it, so the two always
        // describe the same cards.
        const CombinationMap map = Bot::getCombinations(hand);
        const PlayerCardsList after = aitest::players(c.after);
        const TLCombineInfo info = combo(c.table);
        // A branch value of 2 or 3 is matched by number, and the remaining value, 4, falls through
        // to the function for three opponents.
        const NextTurnChoice choice = c.branch == 2 ? Bot::nextTurn1vs1(0, hand, map, info, after)
                                      : c.branch == 3
                                          ? Bot::nextTurn1vs2(0, hand, map, info, after)
                                          : Bot::nextTurn1vs3(0, hand, map, info, after);
        aitest::expectPlay(choice.cards, c.expected);
        EXPECT_EQ(choice.mayHoldPigs, c.mayHoldPigs);
        // The branches read the counter to decide whether to break a combination, but changing it
        // is left to the strategy around them.
        EXPECT_EQ(s_countPassTurn, c.counter);
        EXPECT_EQ(draws.used(), c.drawsUsed);
    }
}

// Covers taking an answer out of a larger combination when nothing whole is wanted or available,
// and which of several possible sources wins.
TEST_F(AnswerTest, SplitEdgeCases) {
    struct Case {
        const char* name;
        std::string hand;
        std::string table;
        // How many combinations the first opponent has left. It changes the choice: against the
        // 7s, the queens give up Qs when it is 3 but Qh when it is 1.
        int firstPlayerCombinations;
        std::string expected;
    };
    // In the first row the 8d would already beat the 7s, but the later find in the pair replaces
    // it, so the result is Qs. A four gives up its top card for a single, two top cards for a pair
    // and its three lower cards for a three. For straights, 9s to Kc has five cards against three
    // on the table. That surplus of two is skipped at first when the opponent has 3 combinations,
    // so 5d 6h 7s comes from the four-card straight; with 2 combinations the first straight is
    // used and gives Jd Qh Kc.
    const std::vector<Case> table = {
        {"single: the straight's top, then the pair's lower card", "5s 6s 7c 8d Qs Qh", "7s", 3,
         "Qs"},
        {"single: the pair's top against a one-combination player", "5s 6s 7c 8d Qs Qh", "7s", 1,
         "Qh"},
        {"single: the first high three, its lowest card above", "9s 9c 9d Ks Kc Kd 4h", "8h", 2,
         "Ks"},
        {"single: a four's top", "9s 9c 9d 9h 4h", "8h", 2, "9h"},
        {"single: nothing above", "5s 6s 7c 8d 3h", "9h", 2, ""},
        {"pair: a four replaces the three", "Ts Tc Td Js Jc Jd Jh", "8s 8c", 2, "Jh Jd"},
        {"pair: the three's lower cards", "Ts Tc Td 4h", "8s 8c", 2, "Ts Tc"},
        {"three: a four without its top", "Js Jc Jd Jh 4h", "8s 8c 8d", 2, "Js Jc Jd"},
        {"straight: exactly two longer skipped at first", "9s Tc Jd Qh Kc 4c 5d 6h 7s", "3s 4s 5s",
         3, "5d 6h 7s"},
        {"straight: the first longer one", "9s Tc Jd Qh Kc 4c 5d 6h 7s", "3s 4s 5s", 2, "Jd Qh Kc"},
        {"straight: the second pass takes the skipped one", "9s Tc Jd Qh Kc 4c", "3s 4s 5s", 3,
         "Jd Qh Kc"},
        {"a four on the table: nothing", "Js Jc Jd Jh 4h", "8s 8c 8d 8h", 2, ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const std::vector<int> hand = desc(cards(c.hand));
        const TLCombineInfo info = combo(c.table);
        // The length and the card to beat are both taken from the parsed table, so a row cannot
        // give values that disagree with its own cards.
        aitest::expectPlay(Bot::splitCombination(hand, Bot::getCombinations(hand), info,
                                                 static_cast<int>(info.cards.size()),
                                                 info.cards.front(), c.firstPlayerCombinations),
                           c.expected);
    }
}

// Breaking high threes depends on chance, so the rows fix the draws and also count them.
TEST_F(AnswerTest, SplitSpecialCardsEdgeCases) {
    struct Case {
        const char* name;
        std::string hand;
        std::string table;
        std::vector<int> draws;
        std::string expected;
        int drawsUsed;
    };
    // Three 2s are split without a draw. Otherwise there are up to four draws, with the aces on
    // the first and the jacks on the last, and a value up to 50 wins. With three aces, 50 ends the
    // search after one draw; 51 skips them for good, and the zeros that follow find nothing else
    // to split. A draw is taken even for a rank that is not held, which is why the pair of 2s
    // against a single is reached only after four.
    const std::vector<Case> table = {
        {"three 2s: the weakest, no draw", "2s 2c 2d 9h", "5d", {}, "2s", 0},
        {"a pair of 2s only: the weakest after the four draws",
         "2s 2h 9h 4c",
         "5d",
         {0, 0, 0, 0},
         "2s",
         4},
        {"three aces, draw 51: skipped", "As Ac Ad 7h", "Kd", {51, 0, 0, 0}, "", 4},
        {"three aces, draw 50: the weakest ace", "As Ac Ad 7h", "Kd", {50}, "As", 1},
        {"three aces against a pair: the two lower", "As Ac Ad 7h", "Ks Kh", {50}, "As Ac", 1},
        {"a pair of 2s against a pair: nothing", "2s 2h 9h", "Ks Kh", {0, 0, 0, 0}, "", 4},
        {"three jacks reached on the last draw", "Js Jc Jd 4h", "Ts", {99, 99, 99, 0}, "Js", 4},
        {"three jacks, the last draw lost", "Js Jc Jd 4h", "Ts", {99, 99, 99, 51}, "", 4},
        {"three nines are never tried", "9s 9c 9d 4h", "8h", {0, 0, 0, 0}, "", 4},
        {"a three on the table: no draw", "As Ac Ad 7h", "Ks Kc Kd", {}, "", 0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        aitest::ScriptedDraws draws(c.draws);
        aitest::expectPlay(Bot::ntSplitSpecialCards(desc(cards(c.hand)), combo(c.table)),
                           c.expected);
        // Tells apart rows with the same empty answer: three aces skipped after a lost draw use
        // four, while a three on the table uses none.
        EXPECT_EQ(draws.used(), c.drawsUsed);
    }
}

// Covers the answer when the hand is down to two combinations and the right order can finish it.
// Empty means that no pattern applies, and is not a pass.
TEST_F(AnswerTest, TwoCombinationsLeftEdgeCases) {
    struct Case {
        const char* name;
        std::string hand;
        std::string table;
        std::vector<std::string> after;
        int rule;
        std::string expected;  // empty: no decision
    };
    // Seven hearts without a pair, a 2 or anything above the ten, for opponents who should not
    // disturb the pattern under test.
    const std::string many = "3h 4h 5h 6h 8h 9h Th";
    // With 9s Ad against the 5c and nobody at one card, no outside card beats the ace, so it goes
    // first and the 9s follows. An outside 2h makes the classic rule play the 9s, while the
    // first-out rule still plays the Ad because a player is at one card. With 2c and four 9s, the
    // 2c answers the Kd. Against the 2s both would beat the table, and with all opponents at one
    // card the four goes first. The last row does have two combinations, but 9h would have to come
    // out of the pair, so no decision is made.
    const std::vector<Case> table = {
        {"two singles, every player at one card", "9s Ad", "5c", {"3s", "4s"}, 0, "Ad"},
        {"two singles, classic rule, a 2 outside", "9s Ad", "5c", {"3s", "2h 4c 6d 8h"}, 0, "9s"},
        {"two singles, first-out rule, a player at one card",
         "9s Ad",
         "5c",
         {"3s", "2h 4c 6d 8h"},
         1,
         "Ad"},
        {"two singles, the stronger is the highest", "9s Ad", "5c", {"3s 3c", "4c 6d 8h"}, 0, "Ad"},
        {"two pairs, first-out rule, a player at two cards",
         "7s 7c Js Jc",
         "5s 5c",
         {"3h", "4d 4h"},
         2,
         "Js Jc"},
        {"two pairs, classic rule, a higher pair outside",
         "7s 7c Js Jc",
         "5s 5c",
         {"3h Qs Qd", "4d 6h 8s"},
         0,
         "7s 7c"},
        {"two straights: the whole run",
         "4s 5s 6s 6h 7c 8d",
         "3c 4c 5c 6c 7s",
         {"9s Ts Jc", "9c Tc Jd Qd"},
         0,
         "4s 5s 6h 7c 8d"},
        {"two straights far apart: the higher",
         "3s 4s 5s 9c Tc Jc",
         "3d 4d 5d",
         {many},
         0,
         "9c Tc Jc"},
        {"eight cards against players of at most seven",
         "5s 5c 6s 6c 7s 7c 8s 8c 3d",
         "3s 3c 4s 4c 5d 5h",
         {"9s 9c 9d Ts Tc Td Jh", "Qs Qc"},
         0,
         "5s 5c 6s 6c 7s 7c 8s 8c"},
        {"a straight to the ace of hearts",
         "Ts Jc Qd Ks Ah 3c",
         "9s Tc Jd Qh Kc",
         {many, many},
         0,
         "Ts Jc Qd Ks Ah"},
        {"a pair holding the 2 of hearts", "2h 2c 4s", "As Ad", {many}, 0, "2h 2c"},
        {"three 2s against a three", "2s 2c 2d 5h", "Ks Kc Kd", {many}, 0, "2s 2c 2d"},
        {"three aces against a three", "As Ac Ad 5h", "Ks Kc Kd", {many}, 0, "As Ac Ad"},
        {"single 2 and a four, the highest 2 in the room",
         "2c 9s 9c 9d 9h",
         "Kd",
         {"3s", "4s 5s 6d"},
         0,
         "2c"},
        {"single 2 and a four, every player at one card",
         "2c 9s 9c 9d 9h",
         "Kd",
         {"3s", "4s"},
         0,
         "2c"},
        {"single 2 and a four, a higher 2 outside, first-out rule",
         "2c 9s 9c 9d 9h",
         "Kd",
         {"3s", "2h 4s 5s"},
         1,
         "2c"},
        {"single 2 and a four against a single 2, every player at one card",
         "2c 9s 9c 9d 9h",
         "2s",
         {"3s", "4s"},
         0,
         "9s 9c 9d 9h"},
        {"single 2 and a run, a player at one card, first-out rule",
         "2c 5s 5c 6s 6c 7s 7c",
         "2s",
         {"3s", many},
         1,
         "5s 5c 6s 6c 7s 7c"},
        {"single 2 and a run, classic rule", "2c 5s 5c 6s 6c 7s 7c", "Ks", {"3s", many}, 0, "2c"},
        {"pair of 2s and a single, no pair outside: the higher 2",
         "2s 2h 4d",
         "Ks",
         {"3c", "8s 9s"},
         0,
         "2h"},
        {"pair of 2s and a single, first-out rule, a player at one card",
         "2s 2h 4d",
         "Ks",
         {"3c 3d", "8s"},
         1,
         "2h"},
        {"pair of 2s and a single, a pair outside: the lower 2",
         "2s 2h 4d",
         "Ks",
         {"3c 3d", "8s 9s"},
         0,
         "2s"},
        {"pair of 2s and a run, against a pair",
         "2s 2c 5s 5c 6s 6c 7s 7c",
         "As Ad",
         {many},
         0,
         "2s 2c"},
        {"pair of 2s and a four against a pair of 2s",
         "2s 2c 9s 9c 9d 9h",
         "2d 2h",
         {"3s 3c", many},
         1,
         "9s 9c 9d 9h"},
        {"three 2s and a straight against a single",
         "2s 2c 2h 5d 6d 7d",
         "Td",
         {many, many},
         0,
         "2h"},
        {"three 2s and a straight against a pair",
         "2s 2c 2h 5d 6d 7d",
         "Td Th",
         {many, many},
         0,
         "2s 2c"},
        {"run and a four against a single 2",
         "5s 5c 6s 6c 7s 7c Ks Kc Kd Kh",
         "2h",
         {many, many},
         0,
         "5s 5c 6s 6c 7s 7c"},
        {"two fours against a four",
         "9s 9c 9d 9h Ks Kc Kd Kh",
         "6s 6c 6d 6h",
         {"3s 4s 5s 7d 8d", many},
         0,
         "9s 9c 9d 9h"},
        {"no pattern", "5s 9h 9d", "7c", {many}, 0, ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const std::vector<int> hand = desc(cards(c.hand));
        const CombinationMap map = Bot::getCombinations(hand);
        // Checks the precondition before the call. A hand that split into another number of
        // combinations would exercise a different case, so the test stops there and does not
        // report a misleading answer.
        ASSERT_EQ(Bot::countCombinations(map), 2);
        s_countPassTurn = 3;
        aitest::expectPlay(Bot::ntOnly2CombinationsLeft(c.rule, hand, map, combo(c.table),
                                                        aitest::players(c.after)),
                           c.expected);
        // The function neither counts nor clears passes, even in the rows where it returns no
        // decision.
        EXPECT_EQ(s_countPassTurn, 3);
    }
    // A pair of 2s and a single 2 (no decomposition gives it): no decision.
    const CombinationMap pigs = aitest::mapOf({{1, {"2h"}}, {2, {"2c 2s"}}});
    // The 2h alone would beat the Ks, yet the result is empty, so the function does not fall back
    // on any card that happens to be high enough.
    EXPECT_TRUE(Bot::ntOnly2CombinationsLeft(0, cards("2h 2c 2s"), pigs, combo("Ks"),
                                             aitest::players({"3s"}))
                    .empty());
}

// Checks the small tests on the map and the hand that the end game patterns can be built from,
// mostly at the point where the answer turns false.
TEST_F(AnswerTest, TwoCombinationsLeftHelpers) {
    EXPECT_TRUE(Bot::onePigThreeOfAKind(aitest::mapOf({{3, {"2h 2d 2c"}}})));
    // The three 2s must be the only three in the map; a second one, here the 9s, turns the answer
    // to false.
    EXPECT_FALSE(Bot::onePigThreeOfAKind(aitest::mapOf({{3, {"2h 2d 2c", "9h 9d 9c"}}})));
    // One three alone is not enough either: it has to be made of 2s, and aces fail.
    EXPECT_FALSE(Bot::onePigThreeOfAKind(aitest::mapOf({{3, {"Ah Ad Ac"}}})));
    EXPECT_FALSE(Bot::onePigThreeOfAKind(CombinationMap{}));
    // A 9 is accepted, so despite the name no high rank is needed. The row below turns false
    // because a second single is present.
    EXPECT_TRUE(Bot::oneHighCard(aitest::mapOf({{1, {"9h"}}})));
    EXPECT_FALSE(Bot::oneHighCard(aitest::mapOf({{1, {"9h", "3s"}}})));
    // Looks for one card, the 2 of hearts, and not for two cards of that suit: 3s 2h holds a
    // single heart and passes, while two other 2s fail.
    EXPECT_TRUE(Bot::containTwoHearts(cards("3s 2h")));
    EXPECT_FALSE(Bot::containTwoHearts(cards("2s 2d")));
    const std::vector<int> hand = desc(cards("7s 7c Js Jc"));
    // Both pairs beat 5s 5c, so the order decides: searching from the lowest stops at 7s 7c and
    // keeps the jacks.
    aitest::expectPlay(Bot::ntGetCombinationByIDGreaterThan(
                           Bot::LOWEST_FIRST, hand, Bot::getCombinations(hand), combo("5s 5c")),
                       "7s 7c");
}
