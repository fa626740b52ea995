// The choice and product generators, through the card rules' names and the hand assistance's:
// both names of each generator give the same choices, and each product name keeps its own order.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ai/tien_len_ai_collection_overlap.h"
#include "rules/list_combinations.h"
#include "rules/tien_len_game_rule_helper.h"

using V = std::vector<int>;
using Lists = std::vector<V>;
using TL = TienLenGameRuleHelper;
using Overlap = TienLenAiCollectionOverlap;

namespace {

// The products as the card rules state them: for each element of lists[n] from the last to the
// first, each product of lists[0..n - 1] from the last to the first, followed by that element.
Lists rulesProducts(const Lists& lists, int n) {
    if (n < 0) {
        return {{}};
    }
    const Lists prev = rulesProducts(lists, n - 1);
    Lists out;
    for (auto e = lists[n].rbegin(); e != lists[n].rend(); ++e) {
        for (auto p = prev.rbegin(); p != prev.rend(); ++p) {
            V next = *p;
            next.push_back(*e);
            out.push_back(next);
        }
    }
    return out;
}

// The products as the hand assistance states them: the first list in its order; then for each
// element of lists[a] from the last to the first, each product of lists[0..a - 1] in order,
// followed by that element.
Lists assistanceProducts(const Lists& lists, int a) {
    if (a < 0) {
        return {{}};
    }
    if (a == 0) {
        Lists out;
        for (int e : lists[0]) {
            out.push_back({e});
        }
        return out;
    }
    const Lists prev = assistanceProducts(lists, a - 1);
    Lists out;
    for (auto e = lists[a].rbegin(); e != lists[a].rend(); ++e) {
        for (const V& p : prev) {
            V next = p;
            next.push_back(*e);
            out.push_back(next);
        }
    }
    return out;
}

Lists chooseByRules(const V& list, int k, int start, const V& combo, int length) {
    Lists out;
    TL::combinations(list, k, start, combo, length, out);
    return out;
}

Lists chooseByAssistance(const V& list, int k, int start, const V& combo, int length) {
    Lists out;
    Overlap::combinations(list, k, start, combo, length, out);
    return out;
}

}  // namespace

TEST(ListCombinations, Choices) {
    struct Case {
        const char* name;
        V list;
        int k;
        int start;
        V combo;
        int length;
        Lists expected;
    };
    const Case cases[] = {
        {"two of three", {1, 2, 3}, 2, 0, {}, 2, {{1, 2}, {1, 3}, {2, 3}}},
        {"three of four", {1, 2, 3, 4}, 3, 0, {}, 3, {{1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}}},
        {"from position 1 on", {1, 2, 3}, 2, 1, {}, 2, {{2, 3}}},
        {"into a started combination", {1, 2, 3}, 1, 0, {9}, 2, {{9, 1}, {9, 2}, {9, 3}}},
        {"over a longer combination", {1, 2}, 1, 0, {7, 8, 9}, 2, {{7, 1, 9}, {7, 2, 9}}},
        {"k 0: the combination itself", {1, 2}, 0, 0, {5}, 0, {{5}}},
        {"more than the list holds", {1, 2}, 3, 0, {}, 3, {}},
        {"a start past the end", {1, 2}, 1, 5, {}, 1, {}},
        {"k below 0", {1, 2}, -1, 0, {}, 3, {}},
        {"a start below 0", {1, 2}, 1, -1, {}, 1, {}},
        {"a length below k", {1, 2}, 2, 0, {}, 1, {}},
        {"an empty list", {}, 1, 0, {}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooseByRules(c.list, c.k, c.start, c.combo, c.length), c.expected);
        EXPECT_EQ(chooseByAssistance(c.list, c.k, c.start, c.combo, c.length), c.expected);
    }
}

TEST(ListCombinations, ProductsKeepTheOrderOfEachName) {
    const int p = 1, q = 2, r = 3, s = 4, t = 5, u = 6;
    const Lists two{{p, q}, {r, s}};
    // With two lists both orders agree.
    EXPECT_EQ(TL::combinations(two, 1), (Lists{{p, s}, {q, s}, {p, r}, {q, r}}));
    EXPECT_EQ(Overlap::combinations2(two, 1), (Lists{{p, s}, {q, s}, {p, r}, {q, r}}));
    // With one list or with three they do not.
    EXPECT_EQ(TL::combinations(two, 0), (Lists{{q}, {p}}));
    EXPECT_EQ(Overlap::combinations2(two, 0), (Lists{{p}, {q}}));
    const Lists three{{p, q}, {r, s}, {t, u}};
    EXPECT_EQ(TL::combinations(three, 2), (Lists{{q, r, u},
                                                 {p, r, u},
                                                 {q, s, u},
                                                 {p, s, u},
                                                 {q, r, t},
                                                 {p, r, t},
                                                 {q, s, t},
                                                 {p, s, t}}));
    // The hand assistance's first product: the first element of the first list, then the last
    // element of every further list (the straight of the strongest top card and the weakest
    // suits below it).
    EXPECT_EQ(Overlap::combinations2(three, 2).front(), (V{p, s, u}));
}

TEST(ListCombinations, ProductEdges) {
    const Lists lists{{1, 2}, {3}};
    for (int last : {-1, -5}) {
        EXPECT_EQ(TL::combinations(lists, last), Lists{{}});
        EXPECT_EQ(Overlap::combinations2(lists, last), Lists{{}});
    }
    // An index past the end gives nothing under both names.
    for (int last : {2, 9}) {
        EXPECT_TRUE(TL::combinations(lists, last).empty());
        EXPECT_TRUE(Overlap::combinations2(lists, last).empty());
    }
    // An empty list among them leaves no product.
    EXPECT_TRUE(TL::combinations(Lists{{1}, {}, {2}}, 2).empty());
    EXPECT_TRUE(Overlap::combinations2(Lists{{1}, {}, {2}}, 2).empty());
    EXPECT_TRUE(Overlap::combinations2(Lists{{}}, 0).empty());
}

TEST(ListCombinations, ProductsMatchTheirRecursiveStatementsOverSeededLists) {
    std::mt19937 rng(4711);
    for (int round = 0; round < 2000; ++round) {
        Lists lists(1 + rng() % 4);
        int next = 0;
        for (V& list : lists) {
            list.resize(rng() % 4);
            for (int& e : list) {
                e = next++;
            }
        }
        const int last = static_cast<int>(rng() % (lists.size() + 1)) - 1;
        ASSERT_EQ(TL::combinations(lists, last), rulesProducts(lists, last)) << round;
        ASSERT_EQ(Overlap::combinations2(lists, last), assistanceProducts(lists, last)) << round;
        // The generator itself: every product once, one element of each list.
        const Lists any = ListCombinations::product(lists, last, [](int) { return false; });
        std::size_t expected = 1;
        for (int i = 0; i <= last; ++i) {
            expected *= lists[static_cast<std::size_t>(i)].size();
        }
        ASSERT_EQ(any.size(), expected) << round;
    }
}
