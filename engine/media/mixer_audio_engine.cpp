/*
 * Plays sound effects and one music track at a time through SDL2_mixer. Opening starts SDL audio
 * and the device before the engine object is built, and the engine's destructor undoes both.
 * Effects and tracks are loaded through one shared cache step, keyed by path, and stay loaded
 * until released. Playing an effect claims a mixer channel and returns an id; later calls turn
 * that id back into a channel and ask the mixer whether it still sounds.
 */
#include "engine/media/mixer_audio_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/base/file_utils.h"
#include "engine/media/media_log.h"

namespace eng {

namespace {

constexpr int kFrequency = 44100;
// Also the size of channels_, so a mixer channel number is directly an index into that vector.
constexpr int kChannels = 32;
// Sample frames per mixing buffer: 1024 at 44100 Hz is about 23 ms.
constexpr int kChunkSize = 1024;

// Set once the device has opened and cleared by the engine's destructor, so another engine can be
// opened after the first is destroyed.
bool s_open = false;  // SDL's mixer is one per process

// Maps 0..1 to the mixer's 0..128 scale, rounding to the nearest step: 0.5 gives 64.
int mixerVolume(float unit) {
    return static_cast<int>(std::lround(unit * MIX_MAX_VOLUME));
}

// Needs the audio device to be open already, because the constructor queries its format, and owns
// that device from then on.
class MixerAudioEngine : public AudioEngine {
  public:
    MixerAudioEngine() {
        // Zeroed first so that a failed query leaves a format that resampled() rejects, and
        // effects then play at their normal pitch.
        std::memset(&device_, 0, sizeof device_);
        Mix_QuerySpec(&device_.freq, &device_.format, &device_.channels);
        Mix_AllocateChannels(kChannels);
        channels_.resize(kChannels);
    }

    ~MixerAudioEngine() override {
        // Playback stops first, then the chunks and tracks are freed, and the device closes last,
        // since the mixer's free functions must run while it is still open.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (Channel& channel : channels_) {
            freeOwned(channel);
        }
        for (auto& [path, chunk] : chunks_) {
            if (chunk) {
                Mix_FreeChunk(chunk);
            }
        }
        for (auto& [path, music] : musics_) {
            if (music) {
                Mix_FreeMusic(music);
            }
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_open = false;
    }

    const char* getBackendName() const override { return "SDL2_mixer"; }

    // Music.

    void preloadBackgroundMusic(const std::string& path) override { music(path); }

    void playBackgroundMusic(const std::string& path, bool loop) override {
        // Loading comes before the halt, so the previous track keeps sounding while the new one is
        // read. If loading fails, the previous track is stopped all the same and no track is
        // current.
        Mix_Music* track = music(path);
        Mix_HaltMusic();
        currentMusic_ = track ? path : std::string();
        // Kept for rewindBackgroundMusic(), which restarts the track with the same looping.
        musicLoop_ = loop;
        if (track) {
            startMusic(track);
        }
    }

    void stopBackgroundMusic(bool releaseData) override {
        Mix_HaltMusic();
        if (releaseData && !currentMusic_.empty()) {
            auto it = musics_.find(currentMusic_);
            if (it != musics_.end()) {
                if (it->second) {
                    Mix_FreeMusic(it->second);
                }
                musics_.erase(it);
            }
        }
        // Cleared even when the data stays cached, so a rewind after a stop does nothing.
        currentMusic_.clear();
    }

    void pauseBackgroundMusic() override { Mix_PauseMusic(); }
    void resumeBackgroundMusic() override { Mix_ResumeMusic(); }

    // Restarts the track from the beginning instead of seeking, so a track that has already ended
    // plays again too.
    void rewindBackgroundMusic() override {
        auto it = musics_.find(currentMusic_);
        if (currentMusic_.empty() || it == musics_.end() || !it->second) {
            return;
        }
        Mix_HaltMusic();
        startMusic(it->second);
    }

    bool isBackgroundMusicPlaying() const override {
        // The mixer counts paused music as playing, hence the second test.
        return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
    }

    void setBackgroundMusicVolume(float volume) override {
        musicVolume_ = clampUnit(volume);
        Mix_VolumeMusic(mixerVolume(musicVolume_));
    }

    // Effects.

    void preloadEffect(const std::string& path) override { chunk(path); }

    // Also drops the entry of a file that failed to load, so the next use tries to load it again.
    void unloadEffect(const std::string& path) override {
        auto it = chunks_.find(path);
        if (it == chunks_.end()) {
            return;
        }
        if (Mix_Chunk* data = it->second) {
            // Channels playing it (or a copy at another pitch of it) stop first.
            for (int index = 0; index < kChannels; ++index) {
                // The path is compared because a pitched copy is a different chunk, which freeing
                // the cached one would not stop. A channel whose effect has ended may still match;
                // halting it is harmless.
                Channel& channel = channels_[static_cast<std::size_t>(index)];
                if (channel.id != kInvalidId && channel.path == path) {
                    Mix_HaltChannel(index);
                    freeOwned(channel);
                    channel.id = kInvalidId;
                }
            }
            Mix_FreeChunk(data);
        }
        chunks_.erase(it);
    }

