// Recognition of combinations, the run and rank-group building blocks, the highest play of a
// pool and the longest run of a hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "rules/game_rule_helper.h"
#include "rules/support/rules_reference.h"
#include "rules/tien_len_game_rule_helper.h"

using V = std::vector<int>;
using TL = TienLenGameRuleHelper;
using namespace rulesref;

namespace {

// The expected record is compared as a whole: type, count and the cards in their order, strongest
// first.
struct RecognitionRow {
    const char* what;
    V cards;
    TLCombineInfo expected;
};

}  // namespace

// The types are 1 single, 2 pair, 3 triple, 4 straight, 5 four of a kind and 6 run of pairs. The
// count is the number of ranks in a straight, the number of pairs in a run, and 1 for the others.
TEST(RecognitionTest, TableOfPlays) {
    // A play has to use up the cards given. {0, 1, 2, 3, 4, 5} holds a four and a pair, yet it is
    // NONE, because no single type covers the six cards. A 2 does not extend a run either, so 40,
    // 44, 48 (K, A, 2) fails although the ranks 10, 11, 12 are consecutive.
    const std::vector<RecognitionRow> rows = {
        {"single", {0}, {1, 1, {0}}},
        {"empty", {}, kNone},
        {"pair of 4s", {4, 5}, {2, 1, {5, 4}}},
        {"two ranks", {4, 9}, kNone},
        {"three 3s", {0, 1, 2}, {3, 1, {2, 1, 0}}},
        {"four 3s", {0, 1, 2, 3}, {5, 1, {3, 2, 1, 0}}},
        {"straight 3-4-5", {0, 4, 8}, {4, 3, {8, 4, 0}}},
        {"K-A-2", {40, 44, 48}, kNone},
        {"pair and a card", {0, 1, 4}, kNone},
        {"3 to A", straight(R3, RA), {4, 12, sortedDesc(straight(R3, RA))}},
        {"3 to 2", straight(R3, R2), kNone},
        {"run of 3 pairs", {0, 1, 4, 5, 8, 9}, {6, 3, {9, 8, 5, 4, 1, 0}}},
        {"K-A-2 pairs", {40, 41, 44, 45, 48, 49}, kNone},
        {"two pairs", {0, 1, 4, 5}, kNone},
        {"four 3s and a pair", {0, 1, 2, 3, 4, 5}, kNone},
        {"pairs with a gap", concat({pairOf(R3), pairOf(R4), pairOf(R6)}), kNone},
        {"run of 6 pairs", pairRun(R5, R10), {6, 6, sortedDesc(pairRun(R5, R10))}},
        {"pair of 2s and pair of aces", concat({pairOf(RA), pairOf(R2)}), kNone},
        {"full house", concat({cardsOfRanks({R7}, {0, 1, 2}), pairOf(R9)}), kNone},
        {"triple of 2s", {48, 50, 51}, {3, 1, {51, 50, 48}}},
        {"pair of 2s", {49, 51}, {2, 1, {51, 49}}},
    };
    for (const RecognitionRow& row : rows) {
        EXPECT_EQ(TL::getHighestTienLenCombination(row.cards), row.expected) << row.what;
        // The input order does not matter.
        V reversed(row.cards.rbegin(), row.cards.rend());
        // The expected record stays the same, so the cards of the result must be put in order by
        // the recogniser and not taken over from the input.
        EXPECT_EQ(TL::getHighestTienLenCombination(reversed), row.expected) << row.what;
    }
}

