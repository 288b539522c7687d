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
    if (i < 0 || i >= static_cast<int>(channels.size()) || !channels[static_cast<size_t>(i)] ||
        !channels[static_cast<size_t>(i)]->channel)
        return nullptr;
    return &channels[static_cast<size_t>(i)]->channel->Mixer();
}

void Effects::Write(const char* name, float level) {
    if (!fxOn) return;
    if (engine::AudioMixer* m = CurrentMixer()) m->SetFloat(name, level);
}

void Effects::Distortion(float level) { Write("distortionLevel", level); }
void Effects::LowpassCutoff(float level) { Write("lowpassCutoffFreq", level); }
void Effects::LowpassResonance(float level) { Write("lowpassResonance", level); }
void Effects::HighpassCutoff(float level) { Write("highpassCutoffFreq", level); }
void Effects::HighpassResonance(float level) { Write("highpassResonance", level); }
void Effects::FlangeWet(float level) { Write("flangeWetMix", level); }
void Effects::FlangeDry(float level) { Write("flangeDryMix", level); }
void Effects::FlangeDepth(float level) { Write("flangeDepth", level); }
void Effects::FlangeRate(float level) { Write("flangeRate", level); }
void Effects::EchoWet(float level) { Write("echoWetMix", level); }
void Effects::EchoDry(float level) { Write("echoDryMix", level); }
void Effects::EchoDelay(float level) { Write("echoDelay", level); }
void Effects::EchoDecay(float level) { Write("echoDecay", level); }
void Effects::ChorusWet(float level) {
    Write("chorusWetMix1", level);
    Write("chorusWetMix2", level);
}
void Effects::ChorusDry(float level) { Write("chorusDryMix", level); }
void Effects::ChorusDepth(float level) { Write("chorusDepth", level); }
void Effects::ChorusDelay(float level) { Write("chorusDelay", level); }
void Effects::ChorusRate(float level) { Write("chorusRate", level); }
void Effects::ChorusFeedback(float level) { Write("chorusFeedback", level); }
void Effects::Volume(float level) { Write("volume", level); }
void Effects::Pitch(float level) { Write("pitch", level); }
// The autotune controller reads the wet slider itself.
void Effects::AutotuneWet(float) {}
void Effects::AutotuneFFT(float level) { Write("autoFFT", level); }
void Effects::AutotuneOverlap(float level) { Write("autoOverlap", level); }

void Effects::ChangeFxChannel(int x) {
    i = x;
    fxOn = false;
    if (engine::AudioMixer* m = CurrentMixer()) {
        // Read back in the order of the project file's FX section (the table's order); the gate
        // keeps the setters from writing the values they are shown.
        for (const EffectControl& c : EffectControls())
            if (c.parameter)
                if (auto v = m->GetFloat(c.parameter)) SetSlider(this->*c.slider, *v);
    }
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
