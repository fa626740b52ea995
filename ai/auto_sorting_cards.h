#pragma once

#include <vector>

// The order in which the player's hand is laid out on screen (TienLenCardIndex values, left to
// right): plainly by strength, or grouped by the combinations the hand falls into.
class AutoSortingCards {
  public:
    // mode 1: grouped; any other value: weakest first. flag 0 puts the group holding the hand's
    // lowest card first (grouped layout only). The answer always holds every card of the hand
    // exactly as often as the hand does.
    static std::vector<int> run(const std::vector<int>& hand, int mode, int flag);

    static bool isPig(int card);
};
