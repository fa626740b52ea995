// Card numbering, conversions between the server and client numberings, card-list helpers and
// count tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include "engine/base/random.h"
#include "rules/card_index_converter.h"
#include "rules/game_rule_helper.h"
#include "rules/svr_card.h"
#include "rules/tien_len_game_rule_helper.h"

using V = std::vector<int>;
using TL = TienLenGameRuleHelper;

namespace {

// Count tables asked for while the program's files are still being initialised, before the
// rule library's own statics may exist.
const V kEarlyFlags = GameRuleHelper::initListCardFlagAndCount({3, 51});
// 3 has rank 0 and suit 3, 51 has rank 12 and suit 3. The rank table thus has a 1 at each end, and
// the suit table has a 2 in its last place.
const V kEarlyRanks = GameRuleHelper::initListCardRankAndCount({3, 51});
const V kEarlySuits = GameRuleHelper::initListCardSuitAndCount({3, 51});

}  // namespace

// The server numbering starts at the 3s and ends with the 2s, the client numbering starts with the
// 2s. The step between them is one rank: client = (server + 4) % 52, so 47 gives 51 and 48 wraps
// round to 0. -1 stays -1.
TEST(CardIndexConverterTest, SingleValuesBothWays) {
    struct Row {
        int server;
        int client;
    };
    // 3 of spades, strongest ace, weakest 2, strongest 2.
    for (const Row& row : {Row{0, 4}, Row{47, 51}, Row{48, 0}, Row{51, 3}, Row{-1, -1}}) {
        EXPECT_EQ(CardIndexConverter::convertServerIndexToClientIndex(row.server), row.client);
        EXPECT_EQ(CardIndexConverter::convertClientIndexToServerIndex(row.client), row.server);
    }
    // Both sides of the wrap: client 0 to 3 are the 2s at the top of the server numbering, and
    // client 4 is its first card.
    EXPECT_EQ(CardIndexConverter::convertClientIndexToServerIndex(0), 48);
    EXPECT_EQ(CardIndexConverter::convertClientIndexToServerIndex(3), 51);
    EXPECT_EQ(CardIndexConverter::convertClientIndexToServerIndex(4), 0);
}

TEST(CardIndexConverterTest, EveryCardRoundTripsAndTheSuitIsKept) {
    // Collects the results: 52 different values within 0 to 51 prove that no two cards share a
    // client index.
    std::set<int> clients;
    for (int t = 0; t < 52; ++t) {
        const int g = CardIndexConverter::convertServerIndexToClientIndex(t);
        ASSERT_GE(g, 0);
        ASSERT_LT(g, 52);
        // A shift by whole ranks is a multiple of 4 and so cannot change the suit.
        EXPECT_EQ(g % 4, t % 4);
        EXPECT_EQ(CardIndexConverter::convertClientIndexToServerIndex(g), t);
        clients.insert(g);
    }
    EXPECT_EQ(clients.size(), 52u);
}

// Indexes from messages may be anything: nothing outside 0..51 becomes a real card.
TEST(CardIndexConverterTest, ValuesThatAreNoCardStayInvalidEverywhere) {
    // Without a range check the arithmetic would turn several of these into cards: (52 + 4) % 52
    // is 4, and -2 + 4 is 2. The last value is the smallest int, written as a difference because
    // 2147483648 does not fit an int literal.
    const V bad = {-1, -2, -5, 52, 53, 56, 100, -52, 2147483647, -2147483647 - 1};
    for (int v : bad) {
        EXPECT_EQ(CardIndexConverter::convertServerIndexToClientIndex(v), -1) << v;
        EXPECT_EQ(CardIndexConverter::convertClientIndexToServerIndex(v), -1) << v;
    }
    // The same list is read in both directions: as client values 4 and 0 become 0 and 48, as
    // server values they become 8 and 4. Bad values keep their place as -1, so positions still
    // match the input.
    const V mixed = {4, -1, 60, 0, -7};
    EXPECT_EQ(CardIndexConverter::convertClientIndexesToServerIndexes(mixed),
              (V{0, -1, -1, 48, -1}));
    EXPECT_EQ(CardIndexConverter::convertServerIndexesToClientIndexes(mixed),
              (V{8, -1, -1, 4, -1}));
    // The rule helper's list conversion keeps -1 as -1 too (it never becomes the ace 47).
    EXPECT_EQ(TL::convertGlobalCardIndexToTienLenCardIndex(mixed), (V{0, -1, -1, 48, -1}));
    EXPECT_EQ(TL::convertGlobalCardIndexToTienLenCardIndex({-1}), (V{-1}));
}

