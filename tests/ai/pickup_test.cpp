// Tap-to-select on an empty table and against a table.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>

#include "ai/auto_pick_up_cards.h"
#include "ai/auto_sorting_cards.h"
#include "ai/tien_len_ai_bot.h"
#include "rules/tien_len_game_rule_helper.h"
#include "support/ai_test_support.h"

using aitest::card;
using aitest::cards;
using Pick = AutoPickUpCards;

namespace {

// Selection is written in the cases without the tapped card, and this helper appends it last
// unless it is already there. With "5s" selected and 5h tapped, sel becomes 5s 5h.
std::vector<int> tap(const std::string& hand, const std::string& tapped,
                     const std::string& selected, const std::string& table = "", int sortMode = 0) {
    std::vector<int> sel = cards(selected);
    const int t = card(tapped);
    if (std::find(sel.begin(), sel.end(), t) == sel.end()) {
        sel.push_back(t);
    }
    return Pick::run(sortMode, t, cards(hand), cards(table), sel);
}

}  // namespace

// ---- Empty table ------------------------------------------------------------------------------

struct TapCase {
    const char* name;
    // Order matters in sort mode 1, where the string is the hand as displayed: in "9s Kd 9c 9h"
    // the Kd cuts 9s off from the other two nines, and the case expects 9c 9h.
    const char* hand;
    const char* tapped;
    const char* selected;  // besides the tapped card
    const char* table;
    int sortMode;
    const char* expected;  // in the order proposed
};

// The case's name stands for it in test names and messages.
void PrintTo(const TapCase& c, std::ostream* out) {
    *out << c.name;
}

// Holds no state of its own. The empty-table list and the against-a-table list both instantiate
// it, so a new situation needs one more TapCase and no new test body.
class TapTable : public ::testing::TestWithParam<TapCase> {};

// Vector equality compares order as well as content, so "3s 4d 5c" and "5c 4d 3s" count as
// different proposals. The two grouped straight cases rely on this: they share hand, tap and
// selection, and the sort mode alone turns the expected order round.
TEST_P(TapTable, Proposal) {
    const TapCase& c = GetParam();
    EXPECT_EQ(tap(c.hand, c.tapped, c.selected, c.table, c.sortMode), cards(c.expected)) << c.name;
}

// The lambda turns each sentence into the test's name. GoogleTest needs those names unique within
// a suite, so two cases must not have sentences that caseName maps to the same text.
INSTANTIATE_TEST_SUITE_P(
    EmptyTable, TapTable,
    ::testing::Values(
        TapCase{"a lone tap is a single", "5s 9d Kh", "9d", "", "", 0, "9d"},
        TapCase{"a selected pair stays", "5s 5h 9d", "5h", "5s", "", 0, "5s 5h"},
        TapCase{"5 tapped 8 with two 8s: no proposal", "5s 6d 7c 8s 8h Kd", "8s", "5s", "", 0, ""},
        TapCase{"6 and 7 make 5 6 7", "5h 6s 7d Js Kd", "7d", "6s", "", 0, "7d 6s 5h"},
        TapCase{"6 and 7 with a 4 make 4 5 6 7", "4c 5h 6s 7d Js Kd", "7d", "6s", "", 0,
                "7d 6s 5h 4c"},
        TapCase{"a 3 cut off from a 9 stands alone", "3s 5c 9d Kd", "3s", "9d", "", 0, "3s"},
        TapCase{"a tapped 2 above the selection stands alone", "5c 9d 2h", "2h", "9d", "", 0, "2h"},
        TapCase{"the tapped card takes its rank's higher place in a run of pairs",
                "3s 3c 3h 4s 4c 5s 5c Kd", "3h", "3s 3c 4s 4c 5s 5c", "", 0, "5c 5s 4c 4s 3h 3s"},
        TapCase{"pairs completed into a run", "3s 3c 4s 4c 5s 5d Kd", "4s", "3s 3c", "", 0,
                "3s 3c 4s 4c 5s 5d"},
        TapCase{"the tapped card takes its rank's place in a straight", "5s 6s 6h 7s Kd", "6h",
                "5s 6s 7s", "", 0, "5s 6h 7s"},
        TapCase{"a straight of the grouped display", "Kd 3s 4d 5c 9s 9h", "4d", "3s", "", 1,
                "3s 4d 5c"},
        TapCase{"the grouped straight needs sort mode 1", "Kd 3s 4d 5c 9s 9h", "4d", "3s", "", 0,
                "5c 4d 3s"},
        TapCase{"a straight through the selection out of single-card ranks", "4c 5s 6s 7d 8c 8h",
                "7d", "6s", "", 0, "7d 6s 5s 4c"},
        TapCase{"5 and 7 with a 6 in the hand give no straight", "5s 6s 6h 7d 8c", "7d", "5s", "",
                0, ""}),
    [](const auto& info) { return aitest::caseName(info.param.name); });

