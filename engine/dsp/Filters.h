#pragma once
// Low-pass and high-pass filters: resonant second-order (biquad) sections of the well-known
// audio cookbook designs. Resonance 1 is the flat Butterworth response (Q 0.707, -3 dB at the
// cutoff); resonance r gives Q = 0.707 r, up to a peak of about +17 dB at 10.

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/dsp/ProcessorUnit.h"
#include "engine/dsp/Ramp.h"

namespace engine {

// Coefficients and state are doubles: at low cutoffs the poles sit so close to the unit
// circle that single precision would add audible noise and leave a ringing tail circling
// at a tiny level forever instead of dying away.
struct BiquadCoefficients {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

enum class FilterKind { LowPass, HighPass, BandPass, LowShelf, HighShelf };

// A design at `frequency` Hz with quality `q`; the band-pass has 0 dB at its centre, the
// shelves `gainDb` beyond their corner (and half of it at the corner).
BiquadCoefficients DesignBiquad(FilterKind kind, double sampleRate, double frequency, double q, double gainDb = 0);

// Direct form I state of one channel.
struct BiquadState {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    float Run(const BiquadCoefficients& k, float x) {
        double y = k.b0 * x + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
        // Once the output has died away, clear both outputs together: clearing one alone would
        // kick a resonant filter back into ringing. (This keeps subnormal numbers out.)
        if (std::fabs(y) < 1e-20 && std::fabs(y1) < 1e-20) y = y1 = 0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }
};

struct LowPassSettings {
    float cutoff = 20000;  // Hz, 10 .. 22000
    float resonance = 1;   // 1 .. 10

    static constexpr FilterKind kKind = FilterKind::LowPass;
    bool IsNeutral() const { return cutoff == 20000.0f && resonance == 1.0f; }
    static std::span<const ParamField<LowPassSettings>> Fields();
};

struct HighPassSettings {
    float cutoff = 10;    // Hz, 10 .. 22000
    float resonance = 1;  // 1 .. 10

    static constexpr FilterKind kKind = FilterKind::HighPass;
    bool IsNeutral() const { return cutoff == 10.0f && resonance == 1.0f; }
    static std::span<const ParamField<HighPassSettings>> Fields();
};

// The running filter. The cutoff moves on a logarithmic ramp and the coefficients are
// recomputed every 16 samples while it moves, and not at all once it has arrived. At its
// neutral setting the filter is left out (the input passes untouched); it is faded in and out
// against the dry signal so that leaving or entering that bypass never clicks.
class FilterProcessor {
public:
    explicit FilterProcessor(FilterKind kind) : kind_(kind) {}
    void Prepare(double sampleRate, int maxFrames, int channels);
    void Run(float cutoff, float resonance, bool neutral, float* io, int frames, int channels);
    void Reset() { fresh_ = true; }

    // One filter's settings for a block.
    struct Block {
        float cutoff;
        float resonance;
        bool neutral;
    };
    // first.Run and then second.Run over the same block, to the bit. While both are fully in
    // with settled coefficients, a stereo block runs through both in one pass: four
    // independent recursions keep the processor busy where two would wait on themselves.
    static void RunInSeries(FilterProcessor& first, Block a, FilterProcessor& second, Block b, float* io, int frames,
                            int channels);

private:
    enum class Mode { Bypassed, Steady, Moving };
    // Takes the block's settings and says how the block runs.
    Mode Start(const Block& block);
    // The block while a ramp moves (the cutoff, the resonance or the fade against the dry).
    void RunMoving(float* io, int frames, int channels, int used);
    int Used(int channels) const { return std::min(channels, static_cast<int>(state_.size())); }
    void Design();
    void ClearState();
    // The filter fully in, with the coefficients as they stand.
    void RunSteady(float* io, int frames, int channels, int used);

    FilterKind kind_;
    double sampleRate_ = 44100;
    Ramp logCutoff_;
    Ramp q_;
    Ramp engaged_;
    BiquadCoefficients coefficients_;
    std::vector<BiquadState> state_;
    bool fresh_ = true;
};

template <class Settings>
class BiquadProcessor {
public:
    void Prepare(double sampleRate, int maxFrames, int channels) { core_.Prepare(sampleRate, maxFrames, channels); }
    void Process(const Settings& s, float* io, int frames, int channels) {
        core_.Run(s.cutoff, s.resonance, s.IsNeutral(), io, frames, channels);
    }
    void Reset() { core_.Reset(); }
    FilterProcessor& Filter() { return core_; }
    static FilterProcessor::Block BlockOf(const Settings& s) { return {s.cutoff, s.resonance, s.IsNeutral()}; }

private:
    FilterProcessor core_{Settings::kKind};
};

using LowPass = ProcessorUnit<LowPassSettings, BiquadProcessor<LowPassSettings>>;
using HighPass = ProcessorUnit<HighPassSettings, BiquadProcessor<HighPassSettings>>;

}  // namespace engine