TEST(CardIndexConverterTest, ListsKeepOrderAndLength) {
    V all(52);
    std::iota(all.begin(), all.end(), 0);
    // Shuffled input shows that results follow the list's order; a sorted list would hide a
    // conversion that sorts.
    std::shuffle(all.begin(), all.end(), std::mt19937(7));
    const V clients = CardIndexConverter::convertServerIndexesToClientIndexes(all);
    ASSERT_EQ(clients.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(clients[i], CardIndexConverter::convertServerIndexToClientIndex(all[i]));
    }
    // Converting back restores the shuffled list, cards and positions alike.
    EXPECT_EQ(CardIndexConverter::convertClientIndexesToServerIndexes(clients), all);
    EXPECT_EQ(TL::convertGlobalCardIndexToTienLenCardIndex(clients), all);
    EXPECT_TRUE(CardIndexConverter::convertServerIndexesToClientIndexes({}).empty());
}

TEST(SvrCardTest, RankSuitAndValidity) {
    // An index is rank * 4 + suit: 12 * 4 + 3 is 51. Going back, 47 / 4 is 11 and 47 % 4 is 3.
    EXPECT_EQ(SvrCard::convertIndex(12, 3), 51);
    EXPECT_EQ(SvrCard::convertRank(47), 11);
    EXPECT_EQ(SvrCard::convertSuit(47), 3);
    EXPECT_TRUE(SvrCard::isRank(49, 12));
    EXPECT_FALSE(SvrCard::isRank(47, 12));
    EXPECT_TRUE(SvrCard::isSuit(0, 0));
    // The range runs two past each end of the card numbers and also crosses the upper limits of
    // rank (12) and suit (3).
    for (int v = -2; v <= 53; ++v) {
        EXPECT_EQ(SvrCard::validCard(v), v >= 0 && v <= 51) << v;
        EXPECT_EQ(SvrCard::validRank(v), v >= 0 && v <= 12) << v;
        EXPECT_EQ(SvrCard::validSuit(v), v >= 0 && v <= 3) << v;
    }
}

