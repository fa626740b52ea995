#pragma once

#include <vector>

#include "core/json_helper.h"

namespace gameplay_json {

// The int elements of an array member, in order; elements that are no ints are skipped and a
// missing or non-array member gives an empty list.
inline std::vector<int> intsOf(const PoolValue& container, const char* key) {
    std::vector<int> values;
    const PoolValue& list = JsonHelper::getValue(container, key);
    if (!list.IsArray()) {
        return values;
    }
    for (const PoolValue& element : list.GetArray()) {
        if (element.IsInt()) {
            values.push_back(element.GetInt());
        }
    }
    return values;
}

// The card values (GlobalCardIndex, 0..51) of an array member, in order; anything else is
// dropped, so no layer is handed a value that is no card.
inline std::vector<int> cardsOf(const PoolValue& container, const char* key) {
    std::vector<int> cards;
    for (int value : intsOf(container, key)) {
        if (value >= 0 && value < 52) {
            cards.push_back(value);
        }
    }
    return cards;
}

}  // namespace gameplay_json
