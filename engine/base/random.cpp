#include "engine/base/random.h"

namespace eng {

RandomEngine& sharedRandomEngine() {
    static RandomEngine engine;
    return engine;
}

void seedSharedRandomEngine(std::uint32_t seed) {
    sharedRandomEngine().seed(seed);
}

}  // namespace eng