// Indexes may come from a play message: out of range or repeated cards form nothing.
TEST(RecognitionTest, MalformedListsAreNone) {
    // Several lists would look like a play if only card / 4 were used: 60 and 61 share the
    // quotient 15 like a pair, and -4, 0, 4 give -1, 0, 1 like a straight. The smallest int is
    // written as -2147483647 - 1 because 2147483648 does not fit an int, so its negation is not an
    // int literal.
    const std::vector<V> lists = {
        {-1},          {52},
        {60, 61},      {5, 5},
        {0, 0, 0},     {0, 1, 2, 2},
        {0, 4, 8, 8},  {0, 4, -4},
        {-4, 0, 4},    {1000},
        {0, 4, 8, 52}, {0, 1, 4, 5, 8, 8},
        {2147483647},  {-2147483647 - 1, 0},
    };
    for (const V& cards : lists) {
        EXPECT_EQ(TL::getHighestTienLenCombination(cards), kNone)
            << ::testing::PrintToString(cards);
        // The building blocks are public and can be called without the recogniser in front of
        // them, so each one has to turn the bad list away by itself.
        EXPECT_EQ(TL::getHighestPossibleTLHighCard(cards).type, -1);
        EXPECT_EQ(TL::getHighestPossibleTLPairs(cards).type, -1);
        EXPECT_EQ(TL::getHighestPossibleTLStraight(cards).type, -1);
        EXPECT_EQ(TL::getHighestPossibleTLStraightPairs(cards).type, -1);
        EXPECT_EQ(TL::getHighestPossibleTLThreeOfAKind(cards).type, -1);
        EXPECT_EQ(TL::getHighestPossibleTLFourOfAKind(cards).type, -1);
    }
}

// Goes through the 52 singles, 1326 pairs and 22100 triples of cards, so nothing at these sizes is
// left to chance.
TEST(RecognitionTest, EverySetOfOneTwoAndThreeCards) {
    // Counts the recognised sets of three cards only; it gives a check against a number worked out
    // by hand, independent of classify.
    int recognised = 0;
    for (int a = 0; a < 52; ++a) {
        ASSERT_EQ(TL::getHighestTienLenCombination({a}), (TLCombineInfo{1, 1, {a}}));
        // Starting above the previous card keeps a < b < c, so a set is visited once and the final
        // count is exact.
        for (int b = a + 1; b < 52; ++b) {
            ASSERT_EQ(TL::getHighestTienLenCombination({a, b}), classify({a, b})) << a << " " << b;
            ASSERT_EQ(TL::getHighestTienLenCombination({b, a}), classify({a, b}));
            for (int c = b + 1; c < 52; ++c) {
                // The cards go in as c, a, b, neither ascending nor descending, so a recogniser
                // that expects sorted input would fail here.
                const TLCombineInfo got = TL::getHighestTienLenCombination({c, a, b});
                ASSERT_EQ(got, classify({a, b, c})) << a << " " << b << " " << c;
                recognised += got.type != -1 ? 1 : 0;
            }
        }
    }
    // 13 * 4 triples, and 10 straights of three ranks (3..A) with 64 suit choices each.
    EXPECT_EQ(recognised, 13 * 4 + 10 * 64);
}

TEST(RecognitionTest, SeededRandomSetsMatchTheRulesAndUseEveryCard) {
    std::mt19937 rng(20240601);
    // Indexed by type, 1 to 6; slot 0 stays empty.
    int byType[7] = {};
    for (int i = 0; i < 60000; ++i) {
        // A random set of many cards is almost never a play, so the even rounds draw something
        // close to one. The odd rounds draw 1 to 13 cards at random and mostly exercise the
        // rejections.
        const V cards = (i % 2 == 0)
                            ? randomPlayLike(rng)
                            : randomSet(rng, std::uniform_int_distribution<int>(1, 13)(rng));
        const TLCombineInfo got = TL::getHighestTienLenCombination(cards);
        ASSERT_EQ(got, classify(cards)) << ::testing::PrintToString(cards);
        // NONE has the type -1, which must not be used as an index into byType, and it has no
        // front card to look at.
        if (got.type != -1) {
            // A recognised play holds exactly the given cards, its strongest card first.
            V a = got.cards;
            V b = cards;
            // Both copies are sorted because the result is in play order and the input in random
            // order; here just the set of cards matters.
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            ASSERT_EQ(a, b);
            ASSERT_EQ(got.cards.front(), *std::max_element(cards.begin(), cards.end()));
            ++byType[got.type];
        }
    }
    // The generator reaches every playable type.
    for (int type = 1; type <= 6; ++type) {
        // Guards the generator: if a type almost stopped appearing, the comparison above would go
        // on passing without testing it.
        EXPECT_GT(byType[type], 100) << type;
    }
}

