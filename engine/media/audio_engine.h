#pragma once

#include <string>

namespace eng {

// The game's sound: an effect channel (many short sounds at once, each with an id) and one
// music channel (a background track).
//
// Two engines stand behind this interface:
//  - SDL2_mixer on the default audio device, used whenever the device opens;
//  - the silent engine (silent_audio_engine.h), which plays nothing and records every call. It
//    is chosen when the environment variable TL_AUDIO is "silent" (tests, CI), and automatically,
//    with a log line, when no audio device can be opened.
//
// Paths are asset paths, found through FileUtils' search paths. With SDL2_mixer a missing or
// unreadable file plays nothing and logs one line (once per file); playEffect then returns
// kInvalidId. Volumes and gains are clamped to 0..1, pan to -1 (left) .. 1 (right), pitch to
// 0.5 .. 2 (1 is the recorded speed). Ids are positive and never reused; an id whose sound has
// ended, been stopped or been replaced is simply ignored, as is a negative id.
//
// Game thread only. end() closes the device at shutdown.
class AudioEngine {
  public:
    static constexpr int kInvalidId = -1;

    enum class EffectState { NONE, PLAYING, PAUSED };

    // The shared engine, opened on first use.
    static AudioEngine* getInstance();
    static bool hasInstance();
    // Stops every sound, frees everything loaded and closes the device; the next getInstance
    // opens it again.
    static void end();

    virtual ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // "SDL2_mixer" or "silent".
    virtual const char* getBackendName() const = 0;
    bool isSilent() const;

    // Music channel.
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    // Replaces the current track; a track that is not looped plays once and ends.
    virtual void playBackgroundMusic(const std::string& path, bool loop = false) = 0;
    // Stops the track; its data stays loaded unless `releaseData`.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // Plays the current track again from its start (when one was started and not stopped).
    virtual void rewindBackgroundMusic() = 0;
    // True while a track plays: started, not ended, stopped or paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    float getBackgroundMusicVolume() const { return musicVolume_; }
    virtual void setBackgroundMusicVolume(float volume) = 0;

    // Effect channel.
    virtual void preloadEffect(const std::string& path) = 0;
    // Frees the file's data; the effects playing it stop.
    virtual void unloadEffect(const std::string& path) = 0;
    virtual int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                           float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void pauseEffect(int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeEffect(int id) = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual EffectState getEffectState(int id) const = 0;
    float getEffectsVolume() const { return effectsVolume_; }
    // Applies to every effect, those playing included (each at its own gain times the volume).
    virtual void setEffectsVolume(float volume) = 0;

  protected:
    AudioEngine() = default;

    static float clampUnit(float value);
    static float clampPan(float value);
    static float clampPitch(float value);
    int takeNextId() { return nextId_++; }

    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;

  private:
    int nextId_ = 1;
};

}  // namespace eng
