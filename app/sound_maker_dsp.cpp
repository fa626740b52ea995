/*
 * Supplies the signal processing for building sounds as buffers of float samples, with kRate as
 * the sample rate throughout. Oscillator phases, envelopes and filters shape mono material; a
 * stereo bus places it in time and between two channels, then adds a reverb fed from a separate
 * send. Loudness measurement, levelling and edge clean-up finish a buffer in place. Filters,
 * phases, random numbers and reverbs carry state from one sample to the next, so samples must pass
 * through them in order.
 */
#include "app/sound_maker_dsp.h"

#include <algorithm>
#include <cmath>

namespace sound_maker {

// Fractions of a frame are dropped. Negative times give 0, since a negative double has no valid
// unsigned value.
std::size_t framesOf(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(seconds * kRate);
}

// Equal temperament: note 69 is 440 Hz and 12 notes double it, so 81 gives 880 Hz. Fractional
// notes detune.
double noteHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

double gainToDb(double gain) {
    // -200 stands for silence, whose logarithm would be minus infinity.
    return gain <= 0.0 ? -200.0 : 20.0 * std::log10(gain);
}

// Random.

std::uint64_t Random::next() {
    // SplitMix64: the state only steps by a constant, wrapping at 64 bits, and the mixing works on
    // a copy. Equal states therefore replay equal sequences.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::uniform() {
    // The top 53 bits fill a double's precision exactly; dividing by 2^53 gives a value from 0 up
    // to but not including 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

int Random::below(int count) {
    // No number is drawn here, so such a call leaves the sequence where it was.
    if (count <= 1) {
        return 0;
    }
    return std::min(count - 1, static_cast<int>(uniform() * count));
}

// Biquad.

namespace {

struct Cookbook {
    double cosine;
    double alpha;
};

Cookbook cookbook(double hz, double q) {
    // Keeps the frequency above zero and just under half the sample rate, where the bilinear
    // design still holds; the floor on q below prevents a division by zero.
    hz = std::clamp(hz, 10.0, kRate * 0.49);
    const double w = 2.0 * kPi * hz / kRate;
    return {std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.05))};
}

}  // namespace

Biquad Biquad::lowPass(double hz, double q) {
    Biquad filter;
    filter.setLowPass(hz, q);
    return filter;
}

Biquad Biquad::highPass(double hz, double q) {
    Biquad filter;
    filter.setHighPass(hz, q);
    return filter;
}

Biquad Biquad::bandPass(double hz, double q) {
    Biquad filter;
    filter.setBandPass(hz, q);
    return filter;
}

Biquad Biquad::peaking(double hz, double q, double db) {
    Biquad filter;
    filter.setPeaking(hz, q, db);
    return filter;
}

Biquad Biquad::fromCoefficients(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad filter;
    filter.set(b0, b1, b2, a0, a1, a2);
    return filter;
}

void Biquad::setLowPass(double hz, double q) {
    const Cookbook c = cookbook(hz, q);
    set((1 - c.cosine) / 2, 1 - c.cosine, (1 - c.cosine) / 2, 1 + c.alpha, -2 * c.cosine,
        1 - c.alpha);
}

void Biquad::setHighPass(double hz, double q) {
    const Cookbook c = cookbook(hz, q);
    set((1 + c.cosine) / 2, -(1 + c.cosine), (1 + c.cosine) / 2, 1 + c.alpha, -2 * c.cosine,
        1 - c.alpha);
}

void Biquad::setBandPass(double hz, double q) {
    // These coefficients give a gain of 1 at the centre frequency, whatever q is.
    const Cookbook c = cookbook(hz, q);
    set(c.alpha, 0, -c.alpha, 1 + c.alpha, -2 * c.cosine, 1 - c.alpha);
}

void Biquad::setPeaking(double hz, double q, double db) {
    const Cookbook c = cookbook(hz, q);
    // Half the decibels, because a boosts the numerator and cuts the denominator: the centre gain
    // is a squared. At 0 dB a is 1, both halves match and the signal passes unchanged.
    const double a = std::pow(10.0, db / 40.0);
    set(1 + c.alpha * a, -2 * c.cosine, 1 - c.alpha * a, 1 + c.alpha / a, -2 * c.cosine,
        1 - c.alpha / a);
}

// Dividing by a0 lets process() leave it out; a0 must not be zero. The delay state is left alone,
// so a filter can be retuned in the middle of a sound.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