// The count is 1 for cards of one rank however many there are; it is not the number of cards. A
// caller that compares counts relies on this.
TEST(RecognitionTest, CountRule) {
    EXPECT_EQ(TL::getHighestTienLenCombination({7}).count, 1);
    EXPECT_EQ(TL::getHighestTienLenCombination({6, 7}).count, 1);
    EXPECT_EQ(TL::getHighestTienLenCombination({5, 6, 7}).count, 1);
    EXPECT_EQ(TL::getHighestTienLenCombination({4, 5, 6, 7}).count, 1);
    EXPECT_EQ(TL::getHighestTienLenCombination(straight(R5, R9)).count, 5);
    EXPECT_EQ(TL::getHighestTienLenCombination(pairRun(R5, R8)).count, 4);
    // Several pairs are reported with the pair type and their number.
    EXPECT_EQ(TL::getHighestPossibleTLPairs(concat({pairOf(R3), pairOf(R9), pairOf(RK)})),
              (TLCombineInfo{2, 3, {43, 42, 27, 26, 3, 2}}));
    // Two pairs are refused here, while the function for several pairs reports them with their
    // number.
    EXPECT_EQ(TL::getHighestPossibleTLOnePair(concat({pairOf(R3), pairOf(R9)})).type, -1);
    EXPECT_EQ(TL::getHighestPossibleTLOnePair({8, 10}), (TLCombineInfo{2, 1, {10, 8}}));
}

// The second argument is the wanted number of ranks and the third allows wrapping. The result runs
// from the strongest card down.
TEST(RunFinderTest, HighestRunOfAGivenLength) {
    // Ranks 0 to 3 hold two runs of three, 3-4-5 and 4-5-6. The higher one is returned, hence 12,
    // 8, 4 and not 8, 4, 0.
    EXPECT_EQ(TL::getHighestPossibleStraight({0, 4, 8, 12}, 3, false), (V{12, 8, 4}));
    EXPECT_EQ(TL::getHighestPossibleStraight({0, 4, 8, 12}, 4, false), (V{12, 8, 4, 0}));
    // Four ranks cannot give a run of five, and the answer is empty rather than the longest run
    // there is.
    EXPECT_TRUE(TL::getHighestPossibleStraight({0, 4, 8, 12}, 5, false).empty());
    // The strongest card of each rank; the 2s never join.
    EXPECT_EQ(TL::getHighestPossibleStraight({40, 41, 44, 47, 48, 36}, 3, false), (V{47, 41, 36}));
    EXPECT_TRUE(TL::getHighestPossibleStraight({40, 44, 48}, 3, false).empty());
    // Fewer cards than the length.
    EXPECT_TRUE(TL::getHighestPossibleStraight({0, 4}, 3, false).empty());
    // Wrapping lets the ace stand below the 3.
    EXPECT_EQ(TL::getHighestPossibleStraight({0, 4, 44}, 3, true), (V{4, 0, 44}));
    // The same cards without wrapping: the ace is rank 11 and far from the 3 and 4, so just two
    // neighbours remain.
    EXPECT_TRUE(TL::getHighestPossibleStraight({0, 4, 44}, 3, false).empty());
    // Lengths no run can have.
    EXPECT_TRUE(TL::getHighestPossibleStraight(straight(R3, RA), 14, false).empty());
    // A length of zero or below must give an empty list and must not walk out of the rank table.
    EXPECT_TRUE(TL::getHighestPossibleStraight(straight(R3, RA), 0, false).empty());
    EXPECT_TRUE(TL::getHighestPossibleStraight(straight(R3, RA), -3, false).empty());
}

