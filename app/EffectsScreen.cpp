// The effects rack: one mixer per FX channel (a channel strip on its master, a row group routed
// into it), the "Effects" object with its channels, and the rack's panel of controls.

#include <vector>

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "effects/EffectControls.h"
#include "app/WorkArea.h"
#include "effects/Effects.h"
#include "effects/FxChannel.h"
#include "effects/Sampler.h"
#include "engine/audio/AudioFile.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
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

// The grid of a page: two columns of lines from the top, each line a slider or a row of buttons.
constexpr float kColumnX[] = {10, 444};
constexpr float kSliderWidth = 410, kLineHeight = 36;
constexpr float LineY(int line) { return 254.0f - static_cast<float>(line) * 48; }

// The sliders of a page of the rack as their rows of the control table describe them, each bound
// to the setter: the left column, then the right, each from the top in the table's order.
void EffectSliders(engine::Object& page, Effects& fx, EffectPage which) {
    int filled[2] = {0, 0};
    const std::span<const EffectControl> table = EffectControls();
    for (size_t k = 0; k < table.size(); ++k) {
        const EffectControl& c = table[k];
        if (c.page != which) continue;
        const int column = c.column == 0 ? 0 : 1;
        const engine::Rect rect{kColumnX[column], LineY(filled[column]++), kSliderWidth, kLineHeight};
        engine::Slider& s =
            ValueSlider(page, c.objectName, rect, c.label, c.min, c.max, c.start, c.whole, c.shownDecimals);
        const int row = static_cast<int>(k);
        fx.sliders[k] = &s;
        s.OnValueChanged().AddListener([&fx, row](float v) { fx.SetControl(row, v); });
        // A user's release is one undo entry (the autotune sliders have none).
        if (c.undoName) s.OnRelease().AddListener([&fx, row](float) { fx.PU_Slider(row); });
    }
}

// --- undo commits, resets, the random effect and the sample keyboard ---

// The keys of the sample keyboard's input buttons, "-6" to "6": the home row and the row above
// it laid out like a piano's keys, from A (a semitone number -6) to K (6).
constexpr engine::KeyCode kSamplerKeys[] = {
    engine::KeyCode::A, engine::KeyCode::W, engine::KeyCode::S, engine::KeyCode::E, engine::KeyCode::D,
    engine::KeyCode::F, engine::KeyCode::T, engine::KeyCode::G, engine::KeyCode::Y, engine::KeyCode::H,
    engine::KeyCode::U, engine::KeyCode::J, engine::KeyCode::K,
};
constexpr int kSamplerNotes = 13;

void BuildSampler(engine::Runtime& rt) {
    Sampler& sampler = rt.CreateObject("Sampler").AddComponent<Sampler>();
    sampler.numberOfNotes = kSamplerNotes;
    engine::ClipLoadResult loaded = engine::LoadAudioClip(engine::ResourcesFolder() / "DefaultPack" / "PluckC4_n.wav");
    if (!loaded.clip) engine::Log::Error("The sample keyboard has no sound: " + loaded.error);
    sampler.sample = std::move(loaded.clip);
    const int shift = Sampler::ShiftRangeOf(kSamplerNotes);
    for (int n = 0; n < kSamplerNotes; ++n) sampler.inputButtons[std::to_string(n - shift + 1)] = kSamplerKeys[n];
}

