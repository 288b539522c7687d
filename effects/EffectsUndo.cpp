// Undo of effect edits. A slider commits when the user lets it go; the channel, page and reverb
// dropdowns commit 0.5 s after a user's choice, so switching the channel or the page is an undo
// step too. Each control keeps a baseline (per channel for the sliders and the reverb): the
// value its next entry records as its before text. Changes made by code (project opening, the
// reverb buttons, the resets, an applier) commit nothing, so undo leaves redo intact.

#include "effects/EffectControls.h"
#include "effects/Effects.h"
#include "effects/FxChannel.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "workspace/AppControls.h"

namespace {

constexpr double kDropdownCommitDelay = 0.5;

}  // namespace

FxChannel* Effects::CurrentChannel() const {
    if (i < 0 || i >= static_cast<int>(channels.size())) return nullptr;
    return channels[static_cast<size_t>(i)];
}

UndoRedo::Function Effects::Op(std::string name, std::function<void(const std::string&)> call) {
    return {"Effects::" + std::move(name), std::move(call)};
}

void Effects::Push(UndoRedo::Function f, std::string before, std::string after) {
    if (gc) gc->UndoPush(std::move(f), std::move(before), std::move(after));
}

void Effects::PU_Slider(int row) {
    if (row < 0 || row >= static_cast<int>(sliders.size())) return;
    const EffectControl& c = EffectControls()[static_cast<size_t>(row)];
    FxChannel* ch = CurrentChannel();
    engine::Slider* s = sliders[static_cast<size_t>(row)];
    if (!c.undoName || !ch || !s || !gc) return;
    const float value = s->Value();
    float& baseline = ch->baselines[static_cast<size_t>(row)];
    Push(Op(std::string("UR_") + c.undoName, [this, row](const std::string& arg) { UR_Slider(row, arg); }),
         engine::FormatGeneral(baseline), engine::FormatGeneral(value));
    baseline = value;
}

void Effects::UR_Slider(int row, const std::string& arg) {
    if (row < 0 || row >= static_cast<int>(sliders.size())) return;
    const EffectControl& c = EffectControls()[static_cast<size_t>(row)];
    engine::Slider* s = sliders[static_cast<size_t>(row)];
    auto v = engine::ParseDecimal(arg);
    if (!s) return;
    if (!v) {
        engine::Log::Error(std::string("Effects::UR_") + (c.undoName ? c.undoName : "?") + ": \"" + arg +
                           "\" is no number");
        return;
    }
    s->SetValue(*v);
    if (FxChannel* ch = CurrentChannel(); ch && c.undoName) ch->baselines[static_cast<size_t>(row)] = s->Value();
}

void Effects::PitchReset() {
    if (!pitchSlider) return;
    pitchSlider->SetValue(1.0);
    PU_Slider(FindEffectControl("Pitch"));
}

// --- the dropdowns' delayed commits ---

namespace {

// The applier's shared part: the dropdown to `arg`, read as a whole number; false when it is none.
bool SetDropdownFromText(engine::Dropdown* d, const std::string& arg, const char* name) {
    auto v = engine::ParseInt(arg);
    if (!v) {
        engine::Log::Error(std::string("Effects::") + name + ": \"" + arg + "\" is no option number");
        return false;
    }
    if (d) d->SetValue(*v);
    return d != nullptr;
}

}  // namespace

void Effects::PU_ChangeFxChannelHelper() { StartRoutine(PU_ChangeFxChannel()); }
void Effects::PU_SetPageHelper() { StartRoutine(PU_SetPage()); }
void Effects::PU_SelectReverbPresetHelper() { StartRoutine(PU_SelectReverbPreset()); }

engine::Routine Effects::PU_ChangeFxChannel() {
    co_await engine::WaitSeconds{kDropdownCommitDelay};
    if (!gc || !channelChoice) co_return;
    const int now = channelChoice->Value();
    Push(Op("UR_ChangeFxChannel", [this](const std::string& arg) { UR_ChangeFxChannel(arg); }),
         std::to_string(beforeChannel), std::to_string(now));
    beforeChannel = now;
}

engine::Routine Effects::PU_SetPage() {
    co_await engine::WaitSeconds{kDropdownCommitDelay};
    if (!gc || !effectsChoice) co_return;
    const int now = effectsChoice->Value();
    Push(Op("UR_SetPage", [this](const std::string& arg) { UR_SetPage(arg); }), std::to_string(beforePage),
         std::to_string(now));
    beforePage = now;
}

engine::Routine Effects::PU_SelectReverbPreset() {
    co_await engine::WaitSeconds{kDropdownCommitDelay};
    // The channel current now, which need not be the one current at the choice.
    FxChannel* ch = CurrentChannel();
    if (!gc || !reverbDropDown || !ch) co_return;
    const int now = reverbDropDown->Value();
    Push(Op("UR_SelectReverbPreset", [this](const std::string& arg) { UR_SelectReverbPreset(arg); }),
         std::to_string(ch->beforeReverbDropdown), std::to_string(now));
    ch->beforeReverbDropdown = now;
}

void Effects::UR_ChangeFxChannel(const std::string& arg) {
    if (SetDropdownFromText(channelChoice, arg, "UR_ChangeFxChannel")) beforeChannel = channelChoice->Value();
}

void Effects::UR_SetPage(const std::string& arg) {
    if (SetDropdownFromText(effectsChoice, arg, "UR_SetPage")) beforePage = effectsChoice->Value();
}

void Effects::UR_SelectReverbPreset(const std::string& arg) {
    if (!SetDropdownFromText(reverbDropDown, arg, "UR_SelectReverbPreset")) return;
    if (FxChannel* ch = CurrentChannel()) ch->beforeReverbDropdown = reverbDropDown->Value();
}