// The picker groups cards by rank. After the two tables come the group size, the number of groups
// and whether a rank must hold exactly that many cards. The pool has four 3s, three 8s, two kings
// and one 2.
TEST(RankGroupPickerTest, SizesGroupsAndExactness) {
    const V cards = {0, 1, 2, 3, 20, 21, 22, 40, 41, 49};
    // The two tables must come from the same cards: one tells which cards are there, the other how
    // many a rank has.
    const V flags = GameRuleHelper::initListCardFlagAndCount(cards);
    const V counts = GameRuleHelper::initListCardRankAndCount(cards);
    // Exactly two: only the kings.
    EXPECT_EQ(TL::getHighestSameSuitCards(flags, counts, 2, 1, true), (V{41, 40}));
    // At least two, one group: the two strongest of the highest such rank.
    EXPECT_EQ(TL::getHighestSameSuitCards(flags, counts, 2, 1, false), (V{41, 40}));
    // The kings come first by rank but are only two, so the search goes down to the three 8s.
    EXPECT_EQ(TL::getHighestSameSuitCards(flags, counts, 3, 1, false), (V{22, 21, 20}));
    // Several groups, not exact: a rank with more cards than size gives more while it fits.
    EXPECT_EQ(TL::getHighestSameSuitCards(flags, counts, 3, 2, false), (V{22, 21, 20, 3, 2, 1}));
    // Three groups of two leave room for six cards. The kings take two, the 8s give all three of
    // theirs, and one place is left, which goes to the strongest 3, card 3.
    EXPECT_EQ(TL::getHighestSameSuitCards(flags, counts, 2, 3, false), (V{41, 40, 22, 21, 20, 3}));
    EXPECT_EQ(TL::getHighestSameSuitCards(flags, counts, 4, 1, true), (V{3, 2, 1, 0}));
    // Zero groups leave no room, so the four 3s that would fit are not returned.
    EXPECT_TRUE(TL::getHighestSameSuitCards(flags, counts, 4, 0, true).empty());
    // Short tables are read as far as they go.
    EXPECT_TRUE(TL::getHighestSameSuitCards({}, {}, 2, 1, false).empty());
}

TEST(LegalityTest, SelectionMustComeFromTheHand) {
    const V hand = {0, 9, 17, 51};
    // An empty selection is legal, as it holds no card that is missing from the hand. Whether it
    // is a valid play is a different question.
    EXPECT_TRUE(TL::isPlayCardLegal(hand, {}));
    // The order of the selection is free; it need not follow the order of the hand.
    EXPECT_TRUE(TL::isPlayCardLegal(hand, {51, 0}));
    EXPECT_FALSE(TL::isPlayCardLegal(hand, {51, 1}));
    EXPECT_FALSE(TL::isPlayCardLegal(hand, {-1}));
    EXPECT_FALSE(TL::isPlayCardLegal({}, {3}));
}

TEST(HighestInRoomTest, SinglesPairsAndTriplesOfAPool) {
    // A pair needs a rank with exactly two cards in the pool. The three kings 40, 41, 42 are
    // passed over and the queens 37, 36 are the answer, though the kings rank higher.
    EXPECT_EQ(TL::getHighestPossibleCombinationInRoom(2, {40, 41, 42, 36, 37}),
              (TLCombineInfo{2, 1, {37, 36}}));
    EXPECT_EQ(TL::getHighestPossibleCombinationInRoom(3, {40, 41, 42, 36, 37}),
              (TLCombineInfo{3, 1, {42, 41, 40}}));
    EXPECT_EQ(TL::getHighestPossibleCombinationInRoom(1, {40, 8, 50, 36}),
              (TLCombineInfo{1, 1, {50}}));
    EXPECT_EQ(TL::getHighestPossibleCombinationInRoom(1, {}), kNone);
    // Four kings are not broken up into a pair, by the same exact count.
    EXPECT_EQ(TL::getHighestPossibleCombinationInRoom(2, {40, 41, 42, 43}), kNone);
    EXPECT_EQ(TL::getHighestPossibleCombinationInRoom(3, {0, 1}), kNone);
    // Runs are not searched for here: type 4 gives NONE even with a straight of seven in the pool.
    EXPECT_EQ(TL::getHighestPossibleCombinationInRoom(4, straight(R3, R9)), kNone);
    EXPECT_EQ(TL::getHighestPossibleCombinationInRoom(0, {3}), kNone);
    // Values that are no card are not in the pool.
    EXPECT_EQ(TL::getHighestPossibleCombinationInRoom(1, {-1, 60, 4}), (TLCombineInfo{1, 1, {4}}));
    // A repeated value counts as one card, so 5 twice is no pair.
    EXPECT_EQ(TL::getHighestPossibleCombinationInRoom(2, {5, 5}), kNone);
}

