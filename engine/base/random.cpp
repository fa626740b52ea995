/*
 * Keeps one process-wide generator in a function-local static, built on first use. Both
 * source-based seeders end in the plain seeding call and return the number used, so a run can be
 * repeated from it.
 */
#include "engine/base/random.h"

#include <chrono>

namespace eng {

RandomEngine& sharedRandomEngine() {
    static RandomEngine engine;
    return engine;
}

void seedSharedRandomEngine(std::uint32_t seed) {
    sharedRandomEngine().seed(seed);
}

std::uint32_t seedSharedRandomEngineFrom(const std::function<std::uint32_t()>& source) {
    std::seed_seq mixed{source(), source(), source(), source()};
    std::uint32_t seed = 0;
    mixed.generate(&seed, &seed + 1);
    seedSharedRandomEngine(seed);
    return seed;
}

std::uint32_t seedSharedRandomEngineFromEntropy() {
    std::random_device device;
    return seedSharedRandomEngineFrom([&device] {
        const auto ticks = static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
        // The cast keeps the low 32 bits, so the shift folds the clock's upper half in.
        return static_cast<std::uint32_t>(device() ^ ticks ^ (ticks >> 32));
    });
}

}  // namespace eng
