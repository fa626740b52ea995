#pragma once

#include <vector>

#include "ai/combination_map.h"

// The searches over cards that can belong to several combinations at once: the bombs of a hand
// (runs of consecutive pairs and fours of a kind) and the decomposition of rank clusters into
// threes of a kind, pairs, straights and singles. Cards are TienLenCardIndex values.
class TienLenAiCollectionOverlap {
  public:
    // Runs of pairs (key 6) and fours of a kind (key 5); fewer than 4 cards give an empty map.
    // When remove is true the reported cards are taken out of cards (the rest keep their order).
    static CombinationMap findSpecial(std::vector<int>& cards, bool remove);

    // The best decomposition of every cluster, joined in cluster order; no keys for no clusters.
    static CombinationMap find(const std::vector<std::vector<int>>& clusters);

    // Every decomposition of the exhaustive search of one card list; limit restricts the first
    // level only (3 or more: everything, 2: no three of a kind, 1: no three and no pair,
    // 0 or less: singles only). Never empty.
    static std::vector<CombinationMap> findCollections(const std::vector<int>& cards, int limit);

    // The decompositions in which no card occurs twice, in order.
    static std::vector<CombinationMap> removeDuplicate(const std::vector<CombinationMap>& maps);

    // The maximal runs of at least n consecutive pairs (ranks 3 to A), from the top; each rank
    // gives its two lowest-suit cards, the higher first.
    static std::vector<std::vector<int>> getAllStraightPair(const std::vector<int>& cards, int n);

    // Every rank holding exactly four cards, from the 2s down, suit 3 down to 0.
    static std::vector<std::vector<int>> getFourOfAKind(const std::vector<int>& cards);

    // Every n-card subset (n = 2 or 3) of every rank holding at least n cards, from the 2s down.
    static std::vector<std::vector<int>> getAllSameSuitCards(const std::vector<int>& cards, int n);

    // One straight per run of three or more present ranks (every start, every length), longest
    // first: the highest-suit card of the top rank and the lowest-suit card of each lower rank.
    static std::vector<std::vector<int>> getAllStraight(const std::vector<int>& cards);

    // Appends to out every way to choose k more cards of source, from position offset on, into
    // combination, whose final size is size (nothing for a k or an offset below 0).
    static void combinations(const std::vector<int>& source, int k, int offset,
                             std::vector<int> combination, int size,
                             std::vector<std::vector<int>>& out);

    // The Cartesian product of lists[0..a]: the first list's element changes fastest and is taken
    // from the front, every further list from its back, so the first combination is the first
    // element of the first list followed by the last element of each further list. An a below 0
    // gives one empty combination, an a past the end none.
    static std::vector<std::vector<int>> combinations2(const std::vector<std::vector<int>>& lists,
                                                       int a);

    // Adds keys 1 to 6 with empty lists; keys already present are left as they are.
    static void createArrayTemplate(CombinationMap& map);

    static void removeElementsFromOther(std::vector<int>& cards,
                                        const std::vector<std::vector<int>>& lists);
    static void removeElementsFromOther1(std::vector<int>& cards, const std::vector<int>& list);

    // Ranking of two decompositions: true when a goes before b.
    static bool ranksBefore(const CombinationMap& a, const CombinationMap& b);
};
