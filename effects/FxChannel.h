#pragma once
// One FX channel of the effects rack: its mixer group (the mixer that owns it carries the
// channel's named effect parameters), its reverb preset and the undo baselines of its controls.

#include <vector>

#include "effects/EffectControls.h"
#include "engine/core/Component.h"

namespace engine {
class AudioMixerGroup;
}

class FxChannel : public engine::Component {
public:
    FxChannel() {
        for (const EffectControl& c : EffectControls()) baselines.push_back(c.start);
        BindControlNames(*this);
    }

    engine::AudioMixerGroup* channel = nullptr;
    int reverbNum = 0;
    // The undo baseline of each control, by its row of the control table: the value its next
    // entry records as its before text. Controls without a commit keep theirs unused.
    std::vector<float> baselines;
    int beforeReverbDropdown = 0;

    // Names of the baselines that callers name.
    RowName<float> beforeDistortion, beforeVolume, beforePitch, beforeLowpassCutoff, beforeLowRes, beforeHighCutoff,
        beforeHighRes, beforeFlangeWet, beforeFlangeDry, beforeFlangeRate, beforeFlangeDepth, beforeEchoWet,
        beforeEchoDry, beforeEchoDelay, beforeEchoDecay, beforeChorusWet, beforeChorusDry, beforeChorusDelay,
        beforeChorusDepth, beforeChorusFback, beforeChorusRate;
};
