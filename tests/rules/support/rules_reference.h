#pragma once

// Independent, slow statements of the card rules, written from the rules as a player states them,
// used to check the fast code over exhaustive and seeded random card sets.

#include <cstddef>
#include <random>
#include <vector>

#include "rules/tl_combine_info.h"

namespace rulesref {

enum Rank { R3 = 0, R4, R5, R6, R7, R8, R9, R10, RJ, RQ, RK, RA, R2 };

inline int card(int rank, int suit) {
    return rank * 4 + suit;
}

// No combination: {-1, 0, {}}.
inline const TLCombineInfo kNone{-1, 0, {}};

// The combination the cards form as a whole; a test failure when they form none (so a table or a
// play of a test can never silently be NONE).
TLCombineInfo play(const std::vector<int>& cards);

// Two cards of one rank: the given suits.
std::vector<int> pairOf(int rank, int suitA = 3, int suitB = 2);
// All cards of the given ranks in the given suit order per rank (default: all four suits).
std::vector<int> cardsOfRanks(const std::vector<int>& ranks, const std::vector<int>& suits);
// Consecutive pairs from low to high: pairs of the ranks low..high, suits 0 and 1.
std::vector<int> pairRun(int low, int high, int suitA = 1, int suitB = 0);
// A straight low..high, one card per rank in the given suit.
std::vector<int> straight(int low, int high, int suit = 0);

std::vector<int> sortedDesc(std::vector<int> cards);
std::vector<int> concat(std::vector<std::vector<int>> parts);

// What a set of real, distinct cards forms as a whole: single, pair, three or four of a kind,
// straight (3+ distinct consecutive ranks 3..A) or run of 3+ consecutive pairs without 2s, cards
// strongest first; NONE otherwise.
TLCombineInfo classify(const std::vector<int>& cards);

// The chop categories of the bomb table.
enum class Chop { Other, SingleTwo, PairOfTwos, Four, RunOfThree, LongRun };
Chop chopCategory(const TLCombineInfo& combine);

// The expected comparison of two recognised plays: the bomb table for the plays it names, the
// cards for two plays of one shape, -1 otherwise.
int expectedCompare(const TLCombineInfo& play, const TLCombineInfo& table);

// Random card sets for property tests.
std::vector<int> randomSet(std::mt19937& rng, int size);
// A random set shaped like a play (single, pair, triple, four, straight, run) or a near miss.
std::vector<int> randomPlayLike(std::mt19937& rng);
// count recognised plays drawn with randomPlayLike (draws that form nothing are skipped).
std::vector<TLCombineInfo> randomPlays(std::mt19937& rng, std::size_t count);
// A random 13-card hand, sometimes dealt fairly and sometimes built to be rich in pairs,
// triples and runs.
std::vector<int> randomHand(std::mt19937& rng, int size = 13);

// Every play that a subset of the hand forms (one entry per subset that is a combination).
std::vector<TLCombineInfo> allPlaysOf(const std::vector<int>& hand);

}  // namespace rulesref