    // Returns the id of the started effect, or kInvalidId when the file cannot be loaded or every
    // channel is taken. Paused effects keep their channels and count as taken.
    int playEffect(const std::string& path, bool loop, float pitch, float pan,
                   float gain) override {
        Mix_Chunk* data = chunk(path);
        if (!data) {
            return kInvalidId;
        }
        pitch = clampPitch(pitch);
        Mix_Chunk* owned = nullptr;
        // A pitch within 0.001 of normal uses the cached chunk and saves making a copy.
        if (std::fabs(pitch - 1.0f) > 1e-3f) {
            owned = resampled(data, pitch);
        }
        // When no copy could be made, the effect plays at its original pitch. For channels the
        // last argument counts repeats after the first play, so 0 means once and -1 forever.
        const int index = Mix_PlayChannel(-1, owned ? owned : data, loop ? -1 : 0);
        if (index < 0 || index >= kChannels) {
            if (owned) {
                Mix_FreeChunk(owned);
            }
            logMedia("audio \"" + path + "\": no free channel (" + Mix_GetError() + ")");
            return kInvalidId;
        }
        Channel& channel = channels_[static_cast<std::size_t>(index)];
        freeOwned(channel);  // the chunk the channel played before has ended
        // Overwriting the id retires the previous effect's handle: it is no longer found and
        // reports NONE.
        channel.id = takeNextId();
        channel.path = path;
        channel.gain = clampUnit(gain);
        channel.paused = false;
        channel.owned = owned;
        Mix_Volume(index, mixerVolume(channel.gain * effectsVolume_));
        pan = clampPan(pan);
        // Only the side away from the pan gets quieter: pan 0.5 gives left 128 and right 255, pan
        // 0 gives 255 on both.
        const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
        const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
        Mix_SetPanning(index, left, right);
        return channel.id;
    }

    // The pause state is kept here: SDL_mixer marks a paused channel with the time of the pause,
    // which reads as "not paused" during the first millisecond after SDL started.
    void pauseEffect(int id) override {
        if (const int index = channelOf(id); index >= 0) {
            Mix_Pause(index);
            channels_[static_cast<std::size_t>(index)].paused = true;
        }
    }
    void pauseAllEffects() override {
        Mix_Pause(-1);
        for (Channel& channel : channels_) {
            // Channels without an effect stay unmarked.
            channel.paused = channel.id != kInvalidId;
        }
    }
    void resumeEffect(int id) override {
        if (const int index = channelOf(id); index >= 0) {
            Mix_Resume(index);
            channels_[static_cast<std::size_t>(index)].paused = false;
        }
    }
    void resumeAllEffects() override {
        Mix_Resume(-1);
        for (Channel& channel : channels_) {
            channel.paused = false;
        }
    }

    void stopEffect(int id) override {
        if (const int index = channelOf(id); index >= 0) {
            Mix_HaltChannel(index);
            Channel& channel = channels_[static_cast<std::size_t>(index)];
            freeOwned(channel);
            channel.id = kInvalidId;
        }
    }

    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        for (Channel& channel : channels_) {
            freeOwned(channel);
            channel.id = kInvalidId;
        }
    }

    // An effect that ended by itself, was stopped or lost its channel to a newer one gives NONE.
    EffectState getEffectState(int id) const override {
        const int index = channelOf(id);
        if (index < 0) {
            return EffectState::NONE;
        }
        return channels_[static_cast<std::size_t>(index)].paused ? EffectState::PAUSED
                                                                 : EffectState::PLAYING;
    }

    void setEffectsVolume(float volume) override {
        effectsVolume_ = clampUnit(volume);
        for (int index = 0; index < kChannels; ++index) {
            const Channel& channel = channels_[static_cast<std::size_t>(index)];
            if (channel.id != kInvalidId) {
                // The gain is stored unscaled, so each change starts from the original value: gain
                // 0.5 at effects volume 0.5 gives 32 of 128.
                Mix_Volume(index, mixerVolume(channel.gain * effectsVolume_));
            }
        }
    }

  private:
    // What the engine knows about one mixer channel. The id stays after a sound ends by itself, so
    // a set id alone does not mean that the channel is playing.
    struct Channel {
        int id = kInvalidId;
        std::string path;
        float gain = 1.0f;
        bool paused = false;
        Mix_Chunk* owned = nullptr;  // a copy at another pitch, freed with the channel's next use
    };

    // The format the audio device was opened with.
    struct DeviceFormat {
        int freq;
        Uint16 format;
        int channels;
    };

    // The channel still playing (or paused on) the effect with this id; -1 when it has ended.
    int channelOf(int id) const {
        if (id <= 0) {
            return -1;
        }
        for (int index = 0; index < kChannels; ++index) {
            if (channels_[static_cast<std::size_t>(index)].id == id) {
                // Mix_Playing is also nonzero for a paused channel, so paused effects can still be
                // found and resumed.
                return Mix_Playing(index) ? index : -1;
            }
        }
        return -1;
    }

