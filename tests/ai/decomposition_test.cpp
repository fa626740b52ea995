// Hand decomposition: the free pass, the bomb search, the cluster search and their driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <thread>

#include "ai/tien_len_ai_bot.h"
#include "ai/tien_len_ai_collection_non_overlapping.h"
#include "ai/tien_len_ai_collection_overlap.h"
#include "rules/tien_len_game_rule_helper.h"
#include "support/ai_test_support.h"

using aitest::card;
using aitest::cards;
using aitest::desc;
using Groups = std::vector<std::vector<int>>;

namespace {

// Looks a key up without inserting it, which operator[] would do. A missing key and a key with an
// empty list give the same result, so tests that care about the difference compare whole maps
// instead.
Groups keyOf(const CombinationMap& map, int key) {
    auto it = map.find(key);
    return it == map.end() ? Groups{} : it->second;
}

// The best decomposition of one cluster by the full enumeration: every decomposition of the
// search with limits 6 to 1, duplicates dropped, stable-sorted by the ranking.
CombinationMap bestByEnumeration(const std::vector<int>& cluster) {
    // The limits run from high to low and the sort is stable, so among equally ranked
    // decompositions the one found under the highest limit wins. The production search has to
    // break ties the same way to compare equal.
    std::vector<CombinationMap> all;
    for (int limit = 6; limit >= 1; --limit) {
        auto part = TienLenAiCollectionOverlap::findCollections(cluster, limit);
        all.insert(all.end(), part.begin(), part.end());
    }
    all = TienLenAiCollectionOverlap::removeDuplicate(all);
    std::stable_sort(all.begin(), all.end(), TienLenAiCollectionOverlap::ranksBefore);
    // There is always a front element: even an empty cluster gives one decomposition, without
    // cards.
    return all.front();
}

}  // namespace

// ---- Free pass ------------------------------------------------------------------------------

struct FreeCase {
    const char* name;
    const char* hand;
    std::vector<std::pair<int, std::vector<std::string>>> expected;  // key -> combos
    // Together with the expected combinations these cards make up the whole hand, since the pass
    // moves cards out of the list and into the map.
    const char* left;                                                // cards staying in the list
};

// The case's name stands for it in test names and messages.
void PrintTo(const FreeCase& c, std::ostream* out) {
    *out << c.name;
}

class FreePassTable : public ::testing::TestWithParam<FreeCase> {};

// The free pass takes a combination only when no other use of its cards competes with it. In 7 88
// 9 the second 8 could join a pair or stay single beside the straight, so all four cards stay for
// the cluster search. Q K A has no spare card and is taken as a straight.
TEST_P(FreePassTable, TakesOnlyIsolatedCombinations) {
    const FreeCase& c = GetParam();
    std::vector<int> list = cards(c.hand);
    const CombinationMap map = TienLenAiCollectionNonOverlapping::find(list);
    CombinationMap expected;
    // Key 1 is in the result even when there are no singles, while the other keys appear only with
    // a combination. Without this line the empty hand and the cases without singles would not
    // match.
    expected[1];
    for (const auto& [key, combos] : c.expected) {
        for (const auto& combo : combos) {
            expected[key].push_back(cards(combo));
        }
    }
    EXPECT_EQ(map, expected) << c.name;
    EXPECT_TRUE(aitest::sameCards(list, cards(c.left))) << c.name << " " << aitest::describe(list);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreePassTable,
    ::testing::Values(FreeCase{"empty list", "", {}, ""},
                      FreeCase{"lone 2", "2d", {{1, {"2d"}}}, ""},
                      FreeCase{"two 2s", "2s 2h", {{2, {"2h 2s"}}}, ""},
                      FreeCase{"three 2s", "2s 2c 2h", {{3, {"2h 2c 2s"}}}, ""},
                      FreeCase{"four 2s stay", "2s 2c 2d 2h", {}, "2s 2c 2d 2h"},
                      FreeCase{"four 9s stay", "9s 9c 9d 9h", {}, "9s 9c 9d 9h"},
                      FreeCase{"K and A without Q are singles", "Ks Ah", {{1, {"Ah", "Ks"}}}, ""},
                      FreeCase{"Q K A is a straight", "Qs Kd Ah", {{4, {"Ah Kd Qs"}}}, ""},
                      FreeCase{"7 88 9 is left alone", "7s 8s 8h 9c", {}, "7s 8s 8h 9c"},
                      FreeCase{"3 and 4 without 5 are singles", "3s 4d", {{1, {"4d", "3s"}}}, ""},
                      FreeCase{
                          "pair of 5s and lone 9", "5s 5h 9c", {{1, {"9c"}}, {2, {"5h 5s"}}}, ""},
                      FreeCase{"longer straight first",
                               "3s 4s 5s 7d 8d 9d Td",
                               {{4, {"Td 9d 8d 7d", "5s 4s 3s"}}},
                               ""}),
    [](const auto& info) { return aitest::caseName(info.param.name); });

