#pragma once
// Distortion: a memoryless waveshaper whose drive goes from clean (level 0 is the identity) to
// almost square.

#include <span>

#include "engine/dsp/ProcessorUnit.h"
#include "engine/dsp/Ramp.h"

namespace engine {

struct DistortionSettings {
    float level = 0;  // drive, 0 .. 1

    bool IsNeutral() const { return level == 0.0f; }
    static std::span<const ParamField<DistortionSettings>> Fields();
};

// The curve itself: y = (1 + k) x / (1 + k |x|) with k = 2 level / (1 - level). It is the
// identity at level 0, keeps full scale at full scale, and bends harder as the level rises.
float DistortionCurve(float x, float k);
float DistortionDrive(float level);

class DistortionProcessor {
public:
    void Prepare(double sampleRate, int maxFrames, int channels);
    void Process(const DistortionSettings& settings, float* io, int frames, int channels);
    void Reset() { fresh_ = true; }

private:
    Ramp level_;
    int channels_ = 0;
    bool fresh_ = true;
};

using Distortion = ProcessorUnit<DistortionSettings, DistortionProcessor>;

}  // namespace engine
