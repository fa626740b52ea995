// The can-beat test behind "has_card_to_play" and the pass hint.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "rules/support/rules_reference.h"
#include "rules/tien_len_game_rule_helper.h"

using V = std::vector<int>;
using TL = TienLenGameRuleHelper;
using namespace rulesref;

namespace {

// The hand is taken by value and the record is a local, because hasCombineToCatch sorts both in
// place. The rows of the table below can therefore stay const.
bool canCatch(const V& table, V hand) {
    TLCombineInfo t = play(table);
    return TL::hasCombineToCatch(t, hand);
}

// One case: the cards on the table, the cards in hand and the expected answer. The text in what is
// printed on failure, since the rows share one assertion.
struct CatchRow {
    const char* what;
    V table;
    V hand;
    bool expected;
};

}  // namespace

TEST(CanBeatTest, EdgeCases) {
    const V four6 = cardsOfRanks({R6}, {0, 1, 2, 3});
    // Equal shapes are decided by the strongest card. Against 9s 27 24, the pair 26 25 loses
    // although both cards beat 24; against 26 24, the pair 27 25 wins. Straights work alike: a top
    // 7 of 17 loses to 18 but not to 16, and the length has to match. Bombs cross types: a single
    // 2 falls to three pairs in a run or a four, a pair of 2s needs four pairs in a run or a four,
    // and a pair of kings falls to neither.
    const std::vector<CatchRow> rows = {
        {"single K, ace in hand", {40}, {44, 3}, true},
        {"single K, no higher card", {40}, {39, 3}, false},
        {"single 2, higher 2", {49}, {50}, true},
        {"single 2, no bombs", {49}, {47, 46}, false},
        {"single 2, run of 3 pairs", {49}, concat({pairRun(R3, R5), {30}}), true},
        {"single 2, four 6s", {49}, concat({four6, {1}}), true},
        {"pair of 9s, the other two 9s", {27, 24}, {26, 25, 3}, false},
        {"pair of 9s, two 10s", {27, 24}, {28, 30, 3}, true},
        {"pair of 9s, one higher 9 only", {26, 24}, {27, 2}, false},
        {"pair of 9s, higher 9 with another 9", {26, 24}, {27, 25}, true},
        {"pair of 2s, the other two 2s", {49, 48}, {51, 50}, true},
        {"pair of 2s, run of 3 pairs only", {49, 48}, pairRun(R3, R5), false},
        {"pair of 2s, run of 4 pairs", {49, 48}, pairRun(R3, R6), true},
        {"pair of 2s, four of a kind", {49, 48}, concat({four6, {2}}), true},
        {"ordinary pair, four of a kind only", {41, 40}, concat({four6, {2}}), false},
        {"three 7s, three 2s", {16, 17, 18}, {48, 49, 50}, true},
        {"three 7s, three 5s", {16, 17, 18}, {8, 9, 10}, false},
        {"straight 5-6-7 (17), 5 6 7(16)", {8, 12, 17}, {9, 13, 16}, false},
        {"straight 5-6-7 (17), 5 6 7(18)", {8, 12, 17}, {9, 13, 18}, true},
        {"straight 5-6-7 (17), 6 7 8", {8, 12, 17}, {13, 16, 20}, true},
        {"straight 5-6-7 (17), 10 to A", {8, 12, 17}, straight(R10, RA), true},
        {"straight 5-6-7 (17), no run", {8, 12, 17}, {0, 4, 20, 48}, false},
        {"straight of 5, a run of 4 above", straight(R3, R7), straight(R8, RJ), false},
        {"four 8s, four 9s", cardsOfRanks({R8}, {0, 1, 2, 3}), cardsOfRanks({R9}, {0, 1, 2, 3}),
         true},
        {"four 8s, four 7s", cardsOfRanks({R8}, {0, 1, 2, 3}), cardsOfRanks({R7}, {0, 1, 2, 3}),
         false},
        {"four 8s, run of 4 pairs", cardsOfRanks({R8}, {0, 1, 2, 3}), pairRun(R3, R6), true},
        {"four 8s, run of 3 pairs", cardsOfRanks({R8}, {0, 1, 2, 3}), pairRun(R3, R5), false},
        {"run of 4 topped by 9s (26, 24), run topped by 27",
         concat({pairOf(R9, 2, 0), pairOf(R8), pairOf(R7), pairOf(R6)}),
         concat({pairOf(R9, 3, 1), pairOf(R8, 1, 0), pairOf(R7, 1, 0), pairOf(R6, 1, 0)}), true},
        {"run of 4 topped by 9s (27), lower run of 4",
         concat({pairOf(R9, 3, 0), pairOf(R8), pairOf(R7), pairOf(R6)}),
         concat({pairOf(R9, 2, 1), pairOf(R8, 1, 0), pairOf(R7, 1, 0), pairOf(R6, 1, 0)}), false},
        {"run of 4, four of a kind", pairRun(R3, R6), cardsOfRanks({RA}, {0, 1, 2, 3}), false},
        {"run of 3 topped by kings, lower run of 4", pairRun(RJ, RK), pairRun(R5, R8), false},
        {"run of 3 topped by kings, any four", pairRun(RJ, RK), cardsOfRanks({R3}, {0, 1, 2, 3}),
         true},
        {"run of 3 topped by kings, higher run of 3", pairRun(RJ, RK, 1, 0),
         concat({pairOf(RQ), pairOf(RK, 3, 2), pairOf(RA)}), true},
        {"run of 3, higher run of 4", pairRun(R5, R7), pairRun(R6, R9, 3, 2), true},
        {"run of 5, anything", pairRun(R3, R7), concat({pairRun(R8, RA), {48, 49, 50, 51}}), false},
    };
    for (const CatchRow& row : rows) {
        EXPECT_EQ(canCatch(row.table, row.hand), row.expected) << row.what;
    }
}

