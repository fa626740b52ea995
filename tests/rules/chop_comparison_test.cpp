// Comparison of plays and the chop rules of the 2s and the bombs.

#include <gtest/gtest.h>

#include <random>

#include "rules/support/rules_reference.h"
#include "rules/tien_len_game_rule_helper.h"

using V = std::vector<int>;
using TL = TienLenGameRuleHelper;
using namespace rulesref;

namespace {

// One example of each kind in the bomb table, and a stronger and a weaker one where the cards
// decide.
const V kSingleTwo = {49};
// A card's rank is card / 4 and its suit card % 4, so 49 and 51 are both 2s (49 / 4 = 12) and
// differ in suit alone. The gap lets the same two constants serve as the higher and the lower 2.
const V kSingleTwoHigh = {51};
const V kPairOfTwos = {48, 49};
// Against {48, 49} the strongest card decides, 51 over 49.
const V kPairOfTwosHigh = {50, 51};
const V kFour = cardsOfRanks({R8}, {0, 1, 2, 3});
// Four jacks, cards 32 to 35, against the four 8s, cards 20 to 23.
const V kFourHigh = cardsOfRanks({RJ}, {0, 1, 2, 3});
const V kRun3 = pairRun(R5, R7);
const V kRun3High = pairRun(R9, RJ);
const V kRun4 = pairRun(R3, R6);
// Chosen so that it tops out at the jack while kRun5 tops out at the 7. The run of 5 must still
// beat it, which shows that length counts before rank.
const V kRun4High = pairRun(R8, RJ);
const V kRun5 = pairRun(R3, R7);

// The expected value is seen from the side of the new play: 2 means it beats the table, 0 means
// the two can be compared but it loses, and -1 means they cannot be compared. The fourth answer,
// 1, is kept for identical records and has its own test.
struct ChopRow {
    const char* what;
    V play;
    V table;
    int expected;
};

}  // namespace

// One row per cell of the bomb table (new play in the rows, old play in the columns).
TEST(ChopMatrixTest, EveryCell) {
    // The relation has a direction, so a pair of kinds needs a row for both orders. A four on a
    // run of 3 gives 2, while the run of 3 on the four gives 0. A run of 3 and a pair of 2s give
    // -1 both ways, since neither answers the other.
    const std::vector<ChopRow> rows = {
        // single 2 on ...
        {"single 2 / single 2 higher", kSingleTwoHigh, kSingleTwo, 2},
        {"single 2 / single 2 lower", kSingleTwo, kSingleTwoHigh, 0},
        {"single 2 / pair of 2s", kSingleTwoHigh, kPairOfTwos, -1},
        {"single 2 / four", kSingleTwoHigh, kFour, 0},
        {"single 2 / run of 3", kSingleTwoHigh, kRun3, 0},
        {"single 2 / run of 4", kSingleTwoHigh, kRun4, 0},
        // pair of 2s on ...
        {"pair of 2s / single 2", kPairOfTwosHigh, kSingleTwo, -1},
        {"pair of 2s / pair of 2s higher", kPairOfTwosHigh, kPairOfTwos, 2},
        {"pair of 2s / pair of 2s lower", kPairOfTwos, kPairOfTwosHigh, 0},
        {"pair of 2s / four", kPairOfTwosHigh, kFour, 0},
        {"pair of 2s / run of 3", kPairOfTwosHigh, kRun3, -1},
        {"pair of 2s / run of 4", kPairOfTwosHigh, kRun4, 0},
        // four of a kind on ...
        {"four / single 2", kFour, kSingleTwoHigh, 2},
        {"four / pair of 2s", kFour, kPairOfTwosHigh, 2},
        {"four / four higher", kFourHigh, kFour, 2},
        {"four / four lower", kFour, kFourHigh, 0},
        {"four / run of 3", kFour, kRun3High, 2},
        {"four / run of 4", kFourHigh, kRun4, 0},
        // run of 3 pairs on ...
        {"run of 3 / single 2", kRun3, kSingleTwoHigh, 2},
        {"run of 3 / pair of 2s", kRun3High, kPairOfTwos, -1},
        {"run of 3 / four", kRun3High, kFour, 0},
        {"run of 3 / run of 3 higher", kRun3High, kRun3, 2},
        {"run of 3 / run of 3 lower", kRun3, kRun3High, 0},
        {"run of 3 / run of 4", kRun3High, kRun4, 0},
        // run of 4 or more pairs on ...
        {"run of 4 / single 2", kRun4, kSingleTwoHigh, 2},
        {"run of 4 / pair of 2s", kRun4, kPairOfTwosHigh, 2},
        {"run of 4 / four", kRun4, kFourHigh, 2},
        {"run of 4 / run of 3", kRun4, kRun3High, 2},
        {"run of 5 / run of 4", kRun5, kRun4High, 2},
        {"run of 4 / run of 5", kRun4High, kRun5, 0},
        {"run of 4 / run of 4 higher", kRun4High, kRun4, 2},
        {"run of 4 / run of 4 lower", kRun4, kRun4High, 0},
    };
    for (const ChopRow& row : rows) {
        const TLCombineInfo p = play(row.play);
        const TLCombineInfo t = play(row.table);
        EXPECT_EQ(TL::compareHandCombine(p, t), row.expected) << row.what;
        // The reference is held to the same hand-written table, because the random test further
        // down trusts it as the judge of the helper.
        EXPECT_EQ(expectedCompare(p, t), row.expected) << "reference: " << row.what;
    }
}

