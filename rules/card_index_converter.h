#pragma once

#include <vector>

// Conversion between the two card numberings:
//   server index (TienLenCardIndex): rank * 4 + suit, 0 = the 3 of spades, 48..51 the 2s;
//   client index (GlobalCardIndex):  (server index + 4) mod 52, 0..3 the 2s, 48..51 the aces.
// -1 means no card. -1 and every value outside 0..51 convert to -1 in all four functions, so a
// bad index from a message can never turn into a real card.
class CardIndexConverter {
  public:
    static int convertServerIndexToClientIndex(const int& serverIndex);
    static int convertClientIndexToServerIndex(const int& clientIndex);
    static std::vector<int> convertServerIndexesToClientIndexes(
        const std::vector<int>& serverIndexes);
    static std::vector<int> convertClientIndexesToServerIndexes(
        const std::vector<int>& clientIndexes);
};
