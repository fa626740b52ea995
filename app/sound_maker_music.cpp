/*
 * Turns chord names into half-bar chords, beats into swung seconds, and a rhythm plus random
 * contours into notes that fit the chords. Chart text passes through chordNamed into the chords a
 * Song holds; melody and the callers look them up by beat, and play puts rendered sounds on the
 * song's bus at the matching second. Pitches are whole semitones, compared modulo 12 wherever the
 * octave doesn't matter. Random draws come from the caller's generator, so adding, removing or
 * reordering one changes all that follows.
 */
#include "app/sound_maker_music.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace sound_maker {

namespace {

// C++ keeps the sign of a remainder, so -1 % 12 is -1; adding 12 and reducing again gives 11.
int pitchClass(int pitch) {
    return ((pitch % 12) + 12) % 12;
}

bool inScale(int pitch, const std::vector<int>& scale) {
    return std::find(scale.begin(), scale.end(), pitchClass(pitch)) != scale.end();
}

// Counts scale tones, not semitones: in F major, 65 moved by 2 passes 66 and 68 and lands on 69.
// The scale needs at least one value in 0..11, or the inner loop never ends.
int stepInScale(int pitch, int steps, const std::vector<int>& scale) {
    const int direction = steps > 0 ? 1 : -1;
    for (int i = 0; i < std::abs(steps); ++i) {
        do {
            pitch += direction;
        } while (!inScale(pitch, scale));
    }
    return pitch;
}

int nearestChordTone(int pitch, const Chord& chord, Random& random) {
    if (chord.contains(pitch)) {
        return pitch;
    }
    const bool upFirst = random.chance(0.5);
    // Six semitones each way reach all twelve pitch classes, so the fallback below is met only by
    // a chord without tones.
    for (int distance = 1; distance <= 6; ++distance) {
        const int first = pitch + (upFirst ? distance : -distance);
        const int second = pitch + (upFirst ? -distance : distance);
        if (chord.contains(first)) {
            return first;
        }
        if (chord.contains(second)) {
            return second;
        }
    }
    return pitch;
}

// Moves by whole octaves, which keeps a chord tone a chord tone. A range of at least twelve
// pitches always has a fit; in a narrower one `low` wins, as its loop runs last.
int intoRange(int pitch, int low, int high) {
    while (pitch > high) {
        pitch -= 12;
    }
    while (pitch < low) {
        pitch += 12;
    }
    return pitch;
}

}  // namespace

// Chords.

bool Chord::contains(int pitch) const {
    for (int interval : intervals) {
        if (pitchClass(root + interval) == pitchClass(pitch)) {
            return true;
        }
    }
    return false;
}

int Chord::toneNear(int index, int near) const {
    const int target = pitchClass(root + intervals[static_cast<std::size_t>(index)]);
    // The highest matching pitch at or below `near`. For G near 60 that is 55, five below against
    // seven above for 67, so 55 is returned; a tie of six goes down.
    const int below = near - pitchClass(near - target);
    return near - below <= below + 12 - near ? below : below + 12;
}

Chord chordNamed(const std::string& name) {
    static const std::map<char, int> letters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                {'G', 7}, {'A', 9}, {'B', 11}};
    static const std::map<std::string, std::vector<int>> kinds = {
        {"", {0, 4, 7}},
        {"6", {0, 4, 7, 9}},
        {"69", {0, 4, 7, 9, 14}},
        {"maj7", {0, 4, 7, 11}},
        {"maj9", {0, 4, 7, 11, 14}},
        {"m", {0, 3, 7}},
        {"m6", {0, 3, 7, 9}},
        {"m7", {0, 3, 7, 10}},
        {"m9", {0, 3, 7, 10, 14}},
        {"m7b5", {0, 3, 6, 10}},
        {"7", {0, 4, 7, 10}},
        {"9", {0, 4, 7, 10, 14}},
        {"13", {0, 4, 10, 14, 21}},
        {"7sus", {0, 5, 7, 10}},
        {"7b9", {0, 4, 7, 10, 13}},
    };
    Chord chord;
    // An empty name looks up '?', which is no letter, and so ends in the abort below.
    const auto letter = letters.find(name.empty() ? '?' : name[0]);
    std::size_t at = 1;
    if (letter == letters.end()) {
        std::fprintf(stderr, "sound_maker: no chord \"%s\"\n", name.c_str());
        std::abort();
    }
    chord.root = letter->second;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
        chord.root += name[at] == '#' ? 1 : -1;
        ++at;
    }
    // Wraps roots the accidental pushed out of 0..11, such as Cb, which is -1 and becomes 11.
    chord.root = pitchClass(chord.root);
    const auto kind = kinds.find(name.substr(at));
    if (kind == kinds.end()) {
        std::fprintf(stderr, "sound_maker: no chord kind in \"%s\"\n", name.c_str());
        std::abort();
    }
    chord.intervals = kind->second;
    return chord;
}

std::vector<Chord> chart(const std::string& text) {
    std::vector<Chord> halves;
    std::stringstream bars(text);
    std::string bar;
    while (std::getline(bars, bar, '|')) {
        std::stringstream names(bar);
        std::vector<std::string> chords;
        std::string name;
        while (names >> name) {
            chords.push_back(name);
        }
        // A leading '|' yields an empty bar; skipping it lets sections that start with a bar line
        // be joined freely.
        if (chords.empty()) {
            continue;
        }
        halves.push_back(chordNamed(chords[0]));
        // A lone chord fills both halves, so the list keeps two entries per bar, which bars() and
        // chordAt() rely on.
        halves.push_back(chordNamed(chords.size() > 1 ? chords[1] : chords[0]));
    }
    return halves;
}