// Checks two properties on random hands from a fixed seed: no card is lost or doubled between the
// map and the list, and whatever stays behind had a reason to stay.
TEST(FreePass, LeavesOnlyCardsInStraightAreasOrOfFourCardRanks) {
    std::mt19937 rng(101);
    for (int i = 0; i < 3000; ++i) {
        const std::vector<int> hand = aitest::randomHand(rng);
        std::vector<int> list = hand;
        const CombinationMap map = TienLenAiCollectionNonOverlapping::find(list);
        std::vector<int> all = aitest::flatten(map);
        all.insert(all.end(), list.begin(), list.end());
        ASSERT_TRUE(aitest::sameCards(all, hand)) << aitest::describe(hand);
        // A card's rank is its value divided by 4, which gives 13 ranks of four suits. The counts
        // are taken from what is left in the list, not from the hand, so a card whose straight
        // partners were all taken away would be noticed.
        std::vector<int> counts(13, 0);
        for (int c : list) {
            ++counts[static_cast<std::size_t>(c / 4)];
        }
        for (int c : list) {
            const int r = c / 4;
            EXPECT_TRUE(
                counts[static_cast<std::size_t>(r)] == 4 ||
                TienLenAiCollectionNonOverlapping::haveStraightInTheSurroundingArea(counts, r))
                << aitest::describe(hand) << " left " << aitest::describe(list);
        }
    }
}

// ---- Bomb search and cluster search ---------------------------------------------------------

TEST(SpecialSearch, FewerThanFourCardsGiveNothingAndKeepTheList) {
    // Below four cards no bomb is possible. The result has no keys at all, and the list stays as
    // it was although removal is asked for.
    std::vector<int> list = cards("5s 5c 5d");
    EXPECT_TRUE(TienLenAiCollectionOverlap::findSpecial(list, true).empty());
    EXPECT_EQ(list, cards("5s 5c 5d"));
}

// The run 5 to 8 also contains the shorter runs 5 to 7 and 6 to 8, which must not be reported next
// to it. All nine cards stay in the list because removal is off.
TEST(SpecialSearch, WithoutRemovalReportsARunOfFourPairsOnce) {
    std::vector<int> list = cards("5s 5c 6s 6c 7s 7c 8s 8c Ks");
    const CombinationMap map = TienLenAiCollectionOverlap::findSpecial(list, false);
    EXPECT_EQ(keyOf(map, 6), (Groups{cards("8c 8s 7c 7s 6c 6s 5c 5s")}));
    EXPECT_TRUE(keyOf(map, 5).empty());
    EXPECT_EQ(list.size(), 9u);
}

// The second argument is the least number of pairs, not the exact one, so 3 and 4 give the same
// result for four pairs. From 5h 5d 5c the run takes 5d 5c and leaves the highest suit, 5h, for
// other use.
TEST(SpecialSearch, RunsTakeTheTwoLowestSuitsAndAreNeverCut) {
    EXPECT_EQ(TienLenAiCollectionOverlap::getAllStraightPair(cards("5s 5c 6s 6c 7s 7c 8s 8c"), 3),
              TienLenAiCollectionOverlap::getAllStraightPair(cards("5s 5c 6s 6c 7s 7c 8s 8c"), 4));
    EXPECT_EQ(TienLenAiCollectionOverlap::getAllStraightPair(cards("5h 5d 5c 6h 6s 7d 7h"), 3),
              (Groups{cards("7h 7d 6h 6s 5d 5c")}));
    // Five consecutive pairs stay one run of ten cards.
    EXPECT_EQ(
        TienLenAiCollectionOverlap::getAllStraightPair(cards("3s 3c 4s 4c 5s 5c 6s 6c 7s 7c"), 3)
            .front()
            .size(),
        10u);
    // The 2s cannot be part of a run, which leaves only the two ranks K and A, one short of three.
    EXPECT_TRUE(
        TienLenAiCollectionOverlap::getAllStraightPair(cards("Ks Kc As Ac 2s 2c"), 3).empty());
}

