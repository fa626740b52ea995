/*
 * Turns a JSON description into a checked set of particle settings and runs the simulation that
 * those settings drive. Parsing goes through a small reader that stops at the first fault, so a
 * caller gets either a complete configuration or nothing. Taking a configuration restarts the run,
 * and each update() then emits new particles before it ages, moves and compacts the live ones.
 * Emission depends on two flags: one says a configuration is held, the other that emission is
 * under way, and a restart copies the first into the second. The order of random draws is part of
 * the behaviour, since a seeded run repeats only while that order stays the same.
 */
#include "engine/media/particle_emitter.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "engine/base/file_utils.h"
#include "engine/base/random.h"
#include "engine/media/media_log.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// A draw from -1 to 1 of the shared engine, computed the same way on every standard library.
float random11() {
    // A raw draw of 0 gives -1 and one of 4294967295 gives 1; the division is done in double
    // because a float cannot hold every 32-bit value.
    const auto value = static_cast<double>(sharedRandomEngine()());
    return static_cast<float>(value / 4294967295.0 * 2.0 - 1.0);
}

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Each channel is drawn in its own statement, which fixes the order r, g, b, a. A base of 0.9 with
// variance 0.3 and a draw of 1 comes to 1.2 and is clamped to 1.
ParticleColor randomColor(const ParticleColor& base, const ParticleColor& variance) {
    ParticleColor out;
    out.r = clamp01(base.r + variance.r * random11());
    out.g = clamp01(base.g + variance.g * random11());
    out.b = clamp01(base.b + variance.b * random11());
    out.a = clamp01(base.a + variance.a * random11());
    return out;
}

// Reads the members of a description, each optional; the first wrong one ends it.
class ConfigReader {
  public:
    // Keeps references to both arguments, so the JSON value and the source name must outlive the
    // reader.
    ConfigReader(const rapidjson::Value& object, const std::string& source)
        : object_(object), source_(source) {}

    bool ok() const { return ok_; }

    // The member, or null when it is absent or an earlier member was wrong.
    const rapidjson::Value* member(const char* name) const {
        if (!ok_) {
            return nullptr;
        }
        auto found = object_.FindMember(name);
        return found == object_.MemberEnd() ? nullptr : &found->value;
    }

    // An absent member leaves `out` as it was, which is how defaults survive. `allowMinusOne`
    // admits exactly -1 even when it lies below `low`: with a range from 0, -1 passes but -0.5 is
    // refused.
    void number(const char* name, float& out, float low, float high, bool allowMinusOne = false) {
        const rapidjson::Value* value = member(name);
        if (!value) {
            return;
        }
        if (!value->IsNumber()) {
            fail(name, "must be a number");
            return;
        }
        const double number = value->GetDouble();
        if (allowMinusOne && number == -1.0) {
            out = -1.0f;
            return;
        }
        if (!std::isfinite(number) || number < low || number > high) {
            fail(name, "is out of range");
            return;
        }
        out = static_cast<float>(number);
    }

    void integer(const char* name, int& out, int low, int high) {
        const rapidjson::Value* value = member(name);
        if (!value) {
            return;
        }
        // RapidJSON counts a number written as 5.0 as a double, so it is refused here although its
        // value is whole.
        if (!value->IsInt()) {
            fail(name, "must be a whole number");
            return;
        }
        const int number = value->GetInt();
        if (number < low || number > high) {
            fail(name, "is out of range");
            return;
        }
        out = number;
    }

    void text(const char* name, std::string& out) {
        const rapidjson::Value* value = member(name);
        if (!value) {
            return;
        }
        if (!value->IsString()) {
            fail(name, "must be a text");
            return;
        }
        // Assigning with the length keeps any null character inside the JSON string instead of
        // cutting the text there.
        out.assign(value->GetString(), value->GetStringLength());
    }

    void vector(const char* name, Vec2& out) {
        const rapidjson::Value* value = member(name);
        if (!value) {
            return;
        }
        if (!value->IsObject()) {
            fail(name, "must be an object with \"x\" and \"y\"");
            return;
        }
        // The nested reader has its own fault state, so a bad "x" is logged by it and then again
        // under the outer name, which also marks the outer reader as failed.
        ConfigReader inner(*value, source_);
        inner.number("x", out.x, -1e9f, 1e9f);
        inner.number("y", out.y, -1e9f, 1e9f);
        if (!inner.ok()) {
            fail(name, "must be an object with \"x\" and \"y\"");
        }
    }

