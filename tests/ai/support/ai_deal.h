#pragma once

// Seeded random hands and small card-list helpers, shared by the bot AI tests and the bot AI
// benchmarks (header only, so the benchmarks need no test library).

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace aitest {

// A hand of size distinct cards (TienLenCardIndex values) dealt from a shuffled deck.
inline std::vector<int> dealHand(std::mt19937& rng, int size) {
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i) {
        deck[static_cast<std::size_t>(i)] = i;
    }
    std::shuffle(deck.begin(), deck.end(), rng);
    deck.resize(static_cast<std::size_t>(std::clamp(size, 0, 52)));
    return deck;
}

// True when every card of part is in whole (each at most once).
inline bool isSubset(const std::vector<int>& part, const std::vector<int>& whole) {
    std::vector<int> rest = whole;
    for (int c : part) {
        auto it = std::find(rest.begin(), rest.end(), c);
        if (it == rest.end()) {
            return false;
        }
        rest.erase(it);
    }
    return true;
}

// The cards by name in list order ("[7h 3s]"); a value that is no card is written as a number.
inline std::string describe(const std::vector<int>& list) {
    static const std::string ranks = "3456789TJQKA2";
    static const std::string suits = "scdh";
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int c = list[i];
        if (i > 0) {
            out += ' ';
        }
        if (c >= 0 && c < 52) {
            out += ranks[static_cast<std::size_t>(c / 4)];
            out += suits[static_cast<std::size_t>(c % 4)];
        } else {
            out += std::to_string(c);
        }
    }
    return out + "]";
}

}  // namespace aitest