double Biquad::process(double x) {
    // Transposed direct form II.
    const double y = b0_ * x + z1_;
    // z1_ needs the old z2_, so it must be updated first.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

void Biquad::processAll(Samples& samples) {
    for (float& sample : samples) {
        sample = static_cast<float>(process(sample));
    }
}

// Phase.

double Phase::sine(double hz) {
    return std::sin(2.0 * kPi * advance(hz));
}

// Returns the phase before the step, in turns rather than radians. Accumulating it keeps the wave
// continuous when hz changes between samples, and the floor also wraps negative steps.
double Phase::advance(double hz) {
    const double now = phase_;
    phase_ += hz / kRate;
    phase_ -= std::floor(phase_);
    return now;
}

// Envelopes.

double attackDecay(double t, double attack, double decay) {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < attack) {
        return std::sin(0.5 * kPi * t / attack);
    }
    // decay is a time constant: one decay after the attack the level is about 0.37. It never
    // reaches zero, so the end of a sound still needs a fade.
    return std::exp(-(t - attack) / decay);
}

double smoothStep(double t, double length) {
    // Tested first, so that a zero length counts as a finished step and never reaches the
    // division.
    if (length <= 0.0 || t >= length) {
        return 1.0;
    }
    if (t <= 0.0) {
        return 0.0;
    }
    return 0.5 - 0.5 * std::cos(kPi * t / length);
}

// Buffers.

void mixInto(Samples& target, const Samples& source, std::size_t offset, double gain) {
    // The target grows with silence to hold the whole source and is never shortened.
    if (target.size() < offset + source.size()) {
        target.resize(offset + source.size(), 0.0f);
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        target[offset + i] += static_cast<float>(source[i] * gain);
    }
}

void scale(Samples& samples, double gain) {
    for (float& sample : samples) {
        sample = static_cast<float>(sample * gain);
    }
}

double peakOf(const Samples& samples) {
    double peak = 0.0;
    for (float sample : samples) {
        peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    }
    return peak;
}

double peakOf(const std::vector<const Samples*>& channels) {
    double peak = 0.0;
    for (const Samples* channel : channels) {
        peak = std::max(peak, peakOf(*channel));
    }
    return peak;
}

// Loudness.

namespace {

// The K-weighting pre-filter: a high shelf of about +4 dB above 1.5 kHz, then a high-pass near
// 38 Hz, both from their analogue prototypes at this sample rate.
Samples kWeighted(const Samples& input) {
    double k = std::tan(kPi * 1681.974450955533 / kRate);
    double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    // Unnormalised coefficients: fromCoefficients divides them by a0. The gain is 1 at the lowest
    // frequencies and rises to vh, about 1.58, at the top.
    Biquad shelf = Biquad::fromCoefficients(vh + vb * k / q + k * k, 2.0 * (k * k - vh),
                                            vh - vb * k / q + k * k, 1.0 + k / q + k * k,
                                            2.0 * (k * k - 1.0), 1.0 - k / q + k * k);
    k = std::tan(kPi * 38.13547087602444 / kRate);
    q = 0.5003270373238773;
    Biquad highPass = Biquad::fromCoefficients(1.0, -2.0, 1.0, 1.0 + k / q + k * k,
                                               2.0 * (k * k - 1.0), 1.0 - k / q + k * k);
    Samples output(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        output[i] = static_cast<float>(highPass.process(shelf.process(input[i])));
    }
    return output;
}

double blockLoudness(double meanSquare) {
    return meanSquare <= 0.0 ? -200.0 : -0.691 + 10.0 * std::log10(meanSquare);
}

}  // namespace

