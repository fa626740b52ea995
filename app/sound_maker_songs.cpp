// The three background tracks, composed from chord charts: a light comedy jazz tune, a retro
// soul groove and an elevator bossa nova. Each has its form (intro, themes, a solo, an ending),
// a bass line, keys or guitar comping, drums and a melody whose theme returns; every random
// choice comes from the track's own seed.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/sound_maker_instruments.h"
#include "app/sound_maker_music.h"
#include "app/sound_maker_sounds.h"

namespace sound_maker {

namespace {

bool sameChord(const Chord& a, const Chord& b) {
    return a.root == b.root && a.intervals == b.intervals;
}

// A pitch of the chord's `index`th tone in the bass range, near the previous bass note.
int bassTone(const Chord& chord, int index, int previous) {
    int pitch = chord.toneNear(index, previous);
    while (pitch > 50) {
        pitch -= 12;
    }
    while (pitch < 28) {
        pitch += 12;
    }
    return pitch;
}

// The chord tone a third or so under a melody note: the harmony of a horn section.
int harmonyUnder(int pitch, const Chord& chord) {
    for (int down = 3; down <= 9; ++down) {
        if (chord.contains(pitch - down)) {
            return pitch - down;
        }
    }
    return pitch - 5;
}

std::vector<LineNote> shifted(std::vector<LineNote> line, double beats) {
    for (LineNote& note : line) {
        note.beat += beats;
    }
    return line;
}

void strum(Song& song, const Chord& chord, int low, double beat, double held, double velocity,
           double gain, double pan, Random& random) {
    const std::vector<int> hand = voicing(chord, low);
    double later = 0.0;
    for (int pitch : hand) {
        song.play(nylonGuitar(noteHz(pitch), held, velocity, random), beat + later, gain, pan, 0.2);
        later += 0.03;  // the strings are struck one after another
    }
}

// A light comedy jazz tune in F, swung at 144: clarinet theme, muted trumpet bridge, a piano
// chorus, the theme again and a held ending.
std::vector<Samples> jazzComedy() {
    Random random(201);
    constexpr double kBass = 0.55;  // the levels of the bass and the melody in the mix
    constexpr double kLead = 0.7;
    const std::string a = "| F6 | D7 | Gm7 | C7 | Am7 D7 | Gm7 C7 | F6 D7 | Gm7 C7 ";
    const std::string b = "| A7 | A7 | D7 | D7 | G7 | G7 | C7 | C7 ";
    Song song(144.0, 1.0 / 6.0,
              chart("F6 D7 | Gm7 C7 | F6 D7 | Gm7 C7 " + a + a + b + a + a + a + "| Gm7 C7 | F6"));
    const std::vector<int> scale = {5, 7, 9, 10, 0, 2, 4};
    const int bars = song.bars();  // 54
    const int finalBar = bars - 1;

    // Bass: a walking line, chord tones leading by a semitone into the next chord.
    int bass = 41;
    for (int bar = 0; bar < finalBar; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            const double at = bar * 4.0 + beat;
            const Chord& chord = song.chordAt(at);
            const bool changes = beat == 0 || !sameChord(chord, song.chordAt(at - 1));
            const bool leads = !sameChord(chord, song.chordAt(at + 1)) || beat == 3;
            if (changes) {
                bass = bassTone(chord, 0, bass);
            } else if (leads) {
                const int target = bassTone(song.chordAt(at + 1), 0, bass);
                bass = target + (random.chance(0.5) ? 1 : -1);
            } else {
                bass = bassTone(chord, 1 + random.below(2), bass);
            }
            song.play(
                uprightBass(noteHz(bass), song.duration(at, 0.9), beat == 0 ? 0.95 : 0.8, random),
                at, kBass, 0.0, 0.05);
        }
    }
    song.play(uprightBass(noteHz(29), song.duration(finalBar * 4.0, 3.0), 0.95, random),
              finalBar * 4.0, kBass, 0.0, 0.05);