// The channel's tools sit in the rack's top row beside its menus; the reset-all question stands
// over the whole canvas.
void BuildEffectTools(engine::Runtime& rt, engine::Object& canvas, engine::Object& rack, Effects& fx,
                      engine::Object& filtersPage) {
    // The delayed commits start from a user's choice only, so that changes made by code (undo,
    // project opening, the reverb buttons, the resets) leave the redo history alone.
    fx.channelChoice->OnUserChange().AddListener([&fx](int) { fx.PU_ChangeFxChannelHelper(); });
    fx.effectsChoice->OnUserChange().AddListener([&fx](int) { fx.PU_SetPageHelper(); });
    fx.reverbDropDown->OnUserChange().AddListener([&fx](int) { fx.PU_SelectReverbPresetHelper(); });

    engine::Button& pitchReset =
        engine::MakeButton(filtersPage, "Pitch Reset", {kColumnX[1], LineY(2), 200, kLineHeight}, "Pitch 1.00");
    pitchReset.OnClick().AddListener([&fx] { fx.PitchReset(); });

    engine::Object& tools = Panel(rack, "Effect Tools", {574, 314, 300, 40}, {0, 0, 0, 0});
    engine::Button& reset = engine::MakeButton(tools, "Reset Effect", {0, 0, 92, 40}, "Reset");
    engine::Button& random = engine::MakeButton(tools, "Random Effect", {100, 0, 96, 40}, "Surprise");
    engine::Button& resetAll = engine::MakeButton(tools, "Reset All Effects", {204, 0, 96, 40}, "Reset all");
    for (engine::Button* b : {&reset, &random, &resetAll})
        if (auto* label = b->GetObject().GetComponentInChildren<engine::Text>()) label->SetFontSize(17);
    reset.OnClick().AddListener([&fx] { fx.ResetEffect(); });
    random.OnClick().AddListener([&fx] { fx.RandomEffect(); });

    engine::Object& sure = Panel(canvas, "Reset All Confirm", {660, 440, 600, 200});
    Label(sure, "Reset All Question", {24, 120, 552, 50}, "Reset the effects of every channel?", 26);
    engine::Button& yes = engine::MakeButton(sure, "Reset All Yes", {24, 24, 260, 70}, "Reset all");
    engine::Button& no = engine::MakeButton(sure, "Reset All No", {316, 24, 260, 70}, "Cancel");
    sure.SetActive(false);
    fx.areYouSure = &sure;
    resetAll.OnClick().AddListener([&fx, &sure] {
        sure.SetSiblingIndex(99);  // in front of the screen
        fx.VerifyResetAll(true);
    });
    yes.OnClick().AddListener([&fx] { fx.ResetAllEffects(); });
    no.OnClick().AddListener([&fx] { fx.VerifyResetAll(false); });

    BuildSampler(rt);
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
                                    "One effects channel per grid row: the first menu picks the row, the "
                                    "second the page. Filters: distortion, a low-pass (LP Hz, LP Q) and a "
                                    "high-pass (HP Hz, HP Q) filter, the row's volume, and Row pitch, which "
                                    "plays the row faster and higher or slower and lower (Pitch 1.00 sets it "
                                    "back). Modulation: flanger and chorus, each with its wet and dry mix. "
                                    "Echo & Reverb: the echo, and a reverb preset from the menu or from Prev "
                                    "preset, Next preset and Any preset.\n"
                                    "Reset sets the row's channel back to neutral, Surprise makes a few "
                                    "random changes, Reset all resets every channel after asking (it cannot "
                                    "be undone). Letting go of a slider is one undo step. Hold the title bar "
                                    "and the window rides with the view."});
    engine::Object& panel = Panel(window.content, "Effects Panel", {0, 0, 884, 398 - kTitleBarHeight}, {0, 0, 0, 0});
    std::vector<std::string> channelNames;
    for (int r = 0; r < fx.numRows; ++r) channelNames.push_back("Row " + std::to_string(r + 1));
    fx.channelChoice = &engine::MakeDropdown(panel, "Channel Choice", {16, 314, 300, 40}, channelNames);
    fx.effectsChoice = &engine::MakeDropdown(panel, "Page Choice", {326, 314, 238, 40},
                                             {"Filters", "Modulation", "Echo & Reverb", "Autotune"});

    const engine::Rect pageRect{10, 8, 864, 298};
    auto page = [&](const std::string& name) -> engine::Object& {
        engine::Object& p = Panel(panel, name, pageRect, {0.2f, 0.21f, 0.25f, 1});
        fx.pages.push_back(&p);
        return p;
    };
    const float h = kLineHeight, col2 = kColumnX[1];

    engine::Object& filters = page("Filters Page");
    EffectSliders(filters, fx, EffectPage::Filters);

    engine::Object& modulation = page("Modulation Page");
    EffectSliders(modulation, fx, EffectPage::Modulation);

    engine::Object& space = page("Echo & Reverb Page");
    EffectSliders(space, fx, EffectPage::EchoReverb);
    Label(space, "Reverb Label", {col2, LineY(0), 120, h}, "Reverb");
    fx.reverbDropDown = &engine::MakeDropdown(space, "Reverb Preset", {col2 + 120, LineY(0), 290, h}, ReverbOptions());
    engine::Button& previous = engine::MakeButton(space, "Reverb Previous", {col2, LineY(1), 130, h}, "Prev preset");
    engine::Button& next = engine::MakeButton(space, "Reverb Next", {col2 + 140, LineY(1), 130, h}, "Next preset");
    engine::Button& random = engine::MakeButton(space, "Reverb Random", {col2 + 280, LineY(1), 130, h}, "Any preset");
    for (engine::Button* b : {&previous, &next, &random})
        if (auto* label = b->GetObject().GetComponentInChildren<engine::Text>()) label->SetFontSize(18);
    previous.OnClick().AddListener([&fx] { fx.ReverbNavigate(0); });
    next.OnClick().AddListener([&fx] { fx.ReverbNavigate(1); });
    random.OnClick().AddListener([&fx] { fx.ReverbNavigate(2); });

    engine::Object& autotune = page("Autotune Page");
    EffectSliders(autotune, fx, EffectPage::Autotune);

    // The first page in front.
    fx.pages.front()->SetSiblingIndex(99);

    fx.reverbDropDown->OnValueChanged().AddListener([&fx](int v) { fx.SelectReverbPreset(v); });
    fx.channelChoice->OnValueChanged().AddListener([&fx](int v) { fx.ChangeFxChannel(v); });
    fx.effectsChoice->OnValueChanged().AddListener([&fx](int v) { fx.SetPage(v); });

    BuildEffectTools(rt, *s.canvas, panel, fx, filters);
    // The "Reset all" question takes Return as its yes and Escape as its cancel.
    if (engine::Object* sure = s.canvas->FindDescendant("Reset All Confirm"))
        area.DialogKeys(*sure, [&fx] { fx.ResetAllEffects(); }, [&fx] { fx.VerifyResetAll(false); });
}

}  // namespace screen
