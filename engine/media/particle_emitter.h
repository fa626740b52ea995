#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"

namespace eng {

// A colour with float channels from 0 to 1.
struct ParticleColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const ParticleColor& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

// What a particle description file holds (see docs/media_formats.md for the file format). Each
// "variance" widens its value to value +- variance, drawn per particle.
struct ParticleConfig {
    std::string texture;        // the picture each particle shows (the node's business)
    int totalParticles = 100;   // the most alive at once
    float duration = -1.0f;     // seconds of emission; -1 emits until stopped
    float emissionRate = 0.0f;  // particles per second; 0: totalParticles / life
    float life = 1.0f;          // seconds
    float lifeVariance = 0.0f;
    float speed = 0.0f;  // pixels per second
    float speedVariance = 0.0f;
    float angle = 90.0f;  // degrees of the direction, counter-clockwise from +x (y up)
    float angleVariance = 0.0f;
    Vec2 gravity;  // pixels per second per second
    float startSize = 16.0f;
    float startSizeVariance = 0.0f;
    float endSize = -1.0f;  // -1: the particle keeps its start size
    float endSizeVariance = 0.0f;
    ParticleColor startColor{1.0f, 1.0f, 1.0f, 1.0f};
    ParticleColor startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    ParticleColor endColor{1.0f, 1.0f, 1.0f, 0.0f};
    ParticleColor endColorVariance{0.0f, 0.0f, 0.0f, 0.0f};

    static constexpr int kMaxParticles = 10000;
};

// One live particle. It was born at the emitter's origin of that moment (`origin`), and its
// position is relative to that point.
struct Particle {
    Vec2 origin;
    Vec2 position;
    Vec2 velocity;
    ParticleColor color;
    ParticleColor deltaColor;  // per second
    float size = 0.0f;
    float deltaSize = 0.0f;  // per second
    float timeToLive = 0.0f;
};

// A particle emitter: a plain simulation, stepped with the frame's dt (the virtual clock in
// tests). A node draws its particles.
//
// Each step first emits: while emitting and below totalParticles, the step's time adds up and a
// particle is born for each whole emission interval (1 / rate) it holds; then every particle
// (the new ones too) ages by dt, dies when its time to live runs out, and otherwise moves
// (velocity += gravity * dt, then position += velocity * dt) and changes colour and size toward
// its end values. Emission stops when the duration has passed, or on stopSystem(); the live
// particles then go on until they die.
//
// The random values of a new particle come from the shared random engine
// (engine/base/random.h), drawn in a fixed order: life, speed, angle, start size, end size, then
// the start colour's r, g, b, a and the end colour's r, g, b, a. A seeded engine gives the same
// run every time.
class ParticleEmitter {
  public:
    // The description in a particle file found through the asset search paths; nothing (with a
    // log line naming the file and the fault) when the file is missing or wrong.
    static std::optional<ParticleConfig> loadConfig(const std::string& path);
    // The same from the text of a file; `source` names it in log lines.
    static std::optional<ParticleConfig> parseConfig(std::string_view json,
                                                     const std::string& source);

    ParticleEmitter() = default;
    explicit ParticleEmitter(const ParticleConfig& config);

    // Loads the file and starts emitting; false when it loads as nothing, which leaves an
    // emitter that emits nothing.
    bool initWithFile(const std::string& path);
    // Takes a description and starts emitting from scratch.
    void setConfig(const ParticleConfig& config);
    const ParticleConfig& getConfig() const { return config_; }
    bool isLoaded() const { return loaded_; }

    // Where the particles born from now on start, in the owner's space (0, 0 unless set): an
    // emitter whose particles stay behind where they were born moves its origin instead of its
    // particles.
    void setOrigin(const Vec2& origin) { origin_ = origin; }
    const Vec2& getOrigin() const { return origin_; }

    void update(float dt);
    // Drops every particle and emits again from the start.
    void resetSystem();
    // Stops emitting; the particles alive go on.
    void stopSystem();

    bool isActive() const { return active_; }
    // Not emitting and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    // Seconds of emission so far.
    float getElapsed() const { return elapsed_; }

  private:
    void emit();
    float emissionRate() const;

    ParticleConfig config_;
    bool loaded_ = false;
    bool active_ = false;
    float elapsed_ = 0.0f;
    float emitCounter_ = 0.0f;
    Vec2 origin_;
    std::vector<Particle> particles_;
};

}  // namespace eng