// Fours go to key 5 and runs of pairs to key 6. With removal on, the list afterwards holds just
// the cards that belong to no bomb.
TEST(SpecialSearch, WithRemovalTakesTheBombsOut) {
    std::vector<int> list = cards("9s 9c 9d 9h 3s 3c 4s 4c 5s 5c Kd");
    const CombinationMap map = TienLenAiCollectionOverlap::findSpecial(list, true);
    EXPECT_EQ(keyOf(map, 5), (Groups{cards("9h 9d 9c 9s")}));
    EXPECT_EQ(keyOf(map, 6), (Groups{cards("5c 5s 4c 4s 3c 3s")}));
    EXPECT_EQ(list, cards("Kd"));
}

// A run of four pairs and a separate run of three need 8 + 6 = 14 cards, so the two steps can both
// find something only in a list longer than a hand of thirteen.
TEST(SpecialSearch, AListOfMoreThanThirteenCardsLosesNoRemovedCard) {
    // The first step takes the run 3..6 (8 cards); the last step finds the run 9..J and must
    // not drop the first one from the report.
    std::vector<int> list = cards("3s 3c 4s 4c 5s 5c 6s 6c 9s 9c Ts Tc Js Jc");
    const std::vector<int> hand = list;
    const CombinationMap map = TienLenAiCollectionOverlap::findSpecial(list, true);
    std::vector<int> all = aitest::flatten(map);
    all.insert(all.end(), list.begin(), list.end());
    // The runs found by the earlier step are already gone from the list, so a report that
    // overwrote them would lose those eight cards entirely.
    EXPECT_TRUE(aitest::sameCards(all, hand));
    EXPECT_EQ(keyOf(map, 6).size(), 2u);
}

// A list that names a card twice holds that card once: no search may count the copy as a
// second card of its rank (a run of pairs or a four made of one card listed twice).
TEST(CardSearches, ACardListedTwiceCountsOnce) {
    using Overlap = TienLenAiCollectionOverlap;
    using Free = TienLenAiCollectionNonOverlapping;
    // Six entries but three cards: counting entries per rank would see pairs of 8s, 9s and Ts, and
    // so a run of three pairs.
    const std::vector<int> twice{card("8s"), card("8s"), card("9s"),
                                 card("9s"), card("Ts"), card("Ts")};
    EXPECT_TRUE(Overlap::getAllStraightPair(twice, 3).empty());
    EXPECT_TRUE(Overlap::getFourOfAKind({card("8s"), card("8s"), card("8c"), card("8d")}).empty());
    EXPECT_TRUE(Overlap::getAllSameSuitCards({card("8s"), card("8s")}, 2).empty());
    EXPECT_TRUE(Free::getAllSameSuitCardsNonOverlapping({card("2s"), card("2s")}, 2).empty());
    // The copy is also dropped from the output: a 2 listed twice is one single, not two and not a
    // pair.
    EXPECT_EQ(Free::getAllHighCardNonOverlapping({card("2s"), card("2s")}), cards("2s"));
    std::vector<int> list = twice;
    // Flattened before the check because the map may hold keys with empty lists.
    EXPECT_TRUE(aitest::flatten(Overlap::findSpecial(list, false)).empty());
}

// The keys of the map show which searches ran. With four or five cards there is a key 5 and no key
// 6, since three pairs need six cards.
TEST(SpecialSearch, FourOrFiveCardsLookForFoursOnly) {
    for (const char* hand : {"9s 9c 9d 9h", "9s 9c 9d 9h 3s"}) {
        std::vector<int> list = cards(hand);
        const CombinationMap map = TienLenAiCollectionOverlap::findSpecial(list, false);
        EXPECT_EQ(map, (CombinationMap{{5, {cards("9h 9d 9c 9s")}}})) << hand;
    }
    // Six cards: the runs of three pairs are looked for as well, the runs of four are not.
    std::vector<int> six = cards("3s 3c 4s 4c 5s 5c");
    // Key 5 is present with an empty list: the fours were looked for and not found. Comparing the
    // whole map keeps this apart from a search that did not run.
    EXPECT_EQ(TienLenAiCollectionOverlap::findSpecial(six, false),
              (CombinationMap{{5, {}}, {6, {cards("5c 5s 4c 4s 3c 3s")}}}));
}

// Both classes have their own copy of these helpers, and they must agree. removeElementsFromOther
// takes groups of cards, removeElementsFromOther1 one flat list. Values missing from the target,
// such as 40, empty groups and repeated values such as 7, 7 have no further effect.
TEST(Removals, DropEveryOccurrenceOfTheListedCardsAndKeepTheOrder) {
    using NonOverlap = TienLenAiCollectionNonOverlapping;
    using Overlap = TienLenAiCollectionOverlap;
    std::vector<int> a = {9, 3, 9, 7, 5};
    NonOverlap::removeElementsFromOther(a, {{9}, {5, 40}, {}});
    EXPECT_EQ(a, (std::vector<int>{3, 7}));
    std::vector<int> b = {9, 3, 9, 7, 5};
    Overlap::removeElementsFromOther(b, {{9}, {5, 40}, {}});
    EXPECT_EQ(b, a);
    NonOverlap::removeElementsFromOther1(a, {});
    EXPECT_EQ(a, (std::vector<int>{3, 7}));
    Overlap::removeElementsFromOther1(a, {7, 7});
    EXPECT_EQ(a, (std::vector<int>{3}));
    NonOverlap::removeElementsFromOther(a, {});
    EXPECT_EQ(a, (std::vector<int>{3}));
}

