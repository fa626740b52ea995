/*
 * Does the bookkeeping of an audio device without making a sound, so a test can check both what
 * was asked for and the state that follows. Commands for playback, preloading and volume go
 * through record(), which adds an entry to a bounded log, and they also update the music flags,
 * the preload sets or the map of live effects. The finish functions and the state queries leave
 * the log alone. Volumes, gain, pitch and pan are clamped before they are stored, so the log shows
 * the values in effect.
 */
#include "engine/media/silent_audio_engine.h"

#include <sstream>

namespace eng {

namespace {

std::string number(float value) {
    // A stream drops trailing zeros, so 1.0f becomes "1" and 0.5f becomes "0.5"; std::to_string
    // would give "1.000000".
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

std::string AudioCall::describe() const {
    std::string text = operation;
    if (!path.empty()) {
        text += " " + path;
    }
    if (operation == "playEffect") {
        text += " loop=" + std::to_string(flag) + " pitch=" + number(pitch) +
                " pan=" + number(pan) + " gain=" + number(value) + " -> " + std::to_string(id);
    } else if (operation == "playBackgroundMusic") {
        text += " loop=" + std::to_string(flag);
    } else if (operation == "stopBackgroundMusic") {
        text += " release=" + std::to_string(flag);
    } else if (operation == "setBackgroundMusicVolume" || operation == "setEffectsVolume") {
        text += " " + number(value);
    } else if (id != AudioEngine::kInvalidId) {
        // Calls on a single effect end up here, e.g. "pauseEffect 3". Calls without an id, such as
        // preloadEffect, stop after the path.
        text += " " + std::to_string(id);
    }
    return text;
}

AudioCall& SilentAudioEngine::record(const char* operation, const std::string& path, int id) {
    // The oldest entry goes before the new one is added, so the log never exceeds the limit. The
    // returned reference lets the caller fill in the remaining arguments, and it must do so before
    // the entry can be dropped or cleared.
    if (calls_.size() >= kMaxRecordedCalls) {
        calls_.pop_front();
    }
    AudioCall& call = calls_.emplace_back();
    call.operation = operation;
    call.path = path;
    call.id = id;
    return call;
}

std::vector<std::string> SilentAudioEngine::describeCalls() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const AudioCall& call : calls_) {
        out.push_back(call.describe());
    }
    return out;
}

void SilentAudioEngine::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic", path);
    preloadedMusic_.insert(path);
}

void SilentAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic", path).flag = loop;
    // Playing also counts as loading, so isMusicPreloaded() holds afterwards even without a
    // preload call.
    preloadedMusic_.insert(path);
    musicPath_ = path;
    musicLoop_ = loop;
    musicStarted_ = true;
    musicPaused_ = false;
}

void SilentAudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic").flag = releaseData;
    musicStarted_ = false;
    musicPaused_ = false;
    // Without a release the path stays, and getBackgroundMusicPath() still names the stopped
    // track. The path is the key to erase, so it is cleared last.
    if (releaseData) {
        preloadedMusic_.erase(musicPath_);
        musicPath_.clear();
    }
}

void SilentAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    // Pausing with no track started leaves the flag false.
    musicPaused_ = musicStarted_;
}

void SilentAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    musicPaused_ = false;
}

void SilentAudioEngine::rewindBackgroundMusic() {
    record("rewindBackgroundMusic");
    // Rewinding a paused track sets it playing again; a stopped one stays stopped.
    if (musicStarted_) {
        musicPaused_ = false;
    }
}

bool SilentAudioEngine::isBackgroundMusicPlaying() const {
    return musicStarted_ && !musicPaused_;
}

void SilentAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampUnit(volume);
    record("setBackgroundMusicVolume").value = musicVolume_;
}

void SilentAudioEngine::finishBackgroundMusic() {
    // A looping track has no natural end, so it plays on.
    if (musicStarted_ && !musicLoop_) {
        musicStarted_ = false;
        musicPaused_ = false;
    }
}

void SilentAudioEngine::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
    preloadedEffects_.insert(path);
}

void SilentAudioEngine::unloadEffect(const std::string& path) {
    record("unloadEffect", path);
    preloadedEffects_.erase(path);
    // Effects still live from this file end with it. erase() returns the next iterator, which
    // keeps the loop valid.
    for (auto it = effects_.begin(); it != effects_.end();) {
        it = it->second.path == path ? effects_.erase(it) : std::next(it);
    }
}

int SilentAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                  float gain) {
    const int id = takeNextId();
    AudioCall& call = record("playEffect", path, id);
    call.flag = loop;
    call.pitch = clampPitch(pitch);
    call.pan = clampPan(pan);
    call.value = clampUnit(gain);
    // Room is made before the insert, so at most kChannels effects are live, paused ones included.
    // With ids 5 to 36 live, the play that gets id 37 drops id 5.
    if (effects_.size() >= kChannels) {
        effects_.erase(effects_.begin());
    }
    effects_[id] = Effect{path, loop, false};
    return id;
}

void SilentAudioEngine::pauseEffect(int id) {
    record("pauseEffect", "", id);
    auto it = effects_.find(id);
    if (it != effects_.end()) {
        it->second.paused = true;
    }
}

void SilentAudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
    for (auto& [id, effect] : effects_) {
        effect.paused = true;
    }
}

void SilentAudioEngine::resumeEffect(int id) {
    record("resumeEffect", "", id);
    auto it = effects_.find(id);
    if (it != effects_.end()) {
        it->second.paused = false;
    }
}

void SilentAudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
    for (auto& [id, effect] : effects_) {
        effect.paused = false;
    }
}

void SilentAudioEngine::stopEffect(int id) {
    record("stopEffect", "", id);
    effects_.erase(id);
}

void SilentAudioEngine::stopAllEffects() {
    record("stopAllEffects");
    effects_.clear();
}

void SilentAudioEngine::finishEffect(int id) {
    effects_.erase(id);
}

AudioEngine::EffectState SilentAudioEngine::getEffectState(int id) const {
    auto it = effects_.find(id);
    // An id that was stopped, finished, pushed out or never given looks the same here.
    if (it == effects_.end()) {
        return EffectState::NONE;
    }
    return it->second.paused ? EffectState::PAUSED : EffectState::PLAYING;
}

void SilentAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampUnit(volume);
    record("setEffectsVolume").value = effectsVolume_;
}

}  // namespace eng
