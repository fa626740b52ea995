// The sound effects: clicks, cards, coins, chimes, fanfares and stingers, each built from the
// instruments at fixed times with its own seed.

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "app/sound_maker_instruments.h"
#include "app/sound_maker_sounds.h"

namespace sound_maker {

namespace {

void place(Samples& mix, const Samples& sound, double at, double gain = 1.0) {
    mixInto(mix, sound, framesOf(at), gain);
}

void brassChord(Samples& mix, std::initializer_list<int> notes, double at, double held,
                double velocity, bool muted = false) {
    for (int note : notes) {
        place(mix, brass(noteHz(note), held, velocity, muted), at, 0.5);
    }
}

// Cuts or pads the mix to `length` seconds.
Samples fit(Samples mix, double length) {
    mix.resize(framesOf(length), 0.0f);
    return mix;
}

// A soft button click: a short wooden tick, dull rather than sharp.
Samples buttonClick() {
    Random random(101);
    Biquad tick = Biquad::highPass(3000.0);
    Phase high;
    Phase low;
    Samples click = renderSamples(0.07, [&](double t) {
        return 0.55 * high.sine(1900.0) * std::exp(-t / 0.006) +
               0.35 * low.sine(1150.0) * std::exp(-t / 0.009) +
               0.3 * tick.process(random.noise()) * std::exp(-t / 0.0015);
    });
    Biquad::lowPass(6000.0).processAll(click);
    return click;
}

// A card flicked off the deck and slapping down on the cloth.
Samples cardFlick() {
    Random random(102);
    Biquad flick;
    Biquad slap = Biquad::lowPass(1500.0);
    Phase thump;
    return renderSamples(0.16, [&](double t) {
        flick.setBandPass(1800.0 + 5200.0 * std::exp(-t / 0.05), 1.2);
        const double snap = flick.process(random.noise()) * attackDecay(t, 0.0015, 0.016);
        const double landed = t - 0.045;
        const double noise = slap.process(random.noise());
        double land = 0.0;
        if (landed >= 0.0) {
            land = 0.6 * noise * attackDecay(landed, 0.001, 0.01) +
                   0.5 * thump.sine(170.0) * std::exp(-landed / 0.018);
        }
        return snap + land;
    });
}

// The take-off: air rushing past, rising in pitch, with a faint engine under it.
Samples whoosh() {
    Random random(103);
    Biquad air;
    Biquad thin;
    Phase engine;
    const double length = 0.95;
    return renderSamples(length, [&](double t) {
        const double x = t / length;
        const double centre = 350.0 * std::pow(4200.0 / 350.0, x);
        air.setBandPass(centre, 1.4);
        thin.setBandPass(centre * 2.1, 2.0);
        const double rise = std::sin(kPi * std::pow(x, 0.75));
        const double noise = random.noise();
        return rise * rise *
               (air.process(noise) + 0.5 * thin.process(noise) +
                0.12 * engine.sine(180.0 + 700.0 * x * x));
    });
}

// A money box shows its bonus multiplier: a rising chime arpeggio.
Samples risingChime() {
    Samples mix;
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        place(mix, glockenspiel(noteHz(notes[i]), 0.7 + 0.1 * i), 0.075 * i);
    }
    place(mix, chime(noteHz(103), 0.4), 0.3);
    return fit(mix, 1.3);
}

// Coins sliding and clinking as a money box moves.
Samples coinsMoving() {
    Random random(105);
    Samples mix;
    double at = 0.0;
    for (int i = 0; i < 7; ++i) {
        place(mix, coin(random, 1.0 - 0.07 * i), at);
        at += random.between(0.04, 0.09);
    }
    return fit(mix, 0.75);
}

// Money arriving: the till's "ching" and a cascade of coins into it.
Samples moneyArrives() {
    Random random(106);
    Samples mix;
    place(mix, woodBlock(1250.0, 0.6), 0.0);
    place(mix, chime(noteHz(96), 0.8), 0.05);
    place(mix, chime(noteHz(100), 0.7), 0.05);
    double at = 0.1;
    for (int i = 0; i < 12; ++i) {
        place(mix, coin(random, random.between(0.5, 0.9)), at);
        at += random.between(0.02, 0.05);
    }
    return fit(mix, 1.2);
}

// The lottery box opens and a win is shown: a pop, a sparkle running up, a bright chord.
Samples boxOpensFanfare() {
    Random random(107);
    Samples mix;
    place(mix, tom(260.0, 0.5, random), 0.0);
    const int sparkle[] = {72, 74, 76, 79, 81, 84, 86, 88};
    for (int i = 0; i < 8; ++i) {
        place(mix, glockenspiel(noteHz(sparkle[i]), 0.5 + 0.05 * i), 0.05 + 0.04 * i);
    }
    brassChord(mix, {60, 67, 72, 76}, 0.4, 0.7, 0.85);
    place(mix, chime(noteHz(91), 0.5), 0.4);
    place(mix, kick(0.6), 0.4);
    place(mix, crash(0.35, random), 0.4);
    return fit(mix, 1.8);
}

// A special result won: a short brass fanfare, "ta-ta-taaa".
Samples fanfare() {
    Random random(108);
    Samples mix;
    brassChord(mix, {67, 72, 76}, 0.0, 0.08, 0.75);
    brassChord(mix, {67, 72, 76}, 0.12, 0.08, 0.8);
    brassChord(mix, {65, 69, 72, 77}, 0.24, 0.6, 0.95);
    place(mix, snare(0.4, random), 0.0);
    place(mix, snare(0.45, random), 0.12);
    place(mix, kick(0.7), 0.24);
    place(mix, crash(0.4, random), 0.24);
    return fit(mix, 1.35);
}

// A muted horn falling by semitones, its plunger opening on each note: a special result lost.
Samples fold() {
    Samples mix;
    const int notes[] = {62, 61, 60, 59};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        Samples note = brass(noteHz(notes[i]), last ? 0.6 : 0.22, 0.8, true);
        Biquad plunger;
        for (std::size_t s = 0; s < note.size(); ++s) {
            const double t = static_cast<double>(s) / kRate;
            plunger.setBandPass(450.0 + 1300.0 * smoothStep(t, last ? 0.35 : 0.15), 0.9);
            note[s] = static_cast<float>(plunger.process(note[s]) * 2.0);
        }
        place(mix, note, 0.3 * i);
    }
    return fit(mix, 1.7);
}