// The cards are combined from the highest suit down, whatever order they come in. Four cards give
// 6 pairs and 4 threes, and the order matters because the cluster search tries the sets in turn
// and ties go to the earlier one.
TEST(SameRankSets, SubsetsInPositionOrder) {
    EXPECT_EQ(TienLenAiCollectionOverlap::getAllSameSuitCards(cards("9s 9c 9d 9h"), 2),
              (Groups{cards("9h 9d"), cards("9h 9c"), cards("9h 9s"), cards("9d 9c"),
                      cards("9d 9s"), cards("9c 9s")}));
    EXPECT_EQ(TienLenAiCollectionOverlap::getAllSameSuitCards(cards("9s 9c 9d 9h"), 3),
              (Groups{cards("9h 9d 9c"), cards("9h 9d 9s"), cards("9h 9c 9s"), cards("9d 9c 9s")}));
}

TEST(OverlapStraights, EveryWindowOneStraightLongestFirst) {
    // Ranks 5..8 present: windows 8-7-6, 8-7-6-5, 7-6-5.
    const Groups straights =
        TienLenAiCollectionOverlap::getAllStraight(cards("5s 5h 6s 7d 7c 8s 8h"));
    // Each window gives one straight instead of one per choice of suits. Its top rank uses the
    // highest suit held and the ranks below it the lowest: 7 is played as 7d when it leads 7-6-5,
    // but as 7c under the 8h.
    EXPECT_EQ(straights, (Groups{cards("8h 7c 6s 5s"), cards("8h 7c 6s"), cards("7d 6s 5s")}));
}

struct ClusterCase {
    const char* name;
    const char* cluster;
    std::vector<std::pair<int, std::vector<std::string>>> best;
};

// The case's name stands for it in test names and messages.
void PrintTo(const ClusterCase& c, std::ostream* out) {
    *out << c.name;
}

class ClusterTable : public ::testing::TestWithParam<ClusterCase> {};

// The search gets its cluster sorted descending, as splitGroup delivers it.
TEST_P(ClusterTable, BestDecomposition) {
    const ClusterCase& c = GetParam();
    const std::vector<int> cluster = desc(cards(c.cluster));
    const CombinationMap found = TienLenAiCollectionOverlap::find({cluster});
    CombinationMap expected;
    // Fills in keys 1 to 6 with empty lists. The search returns all six for a cluster, so the
    // comparison would fail without them.
    TienLenAiCollectionOverlap::createArrayTemplate(expected);
    for (const auto& [key, combos] : c.best) {
        for (const auto& combo : combos) {
            expected[key].push_back(cards(combo));
        }
    }
    EXPECT_EQ(found, expected) << c.name;
    // The enumeration uses the same findCollections and ranksBefore, so it confirms that the
    // search finds the best entry but cannot reveal a wrong ranking. The written expectation above
    // covers that.
    EXPECT_EQ(found, bestByEnumeration(cluster)) << c.name;
}

// For 777 8 9, a pair and a straight make two combinations without a single, which beats the three
// of 7s with 8 and 9 left over. For 55 66 7, two pairs and one single win over the straight 7 6 5
// with two singles; both have three combinations. In 5 6 77 8 9 each 7 serves one straight.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClusterTable,
    ::testing::Values(
        ClusterCase{"three 7s 8 9", "7s 7c 7h 8d 9d", {{2, {"7h 7c"}}, {4, {"9d 8d 7s"}}}},
        ClusterCase{"5 6 77 8 9", "5s 6s 7s 7h 8d 9d", {{4, {"9d 8d 7s", "7h 6s 5s"}}}},
        ClusterCase{"55 66 7", "5s 5h 6s 6h 7d", {{1, {"7d"}}, {2, {"6h 6s", "5h 5s"}}}},
        ClusterCase{"33 4 5", "3s 3h 4d 5c", {{1, {"3h"}}, {4, {"5c 4d 3s"}}}}),
    [](const auto& info) { return aitest::caseName(info.param.name); });

