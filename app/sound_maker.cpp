// sound_maker: makes the game's sounds into an asset folder.
//
//   sound_maker <asset folder>
//
// It writes every file of the sound-effect table and the three background tracks under
// "sound/" (docs/sounds.md lists them with their use and how each is made): effects
// synthesised from small instruments, the shouted voices spoken by espeak-ng (which must be
// installed to run the maker, not to build it or the game), and three tracks composed from
// chord charts. All of it is encoded as MPEG-1 Layer III with libmp3lame. Everything comes from
// fixed values and fixed seeds, so an unchanged maker writes the same bytes; the output is
// committed under assets/ and the tool is run by hand after a change of its code.

#include <cstdio>
#include <string>
#include <vector>

#include "app/sound_maker_mp3.h"
#include "app/sound_maker_sounds.h"
#include "engine/base/file_utils.h"

int main(int argc, char** argv) {
    using namespace sound_maker;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <asset folder>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    std::vector<SoundFile> files = effectFiles();
    std::string error;
    if (!voiceFiles(files, error)) {
        std::fprintf(stderr, "sound_maker: the voices cannot be made: %s\n", error.c_str());
        return 1;
    }
    for (SoundFile& file : musicFiles()) {
        files.push_back(std::move(file));
    }

    eng::FileUtils* fileUtils = eng::FileUtils::getInstance();
    std::size_t bytes = 0;
    for (const SoundFile& file : files) {
        const std::string mp3 = encodeMp3(file.channels, file.kbps, error);
        const std::string path = root + "/" + file.path;
        fileUtils->createDirectory(path.substr(0, path.find_last_of('/')));
        if (mp3.empty() || !fileUtils->writeStringToFile(mp3, path)) {
            std::fprintf(stderr, "sound_maker: cannot write %s%s%s\n", path.c_str(),
                         mp3.empty() ? ": " : "", mp3.empty() ? error.c_str() : "");
            return 1;
        }
        const double seconds = static_cast<double>(file.channels[0].size()) / kRate;
        std::vector<const Samples*> channels;
        for (const Samples& channel : file.channels) {
            channels.push_back(&channel);
        }
        std::printf("%-52s %6.2f s  %s  %5.1f LUFS  peak %5.1f dBFS  %7zu bytes\n",
                    file.path.c_str(), seconds, file.channels.size() == 1 ? "mono  " : "stereo",
                    loudnessLufs(channels), gainToDb(peakOf(channels)), mp3.size());
        bytes += mp3.size();
    }
    std::printf("sound_maker: %zu files, %zu bytes in %s\n", files.size(), bytes, root.c_str());
    return 0;
}
