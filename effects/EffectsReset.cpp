// The edits that change many controls at once: the reset of the current channel, the reset of
// every channel and the random effect, plus the autotune's key and scale. They change effects
// by setting controls, whose notifications reach the setters and the mixer.

#include <algorithm>

#include "effects/EffectControls.h"
#include "effects/Effects.h"
#include "effects/FxChannel.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

void Effects::AutotuneScale() {
    if (!autotune || !autoKey || !autoScale) return;
    const int key = autoKey->Value();
    const int scale = autoScale->Value();
    // With no key or no scale the controller keeps its list and stops using it.
    if (key == 0 || scale == 0) return;
    if (scale != 1 && scale != 2) return;
    autotune->SetGlobalList(CalculatePitchList(key - 1, scale == 1 ? major : minor));
}

void Effects::ResetControls(bool callSetters) {
    const std::span<const EffectControl> table = EffectControls();
    for (size_t k = 0; k < table.size(); ++k) {
        const EffectControl& c = table[k];
        if (!c.reset || (c.resetNeedsAutotune && !autotune)) continue;
        engine::Slider* s = sliders[k];
        if (!s) continue;
        s->SetValue(*c.reset);
        if (callSetters) SetControl(static_cast<int>(k), *c.reset);
    }
    if (reverbDropDown) reverbDropDown->SetValue(0);
    if (callSetters) SelectReverbPreset(0);
    if (autotune) {
        if (autoKey) autoKey->SetValue(0);
        if (autoScale) autoScale->SetValue(0);
    }
}

void Effects::ResetEffect() {
    const std::string before = UndoSnapshot();
    ResetControls(true);
    if (gc)
        Push(Op("String2Effects", [this](const std::string& arg) { String2Effects(arg); }), before, UndoSnapshot());
}

void Effects::VerifyResetAll(bool open) {
    if (areYouSure) areYouSure->SetActive(open);
}

void Effects::ResetAllEffects() {
    // The controls first: their notifications write the current channel.
    ResetControls(false);
    // Then every channel directly, so channels that are not current get their reset values too.
    const int remembered = i;
    const std::span<const EffectControl> table = EffectControls();
    for (size_t k = 0; k < channels.size(); ++k) {
        i = static_cast<int>(k);
        for (size_t row = 0; row < table.size(); ++row)
            if (table[row].reset && (!table[row].resetNeedsAutotune || autotune))
                SetControl(static_cast<int>(row), *table[row].reset);
        SelectReverbPreset(0);
    }
    i = remembered;
    if (areYouSure) areYouSure->SetActive(false);
}

void Effects::RandomEffect() {
    const std::string before = UndoSnapshot();
    engine::Random& random = engine::Random::Shared();
    const int changes = random.Range(1, 5);
    const int kinds = autotune ? kRandomKinds : kRandomAutotuneKind;
    for (int n = 0; n < changes; ++n) {
        const int kind = random.Range(0, kinds);
        if (kind == kRandomReverbKind) {
            ReverbNavigate(2);
            continue;
        }
        if (kind == kRandomAutotuneKind) {
            // Each notification recomputes the allowed notes.
            if (autoKey) autoKey->SetValue(random.Range(0, autoKey->OptionCount()));
            if (autoScale) autoScale->SetValue(random.Range(0, autoScale->OptionCount()));
        }
        const std::span<const EffectControl> table = EffectControls();
        std::vector<size_t> group;
        for (size_t row = 0; row < table.size(); ++row)
            if (table[row].randomKind == kind) group.push_back(row);
        std::sort(group.begin(), group.end(),
                  [&table](size_t a, size_t b) { return table[a].randomStep < table[b].randomStep; });
        for (size_t row : group) {
            const EffectControl& c = table[row];
            engine::Slider* s = sliders[row];
            if (!s) continue;
            // A control with a top of its own draws from 0 up to it, whatever its range.
            const float lo = c.randomMax ? 0.0f : s->MinValue();
            const float hi = c.randomMax ? *c.randomMax : s->MaxValue();
            s->SetValue(random.Range(lo, hi));
        }
    }
    if (gc)
        Push(Op("String2Effects", [this](const std::string& arg) { String2Effects(arg); }), before, UndoSnapshot());
}
