/*
 * Holds the one shared engine, picks its backend when it is first asked for, and supplies the
 * range limits for the engines' parameters.
 */
#include "engine/media/audio_engine.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/media/media_log.h"
#include "engine/media/mixer_audio_engine.h"
#include "engine/media/silent_audio_engine.h"

namespace eng {

namespace {

// Testing the slot directly lets hasInstance and end work without opening a device.
std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

// NaN fails both comparisons and would pass through unclamped, so it is replaced by the caller's
// neutral value first.
float clampTo(float value, float low, float high, float otherwise) {
    if (std::isnan(value)) {
        return otherwise;
    }
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // Read only while the slot is empty, so a changed value takes effect after end().
        const char* choice = std::getenv("TL_AUDIO");
        if (choice && std::strcmp(choice, "silent") == 0) {
            slot = std::make_unique<SilentAudioEngine>();
        } else {
            slot = openMixerAudioEngine();
            if (!slot) {
                logMedia("audio: no audio device could be opened; sounds are silent");
                slot = std::make_unique<SilentAudioEngine>();
            }
        }
    }
    return slot.get();
}

bool AudioEngine::hasInstance() {
    return instanceSlot() != nullptr;
}

void AudioEngine::end() {
    instanceSlot().reset();
}

AudioEngine::~AudioEngine() = default;

// Relies on the silent engine's name being exactly "silent".
bool AudioEngine::isSilent() const {
    return std::strcmp(getBackendName(), "silent") == 0;
}

float AudioEngine::clampUnit(float value) {
    return clampTo(value, 0.0f, 1.0f, 1.0f);
}

float AudioEngine::clampPan(float value) {
    return clampTo(value, -1.0f, 1.0f, 0.0f);
}

float AudioEngine::clampPitch(float value) {
    return clampTo(value, 0.5f, 2.0f, 1.0f);
}

}  // namespace eng
