#pragma once

#include <map>
#include <vector>

// A hand split into combinations: key = combination type (1 single, 2 pair, 3 three of a kind,
// 4 straight, 5 four of a kind, 6 run of consecutive pairs), value = the combinations of that
// type, each a card list (TienLenCardIndex values) held strongest first.
using CombinationMap = std::map<int, std::vector<std::vector<int>>>;
