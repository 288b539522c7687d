#pragma once
// Echo: a delay of up to five seconds with feedback; each repeat is the previous one times the
// decay. A change of delay time crossfades between the old and the new repeat position. At
// decay 1 the repeats go on for ever; what circulates is held under twice full scale, so new
// sound piling onto old can never make it grow without end.

#include <array>
#include <span>
#include <vector>

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/ProcessorUnit.h"
#include "engine/dsp/Ramp.h"

namespace engine {

struct EchoSettings {
    float wetMix = 0;    // 0 .. 1
    float dryMix = 1;    // 0 .. 1
    float delay = 500;   // ms, 10 .. 5000
    float decay = 0;     // gain per repeat, 0 .. 1

    bool IsNeutral() const { return wetMix == 0.0f && dryMix == 1.0f; }
    static std::span<const ParamField<EchoSettings>> Fields();
};

class EchoProcessor {
public:
    void Prepare(double sampleRate, int maxFrames, int channels);
    void Process(const EchoSettings& settings, float* io, int frames, int channels);
    void Reset() { fresh_ = true; }

private:
    int DelaySamples(float ms) const;
    void RunSample(float* frame, int used);
    // A chunk with the tap settled, n <= the delay; the second with two channels and settled levels.
    void RunChunk(float* block, int n, int channels, int used, int delay);
    void RunStereoChunk(float* block, int n, int delay);

    static constexpr int kChunk = 64;
    struct Scratch {
        std::array<float, kChunk> wet{}, dry{}, decay{}, feed{}, repeat{}, write{}, repeat2{}, write2{};
    };
    Scratch scratch_;

    double sampleRate_ = 44100;
    std::vector<DelayLine> lines_;
    Crossfade<int> tap_;
    Ramp wet_, dry_, decay_;
    Ramp feed_;  // fades the line's input in after a bypass, so the first repeat starts softly
    bool fresh_ = true;
    bool idle_ = true;
};

using Echo = ProcessorUnit<EchoSettings, EchoProcessor>;

}  // namespace engine
