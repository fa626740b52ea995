// Runs of pairs and fours left in a hand (penalties, re-deals, chops of a 2) and the record sorts.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "rules/support/rules_reference.h"
#include "rules/tien_len_game_rule_helper.h"

using V = std::vector<int>;
using TL = TienLenGameRuleHelper;
using namespace rulesref;

// Each expected record reads type, count, cards: type 6 is a run of pairs and count is its number
// of pairs, with the cards strongest first.
TEST(BombDecompositionTest, RunsOfPairs) {
    EXPECT_EQ(TL::getAllTLStraightPairs(pairRun(R3, R6)),
              (std::vector<TLCombineInfo>{{6, 4, sortedDesc(pairRun(R3, R6))}}));
    // Long runs are cut from the strong end, four pairs at a time. Seven pairs, 3 to 9, give
    // 6-7-8-9 first and leave 3-4-5 as a run of three.
    EXPECT_EQ(TL::getAllTLStraightPairs(pairRun(R3, R9)),
              (std::vector<TLCombineInfo>{{6, 4, sortedDesc(pairRun(R6, R9))},
                                          {6, 3, sortedDesc(pairRun(R3, R5))}}));
    // Six pairs are not split three and three. The top four, 5 to 8, go first, and the pairs of 3s
    // and 4s left over are too short to be reported.
    EXPECT_EQ(TL::getAllTLStraightPairs(pairRun(R3, R8)),
              (std::vector<TLCombineInfo>{{6, 4, sortedDesc(pairRun(R5, R8))}}));
    // Four 6s give two heads; the first cut takes the stronger pair of 6s.
    const V hand = concat({pairRun(R3, R5), cardsOfRanks({R6}, {0, 1, 2, 3}), pairOf(R7, 1, 0)});
    // The 6s are 12 to 15. The cut takes 17 16, then 15 14, then 9 8 and 5 4. What stays, 13 12
    // and the pair of 3s, has no neighbouring pairs, so one record comes back.
    EXPECT_EQ(TL::getAllTLStraightPairs(hand),
              (std::vector<TLCombineInfo>{{6, 4, {17, 16, 15, 14, 9, 8, 5, 4}}}));
    // K, A and 2 are consecutive ranks, but a 2 may not be part of a run, which leaves two pairs.
    EXPECT_TRUE(TL::getAllTLStraightPairs(concat({pairOf(RK), pairOf(RA), pairOf(R2)})).empty());
    EXPECT_TRUE(TL::getAllTLStraightPairs({}).empty());
    // Two separate runs.
    EXPECT_EQ(TL::getAllTLStraightPairs(concat({pairRun(R3, R5, 3, 2), pairRun(R9, RJ, 1, 0)})),
              (std::vector<TLCombineInfo>{{6, 3, sortedDesc(pairRun(R9, RJ, 1, 0))},
                                          {6, 3, sortedDesc(pairRun(R3, R5, 3, 2))}}));
}

TEST(BombDecompositionTest, Fours) {
    const V hand =
        concat({cardsOfRanks({R7}, {2, 0, 3, 1}), {1}, cardsOfRanks({R2}, {1, 3, 0, 2})});
    // The suits go in shuffled, yet the cards come out in descending order and the 2s (48 to 51)
    // come before the 7s (16 to 19). The lone card 1 is ignored.
    EXPECT_EQ(TL::getAllTLFourOfAKind(hand),
              (std::vector<TLCombineInfo>{{5, 1, {51, 50, 49, 48}}, {5, 1, {19, 18, 17, 16}}}));
    EXPECT_TRUE(TL::getAllTLFourOfAKind(cardsOfRanks({R7}, {0, 1, 2})).empty());
    // Values that are no card, and repeats, make no four.
    EXPECT_TRUE(TL::getAllTLFourOfAKind({16, 16, 17, 18, -1, 60}).empty());
    // A repeated value is one card, so 0, 0 is a single 3 and not a pair.
    EXPECT_TRUE(TL::getAllTLStraightPairs({0, 0, 4, 4, 8, 8}).empty());
}

