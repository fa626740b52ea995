#pragma once

#include <map>
#include <vector>

// A hand split into combinations: key = combination type (1 single, 2 pair, 3 three of a kind,
// 4 straight, 5 four of a kind, 6 run of consecutive pairs), value = the combinations of that
// type, each a card list (TienLenCardIndex values) held strongest first.
using CombinationMap = std::map<int, std::vector<std::vector<int>>>;

// The combinations of one key; an empty list when the key is absent.
inline const std::vector<std::vector<int>>& combinationsOfKey(const CombinationMap& map, int key) {
    static const std::vector<std::vector<int>> none;
    auto it = map.find(key);
    return it == map.end() ? none : it->second;
}
