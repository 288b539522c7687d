#pragma once
// Volume: a gain in decibels at the end of the channel.

#include <span>

#include "engine/dsp/ProcessorUnit.h"
#include "engine/dsp/Ramp.h"

namespace engine {

struct VolumeSettings {
    float volume = 0;  // dB, -80 .. 20

    bool IsNeutral() const { return volume == 0.0f; }
    static std::span<const ParamField<VolumeSettings>> Fields();
};

class VolumeProcessor {
public:
    void Prepare(double sampleRate, int maxFrames, int channels);
    void Process(const VolumeSettings& settings, float* io, int frames, int channels);
    void Reset() { fresh_ = true; }

private:
    Ramp gain_;
    int channels_ = 0;
    bool fresh_ = true;
};

using Volume = ProcessorUnit<VolumeSettings, VolumeProcessor>;

}  // namespace engine
