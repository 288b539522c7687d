#pragma once
// Chorus: two taps of one delay line, each swept by the same slow sine a quarter turn apart,
// with their own wet levels and a shared feedback. On the right channel the taps swap sweeps,
// which widens the stereo image. A change of delay or depth crossfades from the taps at the old
// setting to the taps at the new one: moving swept taps quickly would warble.

#include <array>
#include <span>
#include <vector>

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/Lfo.h"
#include "engine/dsp/ProcessorUnit.h"
#include "engine/dsp/Ramp.h"

namespace engine {

struct ChorusSettings {
    float wetMix1 = 0;       // first tap, 0 .. 1
    float wetMix2 = 0;       // second tap, 0 .. 1
    float dryMix = 1;        // 0 .. 1
    float depth = 0.03f;     // sweep as a share of the delay, 0 .. 1
    float delay = 40;        // ms, 0.1 .. 100
    float rate = 0.8f;       // Hz, 0 .. 20
    float feedback = 0.03f;  // -1 .. 1

    bool IsNeutral() const { return wetMix1 == 0.0f && wetMix2 == 0.0f && dryMix == 1.0f; }
    static std::span<const ParamField<ChorusSettings>> Fields();
};

class ChorusProcessor {
public:
    void Prepare(double sampleRate, int maxFrames, int channels);
    void Process(const ChorusSettings& settings, float* io, int frames, int channels);
    void Reset() { fresh_ = true; }

private:
    double sampleRate_ = 44100;
    float maxDelay_ = 1;
    std::vector<DelayLine> lines_;
    QuadratureLfo lfo_;
    struct Sweep {
        float delay = 0;  // samples
        float depth = 0;
        friend bool operator==(const Sweep&, const Sweep&) = default;
    };
    Sweep SweepFor(const ChorusSettings& s) const;
    // A chunk while the delay and depth stand still; sample by sample during their crossfade.
    void RunChunk(float* io, int n, int channels, int used);
    void RunSamples(float* io, int frames, int channels, int used);

    static constexpr int kChunk = 128;
    struct Scratch {
        std::array<float, kChunk> wet1{}, wet2{}, dry{}, feedback{}, feed{}, delaySin{}, delayCos{};
        // Each sweep's delay split as ReadFraction splits it, and each tap's two neighbours.
        std::array<int, kChunk> wholeSin{}, wholeCos{};
        std::array<float, kChunk> fracSin{}, fracCos{}, a1{}, b1{}, a2{}, b2{}, write{};
        std::array<float, kChunk> left{}, right{};  // a stereo chunk's channels apart
    };
    Scratch scratch_;

    Crossfade<Sweep> sweep_;
    Ramp wet1_, wet2_, dry_, feedback_;
    Ramp feed_;  // fades the line's input in after a bypass, so the taps start softly
    bool fresh_ = true;
    bool idle_ = true;
};

using Chorus = ProcessorUnit<ChorusSettings, ChorusProcessor>;

}  // namespace engine
