// The effects rack: one mixer per FX channel (a channel strip on its master, a row group routed
// into it), the "Effects" object with its channels, and the rack's panel of controls.

#include <vector>

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "effects/EffectControls.h"
#include "effects/Effects.h"
#include "effects/FxChannel.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "engine/dsp/ChannelStrip.h"
#include "engine/dsp/ReverbPresets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "shell/GlobalControls.h"

namespace screen {
namespace {

// The reverb dropdown's options: the presets by name, then the option that keeps the values
// as they stand.
std::vector<std::string> ReverbOptions() {
    std::vector<std::string> names;
    for (const auto& preset : engine::ReverbPresets()) names.emplace_back(preset.name);
    names.emplace_back("Keep Current");
    return names;
}

// A slider of the rack as its row of the control table describes it, bound to its setter.
void EffectSlider(engine::Object& page, Effects& fx, engine::Slider* Effects::*member, const engine::Rect& rect) {
    const EffectControl& c = *FindEffectControl(member);
    engine::Slider& s = ValueSlider(page, c.objectName, rect, c.label, c.min, c.max, c.start, c.whole, c.shownDecimals);
    fx.*member = &s;
    s.OnValueChanged().AddListener([&fx, setter = c.setter](float v) { (fx.*setter)(v); });
}

}  // namespace

void BuildEffects(engine::Runtime& rt, engine::AudioEngine& audio, engine::Object& canvas, Screen& s) {
    engine::Object& effectsObject = rt.CreateObject("Effects");
    Effects& fx = effectsObject.AddComponent<Effects>();
    fx.gc = s.gc;
    fx.numRows = 6;
    for (int r = 0; r < fx.numRows; ++r) {
        engine::AudioMixer& mixer = audio.CreateMixer("FX " + std::to_string(r + 1));
        mixer.Master().AddEffect<engine::ChannelStrip>();
        engine::AudioMixerGroup& rowGroup = mixer.CreateGroup("Row " + std::to_string(r + 1));
        fx.audioMixers.push_back(&rowGroup);
        FxChannel& ch = rt.CreateObject("FX Channel " + std::to_string(r + 1), &effectsObject).AddComponent<FxChannel>();
        ch.channel = &mixer.Master();
        fx.channels.push_back(&ch);
    }
    s.fx = &fx;

    engine::Object& panel = Panel(canvas, "Effects Panel", {1020, 20, 880, 430});
    Label(panel, "Title", {16, 384, 200, 36}, "Effects", 28);
    std::vector<std::string> channelNames;
    for (int r = 0; r < fx.numRows; ++r) channelNames.push_back("Channel " + std::to_string(r + 1));
    fx.channelChoice = &engine::MakeDropdown(panel, "Channel Choice", {220, 384, 260, 38}, channelNames);
    fx.effectsChoice = &engine::MakeDropdown(panel, "Page Choice", {500, 384, 360, 38},
                                             {"Filters", "Modulation", "Echo & Reverb", "Autotune"});

    const engine::Rect pageRect{10, 10, 860, 362};
    auto page = [&](const std::string& name) -> engine::Object& {
        engine::Object& p = Panel(panel, name, pageRect, {0.2f, 0.21f, 0.25f, 1});
        fx.pages.push_back(&p);
        return p;
    };
    const float w = 410, h = 36, col2 = 440;
    auto row = [&](int k) { return 310.0f - static_cast<float>(k) * 50; };

    engine::Object& filters = page("Filters Page");
    EffectSlider(filters, fx, &Effects::distSlider, {10, row(0), w, h});
    EffectSlider(filters, fx, &Effects::lowCutoffSlider, {10, row(1), w, h});
    EffectSlider(filters, fx, &Effects::lowResSlider, {10, row(2), w, h});
    EffectSlider(filters, fx, &Effects::highCutoffSlider, {10, row(3), w, h});
    EffectSlider(filters, fx, &Effects::highResSlider, {10, row(4), w, h});
    EffectSlider(filters, fx, &Effects::volumeSlider, {col2, row(0), w, h});
    EffectSlider(filters, fx, &Effects::pitchSlider, {col2, row(1), w, h});

    engine::Object& modulation = page("Modulation Page");
    EffectSlider(modulation, fx, &Effects::flangeWetSlider, {10, row(0), w, h});
    EffectSlider(modulation, fx, &Effects::flangeDrySlider, {10, row(1), w, h});
    EffectSlider(modulation, fx, &Effects::flangeDepthSlider, {10, row(2), w, h});
    EffectSlider(modulation, fx, &Effects::flangeRateSlider, {10, row(3), w, h});
    EffectSlider(modulation, fx, &Effects::chorusWetSlider, {col2, row(0), w, h});
    EffectSlider(modulation, fx, &Effects::chorusDrySlider, {col2, row(1), w, h});
    EffectSlider(modulation, fx, &Effects::chorusDepthSlider, {col2, row(2), w, h});
    EffectSlider(modulation, fx, &Effects::chorusDelaySlider, {col2, row(3), w, h});
    EffectSlider(modulation, fx, &Effects::chorusRateSlider, {col2, row(4), w, h});
    EffectSlider(modulation, fx, &Effects::chorusFbackSlider, {col2, row(5), w, h});

    engine::Object& space = page("Echo & Reverb Page");
    EffectSlider(space, fx, &Effects::echoWetSlider, {10, row(0), w, h});
    EffectSlider(space, fx, &Effects::echoDrySlider, {10, row(1), w, h});
    EffectSlider(space, fx, &Effects::echoDelaySlider, {10, row(2), w, h});
    EffectSlider(space, fx, &Effects::echoDecaySlider, {10, row(3), w, h});
    Label(space, "Reverb Label", {col2, row(0), 130, h}, "Reverb");
    fx.reverbDropDown = &engine::MakeDropdown(space, "Reverb Preset", {col2 + 130, row(0), 280, h}, ReverbOptions());
    engine::Button& previous = engine::MakeButton(space, "Reverb Previous", {col2 + 130, row(1), 86, h}, "<");
    engine::Button& next = engine::MakeButton(space, "Reverb Next", {col2 + 227, row(1), 86, h}, ">");
    engine::Button& random = engine::MakeButton(space, "Reverb Random", {col2 + 324, row(1), 86, h}, "?");
    previous.OnClick().AddListener([&fx] { fx.ReverbNavigate(0); });
    next.OnClick().AddListener([&fx] { fx.ReverbNavigate(1); });
    random.OnClick().AddListener([&fx] { fx.ReverbNavigate(2); });

    engine::Object& autotune = page("Autotune Page");
    EffectSlider(autotune, fx, &Effects::autoWetSlider, {10, row(0), w, h});
    EffectSlider(autotune, fx, &Effects::autoFFTSlider, {10, row(1), w, h});
    EffectSlider(autotune, fx, &Effects::autoOverlapSlider, {10, row(2), w, h});

    // The first page in front.
    fx.pages.front()->SetSiblingIndex(99);

    fx.reverbDropDown->OnValueChanged().AddListener([&fx](int v) { fx.SelectReverbPreset(v); });
    fx.channelChoice->OnValueChanged().AddListener([&fx](int v) { fx.ChangeFxChannel(v); });
    fx.effectsChoice->OnValueChanged().AddListener([&fx](int v) { fx.SetPage(v); });
}

}  // namespace screen
