#pragma once

// MPEG-1 Layer III encoding of the sound maker's buffers with libmp3lame.

#include <string>
#include <vector>

#include "app/sound_maker_dsp.h"

namespace sound_maker {

// The bytes of an MP3 file at 44.1 kHz, constant bit rate `kbps`: mono for one channel, joint
// stereo for two (left, right). The first frame is the encoder's information frame, which gives
// decoders the exact length (the encoder's delay and padding). Samples are full scale at +-1.
// Empty, with `error` set, when the encoder refuses.
std::string encodeMp3(const std::vector<Samples>& channels, int kbps, std::string& error);

}  // namespace sound_maker