    void color(const char* name, ParticleColor& out) {
        const rapidjson::Value* value = member(name);
        if (!value) {
            return;
        }
        if (!value->IsObject()) {
            fail(name, "must be an object of \"r\", \"g\", \"b\" and \"a\" from 0 to 1");
            return;
        }
        ConfigReader inner(*value, source_);
        inner.number("r", out.r, 0.0f, 1.0f);
        inner.number("g", out.g, 0.0f, 1.0f);
        inner.number("b", out.b, 0.0f, 1.0f);
        inner.number("a", out.a, 0.0f, 1.0f);
        if (!inner.ok()) {
            fail(name, "must be an object of \"r\", \"g\", \"b\" and \"a\" from 0 to 1");
        }
    }

  private:
    // Once `ok_` is false, member() returns null, so later reads neither change their targets nor
    // log.
    void fail(const char* name, const char* why) {
        if (ok_ && !source_.empty()) {
            logMedia("particle file \"" + source_ + "\": \"" + name + "\" " + why);
        }
        ok_ = false;
    }

    const rapidjson::Value& object_;
    const std::string& source_;
    bool ok_ = true;
};

}  // namespace

std::optional<ParticleConfig> ParticleEmitter::loadConfig(const std::string& path) {
    std::string text;
    if (!FileUtils::getInstance()->getContentsFromFile(path, text)) {
        logMedia("particle file \"" + path + "\": no such file");
        return std::nullopt;
    }
    return parseConfig(text, path);
}

