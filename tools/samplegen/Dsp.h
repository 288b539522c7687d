#pragma once
// Building blocks of the sample generator: oscillators, filters, envelopes, noise and a few
// effects. Everything runs in double precision at 44,100 Hz, mono, and draws its randomness
// from a seeded generator, so a sound comes out the same on every run.

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"

namespace samplegen {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<double>;

inline int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline double Seconds(int frame) { return static_cast<double>(frame) / kRate; }

// Frequency of a MIDI note number (69 = A4 = 440 Hz, 60 = middle C).
inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
inline double Semitones(double s) { return std::pow(2.0, s / 12.0); }
inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Exponential decay that falls by 60 dB over t60 seconds.
inline double Decay60(double t, double t60) { return std::exp(-6.907755 * t / t60); }

// A seeded source of noise and random choices; the seed comes from the sample's name.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : random_(seed) {}
    double White() { return random_.Range(-1.0f, 1.0f); }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * random_.Range(0.0f, 1.0f); }
    int Below(int n) { return random_.Range(0, n); }

private:
    engine::Random random_;
};

std::uint64_t SeedOf(std::string_view text);

// Phase-accumulating oscillator; the band-limited shapes smooth their jumps (polyBLEP).
class Osc {
public:
    explicit Osc(double phase = 0.0) : phase_(phase) {}
    // Each call advances by one sample at the given frequency.
    double Sine(double hz) { return std::sin(kTwoPi * Advance(hz)); }
    double Tri(double hz);
    double Saw(double hz);
    double Pulse(double hz, double width = 0.5);
    double Phase() const { return phase_; }

private:
    double Advance(double hz);
    double phase_;
    double step_ = 0.0;
};

// State-variable filter (trapezoidal, stable under fast modulation of cutoff and resonance).
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Out Run(double x, double hz, double q);
    double Low(double x, double hz, double q = 0.7071) { return Run(x, hz, q).low; }
    double Band(double x, double hz, double q = 0.7071) { return Run(x, hz, q).band; }
    double High(double x, double hz, double q = 0.7071) { return Run(x, hz, q).high; }

private:
    double ic1_ = 0.0, ic2_ = 0.0;
};

// One-pole smoothing low-pass and its complementary high-pass.
class OnePole {
public:
    double Low(double x, double hz);
    double High(double x, double hz) { return x - Low(x, hz); }

private:
    double y_ = 0.0;
};

// Two-pole resonator with unity gain at 0 Hz; a chain of them shapes a voice's formants.
class Resonator {
public:
    double Run(double x, double hz, double bandwidth);

private:
    double y1_ = 0.0, y2_ = 0.0;
};

// Delay line with fractional, linearly interpolated reads.
class DelayLine {
public:
    explicit DelayLine(int capacity) : data_(static_cast<size_t>(capacity) + 2, 0.0) {}
    void Push(double x);
    double Read(double delaySamples) const;

private:
    std::vector<double> data_;
    size_t write_ = 0;
};

// Attack, then exponential fall to the sustain level, held until the release starts.
struct Adsr {
    double attack = 0.002;
    double decay = 0.2;  // time constant of the fall to sustain
    double sustain = 1.0;
    double release = 0.1;  // time constant after the release starts
    double releaseAt = 1e9;
    double At(double t) const;
};

double Saturate(double x, double drive);  // tanh curve with unity gain for small signals
double Fold(double x, double drive);      // wave folder, for harsh tones

// Whole-buffer effects.
void Scale(Buffer& b, double gain);
double Peak(const Buffer& b);
void Normalize(Buffer& b);  // peak to 1, so that sounds can be layered at known levels
void LowPass(Buffer& b, double hz, double q = 0.7071);
void HighPass(Buffer& b, double hz, double q = 0.7071);
void MixInto(Buffer& into, const Buffer& from, double gain, int offset = 0);
void Crush(Buffer& b, int bits, int hold);                 // fewer bits, sample and hold
void Echo(Buffer& b, double seconds, double feedback, double mix, double toneHz);
void Room(Buffer& b, double size, double damping, double mix);  // small comb-and-allpass reverb
void Reverse(Buffer& b);
Buffer Resample(const Buffer& b, double rate);  // plays the buffer faster (rate > 1) or slower

}  // namespace samplegen
