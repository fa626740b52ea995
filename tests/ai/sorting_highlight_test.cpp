// The display sort of the hand and the highlight of answering cards.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ai/auto_sorting_cards.h"
#include "ai/cards_highlight.h"
#include "ai/tien_len_ai_bot.h"
#include "rules/tien_len_game_rule_helper.h"
#include "support/ai_test_support.h"

using aitest::cards;

namespace {

std::vector<int> grouped(const std::string& hand, int flag = 1) {
    return AutoSortingCards::run(cards(hand), 1, flag);
}

}  // namespace

// ---- Display sort -----------------------------------------------------------------------------

TEST(DisplaySort, PlainLayoutIsWeakestFirst) {
    EXPECT_EQ(AutoSortingCards::run({9, 0, 51, 30}, 0, 0), (std::vector<int>{0, 9, 30, 51}));
    EXPECT_EQ(AutoSortingCards::run({9, 0, 51, 30}, 7, 1), (std::vector<int>{0, 9, 30, 51}));
    EXPECT_TRUE(AutoSortingCards::run({}, 0, 0).empty());
    EXPECT_TRUE(AutoSortingCards::run({}, 1, 0).empty());
}

TEST(DisplaySort, GroupedLayout) {
    // Singles, pairs, threes, straights, the held 2s, then the bombs.
    EXPECT_EQ(grouped("3s 4d 5c 9s 9h Jd 2s 2h Kc Kd Ks"),
              cards("Jd 9s 9h Ks Kc Kd 3s 4d 5c 2s 2h"));
    // The lowest card's group first when the flag is 0.
    EXPECT_EQ(grouped("3s 4d 5c 9s 9h Jd", 0), cards("3s 4d 5c Jd 9s 9h"));
    EXPECT_EQ(grouped("3s 4d 5c 9s 9h Jd", 1), cards("Jd 9s 9h 3s 4d 5c"));
    // A lone lowest single and a lowest pair.
    EXPECT_EQ(grouped("3s 9s 9h Jd", 0), cards("3s Jd 9s 9h"));
    EXPECT_EQ(grouped("3s 3h 9s Jd", 0), cards("3s 3h 9s Jd"));
    // A pair of 2s stands after the straights, ascending.
    EXPECT_EQ(grouped("7s 7h 2d 2s 3c 4c 5c"), cards("7s 7h 3c 4c 5c 2s 2d"));
    // Four 2s stay with the fours.
    EXPECT_EQ(grouped("2s 2c 2d 2h 7s 8d Ts"), cards("7s 8d Ts 2s 2c 2d 2h"));
    // A run of three pairs before a four, a run of four pairs after it.
    EXPECT_EQ(grouped("3s 3c 4s 4c 5s 5c 9s 9c 9d 9h"), cards("3s 3c 4s 4c 5s 5c 9s 9c 9d 9h"));
    EXPECT_EQ(grouped("3s 3c 4s 4c 5s 5c 6s 6c 9s 9c 9d 9h"),
              cards("9s 9c 9d 9h 3s 3c 4s 4c 5s 5c 6s 6c"));
}

TEST(DisplaySort, LongRunsOfPairsAreNotDropped) {
    // Five and six consecutive pairs make one run of 10 or 12 cards; it goes with the runs of
    // pairs after the fours.
    EXPECT_EQ(grouped("3s 3c 4s 4c 5s 5c 6s 6c 7s 7c Kd 2h 9h"),
              cards("9h Kd 2h 3s 3c 4s 4c 5s 5c 6s 6c 7s 7c"));
    EXPECT_EQ(grouped("3s 3c 4s 4c 5s 5c 6s 6c 7s 7c 8s 8c Kd"),
              cards("Kd 3s 3c 4s 4c 5s 5c 6s 6c 7s 7c 8s 8c"));
    EXPECT_EQ(grouped("3s 3c 4s 4c 5s 5c 6s 6c 7s 7c Kd 2h 9h", 0),
              cards("3s 3c 4s 4c 5s 5c 6s 6c 7s 7c 9h Kd 2h"));
}

TEST(DisplaySort, BadHandsAreShownPlainly) {
    EXPECT_EQ(AutoSortingCards::run({60, 3, -1}, 1, 0), (std::vector<int>{-1, 3, 60}));
    EXPECT_EQ(AutoSortingCards::run({7, 3, 7}, 1, 0), (std::vector<int>{3, 7, 7}));
}

