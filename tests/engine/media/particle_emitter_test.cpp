/*
 * Exercises the particle emitter through its public interface, from parsing a JSON description to
 * simulating the particles it describes. Configurations come either from the shared burst text or
 * from fields set by hand with round numbers, so the expected counts and positions can be worked
 * out on paper. Time moves only through explicit update calls, mostly one sixtieth of a second
 * each, which keeps the results independent of the real clock. The random engine is shared rather
 * than owned by an emitter, so the reproducibility test has to seed it before each run.
 */
#include "engine/media/particle_emitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "support/media_test_support.h"

namespace {

using eng::ParticleConfig;
using eng::ParticleEmitter;
using media_test::LogCapture;

constexpr float kFrame = 1.0f / 60.0f;

// Converts a time span into whole frames and updates once per frame. Rounding rather than
// truncating matters because the float division can land just below a whole number, which would
// lose a frame; 0.55 s gives 33 updates.
void stepSeconds(ParticleEmitter& emitter, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
        emitter.update(kFrame);
    }
}

// A burst like the game's special-play effect, in the file format.
const char* kBurst = R"({
    "texture": "particle/star.png",
    "totalParticles": 60,
    "duration": 0.2,
    "emissionRate": 300,
    "life": 0.6, "lifeVariance": 0.2,
    "speed": 180, "speedVariance": 60,
    "angle": 90, "angleVariance": 180,
    "gravity": {"x": 0, "y": -300},
    "startSize": 24, "startSizeVariance": 8,
    "endSize": 4, "endSizeVariance": 2,
    "startColor": {"r": 1, "g": 0.9, "b": 0.4, "a": 1},
    "startColorVariance": {"r": 0, "g": 0.1, "b": 0.2, "a": 0},
    "endColor": {"r": 1, "g": 0.3, "b": 0, "a": 0},
    "endColorVariance": {"r": 0, "g": 0, "b": 0, "a": 0}
})";

// ASSERT_TRUE cannot be used here because it returns without a value. A failed parse is therefore
// recorded by EXPECT_TRUE, and the default configuration is returned so that the caller can still
// run on.
ParticleConfig burst() {
    auto config = ParticleEmitter::parseConfig(kBurst, "burst");
    EXPECT_TRUE(config);
    return config.value_or(ParticleConfig());
}

TEST(ParticleEmitterTest, TheFileFormatReadsEveryMember) {
    const ParticleConfig c = burst();
    EXPECT_EQ(c.texture, "particle/star.png");
    EXPECT_EQ(c.totalParticles, 60);
    EXPECT_FLOAT_EQ(c.duration, 0.2f);
    EXPECT_FLOAT_EQ(c.emissionRate, 300.0f);
    EXPECT_FLOAT_EQ(c.life, 0.6f);
    EXPECT_FLOAT_EQ(c.lifeVariance, 0.2f);
    EXPECT_FLOAT_EQ(c.speed, 180.0f);
    EXPECT_FLOAT_EQ(c.speedVariance, 60.0f);
    EXPECT_FLOAT_EQ(c.angle, 90.0f);
    EXPECT_FLOAT_EQ(c.angleVariance, 180.0f);
    EXPECT_EQ(c.gravity, eng::Vec2(0.0f, -300.0f));
    EXPECT_FLOAT_EQ(c.startSize, 24.0f);
    EXPECT_FLOAT_EQ(c.startSizeVariance, 8.0f);
    EXPECT_FLOAT_EQ(c.endSize, 4.0f);
    EXPECT_FLOAT_EQ(c.endSizeVariance, 2.0f);
    // The extra parentheses keep the commas inside the braces from being read as macro argument
    // separators.
    EXPECT_EQ(c.startColor, (eng::ParticleColor{1.0f, 0.9f, 0.4f, 1.0f}));
    EXPECT_EQ(c.startColorVariance, (eng::ParticleColor{0.0f, 0.1f, 0.2f, 0.0f}));
    EXPECT_EQ(c.endColor, (eng::ParticleColor{1.0f, 0.3f, 0.0f, 0.0f}));
    // Members left out keep their defaults; members we do not know are ignored.
    const auto sparse = ParticleEmitter::parseConfig(R"({"life": 2, "comment": "x"})", "sparse");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->totalParticles, 100);
    EXPECT_EQ(sparse->duration, -1.0f);
    EXPECT_EQ(sparse->endSize, -1.0f);
    EXPECT_EQ(sparse->texture, "");
}

