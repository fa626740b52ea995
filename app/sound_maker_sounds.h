#pragma once

// The game's sounds, by group, each finished and ready to encode. Every group draws from fixed
// values and fixed seeds only, so the same build makes the same samples.

#include <string>
#include <vector>

#include "app/sound_maker_dsp.h"

namespace sound_maker {

// A file to write: its path under the asset folder, its channels (one for effects and voices,
// left and right for music) and its bit rate.
struct SoundFile {
    std::string path;
    std::vector<Samples> channels;
    int kbps = 96;
};

// The effects of the sound-effect table (the voices aside): mono, about -16 LUFS under a peak
// ceiling, faded edges.
std::vector<SoundFile> effectFiles();

// The five "chặt heo" cries (the fourth is also the end-of-jackpot-round voice), spoken by the
// speech synthesiser espeak-ng, which must be installed when the maker runs. False, with
// `error` set, when it cannot be run or says nothing.
bool voiceFiles(std::vector<SoundFile>& files, std::string& error);

// The three background tracks: stereo, about -26 LUFS under a peak ceiling, faded edges.
std::vector<SoundFile> musicFiles();

// The finishing steps. Effects: offset removed, loudness `targetLufs` (less when the peak
// would pass -1.5 dBFS), a 2 ms fade in, a fade out over the last 15 % (10 to 300 ms).
void finishEffect(Samples& samples, double targetLufs = -16.0);
// Music: cut where the ending falls 40 dB under the peak, then the same at -26 LUFS, a 50 ms
// fade in and a 3 s fade out.
void finishMusic(std::vector<Samples>& channels);

}  // namespace sound_maker
