#pragma once
// The channel strip: every effect of a mixer channel as one EffectUnit, in signal order
//   pitch shifter -> distortion -> low-pass -> high-pass -> flanger -> echo -> chorus
//   -> reverb -> volume
// exposing all their parameters by name. A fresh strip is transparent: each unit at its
// neutral value is left out, so an untouched channel costs almost nothing.

#include <array>
#include <string_view>
#include <vector>

#include "engine/dsp/Chorus.h"
#include "engine/dsp/Distortion.h"
#include "engine/dsp/Echo.h"
#include "engine/dsp/EffectUnit.h"
#include "engine/dsp/Filters.h"
#include "engine/dsp/Flanger.h"
#include "engine/dsp/PitchShifter.h"
#include "engine/dsp/Reverb.h"
#include "engine/dsp/Volume.h"

namespace engine {

class ChannelStrip final : public EffectUnit {
public:
    ChannelStrip();
    ChannelStrip(const ChannelStrip&) = delete;
    ChannelStrip& operator=(const ChannelStrip&) = delete;

    const std::vector<ParamInfo>& Params() const override { return params_; }
    // The name, range and neutral value of a strip parameter as its unit's row gives them,
    // without a strip of one's own; nothing for a name no unit has.
    static std::optional<ParamInfo> FindParam(std::string_view name);
    bool SetParam(std::string_view name, float value) override;
    std::optional<float> GetParam(std::string_view name) const override;

    void Prepare(double sampleRate, int maxFrames, int channels) override;
    void Process(float* interleaved, int frames, int channels) override;
    void Reset() override;

private:
    PitchShifter pitch_;
    Distortion distortion_;
    LowPass lowPass_;
    HighPass highPass_;
    Flanger flanger_;
    Echo echo_;
    Chorus chorus_;
    Reverb reverb_;
    Volume volume_;
    std::array<EffectUnit*, 9> chain_;
    std::vector<ParamInfo> params_;
    int channels_ = 0;
};

}  // namespace engine
