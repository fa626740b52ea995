// The sounds shipped under assets/sound/: every file the sound-effect table and the playlist
// name is decoded through the game's own audio path (the SDL2_mixer engine, opened on SDL's
// dummy driver so no device is needed) and must be real sound: 44.1 kHz, mono effects and
// stereo tracks, a length that fits its use, a peak between -20 and -0.3 dBFS, effects that
// start at once, tracks without a long silence, and no two files alike. Each file's length and
// peak are printed.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/sound_manager.h"
#include "client/support/client_fixture.h"
#include "engine/base/file_utils.h"
#include "engine/media/audio_engine.h"
#include "engine/media/digest.h"
#include "engine/media/mixer_audio_engine.h"
#include "support/repository_assets.h"

namespace {

using client_test::ClientTest;

enum class Use { EFFECT, VOICE, TRACK };

struct Range {
    double shortest;
    double longest;
};

Range rangeOf(Use use) {
    switch (use) {
        case Use::EFFECT:
            return {0.05, 3.0};
        case Use::VOICE:
            return {0.4, 2.0};
        case Use::TRACK:
            return {60.0, 120.0};
    }
    return {0.0, 0.0};
}

const char* nameOf(Use use) {
    return use == Use::EFFECT ? "effect" : use == Use::VOICE ? "voice" : "track";
}

// What the mixer made of a file.
struct Decoded {
    double seconds = 0.0;
    double peakDb = -200.0;
    double onsetSeconds = 0.0;  // until the first sample above -40 dBFS
    double longestQuiet = 0.0;  // the longest run of 50 ms windows peaking under -50 dBFS
    std::string digest;         // of the decoded samples
};

double toDb(double level) {
    return level <= 0.0 ? -200.0 : 20.0 * std::log10(level);
}

class ShippedSoundsTest : public ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        test_support::useRepositoryAssets({""});

        SoundManager* sound = SoundManager::getInstance();
        for (const auto& [event, file] : sound->getMaps()) {
            const bool voice = (event >= SoundEvent::BOMB_1 && event <= SoundEvent::BOMB_5) ||
                               event == SoundEvent::JACKPOT_END_ROUND_VOICE;
            Use& use = uses[file];
            use = voice ? Use::VOICE : use;
        }
        for (const std::string& track : sound->getMusics()) {
            uses[track] = Use::TRACK;
        }

        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = eng::openMixerAudioEngine();
        ASSERT_NE(mixer, nullptr) << "SDL's dummy audio driver did not open";
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_GT(channels, 0);
    }

    void TearDown() override {
        mixer.reset();
        ::unsetenv("SDL_AUDIODRIVER");
        ClientTest::TearDown();
    }

    std::string fullPath(const std::string& file) const {
        return eng::FileUtils::getInstance()->fullPathForFilename(file);
    }

    // The file decoded into samples by the mixer, as the engine loads an effect.
    bool decode(const std::string& file, Decoded& decoded) const {
        Mix_Chunk* chunk = Mix_LoadWAV(fullPath(file).c_str());
        if (!chunk) {
            ADD_FAILURE() << file << " does not decode: " << Mix_GetError();
            return false;
        }
        const auto width = static_cast<std::size_t>(channels);
        const std::size_t frames = chunk->alen / (2 * width);
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        decoded.seconds = static_cast<double>(frames) / frequency;
        decoded.digest =
            eng::md5Hex(std::string_view(reinterpret_cast<const char*>(chunk->abuf), chunk->alen));

        const auto window = static_cast<std::size_t>(frequency / 20);
        const int onsetLevel = static_cast<int>(32768 * 0.01);
        const int quietLevel = static_cast<int>(32768 * std::pow(10.0, -50.0 / 20.0));
        int peak = 0;
        std::size_t onset = frames;
        std::size_t quietRun = 0;
        std::size_t longestRun = 0;
        for (std::size_t start = 0; start < frames; start += window) {
            int windowPeak = 0;
            for (std::size_t frame = start; frame < std::min(frames, start + window); ++frame) {
                for (std::size_t c = 0; c < width; ++c) {
                    const int level = std::abs(static_cast<int>(samples[frame * width + c]));
                    windowPeak = std::max(windowPeak, level);
                    if (level > onsetLevel && onset == frames) {
                        onset = frame;
                    }
                }
            }
            peak = std::max(peak, windowPeak);
            quietRun = windowPeak < quietLevel ? quietRun + 1 : 0;
            longestRun = std::max(longestRun, quietRun);
        }
        decoded.peakDb = toDb(peak / 32768.0);
        decoded.onsetSeconds = static_cast<double>(onset) / frequency;
        decoded.longestQuiet = static_cast<double>(longestRun * window) / frequency;
        Mix_FreeChunk(chunk);
        return true;
    }

    std::map<std::string, Use> uses;  // every file the game plays, by use
    std::unique_ptr<eng::AudioEngine> mixer;
    int frequency = 0;
    int channels = 0;
};

