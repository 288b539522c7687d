// The effects rack: one mixer per FX channel (a channel strip on its master, a row group routed
// into it), the "Effects" object with its channels, and the rack's panel of controls.

#include <vector>

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "app/WorkArea.h"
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
#include "engine/ui/Text.h"
#include "workspace/Window3D.h"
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

void Bind(engine::Slider& s, Effects& fx, void (Effects::*setter)(float)) {
    s.OnValueChanged().AddListener([&fx, setter](float v) { (fx.*setter)(v); });
}

}  // namespace

void BuildEffects(engine::Runtime& rt, engine::AudioEngine& audio, WorkArea& area, Screen& s) {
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

    // The rack stands in the 3D scene: a tool the musician turns to now and then, beside the
    // grid rather than over it (see the work area).
    auto window = area.Add3DWindow({"Effects Window", "Effects", {1028, 54, 884, 398},
                                    "One effects channel per grid row: pick the row at the top left, "
                                    "the page of effects beside it. Drag the title bar to carry the "
                                    "window; the slider in it sets its size."});
    engine::Object& panel = Panel(window.content, "Effects Panel", {0, 0, 884, 398 - kTitleBarHeight}, {0, 0, 0, 0});
    std::vector<std::string> channelNames;
    for (int r = 0; r < fx.numRows; ++r) channelNames.push_back("Row " + std::to_string(r + 1));
    fx.channelChoice = &engine::MakeDropdown(panel, "Channel Choice", {16, 314, 300, 40}, channelNames);
    // The autotune page waits for the recorder, which drives it; until then it is not offered.
    fx.effectsChoice = &engine::MakeDropdown(panel, "Page Choice", {330, 314, 360, 40},
                                             {"Filters", "Modulation", "Echo & Reverb"});

    const engine::Rect pageRect{10, 8, 864, 298};
    auto page = [&](const std::string& name) -> engine::Object& {
        engine::Object& p = Panel(panel, name, pageRect, {0.2f, 0.21f, 0.25f, 1});
        fx.pages.push_back(&p);
        return p;
    };
    const float w = 410, h = 36, col2 = 444;
    auto row = [](int k) { return 254.0f - static_cast<float>(k) * 48; };

    engine::Object& filters = page("Filters Page");
    fx.distSlider = &ValueSlider(filters, "Distortion", {10, row(0), w, h}, "Distortion", 0, 1, 0, false);
    fx.lowCutoffSlider = &ValueSlider(filters, "Lowpass Cutoff", {10, row(1), w, h}, "LP Hz", 10, 22000, 20000, false, 0);
    fx.lowResSlider = &ValueSlider(filters, "Lowpass Resonance", {10, row(2), w, h}, "LP Q", 1, 10, 1, false);
    fx.highCutoffSlider = &ValueSlider(filters, "Highpass Cutoff", {10, row(3), w, h}, "HP Hz", 10, 22000, 10, false, 0);
    fx.highResSlider = &ValueSlider(filters, "Highpass Resonance", {10, row(4), w, h}, "HP Q", 1, 10, 1, false);
    fx.volumeSlider = &ValueSlider(filters, "Volume", {col2, row(0), w, h}, "Volume dB", -80, 20, 0, false, 1);
    fx.pitchSlider = &ValueSlider(filters, "Pitch", {col2, row(1), w, h}, "Row pitch", 0.5f, 2, 1, false);

    engine::Object& modulation = page("Modulation Page");
    fx.flangeWetSlider = &ValueSlider(modulation, "Flange Wet", {10, row(0), w, h}, "Flg wet", 0, 1, 0, false);
    fx.flangeDrySlider = &ValueSlider(modulation, "Flange Dry", {10, row(1), w, h}, "Flg dry", 0, 1, 1, false);
    fx.flangeDepthSlider = &ValueSlider(modulation, "Flange Depth", {10, row(2), w, h}, "Flg depth", 0.01f, 1, 0.01f, false);
    fx.flangeRateSlider = &ValueSlider(modulation, "Flange Rate", {10, row(3), w, h}, "Flg Hz", 0, 20, 0, false);
    fx.chorusWetSlider = &ValueSlider(modulation, "Chorus Wet", {col2, row(0), w, h}, "Cho wet", 0, 1, 0, false);
    fx.chorusDrySlider = &ValueSlider(modulation, "Chorus Dry", {col2, row(1), w, h}, "Cho dry", 0, 1, 1, false);
    fx.chorusDepthSlider = &ValueSlider(modulation, "Chorus Depth", {col2, row(2), w, h}, "Cho depth", 0, 1, 0.03f, false);
    fx.chorusDelaySlider = &ValueSlider(modulation, "Chorus Delay", {col2, row(3), w, h}, "Cho ms", 0.1f, 100, 40, false, 1);
    fx.chorusRateSlider = &ValueSlider(modulation, "Chorus Rate", {col2, row(4), w, h}, "Cho Hz", 0, 20, 0.8f, false);
    fx.chorusFbackSlider = &ValueSlider(modulation, "Chorus Feedback", {col2, row(5), w, h}, "Cho fb", -1, 1, 0.03f, false);

    engine::Object& space = page("Echo & Reverb Page");
    fx.echoWetSlider = &ValueSlider(space, "Echo Wet", {10, row(0), w, h}, "Echo wet", 0, 1, 0, false);
    fx.echoDrySlider = &ValueSlider(space, "Echo Dry", {10, row(1), w, h}, "Echo dry", 0, 1, 1, false);
    fx.echoDelaySlider = &ValueSlider(space, "Echo Delay", {10, row(2), w, h}, "Echo ms", 10, 5000, 500, false, 0);
    fx.echoDecaySlider = &ValueSlider(space, "Echo Decay", {10, row(3), w, h}, "Echo decay", 0, 1, 0, false);
    Label(space, "Reverb Label", {col2, row(0), 120, h}, "Reverb");
    fx.reverbDropDown = &engine::MakeDropdown(space, "Reverb Preset", {col2 + 120, row(0), 290, h}, ReverbOptions());
    engine::Button& previous = engine::MakeButton(space, "Reverb Previous", {col2, row(1), 130, h}, "Prev preset");
    engine::Button& next = engine::MakeButton(space, "Reverb Next", {col2 + 140, row(1), 130, h}, "Next preset");
    engine::Button& random = engine::MakeButton(space, "Reverb Random", {col2 + 280, row(1), 130, h}, "Any preset");
    for (engine::Button* b : {&previous, &next, &random})
        if (auto* label = b->GetObject().GetComponentInChildren<engine::Text>()) label->SetFontSize(18);
    previous.OnClick().AddListener([&fx] { fx.ReverbNavigate(0); });
    next.OnClick().AddListener([&fx] { fx.ReverbNavigate(1); });
    random.OnClick().AddListener([&fx] { fx.ReverbNavigate(2); });

    engine::Object& autotune = page("Autotune Page");
    fx.autoWetSlider = &ValueSlider(autotune, "Autotune Wet", {10, row(0), w, h}, "Strength", 0, 1, 1, false);
    fx.autoFFTSlider = &ValueSlider(autotune, "Autotune FFT", {10, row(1), w, h}, "FFT size", 256, 8192, 4096, true, 0);
    fx.autoOverlapSlider = &ValueSlider(autotune, "Autotune Overlap", {10, row(2), w, h}, "Overlap", 1, 32, 4, true, 0);
    autotune.SetActive(false);

    // The first page in front.
    fx.pages.front()->SetSiblingIndex(99);

    Bind(*fx.distSlider, fx, &Effects::Distortion);
    Bind(*fx.lowCutoffSlider, fx, &Effects::LowpassCutoff);
    Bind(*fx.lowResSlider, fx, &Effects::LowpassResonance);
    Bind(*fx.highCutoffSlider, fx, &Effects::HighpassCutoff);
    Bind(*fx.highResSlider, fx, &Effects::HighpassResonance);
    Bind(*fx.flangeWetSlider, fx, &Effects::FlangeWet);
    Bind(*fx.flangeDrySlider, fx, &Effects::FlangeDry);
    Bind(*fx.flangeDepthSlider, fx, &Effects::FlangeDepth);
    Bind(*fx.flangeRateSlider, fx, &Effects::FlangeRate);
    Bind(*fx.echoWetSlider, fx, &Effects::EchoWet);
    Bind(*fx.echoDrySlider, fx, &Effects::EchoDry);
    Bind(*fx.echoDelaySlider, fx, &Effects::EchoDelay);
    Bind(*fx.echoDecaySlider, fx, &Effects::EchoDecay);
    Bind(*fx.chorusWetSlider, fx, &Effects::ChorusWet);
    Bind(*fx.chorusDrySlider, fx, &Effects::ChorusDry);
    Bind(*fx.chorusDepthSlider, fx, &Effects::ChorusDepth);
    Bind(*fx.chorusDelaySlider, fx, &Effects::ChorusDelay);
    Bind(*fx.chorusRateSlider, fx, &Effects::ChorusRate);
    Bind(*fx.chorusFbackSlider, fx, &Effects::ChorusFeedback);
    Bind(*fx.volumeSlider, fx, &Effects::Volume);
    Bind(*fx.pitchSlider, fx, &Effects::Pitch);
    Bind(*fx.autoWetSlider, fx, &Effects::AutotuneWet);
    Bind(*fx.autoFFTSlider, fx, &Effects::AutotuneFFT);
    Bind(*fx.autoOverlapSlider, fx, &Effects::AutotuneOverlap);
    fx.reverbDropDown->OnValueChanged().AddListener([&fx](int v) { fx.SelectReverbPreset(v); });
    fx.channelChoice->OnValueChanged().AddListener([&fx](int v) { fx.ChangeFxChannel(v); });
    fx.effectsChoice->OnValueChanged().AddListener([&fx](int v) { fx.SetPage(v); });
}

}  // namespace screen
