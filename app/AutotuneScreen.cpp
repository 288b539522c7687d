// The live autotune: its own mixer (a channel strip on the master, whose pitch shifter is the
// corrector), the source that plays through it, the controller, and the key and scale controls
// on the rack's autotune page.

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "effects/AutotuneScale.h"
#include "effects/Effects.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/dsp/ChannelStrip.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "recording/Template.h"

namespace screen {

void BuildAutotune(engine::Runtime& rt, engine::AudioEngine& audio, Screen& s) {
    Effects& fx = *s.fx;
    engine::AudioMixer& mixer = audio.CreateMixer("Autotune");
    mixer.Master().AddEffect<engine::ChannelStrip>();

    engine::Object& object = rt.CreateObject("Autotune");
    engine::AudioSource& aud = object.AddComponent<engine::AudioSource>();
    aud.SetOutputGroup(&mixer.Master());
    Template& autotune = object.AddComponent<Template>();
    autotune.mix = &mixer;
    autotune.aud = &aud;

    // Under the strength, analysis size and overlap sliders of the autotune page.
    engine::Object& page = *fx.pages.back();
    Label(page, "Autotune Key Label", {10, 160, 130, 36}, "Key");
    engine::Dropdown& key = engine::MakeDropdown(
        page, "Autotune Key", {150, 160, 270, 36},
        {"None", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"});
    Label(page, "Autotune Scale Label", {10, 110, 130, 36}, "Scale");
    engine::Dropdown& scale = engine::MakeDropdown(page, "Autotune Scale", {150, 110, 270, 36}, {"None", "Major", "Minor"});
    // The rack hands the controller the allowed notes of the chosen key and scale.
    fx.autoKey = &key;
    fx.autoScale = &scale;
    fx.autotune = &autotune;
    autotune.fx = {&key, &scale, fx.autoWetSlider};
    key.OnValueChanged().AddListener([&fx](int) { fx.AutotuneScale(); });
    scale.OnValueChanged().AddListener([&fx](int) { fx.AutotuneScale(); });

    // The analysis settings reach the corrector as well as the current channel.
    mixer.SetFloat("autoFFT", fx.autoFFTSlider->Value());
    mixer.SetFloat("autoOverlap", fx.autoOverlapSlider->Value());
    fx.autoFFTSlider->OnValueChanged().AddListener([&mixer](float v) { mixer.SetFloat("autoFFT", v); });
    fx.autoOverlapSlider->OnValueChanged().AddListener([&mixer](float v) { mixer.SetFloat("autoOverlap", v); });
    s.autotune = &autotune;
}

}  // namespace screen