TEST(ParticleEmitterTest, BadDescriptionsLoadAsNothingNamingTheFault) {
    // Each case pairs a text with a fragment of the message it must produce. A wrong value inside
    // a nested object is reported under the outer member: a bad "x" names "gravity". In the last
    // case life and rate are both zero, so there is neither a rate nor a life to spread the total
    // over.
    const struct {
        const char* json;
        const char* fault;
    } cases[] = {
        {"", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {"{\"life\": 1,", "not a JSON object"},
        {R"({"totalParticles": 0})", "\"totalParticles\" is out of range"},
        {R"({"totalParticles": 10001})", "\"totalParticles\" is out of range"},
        {R"({"totalParticles": 2.5})", "\"totalParticles\" must be a whole number"},
        {R"({"life": -1})", "\"life\" is out of range"},
        {R"({"life": "long"})", "\"life\" must be a number"},
        {R"({"duration": -2})", "\"duration\" is out of range"},
        {R"({"texture": 5})", "\"texture\" must be a text"},
        {R"({"gravity": [0, -10]})", "\"gravity\" must be an object"},
        {R"({"gravity": {"x": "left"}})", "\"gravity\" must be an object"},
        {R"({"startColor": {"r": 2}})", "\"startColor\" must be an object"},
        {R"({"endColor": 1})", "\"endColor\" must be an object"},
        {R"({"speedVariance": -5})", "\"speedVariance\" is out of range"},
        {R"({"life": 0, "emissionRate": 0})", "must be above 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each case, made before the parse, ties the message to this case's
        // text.
        LogCapture log;
        EXPECT_FALSE(ParticleEmitter::parseConfig(c.json, "particle/test3.plist"));
        const std::string line = log.take();
        EXPECT_NE(line.find("[media] particle file \"particle/test3.plist\": "), std::string::npos)
            << line;
        EXPECT_NE(line.find(c.fault), std::string::npos) << line;
    }
}

using ParticleFileTest = media_test::AssetFolderTest;

// The good file is loaded first on purpose: the failed loads that follow must also clear the
// configuration and activity left by a successful one. A fresh emitter would pass those checks
// without proving this.
TEST_F(ParticleFileTest, FilesLoadThroughTheSearchPathsAndBadOnesEmitNothing) {
    writeAsset("particle/test3.plist", kBurst);
    writeAsset("particle/broken.plist", "\x89PNG\r\n\x1a\n garbage");
    ParticleEmitter emitter;
    EXPECT_FALSE(emitter.isLoaded());
    ASSERT_TRUE(emitter.initWithFile("particle/test3.plist"));
    EXPECT_TRUE(emitter.isLoaded());
    EXPECT_TRUE(emitter.isActive());
    EXPECT_EQ(emitter.getConfig().totalParticles, 60);

    for (const char* file : {"particle/missing.plist", "particle/broken.plist"}) {
        SCOPED_TRACE(file);
        LogCapture log;
        EXPECT_FALSE(emitter.initWithFile(file));
        EXPECT_NE(log.take().find(std::string("[media] particle file \"") + file + "\""),
                  std::string::npos);
        EXPECT_FALSE(emitter.isLoaded());
        EXPECT_FALSE(emitter.isActive());
        // A full second of updates shows that an unloaded emitter stays empty even when it is
        // driven.
        stepSeconds(emitter, 1.0f);
        EXPECT_EQ(emitter.getParticleCount(), 0u);
        EXPECT_TRUE(emitter.isFinished());
        emitter.resetSystem();  // nothing to restart
        EXPECT_FALSE(emitter.isActive());
    }
}

TEST(ParticleEmitterTest, EmissionFollowsTheRateUpToTheTotalAndTheDuration) {
    ParticleConfig config;
    // The long life keeps deaths out of the count. At 10 per second, one second gives 10
    // particles; six seconds would give 60, so the limit of 25 is what stops it.
    config.life = 100.0f;
    config.emissionRate = 10.0f;
    config.totalParticles = 25;
    ParticleEmitter emitter(config);
    stepSeconds(emitter, 1.0f);
    EXPECT_EQ(emitter.getParticleCount(), 10u);
    stepSeconds(emitter, 5.0f);
    EXPECT_EQ(emitter.getParticleCount(), 25u);  // never above the total
    EXPECT_TRUE(emitter.isActive());

    // Without a rate, the total is spread over one life.
    ParticleConfig spread;
    // 30 particles over a 3 s life make 10 per second, and after one second none is old enough to
    // die.
    spread.totalParticles = 30;
    spread.life = 3.0f;
    ParticleEmitter even(spread);
    stepSeconds(even, 1.0f);
    EXPECT_EQ(even.getParticleCount(), 10u);

    // A duration ends emission; the particles then die out.
    ParticleConfig timed;
    // 20 per second for 0.5 s gives 10 particles, well under the default total of 100.
    timed.emissionRate = 20.0f;
    timed.life = 0.5f;
    timed.duration = 0.5f;
    ParticleEmitter limited(timed);
    stepSeconds(limited, 0.5f);
    EXPECT_FALSE(limited.isActive());
    EXPECT_EQ(limited.getParticleCount(), 10u);
    // Finished needs both conditions: emission has ended and no particle is left alive. Here the
    // first holds but ten particles still live.
    EXPECT_FALSE(limited.isFinished());
    // Slightly longer than the 0.5 s life, so that even particles born in the last emitting frame
    // have expired.
    stepSeconds(limited, 0.55f);
    EXPECT_TRUE(limited.isFinished());
    // Restarting emits again from scratch.
    limited.resetSystem();
    EXPECT_TRUE(limited.isActive());
    EXPECT_EQ(limited.getElapsed(), 0.0f);
    stepSeconds(limited, 0.25f);
    EXPECT_EQ(limited.getParticleCount(), 5u);
    limited.stopSystem();
    // Only 0.5 s have passed since the restart, so no particle has outlived its 0.5 s life. The
    // unchanged count shows that stopping ends emission without removing living particles.
    stepSeconds(limited, 0.25f);
    EXPECT_EQ(limited.getParticleCount(), 5u);

    // No time, negative time or NaN change nothing.
    for (float dt : {0.0f, -1.0f, std::nanf("")}) {
        // NaN compares false with every number, so a plain test for zero or less would not catch
        // it.
        limited.update(dt);
    }
    EXPECT_EQ(limited.getParticleCount(), 5u);
}

TEST(ParticleEmitterTest, ParticlesMoveUnderGravityAndBlendToTheirEndValues) {
    ParticleConfig config;
    config.totalParticles = 1;
    config.emissionRate = 1000.0f;  // the one particle is born in the first step
    config.life = 2.0f;
    config.speed = 120.0f;
    config.angle = 0.0f;
    config.gravity = eng::Vec2(0.0f, -60.0f);
    config.startSize = 30.0f;
    config.endSize = 10.0f;
    config.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    config.endColor = {0.0f, 0.0f, 1.0f, 0.0f};
    ParticleEmitter emitter(config);
    // One second is half of the 2 s life, so size and colour must be halfway: 30 to 10 gives 20,
    // and each changing channel gives 0.5.
    stepSeconds(emitter, 1.0f);
    ASSERT_EQ(emitter.getParticleCount(), 1u);
    const eng::Particle& p = emitter.getParticles()[0];
    // Speed 120 for a full second requires the newborn particle to move in the very update that
    // creates it; one missed frame would leave it at 118.
    EXPECT_NEAR(p.position.x, 120.0f, 0.01f);
    // y = -g t^2 / 2 with one step of lead: velocity first, then position.
    EXPECT_NEAR(p.position.y, -30.0f, 1.0f);
    // Sixty steps of -60/60 add up to -60. Updating velocity first puts y at -60 / 3600 * (60 * 61
    // / 2) = -30.5, which is why the y check above allows a whole unit.
    EXPECT_NEAR(p.velocity.y, -60.0f, 0.01f);
    EXPECT_NEAR(p.size, 20.0f, 0.01f);
    EXPECT_NEAR(p.color.r, 0.5f, 0.001f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.001f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.001f);
    EXPECT_NEAR(p.timeToLive, 1.0f, 0.001f);

    // An end size of -1 keeps the start size.
    config.endSize = -1.0f;
    ParticleEmitter steady(config);
    stepSeconds(steady, 1.0f);
    EXPECT_FLOAT_EQ(steady.getParticles()[0].size, 30.0f);
}

TEST(ParticleEmitterTest, EachParticleKeepsTheOriginItWasBornAt) {
    ParticleConfig config;
    // One particle per frame, so each of the two updates gives birth under a different origin.
    config.emissionRate = 60.0f;
    config.life = 5.0f;
    config.speed = 60.0f;
    config.angle = 0.0f;
    ParticleEmitter emitter(config);
    emitter.setOrigin(eng::Vec2(10, 20));
    emitter.update(kFrame);
    emitter.setOrigin(eng::Vec2(-5, 0));
    EXPECT_EQ(emitter.getOrigin(), eng::Vec2(-5, 0));
    emitter.update(kFrame);
    ASSERT_EQ(emitter.getParticleCount(), 2u);
    EXPECT_EQ(emitter.getParticles()[0].origin, eng::Vec2(10, 20));
    EXPECT_EQ(emitter.getParticles()[1].origin, eng::Vec2(-5, 0));
    // The position runs from the origin: moving the origin moves no particle.
    EXPECT_NEAR(emitter.getParticles()[0].position.x, 2.0f, 1e-4f);
    // At speed 60 a particle covers 1 unit per frame: the older one has moved for two frames, the
    // younger for one.
    EXPECT_NEAR(emitter.getParticles()[1].position.x, 1.0f, 1e-4f);
}

// Seeded runs of the burst: every particle stays within its bounds, no more than the total live
// at once, and a run seeded alike is identical while another seed differs.
TEST(ParticleEmitterTest, SeededRunsAreReproducibleAndStayInBounds) {
    auto run = [](std::uint32_t seed) {
        // Seeding must come before the first update, because the emitter draws from the shared
        // engine and would otherwise continue from wherever the previous run left it.
        eng::seedSharedRandomEngine(seed);
        ParticleEmitter emitter(burst());
        std::vector<float> trace;
        // 90 frames are 1.5 s, long enough for the whole burst to be emitted and die out.
        for (int frame = 0; frame < 90; ++frame) {
            emitter.update(kFrame);
            EXPECT_LE(emitter.getParticleCount(), 60u);
            for (const eng::Particle& p : emitter.getParticles()) {
                // Expired particles must be gone by the time update returns, so none is seen with
                // zero life left. The upper bound is life plus variance, 0.6 + 0.2.
                EXPECT_GT(p.timeToLive, 0.0f);
                EXPECT_LE(p.timeToLive, 0.8f);
                EXPECT_GE(p.size, 0.0f);
                for (float channel : {p.color.r, p.color.g, p.color.b, p.color.a}) {
                    EXPECT_GE(channel, 0.0f);
                    EXPECT_LE(channel, 1.0f);
                }
                trace.push_back(p.position.x);
                trace.push_back(p.position.y);
                trace.push_back(p.size);
                trace.push_back(p.color.a);
            }
        }
        EXPECT_TRUE(emitter.isFinished());  // 0.2 s of emission, 0.8 s of life at the most
        return trace;
    };
    // The fixed seed yields the same twenty run seeds every time, and the trace prints the one in
    // use so a failure can be repeated.
    std::mt19937 seeds(7);
    for (int round = 0; round < 20; ++round) {
        const std::uint32_t seed = seeds();
        SCOPED_TRACE(seed);
        const std::vector<float> first = run(seed);
        // Two empty traces would compare equal, so this keeps the next check meaningful.
        EXPECT_FALSE(first.empty());
        // The floats are compared exactly, without tolerance, and in order: a change in the
        // sequence of random draws or of the particles shows up too.
        EXPECT_EQ(first, run(seed));
        EXPECT_NE(first, run(seed + 1));
    }
}

}  // namespace
