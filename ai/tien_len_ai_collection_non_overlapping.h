#pragma once

#include <vector>

#include "ai/combination_map.h"

// Takes out of a card list the combinations whose cards can serve in no other combination:
// singles that touch no straight, pairs and threes of a kind whose rank touches no straight, and
// straights whose ranks hold exactly one card each. Cards are TienLenCardIndex values.
class TienLenAiCollectionNonOverlapping {
  public:
    // Key 1 always (maybe empty); keys 2, 3 and 4 only when something of that kind was found.
    // Every reported card is removed from cards; the rest keep their order.
    static CombinationMap find(std::vector<int>& cards);

    // The isolated singles, strongest first.
    static std::vector<int> getAllHighCardNonOverlapping(const std::vector<int>& cards);

    // The ranks holding exactly n cards (n = 2 or 3) that are 2s or lie in no straight area,
    // from the 2s down, each suit 3 down to 0.
    static std::vector<std::vector<int>> getAllSameSuitCardsNonOverlapping(
        const std::vector<int>& cards, int n);

    // The maximal runs of three or more present ranks in which every rank holds exactly one
    // card, longest first (runs of one length from the top down).
    static std::vector<std::vector<int>> getAllStraight(const std::vector<int>& cards);

    // True when rank r (at most the ace) lies in a fully present window of three consecutive
    // ranks of the 13 rank counts.
    static bool haveStraightInTheSurroundingArea(const std::vector<int>& rankCounts, int r);

    static void removeElementsFromOther(std::vector<int>& cards,
                                        const std::vector<std::vector<int>>& lists);
    static void removeElementsFromOther1(std::vector<int>& cards, const std::vector<int>& list);
};
