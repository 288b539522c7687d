#pragma once
// The reverb presets of the effects rack: 27 rooms, each the fourteen reverb values in the
// order the rack writes them. Option 27 of the rack's menu is "as set" and has no row.

#include <array>
#include <string_view>

#include "engine/dsp/EffectUnit.h"

namespace engine {

inline constexpr int kReverbPresetCount = 27;

// The reverb's parameter names in the order of a preset row.
inline constexpr std::array<std::string_view, 14> kReverbParamNames = {
    "reverbDryLevel",    "reverbRoom",  "reverbRoomHF",      "reverbRoomLF",      "reverbDecayTime",
    "reverbDecayHFRatio", "reverbReflections", "reverbReflectDelay", "reverbReverb", "reverbDelay",
    "reverbHFReferance", "reverbLFReferance", "reverbDiffusion",   "reverbDensity",
};

struct ReverbPreset {
    std::string_view name;
    std::array<float, 14> values;  // in the order of kReverbParamNames
};

const std::array<ReverbPreset, kReverbPresetCount>& ReverbPresets();

// Writes preset `number`'s values to `unit` under kReverbParamNames; false (and nothing
// written) when there is no such preset.
bool ApplyReverbPreset(EffectUnit& unit, int number);

}  // namespace engine