TEST(CanBeatTest, EmptyHandNoneTableAndInstantWinTables) {
    // A single, a pair and a run of pairs all stand against an empty hand.
    for (const V& table : {V{0}, V{48, 49}, pairRun(R3, R5)}) {
        EXPECT_FALSE(canCatch(table, {}));
    }
    // A default record means there is no play to beat, so one real card is enough, however weak.
    // With an empty hand the answer is still false.
    TLCombineInfo none{};
    V hand = {5};
    EXPECT_TRUE(TL::hasCombineToCatch(none, hand));
    V empty;
    EXPECT_FALSE(TL::hasCombineToCatch(none, empty));
    // Type 13 is outside the ordinary types 1 to 6. Such a table does not block the hand: the
    // answer is true even for the lone card 5.
    TLCombineInfo dragon{13, 12, straight(R3, RA)};
    EXPECT_TRUE(TL::hasCombineToCatch(dragon, hand));
}

// The caller's hand and the table's cards end up sorted strongest first.
TEST(CanBeatTest, SortsTheCallersListsInPlace) {
    V hand = {3, 44, 20, 51, 0};
    TLCombineInfo table{1, 1, {40}};
    // The result is ignored here; the reordering of the hand is what is checked. A caller that
    // needs the original order has to pass a copy.
    TL::hasCombineToCatch(table, hand);
    EXPECT_EQ(hand, (V{51, 44, 20, 3, 0}));
    // The table's cards start weakest first, so the sort of the record itself becomes visible too.
    TLCombineInfo pairs{6, 3, {0, 1, 4, 5, 8, 9}};
    V hand2 = {1, 2};
    TL::hasCombineToCatch(pairs, hand2);
    EXPECT_EQ(pairs.cards, (V{9, 8, 5, 4, 1, 0}));
    EXPECT_EQ(hand2, (V{2, 1}));
    // No sort for a table that is not a play.
    TLCombineInfo none{};
    V hand3 = {1, 9, 5};
    TL::hasCombineToCatch(none, hand3);
    EXPECT_EQ(hand3, (V{1, 9, 5}));
}