// Cases at the borders of the rules: neighbouring cards, weakest against strongest of two kinds,
// and bombs played on tables they do not chop.
TEST(ComparisonTest, EdgeCases) {
    // Where type and count agree, the strongest card settles it and the lower ones are ignored.
    // {27, 24} beats {26, 25} because 27 > 26, although 24 < 25. In the same way {11, 4, 0} beats
    // {10, 5, 1}, as 11 > 10.
    const std::vector<ChopRow> rows = {
        {"weakest 2 on strongest ace", {48}, {47}, 2},
        {"strongest ace on weakest 2", {47}, {48}, 0},
        {"pair of 9s, stronger top card", {27, 24}, {26, 25}, 2},
        {"straight, same top rank, stronger top card", {11, 4, 0}, {10, 5, 1}, 2},
        {"straight of 4 on straight of 3", {0, 4, 8, 12}, {1, 5, 9}, -1},
        {"four 3s on a single 2", cardsOfRanks({R3}, {0, 1, 2, 3}), {51}, 2},
        {"run of 3 on a single 2", pairRun(R3, R5), {51}, 2},
        {"run of 3 on a pair of 2s", pairRun(R3, R5), {50, 51}, -1},
        {"run of 4 on a pair of 2s", pairRun(R3, R6), {50, 51}, 2},
        {"four on a run of 3", cardsOfRanks({R3}, {0, 1, 2, 3}), pairRun(RQ, RA), 2},
        {"four on a run of 4", cardsOfRanks({RA}, {0, 1, 2, 3}), pairRun(R3, R6), 0},
        {"run of 4 on four aces", pairRun(R3, R6), cardsOfRanks({RA}, {0, 1, 2, 3}), 2},
        {"run of 3 aces-high on four 3s", pairRun(RQ, RA), cardsOfRanks({R3}, {0, 1, 2, 3}), 0},
        {"run of 4 on a run of 3", pairRun(R3, R6), pairRun(RQ, RA), 2},
        {"run of 3 on a run of 4", pairRun(RQ, RA), pairRun(R3, R6), 0},
        {"four 5s on four 4s", cardsOfRanks({R5}, {0, 1, 2, 3}), cardsOfRanks({R4}, {0, 1, 2, 3}),
         2},
        {"four 4s on four 5s", cardsOfRanks({R4}, {0, 1, 2, 3}), cardsOfRanks({R5}, {0, 1, 2, 3}),
         0},
        {"four on a single 3", cardsOfRanks({R9}, {0, 1, 2, 3}), {0}, -1},
        {"single 2 on a four", {51}, cardsOfRanks({R9}, {0, 1, 2, 3}), 0},
        {"run on an ordinary pair", pairRun(R3, R6), {40, 41}, -1},
        {"four on an ordinary pair", cardsOfRanks({R9}, {0, 1, 2, 3}), {40, 41}, -1},
        {"triple of 2s on a single 2", {48, 49, 50}, {51}, -1},
        {"four on a triple of 2s", cardsOfRanks({R9}, {0, 1, 2, 3}), {48, 49, 50}, -1},
        {"ordinary single on a single 2", {47}, {51}, 0},
        {"ordinary pair on a pair of 2s", {46, 47}, {48, 49}, 0},
        {"pair of 2s on an ordinary pair", {48, 49}, {46, 47}, 2},
        {"pair on a single", {46, 47}, {45}, -1},
        {"straight of 5 on a straight of 4", straight(R4, R8), straight(R3, R6), -1},
        {"triple on triple", {20, 21, 22}, {17, 18, 19}, 2},
    };
    for (const ChopRow& row : rows) {
        EXPECT_EQ(TL::compareHandCombine(play(row.play), play(row.table)), row.expected)
            << row.what;
    }
}

TEST(ComparisonTest, IdenticalRecordsAndNone) {
    const TLCombineInfo none{};
    const TLCombineInfo single = play({20});
    // A record compared with itself answers 1, so a caller that looks for 2 does not take a repeat
    // of the table's play as beating it.
    EXPECT_EQ(TL::compareHandCombine(single, single), 1);
    EXPECT_EQ(TL::compareHandCombine(play(kRun4), play(kRun4)), 1);
    // Two empty records count as identical and give 1, although NONE against a real play gives -1
    // in both directions.
    EXPECT_EQ(TL::compareHandCombine(none, none), 1);
    EXPECT_EQ(TL::compareHandCombine(none, single), -1);
    EXPECT_EQ(TL::compareHandCombine(single, none), -1);
    EXPECT_EQ(TL::compareHandCombine(none, play(kSingleTwo)), -1);
    EXPECT_EQ(TL::compareHandCombine(none, play(kPairOfTwos)), -1);
}

