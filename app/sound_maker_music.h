#pragma once

// The sound maker's composition tools: chord charts, a song's clock (tempo and swing), chord
// voicings, and melody lines drawn from a rhythm and a seeded contour over the chords.

#include <string>
#include <utility>
#include <vector>

#include "app/sound_maker_dsp.h"

namespace sound_maker {

// A chord: the pitch class of its root (0 = C .. 11 = B) and its tones as semitones above the
// root, extensions included (a ninth is 14).
struct Chord {
    int root = 0;
    std::vector<int> intervals;

    bool contains(int pitch) const;
    // The root (or another tone, by index into the intervals) as the pitch nearest `near`.
    int toneNear(int index, int near) const;
};

// "F6", "Bbmaj7", "F#m7b5", "G7sus", "D9", "Gm6", "C": root letter, accidental, kind.
Chord chordNamed(const std::string& name);

// A chart: bars separated by '|', each holding one chord or two (half a bar each), e.g.
// "F6 | D7 | Gm7 C7". Gives two entries per bar, one per half.
std::vector<Chord> chart(const std::string& text);

// A song's time: beats of a 4/4 bar at `bpm`, eighth notes swung by `swing` (0 even, 1/6 a
// triplet feel), over a chart of half bars. The mix is a stereo bus with a reverb send.
class Song {
  public:
    Song(double bpm, double swing, std::vector<Chord> halves);

    // Seconds from the start to `beat` (a beat is a quarter note, bar b starts at beat 4b).
    double seconds(double beat) const;
    // Seconds that `length` beats last from `beat`.
    double duration(double beat, double length) const;
    const Chord& chordAt(double beat) const;
    int bars() const { return static_cast<int>(halves_.size() / 2); }

    // Places a sound at a beat on the bus.
    void play(const Samples& sound, double beat, double gain, double pan, double send);
    std::vector<Samples> mix(double roomSize, double damping, double wet);

  private:
    double bpm_;
    double swing_;
    std::vector<Chord> halves_;
    StereoBus bus_;
};

// The chord's tones without the root (and without the fifth when there are four others), each
// as the lowest pitch at or above `low`, in rising order: a compact hand for keys and guitar.
std::vector<int> voicing(const Chord& chord, int low);

// One note of a line: when (beats from the song's start), how long (beats), which pitch.
struct LineNote {
    double beat;
    double length;
    int pitch;
    double velocity;
};

// A rhythm of two bars: (start, length) in beats from the phrase's start, 0 .. 8.
using Rhythm = std::vector<std::pair<double, double>>;

// A melody over `phrases` two-bar phrases from bar `firstBar`: each phrase plays `rhythm`; the
// first, second and fourth phrases share one contour (the second with a new ending, the fourth
// closing on the root), the third has its own. Pitches move by steps of `scale` (pitch classes)
// and land on chord tones on strong beats and long notes, between `low` and `high`.
std::vector<LineNote> melody(const Song& song, const std::vector<int>& scale, int firstBar,
                             int phrases, const Rhythm& rhythm, int low, int high, Random& random);

}  // namespace sound_maker