// Bad values in the hand are not cards; a table record without readable cards is beaten by
// nothing. None of it reads outside a table.
TEST(CanBeatTest, MalformedHandsAndTables) {
    // Compared as plain numbers, 60 and 100 would beat the ace 44. The one real card is the king
    // 40, which is lower.
    V hand = {60, -1, 100, 40};
    TLCombineInfo single{1, 1, {44}};
    EXPECT_FALSE(TL::hasCombineToCatch(single, hand));
    // With no play on the table one real card would do, but this list has none, so it counts as an
    // empty hand.
    V onlyBad = {-1, -5, 52};
    TLCombineInfo none{};
    EXPECT_FALSE(TL::hasCombineToCatch(none, onlyBad));
    // Three copies of 40 are one king. Counted as three they would wrongly beat the 7s; the same
    // goes for the two copies against the queens below.
    V repeated = {40, 40, 40};
    TLCombineInfo triple{3, 1, {18, 17, 16}};
    EXPECT_FALSE(TL::hasCombineToCatch(triple, repeated));
    TLCombineInfo pair{2, 1, {37, 36}};
    V repeatedPair = {40, 40};
    EXPECT_FALSE(TL::hasCombineToCatch(pair, repeatedPair));

    // Covers records with a type but no cards, negative cards, cards above 51 and a run made of
    // one repeated card. The loop variable is a copy because the tests take the record by
    // non-const reference.
    for (TLCombineInfo table : std::vector<TLCombineInfo>{{1, 1, {}},
                                                          {2, 1, {}},
                                                          {3, 1, {}},
                                                          {4, 3, {}},
                                                          {5, 1, {}},
                                                          {6, 3, {}},
                                                          {6, 4, {}},
                                                          {1, 1, {-3}},
                                                          {2, 1, {-8, -9}},
                                                          {4, 3, {70, 66, 62}},
                                                          {6, 3, {1, 1, 1, 1, 1, 1}}}) {
        // A strong hand on purpose: pairs from 3 to 8 and all four 2s. A false answer then comes
        // from the unreadable table and not from a weak hand.
        V rich = concat({pairRun(R3, R8), cardsOfRanks({R2}, {0, 1, 2, 3})});
        EXPECT_FALSE(TL::hasCombineToCatch(table, rich)) << table.type;
        // The per-type tests are called whatever the record's type is, so each of them also meets
        // records of a type it is not meant for, and still has to answer false.
        EXPECT_FALSE(TL::hasCombineToCatchHighCard(table, rich));
        EXPECT_FALSE(TL::hasCombineToCatchPair(table, rich));
        EXPECT_FALSE(TL::hasCombineToCatchThreeOfAKind(table, rich));
        EXPECT_FALSE(TL::hasCombineToCatchStraight(table, rich));
        EXPECT_FALSE(TL::hasCombineToCatchFourOfAKind(table, rich));
        EXPECT_FALSE(TL::hasFourStraightPairCombine(table, rich));
    }
}

// The per-type tests may be called on their own, with a hand in any order; they change neither
// list.
TEST(CanBeatTest, PerTypeTestsTakeTheHandInAnyOrder) {
    TLCombineInfo single = play({40});
    // The ace 44 stands last, so a test that looked just at the first card would miss it.
    V hand = {3, 44};
    EXPECT_TRUE(TL::hasCombineToCatchHighCard(single, hand));
    // Unlike hasCombineToCatch, the per-type test leaves the caller's order alone.
    EXPECT_EQ(hand, (V{3, 44}));
    V lower = {3, 39};
    EXPECT_FALSE(TL::hasCombineToCatchHighCard(single, lower));
    TLCombineInfo two = play({49});
    // The 10 in front belongs to no pair. The run of three pairs behind it has to be found to beat
    // the single 2.
    V withRun = concat({{30}, pairRun(R3, R5)});
    EXPECT_TRUE(TL::hasCombineToCatchHighCard(two, withRun));
    V higherTwo = {0, 4, 51};
    EXPECT_TRUE(TL::hasCombineToCatchHighCard(two, higherTwo));

    TLCombineInfo pair = play({27, 24});
    V tens = {3, 28, 30};
    EXPECT_TRUE(TL::hasCombineToCatchPair(pair, tens));
    TLCombineInfo triple = play({16, 17, 18});
    // A 3 sits between the 2s, so cards of one rank need not be neighbours in the list.
    V twos = {48, 0, 49, 50};
    EXPECT_TRUE(TL::hasCombineToCatchThreeOfAKind(triple, twos));
    TLCombineInfo straight3 = play({8, 12, 17});
    // In list order these are 8, 6, 7. The straight 6-7-8 topped by 20 beats the one topped by 17.
    V run = {20, 13, 16};
    EXPECT_TRUE(TL::hasCombineToCatchStraight(straight3, run));
    TLCombineInfo four = play(cardsOfRanks({R8}, {0, 1, 2, 3}));
    // Values 36 to 39 share rank index 9 (36 / 4), above index 5 of the 8s on the table.
    V nines = {1, 36, 37, 38, 39};
    EXPECT_TRUE(TL::hasCombineToCatchFourOfAKind(four, nines));
    TLCombineInfo run3 = play(pairRun(R5, R7));
    // Even the lowest four, the 3s, beats a run of three pairs, so rank plays no part between
    // these two shapes.
    V fours = concat({{40}, cardsOfRanks({R3}, {3, 0, 2, 1})});
    EXPECT_TRUE(TL::hasCombineToCatchStraightPair(run3, fours));
    EXPECT_EQ(fours, concat({{40}, cardsOfRanks({R3}, {3, 0, 2, 1})}));
}