double loudnessLufs(const std::vector<const Samples*>& channels) {
    std::size_t frames = 0;
    std::vector<Samples> weighted;
    for (const Samples* channel : channels) {
        weighted.push_back(kWeighted(*channel));
        frames = std::max(frames, channel->size());
    }
    if (frames == 0) {
        return -200.0;
    }
    const std::size_t block = std::min(frames, framesOf(0.4));
    // A quarter-block hop overlaps blocks by 75 %. The minimum of 1 keeps the loop below moving
    // when a block has fewer than four frames.
    const std::size_t hop = std::max<std::size_t>(1, block / 4);
    std::vector<double> powers;  // mean square of each block, summed over the channels
    // A sound shorter than 0.4 s is one block of its own length. In longer ones, a tail that does
    // not fill a block is left out.
    for (std::size_t start = 0; start + block <= frames; start += hop) {
        double power = 0.0;
        for (const Samples& channel : weighted) {
            double sum = 0.0;
            // A channel that ends early counts as silence, as the sum is still divided by the full
            // block.
            for (std::size_t i = start; i < start + block && i < channel.size(); ++i) {
                sum += static_cast<double>(channel[i]) * channel[i];
            }
            power += sum / static_cast<double>(block);
        }
        powers.push_back(power);
    }
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        std::size_t count = 0;
        for (double power : powers) {
            if (blockLoudness(power) > gate) {
                sum += power;
                ++count;
            }
        }
        return count == 0 ? 0.0 : sum / static_cast<double>(count);
    };
    // Two gates keep pauses from lowering the result. Block powers 0.1 and 0.0001 read -10.7 and
    // -40.7; their mean reads -13.7, so the second gate is -23.7, the quiet block drops out and
    // the result is -10.7.
    const double ungated = gatedMean(-70.0);
    return blockLoudness(gatedMean(blockLoudness(ungated) - 10.0));
}

double normalise(const std::vector<Samples*>& channels, double targetLufs, double ceilingDbfs) {
    std::vector<const Samples*> view(channels.begin(), channels.end());
    const double loudness = loudnessLufs(view);
    const double peak = peakOf(view);
    if (peak <= 0.0) {
        return 1.0;
    }
    // The smaller gain wins, so the peak ceiling takes precedence over the loudness target. From
    // -20 to -14 LUFS asks for about 2.0, but a peak of 0.8 under a -1 dBFS ceiling allows only
    // 1.11. One gain for all channels preserves their balance.
    const double gain = std::min(dbToGain(targetLufs - loudness), dbToGain(ceilingDbfs) / peak);
    for (Samples* channel : channels) {
        scale(*channel, gain);
    }
    return gain;
}

// Finishing.

void removeDc(Samples& samples) {
    Biquad filter = Biquad::highPass(20.0, 0.7071);
    filter.processAll(samples);
}

// Both fades reach zero at the outermost sample. In a short sound they may overlap, and their
// factors then multiply.
void fadeEdges(Samples& samples, double fadeIn, double fadeOut) {
    const std::size_t count = samples.size();
    const std::size_t in = std::min(count, framesOf(fadeIn));
    const std::size_t out = std::min(count, framesOf(fadeOut));
    for (std::size_t i = 0; i < in; ++i) {
        samples[i] = static_cast<float>(samples[i] * smoothStep(static_cast<double>(i), in));
    }
    for (std::size_t i = 0; i < out; ++i) {
        float& sample = samples[count - 1 - i];
        sample = static_cast<float>(sample * smoothStep(static_cast<double>(i), out));
    }
}

void trimSilence(Samples& samples, double thresholdDb, double keep) {
    const double threshold = dbToGain(thresholdDb);
    std::size_t first = 0;
    while (first < samples.size() && std::fabs(samples[first]) < threshold) {
        ++first;
    }
    // Nothing reaches the threshold, so the buffer becomes empty; this also covers an empty input,
    // for which size() - 1 would wrap.
    if (first == samples.size()) {
        samples.clear();
        return;
    }
    std::size_t last = samples.size() - 1;
    while (last > first && std::fabs(samples[last]) < threshold) {
        --last;
    }
    const std::size_t margin = framesOf(keep);
    // Compared before subtracting because the indices are unsigned: first 100 with a margin of 150
    // must give 0.
    first = first > margin ? first - margin : 0;
    last = std::min(samples.size() - 1, last + margin);
    samples = Samples(samples.begin() + static_cast<std::ptrdiff_t>(first),
                      samples.begin() + static_cast<std::ptrdiff_t>(last + 1));
}

Samples upsampleTwice(const Samples& samples) {
    // Each new sample halfway between two old ones is a Blackman-windowed sinc sum of its
    // `kTaps` neighbours on either side.
    constexpr int kTaps = 16;
    double weights[kTaps];
    for (int k = 0; k < kTaps; ++k) {
        // The new sample lies half a step from its nearest neighbours, so the distances are 0.5,
        // 1.5 and so on, and one weight serves both sides.
        const double x = k + 0.5;
        const double sinc = std::sin(kPi * x) / (kPi * x);
        const double n = (x + kTaps) / (2.0 * kTaps);  // 0..1 across the window
        const double window = 0.42 - 0.5 * std::cos(2 * kPi * n) + 0.08 * std::cos(4 * kPi * n);
        weights[k] = sinc * window;
    }
    const auto count = static_cast<std::ptrdiff_t>(samples.size());
    // Positions outside the buffer read as silence.
    auto at = [&](std::ptrdiff_t i) {
        return i < 0 || i >= count ? 0.0
                                   : static_cast<double>(samples[static_cast<std::size_t>(i)]);
    };
    Samples output(samples.size() * 2);
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        output[static_cast<std::size_t>(2 * i)] = samples[static_cast<std::size_t>(i)];
        double between = 0.0;
        for (int k = 0; k < kTaps; ++k) {
            between += weights[k] * (at(i - k) + at(i + 1 + k));
        }
        output[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(between);
    }
    return output;
}

