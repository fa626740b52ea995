#pragma once

#include <vector>

// The cards of the player's hand to mark (TienLenCardIndex values): on an empty table every card
// of a four of a kind or a run of pairs; against a single 2, a pair of 2s or a bomb the cards of
// the bomb that chops it; otherwise none. No card is listed twice.
class CardsHighlight {
  public:
    static std::vector<int> getListCardsHighlight(const std::vector<int>& hand,
                                                  const std::vector<int>& table);
};
