// The shared random engine's seeding: a seed a test gives is the whole state, and a run of the
// game seeds it from the system's entropy so no two runs deal alike.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/base/random.h"

namespace {

std::vector<std::uint32_t> draws(int count) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(eng::sharedRandomEngine()());
    }
    return out;
}

TEST(SharedRandomTest, AGivenSeedOrSourceIsTheWholeStateOfTheEngine) {
    eng::seedSharedRandomEngine(20240612);
    const std::vector<std::uint32_t> first = draws(8);
    eng::seedSharedRandomEngine(20240612);
    EXPECT_EQ(draws(8), first);

    // From a source of words: the seed it answers, the same again from the same words.
    std::uint32_t word = 7;
    const auto source = [&word] { return word++; };
    const std::uint32_t seed = eng::seedSharedRandomEngineFrom(source);
    const std::vector<std::uint32_t> fromSource = draws(8);
    eng::seedSharedRandomEngine(seed);
    EXPECT_EQ(draws(8), fromSource);
    word = 7;
    EXPECT_EQ(eng::seedSharedRandomEngineFrom(source), seed);
}

TEST(SharedRandomTest, EachRunSeedsFromEntropySoRunsDoNotDealAlike) {
    // Three runs' seeds, none equal to the engine's default seed, not all the same (the chance
    // that three entropy seeds agree is 2^-64).
    std::set<std::uint32_t> seeds;
    std::set<std::uint32_t> firstDraws;
    for (int run = 0; run < 3; ++run) {
        seeds.insert(eng::seedSharedRandomEngineFromEntropy());
        firstDraws.insert(draws(1).front());
    }
    EXPECT_GT(seeds.size(), 1u);
    EXPECT_GT(firstDraws.size(), 1u);
    EXPECT_EQ(firstDraws.count(eng::RandomEngine()()), 0u);  // not the default seed's first draw
}

}  // namespace