// Over seeded hands: every reported bomb is a real play of the hand, no card is used twice
// except that a four of a kind may serve as two pairs, and no four and no run of 3 pairs is left
// over.
TEST(BombDecompositionTest, SeededHandsGiveRealBombs) {
    std::mt19937 rng(606);
    int runs = 0;
    for (int i = 0; i < 20000; ++i) {
        const V hand = randomHand(rng);
        // Cards per rank: x / 4 gives 0 for a 3 up to 12 for a 2.
        std::array<int, 13> c{};
        for (int x : hand) {
            ++c[x / 4];
        }
        // Shared by all runs of one hand, so a card that turns up in two different runs is caught
        // as well as a repeat inside one run.
        V used;
        for (const TLCombineInfo& run : TL::getAllTLStraightPairs(hand)) {
            // The recogniser must return the very same record, which checks type, count and card
            // order together.
            ASSERT_EQ(TL::getHighestTienLenCombination(run.cards), run);
            ASSERT_TRUE(run.count == 3 || run.count == 4);
            for (int x : run.cards) {
                ASSERT_NE(std::find(hand.begin(), hand.end(), x), hand.end());
                ASSERT_EQ(std::find(used.begin(), used.end(), x), used.end());
                used.push_back(x);
            }
            ++runs;
        }
        // Nothing cut leaves three consecutive pair ranks among the heads that remain.
        std::array<int, 13> left = c;
        for (int x : used) {
            --left[x / 4];
        }
        // The last start is Q (Q, K, A). Going one further would count the 2s, which never join a
        // run, and fail on good results.
        for (int r = 0; r + 2 <= RA; ++r) {
            const bool three = left[r] >= 2 && left[r + 1] >= 2 && left[r + 2] >= 2;
            ASSERT_FALSE(three) << ::testing::PrintToString(hand);
        }
        const auto fours = TL::getAllTLFourOfAKind(hand);
        // Counted from c, not from left: a four whose cards were also cut into runs must still be
        // reported.
        int expectedFours = 0;
        for (int r = 12; r >= 0; --r) {
            expectedFours += c[r] == 4 ? 1 : 0;
        }
        ASSERT_EQ(static_cast<int>(fours.size()), expectedFours);
        for (std::size_t k = 0; k < fours.size(); ++k) {
            ASSERT_EQ(TL::getHighestTienLenCombination(fours[k].cards), fours[k]);
            if (k > 0) {
                // Strictly falling first cards mean strongest rank first and no rank reported
                // twice.
                ASSERT_GT(fours[k - 1].cards.front(), fours[k].cards.front());
            }
        }
    }
    // Guards against an empty test: without runs, the checks in the loop above would pass unseen.
    EXPECT_GT(runs, 1000);
}

TEST(CombineRecordSortTest, AscendingAndDescending) {
    std::vector<TLCombineInfo> records = {
        {2, 1, {30, 29}},
        {1, 1, {40}},
        {2, 1, {}},
        {1, 1, {3}},
        {6, 3, {9, 8, 5, 4, 1, 0}},
        {2, 1, {12, 13}},
        {6, 4, {17, 16, 13, 12, 9, 8, 5, 4}},
    };
    // Lower types come first, and within type 1 the card 3 comes before 40. The record without
    // cards lands after the other records of its type and must not be read for a first card.
    TL::sortTLCombineInfoASC(&records);
    EXPECT_EQ(records, (std::vector<TLCombineInfo>{{1, 1, {3}},
                                                   {1, 1, {40}},
                                                   {2, 1, {12, 13}},
                                                   {2, 1, {30, 29}},
                                                   {2, 1, {}},
                                                   {6, 3, {9, 8, 5, 4, 1, 0}},
                                                   {6, 4, {17, 16, 13, 12, 9, 8, 5, 4}}}));
    // Descending is the exact reverse, so the record without cards now leads its type.
    TL::sortTLCombineInfoDESC(&records);
    EXPECT_EQ(records, (std::vector<TLCombineInfo>{{6, 4, {17, 16, 13, 12, 9, 8, 5, 4}},
                                                   {6, 3, {9, 8, 5, 4, 1, 0}},
                                                   {2, 1, {}},
                                                   {2, 1, {30, 29}},
                                                   {2, 1, {12, 13}},
                                                   {1, 1, {40}},
                                                   {1, 1, {3}}}));
    // A null list is accepted and ignored by both sorts.
    TL::sortTLCombineInfoASC(nullptr);
    TL::sortTLCombineInfoDESC(nullptr);

    // A consistent order for any records, so the sort is well defined.
    std::mt19937 rng(5);
    std::vector<TLCombineInfo> many;
    for (int i = 0; i < 500; ++i) {
        TLCombineInfo r{std::uniform_int_distribution<int>(1, 3)(rng),
                        std::uniform_int_distribution<int>(1, 4)(rng),
                        {}};
        // Indexes divisible by 7, 72 of the 500, stay without cards. With just 12 combinations of
        // type and count, equal records are certain, so the comparison also has to cope with ties.
        if (i % 7 != 0) {
            r.cards.push_back(std::uniform_int_distribution<int>(0, 51)(rng));
        }
        many.push_back(r);
    }
    TL::sortTLCombineInfoDESC(&many);
    for (std::size_t k = 1; k < many.size(); ++k) {
        ASSERT_GE(many[k - 1].type, many[k].type);
    }
}
