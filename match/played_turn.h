#pragma once

#include "rules/tl_combine_info.h"

// One turn of a match: who played (a ServerSlotId) and what, as the card rules recognise the cards
// played. A pass holds no cards (type -1, count 0).
struct PlayedTurn {
    int slot = -2;
    TLCombineInfo combine;
};