// The limit is the highest kind of combination tried at the first step: 3 for threes, 2 for pairs,
// 1 for straights, 0 for singles only. Once a kind is found the lower kinds are not tried at that
// step, so limit 3 never reaches the better pair and straight of this cluster. That is why the
// enumeration has to run every limit from 6 to 1.
TEST(ClusterSearch, TheLimitRestrictsTheFirstLevelOnly) {
    const std::vector<int> cluster = cards("9d 8d 7h 7c 7s");
    // Unrestricted: the three of 7s first.
    const auto all = TienLenAiCollectionOverlap::findCollections(cluster, 3);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].at(3), (Groups{cards("7h 7c 7s")}));
    // No three at the first level: the three pairs of 7s, each followed by the straight.
    const auto pairs = TienLenAiCollectionOverlap::findCollections(cluster, 2);
    // Three 7s contain three pairs, and each pair leaves one 7 to complete the straight with the 9
    // and 8.
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].at(2), (Groups{cards("7h 7c")}));
    EXPECT_EQ(pairs[0].at(4), (Groups{cards("9d 8d 7s")}));
    // Straights first: then the rest without restriction.
    const auto straights = TienLenAiCollectionOverlap::findCollections(cluster, 1);
    EXPECT_EQ(straights.front().at(4), (Groups{cards("9d 8d 7s")}));
    // Singles only.
    const auto singles = TienLenAiCollectionOverlap::findCollections(cluster, 0);
    ASSERT_EQ(singles.size(), 1u);
    EXPECT_EQ(singles[0].at(1).size(), 5u);
    const auto none = TienLenAiCollectionOverlap::findCollections({}, 6);
    // No cards still means one decomposition, an empty one, rather than no result.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(aitest::flatten(none[0]).size(), 0u);
}

// The bad map uses the 7c both in the pair and as a single. The function filters such maps out
// besides dropping equal ones, so no ranking ever sees a hand that plays a card twice.
TEST(ClusterSearch, DecompositionsWithARepeatedCardAreDropped) {
    CombinationMap good, bad;
    TienLenAiCollectionOverlap::createArrayTemplate(good);
    TienLenAiCollectionOverlap::createArrayTemplate(bad);
    good[2] = {cards("7h 7c")};
    bad[2] = {cards("7h 7c")};
    bad[1] = {cards("7c")};
    const auto kept = TienLenAiCollectionOverlap::removeDuplicate({bad, good, bad});
    EXPECT_EQ(kept, (std::vector<CombinationMap>{good}));
}

// Unlike for a real cluster, keys 1 to 6 are not filled in here, so a caller that needs them has
// to create them itself.
TEST(ClusterSearch, NoClustersGiveAMapWithoutKeys) {
    EXPECT_TRUE(TienLenAiCollectionOverlap::find({}).empty());
}

TEST(ClusterSearch, AgreesWithTheFullEnumerationOnRandomClusters) {
    std::mt19937 rng(202);
    int checked = 0;
    for (int i = 0; i < 4000 && checked < 600; ++i) {
        std::vector<int> work = aitest::randomHand(rng, 13);
        // The clusters are made the way the driver makes them: bombs out first, then the free
        // combinations, then the split. Random cards fed straight to the search would include
        // shapes it does not meet there.
        TienLenAiCollectionOverlap::findSpecial(work, true);
        TienLenAiCollectionNonOverlapping::find(work);
        for (const auto& cluster : TienLenAiBot::splitGroup(work)) {
            // The enumeration builds every decomposition, and their number grows quickly with the
            // cluster, so larger clusters are left out.
            if (cluster.size() > 10) {
                continue;
            }
            ++checked;
            ASSERT_EQ(TienLenAiCollectionOverlap::find({cluster}), bestByEnumeration(cluster))
                << aitest::describe(cluster);
        }
    }
    // Guards against a run that passes because hardly any hand produced a cluster to compare.
    EXPECT_GT(checked, 300);
}

TEST(ClusterSearch, RankingPrefersNoSingleThenFewerCombinations) {
    CombinationMap a, b;
    TienLenAiCollectionOverlap::createArrayTemplate(a);
    TienLenAiCollectionOverlap::createArrayTemplate(b);
    a[4] = {cards("9d 8d 7s")};
    a[2] = {cards("7h 7c")};
    b[3] = {cards("7h 7c 7s")};
    b[1] = {cards("9d"), cards("8d")};
    EXPECT_TRUE(TienLenAiCollectionOverlap::ranksBefore(a, b));
    EXPECT_FALSE(TienLenAiCollectionOverlap::ranksBefore(b, a));
    // Equal maps must not rank before each other, since the stable sort in bestByEnumeration
    // requires a strict ordering.
    EXPECT_FALSE(TienLenAiCollectionOverlap::ranksBefore(a, a));
    // A bomb in key 6 outranks everything.
    b[6] = {cards("5c 5s 4c 4s 3c 3s")};
    // By now b has two singles and four combinations against two for a, so only the bomb can put
    // it first.
    EXPECT_TRUE(TienLenAiCollectionOverlap::ranksBefore(b, a));
}

