#pragma once

#include <vector>

#include "ai/combination_map.h"

// Tap-to-select: after the player taps a card of the hand, the whole set of cards that should be
// selected. On an empty table the tap is completed into a playable combination; against a table
// the proposal is a combination holding the tapped card that beats it. Cards are
// TienLenCardIndex values; an empty result means no proposal. Every function returns by value.
class AutoPickUpCards {
  public:
    static const std::vector<int> _emptyList;
    static const std::vector<std::vector<int>> _emptyList2;

    // sortMode: 1 when the hand is shown grouped, else 0. hand: the whole hand in screen order.
    // table: the combination to beat, empty when the player leads. selected: the selection
    // after the tap (it holds the tapped card). A tapped card that is not in the hand, a
    // selection that is not part of the hand, or a list holding a value that is no card (or a
    // card twice) gives no proposal.
    static std::vector<int> run(int sortMode, const int& tapped, const std::vector<int>& hand,
                                const std::vector<int>& table, const std::vector<int>& selected);

    // The empty-table rules.
    static std::vector<int> firstTurn(int sortMode, const int& tapped, const std::vector<int>& hand,
                                      const std::vector<int>& selected);

    // The rules against a table, by the table's kind.
    static std::vector<int> nextTurn(int sortMode, const int& tapped, const std::vector<int>& hand,
                                     const std::vector<int>& table,
                                     const std::vector<int>& selected);
    static std::vector<int> nextTurn_pig(const int& tapped, const std::vector<int>& hand,
                                         const std::vector<int>& table);
    static std::vector<int> nextTurn_pigPairs(const int& tapped, const std::vector<int>& hand,
                                              const std::vector<int>& table);
    static std::vector<int> nextTurn_pairs(int sortMode, const int& tapped,
                                           const std::vector<int>& hand,
                                           const std::vector<int>& table,
                                           const std::vector<int>& selected);
    static std::vector<int> nextTurn_threeOfAKinds(const int& tapped, const std::vector<int>& hand,
                                                   const std::vector<int>& table);
    static std::vector<int> nextTurn_straights(int sortMode, const int& tapped,
                                               const std::vector<int>& hand,
                                               const std::vector<int>& table,
                                               const std::vector<int>& selected);
    static std::vector<int> nextTurn_threeStraightPairs(const int& tapped,
                                                        const std::vector<int>& hand,
                                                        const std::vector<int>& table);
    static std::vector<int> nextTurn_fourStraightPairs(const int& tapped,
                                                       const std::vector<int>& hand,
                                                       const std::vector<int>& table);
    static std::vector<int> nextTurn_fourOfAKinds(const int& tapped, const std::vector<int>& hand,
                                                  const std::vector<int>& table);

    // Not empty, every card in the hand, and a combination.
    static bool isLegal(const std::vector<int>& hand, const std::vector<int>& cards);
    // isLegal, and the cards beat the table's cards.
    static bool isBigger(const std::vector<int>& hand, const std::vector<int>& cards,
                         const std::vector<int>& table);
    static bool isPig(int card);
    static bool isPigPairs(const std::vector<int>& cards);

    // The straight, strongest first, with the strongest available top card and the lowest
    // available suits below it; cards of keep are never changed.
    static std::vector<int> fixStraight(const std::vector<int>& straight,
                                        const std::vector<int>& keep, const std::vector<int>& hand);

    // True when every list holds real cards, each once, and the tapped card and every selected
    // card are cards of the hand. Every procedure below answers no proposal otherwise, so a
    // proposal never holds a card the hand does not.
    static bool validTap(const int& tapped, const std::vector<int>& hand,
                         const std::vector<int>& table, const std::vector<int>& selected);

    // The clusters of the cards, each decomposed; no keys when the cards have no cluster.
    static CombinationMap findCollectionOverlap(const std::vector<int>& cards);
    static std::vector<std::vector<int>> getCollections(const CombinationMap& map, int key);
    static int countCollection(const CombinationMap& map);

    // The first combination of one key with the given number of cards that holds the tapped
    // card and is a legal play; empty when there is none.
    static std::vector<int> findFourStraightPairs(const CombinationMap& map, const int& tapped,
                                                  const std::vector<int>& hand);
    static std::vector<int> findThreeStraightPairs(const CombinationMap& map, const int& tapped,
                                                   const std::vector<int>& hand);
    static std::vector<int> findFourOfAKind(const CombinationMap& map, const int& tapped,
                                            const std::vector<int>& hand);
    static std::vector<int> findThreeOfAKind(const CombinationMap& map, const int& tapped,
                                             const std::vector<int>& hand);
    static std::vector<int> findPairs(const CombinationMap& map, const int& tapped,
                                      const std::vector<int>& hand);
    static std::vector<int> findPigPairs(const CombinationMap& map, const int& tapped,
                                         const std::vector<int>& hand);
};
