#pragma once

#include <vector>

// The two card numberings of the game, as two types, so that a list says which one it holds:
//   TienLenCards: the card rules' numbering (TienLenCardIndex, rank * 4 + suit: 0 the 3 of
//     spades, 48..51 the 2s), in which the match engine, the rules and the bots work;
//   GlobalCards: the screens' numbering (GlobalCardIndex, 0..3 the 2s, 48..51 the aces), the
//     one every message carries.
// A message's card list changes numbering only here, where the match engine's lists become
// message lists and back.
struct TienLenCards {
    std::vector<int> values;
    friend bool operator==(const TienLenCards&, const TienLenCards&) = default;
};

struct GlobalCards {
    std::vector<int> values;
    friend bool operator==(const GlobalCards&, const GlobalCards&) = default;
};

// The match engine's cards as its messages carry them: in ascending rule order, each in the
// screens' numbering (a value that is no card becomes -1).
GlobalCards toGlobal(const TienLenCards& cards);

// A message's cards in the rules' numbering, in the order given (a value that is no card
// becomes -1).
TienLenCards toTienLen(const GlobalCards& cards);