// Songs.

Song::Song(double bpm, double swing, std::vector<Chord> halves)
    : bpm_(bpm), swing_(swing), halves_(std::move(halves)) {}

// Whole beats stay put and only the point between them moves. With swing 1/6 the split is 2/3, so
// beat 1.5 sounds at 1.667 beats, or 0.694 s at 144 bpm.
double Song::seconds(double beat) const {
    const double whole = std::floor(beat);
    const double fraction = beat - whole;
    const double split = 0.5 + swing_;
    const double swung =
        fraction < 0.5 ? fraction * 2.0 * split : split + (fraction - 0.5) * 2.0 * (1.0 - split);
    return (whole + swung) * 60.0 / bpm_;
}

// Measured between two swung times because equal lengths differ by position: at swing 1/6 half a
// beat lasts 2/3 of a beat from 0.0 but 1/3 from 0.5.
double Song::duration(double beat, double length) const {
    return seconds(beat + length) - seconds(beat);
}

// Beat 6.5 gives half 3. Beats before the start use the first chord and beats past the end the
// last; the chart must not be empty.
const Chord& Song::chordAt(double beat) const {
    const auto half = static_cast<std::size_t>(std::max(0.0, std::floor(beat / 2.0)));
    return halves_[std::min(half, halves_.size() - 1)];
}

void Song::play(const Samples& sound, double beat, double gain, double pan, double send) {
    bus_.add(sound, seconds(beat), gain, pan, send);
}

// Call it once, after the last play: the silence is added at the bus's current end.
std::vector<Samples> Song::mix(double roomSize, double damping, double wet) {
    // Room for the reverb's tail after the last sound.
    bus_.add(Samples(framesOf(2.0), 0.0f), static_cast<double>(bus_.frames()) / kRate, 0.0, 0.0,
             0.0);
    Reverb reverb(roomSize, damping);
    return bus_.finish(reverb, wet);
}

std::vector<int> voicing(const Chord& chord, int low) {
    std::vector<int> pitches;
    const bool dropFifth = chord.intervals.size() >= 5;
    for (int interval : chord.intervals) {
        if (pitchClass(interval) == 0 || (dropFifth && interval == 7)) {
            continue;
        }
        // Wraps each tone into low..low+11. G7 from 53 gives 59, 62 and 53, hence the sort.
        pitches.push_back(low + pitchClass(chord.root + interval - low));
    }
    std::sort(pitches.begin(), pitches.end());
    return pitches;
}

// Melodies.

std::vector<LineNote> melody(const Song& song, const std::vector<int>& scale, int firstBar,
                             int phrases, const Rhythm& rhythm, int low, int high, Random& random) {
    const std::size_t count = rhythm.size();
    auto drawContour = [&](std::size_t from, std::vector<int>& steps) {
        for (std::size_t i = std::max<std::size_t>(from, 1); i < count; ++i) {
            // Steps lean upward in the first half and downward in the second, which gives the
            // phrase an arch.
            const double up = i < count / 2 ? 0.65 : 0.35;
            const double size = random.uniform();
            const int step = size < 0.6 ? 1 : size < 0.9 ? 2 : 3;
            steps[i] = random.chance(up) ? step : -step;
        }
    };
    std::vector<int> first(count, 0);
    drawContour(1, first);
    std::vector<int> answer = first;
    // Redraws only the last three steps, so the answer opens with the same moves as the first
    // phrase.
    drawContour(count > 3 ? count - 3 : 1, answer);
    std::vector<int> contrast(count, 0);
    drawContour(1, contrast);

    std::vector<LineNote> line;
    const Chord& opening = song.chordAt(firstBar * 4.0);
    int pitch =
        opening.toneNear(random.below(std::min<int>(3, static_cast<int>(opening.intervals.size()))),
                         (low + high) / 2);
    for (int phrase = 0; phrase < phrases; ++phrase) {
        const int role = phrase % 4;
        const std::vector<int>& contour = role == 1 ? answer : role == 2 ? contrast : first;
        for (std::size_t i = 0; i < count; ++i) {
            const auto [start, length] = rhythm[i];
            const double beat = (firstBar + 2 * phrase) * 4.0 + start;
            const Chord& chord = song.chordAt(beat);
            // The first note of a phrase takes no step: it carries on from the pitch that ended
            // the previous phrase, so a repeated contour need not repeat its pitches.
            if (i > 0) {
                int next = stepInScale(pitch, contour[i], scale);
                if (next > high || next < low) {
                    // A step that would leave the range is mirrored instead; intoRange below
                    // catches what still falls outside, including after the move to a chord tone.
                    next = stepInScale(pitch, -contour[i], scale);
                }
                pitch = next;
            }
            const bool strong = std::fmod(start, 2.0) == 0.0 || length >= 1.0;
            const bool last = i + 1 == count;
            if (last && role == 3) {
                pitch = chord.toneNear(0, pitch);
            } else if (strong || last) {
                pitch = nearestChordTone(pitch, chord, random);
            }
            pitch = intoRange(pitch, low, high);
            const double accent = std::fmod(start, 1.0) == 0.0 ? 0.85 : 0.72;
            line.push_back({beat, length, pitch, accent + random.between(-0.05, 0.05)});
        }
    }
    return line;
}

}  // namespace sound_maker
