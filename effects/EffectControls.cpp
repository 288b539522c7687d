#include "effects/EffectControls.h"

#include "effects/Effects.h"
#include "effects/FxChannel.h"

namespace {

using E = Effects;

// Ranges and starting values as the screen shows them; the reset values are the channel's
// neutral settings (a transparent strip).
const std::array<EffectControl, kEffectControlCount> kControls{{
    // slider, setter, parameter, object, label, min, max, start, whole, shown, decimals, file, snapshot, reset,
    // reset only with the autotune, baseline, undo name, random kind, its step, random top
    {&E::distSlider, &E::Distortion, "distortionLevel", "Distortion", "Distortion",
     0, 1, 0, false, 2, 2, 0, 0, 0.0f, false,
     &FxChannel::beforeDistortion, "Distortion", 0, 0, 0.5f},
    {&E::lowCutoffSlider, &E::LowpassCutoff, "lowpassCutoffFreq", "Lowpass Cutoff", "LP Hz",
     10, 22000, 20000, false, 0, 2, 1, 1, 20000.0f, false,
     &FxChannel::beforeLowpassCutoff, "LowpassCutoff", 1, 0, std::nullopt},
    {&E::lowResSlider, &E::LowpassResonance, "lowpassResonance", "Lowpass Resonance", "LP Q",
     1, 10, 1, false, 2, 2, 2, 2, 1.0f, false,
     &FxChannel::beforeLowRes, "LowpassResonance", 1, 1, std::nullopt},
    {&E::highCutoffSlider, &E::HighpassCutoff, "highpassCutoffFreq", "Highpass Cutoff", "HP Hz",
     10, 22000, 10, false, 0, 2, 3, -1, 10.0f, false,
     &FxChannel::beforeHighCutoff, "HighpassCutoff", 2, 0, std::nullopt},
    {&E::highResSlider, &E::HighpassResonance, "highpassResonance", "Highpass Resonance", "HP Q",
     1, 10, 1, false, 2, 2, 4, -1, 1.0f, false,
     &FxChannel::beforeHighRes, "HighpassResonance", 2, 1, std::nullopt},
    {&E::flangeWetSlider, &E::FlangeWet, "flangeWetMix", "Flange Wet", "Flg wet",
     0, 1, 0, false, 2, 2, 5, 3, 0.0f, false,
     &FxChannel::beforeFlangeWet, "FlangeWet", 3, 0, std::nullopt},
    {&E::flangeDrySlider, &E::FlangeDry, "flangeDryMix", "Flange Dry", "Flg dry",
     0, 1, 1, false, 2, 2, 6, 4, 1.0f, false,
     &FxChannel::beforeFlangeDry, "FlangeDry", 3, 1, std::nullopt},
    {&E::flangeDepthSlider, &E::FlangeDepth, "flangeDepth", "Flange Depth", "Flg depth",
     0.01f, 1, 0.01f, false, 2, 2, 7, 6, std::nullopt, false,
     &FxChannel::beforeFlangeDepth, "FlangeDepth", 3, 3, std::nullopt},
    {&E::flangeRateSlider, &E::FlangeRate, "flangeRate", "Flange Rate", "Flg Hz",
     0, 20, 0, false, 2, 3, 8, 5, std::nullopt, false,
     &FxChannel::beforeFlangeRate, "FlangeRate", 3, 2, std::nullopt},
    {&E::echoWetSlider, &E::EchoWet, "echoWetMix", "Echo Wet", "Echo wet",
     0, 1, 0, false, 2, 2, 9, 7, 0.0f, false,
     &FxChannel::beforeEchoWet, "EchoWet", 4, 0, std::nullopt},
    {&E::echoDrySlider, &E::EchoDry, "echoDryMix", "Echo Dry", "Echo dry",
     0, 1, 1, false, 2, 2, 10, 8, 1.0f, false,
     &FxChannel::beforeEchoDry, "EchoDry", 4, 1, std::nullopt},
    {&E::echoDelaySlider, &E::EchoDelay, "echoDelay", "Echo Delay", "Echo ms",
     10, 5000, 500, false, 0, 3, 11, 9, std::nullopt, false,
     &FxChannel::beforeEchoDelay, "EchoDelay", 4, 2, std::nullopt},
    {&E::echoDecaySlider, &E::EchoDecay, "echoDecay", "Echo Decay", "Echo decay",
     0, 1, 0, false, 2, 2, 12, 10, std::nullopt, false,
     &FxChannel::beforeEchoDecay, "EchoDecay", 4, 3, std::nullopt},
    {&E::chorusWetSlider, &E::ChorusWet, "chorusWetMix1", "Chorus Wet", "Cho wet",
     0, 1, 0, false, 2, 2, 13, 11, 0.0f, false,
     &FxChannel::beforeChorusWet, "ChorusWet", 5, 0, std::nullopt},
    {&E::chorusDrySlider, &E::ChorusDry, "chorusDryMix", "Chorus Dry", "Cho dry",
     0, 1, 1, false, 2, 2, 14, 12, 1.0f, false,
     &FxChannel::beforeChorusDry, "ChorusDry", 5, 1, std::nullopt},
    {&E::chorusDepthSlider, &E::ChorusDepth, "chorusDepth", "Chorus Depth", "Cho depth",
     0, 1, 0.03f, false, 2, 2, 15, 14, std::nullopt, false,
     &FxChannel::beforeChorusDepth, "ChorusDepth", 5, 4, std::nullopt},
    {&E::chorusDelaySlider, &E::ChorusDelay, "chorusDelay", "Chorus Delay", "Cho ms",
     0.1f, 100, 40, false, 1, 3, 16, 15, std::nullopt, false,
     &FxChannel::beforeChorusDelay, "ChorusDelay", 5, 3, std::nullopt},
    {&E::chorusRateSlider, &E::ChorusRate, "chorusRate", "Chorus Rate", "Cho Hz",
     0, 20, 0.8f, false, 2, 3, 17, 13, std::nullopt, false,
     &FxChannel::beforeChorusRate, "ChorusRate", 5, 2, std::nullopt},
    {&E::chorusFbackSlider, &E::ChorusFeedback, "chorusFeedback", "Chorus Feedback", "Cho fb",
     -1, 1, 0.03f, false, 2, 2, 18, -1, std::nullopt, false,
     &FxChannel::beforeChorusFback, "ChorusFeedback", -1, 0, std::nullopt},
    {&E::volumeSlider, &E::Volume, "volume", "Volume", "Volume dB",
     -80, 20, 0, false, 1, 2, 20, 17, 0.0f, false,
     &FxChannel::beforeVolume, "Volume", -1, 0, std::nullopt},
    {&E::pitchSlider, &E::Pitch, "pitch", "Pitch", "Row pitch",
     0.5f, 2, 1, false, 2, 3, 21, 18, 1.0f, false,
     &FxChannel::beforePitch, "Pitch", 7, 0, std::nullopt},
    {&E::autoWetSlider, &E::AutotuneWet, nullptr, "Autotune Wet", "Strength",
     0, 1, 1, false, 2, 2, -1, -1, 1.0f, true,
     nullptr, nullptr, 8, 2, std::nullopt},
    {&E::autoFFTSlider, &E::AutotuneFFT, nullptr, "Autotune FFT", "FFT size",
     256, 8192, 4096, true, 0, 0, -1, -1, 4096.0f, true,
     nullptr, nullptr, 8, 3, std::nullopt},
    {&E::autoOverlapSlider, &E::AutotuneOverlap, nullptr, "Autotune Overlap", "Overlap",
     1, 32, 4, true, 0, 0, -1, -1, std::nullopt, false,
     nullptr, nullptr, -1, 0, std::nullopt},
}};

}  // namespace

const std::array<EffectControl, kEffectControlCount>& EffectControls() { return kControls; }

const EffectControl* FindEffectControl(engine::Slider* Effects::*slider) {
    for (const EffectControl& c : kControls)
        if (c.slider == slider) return &c;
    return nullptr;
}