    // Piano: short voicings off the beat, a pattern drawn per bar.
    const Rhythm comps[] = {{{1.5, 0.4}, {3.0, 0.9}},
                            {{0.0, 1.2}, {2.5, 0.4}},
                            {{0.5, 0.4}, {2.0, 0.4}, {3.5, 0.5}},
                            {{1.0, 0.4}, {2.5, 1.2}}};
    for (int bar = 0; bar < finalBar; ++bar) {
        for (const auto& [start, length] : comps[random.below(4)]) {
            const double at = bar * 4.0 + start;
            for (int pitch : voicing(song.chordAt(at), 53)) {
                song.play(piano(noteHz(pitch), song.duration(at, length), 0.55, random), at, 0.3,
                          -0.35, 0.25);
            }
        }
    }
    for (int pitch : voicing(song.chordAt(finalBar * 4.0), 53)) {
        song.play(piano(noteHz(pitch), song.duration(finalBar * 4.0, 3.0), 0.65, random),
                  finalBar * 4.0, 0.3, -0.35, 0.25);
    }

    // Drums: the swung ride, the hi-hat's foot on 2 and 4, a feathered kick, a few snare
    // comps, a fill into each section and a cymbal at its start.
    for (int bar = 0; bar < finalBar; ++bar) {
        const double at = bar * 4.0;
        for (const double beat : {0.0, 1.0, 1.5, 2.0, 3.0, 3.5}) {
            const double velocity = std::fmod(beat, 1.0) != 0.0 ? 0.32
                                    : beat == 1 || beat == 3    ? 0.55
                                                                : 0.45;
            song.play(ride(velocity, random), at + beat, 0.9, 0.3, 0.15);
        }
        song.play(closedHat(0.5, random), at + 1.0, 0.6, -0.2, 0.05);
        song.play(closedHat(0.5, random), at + 3.0, 0.6, -0.2, 0.05);
        song.play(kick(0.3), at, 0.5, 0.0, 0.0);
        song.play(kick(0.25), at + 2.0, 0.5, 0.0, 0.0);
        if (bar % 8 == 3) {
            for (const double beat : {2.5, 3.0, 3.5}) {
                song.play(snare(0.45, random), at + beat, 0.45, 0.05, 0.15);
            }
        } else if (random.chance(0.5)) {
            song.play(snare(0.2, random), at + (random.chance(0.5) ? 2.5 : 3.5), 0.4, 0.05, 0.15);
        }
        if (bar % 8 == 4) {
            song.play(crash(0.35, random), at, 0.4, 0.4, 0.2);
            song.play(kick(0.6), at, 0.5, 0.0, 0.0);
        }
        if (bar % 4 == 3 && bar > 4) {
            song.play(woodBlock(880.0, 0.5), at + 3.5, 0.25, 0.5, 0.1);  // a wink at the phrase end
        }
    }
    song.play(crash(0.5, random), finalBar * 4.0, 0.45, 0.4, 0.25);
    song.play(kick(0.7), finalBar * 4.0, 0.5, 0.0, 0.0);