// The arguments are the straight, the cards to keep and the hand. In the first call only 8s is
// kept, so the top 9c gives way to the stronger 9h and 7d to the lower 7s. In the second call 9c
// and 7d are kept and stay, although 9h and 7s are in the hand.
TEST(FixStraight, StrongestTopLowestBelowKeptCardsStay) {
    EXPECT_EQ(Pick::fixStraight(cards("9c 8s 7d"), cards("8s"), cards("9c 9h 8s 7d 7s")),
              cards("9h 8s 7s"));
    EXPECT_EQ(Pick::fixStraight(cards("9c 8s 7d"), cards("9c 7d"), cards("9c 9h 8s 7d 7s")),
              cards("9c 8s 7d"));
}

// The map's key is the kind of combination: 5 holds fours of a kind and 2 holds pairs, with pairs
// of 2s and other pairs in the same list.
TEST(Lookups, ReturnCopiesOfTheFirstMatchingCombination) {
    CombinationMap map;
    map[5] = {cards("6h 6d 6c 6s")};
    map[2] = {cards("2h 2d"), cards("9h 9c")};
    const std::vector<int> hand = cards("6h 6d 6c 6s 2h 2d 9h 9c");
    EXPECT_EQ(Pick::findFourOfAKind(map, card("6d"), hand), cards("6h 6d 6c 6s"));
    // 9h is in the hand and in a stored pair, but no list under key 5 contains it, so the result
    // is empty.
    EXPECT_TRUE(Pick::findFourOfAKind(map, card("9h"), hand).empty());
    EXPECT_EQ(Pick::findPigPairs(map, card("2d"), hand), cards("2h 2d"));
    // 9c does belong to a stored pair, but this lookup accepts only pairs of 2s. The next call
    // finds the same pair by passing over 2h 2d, which lacks the tapped card.
    EXPECT_TRUE(Pick::findPigPairs(map, card("9c"), hand).empty());
    EXPECT_EQ(Pick::findPairs(map, card("9c"), hand), cards("9h 9c"));
    EXPECT_TRUE(Pick::findThreeOfAKind(map, card("9c"), hand).empty());
    EXPECT_TRUE(Pick::findFourStraightPairs(map, card("9c"), hand).empty());
    // A lookup on a temporary map stays valid.
    const std::vector<int> four = Pick::findFourOfAKind(CombinationMap(map), card("6s"), hand);
    // The temporary map was destroyed at the end of the previous statement, so the cards compared
    // here have to be held by the vector itself.
    EXPECT_EQ(four, cards("6h 6d 6c 6s"));
    EXPECT_TRUE(Pick::getCollections(map, 4).empty());
    // Combinations are counted, not keys or cards: one four and two pairs make 3, though the map
    // has two keys and eight cards.
    EXPECT_EQ(Pick::countCollection(map), 3);
}