TEST(SvrCardTest, ListHelpers) {
    // The first list is kept whole, with its repeated 5. From the second a value is added only if
    // it is not there yet: 9 is already present, and the second 7 meets the first.
    EXPECT_EQ(SvrCard::mergeCards({5, 5, 9}, {9, 7, 7}), (V{5, 5, 9, 7}));
    EXPECT_TRUE(SvrCard::getCardsSameRank({}, 1).empty());
    EXPECT_TRUE(SvrCard::getCardsSameRank({0, 8}, 1).empty());
    EXPECT_TRUE(SvrCard::getCardsSameSuit({}, 1).empty());
    EXPECT_TRUE(SvrCard::getCardsSameSuit({0, 4}, 1).empty());
    // Rank 1 covers 4 to 7, so 9 drops out and the others keep their list order.
    EXPECT_EQ(SvrCard::getCardsSameRank({7, 4, 9, 6}, 1), (V{7, 4, 6}));
    EXPECT_EQ(SvrCard::getCardsSameSuit({7, 4, 11, 3}, 3), (V{7, 11, 3}));
    EXPECT_EQ(SvrCard::getNumCardsSameRank({7, 4, 9, 6}, 1), 3);
    EXPECT_EQ(SvrCard::getNumCardsSameSuit({}, 0), 0);
    // Values that are no card belong to no rank and no suit: -1 / 4 is 0, yet -1 is not a 3.
    EXPECT_EQ(SvrCard::getCardsSameRank({-1, 2, -3, 0}, 0), (V{2, 0}));
    // Integer division rounds towards zero, so -1, -2 and -3 would all pass for rank 0 without a
    // validity check.
    EXPECT_EQ(SvrCard::getNumCardsSameRank({-1, -2, -3, 52, 53}, 0), 0);
    // 52 / 4 and 55 / 4 are both 13, the rank asked for, yet there is no such rank and the count
    // stays 0.
    EXPECT_EQ(SvrCard::getNumCardsSameRank({52, 55}, 13), 0);
    // 52, 56 and -4 all leave 0 when divided by 4; 4 is the one real card among them.
    EXPECT_EQ(SvrCard::getCardsSameSuit({52, 4, 56, -4}, 0), (V{4}));
    // In C++ -1 % 4 and -5 % 4 are -1, which would match the suit asked for if the values were not
    // checked first.
    EXPECT_EQ(SvrCard::getNumCardsSameSuit({-1, -5}, -1), 0);
    EXPECT_FALSE(SvrCard::isRank(-1, 0));
    EXPECT_FALSE(SvrCard::isSuit(52, 0));
    EXPECT_TRUE(SvrCard::findCard({3, 9}, 9));
    EXPECT_FALSE(SvrCard::findCard({3, 9}, 4));
    EXPECT_EQ(SvrCard::cloneCards({3, 1, 2}), (V{3, 1, 2}));
    EXPECT_EQ(SvrCard::getMinIndex({9, 2, 30}), 2);
    EXPECT_EQ(SvrCard::getMaxIndex({9, 2, 30}), 30);
    // An empty list has no weakest or strongest card.
    EXPECT_EQ(SvrCard::getMinIndex({}), -1);
    EXPECT_EQ(SvrCard::getMaxIndex({}), -1);

    V cards = {5, 40, 0, 51};
    SvrCard::sortDesc(cards);
    EXPECT_EQ(cards, (V{51, 40, 5, 0}));
    SvrCard::sortAsc(cards);
    EXPECT_EQ(cards, (V{0, 5, 40, 51}));
}

TEST(SvrCardTest, GroupSortsUseFirstCardsAndLeaveGroupsAlone) {
    // Sorting looks at the first card of a group, not its strongest: the group with 51 sorts as a
    // 2. The order inside the groups stays as given.
    std::vector<V> groups = {{9, 1}, {30}, {2, 50, 51}};
    SvrCard::sortAsc(groups);
    EXPECT_EQ(groups, (std::vector<V>{{2, 50, 51}, {9, 1}, {30}}));
    SvrCard::sortDesc(groups);
    EXPECT_EQ(groups, (std::vector<V>{{30}, {9, 1}, {2, 50, 51}}));
    // A group without cards does not break the sort; it goes last when descending.
    std::vector<V> withEmpty = {{}, {4}, {}, {8}};
    SvrCard::sortDesc(withEmpty);
    // The two groups with cards lead, 8 before 4, and both empty groups follow. Reading a first
    // card from an empty group would be undefined.
    EXPECT_EQ(withEmpty[0], (V{8}));
    EXPECT_EQ(withEmpty[1], (V{4}));
    EXPECT_TRUE(withEmpty[2].empty() && withEmpty[3].empty());
}

