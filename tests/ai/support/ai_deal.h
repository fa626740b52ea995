#pragma once

// Seeded random hands, shared by the bot AI tests and the bot AI benchmark (header only, so the
// benchmark needs no test library).

#include <algorithm>
#include <cstddef>
#include <random>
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

}  // namespace aitest