// ---- The driver -----------------------------------------------------------------------------

TEST(SplitGroup, ClustersFromTheTopWithoutThe2s) {
    // The missing 8 separates the two clusters, and the 2s is dropped because it fits no straight.
    // Cards outside a run of at least three ranks appear in no cluster, so the free pass must have
    // collected them beforehand or they would vanish from the hand.
    const Groups clusters = TienLenAiBot::splitGroup(cards("5s 6s 7s 9s Ts Js Qs 2s"));
    EXPECT_EQ(clusters, (Groups{cards("Qs Js Ts 9s"), cards("7s 6s 5s")}));
    EXPECT_TRUE(TienLenAiBot::splitGroup(cards("3s 4s 6s 7s 9s")).empty());
    // Every card of a rank in the run belongs to the cluster, so both 3s are in it and the search
    // decides which one the straight uses.
    EXPECT_EQ(TienLenAiBot::splitGroup(cards("3s 3h 4s 5s")), (Groups{cards("5s 4s 3h 3s")}));
}

struct DecompositionCase {
    const char* name;
    const char* hand;
    std::vector<std::pair<int, std::vector<std::string>>> expected;
};

// The case's name stands for it in test names and messages.
void PrintTo(const DecompositionCase& c, std::ostream* out) {
    *out << c.name;
}

class DecompositionTable : public ::testing::TestWithParam<DecompositionCase> {};

// Compares the complete map, so empty keys and the order of the combinations within a key count
// too.
TEST_P(DecompositionTable, Map) {
    const DecompositionCase& c = GetParam();
    CombinationMap expected;
    TienLenAiCollectionOverlap::createArrayTemplate(expected);
    for (const auto& [key, combos] : c.expected) {
        for (const auto& combo : combos) {
            expected[key].push_back(cards(combo));
        }
    }
    EXPECT_EQ(TienLenAiBot::getCombinations(cards(c.hand)), expected) << c.name;
}

// In the last case the cluster is 99 8 7 6. The straight 9 8 7 6 would leave a single 9, while the
// pair of 9s with 8 7 6 also makes two combinations but no single, so it wins. The pair of 3s and
// the jack come from the free pass and are merged in, with the 9s ahead of the 3s.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecompositionTable,
    ::testing::Values(
        DecompositionCase{"empty hand", "", {}}, DecompositionCase{"one card", "Jd", {{1, {"Jd"}}}},
        DecompositionCase{"one 2", "2c", {{1, {"2c"}}}},
        DecompositionCase{"3 4 5 without 6", "3s 4h 5d", {{4, {"5d 4h 3s"}}}},
        DecompositionCase{"33 4 5 without 6", "3s 3h 4d 5c", {{1, {"3h"}}, {4, {"5c 4d 3s"}}}},
        DecompositionCase{"four 2s", "2s 2c 2d 2h 7s", {{1, {"7s"}}, {5, {"2h 2d 2c 2s"}}}},
        DecompositionCase{"three 2s", "2s 2c 2d 7s", {{1, {"7s"}}, {3, {"2d 2c 2s"}}}},
        DecompositionCase{"two 2s", "2s 2d 7s", {{1, {"7s"}}, {2, {"2d 2s"}}}},
        DecompositionCase{"run of four pairs in 13 cards",
                          "5s 5c 6s 6c 7s 7c 8s 8c Ks Kc Kd 2s Jh",
                          {{1, {"2s", "Jh"}}, {3, {"Kd Kc Ks"}}, {6, {"8c 8s 7c 7s 6c 6s 5c 5s"}}}},
        DecompositionCase{"singles pairs and a cluster",
                          "3s 3h 9c 9d Jh 7s 8s 6d",
                          {{1, {"Jh"}}, {2, {"9d 9c", "3h 3s"}}, {4, {"8s 7s 6d"}}}}),
    [](const auto& info) { return aitest::caseName(info.param.name); });

TEST(Decomposition, CountsCombinations) {
    const CombinationMap map = TienLenAiBot::getCombinations(cards("3s 7d Jh 9c 9h"));
    // The three singles 3s, 7d and Jh and the pair of 9s make four; combinations are counted, not
    // cards.
    EXPECT_EQ(TienLenAiBot::countCombinations(map), 4);
}