    static void freeOwned(Channel& channel) {
        if (channel.owned) {
            Mix_FreeChunk(channel.owned);
            channel.owned = nullptr;
        }
    }

    // The file's data (an effect or a track), loaded on first use and kept; null (logged once)
    // when it cannot be.
    template <typename T>
    T* loaded(std::map<std::string, T*>& cache, const std::string& path, const char* what,
              T* (*load)(const char*)) {
        // The key is the path as the caller wrote it, not the resolved one, so two spellings of
        // one file are loaded twice.
        auto it = cache.find(path);
        if (it != cache.end()) {
            return it->second;
        }
        T* data = nullptr;
        const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
        if (full.empty()) {
            logMedia(std::string("audio ") + what + " \"" + path + "\": no such file");
        } else if (!(data = load(full.c_str()))) {
            logMedia(std::string("audio ") + what + " \"" + path + "\": cannot be decoded (" +
                     Mix_GetError() + ")");
        }
        // A failure is stored as null as well, so later calls return at once without searching or
        // logging again.
        cache[path] = data;
        return data;
    }

    // Mix_LoadWAV may be a macro with no address to pass on, so this wrapper supplies one.
    static Mix_Chunk* loadChunk(const char* file) { return Mix_LoadWAV(file); }
    Mix_Chunk* chunk(const std::string& path) {
        return loaded(chunks_, path, "effect", &loadChunk);
    }
    Mix_Music* music(const std::string& path) {
        return loaded(musics_, path, "music", &Mix_LoadMUS);
    }

    void startMusic(Mix_Music* track) {
        // Applied at each start, so a volume set while nothing was playing takes effect here.
        Mix_VolumeMusic(mixerVolume(musicVolume_));
        // Music counts plays, not repeats: 1 is once, where an effect channel takes 0.
        if (Mix_PlayMusic(track, musicLoop_ ? -1 : 1) != 0) {
            logMedia("audio music \"" + currentMusic_ + "\": cannot be played (" + Mix_GetError() +
                     ")");
        }
    }

    // A copy of 16-bit samples played `pitch` times faster (linear interpolation); null when
    // the device's format is another.
    Mix_Chunk* resampled(const Mix_Chunk* source, float pitch) {
        if (device_.format != AUDIO_S16SYS || device_.channels <= 0 || !source->abuf) {
            return nullptr;
        }
        const auto channels = static_cast<std::size_t>(device_.channels);
        // A frame is one 2-byte sample per channel, so 4 bytes in stereo.
        const std::size_t frames = source->alen / (2 * channels);
        const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
        if (frames < 2 || outFrames == 0) {
            return nullptr;
        }
        const auto* in = reinterpret_cast<const Sint16*>(source->abuf);
        // Allocated with SDL_malloc because Mix_FreeChunk releases the samples with SDL's own
        // free.
        auto* out = static_cast<Sint16*>(SDL_malloc(outFrames * channels * sizeof(Sint16)));
        if (!out) {
            return nullptr;
        }
        for (std::size_t frame = 0; frame < outFrames; ++frame) {
            // At pitch 1.5, output frame 1 reads position 1.5, the even mix of source frames 1 and
            // 2. Slowed sounds can reach past the last frame: with 1000 frames at pitch 0.5, frame
            // 1999 reads 999.5, and the clamping repeats frame 999.
            const double at = static_cast<double>(frame) * pitch;
            const std::size_t first = std::min(static_cast<std::size_t>(at), frames - 1);
            const std::size_t second = std::min(first + 1, frames - 1);
            const double weight = at - static_cast<double>(first);
            for (std::size_t c = 0; c < channels; ++c) {
                const double value =
                    in[first * channels + c] * (1.0 - weight) + in[second * channels + c] * weight;
                out[frame * channels + c] = static_cast<Sint16>(std::lround(value));
            }
        }
        // Wraps the buffer without copying it, so the samples must live as long as the chunk.
        Mix_Chunk* copy = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out),
                                            static_cast<Uint32>(outFrames * channels * 2));
        if (!copy) {
            SDL_free(out);
            return nullptr;
        }
        copy->allocated = 1;  // Mix_FreeChunk frees the samples too
        return copy;
    }

    DeviceFormat device_;
    std::vector<Channel> channels_;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: could not be loaded
    std::map<std::string, Mix_Music*> musics_;  // null: could not be loaded
    std::string currentMusic_;
    bool musicLoop_ = false;
};

}  // namespace

// Returns null, with a logged reason, when an engine is already open or SDL or the device fails.
// Each failure undoes the steps that succeeded before it.
std::unique_ptr<AudioEngine> openMixerAudioEngine() {
    if (s_open) {
        logMedia("audio: the audio device is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logMedia(std::string("audio: SDL audio cannot start (") + SDL_GetError() + ")");
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkSize) != 0) {
        logMedia(std::string("audio: the audio device cannot be opened (") + Mix_GetError() + ")");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    s_open = true;
    // Built last because its constructor needs the open device; from here its destructor does the
    // shutdown.
    return std::make_unique<MixerAudioEngine>();
}

}  // namespace eng