TEST(CanBeatTest, RunHelpers) {
    const TLCombineInfo run3 = play(pairRun(R9, RJ));
    // The hand's top pair is queens, above the table's jacks.
    EXPECT_TRUE(TL::hasThreeStraightPairCombine(run3, pairRun(R10, RQ)));
    EXPECT_FALSE(TL::hasThreeStraightPairCombine(run3, pairRun(R3, R8)));
    // The hand does hold four pairs in a row, 5 to 8, but its top card is below the table's jacks,
    // and the extra pair does not make up for that.
    EXPECT_FALSE(TL::hasFourStraightPairCombine(run3, pairRun(R3, R8)));
    // Table and hand share cards here. The helper compares shapes and top cards and does not look
    // for an overlap.
    EXPECT_TRUE(TL::hasFourStraightPairCombine(run3, pairRun(R9, RQ)));
    // The 2s never join a run.
    EXPECT_FALSE(TL::hasThreeStraightPairCombine(run3, concat({pairRun(RK, RA), pairOf(R2)})));
    EXPECT_TRUE(TL::hasFourOfKindCombine(run3, cardsOfRanks({R2}, {0, 1, 2, 3})));
    EXPECT_FALSE(TL::hasFourOfKindCombine(run3, cardsOfRanks({R2}, {0, 1, 2})));
}

// Over seeded random hands and tables, the answer is whether some part of the hand beats the
// table by the comparison rules, with the intended differences for runs: against a run of 3 or
// 4 pairs a longer run counts only when its top card is above the table's (the hand is judged by
// its highest run of 4 or 3 pairs), and against a run of 5 or more pairs nothing counts.
TEST(CanBeatTest, SeededHandsAgreeWithTryingEveryPlay) {
    // A fixed seed draws the same hands and tables on each run with the same library, so a failure
    // can be repeated.
    std::mt19937 rng(99);
    std::vector<TLCombineInfo> tables = randomPlays(rng, 250);
    int agreed = 0;
    int yes = 0;
    for (int h = 0; h < 220; ++h) {
        const V handCards = randomHand(rng, std::uniform_int_distribution<int>(1, 13)(rng));
        const std::vector<TLCombineInfo> plays = allPlaysOf(handCards);
        // 220 hands with 25 draws each give 5500 pairings, less those skipped for shared cards.
        for (int k = 0; k < 25; ++k) {
            TLCombineInfo table = tables[std::uniform_int_distribution<int>(
                0, static_cast<int>(tables.size()) - 1)(rng)];
            // One card cannot be on the table and in the hand at once, so such pairings say
            // nothing about real play and are skipped.
            bool overlap = false;
            for (int c : table.cards) {
                overlap =
                    overlap || std::find(handCards.begin(), handCards.end(), c) != handCards.end();
            }
            if (overlap) {
                continue;
            }
            // Reading front relies on the table's cards being non-empty and strongest first.
            const int top = table.cards.front();
            bool expected = false;
            for (const TLCombineInfo& p : plays) {
                // A result of 2 means the first record beats the second; other results do not
                // count as a catch.
                if (TL::compareHandCombine(p, table) != 2) {
                    continue;
                }
                if (table.type == 6 && p.type == 6) {
                    // Runs are judged by the hand's highest run of 4 or 3 pairs.
                    if (table.count >= 5) {
                        continue;
                    }
                    // Example: against J-Q-K in pairs, the longer run 5-6-7-8 is skipped because
                    // its top 8 is below the king. A run of equal length needs no such check, as
                    // the comparison already settles it by the top card.
                    if (p.count > table.count && p.cards.front() < top) {
                        continue;
                    }
                }
                expected = true;
                break;
            }
            // Both arguments get sorted, so copies go in. handCards and the entry in tables stay
            // as drawn for the later rounds and for the failure text.
            V hand = handCards;
            TLCombineInfo tableCopy = table;
            const bool got = TL::hasCombineToCatch(tableCopy, hand);
            ASSERT_EQ(got, expected) << "table " << ::testing::PrintToString(table.cards)
                                     << " hand " << ::testing::PrintToString(handCards);
            // Holds after both answers: the hand is sorted even when nothing in it beats the
            // table.
            ASSERT_TRUE(std::is_sorted(hand.begin(), hand.end(), std::greater<int>()));
            ++agreed;
            yes += got ? 1 : 0;
        }
    }
    // These floors keep the test meaningful: enough pairings must survive the overlap check, and
    // both answers must be frequent, so that a constant true or false could not pass.
    EXPECT_GT(agreed, 2000);
    EXPECT_GT(yes, 300);
    EXPECT_GT(agreed - yes, 300);
}
