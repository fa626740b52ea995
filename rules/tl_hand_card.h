#pragma once

// Combination types of the card rules. The values are stored in TLCombineInfo::type as plain ints
// and compared with ints everywhere, so the enumerators convert implicitly.
struct TLHandCard {
    enum Type : int {
        NONE = -1,
        HIGH_CARD = 1,
        PAIR = 2,
        THREE_OF_A_KIND = 3,
        STRAIGHT = 4,
        FOUR_OF_A_KIND = 5,
        STRAIGHT_PAIRS = 6,
        // Hands that win a deal at once.
        THREE_SPADE_THREE_STRAIGHT_PAIR = 7,
        FOUR_THREE = 8,
        FOUR_THREE_OF_KIND = 9,
        SIX_RANDOM_PAIRS = 10,
        FIVE_STRAIGHT_PAIRS = 11,
        FOUR_TWO = 12,
        DRAGON_STRAIGHT = 13,
    };
};