TEST(LongestRunTest, EdgeCases) {
    // 3-4 and 8-9 are equally long, and the tie goes to the higher run.
    EXPECT_EQ(TL::getLongestPossibleStraight({0, 4, 20, 24}), (V{20, 24}));
    EXPECT_TRUE(TL::getLongestPossibleStraight({0, 8, 16}).empty());
    // With no two neighbouring ranks the ace is returned alone. The list before, without an ace,
    // gives an empty result, so a caller can get a length of 1 or 0 but not a lone lower card.
    EXPECT_EQ(TL::getLongestPossibleStraight({0, 8, 44}), (V{44}));
    EXPECT_TRUE(TL::getLongestPossibleStraight({}).empty());
    // The 2s take no part, not even as a single card in the way the ace does.
    EXPECT_TRUE(TL::getLongestPossibleStraight({48, 49, 50, 51}).empty());
    // The strongest card per rank, ascending; the run may start above the 3.
    EXPECT_EQ(TL::getLongestPossibleStraight({4, 5, 8, 15, 12, 40}), (V{5, 8, 15}));
    EXPECT_EQ(TL::getLongestPossibleStraight(straight(R3, RA, 2)), straight(R3, RA, 2));
    // A run that reaches the ace.
    EXPECT_EQ(TL::getLongestPossibleStraight({0, 36, 40, 44, 48}), (V{36, 40, 44}));
    // Values that are no card are skipped and the rest is still searched, unlike in the
    // recogniser, where one bad value spoils the list.
    EXPECT_EQ(TL::getLongestPossibleStraight({-1, 99, 0, 4}), (V{0, 4}));
}

// The longest run is what the match engine counts when it deals again (8 or more cards).
TEST(LongestRunTest, SeededHandsAgreeWithAPlainScan) {
    std::mt19937 rng(77);
    for (int i = 0; i < 20000; ++i) {
        const V hand = randomHand(rng);
        // Ranks 0 to 11, from the 3 to the ace. The 2s (cards 48 and up) are left out because they
        // cannot be part of a run.
        bool present[12] = {};
        for (int c : hand) {
            if (c < 48) {
                present[c / 4] = true;
            }
        }
        int bestLength = 0;
        int bestTop = -1;
        for (int top = 0; top < 12; ++top) {
            int length = 0;
            // Counts downwards from top. The test length <= top comes first and keeps the index
            // from falling below 0.
            while (length <= top && present[top - length]) {
                ++length;
            }
            // Using >= while top climbs lets a later run of equal length replace the earlier one.
            // For {0, 4, 20, 24} the run ending at rank 1 is replaced by the one ending at rank 6.
            if (length >= bestLength && length > 0) {
                bestLength = length;
                bestTop = top;
            }
        }
        const V got = TL::getLongestPossibleStraight(hand);
        // A best length of 1 means isolated ranks, which are no run, so the helper's special
        // answer for the ace applies.
        if (bestLength < 2) {
            // No two consecutive ranks: the strongest ace when there is one.
            V aces;
            for (int c : hand) {
                if (c / 4 == RA) {
                    aces.push_back(c);
                }
            }
            ASSERT_EQ(got, aces.empty() ? V{} : V{*std::max_element(aces.begin(), aces.end())});
            continue;
        }
        ASSERT_EQ(static_cast<int>(got.size()), bestLength) << ::testing::PrintToString(hand);
        ASSERT_EQ(got.back() / 4, bestTop);
        for (std::size_t k = 0; k < got.size(); ++k) {
            // The run ascends from its lowest rank. With bestTop 6 and bestLength 2 the ranks must
            // be 5 and then 6.
            ASSERT_EQ(got[k] / 4, bestTop - bestLength + 1 + static_cast<int>(k));
            ASSERT_NE(std::find(hand.begin(), hand.end(), got[k]), hand.end());
        }
    }
}