// Reverb.

Reverb::Reverb(double size, double damping)
    : feedback_(0.7 + 0.28 * std::clamp(size, 0.0, 1.0)),
      damping_(0.4 * std::clamp(damping, 0.0, 1.0)) {
    // Differing lengths keep the echoes from coinciding, and the second side's lines are 23
    // samples longer (1139 against 1116), so left and right differ. Feedback stays between 0.7 and
    // 0.98, below 1, so the tail dies away.
    static const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allPassLengths[] = {556, 441, 341, 225};
    constexpr int kSpread = 23;
    for (int side = 0; side < 2; ++side) {
        for (int length : combLengths) {
            Comb comb;
            comb.line.assign(static_cast<std::size_t>(length + side * kSpread), 0.0);
            combs_[side].push_back(comb);
        }
        for (int length : allPassLengths) {
            AllPass pass;
            pass.line.assign(static_cast<std::size_t>(length + side * kSpread), 0.0);
            allPasses_[side].push_back(pass);
        }
    }
}

// Adds to the outputs instead of replacing them, and stops at the end of send: a tail is heard
// only as far as send is padded with silence. The lines keep their contents for the next call.
void Reverb::process(const Samples& send, Samples& left, Samples& right) {
    Samples* outputs[2] = {&left, &right};
    for (Samples* output : outputs) {
        if (output->size() < send.size()) {
            output->resize(send.size(), 0.0f);
        }
    }
    for (std::size_t i = 0; i < send.size(); ++i) {
        // Scaled down because the combs build up: at feedback 0.98 a steady input grows 50-fold in
        // each, and eight are summed.
        const double input = send[i] * 0.015;
        for (int side = 0; side < 2; ++side) {
            double sum = 0.0;
            for (Comb& comb : combs_[side]) {
                const double delayed = comb.line[comb.at];
                // A one-pole low-pass inside the loop, so high frequencies fade faster with each
                // pass.
                comb.store = delayed * (1.0 - damping_) + comb.store * damping_;
                comb.line[comb.at] = input + comb.store * feedback_;
                comb.at = (comb.at + 1) % comb.line.size();
                sum += delayed;
            }
            for (AllPass& pass : allPasses_[side]) {
                const double delayed = pass.line[pass.at];
                pass.line[pass.at] = sum + delayed * 0.5;
                pass.at = (pass.at + 1) % pass.line.size();
                sum = delayed - sum;
            }
            (*outputs[side])[i] += static_cast<float>(sum);
        }
    }
}

// Stereo bus.

void StereoBus::add(const Samples& mono, double startSeconds, double gain, double pan,
                    double send) {
    // Constant-power panning: pan -1 is left only, and 0 gives both sides about 0.707. The send
    // ignores pan.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * 0.25 * kPi;
    const std::size_t offset = framesOf(startSeconds);
    mixInto(left_, mono, offset, gain * std::cos(angle));
    mixInto(right_, mono, offset, gain * std::sin(angle));
    if (send > 0.0) {
        mixInto(send_, mono, offset, gain * send);
    }
}

// Pads all three buffers to the longest, which is also where the reverb tail is cut. The wet
// signal is mixed into the bus itself, so a second call would add it again.
std::vector<Samples> StereoBus::finish(Reverb& reverb, double wet) {
    const std::size_t frames = std::max({left_.size(), right_.size(), send_.size()});
    left_.resize(frames, 0.0f);
    right_.resize(frames, 0.0f);
    send_.resize(frames, 0.0f);
    Samples wetLeft(frames, 0.0f);
    Samples wetRight(frames, 0.0f);
    reverb.process(send_, wetLeft, wetRight);
    mixInto(left_, wetLeft, 0, wet);
    mixInto(right_, wetRight, 0, wet);
    return {left_, right_};
}

}  // namespace sound_maker