// Valid cards are 0 to 51, each at most once. A hand that breaks this is refused as a whole: the
// valid 3 next to the 52 is not reported either, but all six keys are there, so callers can look
// them up as usual.
TEST(Decomposition, BadHandsGiveEmptyKeys) {
    CombinationMap empty;
    TienLenAiCollectionOverlap::createArrayTemplate(empty);
    EXPECT_EQ(TienLenAiBot::getCombinations({3, 52}), empty);
    EXPECT_EQ(TienLenAiBot::getCombinations({-1, 7}), empty);
    EXPECT_EQ(TienLenAiBot::getCombinations({7, 9, 7}), empty);
}

// The properties every decomposition of a real hand has.
TEST(Decomposition, RandomHandsArePartitionedIntoOrderedCombinations) {
    std::mt19937 rng(303);
    for (int i = 0; i < 20000; ++i) {
        std::vector<int> hand = aitest::randomHand(rng);
        const CombinationMap map = TienLenAiBot::getCombinations(hand);
        const std::string where = aitest::describe(hand);

        std::vector<int> keys;
        for (const auto& [key, combos] : map) {
            keys.push_back(key);
        }
        ASSERT_EQ(keys, (std::vector<int>{1, 2, 3, 4, 5, 6})) << where;
        ASSERT_TRUE(aitest::sameCards(aitest::flatten(map), hand)) << where;

        for (const auto& [key, combos] : map) {
            for (const auto& combo : combos) {
                ASSERT_FALSE(combo.empty()) << where;
                ASSERT_TRUE(std::is_sorted(combo.begin(), combo.end(), std::greater<int>()))
                    << where << " " << aitest::describe(combo);
                // The map's keys are the rule helper's combination types, so each group must be
                // recognised by the rules as the type it is filed under, with the same cards in
                // the same order.
                const TLCombineInfo info =
                    TienLenGameRuleHelper::getHighestTienLenCombination(combo);
                ASSERT_EQ(info.type, key) << where << " " << aitest::describe(combo);
                ASSERT_EQ(info.cards, combo) << where;
            }
            // The order across combinations is checked for these keys alone. The driver sorts a
            // key's list when the bomb search or the free pass brings that key, and the free pass
            // always brings key 1. Keys 2 to 4 may come from the clusters only and then keep the
            // order in which the search gave them.
            if (key == 1 || key == 5 || key == 6) {
                ASSERT_TRUE(std::is_sorted(
                    combos.begin(), combos.end(),
                    [](const auto& a, const auto& b) { return a.front() > b.front(); }))
                    << where << " key " << key;
            }
        }
        for (const auto& run : map.at(6)) {
            // At least three pairs, and no odd card.
            ASSERT_TRUE(run.size() >= 6 && run.size() % 2 == 0) << where;
        }

        // The order of the hand does not matter.
        std::shuffle(hand.begin(), hand.end(), rng);
        ASSERT_EQ(TienLenAiBot::getCombinations(hand), map) << where;
    }
}

// The whole driver against one built on the full enumeration of every cluster.
TEST(Decomposition, AgreesWithTheEnumeratingDriver) {
    std::mt19937 rng(404);
    int checked = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::vector<int> hand = aitest::randomHand(rng);
        std::vector<int> work = hand;
        // The order of the three steps matters. The bomb search and the free pass each take their
        // cards out of work, so splitGroup sees only what remains, and no card can end up in two
        // parts.
        const CombinationMap special = TienLenAiCollectionOverlap::findSpecial(work, true);
        const CombinationMap free = TienLenAiCollectionNonOverlapping::find(work);
        const Groups clusters = TienLenAiBot::splitGroup(work);
        if (std::any_of(clusters.begin(), clusters.end(),
                        [](const auto& c) { return c.size() > 10; })) {
            continue;
        }
        CombinationMap expected;
        TienLenAiCollectionOverlap::createArrayTemplate(expected);
        bool first = true;
        for (const auto& cluster : clusters) {
            CombinationMap best = bestByEnumeration(cluster);
            if (first) {
                // The first cluster's map is taken whole and the later ones are appended key by
                // key, so within a key the higher cluster's combinations come first.
                expected = best;
                first = false;
                continue;
            }
            for (const auto& [key, combos] : best) {
                for (const auto& combo : combos) {
                    expected[key].push_back(combo);
                }
            }
        }
        for (const CombinationMap* part : {&special, &free}) {
            for (const auto& [key, combos] : *part) {
                auto& list = expected[key];
                list.insert(list.end(), combos.begin(), combos.end());
                // The sort needs no tie rule: the combinations share no card, so no two of them
                // have the same front card. It runs only for keys the part contains, and the
                // driver must match that.
                std::sort(list.begin(), list.end(),
                          [](const auto& a, const auto& b) { return a.front() > b.front(); });
            }
        }
        ++checked;
        ASSERT_EQ(TienLenAiBot::getCombinations(hand), expected) << aitest::describe(hand);
    }
    // Shows that the skipped hands are the exception, so the comparison covers nearly all of the
    // 3000.
    EXPECT_GT(checked, 2500);
}

