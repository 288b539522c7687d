/*
 * Connects one shared set of controls to the channel that `i` selects. A moved control goes
 * through SetControl and Write to that channel's mixer; ChangeFxChannel moves `i` and then runs
 * the other way, from the mixer to the controls. `fxOn` keeps the two directions apart: while it
 * is false, Write and SelectReverbPreset do nothing.
 */
#include "effects/Effects.h"

#include "effects/EffectControls.h"
#include "effects/FxChannel.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Random.h"
#include "engine/dsp/ReverbPresets.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

namespace {

void SetSlider(engine::Slider* s, float v) {
    if (s) s->SetValue(v);
}

}  // namespace

engine::AudioMixer* Effects::CurrentMixer() const {
    // A bad index, an empty slot and an FxChannel without its channel all end as null, so callers
    // need only test the result.
    if (i < 0 || i >= static_cast<int>(channels.size()) || !channels[static_cast<size_t>(i)] ||
        !channels[static_cast<size_t>(i)]->channel)
        return nullptr;
    return &channels[static_cast<size_t>(i)]->channel->Mixer();
}

void Effects::Write(const char* name, float level) {
    if (!fxOn) return;
    if (engine::AudioMixer* m = CurrentMixer()) m->SetFloat(name, level);
}

// `sliders` gets its full length before the names are bound, because they keep the addresses of
// its elements.
Effects::Effects() : sliders(EffectControls().size(), nullptr) { BindControlNames(*this); }

void Effects::SetControl(int row, float level) {
    const EffectControl& c = EffectControls()[static_cast<size_t>(row)];
    // The strength row has neither name and writes nothing; Chorus Wet sends its level to both
    // chorusWetMix1 and chorusWetMix2.
    if (const char* name = c.parameter ? c.parameter : c.writesOnly) Write(name, level);
    if (c.alsoWrites) Write(c.alsoWrites, level);
}

void Effects::ChangeFxChannel(int x) {
    i = x;
    fxOn = false;
    if (engine::AudioMixer* m = CurrentMixer()) {
        // Read back in the order of the project file's FX section (the table's order); the gate
        // keeps the setters from writing the values they are shown.
        const std::span<const EffectControl> table = EffectControls();
        for (size_t k = 0; k < table.size(); ++k)
            if (table[k].parameter)
                if (auto v = m->GetFloat(table[k].parameter)) SetSlider(sliders[k], *v);
    }
    // Done before the gate reopens, so showing the channel's preset number cannot load that preset
    // over the mixer's values.
    if (reverbDropDown && x >= 0 && x < static_cast<int>(channels.size()) && channels[static_cast<size_t>(x)])
        reverbDropDown->SetValue(channels[static_cast<size_t>(x)]->reverbNum);
    fxOn = true;
}

void Effects::SetPage(int selectNum) {
    if (selectNum < 0 || selectNum >= static_cast<int>(pages.size()) || !pages[static_cast<size_t>(selectNum)]) return;
    pages[static_cast<size_t>(selectNum)]->SetSiblingIndex(99);
}

void Effects::SelectReverbPreset(int x) {
    if (!fxOn) return;
    if (i >= 0 && i < static_cast<int>(channels.size()) && channels[static_cast<size_t>(i)])
        channels[static_cast<size_t>(i)]->reverbNum = x;
    float* fields[14] = {&dryLevel,    &room,        &roomHF,    &roomLF,      &decayTime,
                         &decayHFRatio, &reflectionsLevel, &reflectionsDelay, &reverbLevel, &reverbDelay,
                         &HFReference, &LFReference, &diffusion, &density};
    // An x outside the preset table leaves the fourteen fields as last loaded, perhaps for another
    // channel, and they are still written to the current mixer below.
    if (x >= 0 && x < engine::kReverbPresetCount) {
        const auto& row = engine::ReverbPresets()[static_cast<size_t>(x)].values;
        for (int k = 0; k < 14; ++k) *fields[k] = row[static_cast<size_t>(k)];
    }
    if (engine::AudioMixer* m = CurrentMixer())
        for (int k = 0; k < 14; ++k) m->SetFloat(engine::kReverbParamNames[static_cast<size_t>(k)], *fields[k]);
}

void Effects::ReverbNavigate(int x) {
    if (!reverbDropDown) return;
    int current = reverbDropDown->Value();
    // Option 27 closes the ring: previous from 0 gives 27, next from 27 gives 0.
    int last = kKeepReverbOption;
    int next = current;
    switch (x) {
        case 0: next = current <= 0 ? last : current - 1; break;
        case 1: next = current >= last ? 0 : current + 1; break;
        case 2: next = engine::Random::Shared().Range(0, last + 1); break;
        default: return;
    }
    reverbDropDown->SetValue(next);
}