// The calls to run break one rule after another: a code outside 0 to 51, a tapped card the hand
// lacks, a selected card the hand lacks, a card twice in the hand, a negative code on the table,
// and an empty hand.
TEST(TapSelect, BadInputGivesNoProposal) {
    EXPECT_TRUE(Pick::run(0, 60, cards("5s 6s"), {}, {60}).empty());
    EXPECT_TRUE(Pick::run(0, card("7s"), cards("5s 6s"), {}, cards("7s")).empty());
    EXPECT_TRUE(Pick::run(0, card("5s"), cards("5s 6s"), {}, cards("5s 9d")).empty());
    EXPECT_TRUE(Pick::run(0, card("5s"), {20, 20, 8}, {}, cards("5s")).empty());
    EXPECT_TRUE(Pick::run(0, card("5s"), cards("5s 6s"), {-1}, cards("5s")).empty());
    EXPECT_TRUE(Pick::run(0, card("5s"), {}, {}, cards("5s")).empty());
    // The procedures called on their own refuse the same inputs.
    const std::vector<int> hand = cards("5s 6s 7s 8s 9s");
    // Here the bad value is the 70 in the selection. The calls after it move the bad code to the
    // table, the tapped card or the hand, so each procedure has to check its own arguments rather
    // than rely on run having done so.
    EXPECT_TRUE(Pick::firstTurn(0, card("5s"), hand, {card("5s"), 70}).empty());
    EXPECT_TRUE(
        Pick::nextTurn_straights(0, card("6s"), hand, cards("5d 6d 7d"), {card("6s"), 70}).empty());
    EXPECT_TRUE(Pick::nextTurn_pairs(0, card("6s"), hand, {24, 80}, {card("6s")}).empty());
    EXPECT_TRUE(Pick::nextTurn_threeOfAKinds(-4, hand, cards("5d 5c 5h")).empty());
    EXPECT_TRUE(Pick::nextTurn_pig(card("6s"), {24, 24, 25}, cards("2h")).empty());
    EXPECT_TRUE(Pick::nextTurn(0, card("6s"), hand, {-1}, {card("6s")}).empty());
    // Nor do they ever propose a card the hand does not hold.
    EXPECT_TRUE(Pick::firstTurn(0, card("3d"), hand, cards("3d 9s")).empty());
    // All codes are valid from here on, so only the hand check can refuse. A single on the table
    // may be answered by a lower tapped card, so being weaker than 4h would not stop 3d.
    EXPECT_TRUE(Pick::nextTurn(0, card("3d"), hand, cards("4h"), cards("3d")).empty());
    EXPECT_TRUE(Pick::nextTurn_pig(card("2d"), hand, cards("2s")).empty());
    // The tapped 9s is held, but Ts and Js are not. Together the selected cards form a run above
    // 5d 6d 7d, so looking at the selection alone would wrongly accept it.
    EXPECT_TRUE(Pick::nextTurn_straights(0, card("9s"), hand, cards("5d 6d 7d"), cards("9s Ts Js"))
                    .empty());
}

// ---- Against a table --------------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    AgainstTable, TapTable,
    ::testing::Values(
        TapCase{"a single: the tapped card even when lower", "3s 9d", "3s", "", "5c", 0, "3s"},
        TapCase{"a single 2: a tapped 2", "3s 2h 9d", "2h", "", "2s", 0, "2h"},
        TapCase{"a single 2: the four of the tapped card", "6s 6c 6d 6h 9d", "6d", "", "2s", 0,
                "6h 6d 6c 6s"},
        TapCase{"a single 2: no bomb, the tapped card", "6s 6c 9d", "6c", "", "2s", 0, "6c"},
        TapCase{"a single 2: the run of three pairs", "3s 3c 4s 4c 5s 5c Kd", "4c", "", "2s", 0,
                "5c 5s 4c 4s 3c 3s"},
        TapCase{"a pair of 2s: a run of three pairs is not tried", "3s 3c 4s 4c 5s 5c Kd", "4c", "",
                "2s 2c", 0, ""},
        TapCase{"a pair of 2s: a higher pair of 2s", "2h 2d 9s", "2d", "", "2s 2c", 0, "2h 2d"},
        TapCase{"a pair of 2s: a four", "8s 8c 8d 8h 9s", "8c", "", "2s 2c", 0, "8h 8d 8c 8s"},
        TapCase{"a pair of 8s: the pair of 9s", "9s 9d Kd", "9s", "", "8s 8c", 0, "9s 9d"},
        TapCase{"a pair of 8s: one 9 only", "9s Kd", "9s", "", "8s 8c", 0, ""},
        TapCase{"a pair: three of the rank, lowest suits", "9s 9c 9h Kd", "9h", "", "8s 8c", 0,
                "9h 9s"},
        TapCase{"a pair: the tapped card replaces one of a selected pair", "9s 9c 9h Kd", "9h",
                "9s 9c", "8s 8c", 0, "9h 9c"},
        TapCase{"a pair: adjacent cards of the grouped display", "9s Kd 9c 9h", "9c", "", "8s 8c",
                1, "9c 9h"},
        TapCase{"a three: only two of the rank", "9s 9c Kd", "9s", "", "8s 8c 8d", 0, ""},
        TapCase{"a three: the three of the rank", "9s 9c 9h Kd", "9c", "", "8s 8c 8d", 0,
                "9c 9s 9h"},
        TapCase{"a straight: the exact run 6 7 8", "6s 7s 8s Kd", "6s", "", "5d 6d 7d", 0,
                "8s 7s 6s"},
        TapCase{"a straight: nothing above the highest 7", "4s 5s 6s 7s 8s", "5s", "", "5d 6d 7h",
                0, ""},
        TapCase{"a straight: a longer run above the table", "6s 7s 8s 9s Ts", "9s", "", "5d 6d 7d",
                0, "9s 8s 7s"},
        TapCase{"a straight: a longer run from a lower card", "6s 7s 8s 9h Ts Js", "7s", "",
                "7d 8d 9d", 0, "9h 8s 7s"},
        TapCase{"a straight: the gap of the selection filled", "8s 9c 9h Ts Kd", "Ts", "8s",
                "5d 6d 7d", 0, "Ts 9c 8s"},
        TapCase{"a straight: a selection that beats stays", "8s 9c Ts Kd", "Ts", "8s 9c",
                "5d 6d 7d", 0, "8s 9c Ts"},
        TapCase{"a straight: one selected too many", "5s 8s 9c Ts Kd", "5s", "8s 9c Ts", "5d 6d 7d",
                0, "8s 9c Ts"},
        TapCase{"a straight: the tapped card replaces its rank in the selection", "8s 9c 9h Ts Kd",
                "9h", "8s 9c Ts", "5d 6d 7d", 0, "8s 9h Ts"},
        TapCase{"a straight: the end away from the tapped card dropped", "8s 9c Ts Jd Kd", "9c",
                "8s Ts Jd", "5d 6d 7d", 0, "9c Ts Jd"},
        TapCase{"a four: a higher four", "Ts Tc Td Th 4d", "Td", "", "8s 8c 8d 8h", 0,
                "Th Td Tc Ts"},
        TapCase{"a run of four pairs: a higher run of four pairs", "9s 9c Ts Tc Js Jc Qs Qc 3d",
                "Tc", "", "8h 8d 7h 7d 6h 6d 5h 5d", 0, "Qc Qs Jc Js Tc Ts 9c 9s"},
        TapCase{"a run of three pairs: a four", "Ks Kc Kd Kh 3d", "Kc", "", "5h 5d 4h 4d 3h 3c", 0,
                "Kh Kd Kc Ks"}),
    [](const auto& info) { return aitest::caseName(info.param.name); });

