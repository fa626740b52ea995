/*
 * Tests the two backends behind AudioEngine. The silent one is built directly and checked through
 * its record of calls and the playing states it simulates. The SDL2_mixer one is reached through
 * the shared instance, on SDL's dummy driver and with small WAV files generated here. Which
 * backend the shared instance gets depends on environment variables at the time it is created, so
 * the tests set those first, then call getInstance, and end the engine before the next choice.
 */
#include "engine/media/audio_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/mixer_audio_engine.h"
#include "engine/media/silent_audio_engine.h"
#include "support/media_test_support.h"

namespace {

using eng::AudioEngine;
using eng::SilentAudioEngine;
using State = eng::AudioEngine::EffectState;
using media_test::LogCapture;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied into a string at once, because the pointer from getenv may stop
    // being valid when the environment is changed. A null value means that the variable is removed
    // for the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            // Kept apart from the text, so that a variable that was set but empty is put back as
            // empty and not removed.
            had_ = true;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (had_) {
            ::setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

  private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

// A 16-bit stereo PCM WAV file of a 440 Hz tone.
std::string wavBytes(int milliseconds) {
    // At this rate 200 ms gives 8820 frames and 5 ms gives 220, the half frame being dropped. The
    // product below is computed in 32 bits before the division, so lengths up to 97391 ms fit.
    const std::uint32_t rate = 44100;
    const std::uint32_t frames = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
    std::string out;
    // WAV fields are little-endian. Writing byte by byte gives the same file on any host: 44100 is
    // 0xAC44 and comes out as 44 AC 00 00.
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // The RIFF size leaves out its own tag and size field, so it is the 44-byte header less 8,
    // plus 4 bytes for each stereo frame. For 8820 frames that is 36 + 35280 = 35316.
    u32(36 + frames * 4);
    out += "WAVEfmt ";
    // The format block has 16 bytes: type 1 for PCM, 2 channels, the sample rate, bytes per second
    // (176400), bytes per frame (4) and bits per sample (16). The values depend on one another, so
    // a change of channels or sample width has to reach all of them.
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    out += "data";
    u32(frames * 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The peak of 8000 stays well inside the 16-bit range of 32767, and one wave takes about
        // 100 frames (44100 / 440).
        const auto sample = static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
        // The same sample is written for left and right. The cast to unsigned keeps the bit
        // pattern of negative samples, so u16 can shift it without sign trouble.
        u16(static_cast<std::uint16_t>(sample));
        u16(static_cast<std::uint16_t>(sample));
    }
    return out;
}

TEST(SilentAudioEngineTest, RecordsEveryCallWithClampedArguments) {
    SilentAudioEngine audio;
    EXPECT_TRUE(audio.isSilent());
    const int first = audio.playEffect("sound/effect/button_click2.mp3");
    // Two arguments lie out of range: the record below shows pitch 3 cut to 2 and pan -2 cut to
    // -1, while the gain of 0.5 passes unchanged.
    const int second = audio.playEffect("sound/effect/zarn_score_box.mp3", true, 3.0f, -2.0f, 0.5f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    audio.stopEffect(first);
    audio.setEffectsVolume(1.5f);
    // NaN compares false with both bounds, so an ordinary clamp could let it through. The record
    // must show 1 instead.
    audio.setBackgroundMusicVolume(std::numeric_limits<float>::quiet_NaN());
    audio.playBackgroundMusic("sound/background/tunewell-jazzcomedy.mp3", false);
    audio.stopBackgroundMusic();
    // The list fixes the text format too: the values after clamping, flags as 0 or 1, and the
    // returned id after the arrow. It also shows the default arguments of the short calls, such as
    // release=0 for a plain stop.
    EXPECT_EQ(audio.describeCalls(),
              (std::vector<std::string>{
                  "playEffect sound/effect/button_click2.mp3 loop=0 pitch=1 pan=0 gain=1 -> 1",
                  "playEffect sound/effect/zarn_score_box.mp3 loop=1 pitch=2 pan=-1 gain=0.5 -> 2",
                  "stopEffect 1",
                  "setEffectsVolume 1",
                  "setBackgroundMusicVolume 1",
                  "playBackgroundMusic sound/background/tunewell-jazzcomedy.mp3 loop=0",
                  "stopBackgroundMusic release=0",
              }));
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    audio.setEffectsVolume(-1.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
    audio.clearCalls();
    EXPECT_TRUE(audio.getCalls().empty());

    // The record keeps the most recent calls only.
    for (std::size_t i = 0; i < SilentAudioEngine::kMaxRecordedCalls + 10; ++i) {
        audio.pauseAllEffects();
    }
    // This call differs from the ones that filled the record, so finding it at the back shows that
    // the oldest entries are dropped and not the newest.
    audio.resumeAllEffects();
    EXPECT_EQ(audio.getCalls().size(), SilentAudioEngine::kMaxRecordedCalls);
    EXPECT_EQ(audio.getCalls().back().operation, "resumeAllEffects");
}

TEST(SilentAudioEngineTest, KeepsTheStateADeviceWouldHave) {
    SilentAudioEngine audio;
    // Music: plays until stopped or ended; paused music is not playing; rewind plays again.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // With no track chosen yet, a rewind has nothing to start and must leave the music silent.
    audio.rewindBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("a.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    audio.rewindBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // The silent engine plays nothing in real time, so the test itself says when a track has
    // reached its end.
    audio.finishBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("b.mp3", true);
    audio.finishBackgroundMusic();  // a looped track has no end
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Stopping with release also forgets the loaded file. "b.mp3" is therefore no longer
    // preloaded, while "a.mp3", loaded by its own play earlier, still is.
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getBackgroundMusicPath(), "");
    EXPECT_FALSE(audio.isMusicPreloaded("b.mp3"));
    EXPECT_TRUE(audio.isMusicPreloaded("a.mp3"));

    // Effects: one at a time or all; unknown and negative ids do nothing.
    const int a = audio.playEffect("x.wav");
    const int b = audio.playEffect("y.wav", true);
    audio.pauseEffect(a);
    EXPECT_EQ(audio.getEffectState(a), State::PAUSED);
    EXPECT_EQ(audio.getEffectState(b), State::PLAYING);
    audio.pauseAllEffects();
    EXPECT_EQ(audio.getEffectState(b), State::PAUSED);
    audio.resumeEffect(b);
    EXPECT_EQ(audio.getEffectState(b), State::PLAYING);
    // Resuming all also reaches the effect that was paused on its own by id, not just those that
    // pauseAllEffects stopped.
    audio.resumeAllEffects();
    EXPECT_EQ(audio.getEffectState(a), State::PLAYING);
    audio.stopEffect(-1);
    audio.stopEffect(999);
    audio.finishEffect(a);
    EXPECT_EQ(audio.getEffectState(a), State::NONE);
    audio.preloadEffect("y.wav");
    EXPECT_TRUE(audio.isEffectPreloaded("y.wav"));
    // Effect b plays this file in a loop, so unloading has to end it as well. The state check
    // below would otherwise find it still playing.
    audio.unloadEffect("y.wav");
    EXPECT_FALSE(audio.isEffectPreloaded("y.wav"));
    EXPECT_EQ(audio.getEffectState(b), State::NONE);

    // A play that needs a channel when all are busy pushes out the oldest effect.
    std::vector<int> ids;
    // The bound is inclusive, which makes one play more than there are channels. No earlier effect
    // is active any more and the new ones loop, so the first id is the one that has to give way
    // and the second survives.
    for (std::size_t i = 0; i <= SilentAudioEngine::kChannels; ++i) {
        ids.push_back(audio.playEffect("z.wav", true));
    }
    EXPECT_EQ(audio.getEffectState(ids.front()), State::NONE);
    EXPECT_EQ(audio.getEffectState(ids[1]), State::PLAYING);
    EXPECT_EQ(audio.getEffectState(ids.back()), State::PLAYING);
    audio.stopAllEffects();
    EXPECT_EQ(audio.getEffectState(ids.back()), State::NONE);
}

class SharedAudioTest : public media_test::AssetFolderTest {
  protected:
    void TearDown() override {
        // The shared engine would otherwise carry its backend and sounds into the next test. It is
        // ended before the base class tears down its part.
        AudioEngine::end();
        AssetFolderTest::TearDown();
    }
};

TEST_F(SharedAudioTest, TheEnvironmentOrAMissingDeviceChoosesTheSilentEngine) {
    {
        // The inner block limits this setting. The engine is ended inside it, so that the
        // getInstance further down makes a new choice under the new environment.
        ScopedEnv audio("TL_AUDIO", "silent");
        ASSERT_TRUE(AudioEngine::getInstance()->isSilent());
        EXPECT_EQ(AudioEngine::getInstance(), AudioEngine::getInstance());
        AudioEngine::end();
        EXPECT_FALSE(AudioEngine::hasInstance());
    }
    // A TL_AUDIO value from outside could pick the silent engine directly, and the fallback after
    // a failed device would then not be tested.
    ScopedEnv audio("TL_AUDIO", nullptr);
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    // The capture starts before getInstance, because the messages are written while the engine is
    // being opened.
    LogCapture log;
    AudioEngine* engine = AudioEngine::getInstance();
    const std::string lines = log.take();
    EXPECT_TRUE(engine->isSilent());
    EXPECT_NE(lines.find("[media] audio: SDL audio cannot start"), std::string::npos) << lines;
    EXPECT_NE(lines.find("[media] audio: no audio device could be opened; sounds are silent"),
              std::string::npos)
        << lines;
}

// SDL2_mixer on SDL's dummy driver: a real mixer and decoder that plays into nothing in real
// time. Looped sounds keep the states still while they are looked at.
class MixerAudioTest : public SharedAudioTest {
  protected:
    void SetUp() override {
        SharedAudioTest::SetUp();
        // The 200 ms tone is used for looped sounds whose state must hold still; the 5 ms one is
        // for tests that wait for a sound to end by itself.
        writeAsset("sound/tone.wav", wavBytes(200));
        writeAsset("sound/blip.wav", wavBytes(5));
        // The text begins like a WAV file but has no usable chunks, so the file is found and then
        // fails in decoding, unlike a missing file.
        writeAsset("sound/broken.wav", "RIFF....WAVEfmt garbage");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("TL_AUDIO");
        // The driver variable has to be in place before this call, since the device is opened
        // here. If the assertion below fails, GoogleTest skips the test body, so no test runs on
        // the wrong backend.
        audio = AudioEngine::getInstance();
        ASSERT_FALSE(audio->isSilent()) << "SDL's dummy audio driver did not open";
    }
    void TearDown() override {
        // The base class ends the engine first, and the driver variable is removed once nothing
        // uses it.
        SharedAudioTest::TearDown();
        ::unsetenv("SDL_AUDIODRIVER");
    }
    // Borrowed from the shared instance and not owned. It is no longer valid after
    // AudioEngine::end(), so code that ends the engine has to call getInstance again.
    AudioEngine* audio = nullptr;
};

TEST_F(MixerAudioTest, EffectsPlayPauseResumeAndStopByIdOrAll) {
    EXPECT_STREQ(audio->getBackendName(), "SDL2_mixer");
    audio->preloadEffect("sound/tone.wav");
    // Both plays loop. A single 200 ms tone could end between two checks and turn an expected
    // PLAYING into NONE.
    const int a = audio->playEffect("sound/tone.wav", true);
    const int b = audio->playEffect("sound/tone.wav", true, 1.5f, 0.7f, 0.5f);  // resampled copy
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);
    EXPECT_EQ(audio->getEffectState(a), State::PLAYING);
    audio->pauseEffect(a);
    EXPECT_EQ(audio->getEffectState(a), State::PAUSED);
    EXPECT_EQ(audio->getEffectState(b), State::PLAYING);
    audio->pauseAllEffects();
    EXPECT_EQ(audio->getEffectState(b), State::PAUSED);
    // After a pause of all effects, one can be resumed alone; the call after it brings back the
    // other.
    audio->resumeEffect(a);
    EXPECT_EQ(audio->getEffectState(a), State::PLAYING);
    audio->resumeAllEffects();
    EXPECT_EQ(audio->getEffectState(b), State::PLAYING);
    audio->setEffectsVolume(0.25f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.25f);
    audio->stopEffect(a);
    EXPECT_EQ(audio->getEffectState(a), State::NONE);
    EXPECT_EQ(audio->getEffectState(b), State::PLAYING);
    audio->stopEffect(a);  // again: nothing
    audio->stopEffect(-1);
    audio->stopAllEffects();
    EXPECT_EQ(audio->getEffectState(b), State::NONE);

    // Unloading a file stops what plays it; it loads again on the next play.
    const int c = audio->playEffect("sound/tone.wav", true, 0.5f);
    audio->unloadEffect("sound/tone.wav");
    EXPECT_EQ(audio->getEffectState(c), State::NONE);
    const int d = audio->playEffect("sound/tone.wav", true);
    EXPECT_EQ(audio->getEffectState(d), State::PLAYING);
    // An id is never reused, so an old id does not reach the sound now on its channel.
    audio->stopAllEffects();
    const int e = audio->playEffect("sound/tone.wav", true);
    audio->stopEffect(d);
    EXPECT_EQ(audio->getEffectState(e), State::PLAYING);
}

TEST_F(MixerAudioTest, AnEffectThatEndsIsNoLongerPlaying) {
    const int id = audio->playEffect("sound/blip.wav");
    ASSERT_GT(id, 0);
    // The dummy driver runs in real time, so the test polls instead of assuming a duration. The
    // sound lasts 5 ms; the 20 seconds just keep a stuck engine from hanging the run, and the
    // check after the loop then reports it. A steady clock is not moved by changes to the system
    // time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (audio->getEffectState(id) != State::NONE &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(audio->getEffectState(id), State::NONE);
}

TEST_F(MixerAudioTest, MissingAndBrokenFilesPlayNothingAndAreLoggedOnce) {
    LogCapture log;
    EXPECT_EQ(audio->playEffect("sound/none.mp3"), AudioEngine::kInvalidId);
    // The same missing file is asked for twice so that the log can be checked for a repeat.
    EXPECT_EQ(audio->playEffect("sound/none.mp3"), AudioEngine::kInvalidId);
    EXPECT_EQ(audio->playEffect("sound/broken.wav"), AudioEngine::kInvalidId);
    audio->playBackgroundMusic("sound/nomusic.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The failed play must leave no track behind that a rewind could start.
    audio->rewindBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    const std::string lines = log.take();
    const std::string missing = "[media] audio effect \"sound/none.mp3\": no such file";
    EXPECT_NE(lines.find(missing), std::string::npos) << lines;
    // The first and the last place where the message occurs are the same, so it was logged exactly
    // once.
    EXPECT_EQ(lines.find(missing), lines.rfind(missing)) << lines;
    EXPECT_NE(lines.find("[media] audio effect \"sound/broken.wav\": cannot be decoded"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("[media] audio music \"sound/nomusic.mp3\": no such file"),
              std::string::npos)
        << lines;
}

TEST_F(MixerAudioTest, TheMusicChannelPlaysPausesRewindsAndStops) {
    audio->preloadBackgroundMusic("sound/tone.wav");
    audio->setBackgroundMusicVolume(0.5f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("sound/tone.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Resume goes on with the paused track, while the rewind after it is called on music that is
    // already playing; both must end in the playing state.
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->rewindBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->rewindBackgroundMusic();  // stopped: nothing to rewind
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // A track played once ends by itself.
    audio->playBackgroundMusic("sound/blip.wav", false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (audio->isBackgroundMusicPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    // The engine ends and opens again.
    AudioEngine::end();
    // hasInstance asks without creating an engine. The getInstance below does create one, and the
    // dummy driver is still set, so it must be a real backend again.
    EXPECT_FALSE(AudioEngine::hasInstance());
    EXPECT_FALSE(AudioEngine::getInstance()->isSilent());
}

}  // namespace
