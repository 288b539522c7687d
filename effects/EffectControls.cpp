#include "effects/EffectControls.h"

#include "effects/Effects.h"

namespace {

using E = Effects;

// Ranges and starting values as the screen shows them; the reset values are the channel's
// neutral settings (a transparent strip).
const std::array<EffectControl, kEffectControlCount> kControls{{
    // slider, setter, parameter, object, label, min, max, start, whole, shown, decimals, file, snapshot, reset
    {&E::distSlider, &E::Distortion, "distortionLevel", "Distortion", "Distortion", 0, 1, 0, false, 2, 2, 0, 0, 0.0f},
    {&E::lowCutoffSlider, &E::LowpassCutoff, "lowpassCutoffFreq", "Lowpass Cutoff", "LP Hz", 10, 22000, 20000, false, 0,
     2, 1, 1, 20000.0f},
    {&E::lowResSlider, &E::LowpassResonance, "lowpassResonance", "Lowpass Resonance", "LP Q", 1, 10, 1, false, 2, 2, 2, 2,
     1.0f},
    {&E::highCutoffSlider, &E::HighpassCutoff, "highpassCutoffFreq", "Highpass Cutoff", "HP Hz", 10, 22000, 10, false, 0,
     2, 3, -1, 10.0f},
    {&E::highResSlider, &E::HighpassResonance, "highpassResonance", "Highpass Resonance", "HP Q", 1, 10, 1, false, 2, 2,
     4, -1, 1.0f},
    {&E::flangeWetSlider, &E::FlangeWet, "flangeWetMix", "Flange Wet", "Flg wet", 0, 1, 0, false, 2, 2, 5, 3, 0.0f},
    {&E::flangeDrySlider, &E::FlangeDry, "flangeDryMix", "Flange Dry", "Flg dry", 0, 1, 1, false, 2, 2, 6, 4, 1.0f},
    {&E::flangeDepthSlider, &E::FlangeDepth, "flangeDepth", "Flange Depth", "Flg depth", 0.01f, 1, 0.01f, false, 2, 2, 7,
     6, std::nullopt},
    {&E::flangeRateSlider, &E::FlangeRate, "flangeRate", "Flange Rate", "Flg Hz", 0, 20, 0, false, 2, 3, 8, 5,
     std::nullopt},
    {&E::echoWetSlider, &E::EchoWet, "echoWetMix", "Echo Wet", "Echo wet", 0, 1, 0, false, 2, 2, 9, 7, 0.0f},
    {&E::echoDrySlider, &E::EchoDry, "echoDryMix", "Echo Dry", "Echo dry", 0, 1, 1, false, 2, 2, 10, 8, 1.0f},
    {&E::echoDelaySlider, &E::EchoDelay, "echoDelay", "Echo Delay", "Echo ms", 10, 5000, 500, false, 0, 3, 11, 9,
     std::nullopt},
    {&E::echoDecaySlider, &E::EchoDecay, "echoDecay", "Echo Decay", "Echo decay", 0, 1, 0, false, 2, 2, 12, 10,
     std::nullopt},
    {&E::chorusWetSlider, &E::ChorusWet, "chorusWetMix1", "Chorus Wet", "Cho wet", 0, 1, 0, false, 2, 2, 13, 11, 0.0f},
    {&E::chorusDrySlider, &E::ChorusDry, "chorusDryMix", "Chorus Dry", "Cho dry", 0, 1, 1, false, 2, 2, 14, 12, 1.0f},
    {&E::chorusDepthSlider, &E::ChorusDepth, "chorusDepth", "Chorus Depth", "Cho depth", 0, 1, 0.03f, false, 2, 2, 15, 14,
     std::nullopt},
    {&E::chorusDelaySlider, &E::ChorusDelay, "chorusDelay", "Chorus Delay", "Cho ms", 0.1f, 100, 40, false, 1, 3, 16, 15,
     std::nullopt},
    {&E::chorusRateSlider, &E::ChorusRate, "chorusRate", "Chorus Rate", "Cho Hz", 0, 20, 0.8f, false, 2, 3, 17, 13,
     std::nullopt},
    {&E::chorusFbackSlider, &E::ChorusFeedback, "chorusFeedback", "Chorus Feedback", "Cho fb", -1, 1, 0.03f, false, 2, 2,
     18, -1, std::nullopt},
    {&E::volumeSlider, &E::Volume, "volume", "Volume", "Volume dB", -80, 20, 0, false, 1, 2, 20, 17, 0.0f},
    {&E::pitchSlider, &E::Pitch, "pitch", "Pitch", "Pitch", 0.5f, 2, 1, false, 2, 3, 21, 18, 1.0f},
    {&E::autoWetSlider, &E::AutotuneWet, nullptr, "Autotune Wet", "Strength", 0, 1, 1, false, 2, 2, -1, -1, 1.0f, true},
    {&E::autoFFTSlider, &E::AutotuneFFT, nullptr, "Autotune FFT", "FFT size", 256, 8192, 4096, true, 0, 0, -1, -1,
     4096.0f, true},
    {&E::autoOverlapSlider, &E::AutotuneOverlap, nullptr, "Autotune Overlap", "Overlap", 1, 32, 4, true, 0, 0, -1, -1,
     std::nullopt},
}};

}  // namespace

const std::array<EffectControl, kEffectControlCount>& EffectControls() { return kControls; }

const EffectControl* FindEffectControl(engine::Slider* Effects::*slider) {
    for (const EffectControl& c : kControls)
        if (c.slider == slider) return &c;
    return nullptr;
}