TEST_F(ShippedSoundsTest, EveryFileIsRealSoundOfALengthAndLevelFitForItsUse) {
    ASSERT_EQ(uses.size(), 22u);  // 19 effect files and 3 tracks
    for (const auto& [file, use] : uses) {
        SCOPED_TRACE(file);
        Decoded decoded;
        if (!decode(file, decoded)) {
            continue;
        }
        std::printf("%-52s %-6s %8.3f s  peak %6.2f dBFS\n", file.c_str(), nameOf(use),
                    decoded.seconds, decoded.peakDb);
        const Range range = rangeOf(use);
        EXPECT_GE(decoded.seconds, range.shortest);
        EXPECT_LE(decoded.seconds, range.longest);
        EXPECT_GE(decoded.peakDb, -20.0);
        EXPECT_LE(decoded.peakDb, -0.3);
        if (use == Use::TRACK) {
            EXPECT_LT(decoded.longestQuiet, 1.0) << "a silence inside the track";
        } else {
            EXPECT_LE(decoded.onsetSeconds, 0.05) << "the sound starts late";
        }

        // The stream's first frame header: MPEG-1 Layer III at 44.1 kHz, mono for effects and
        // voices, stereo (of any mode) for the tracks.
        const std::string bytes = eng::FileUtils::getInstance()->getStringFromFile(file);
        ASSERT_GE(bytes.size(), 4u);
        const auto header = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
        EXPECT_EQ(header(0), 0xFF);
        EXPECT_EQ(header(1) & 0xFE, 0xFA);
        EXPECT_EQ((header(2) >> 2) & 0x3, 0) << "not 44.1 kHz";
        const bool mono = (header(3) >> 6) == 3;
        EXPECT_EQ(mono, use != Use::TRACK);
    }
}

TEST_F(ShippedSoundsTest, TracksKeepTheirLengthWhenPlayedAsMusic) {
    for (const auto& [file, use] : uses) {
        if (use != Use::TRACK) {
            continue;
        }
        Mix_Music* music = Mix_LoadMUS(fullPath(file).c_str());
        ASSERT_NE(music, nullptr) << file << ": " << Mix_GetError();
        const double seconds = Mix_MusicDuration(music);
        Mix_FreeMusic(music);
        EXPECT_GE(seconds, 60.0) << file;
        EXPECT_LE(seconds, 120.0) << file;
    }
}

TEST_F(ShippedSoundsTest, NoTwoFilesAreTheSameSound) {
    std::map<std::string, std::string> byDigest;
    for (const auto& [file, use] : uses) {
        Decoded decoded;
        if (decode(file, decoded)) {
            const auto [at, added] = byDigest.emplace(decoded.digest, file);
            EXPECT_TRUE(added) << file << " sounds exactly like " << at->second;
        }
    }
}

TEST_F(ShippedSoundsTest, TheSoundFilesTakeLessThanFiveMegabytes) {
    std::size_t bytes = 0;
    for (const auto& [file, use] : uses) {
        bytes += eng::FileUtils::getInstance()->getStringFromFile(file).size();
    }
    std::printf("%zu files, %zu bytes\n", uses.size(), bytes);
    EXPECT_LT(bytes, 5u * 1000u * 1000u);
}

TEST_F(ShippedSoundsTest, TheGamesAudioEnginePlaysEveryFile) {
    for (const auto& [file, use] : uses) {
        if (use == Use::TRACK) {
            mixer->playBackgroundMusic(file, false);
            EXPECT_TRUE(mixer->isBackgroundMusicPlaying()) << file;
            mixer->stopBackgroundMusic();
        } else {
            const int id = mixer->playEffect(file);
            EXPECT_NE(id, eng::AudioEngine::kInvalidId) << file;
            mixer->stopEffect(id);
        }
    }
}

}  // namespace