// Playable special cards lit up: a drum hit and two brass stabs, "da-DAH".
Samples fight() {
    Random random(110);
    Samples mix;
    place(mix, tom(90.0, 0.9, random), 0.0);
    place(mix, kick(0.8), 0.0);
    brassChord(mix, {62, 69, 74}, 0.0, 0.1, 0.9);
    brassChord(mix, {64, 71, 76}, 0.16, 0.3, 1.0);
    place(mix, snare(0.7, random), 0.16);
    place(mix, crash(0.3, random), 0.16);
    return fit(mix, 0.95);
}

// The round starts: two wood knocks and a bell.
Samples ready() {
    Samples mix;
    place(mix, woodBlock(1050.0, 0.8), 0.0);
    place(mix, woodBlock(1400.0, 0.9), 0.13);
    place(mix, chime(noteHz(93), 0.8), 0.3);
    place(mix, glockenspiel(noteHz(100), 0.5), 0.3);
    return fit(mix, 1.05);
}

// Consecutive wins on the table: a vibraphone arpeggio up to a shimmer.
Samples openTier() {
    Random random(112);
    Samples mix;
    const int notes[] = {76, 80, 83, 88, 92, 95};
    for (int i = 0; i < 6; ++i) {
        place(mix, vibraphone(noteHz(notes[i]), 0.25, 0.6 + 0.06 * i), 0.07 * i);
    }
    place(mix, glockenspiel(noteHz(100), 0.7), 0.42);
    place(mix, chime(noteHz(88), 0.5), 0.42);
    place(mix, tambourine(0.6, random), 0.42);
    place(mix, tambourine(0.4, random), 0.5);
    return fit(mix, 1.5);
}