// ---- Shared decompositions ------------------------------------------------------------------

TEST(SharedDecomposition, IsTheComputedOneAndTheSameObjectForTheSameCardsInAnyOrder) {
    std::mt19937 rng(505);
    for (int i = 0; i < 2000; ++i) {
        std::vector<int> hand = aitest::randomHand(rng);
        const auto shared = TienLenAiBot::getSharedCombinations(hand);
        ASSERT_NE(shared, nullptr);
        ASSERT_EQ(*shared, TienLenAiBot::getCombinations(hand)) << aitest::describe(hand);
        std::shuffle(hand.begin(), hand.end(), rng);
        // Comparing addresses proves the decomposition was reused, not merely recomputed to an
        // equal map. It also shows that the lookup does not depend on the order of the cards.
        ASSERT_EQ(TienLenAiBot::getSharedCombinations(hand).get(), shared.get())
            << aitest::describe(hand);
    }
}

TEST(SharedDecomposition, KeepsOnlyTheLatestHandsAndAnswersTheSameAfterwards) {
    // Distinct hands of two cards each.
    std::vector<std::vector<int>> hands;
    // Stops at kSharedDecompositions + 1 hands, one more than are kept. Two-card hands allow 52 *
    // 51 / 2 = 1326 different ones, so the constant has to stay below that for this test to work.
    for (int a = 0; a < 52 && hands.size() <= TienLenAiBot::kSharedDecompositions; ++a) {
        for (int b = a + 1; b < 52 && hands.size() <= TienLenAiBot::kSharedDecompositions; ++b) {
            hands.push_back({b, a});
        }
    }
    auto handOf = [&hands](int k) { return hands[static_cast<std::size_t>(k)]; };
    const std::size_t kept = TienLenAiBot::kSharedDecompositions;
    // This pointer is held to the end so that the first object stays alive. Were it freed, the new
    // decomposition could get the same address and the inequality below would mean nothing.
    const auto first = TienLenAiBot::getSharedCombinations(handOf(0));
    std::vector<std::shared_ptr<const CombinationMap>> later;
    for (std::size_t k = 1; k <= kept; ++k) {
        later.push_back(TienLenAiBot::getSharedCombinations(handOf(static_cast<int>(k))));
    }
    // The first hand has been pushed out: asked again it is decomposed again, to the same map.
    const auto again = TienLenAiBot::getSharedCombinations(handOf(0));
    EXPECT_NE(again.get(), first.get());
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(*again, TienLenAiBot::getCombinations(handOf(0)));
    // The hands after it are still kept, but the oldest of them made room for the first again.
    for (std::size_t k = 2; k <= kept; ++k) {
        // The list later begins with hand 1, so hand k sits at k - 1. These lookups all hit, and a
        // hit pushes nothing out, so the loop does not disturb what it checks.
        EXPECT_EQ(TienLenAiBot::getSharedCombinations(handOf(static_cast<int>(k))).get(),
                  later[k - 1].get())
            << k;
    }
}

TEST(SharedDecomposition, BadHandsGiveEmptyKeysAndOtherThreadsTheirOwnObjects) {
    CombinationMap empty;
    TienLenAiCollectionOverlap::createArrayTemplate(empty);
    for (const std::vector<int>& bad : {std::vector<int>{3, 52}, {-1, 7}, {7, 9, 7}}) {
        // Even a refused hand gives an object and not a null pointer, so callers may dereference
        // the result without a check.
        EXPECT_EQ(*TienLenAiBot::getSharedCombinations(bad), empty) << aitest::describe(bad);
    }

    const std::vector<int> hand = cards("3s 4s 5s 5h 9d 9c Qh 2s");
    const auto here = TienLenAiBot::getSharedCombinations(hand);
    std::shared_ptr<const CombinationMap> there;
    // The second thread decomposes the hand itself, since decompositions are kept per thread. The
    // shared pointer keeps the object alive after that thread has ended, and the join makes it
    // complete before it is read here.
    std::thread([&] { there = TienLenAiBot::getSharedCombinations(hand); }).join();
    ASSERT_NE(there, nullptr);
    EXPECT_NE(there.get(), here.get());
    EXPECT_EQ(*there, *here);
}