    // The theme (clarinet), staccato, returning three times; the bridge on muted trumpet; a
    // piano chorus.
    const Rhythm theme = {{0.0, 0.4}, {0.5, 0.4}, {1.0, 0.9}, {2.5, 0.4}, {3.0, 0.4},
                          {3.5, 1.0}, {5.0, 0.4}, {5.5, 0.4}, {6.0, 1.5}};
    const Rhythm bridge = {{0.0, 1.5}, {1.5, 0.5}, {2.0, 1.0}, {3.0, 1.0},
                           {4.0, 2.5}, {6.5, 0.5}, {7.0, 1.0}};
    const Rhythm solo = {{0.0, 0.5}, {0.5, 0.5}, {1.0, 0.5}, {1.5, 0.5}, {2.0, 0.5}, {3.0, 0.5},
                         {3.5, 0.5}, {4.0, 1.0}, {5.0, 0.5}, {5.5, 0.5}, {6.0, 0.5}, {6.5, 1.5}};
    const std::vector<LineNote> tune = melody(song, scale, 4, 4, theme, 65, 81, random);
    for (const double from : {0.0, 32.0, 96.0, 160.0}) {
        for (const LineNote& note : shifted(tune, from)) {
            song.play(
                clarinet(noteHz(note.pitch), song.duration(note.beat, note.length), note.velocity),
                note.beat, kLead, 0.1, 0.2);
            if (from == 160.0) {
                song.play(glockenspiel(noteHz(note.pitch + 12), 0.4 * note.velocity), note.beat,
                          0.3, 0.25, 0.2);
            }
        }
    }
    for (const LineNote& note : melody(song, scale, 20, 4, bridge, 60, 76, random)) {
        song.play(brass(noteHz(note.pitch), song.duration(note.beat, note.length) * 0.9,
                        note.velocity, true),
                  note.beat, kLead, -0.1, 0.25);
    }
    for (const LineNote& note : melody(song, scale, 36, 4, solo, 65, 86, random)) {
        song.play(
            piano(noteHz(note.pitch), song.duration(note.beat, note.length), note.velocity, random),
            note.beat, kLead * 0.85, -0.15, 0.2);
    }
    song.play(clarinet(noteHz(77), song.duration(finalBar * 4.0, 3.0), 0.8), finalBar * 4.0, 0.55,
              0.1, 0.25);
    return song.mix(0.5, 0.4, 1.0);
}

// A retro soul groove in A minor at 92: a horn-section chorus, a muted horn in the first verse,
// an organ in the second, electric piano and bass on a sixteenth-note pocket.
std::vector<Samples> retroSoul() {
    Random random(202);
    constexpr double kBass = 0.55;
    constexpr double kLead = 0.7;
    const std::string verse = "| Am9 | D9 | Am9 | D9 | Fmaj7 | Em7 | Dm7 | G7sus G7 ";
    const std::string chorus = "| Fmaj7 | Em7 | Dm7 | Cmaj7 | Fmaj7 | Em7 A7 | Dm7 | E7 ";
    Song song(92.0, 0.04, chart("Am9 | D9 " + verse + chorus + verse + chorus + "| Am9 | Am9"));
    const std::vector<int> dorian = {9, 11, 0, 2, 4, 6, 7};
    const std::vector<int> major = {0, 2, 4, 5, 7, 9, 11};
    const int bars = song.bars();  // 36
    const int finalBar = bars - 1;
    auto inChorus = [](int bar) { return (bar >= 10 && bar < 18) || (bar >= 26 && bar < 34); };

    // Bass: two syncopated figures, root, octave and fifth, leading into the next bar.
    struct Figure {
        double start;
        double length;
        int tone;  // 0 root, 1 octave, 2 fifth, 3 lead-in to the next bar's root
    };
    const std::vector<Figure> figures[2] = {
        {{0.0, 0.7, 0}, {0.75, 0.2, 0}, {1.5, 0.4, 1}, {2.5, 0.4, 2}, {3.5, 0.4, 3}},
        {{0.0, 1.2, 0}, {1.5, 0.25, 0}, {1.75, 0.25, 2}, {2.5, 0.5, 1}, {3.5, 0.4, 2}}};
    for (int bar = 0; bar < finalBar; ++bar) {
        for (const Figure& figure : figures[bar % 2]) {
            const double at = bar * 4.0 + figure.start;
            const Chord& chord = song.chordAt(at);
            const int root = bassTone(chord, 0, 38);
            int pitch = root;
            if (figure.tone == 1) {
                pitch = root + 12;
            } else if (figure.tone == 2) {
                pitch = root + 7;
            } else if (figure.tone == 3) {
                pitch = bassTone(song.chordAt((bar + 1) * 4.0), 0, 38) - 1;
            }
            song.play(electricBass(noteHz(pitch), song.duration(at, figure.length), 0.85), at,
                      kBass, 0.0, 0.03);
        }
    }
    song.play(electricBass(noteHz(33), song.duration(finalBar * 4.0, 3.0), 0.9), finalBar * 4.0,
              kBass, 0.0, 0.03);

    // Electric piano stabs, and a quiet organ under the choruses.
    const Rhythm stabs[2] = {{{0.0, 0.75}, {1.5, 0.25}, {2.75, 0.75}},
                             {{0.5, 0.5}, {1.75, 0.5}, {3.0, 0.25}, {3.5, 0.5}}};
    for (int bar = 0; bar < finalBar; ++bar) {
        for (const auto& [start, length] : stabs[random.below(2)]) {
            const double at = bar * 4.0 + start;
            for (int pitch : voicing(song.chordAt(at), 57)) {
                song.play(electricPiano(noteHz(pitch), song.duration(at, length), 0.6), at, 0.22,
                          -0.3, 0.2);
            }
        }
        if (inChorus(bar)) {
            for (const double half : {0.0, 2.0}) {
                const double at = bar * 4.0 + half;
                for (int pitch : voicing(song.chordAt(at), 60)) {
                    song.play(organ(noteHz(pitch), song.duration(at, 1.95), 0.5), at, 0.14, 0.3,
                              0.3);
                }
            }
        }
    }
    for (int pitch : voicing(song.chordAt(finalBar * 4.0), 57)) {
        song.play(electricPiano(noteHz(pitch), song.duration(finalBar * 4.0, 3.5), 0.7),
                  finalBar * 4.0, 0.25, -0.3, 0.25);
    }

    // Drums: kick and backbeat, eighth hats (sixteenths and tambourine in the choruses), a
    // fill into each section.
    for (int bar = 0; bar < finalBar; ++bar) {
        const double at = bar * 4.0;
        const bool chorusBar = inChorus(bar);
        song.play(kick(0.9), at, 0.7, 0.0, 0.0);
        song.play(kick(0.55), at + 0.75, 0.7, 0.0, 0.0);
        song.play(kick(0.8), at + 2.5, 0.7, 0.0, 0.0);
        song.play(snare(0.8, random), at + 1.0, 0.55, 0.05, 0.15);
        song.play(snare(0.15, random), at + 2.75, 0.5, 0.05, 0.1);
        const bool fill = bar % 8 == 1;
        if (fill) {
            for (int i = 0; i < 4; ++i) {
                song.play(snare(0.4 + 0.12 * i, random), at + 3.0 + 0.25 * i, 0.55, 0.05, 0.15);
            }
        } else {
            song.play(snare(0.8, random), at + 3.0, 0.55, 0.05, 0.15);
        }
        for (int step = 0; step < (chorusBar ? 16 : 8); ++step) {
            const double beat = step * (chorusBar ? 0.25 : 0.5);
            const bool onBeat = std::fmod(beat, 1.0) == 0.0;
            if (beat == 3.5 && bar % 2 == 1) {
                song.play(openHat(0.35, random), at + beat, 0.45, 0.3, 0.1);
            } else {
                song.play(closedHat(onBeat ? 0.4 : 0.26, random), at + beat, 0.6, 0.3, 0.05);
            }
        }
        if (chorusBar) {
            song.play(tambourine(0.45, random), at + 1.0, 0.4, -0.45, 0.15);
            song.play(tambourine(0.45, random), at + 3.0, 0.4, -0.45, 0.15);
        }
        if (bar % 8 == 2) {
            song.play(crash(0.4, random), at, 0.4, -0.3, 0.2);
        }
    }
    song.play(crash(0.5, random), finalBar * 4.0, 0.45, -0.3, 0.25);
    song.play(kick(0.9), finalBar * 4.0, 0.7, 0.0, 0.0);

    const Rhythm verseLine = {{0.0, 0.75}, {0.75, 0.25}, {1.0, 0.5}, {1.5, 1.0},  {3.0, 0.5},
                              {3.5, 0.5},  {4.5, 0.5},   {5.0, 1.5}, {6.75, 0.75}};
    const Rhythm chorusLine = {{0.0, 1.0}, {1.0, 0.5}, {1.5, 1.5}, {3.5, 0.5},
                               {4.0, 2.0}, {6.0, 0.5}, {6.5, 0.5}, {7.0, 1.0}};
    for (const LineNote& note : melody(song, dorian, 2, 4, verseLine, 62, 76, random)) {
        song.play(brass(noteHz(note.pitch), song.duration(note.beat, note.length) * 0.9,
                        note.velocity, true),
                  note.beat, kLead, 0.1, 0.25);
    }
    for (const LineNote& note : melody(song, dorian, 18, 4, verseLine, 67, 84, random)) {
        song.play(
            organ(noteHz(note.pitch), song.duration(note.beat, note.length) * 0.9, note.velocity),
            note.beat, kLead * 0.8, 0.15, 0.25);
    }
    const std::vector<LineNote> hook = melody(song, major, 10, 4, chorusLine, 67, 81, random);
    for (const double from : {0.0, 64.0}) {
        for (const LineNote& note : shifted(hook, from)) {
            const double held = song.duration(note.beat, note.length) * 0.9;
            const int under = harmonyUnder(note.pitch, song.chordAt(note.beat));
            song.play(brass(noteHz(note.pitch), held, note.velocity, false), note.beat, kLead * 0.6,
                      0.15, 0.25);
            song.play(brass(noteHz(under), held, note.velocity * 0.9, false), note.beat,
                      kLead * 0.45, -0.15, 0.25);
        }
    }
    for (const int pitch : {64, 69}) {
        song.play(brass(noteHz(pitch), song.duration(finalBar * 4.0, 3.0), 0.8, false),
                  finalBar * 4.0, 0.3, pitch == 69 ? 0.15 : -0.15, 0.3);
    }
    return song.mix(0.45, 0.5, 1.0);
}

// An elevator bossa nova in D at 132: nylon guitar and rim clicks on the bossa rhythms, a
// vibraphone theme, a flute bridge and flute chorus, a soft electric piano under it all.
std::vector<Samples> elevatorBossa() {
    Random random(203);
    constexpr double kBass = 0.55;
    constexpr double kLead = 0.75;
    const std::string a = "| Dmaj7 | Dmaj7 | E7 | E7 | Em7 | A7 | Dmaj7 | Em7 A7 ";
    const std::string b = "| Gmaj7 | Gm6 | F#m7 | B7 | Em7 | A7 | Dmaj7 | Em7 A7 ";
    Song song(132.0, 0.0,
              chart("Dmaj7 | Em7 A7 | Dmaj7 | Em7 A7 " + a + a + b + a + a + "| Gm6 | Dmaj9"));
    const std::vector<int> scale = {2, 4, 6, 7, 9, 11, 1};
    const int bars = song.bars();  // 46
    const int finalBar = bars - 1;

    // Bass: root on one, root on the and of two, fifth on three, fifth on the and of four.
    for (int bar = 0; bar < finalBar; ++bar) {
        for (const auto& [start, length] :
             Rhythm{{0.0, 1.4}, {1.5, 0.45}, {2.0, 1.4}, {3.5, 0.45}}) {
            const double at = bar * 4.0 + start;
            const Chord& chord = song.chordAt(at);
            const bool changed = !sameChord(chord, song.chordAt(bar * 4.0));
            const int root = bassTone(chord, 0, 38);
            const int pitch = start >= 2.0 && !changed ? root + 7 : root;
            song.play(uprightBass(noteHz(pitch), song.duration(at, length), 0.8, random), at, kBass,
                      0.0, 0.05);
        }
    }
    song.play(uprightBass(noteHz(38), song.duration(finalBar * 4.0, 3.0), 0.9, random),
              finalBar * 4.0, kBass, 0.0, 0.05);

    // Guitar on a two-bar bossa figure, the electric piano holding each chord softly.
    const Rhythm guitar = {{0.0, 0.45}, {1.0, 0.45}, {2.5, 0.45},
                           {4.0, 0.45}, {5.5, 0.45}, {6.5, 0.45}};
    for (int bar = 0; bar < finalBar; bar += 2) {
        for (const auto& [start, length] : guitar) {
            const double at = bar * 4.0 + start;
            if (at < finalBar * 4.0) {
                strum(song, song.chordAt(at), 55, at, song.duration(at, length), 0.6, 0.3, 0.35,
                      random);
            }
        }
    }
    for (int half = 0; half < finalBar * 2; ++half) {
        const double at = half * 2.0;
        for (int pitch : voicing(song.chordAt(at), 62)) {
            song.play(electricPiano(noteHz(pitch), song.duration(at, 1.9), 0.35), at, 0.1, -0.35,
                      0.35);
        }
    }
    strum(song, song.chordAt(finalBar * 4.0), 55, finalBar * 4.0,
          song.duration(finalBar * 4.0, 3.0), 0.7, 0.3, 0.35, random);

    // Drums: the rim on the bossa clave, a shaker on the eighths, a soft kick.
    const double clave[] = {0.0, 1.5, 3.0, 5.0, 6.5};
    for (int bar = 0; bar < finalBar; ++bar) {
        const double at = bar * 4.0;
        for (double beat : clave) {
            const double hit = (bar % 2 == 0 ? at : at - 4.0) + beat;
            if (hit >= at && hit < at + 4.0) {
                song.play(rimClick(0.6, random), hit, 0.55, -0.15, 0.15);
            }
        }
        for (int step = 0; step < 8; ++step) {
            song.play(shaker(step % 2 ? 0.5 : 0.3, random), at + step * 0.5, 0.5, 0.4, 0.1);
        }
        song.play(kick(0.45), at, 0.55, 0.0, 0.0);
        song.play(kick(0.25), at + 1.5, 0.55, 0.0, 0.0);
        song.play(kick(0.4), at + 2.0, 0.55, 0.0, 0.0);
        song.play(kick(0.25), at + 3.5, 0.55, 0.0, 0.0);
        if (bar % 8 == 4) {
            song.play(crash(0.2, random), at, 0.35, 0.3, 0.3);
        }
    }
    song.play(crash(0.3, random), finalBar * 4.0, 0.35, 0.3, 0.3);

    // The theme (vibraphone) three times, the bridge and a chorus on flute.
    const Rhythm theme = {{0.0, 1.5}, {1.5, 1.0}, {2.5, 1.5}, {4.0, 1.0}, {5.0, 0.5}, {5.5, 2.0}};
    const Rhythm bridge = {{0.0, 0.5}, {0.5, 0.5}, {1.0, 2.0}, {3.0, 1.0},
                           {4.0, 0.5}, {4.5, 0.5}, {5.0, 1.0}, {6.0, 2.0}};
    const Rhythm solo = {{0.0, 0.5}, {0.5, 0.5}, {1.0, 1.0}, {2.0, 0.5}, {2.5, 1.0},
                         {4.0, 0.5}, {4.5, 0.5}, {5.0, 0.5}, {5.5, 2.5}};
    const std::vector<LineNote> tune = melody(song, scale, 4, 4, theme, 67, 86, random);
    for (const double from : {0.0, 32.0, 128.0}) {
        for (const LineNote& note : shifted(tune, from)) {
            song.play(vibraphone(noteHz(note.pitch), song.duration(note.beat, note.length),
                                 note.velocity),
                      note.beat, kLead, 0.1, 0.3);
        }
    }
    for (const LineNote& note : melody(song, scale, 20, 4, bridge, 72, 89, random)) {
        song.play(flute(noteHz(note.pitch), song.duration(note.beat, note.length) * 0.92,
                        note.velocity, random),
                  note.beat, kLead * 0.8, 0.1, 0.3);
    }
    for (const LineNote& note : melody(song, scale, 28, 4, solo, 72, 91, random)) {
        song.play(flute(noteHz(note.pitch), song.duration(note.beat, note.length) * 0.92,
                        note.velocity, random),
                  note.beat, kLead * 0.8, 0.1, 0.3);
    }
    const int ending[] = {74, 78, 81, 85, 88};
    for (int i = 0; i < 5; ++i) {
        const double at = finalBar * 4.0 + 0.5 * i;
        song.play(vibraphone(noteHz(ending[i]), song.duration(at, 3.0 - 0.5 * i), 0.6), at, 0.45,
                  0.1, 0.35);
    }
    return song.mix(0.6, 0.5, 1.0);
}

}  // namespace