// Consecutive wins in a jackpot round: a piano run up the scale into a ringing chord.
Samples straight() {
    Random random(113);
    Samples mix;
    const int run[] = {74, 76, 78, 79, 81, 83, 85, 86};
    for (int i = 0; i < 8; ++i) {
        place(mix, piano(noteHz(run[i]), 0.08, 0.6 + 0.04 * i, random), 0.045 * i, 0.8);
    }
    for (int note : {62, 66, 69, 74, 78}) {
        place(mix, electricPiano(noteHz(note), 0.7, 0.8), 0.38, 0.35);
    }
    place(mix, glockenspiel(noteHz(98), 0.6), 0.38);
    place(mix, glockenspiel(noteHz(86), 0.5), 0.38);
    place(mix, shaker(0.6, random), 0.38);
    place(mix, openHat(0.4, random), 0.38);
    return fit(mix, 1.7);
}

// The jackpot round ends: a snare roll swelling into a big brass chord, cymbal and coins.
Samples flush() {
    Random random(114);
    Samples mix;
    for (int i = 0; i < 18; ++i) {
        place(mix, snare(0.15 + 0.04 * i, random), 0.035 * i, 0.7);
    }
    const double hit = 0.64;
    place(mix, kick(1.0), hit);
    place(mix, tom(70.0, 0.8, random), hit);
    place(mix, crash(0.8, random), hit);
    brassChord(mix, {58, 65, 70, 74, 77}, hit, 1.1, 1.0);
    place(mix, chime(noteHz(94), 0.6), hit);
    for (int i = 0; i < 16; ++i) {
        place(mix, coin(random, random.between(0.3, 0.7)), random.between(0.7, 1.6));
    }
    return fit(mix, 2.7);
}

struct Effect {
    const char* path;
    Samples (*make)();
    double targetLufs;
};

}  // namespace

void finishEffect(Samples& samples, double targetLufs) {
    removeDc(samples);
    normalise({&samples}, targetLufs, -1.5);
    const double length = static_cast<double>(samples.size()) / kRate;
    fadeEdges(samples, 0.002, std::clamp(0.15 * length, 0.01, 0.3));
}

std::vector<SoundFile> effectFiles() {
    static const Effect effects[] = {
        {"sound/effect/button_click2.mp3", &buttonClick, -20.0},
        {"sound/effect/tienlen/zarn_draw_card.mp3", &cardFlick, -18.0},
        {"sound/effect/zarn_take_off.mp3", &whoosh, -16.0},
        {"sound/effect/zarn_higher_point_1_comp.mp3", &risingChime, -16.0},
        {"sound/effect/tienlen/zarn_score.mp3", &coinsMoving, -16.0},
        {"sound/effect/zarn_score_box.mp3", &moneyArrives, -16.0},
        {"sound/effect/tienlen/zarn_tongits.mp3", &boxOpensFanfare, -16.0},
        {"sound/effect/tienlen/zarn_complete.mp3", &fanfare, -16.0},
        {"sound/effect/tienlen/zarn_fold.mp3", &fold, -16.0},
        {"sound/effect/tienlen/zarn_fight.mp3", &fight, -16.0},
        {"sound/effect/tienlen/zarn_ready.mp3", &ready, -16.0},
        {"sound/effect/zarn_open_tier.mp3", &openTier, -16.0},
        {"sound/effect/straight.mp3", &straight, -16.0},
        {"sound/effect/flush.mp3", &flush, -16.0},
    };
    std::vector<SoundFile> files;
    for (const Effect& effect : effects) {
        Samples samples = effect.make();
        finishEffect(samples, effect.targetLufs);
        files.push_back({effect.path, {std::move(samples)}, 96});
    }
    return files;
}

}  // namespace sound_maker