TEST(SvrCardTest, ShufflesDrawFromTheSharedEngine) {
    V deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    eng::seedSharedRandomEngine(42);
    V a = deck;
    SvrCard::shuffleCards(a);
    // Seeding again with the same number restarts the shared engine, so the second shuffle must
    // repeat the first. This fails if the shuffle draws from some other source.
    eng::seedSharedRandomEngine(42);
    V b = deck;
    SvrCard::shuffleCards(b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, deck);
    // Sorting a copy back to the full deck shows that no card was lost or doubled.
    V sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, deck);

    std::vector<V> groups = {{1, 2}, {3}, {4, 5, 6}, {7}, {8}, {9}};
    std::vector<V> shuffled = groups;
    SvrCard::shuffleCards(shuffled);
    // The groups were listed in ascending order, so sorting brings back the original list only if
    // each group still holds its cards in the same order.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, groups);
}

TEST(GameRuleHelperTest, CountTables) {
    EXPECT_EQ(GameRuleHelper::initListCardFlag(), V(52, 0));
    EXPECT_EQ(GameRuleHelper::initListCardRank(), V(13, 0));
    EXPECT_EQ(GameRuleHelper::initListCardSuit(), V(4, 0));

    // The repeated 3 separates the tables. Flags mark presence, so their sum is 4 for five values.
    // Ranks and suits count each entry: 0, 3, 3 give three of rank 0, and 3, 3, 51 give three of
    // suit 3.
    const V cards = {0, 3, 3, 51, 22};
    V flags = GameRuleHelper::initListCardFlagAndCount(cards);
    ASSERT_EQ(flags.size(), 52u);
    EXPECT_EQ(std::accumulate(flags.begin(), flags.end(), 0), 4);
    EXPECT_EQ(flags[3], 1);
    EXPECT_EQ(flags[51], 1);
    V ranks = GameRuleHelper::initListCardRankAndCount(cards);
    EXPECT_EQ(ranks, (V{3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(GameRuleHelper::initListCardSuitAndCount(cards), (V{1, 0, 1, 3}));
    // The templates stay zeroed after use.
    EXPECT_EQ(GameRuleHelper::initListCardFlag(), V(52, 0));
}

TEST(GameRuleHelperTest, CountTablesBuiltDuringStartUp) {
    // C++ does not fix the order in which globals of different source files are initialised.
    // Tables built that early must still have full size and correct counts.
    ASSERT_EQ(kEarlyFlags.size(), 52u);
    EXPECT_EQ(std::accumulate(kEarlyFlags.begin(), kEarlyFlags.end(), 0), 2);
    EXPECT_EQ(kEarlyFlags[3], 1);
    EXPECT_EQ(kEarlyFlags[51], 1);
    EXPECT_EQ(kEarlyRanks, (V{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(kEarlySuits, (V{0, 0, 0, 2}));
}

TEST(GameRuleHelperTest, CountTablesSkipValuesThatAreNoCard) {
    // Only 8 is a card, with rank 2 and suit 0, so each table sums to 1.
    const V cards = {-1, 52, 60, -5, 8, 1000};
    V flags = GameRuleHelper::initListCardFlagAndCount(cards);
    EXPECT_EQ(std::accumulate(flags.begin(), flags.end(), 0), 1);
    V ranks = GameRuleHelper::initListCardRankAndCount(cards);
    EXPECT_EQ(std::accumulate(ranks.begin(), ranks.end(), 0), 1);
    EXPECT_EQ(ranks[2], 1);
    V suits = GameRuleHelper::initListCardSuitAndCount(cards);
    EXPECT_EQ(suits, (V{1, 0, 0, 0}));
}

TEST(GameRuleHelperTest, IntersectionAndDifferenceModes) {
    // Mode 0 keeps the order of the first list. One 9 in the second list removes both 9s from the
    // first.
    EXPECT_EQ(GameRuleHelper::getDifferenceTwoVector({9, 3, 9}, {9}, 0), (V{3}));
    EXPECT_TRUE(GameRuleHelper::getSameTwoVector({9, 3}, {}, 0).empty());
    // The repeats and the order come from the first list; the second serves only as the set to
    // look in.
    EXPECT_EQ(GameRuleHelper::getSameTwoVector({9, 3, 9, 7}, {7, 9}, 0), (V{9, 9, 7}));
    // Mode 2 sorts the result descending, mode 1 ascending.
    EXPECT_EQ(GameRuleHelper::getSameTwoVector({9, 3, 20, 7}, {7, 20, 9}, 2), (V{20, 9, 7}));
    EXPECT_EQ(GameRuleHelper::getSameTwoVector({9, 3, 20, 7}, {7, 20, 9}, 1), (V{7, 9, 20}));
    EXPECT_EQ(GameRuleHelper::getDifferenceTwoVector({9, 3, 20, 7}, {20}, 2), (V{9, 7, 3}));
    EXPECT_EQ(GameRuleHelper::getDifferenceTwoVector({9, 3, 20, 7}, {20}, 1), (V{3, 7, 9}));
}

TEST(RuleListHelpersTest, SortsByStrengthAndByValue) {
    // A 3, two aces and a 2 in the client numbering.
    EXPECT_EQ(TL::sortCardsByIndexASC(V{0, 4, 51, 48}), (V{4, 48, 51, 0}));
    // The pointer overload sorts the caller's list in place. The values stay client indexes: 0 is
    // a 2 and goes last as the strongest, though it is the smallest number.
    V cards = {0, 4, 51, 48};
    TL::sortCardsByIndexASC(&cards);
    EXPECT_EQ(cards, (V{4, 48, 51, 0}));
    // A value that is no card is kept as -1 at the weak end, never turned into a card.
    EXPECT_EQ(TL::sortCardsByIndexASC(V{0, 99, 4}), (V{-1, 4, 0}));
    // A null pointer is accepted and nothing happens.
    TL::sortCardsByIndexASC(nullptr);

    // By value means plain number order, so the client's 2, index 0, comes first here and last in
    // the sort by strength.
    EXPECT_EQ(TL::sortCardsByValueASC(V{0, 4, 51, 48}), (V{0, 4, 48, 51}));
    EXPECT_EQ(TL::sortCardsByValueDESC(V{0, 4, 51, 48}), (V{51, 48, 4, 0}));
    V values = {3, 1, 2};
    TL::sortCardsByValueASC(&values);
    EXPECT_EQ(values, (V{1, 2, 3}));
}

TEST(RuleListHelpersTest, ContainsAndCounts) {
    // An empty selection counts as contained in whatever list is given, even an empty one. A
    // caller that needs a real selection has to test for that itself.
    EXPECT_TRUE(TL::isListCardContain(V{1, 2}, V{}));
    EXPECT_TRUE(TL::isListCardContain(V{}, V{}));
    // Order does not matter, but one missing card, the 4 in the next check, makes the answer
    // false.
    EXPECT_TRUE(TL::isListCardContain(V{1, 2, 3}, V{3, 1}));
    EXPECT_FALSE(TL::isListCardContain(V{1, 2, 3}, V{3, 4}));
    EXPECT_TRUE(TL::isListCardContain(V{1, 2}, 2));
    EXPECT_FALSE(TL::isListCardContain(V{1, 2}, 5));
    EXPECT_EQ(TL::countSelectedCardListInList({1, 5, 9}, {9, 1, 2}), 2);
    EXPECT_TRUE(TL::isContainAllTwo({50}));
    EXPECT_FALSE(TL::isContainAllTwo({47}));
    // An empty list answers false, so a caller can take true to mean that there is at least one 2.
    EXPECT_FALSE(TL::isContainAllTwo({}));
    // Rank and suit are read in the server numbering: 45 / 4 is 11, an ace, and 45 % 4 is 1.
    EXPECT_EQ(TL::getCardRank(45), 11);
    EXPECT_EQ(TL::getCardSuit(45), 1);
}
