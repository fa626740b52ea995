#pragma once

#include <vector>

// The highlight of the player's hand on the gameplay screen: the cards that can answer the table
// with a bomb. The hand controls call it directly, next to the other hand assistance (sorting,
// tap-to-select); the card rules know nothing of it, since it is built on the hand
// decomposition.
class CardsHighlight {
  public:
    // The cards of the hand to mark (TienLenCardIndex values): on an empty table every card of a
    // four of a kind or a run of pairs; against a single 2, a pair of 2s or a bomb the cards of
    // the bomb that chops it; otherwise none. No card is listed twice. A hand or table holding a
    // value that is no card, or a card twice, gives none.
    static std::vector<int> getListCardsHighlight(const std::vector<int>& hand,
                                                  const std::vector<int>& table);
};
