#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/media/audio_engine.h"

namespace eng {

// One call made to the silent engine, with the arguments that matter for it (after clamping).
struct AudioCall {
    std::string operation;             // the method's name, e.g. "playEffect"
    std::string path;                  // for the calls that take a file
    int id = AudioEngine::kInvalidId;  // the effect id given or returned
    bool flag = false;                 // loop (play calls) or releaseData (stopBackgroundMusic)
    float pitch = 1.0f;
    float pan = 0.0f;
    float value = 0.0f;  // gain (playEffect) or volume (the volume setters)

    // A readable form for assertions, e.g. "playEffect sound/a.mp3 loop=0 pitch=1 pan=0 gain=1
    // -> 3" or "stopEffect 3".
    std::string describe() const;
};

// The audio engine that plays nothing. It keeps the state a real device would have (the track,
// whether it plays, the effects of the last kChannels plays, the volumes) and records every call
// (the most recent kMaxRecordedCalls). It never reads a file: every path plays.
//
// With no device, nothing ends by itself: a track plays until it is stopped or a test calls
// finishBackgroundMusic(); an effect until it is stopped, finished by finishEffect(), or pushed
// out by the play that needs its channel (the oldest effect goes first).
class SilentAudioEngine : public AudioEngine {
  public:
    static constexpr std::size_t kChannels = 32;
    static constexpr std::size_t kMaxRecordedCalls = 4096;

    SilentAudioEngine() = default;

    const char* getBackendName() const override { return "silent"; }

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop = false) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f) override;
    void pauseEffect(int id) override;
    void pauseAllEffects() override;
    void resumeEffect(int id) override;
    void resumeAllEffects() override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    EffectState getEffectState(int id) const override;
    void setEffectsVolume(float volume) override;

    // What was called, oldest first, and a way to start afresh.
    const std::deque<AudioCall>& getCalls() const { return calls_; }
    std::vector<std::string> describeCalls() const;
    void clearCalls() { calls_.clear(); }

    // The current track ("" when none was played or it was released), whether it loops.
    const std::string& getBackgroundMusicPath() const { return musicPath_; }
    bool isBackgroundMusicLooping() const { return musicLoop_; }
    bool isBackgroundMusicPaused() const { return musicStarted_ && musicPaused_; }
    bool isEffectPreloaded(const std::string& path) const { return preloadedEffects_.count(path); }
    bool isMusicPreloaded(const std::string& path) const { return preloadedMusic_.count(path); }

    // The track or the effect comes to its natural end.
    void finishBackgroundMusic();
    void finishEffect(int id);

  private:
    struct Effect {
        std::string path;
        bool loop = false;
        bool paused = false;
    };

    AudioCall& record(const char* operation, const std::string& path = {},
                      int id = AudioEngine::kInvalidId);

    std::deque<AudioCall> calls_;
    std::set<std::string> preloadedMusic_;
    std::set<std::string> preloadedEffects_;
    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicStarted_ = false;  // played and neither ended nor stopped
    bool musicPaused_ = false;
    std::map<int, Effect> effects_;  // by id; ids grow, so the first is the oldest
};

}  // namespace eng