void finishMusic(std::vector<Samples>& channels) {
    // The last whisper of the reverb goes: the track ends where it falls 40 dB under its peak,
    // and the fade takes it down from there.
    std::vector<const Samples*> view;
    for (const Samples& channel : channels) {
        view.push_back(&channel);
    }
    const double threshold = dbToGain(-40.0) * peakOf(view);
    std::size_t end = 0;
    for (const Samples& channel : channels) {
        for (std::size_t i = channel.size(); i > end; --i) {
            if (std::fabs(channel[i - 1]) >= threshold) {
                end = i;
                break;
            }
        }
    }
    std::vector<Samples*> all;
    for (Samples& channel : channels) {
        channel.resize(end);
        removeDc(channel);
        all.push_back(&channel);
    }
    normalise(all, -26.0, -1.5);
    for (Samples& channel : channels) {
        fadeEdges(channel, 0.05, 3.0);
    }
}

std::vector<SoundFile> musicFiles() {
    struct Track {
        const char* path;
        std::vector<Samples> (*compose)();
    };
    static const Track tracks[] = {
        {"sound/background/tunewell-jazzcomedy.mp3", &jazzComedy},
        {"sound/background/tunewell-retrosoul.mp3", &retroSoul},
        {"sound/background/tunewell-theelevatorzarnanova.mp3", &elevatorBossa},
    };
    std::vector<SoundFile> files;
    for (const Track& track : tracks) {
        std::vector<Samples> channels = track.compose();
        finishMusic(channels);
        files.push_back({track.path, std::move(channels), 80});
    }
    return files;
}

}  // namespace sound_maker
