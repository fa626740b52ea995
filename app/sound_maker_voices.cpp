// The shouted voices, spoken in southern Vietnamese by espeak-ng. The program is run once per
// cry with fixed words, voice, pitch and speed, its WAV output read from a pipe, brought to
// 44.1 kHz and given a little room and drive so it sounds called out across a table.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/sound_maker_sounds.h"

namespace sound_maker {

namespace {

struct Cry {
    const char* path;
    const char* words;
    const char* voice;  // espeak-ng voice and variant
    int pitch;          // 0..99
    int speed;          // words per minute
};

// Varied in words, voice, pitch and speed, so the random pick among them is heard. The fourth
// is also the voice at the end of a jackpot round ("take it all").
const Cry kCries[] = {
    {"sound/effect/tienlen/zarn_tlmn_chatheo1.mp3", "Chặt heo!", "vi-vn-x-south+m3", 45, 165},
    {"sound/effect/tienlen/zarn_tlmn_chatheo2.mp3", "Chặt heo nè!", "vi-vn-x-south+f2", 72, 185},
    {"sound/effect/tienlen/zarn_tlmn_chatheo3.mp3", "Heo nè, chặt luôn!", "vi-vn-x-south+m7", 35,
     200},
    {"sound/effect/tienlen/zarn_tlmn_chatheo4.mp3", "Chặt heo! Ăn hết!", "vi-vn-x-south+m1", 58,
     170},
    {"sound/effect/tienlen/zarn_tlmn_chatheo5.mp3", "Trời ơi, chặt heo!", "vi-vn-x-south+f4", 82,
     205},
};

// Runs the program with these arguments (no shell) and collects what it writes to its
// standard output. False, with `error` set, when it cannot be started or fails.
bool runProgram(const std::vector<std::string>& arguments, std::string& output,
                std::string& error) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        error = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        error = std::string("cannot start ") + arguments[0] + ": " + std::strerror(errno);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = arguments[0] + (WIFEXITED(status) && WEXITSTATUS(status) == 127
                                    ? std::string(" is not installed (package espeak-ng)")
                                    : std::string(" failed"));
        return false;
    }
    return true;
}

std::uint32_t little32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::uint16_t little16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The samples of 16-bit mono PCM WAV bytes at 22.05 or 44.1 kHz, at 44.1 kHz. A program
// writing to a pipe cannot know the data's length in advance, so the data runs to the end.
bool decodeWav(const std::string& bytes, Samples& samples, std::string& error) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        error = "no WAV data";
        return false;
    }
    std::size_t at = 12;
    std::uint32_t rate = 0;
    bool format = false;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = little32(bytes, at + 4);
        at += 8;
        if (id == "fmt " && at + 16 <= bytes.size()) {
            format = little16(bytes, at) == 1 && little16(bytes, at + 2) == 1 &&
                     little16(bytes, at + 14) == 16;
            rate = little32(bytes, at + 4);
        } else if (id == "data") {
            if (!format || (rate != 22050 && rate != 44100)) {
                error = "the WAV data is not 16-bit mono PCM at 22.05 or 44.1 kHz";
                return false;
            }
            Samples read;
            for (std::size_t i = at; i + 1 < bytes.size(); i += 2) {
                read.push_back(
                    static_cast<float>(static_cast<std::int16_t>(little16(bytes, i)) / 32768.0));
            }
            samples = rate == 22050 ? upsampleTwice(read) : read;
            return true;
        }
        at += size + (size & 1u);
    }
    error = "the WAV data has no samples";
    return false;
}

// A called-out voice: no rumble, a little presence, a soft drive, a touch of room.
void shape(Samples& voice) {
    Biquad::highPass(90.0).processAll(voice);
    Biquad::peaking(3000.0, 1.0, 3.0).processAll(voice);
    const double peak = peakOf(voice);
    if (peak > 0.0) {
        const double drive = 2.0;
        for (float& sample : voice) {
            sample = static_cast<float>(std::tanh(drive * sample / peak) / std::tanh(drive));
        }
    }
    voice.resize(voice.size() + framesOf(0.15), 0.0f);  // room for the tail
    Reverb room(0.35, 0.5);
    Samples left;
    Samples right;
    room.process(voice, left, right);
    mixInto(voice, left, 0, 0.6);
    trimSilence(voice, -60.0, 0.005);
}

}  // namespace

bool voiceFiles(std::vector<SoundFile>& files, std::string& error) {
    for (const Cry& cry : kCries) {
        std::string wav;
        const std::vector<std::string> arguments = {"espeak-ng",
                                                    "-v",
                                                    cry.voice,
                                                    "-p",
                                                    std::to_string(cry.pitch),
                                                    "-s",
                                                    std::to_string(cry.speed),
                                                    "-b",
                                                    "1",
                                                    "--stdout",
                                                    "--",
                                                    cry.words};
        if (!runProgram(arguments, wav, error)) {
            return false;
        }
        Samples voice;
        if (!decodeWav(wav, voice, error)) {
            error = std::string(cry.path) + ": " + error;
            return false;
        }
        trimSilence(voice, -50.0, 0.01);
        if (voice.empty()) {
            error = std::string(cry.path) + ": espeak-ng said nothing";
            return false;
        }
        shape(voice);
        finishEffect(voice);
        files.push_back({cry.path, {std::move(voice)}, 96});
    }
    return true;
}

}  // namespace sound_maker
