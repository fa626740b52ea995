#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The engine's shared 32-bit Mersenne Twister. Every draw of the game that is not a C-library
// rand() draw (shuffles, bot identities, multipliers, sound choices) comes from this one engine,
// so a test that seeds it gets the same game every time.
using RandomEngine = std::mt19937;

// The shared engine, created on first use with the default seed (5489).
RandomEngine& sharedRandomEngine();

// Re-seeds the shared engine.
void seedSharedRandomEngine(std::uint32_t seed);

}  // namespace eng
