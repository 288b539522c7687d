#pragma once
// Flanger: a short delay (0.5 to 7.5 ms) swept by a slow sine, fed back into itself and mixed
// with the dry sound. The right channel's sweep runs a quarter turn behind the left's.

#include <array>
#include <span>
#include <vector>

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/Lfo.h"
#include "engine/dsp/ProcessorUnit.h"
#include "engine/dsp/Ramp.h"

namespace engine {

struct FlangerSettings {
    float wetMix = 0;     // 0 .. 1
    float dryMix = 1;     // 0 .. 1
    float depth = 0.01f;  // share of the sweep range, 0.01 .. 1
    float rate = 0;       // sweep rate in Hz, 0 .. 20

    bool IsNeutral() const { return wetMix == 0.0f && dryMix == 1.0f; }
    static std::span<const ParamField<FlangerSettings>> Fields();
};

class FlangerProcessor {
public:
    void Prepare(double sampleRate, int maxFrames, int channels);
    void Process(const FlangerSettings& settings, float* io, int frames, int channels);
    void Reset() { fresh_ = true; }

private:
    // The levels and the sweep of a chunk are worked out first, then each channel's line runs
    // over the chunk in pieces whose taps all reach back before the piece.
    void RunChunk(float* io, int n, int channels, int used);

    static constexpr int kChunk = 128;
    struct Scratch {
        std::array<float, kChunk> wet{}, dry{}, depth{}, feed{}, delayEven{}, delayOdd{};
        // Each sweep's delays split as ReadFraction splits them, and a tap's two neighbours.
        std::array<int, kChunk> wholeEven{}, wholeOdd{};
        std::array<float, kChunk> fracEven{}, fracOdd{}, a{}, b{}, write{};
        std::array<float, kChunk> left{}, right{};  // a stereo chunk's channels apart
    };

    double sampleRate_ = 44100;
    Scratch scratch_;
    std::vector<DelayLine> lines_;
    QuadratureLfo lfo_;
    Ramp wet_, dry_, depth_;
    Ramp feed_;  // fades the line's input in after a bypass, so the delayed sound starts softly
    bool fresh_ = true;
    bool idle_ = true;
};

using Flanger = ProcessorUnit<FlangerSettings, FlangerProcessor>;

}  // namespace engine