TEST(DisplaySort, AlwaysAPermutationWithGroupsLeftToRight) {
    std::mt19937 rng(707);
    for (int i = 0; i < 20000; ++i) {
        const std::vector<int> hand = aitest::randomHand(rng);
        for (int flag : {0, 1}) {
            const std::vector<int> order = AutoSortingCards::run(hand, 1, flag);
            ASSERT_TRUE(aitest::sameCards(order, hand)) << aitest::describe(hand);
        }
        std::vector<int> plain = hand;
        std::sort(plain.begin(), plain.end());
        ASSERT_EQ(AutoSortingCards::run(hand, 0, 0), plain);

        // Flag 0: the combination holding the lowest card opens the order, weakest first.
        {
            const std::vector<int> order = AutoSortingCards::run(hand, 1, 0);
            const CombinationMap map = TienLenAiBot::getCombinations(hand);
            std::vector<int> group;
            for (const auto& [key, combos] : map) {
                for (const auto& combo : combos) {
                    if (std::find(combo.begin(), combo.end(), plain.front()) != combo.end()) {
                        group = combo;
                    }
                }
            }
            std::sort(group.begin(), group.end());
            ASSERT_FALSE(group.empty()) << aitest::describe(hand);
            ASSERT_EQ(std::vector<int>(order.begin(),
                                       order.begin() + static_cast<std::ptrdiff_t>(group.size())),
                      group)
                << aitest::describe(hand) << " " << aitest::describe(order);
        }

        // Every combination of the decomposition stands together, weakest first, except the
        // 2s of singles, pairs and threes, which are held at the right.
        const std::vector<int> order = AutoSortingCards::run(hand, 1, 1);
        const CombinationMap map = TienLenAiBot::getCombinations(hand);
        for (const auto& [key, combos] : map) {
            for (const auto& combo : combos) {
                if (key <= 3 && TienLenAiBot::containPig(combo)) {
                    continue;
                }
                auto at = std::find(order.begin(), order.end(), combo.back());
                ASSERT_NE(at, order.end());
                std::vector<int> run(
                    at, at + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                 combo.size(), static_cast<std::size_t>(order.end() - at))));
                std::vector<int> asc = combo;
                std::sort(asc.begin(), asc.end());
                ASSERT_EQ(run, asc) << aitest::describe(hand) << " " << aitest::describe(order);
            }
        }
    }
}

// ---- Highlight --------------------------------------------------------------------------------

TEST(Highlight, EdgeCases) {
    EXPECT_TRUE(CardsHighlight::getListCardsHighlight(cards("3s 4s 5s 6s 7c 7d 9h"), {}).empty());
    EXPECT_TRUE(
        aitest::sameCards(CardsHighlight::getListCardsHighlight(cards("9s 9c 9d 9h 3s 5d"), {}),
                          cards("9s 9c 9d 9h")));
    const std::vector<int> run = cards("3s 3c 4s 4c 5s 5c Jd");
    EXPECT_EQ(CardsHighlight::getListCardsHighlight(run, cards("2h")), cards("5c 5s 4c 4s 3c 3s"));
    EXPECT_TRUE(CardsHighlight::getListCardsHighlight(run, cards("Ah")).empty());
    EXPECT_TRUE(CardsHighlight::getListCardsHighlight(run, cards("2h 2d")).empty());
    EXPECT_EQ(CardsHighlight::getListCardsHighlight(cards("Ts Tc Td Th 4d"), cards("8s 8c 8d 8h")),
              cards("Th Td Tc Ts"));
    EXPECT_TRUE(CardsHighlight::getListCardsHighlight(cards("Ts Tc Td Th 4d"), cards("Js Jc Jd Jh"))
                    .empty());
    // Table cards that form no combination, and bad lists.
    EXPECT_TRUE(
        CardsHighlight::getListCardsHighlight(cards("Ts Tc Td Th"), cards("2h 3s")).empty());
    EXPECT_TRUE(CardsHighlight::getListCardsHighlight({9, 60}, {}).empty());
}

TEST(Highlight, EmptyTableMarksEveryBombOnceAndThePartOfAFourAndARun) {
    // A four of 5s that is also part of the run 4-5-6: every card of both, once.
    const std::vector<int> marks =
        CardsHighlight::getListCardsHighlight(cards("4s 4c 5s 5c 5d 5h 6s 6c Kd"), {});
    EXPECT_TRUE(aitest::sameCards(marks, cards("4s 4c 5s 5c 5d 5h 6s 6c")));
}

TEST(Highlight, MarksOnlyCardsOfPlaysThatBeatTheTable) {
    std::mt19937 rng(808);
    const std::vector<std::string> tables{
        "2s", "2c 2s", "6h 6d 6c 6s", "5h 5d 4h 4d 3h 3d", "7h 7d 6h 6d 5h 5d 4h 4d",
        "Ah", "9s 9c"};
    int marked = 0;
    for (int i = 0; i < 6000; ++i) {
        const std::vector<int> hand = aitest::randomHand(rng, 13);
        std::vector<int> counts(13, 0);
        for (int c : hand) {
            ++counts[static_cast<std::size_t>(c / 4)];
        }
        // Empty table: every marked card lies in a four of a kind or in a run of three pairs.
        for (int c : CardsHighlight::getListCardsHighlight(hand, {})) {
            const int r = c / 4;
            bool inRun = false;
            for (int top = std::min(r + 2, 11); top >= r && top >= 2; --top) {
                if (counts[static_cast<std::size_t>(top)] >= 2 &&
                    counts[static_cast<std::size_t>(top - 1)] >= 2 &&
                    counts[static_cast<std::size_t>(top - 2)] >= 2) {
                    inRun = true;
                }
            }
            ASSERT_TRUE(counts[static_cast<std::size_t>(r)] == 4 || inRun)
                << aitest::describe(hand);
            ++marked;
        }
        // Against a table: nothing, or one play of the hand that beats it.
        const std::vector<int> table = cards(tables[static_cast<std::size_t>(i) % tables.size()]);
        if (std::any_of(table.begin(), table.end(), [&](int c) {
                return std::find(hand.begin(), hand.end(), c) != hand.end();
            })) {
            continue;
        }
        const std::vector<int> marks = CardsHighlight::getListCardsHighlight(hand, table);
        if (marks.empty()) {
            continue;
        }
        ++marked;
        ASSERT_TRUE(aitest::isSubset(marks, hand));
        ASSERT_TRUE(TienLenAiBot::isGreaterThan(hand, marks, table))
            << aitest::describe(hand) << " vs " << aitest::describe(table);
    }
    EXPECT_GT(marked, 500);
}
