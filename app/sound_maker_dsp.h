#pragma once

// The sound maker's signal tools: sample buffers at 44.1 kHz, a seeded noise source, filters,
// envelopes, a stereo bus with a reverb, and the finishing steps every file goes through (DC
// removal, loudness normalisation under a peak ceiling, faded edges).
//
// Everything is plain double arithmetic on fixed values, so the same build computes the same
// samples.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound_maker {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// Frames in `seconds` (rounded down, never negative).
std::size_t framesOf(double seconds);
// Hertz of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double note);
double dbToGain(double db);
double gainToDb(double gain);

// A generator of our own (splitmix64), so the numbers do not depend on the standard library's
// distributions. Each sound seeds its own.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    double between(double low, double high) { return low + (high - low) * uniform(); }
    // Uniform in [-1, 1).
    double noise() { return 2.0 * uniform() - 1.0; }
    // Uniform in 0 .. count - 1.
    int below(int count);
    bool chance(double probability) { return uniform() < probability; }

  private:
    std::uint64_t state_;
};

// A second-order filter (the audio cookbook's forms). The set* functions change the response
// and keep the state, so a filter can be swept while it runs.
class Biquad {
  public:
    static Biquad lowPass(double hz, double q = 0.7071);
    static Biquad highPass(double hz, double q = 0.7071);
    // Unit gain at the centre.
    static Biquad bandPass(double hz, double q);
    static Biquad peaking(double hz, double q, double db);
    // Any response, from its coefficients (a0 normalised away).
    static Biquad fromCoefficients(double b0, double b1, double b2, double a0, double a1,
                                   double a2);

    void setLowPass(double hz, double q = 0.7071);
    void setHighPass(double hz, double q = 0.7071);
    void setBandPass(double hz, double q);
    void setPeaking(double hz, double q, double db);

    double process(double x);
    void processAll(Samples& samples);

  private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// A sine oscillator that follows a changing frequency without jumps of phase.
class Phase {
  public:
    explicit Phase(double start = 0.0) : phase_(start) {}
    // The sine at the current phase; then the phase moves on by one sample at `hz`.
    double sine(double hz);
    // The phase in turns (0 .. 1) before moving on.
    double advance(double hz);

  private:
    double phase_;
};

// 0 at t = 0 rising to 1 at `attack` (a quarter sine), then an exponential fall with time
// constant `decay`.
double attackDecay(double t, double attack, double decay);
// A smooth 0 -> 1 step over `length` starting at t = 0 (raised cosine); 1 for a zero length.
double smoothStep(double t, double length);

// A buffer of `seconds` whose samples are `voice(t)` at t = 0, 1/44100, ... seconds.
template <typename Voice>
Samples renderSamples(double seconds, Voice&& voice) {
    Samples samples(framesOf(seconds));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(voice(static_cast<double>(i) / kRate));
    }
    return samples;
}

// Adds `source` times `gain` into `target` from frame `offset`, growing the target as needed.
void mixInto(Samples& target, const Samples& source, std::size_t offset, double gain = 1.0);
void scale(Samples& samples, double gain);
// Largest absolute sample over all channels.
double peakOf(const std::vector<const Samples*>& channels);
double peakOf(const Samples& samples);

// Loudness in LUFS as broadcast meters measure it: K-weighting, 400 ms blocks overlapping by
// 75 %, an absolute gate at -70 LUFS and a relative gate 10 LU under the ungated mean. A sound
// shorter than a block is measured as one block.
double loudnessLufs(const std::vector<const Samples*>& channels);

// Scales the channels to `targetLufs`, or less when that would put the peak above
// `ceilingDbfs`. Returns the gain used.
double normalise(const std::vector<Samples*>& channels, double targetLufs, double ceilingDbfs);

// Removes any offset (a 20 Hz high-pass run forwards).
void removeDc(Samples& samples);
// Raised-cosine fades over the first `fadeIn` and the last `fadeOut` seconds.
void fadeEdges(Samples& samples, double fadeIn, double fadeOut);
// Drops leading and trailing frames quieter than `thresholdDb` (keeping `keep` seconds of
// them at each end).
void trimSilence(Samples& samples, double thresholdDb, double keep);
// Twice the sample rate (22.05 kHz -> 44.1 kHz) through a windowed-sinc interpolator.
Samples upsampleTwice(const Samples& samples);

// A room: a mono send in, a stereo tail out (parallel feedback combs and series all-passes,
// the right side's delays spread from the left's).
class Reverb {
  public:
    // `size` 0..1 stretches the tail, `damping` 0..1 darkens it.
    Reverb(double size, double damping);
    void process(const Samples& send, Samples& left, Samples& right);

  private:
    struct Comb {
        std::vector<double> line;
        std::size_t at = 0;
        double store = 0;
    };
    struct AllPass {
        std::vector<double> line;
        std::size_t at = 0;
    };
    double feedback_;
    double damping_;
    std::vector<Comb> combs_[2];
    std::vector<AllPass> allPasses_[2];
};

// A stereo mix: mono sounds placed at a time and a pan, plus a reverb send.
class StereoBus {
  public:
    // pan -1 (left) .. 1 (right), constant power.
    void add(const Samples& mono, double startSeconds, double gain, double pan, double send);
    // Runs the reverb over the sends into the mix and returns {left, right}.
    std::vector<Samples> finish(Reverb& reverb, double wet);
    std::size_t frames() const { return left_.size(); }

  private:
    Samples left_;
    Samples right_;
    Samples send_;
};

}  // namespace sound_maker
