/*
 * Renders one note or one drum hit at a time into a mono buffer, by handing renderSamples a lambda
 * that computes a sample from its time t. The lambdas capture oscillators, filters and delay lines
 * by reference, and these carry state from one sample to the next, so a voice must run once, in
 * time order, from fresh objects. Struck tones share an additive helper and the two hats share a
 * noise helper, while the rest build their own mix. Pitched voices with a held time add a fixed
 * tail for the release. Noise comes from the caller's generator, so the order and length of
 * earlier sounds decide what later ones draw.
 */
#include "app/sound_maker_instruments.h"

#include <algorithm>
#include <cmath>

namespace sound_maker {

namespace {

// 1 while the key is held, then an exponential fall with time constant `time`.
double release(double t, double held, double time) {
    // Both branches give 1 at t = held, so letting go makes no step. With held 0.5 and time 0.05,
    // t = 0.6 gives exp(-2), about 0.135.
    return t < held ? 1.0 : std::exp(-(t - held) / time);
}

// A partial of an additive voice: a frequency ratio, a level and a decay time.
struct Partial {
    // The ratio multiplies the note's frequency, and decay is a time constant in seconds. It is a
    // divisor in partials and uprightBass and must not be zero there; clarinet leaves it at 0
    // because it never reads it.
    double ratio;
    double level;
    double decay;
};

// The sum of decaying sine partials over a short attack; the frequency ratio stays fixed.
Samples partials(double hz, const std::vector<Partial>& list, double attack, double held,
                 double releaseTime, double length) {
    // One oscillator per partial, kept outside the lambda so that phase runs on between samples.
    std::vector<Phase> phases(list.size());
    return renderSamples(length, [&](double t) {
        double sum = 0.0;
        for (std::size_t p = 0; p < list.size(); ++p) {
            const double frequency = hz * list[p].ratio;
            const double value = phases[p].sine(frequency);
            // Partials at or above 19845 Hz are left out, since anything over half the sample rate
            // would fold back as a false lower tone. A chime on note 103 (about 3136 Hz) keeps its
            // 5.40 partial at 16934 Hz and loses the 8.93 one at 28004 Hz.
            if (frequency < kRate * 0.45) {
                sum += list[p].level * value * std::exp(-t / list[p].decay);
            }
        }
        // A held time longer than the buffer keeps the release at 1, so only the partials' own
        // decays shape the sound. The bells, coin and wood block pass 10 seconds for this reason.
        return sum * smoothStep(t, attack) * release(t, held, releaseTime);
    });
}

// Six square waves at unrelated frequencies: the metal of hats and cymbals.
class MetalBank {
  public:
    // The spread moves the whole bank without changing the ratios inside it: 1.0 for the hats,
    // 1.37 for the ride, 1.71 for the crash.
    explicit MetalBank(double spread) {
        static const double base[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
        for (int i = 0; i < 6; ++i) {
            hz_[i] = base[i] * spread;
        }
    }
    double next() {
        double sum = 0.0;
        for (int i = 0; i < 6; ++i) {
            // The phase in turns becomes a square wave: +1 in the first half turn, -1 in the
            // second. Dividing the sum by six keeps the result within -1 to 1, in steps of a
            // third.
            sum += phases_[i].advance(hz_[i]) < 0.5 ? 1.0 : -1.0;
        }
        return sum / 6.0;
    }

  private:
    double hz_[6];
    Phase phases_[6];
};

}  // namespace

// Keys and strings.

Samples piano(double hz, double held, double velocity, Random& random) {
    const double stretch = 0.0003;  // string stiffness: upper partials a little sharp
    // Low notes ring longer: 1.8 s at 262 Hz, up to 3.6 s at 65.5 Hz and below, down to 0.9 s at
    // 1048 Hz and above. The pitch is a divisor here and must be positive.
    const double base = 1.8 * std::clamp(std::sqrt(262.0 / hz), 0.5, 2.0);
    std::vector<Partial> list;
    // High notes get fewer partials: at 2000 Hz the loop stops after five, because the sixth would
    // sit exactly on the 12 kHz limit.
    for (int n = 1; n <= 12 && n * hz < 12000.0; ++n) {
        // The sharpening grows with the square of n, so the twelfth partial lands at about 12.26
        // times the pitch instead of 12.
        const double ratio = n * std::sqrt(1.0 + stretch * n * n);
        // A harder strike is brighter as well as louder. The extra fall per partial is exp(-0.45)
        // at velocity 0 but only exp(-0.2) at velocity 1.
        const double level =
            std::pow(static_cast<double>(n), -1.1) * std::exp(-(n - 1) * (0.45 - 0.25 * velocity));
        list.push_back({ratio, level, base / (1.0 + 0.45 * (n - 1))});
    }
    Samples tone = partials(hz, list, 0.002, held, 0.09, held + 0.5);
    // The hammer: a few milliseconds of dull noise.
    Biquad hammer = Biquad::lowPass(2500.0);
    // The noise is added after the tone is rendered, so it escapes the tone's attack ramp and
    // sounds from the first frame. It takes 529 draws from the generator.
    for (std::size_t i = 0; i < tone.size() && i < framesOf(0.012); ++i) {
        const double t = static_cast<double>(i) / kRate;
        tone[i] += static_cast<float>(0.08 * velocity * hammer.process(random.noise()) *
                                      std::exp(-t / 0.003));
    }
    // Velocity 0 still leaves 0.35 of the level, so a soft note is quiet but not silent.
    scale(tone, 0.35 + 0.65 * velocity);
    return tone;
}

// Phase modulation: one sine at the note's pitch pushes the phase of another at the same pitch,
// which adds harmonics according to the index.
Samples electricPiano(double hz, double held, double velocity) {
    const double decay = 1.6 * std::clamp(std::sqrt(262.0 / hz), 0.6, 1.8);
    Phase carrier;
    Phase modulator;
    Phase tine;
    return renderSamples(held + 0.35, [&](double t) {
        // At velocity 1 the index falls from 1.82 towards 0.22, so the note starts bright and
        // mellows as it rings.
        const double index = velocity * 1.6 * std::exp(-t / 0.22) + 0.22;
        const double modulation = index * modulator.sine(hz);
        // The carrier gives its phase in turns, so it is turned into radians before the modulation
        // is added.
        const double body = std::sin(2.0 * kPi * carrier.advance(hz) + modulation);
        const double bell = 0.12 * velocity * tine.sine(hz * 7.0) * std::exp(-t / 0.05);
        return (0.35 + 0.65 * velocity) * (body + bell) * smoothStep(t, 0.003) *
               std::exp(-t / decay) * release(t, held, 0.12);
    });
}

Samples organ(double hz, double held, double velocity) {
    static const double ratios[5] = {0.5, 1.0, 2.0, 3.0, 4.0};
    static const double levels[5] = {0.45, 1.0, 0.55, 0.25, 0.18};
    Phase phases[5];
    Phase percussion;
    Phase wobble;
    return renderSamples(held + 0.12, [&](double t) {
        // One wobble drives the five drawbar sines together, which keeps their ratios exact while
        // the pitch moves by up to 0.25 %, about 1.1 Hz at 440 Hz.
        const double vibrato = 1.0 + 0.0025 * wobble.sine(6.2);
        double sum = 0.0;
        for (int p = 0; p < 5; ++p) {
            sum += levels[p] * phases[p].sine(hz * ratios[p] * vibrato);
        }
        // This click of a third harmonic dies away while the key stays down. Velocity counts here
        // and again in the return, so it grows with the square of velocity.
        sum += 0.35 * velocity * percussion.sine(hz * 3.0) * std::exp(-t / 0.18);
        return 0.3 * velocity * sum * smoothStep(t, 0.008) * release(t, held, 0.05);
    });
}

Samples uprightBass(double hz, double held, double velocity, Random& random) {
    static const Partial list[4] = {
        {1, 1.0, 0.9}, {2, 0.45, 0.45}, {3, 0.22, 0.25}, {4, 0.1, 0.15}};
    Phase phases[4];
    Biquad thump = Biquad::lowPass(700.0);
    Biquad body = Biquad::lowPass(1400.0);
    return renderSamples(held + 0.25, [&](double t) {
        // The string starts a little sharp and settles.
        const double bend = 1.0 + 0.01 * std::exp(-t / 0.03);
        double sum = 0.0;
        for (int p = 0; p < 4; ++p) {
            sum += list[p].level * phases[p].sine(hz * list[p].ratio * bend) *
                   std::exp(-t / list[p].decay);
        }
        // Noise is drawn on every frame, even once the pluck has faded, so the number of draws
        // follows the length of the note.
        const double pluck = 0.6 * thump.process(random.noise()) * std::exp(-t / 0.008);
        const double value = (sum + pluck) * smoothStep(t, 0.004) * release(t, held, 0.07);
        return velocity * body.process(value);
    });
}

Samples electricBass(double hz, double held, double velocity) {
    std::vector<Phase> phases(12);
    Biquad tone;
    return renderSamples(held + 0.1, [&](double t) {
        double saw = 0.0;
        for (int n = 1; n <= 12; ++n) {
            if (n * hz < 6000.0) {
                // Sines at 1/n of the level add up to a sawtooth. Stopping below 6 kHz keeps it
                // free of folded harmonics, which a naive ramp would have.
                saw += phases[static_cast<std::size_t>(n - 1)].sine(hz * n) / n;
            }
        }
        // Retuning on each sample keeps the filter's state, so the sweep is free of restarts. At
        // velocity 1 the cutoff falls from 1450 Hz towards 350 Hz.
        tone.setLowPass(350.0 + 1100.0 * velocity * std::exp(-t / 0.08), 0.9);
        return velocity * 0.8 * tone.process(saw) * smoothStep(t, 0.004) * std::exp(-t / 1.4) *
               release(t, held, 0.05);
    });
}

Samples nylonGuitar(double hz, double held, double velocity, Random& random) {
    // Karplus-Strong: the delay line holds one period; each pass through it averages two
    // neighbours (losing treble) and loses a little level.
    const double period = kRate / hz;
    // The two spare slots keep both interpolated neighbours inside stored history. At 440 Hz the
    // period is about 100.23 frames and the line holds 103.
    const auto length = static_cast<std::size_t>(std::ceil(period)) + 2;
    std::vector<double> line(length, 0.0);
    Biquad soften = Biquad::lowPass(1800.0 + 2500.0 * velocity);
    // The pluck is one line full of softened noise. This is the voice's only use of the generator,
    // so low notes draw more numbers than high ones.
    for (std::size_t i = 0; i < length; ++i) {
        line[i] = soften.process(random.noise());
    }
    std::size_t write = 0;
    double previous = 0.0;
    // The factor applies once per period, hence the pitch in the exponent. At 440 Hz there are 968
    // passes in 2.2 s, giving about 0.9929 a pass; the muted string gets about 0.9006.
    const double loss = std::pow(0.001, 1.0 / (hz * 2.2));  // -60 dB in about 2.2 s
    const double muted = std::pow(0.001, 1.0 / (hz * 0.15));
    Biquad body = Biquad::peaking(220.0, 1.0, 4.0);
    return renderSamples(held + 0.2, [&](double t) {
        // The read point trails the write point by a fractional period, which is what tunes the
        // string. At 440 Hz with write at 0 it wraps to about 2.77, so slot 2 counts 0.23 and slot
        // 3 counts 0.77.
        double read = static_cast<double>(write) - period;
        while (read < 0.0) {
            read += static_cast<double>(length);
        }
        const auto first = static_cast<std::size_t>(read) % length;
        const std::size_t second = (first + 1) % length;
        const double fraction = read - std::floor(read);
        const double delayed = line[first] * (1.0 - fraction) + line[second] * fraction;
        const double averaged = 0.5 * (delayed + previous);
        previous = delayed;
        // Letting go damps the string itself through the stronger loss instead of using release().
        // The slot is overwritten only after the read above.
        line[write] = averaged * (t < held ? loss : muted);
        write = (write + 1) % length;
        return velocity * 1.8 * body.process(delayed) * smoothStep(t, 0.001);
    });
}

// Mallets and bells.

Samples vibraphone(double hz, double held, double velocity) {
    Phase fundamental;
    Phase fourth;
    Phase tenth;
    Phase motor;
    return renderSamples(held + 1.2, [&](double t) {
        // The motor swings the level between 1.0 and 0.7, and only on the fundamental; the two
        // upper partials decay undisturbed.
        const double tremolo = 1.0 - 0.3 * (0.5 + 0.5 * motor.sine(5.2));
        const double value = fundamental.sine(hz) * std::exp(-t / 2.2) * tremolo +
                             0.25 * fourth.sine(hz * 4.0) * std::exp(-t / 0.45) +
                             0.05 * tenth.sine(hz * 10.0) * std::exp(-t / 0.1);
        // The bar rings 0.3 s past the held time before damping starts, leaving 0.9 s of the
        // buffer, or five time constants, for the fall.
        return 0.6 * velocity * value * smoothStep(t, 0.0015) * release(t, held + 0.3, 0.18);
    });
}

Samples glockenspiel(double hz, double velocity) {
    Samples tone = partials(hz, {{1.0, 1.0, 0.9}, {2.71, 0.35, 0.3}, {5.13, 0.15, 0.1}}, 0.001,
                            10.0, 1.0, 1.2);
    scale(tone, 0.5 * velocity);
    return tone;
}

Samples chime(double hz, double velocity) {
    Samples tone =
        partials(hz, {{1.0, 1.0, 1.4}, {2.76, 0.45, 0.6}, {5.40, 0.2, 0.25}, {8.93, 0.08, 0.1}},
                 0.001, 10.0, 1.0, 1.8);
    scale(tone, 0.5 * velocity);
    return tone;
}

Samples coin(Random& random, double velocity) {
    const double base = random.between(2700.0, 3500.0);
    static const double ratios[5] = {1.0, 1.47, 2.09, 2.56, 3.18};
    std::vector<Partial> list;
    for (int p = 0; p < 5; ++p) {
        // Braces evaluate their items from left to right, so ratio, level and decay always take
        // their draws in that order. As plain function arguments the order would be unspecified
        // and a seed could give different coins.
        list.push_back({ratios[p] * random.between(0.98, 1.02), random.between(0.4, 1.0) / (p + 1),
                        random.between(0.08, 0.22) / (1.0 + 0.3 * p)});
    }
    Samples tone = partials(base, list, 0.0005, 10.0, 1.0, 0.35);
    Biquad click = Biquad::highPass(4000.0);
    for (std::size_t i = 0; i < framesOf(0.003) && i < tone.size(); ++i) {
        tone[i] += static_cast<float>(0.5 * click.process(random.noise()));
    }
    scale(tone, 0.45 * velocity);
    return tone;
}

// Winds.

Samples flute(double hz, double held, double velocity, Random& random) {
    Phase first;
    Phase second;
    Phase third;
    Phase wobble;
    Biquad breath = Biquad::bandPass(hz * 2.0, 2.0);
    return renderSamples(held + 0.15, [&](double t) {
        // The delayed step holds the vibrato off for the first 0.15 s and brings it to full depth
        // at 0.45 s.
        const double vibrato = 1.0 + 0.005 * smoothStep(t - 0.15, 0.3) * wobble.sine(5.0);
        const double f = hz * vibrato;
        const double value = first.sine(f) + 0.22 * second.sine(2 * f) + 0.06 * third.sine(3 * f) +
                             0.35 * breath.process(random.noise());
        return 0.5 * velocity * value * smoothStep(t, 0.06) * release(t, held, 0.07);
    });
}

Samples clarinet(double hz, double held, double velocity) {
    // Odd harmonics carry the tone and the even ones are faint, which gives the hollow sound of a
    // pipe closed at one end.
    static const Partial list[7] = {{1, 1.0, 0},  {3, 0.45, 0}, {5, 0.25, 0}, {7, 0.12, 0},
                                    {9, 0.06, 0}, {2, 0.05, 0}, {4, 0.03, 0}};
    Phase phases[7];
    Phase wobble;
    return renderSamples(held + 0.1, [&](double t) {
        const double f = hz * (1.0 + 0.0025 * smoothStep(t - 0.2, 0.3) * wobble.sine(4.5));
        double sum = 0.0;
        for (int p = 0; p < 7; ++p) {
            if (f * list[p].ratio < kRate * 0.45) {
                sum += list[p].level * phases[p].sine(f * list[p].ratio);
            }
        }
        return 0.45 * velocity * sum * smoothStep(t, 0.025) * release(t, held, 0.05);
    });
}

Samples brass(double hz, double held, double velocity, bool muted) {
    // The size must match the limit of 40 in the harmonic loop below, which indexes this vector by
    // n - 1.
    std::vector<Phase> phases(40);
    Biquad tone;
    // At 0 dB a peaking filter passes its input unchanged, so the open horn can run through the
    // same chain as the muted one.
    Biquad cup = Biquad::peaking(1700.0, 2.0, muted ? 10.0 : 0.0);
    Biquad dull = Biquad::lowPass(muted ? 3200.0 : 9000.0);
    Phase wobble;
    return renderSamples(held + 0.15, [&](double t) {
        // The lips start a little flat and find the note.
        const double scoop = 1.0 - 0.015 * std::exp(-t / 0.025);
        const double vibrato = 1.0 + 0.004 * smoothStep(t - 0.25, 0.3) * wobble.sine(5.5);
        const double f = hz * scoop * vibrato;
        double saw = 0.0;
        // The count follows the moving pitch: 22 harmonics at 440 Hz, and the full 40 only below
        // 250 Hz.
        for (int n = 1; n <= 40 && n * f < 10000.0; ++n) {
            saw += phases[static_cast<std::size_t>(n - 1)].sine(f * n) / n;
        }
        const double breath = smoothStep(t, 0.035) * release(t, held, 0.06);
        // Breath drives the brightness as well as the volume. For a long note at velocity 1 the
        // cutoff settles near 6.4 times the pitch, then sinks towards 1.5 times as the breath
        // dies.
        tone.setLowPass(f * (1.5 + 7.0 * velocity * breath * (0.7 + 0.3 * std::exp(-t / 0.1))),
                        0.8);
        const double value = dull.process(cup.process(tone.process(saw)));
        return (muted ? 0.45 : 0.7) * velocity * value * breath;
    });
}

// Drums and percussion.

Samples kick(double velocity) {
    Phase body;
    return renderSamples(0.45, [&](double t) {
        // The drop from 143 Hz towards 48 Hz makes the thud; after 0.03 s it is at about 83 Hz.
        // The oscillator accumulates phase, so the sweep has no jumps.
        const double hz = 48.0 + 95.0 * std::exp(-t / 0.03);
        return velocity * body.sine(hz) * std::exp(-t / 0.16) * smoothStep(t, 0.001);
    });
}

Samples snare(double velocity, Random& random) {
    Phase low;
    Phase high;
    Biquad rattle = Biquad::bandPass(3500.0, 0.6);
    return renderSamples(0.32, [&](double t) {
        // The drum's body fades in about half the time of the wires, so the rattle is what remains
        // of the hit.
        const double tone = (0.6 * low.sine(185.0) + 0.3 * high.sine(330.0)) * std::exp(-t / 0.05);
        const double wires = rattle.process(random.noise()) * std::exp(-t / 0.11);
        return velocity * 0.8 * (tone + 1.4 * wires) * smoothStep(t, 0.001);
    });
}

Samples rimClick(double velocity, Random& random) {
    Phase wood;
    Biquad crack = Biquad::bandPass(2200.0, 3.0);
    return renderSamples(0.08, [&](double t) {
        return velocity *
               (0.7 * wood.sine(820.0) * std::exp(-t / 0.012) +
                1.6 * crack.process(random.noise()) * std::exp(-t / 0.007)) *
               smoothStep(t, 0.0008);
    });
}

namespace {

// The hats differ only in decay and length. Two high-passes in series double the steepness of the
// cut below 7 kHz.
Samples hat(double velocity, Random& random, double decay, double length) {
    MetalBank metal(1.0);
    Biquad high1 = Biquad::highPass(7000.0);
    Biquad high2 = Biquad::highPass(7000.0);
    return renderSamples(length, [&](double t) {
        const double value = 0.6 * metal.next() + 0.6 * random.noise();
        return velocity * 1.6 * high2.process(high1.process(value)) * std::exp(-t / decay) *
               smoothStep(t, 0.0008);
    });
}

}  // namespace

Samples closedHat(double velocity, Random& random) {
    return hat(velocity, random, 0.028, 0.12);
}

Samples openHat(double velocity, Random& random) {
    return hat(velocity, random, 0.22, 0.6);
}

Samples ride(double velocity, Random& random) {
    MetalBank metal(1.37);
    Biquad band = Biquad::bandPass(5500.0, 0.5);
    Biquad high = Biquad::highPass(2500.0);
    Phase ping1;
    Phase ping2;
    return renderSamples(1.3, [&](double t) {
        const double wash = high.process(band.process(0.7 * metal.next() + 0.4 * random.noise()));
        const double ping =
            (0.5 * ping1.sine(3150.0) + 0.3 * ping2.sine(4720.0)) * std::exp(-t / 0.25);
        // The wash outlasts the ping, 0.6 s against 0.25 s, so the stick is heard first and the
        // shimmer after it.
        return velocity * 1.4 * (wash * std::exp(-t / 0.6) + 0.25 * ping) * smoothStep(t, 0.001);
    });
}

Samples crash(double velocity, Random& random) {
    MetalBank metal(1.71);
    Biquad high = Biquad::highPass(3500.0);
    Biquad band = Biquad::bandPass(7000.0, 0.4);
    return renderSamples(2.4, [&](double t) {
        const double value = band.process(high.process(0.5 * metal.next() + 0.8 * random.noise()));
        // Two decays whose weights add up to 1: at 0.45 s the fast one is down to about 0.03 while
        // the slow one still gives 0.24.
        return velocity * 0.7 * value * (0.6 * std::exp(-t / 0.15) + 0.4 * std::exp(-t / 0.9)) *
               smoothStep(t, 0.002);
    });
}

Samples brushSwish(double length, double velocity, Random& random) {
    Biquad band = Biquad::bandPass(3000.0, 0.5);
    return renderSamples(length, [&](double t) {
        // The squared half sine starts and ends at zero, so this voice needs no separate attack or
        // release. A zero length renders no frames and never reaches the division.
        const double bump = std::sin(kPi * t / length);
        return velocity * 0.35 * band.process(random.noise()) * bump * bump;
    });
}

Samples brushTap(double velocity, Random& random) {
    Biquad band = Biquad::bandPass(2500.0, 0.8);
    return renderSamples(0.18, [&](double t) {
        return velocity * 0.9 * band.process(random.noise()) * attackDecay(t, 0.003, 0.045);
    });
}

Samples shaker(double velocity, Random& random) {
    Biquad high = Biquad::highPass(5000.0);
    return renderSamples(0.1, [&](double t) {
        // The 15 ms attack, against 3 ms for the brush tap, makes this a swish instead of a hit.
        return velocity * 1.0 * high.process(random.noise()) * attackDecay(t, 0.015, 0.025);
    });
}

Samples tambourine(double velocity, Random& random) {
    Biquad band = Biquad::bandPass(9000.0, 2.0);
    Phase jingle1;
    Phase jingle2;
    Phase jingle3;
    return renderSamples(0.3, [&](double t) {
        const double metal =
            0.3 * jingle1.sine(6500.0) + 0.25 * jingle2.sine(7900.0) + 0.2 * jingle3.sine(9300.0);
        // Redrawing the level of the sines on each sample, between half and full, roughens them so
        // they do not sound like steady tones.
        const double value = 1.6 * band.process(random.noise()) + metal * random.between(0.5, 1);
        return velocity * 0.45 * value * attackDecay(t, 0.002, 0.08);
    });
}

Samples woodBlock(double hz, double velocity) {
    Samples tone = partials(hz, {{1.0, 1.0, 0.03}, {2.3, 0.4, 0.015}, {4.1, 0.12, 0.008}}, 0.0006,
                            10.0, 1.0, 0.12);
    scale(tone, 0.8 * velocity);
    return tone;
}

Samples tom(double hz, double velocity, Random& random) {
    Phase body;
    Biquad skin = Biquad::lowPass(1200.0);
    return renderSamples(0.8, [&](double t) {
        // The skin starts at one and a half times its pitch and settles: a 90 Hz tom begins at 135
        // Hz and is near 107 Hz after 0.04 s.
        const double f = hz * (1.0 + 0.5 * std::exp(-t / 0.04));
        return velocity *
               (body.sine(f) * std::exp(-t / 0.28) +
                0.4 * skin.process(random.noise()) * std::exp(-t / 0.02)) *
               smoothStep(t, 0.001);
    });
}

}  // namespace sound_maker