// A record that carries cards that are no cards, or repeats, beats nothing and is beaten by
// nothing, whatever type it claims.
TEST(ComparisonTest, RecordsWithMalformedCardsAreNotComparable) {
    // The records are filled in by hand, so the type and count claim a play that the cards do not
    // support. One bad card is enough: {-4, 49} holds a real 2 next to a value below 0. The value
    // 52 is the first one past the last card, 51.
    const std::vector<TLCombineInfo> bad = {
        {1, 1, {60}},
        {1, 1, {-1}},
        {2, 1, {51, 51}},
        {5, 1, {3, 3, 3, 3}},
        {6, 3, {99, 98, 97, 96, 95, 94}},
        {1, 1, {52}},
        {2, 1, {-4, 49}},
    };
    // Covers the weakest and the strongest single and the kinds that chop, so that a bad record is
    // tried where a chop rule could let it through.
    const std::vector<TLCombineInfo> good = {play({0}),   play({51}),  play(kPairOfTwos),
                                             play(kFour), play(kRun3), play(kRun4)};
    for (const TLCombineInfo& b : bad) {
        for (const TLCombineInfo& g : good) {
            EXPECT_EQ(TL::compareHandCombine(b, g), -1);
            EXPECT_EQ(TL::compareHandCombine(g, b), -1);
        }
        // The check of the cards has to come before the check for identical records. With the
        // order swapped, a malformed record compared with itself would give 1, as a proper one
        // does.
        EXPECT_EQ(TL::compareHandCombine(b, b), -1);
    }
    // What a malformed play message turns into: NONE, which beats nothing.
    for (const V& cards : {V{51, 51}, V{60}, V{48, 49, 50, 50}}) {
        const TLCombineInfo c = TL::getHighestTienLenCombination(cards);
        for (const TLCombineInfo& g : good) {
            EXPECT_NE(TL::compareHandCombine(c, g), 2);
        }
    }
}

// Over a pool of seeded random plays: the result matches the rules, a play that beats another is
// never beaten back by it, the same shape always orders, and the chops beat what the table says.
TEST(ComparisonTest, SeededRandomPlaysFollowTheRules) {
    // The fixed seed lets a failing pair come up again on the next run with the same standard
    // library.
    std::mt19937 rng(4242);
    std::vector<TLCombineInfo> pool = randomPlays(rng, 700);
    // The random plays may miss some bomb pairings, so the eleven named plays are added to make
    // sure that each of them meets the others.
    for (const V& extra : {kSingleTwo, kSingleTwoHigh, kPairOfTwos, kPairOfTwosHigh, kFour,
                           kFourHigh, kRun3, kRun3High, kRun4, kRun4High, kRun5}) {
        pool.push_back(play(extra));
    }
    // Counts the winning pairs, so that the test can tell at the end whether the pool was varied
    // enough.
    long beats = 0;
    // Walks over the ordered pairs of the pool, so a pair is seen from both sides and a play also
    // meets itself.
    for (const TLCombineInfo& a : pool) {
        ASSERT_EQ(TL::compareHandCombine(a, a), 1);
        for (const TLCombineInfo& b : pool) {
            const int ab = TL::compareHandCombine(a, b);
            const int ba = TL::compareHandCombine(b, a);
            ASSERT_EQ(ab, expectedCompare(a, b))
                << ::testing::PrintToString(a.cards) << " on " << ::testing::PrintToString(b.cards);
            // Two plays that beat each other would let a trick go round between the same cards
            // without end.
            if (ab == 2) {
                ASSERT_NE(ba, 2);
                ++beats;
            }
            // The category is part of the shape because type and count alone put an ace and a 2
            // together: both are {1, 1}. The answers 1 and 1 are allowed since the pool can hold
            // the same play twice.
            if (a.type == b.type && a.count == b.count && chopCategory(a) == chopCategory(b)) {
                // One shape: a strict order by cards.
                ASSERT_TRUE((ab == 2 && ba == 0) || (ab == 0 && ba == 2) || (ab == 1 && ba == 1));
            }
            // Fails in one case: both plays are outside the chop categories and the special
            // comparison still gives something other than -1. Ordinary plays must be left to the
            // normal comparison.
            ASSERT_EQ(TL::compareSpecialHandCombine(a, b) == -1 || chopCategory(a) != Chop::Other ||
                          chopCategory(b) != Chop::Other,
                      true);
        }
    }
    // Without this floor, a pool of plays that hardly ever beat one another would pass the checks
    // above while testing little.
    EXPECT_GT(beats, 1000);
}
