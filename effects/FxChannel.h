#pragma once
// One FX channel of the effects rack: its mixer group (the mixer that owns it carries the
// channel's named effect parameters), its reverb preset and the undo baselines of its controls.

#include "engine/core/Component.h"

namespace engine {
class AudioMixerGroup;
}

class FxChannel : public engine::Component {
public:
    engine::AudioMixerGroup* channel = nullptr;
    int reverbNum = 0;
    float beforeDistortion = 0;
    float beforeVolume = 0;
    float beforePitch = 1;
    float beforeLowpassCutoff = 20000;
    float beforeLowRes = 1;
    float beforeHighCutoff = 10;
    float beforeHighRes = 1;
    float beforeFlangeWet = 0;
    float beforeFlangeDry = 1;
    float beforeFlangeRate = 0;
    float beforeFlangeDepth = 0.01f;
    float beforeEchoWet = 0;
    float beforeEchoDry = 1;
    float beforeEchoDelay = 500;
    float beforeEchoDecay = 0;
    float beforeChorusWet = 0;
    float beforeChorusDry = 1;
    float beforeChorusDelay = 40;
    float beforeChorusDepth = 0.03f;
    float beforeChorusFback = 0.03f;
    float beforeChorusRate = 0.8f;
    int beforeReverbDropdown = 0;
};
