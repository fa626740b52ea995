#pragma once

#include <cstdint>
#include <functional>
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

// Re-seeds the shared engine from a source of 32-bit words (four are drawn and mixed); returns
// the seed.
std::uint32_t seedSharedRandomEngineFrom(const std::function<std::uint32_t()>& source);

// Re-seeds the shared engine from the system's entropy source (std::random_device, its words
// mixed with the real clock's nanoseconds in case the device is deterministic on a platform), so
// no two runs deal the same cards; returns the seed. The game calls it once when a run starts;
// tests and benchmarks seed with their own numbers instead.
std::uint32_t seedSharedRandomEngineFromEntropy();

}  // namespace eng
