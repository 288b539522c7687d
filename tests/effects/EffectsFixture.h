#pragma once
// The real app, headless, with helpers to reach the rack's controls and channels.

#include <string>

#include "effects/EffectControls.h"
#include "effects/Effects.h"
#include "effects/FxChannel.h"
#include "engine/audio/AudioMixer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "shell/GlobalControls.h"
#include "support/AppFixture.h"

namespace effects_testing {

struct EffectsFixture : testing_support::AppFixture {
    EffectsFixture() { Seconds(1); }
    engine::Object& Find(const std::string& path) {
        engine::Object* o = app().Resolve(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void Tap(const std::string& path) { ASSERT_EQ(app().Tap(Find(path)), "") << path; }
    void Set(const std::string& path, const std::string& v) { ASSERT_EQ(app().Set(Find(path), v), "") << path; }
    engine::AudioMixer& Mixer(int channel) { return fx().channels[static_cast<size_t>(channel)]->channel->Mixer(); }
    float Param(int channel, const char* name) { return Mixer(channel).GetFloat(name).value_or(-12345); }
    // The channel's FX section line: every value its mixer holds and its reverb preset.
    std::string Line(int channel) { return fx().SaveProject()[static_cast<size_t>(channel) + 1]; }
    size_t Entries() { return gc().undoStack.size(); }
};

}  // namespace effects_testing
