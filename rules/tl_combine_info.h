#pragma once

#include <vector>

#include "rules/tl_hand_card.h"

// One recognised combination.
//   type:  a TLHandCard value; TLHandCard::NONE when the cards form no combination.
//   count: 0 for NONE; the number of pairs for PAIR and STRAIGHT_PAIRS; the number of cards for
//          STRAIGHT; 12 for DRAGON_STRAIGHT; 1 for every other type.
//   cards: the cards in the recogniser's order (the strongest card first for every playable
//          combination); empty for NONE.
// NONE is {-1, 0, {}}, which is also what a default-constructed record holds.
struct TLCombineInfo {
    int type = TLHandCard::NONE;
    int count = 0;
    std::vector<int> cards;

    bool operator==(const TLCombineInfo&) const = default;
};