// The table is a run of five pairs, 3 to 7. The hand offers both a four of kings and a run of four
// pairs, 9 to Q. Tapping each card in turn checks that nextTurn gives the same answer as the
// four-of-a-kind procedure, whatever that answer is, even for cards outside the kings.
TEST(TapSelect, ALongRunOfPairsOnTheTableIsAnsweredLikeAFour) {
    const std::vector<int> table = cards("7h 7d 6h 6d 5h 5d 4h 4d 3h 3d");
    const std::vector<int> hand = cards("Ks Kc Kd Kh 9s 9c Ts Tc Js Jc Qs Qc");
    for (int c : hand) {
        EXPECT_EQ(Pick::nextTurn(0, c, hand, table, {c}),
                  Pick::nextTurn_fourOfAKinds(c, hand, table));
    }
}

// ---- Properties over random hands and taps ----------------------------------------------------

namespace {

// Draws candidates until the rule helper recognises one as a combination. Working from the cards
// outside the hand keeps a card from being in the hand and on the table at once.
std::vector<int> randomCombination(std::mt19937& rng, const std::vector<int>& hand) {
    // A play of the cards outside the hand: one of several shapes.
    std::vector<int> rest;
    for (int c = 0; c < 52; ++c) {
        if (std::find(hand.begin(), hand.end(), c) == hand.end()) {
            rest.push_back(c);
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::shuffle(rest.begin(), rest.end(), rng);
        const int n = std::uniform_int_distribution<int>(1, 8)(rng);
        // The hand must leave at least 8 cards over, since n can be 8 and the range would
        // otherwise run past the end of rest. Shape 3 keeps this unshaped pick, which suits
        // singles when n is 1.
        std::vector<int> pick(rest.begin(), rest.begin() + n);
        // Bias towards real shapes: try the same rank or a run around the first card.
        const int shape = std::uniform_int_distribution<int>(0, 3)(rng);
        // Same rank as the first card, at most four: with n at 2 this takes two cards of that rank
        // if two are outside the hand.
        if (shape == 0) {
            pick.clear();
            for (int c : rest) {
                if (c / 4 == rest[0] / 4 && static_cast<int>(pick.size()) < std::min(n, 4)) {
                    pick.push_back(c);
                }
            }
        } else if (shape == 1) {
            pick.clear();
            const int top = rest[0] / 4;
            // One card for each rank, going down from the top. With top 10 and n 5 it visits ranks
            // 10 to 6; with n 1 it still visits three. Ranks wholly in the hand are skipped, so
            // the result can have a gap.
            for (int r = top; r > top - std::max(n, 3) && r >= 0; --r) {
                for (int c : rest) {
                    if (c / 4 == r) {
                        pick.push_back(c);
                        break;
                    }
                }
            }
        } else if (shape == 2) {
            pick.clear();
            const int top = rest[0] / 4;
            // Up to two cards from each of three neighbouring ranks, aiming at a run of three
            // pairs; n plays no part here.
            for (int r = top; r > top - 3 && r >= 0; --r) {
                int taken = 0;
                for (int c : rest) {
                    if (c / 4 == r && taken < 2) {
                        pick.push_back(c);
                        ++taken;
                    }
                }
            }
        }
        // The shapes above are only attempts. A run with a gap, or one cut short at rank 0, may be
        // no combination, and then the next attempt shuffles again.
        if (TienLenGameRuleHelper::getHighestTienLenCombination(pick).type > 0) {
            return pick;
        }
    }
    // After 100 failed attempts a single card is returned, so the caller gets a non-empty table.
    return {rest[0]};
}

}  // namespace

TEST(TapSelect, ProposalsAreSubsetsAndBeatTheTableWhenTheyMust) {
    // The fixed seed repeats the same hands from run to run with one standard library. Another
    // library may implement shuffle and the distributions differently and so produce other hands
    // and other totals.
    std::mt19937 rng(909);
    int proposals = 0;
    int beating = 0;
    for (int i = 0; i < 60000; ++i) {
        std::vector<int> hand = aitest::randomHand(rng);
        const int sortMode = i % 2;
        if (sortMode == 1) {
            // The hand is put into its grouped order before run sees it, because sort mode 1 works
            // with the cards as displayed.
            hand = AutoSortingCards::run(hand, 1, i % 3 == 0 ? 0 : 1);
        }
        const int tapped =
            hand[std::uniform_int_distribution<std::size_t>(0, hand.size() - 1)(rng)];
        std::vector<int> selected;
        // Up to four draws, with repeats dropped, so the selection may be smaller than extra. The
        // tapped card is added afterwards if missing, as in the tap helper.
        const int extra = std::uniform_int_distribution<int>(0, 4)(rng);
        for (int k = 0; k < extra; ++k) {
            const int c = hand[std::uniform_int_distribution<std::size_t>(0, hand.size() - 1)(rng)];
            if (std::find(selected.begin(), selected.end(), c) == selected.end()) {
                selected.push_back(c);
            }
        }
        if (std::find(selected.begin(), selected.end(), tapped) == selected.end()) {
            selected.push_back(tapped);
        }
        // Every third round plays to an empty table: 20000 of the 60000.
        const std::vector<int> table =
            i % 3 == 0 ? std::vector<int>{} : randomCombination(rng, hand);
        const std::vector<int> proposal = Pick::run(sortMode, tapped, hand, table, selected);
        const std::string where = aitest::describe(hand) + " tap " + aitest::describe({tapped}) +
                                  " sel " + aitest::describe(selected) + " table " +
                                  aitest::describe(table);
        // No proposal is an allowed answer in any round, which is why the totals are checked at
        // the end.
        if (proposal.empty()) {
            continue;
        }
        ++proposals;
        ASSERT_TRUE(aitest::isSubset(proposal, hand))
            << where << " -> " << aitest::describe(proposal);
        // With nothing to beat, the proposal only has to be a legal play from this hand.
        if (table.empty()) {
            ASSERT_TRUE(TienLenAiBot::isLegal(hand, proposal))
                << where << " -> " << aitest::describe(proposal);
            continue;
        }
        const TLCombineInfo info = TienLenGameRuleHelper::getHighestTienLenCombination(table);
        const bool single = info.type == 1;
        // The tapped card alone may be lower than the single on the table, as with 3s against 5c,
        // so it is exempt from the comparison. Another answer to a single, such as a four against
        // a 2, still has to beat it.
        if (single && proposal == std::vector<int>{tapped}) {
            continue;  // a single on the table is answered by the tapped card alone
        }
        ++beating;
        ASSERT_TRUE(Pick::isBigger(hand, proposal, table))
            << where << " -> " << aitest::describe(proposal);
    }
    // These floors keep the test from passing on empty answers alone. The second counts only
    // proposals that went through isBigger, leaving out empty tables and lone tapped cards against
    // a single.
    EXPECT_GT(proposals, 20000);
    EXPECT_GT(beating, 1500);
}
