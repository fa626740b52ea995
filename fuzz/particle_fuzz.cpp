// Particle descriptions: any text loads as a description within its documented ranges or as
// nothing, and an emitter runs it within its bounds.
//
// Invariants: no crash and no memory error; an accepted description holds every value in its
// documented range (at most kMaxParticles particles, no negative time, rate, life, size or
// variance, colours from 0 to 1); an emitter stepped through the input's frame times never holds
// more particles than the description allows.

#include <cmath>
#include <optional>
#include <string>

#include "engine/base/random.h"
#include "engine/media/particle_emitter.h"
#include "fuzz/fuzz_support.h"

namespace {

bool unit(float value) {
    return value >= 0.0f && value <= 1.0f;
}

bool unitColor(const eng::ParticleColor& c) {
    return unit(c.r) && unit(c.g) && unit(c.b) && unit(c.a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::uint32_t seed = input.below(1u << 16);
    const std::uint32_t steps = input.below(64);
    std::string times = input.text(64);
    const std::string text = input.rest();
    const std::optional<eng::ParticleConfig> config =
        eng::ParticleEmitter::parseConfig(text, "fuzz input");
    if (!config) {
        return 0;
    }
    const eng::ParticleConfig& c = *config;
    TL_FUZZ_CHECK(c.totalParticles >= 1 && c.totalParticles <= eng::ParticleConfig::kMaxParticles,
                  "totalParticles " + std::to_string(c.totalParticles));
    TL_FUZZ_CHECK(c.duration >= 0.0f || c.duration == -1.0f, "duration out of range");
    TL_FUZZ_CHECK(c.emissionRate >= 0.0f && c.life >= 0.0f && c.lifeVariance >= 0.0f &&
                      c.speedVariance >= 0.0f && c.angleVariance >= 0.0f && c.startSize >= 0.0f &&
                      c.startSizeVariance >= 0.0f && c.endSizeVariance >= 0.0f &&
                      (c.endSize >= 0.0f || c.endSize == -1.0f),
                  "a negative time, rate, size or variance");
    TL_FUZZ_CHECK(c.emissionRate > 0.0f || c.life > 0.0f || c.lifeVariance > 0.0f,
                  "neither a rate nor a life");
    TL_FUZZ_CHECK(unitColor(c.startColor) && unitColor(c.startColorVariance) &&
                      unitColor(c.endColor) && unitColor(c.endColorVariance),
                  "a colour outside 0 to 1");

    eng::seedSharedRandomEngine(seed);
    eng::ParticleEmitter emitter(c);
    for (std::uint32_t i = 0; i < steps; ++i) {
        const unsigned char step = i < times.size() ? static_cast<unsigned char>(times[i]) : 16;
        emitter.update(static_cast<float>(step) / 128.0f);
        TL_FUZZ_CHECK(emitter.getParticleCount() <= static_cast<std::size_t>(c.totalParticles),
                      std::to_string(emitter.getParticleCount()) + " particles alive");
    }
    return 0;
}
