#pragma once
// The real app, headless (the shell tests' fixture), with helpers to reach the rack's channels.

#include <string>

#include "effects/EffectControls.h"
#include "effects/Effects.h"
#include "effects/FxChannel.h"
#include "engine/audio/AudioMixer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "shell/GlobalControls.h"
#include "shell/ShellFixture.h"

namespace effects_testing {

struct EffectsFixture : shell_testing::ShellFixture {
    engine::AudioMixer& Mixer(int channel) { return fx().channels[static_cast<size_t>(channel)]->channel->Mixer(); }
    float Param(int channel, const char* name) { return Mixer(channel).GetFloat(name).value_or(-12345); }
    // The channel's FX section line: every value its mixer holds and its reverb preset.
    std::string Line(int channel) { return fx().SaveProject()[static_cast<size_t>(channel) + 1]; }
    size_t Entries() { return gc().undoStack.size(); }
};

}  // namespace effects_testing
