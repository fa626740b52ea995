/*
 * Translates card lists between the two numberings through CardIndexConverter.
 */
#include "protocol/card_lists.h"

#include <algorithm>

#include "rules/card_index_converter.h"

GlobalCards toGlobal(const TienLenCards& cards) {
    // Sorted before converting: a 2 then comes last, despite its low screen number.
    std::vector<int> sorted = cards.values;
    std::sort(sorted.begin(), sorted.end());
    return GlobalCards{CardIndexConverter::convertServerIndexesToClientIndexes(sorted)};
}

TienLenCards toTienLen(const GlobalCards& cards) {
    return TienLenCards{CardIndexConverter::convertClientIndexesToServerIndexes(cards.values)};
}