std::optional<ParticleConfig> ParticleEmitter::parseConfig(std::string_view json,
                                                           const std::string& source) {
    rapidjson::Document document;
    // The length is passed because a string_view need not end in a null character.
    document.Parse(json.data(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        logMedia("particle file \"" + source + "\": not a JSON object");
        return std::nullopt;
    }
    constexpr float kLarge = 1e6f;
    ParticleConfig config;
    // Reads need no check in between: after a fault the rest do nothing, and the single test of
    // ok() below discards the partly filled configuration.
    ConfigReader read(document, source);
    read.text("texture", config.texture);
    read.integer("totalParticles", config.totalParticles, 1, ParticleConfig::kMaxParticles);
    read.number("duration", config.duration, 0.0f, kLarge, true);
    read.number("emissionRate", config.emissionRate, 0.0f, kLarge);
    read.number("life", config.life, 0.0f, kLarge);
    read.number("lifeVariance", config.lifeVariance, 0.0f, kLarge);
    read.number("speed", config.speed, -kLarge, kLarge);
    read.number("speedVariance", config.speedVariance, 0.0f, kLarge);
    read.number("angle", config.angle, -kLarge, kLarge);
    read.number("angleVariance", config.angleVariance, 0.0f, kLarge);
    read.vector("gravity", config.gravity);
    read.number("startSize", config.startSize, 0.0f, kLarge);
    read.number("startSizeVariance", config.startSizeVariance, 0.0f, kLarge);
    read.number("endSize", config.endSize, 0.0f, kLarge, true);
    read.number("endSizeVariance", config.endSizeVariance, 0.0f, kLarge);
    read.color("startColor", config.startColor);
    read.color("startColorVariance", config.startColorVariance);
    read.color("endColor", config.endColor);
    read.color("endColorVariance", config.endColorVariance);
    if (!read.ok()) {
        return std::nullopt;
    }
    // With all three at 0, emissionRate() returns 0 and update() would never emit.
    if (config.emissionRate == 0.0f && config.life == 0.0f && config.lifeVariance == 0.0f) {
        logMedia("particle file \"" + source +
                 "\": \"emissionRate\" or \"life\" must be above 0 for anything to be emitted");
        return std::nullopt;
    }
    return config;
}

ParticleEmitter::ParticleEmitter(const ParticleConfig& config) {
    setConfig(config);
}

bool ParticleEmitter::initWithFile(const std::string& path) {
    std::optional<ParticleConfig> config = loadConfig(path);
    if (!config) {
        // A failed load also drops the previous configuration and particles; with `loaded_` false,
        // a later resetSystem() does not start emission.
        config_ = ParticleConfig();
        loaded_ = false;
        active_ = false;
        particles_.clear();
        return false;
    }
    setConfig(*config);
    return true;
}

void ParticleEmitter::setConfig(const ParticleConfig& config) {
    config_ = config;
    // Configurations built in code do not pass through parseConfig(), so the limit is applied
    // again here.
    config_.totalParticles = std::clamp(config_.totalParticles, 1, ParticleConfig::kMaxParticles);
    // Must be set before resetSystem(), which copies it into `active_`.
    loaded_ = true;
    resetSystem();
}

// The origin is left alone, so a restarted emitter goes on from where it was placed.
void ParticleEmitter::resetSystem() {
    particles_.clear();
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    active_ = loaded_;
}

void ParticleEmitter::stopSystem() {
    active_ = false;
    emitCounter_ = 0.0f;
}

float ParticleEmitter::emissionRate() const {
    if (config_.emissionRate > 0.0f) {
        return config_.emissionRate;
    }
    // Without an explicit rate, 100 particles with a life of 2 seconds give 50 per second, which
    // keeps about 100 alive. The test of `life` avoids a division by zero.
    return config_.life > 0.0f ? static_cast<float>(config_.totalParticles) / config_.life : 0.0f;
}

void ParticleEmitter::emit() {
    Particle p;
    p.origin = origin_;
    p.timeToLive = std::max(0.0f, config_.life + config_.lifeVariance * random11());
    const float speed = config_.speed + config_.speedVariance * random11();
    const float angle = (config_.angle + config_.angleVariance * random11()) * kPi / 180.0f;
    p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    p.size = std::max(0.0f, config_.startSize + config_.startSizeVariance * random11());
    float endSize = p.size;
    // Drawn even when the end size is -1 and the value goes unused, so that the colours after it
    // get the same draws either way.
    const float endDraw = random11();
    if (config_.endSize >= 0.0f) {
        endSize = std::max(0.0f, config_.endSize + config_.endSizeVariance * endDraw);
    }
    p.color = randomColor(config_.startColor, config_.startColorVariance);
    const ParticleColor end = randomColor(config_.endColor, config_.endColorVariance);
    if (p.timeToLive > 0.0f) {
        // Changes are stored per second: going from size 16 to 0 over 2 seconds gives a deltaSize
        // of -8.
        const float perSecond = 1.0f / p.timeToLive;
        p.deltaSize = (endSize - p.size) * perSecond;
        p.deltaColor = {(end.r - p.color.r) * perSecond, (end.g - p.color.g) * perSecond,
                        (end.b - p.color.b) * perSecond, (end.a - p.color.a) * perSecond};
    } else {
        // ParticleColor defaults to 1 in each channel, so a particle with no life needs its colour
        // change zeroed explicitly.
        p.deltaColor = {0.0f, 0.0f, 0.0f, 0.0f};
    }
    particles_.push_back(p);
}

void ParticleEmitter::update(float dt) {
    if (!(dt > 0.0f)) {
        return;  // no time passed (or a broken dt): nothing moves
    }
    const auto total = static_cast<std::size_t>(config_.totalParticles);
    if (active_) {
        const float rate = emissionRate();
        // While the emitter is full, the counter does not advance, so that time is not saved up
        // for a later burst. The test also keeps the unsigned subtraction below from wrapping.
        if (rate > 0.0f && particles_.size() < total) {
            const float interval = 1.0f / rate;
            emitCounter_ += dt;
            // A hair of slack so that, say, sixty steps of 1/60 s make one second's particles.
            const double due = std::floor(emitCounter_ / interval + 1e-4);
            // The minimum is taken in double, before the cast, so a very large `due` is cut to the
            // free places first. At 10 per second, a first step of 0.25 s gives 2 births and
            // leaves 0.05 s in the counter.
            const auto count =
                static_cast<std::size_t>(std::min<double>(due, double(total - particles_.size())));
            for (std::size_t i = 0; i < count; ++i) {
                emit();
            }
            // The slack can count an interval slightly early, which would leave a tiny negative
            // remainder without the max.
            emitCounter_ = std::max(0.0f, emitCounter_ - interval * static_cast<float>(count));
        }
        elapsed_ += dt;
        // Checked after emitting, so the step that reaches the duration still gives birth; a
        // duration of 0 emits during one step. A negative duration skips the test.
        if (config_.duration >= 0.0f && elapsed_ >= config_.duration - 1e-5f) {
            stopSystem();
        }
    }
    // Survivors are copied toward the front in their old order. `kept` never passes the element
    // being read, so no unread particle is overwritten, and the resize drops the tail.
    std::size_t kept = 0;
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            continue;
        }
        // Velocity changes before position and the new value is used at once: from rest, gravity
        // of -10 over 0.1 s gives velocity -1 and a move of -0.1. Swapping the lines would change
        // the paths.
        p.velocity = p.velocity + config_.gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        particles_[kept++] = p;
    }
    particles_.resize(kept);
}

}  // namespace eng
