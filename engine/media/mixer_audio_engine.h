#pragma once

#include <memory>

#include "engine/media/audio_engine.h"

namespace eng {

// The audio engine on SDL2_mixer, on the default audio device (SDL's choice, or the driver named
// by SDL_AUDIODRIVER). Null, with a log line saying why, when the device cannot be opened.
std::unique_ptr<AudioEngine> openMixerAudioEngine();

}  // namespace eng
