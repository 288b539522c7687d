// The live autotune: its own mixer (a channel strip on the master, whose pitch shifter is the
// corrector), the source that plays through it, the controller, and the key and scale controls
// on the rack's autotune page. Then the autotune screen, a work-area window: a voice take
// recorded from the microphone loops through the corrector; it can be cut, exported and shared.
// Beside it the sing-along staff.

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "app/WorkArea.h"
#include "effects/AutotuneScale.h"
#include "effects/Effects.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/dsp/ChannelStrip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "recording/AutotuneRecord.h"
#include "recording/SampleUse.h"
#include "recording/Template.h"
#include "recording/Velkor.h"
#include "timeline/ClipSources.h"
#include "recording/WaveFormDraw.h"
#include "shell/GlobalControls.h"
#include "workspace/WindowController.h"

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

void BuildAutotuneWindow(engine::Runtime& rt, WorkArea& area, Screen& s) {
    (void)rt;
    const engine::Rect shown{330, 200, 1260, 640};
    auto window = area.AddWindow({"Autotune Window", "Autotune", {shown.x, shown.y, shown.w, shown.h + kTitleBarHeight},
                                  "REC records your voice from the microphone (Stop ends the take, at most "
                                  "599 seconds); the take is saved as \"Autotune\" in the Recordings folder, over "
                                  "the last one, and loops through the autotune, which moves it onto the key and "
                                  "scale of the effects' Autotune page. The sliders under the picture set where "
                                  "the loop starts and ends and where it plays; Trim keeps only that part, Remove "
                                  "silence cuts the quiet ends. Share plays the take once through the autotune, "
                                  "saves what you hear as \"Autotune\" and shares that file. Gain sets how loud "
                                  "the microphone is recorded. Take to Timeline lists the take in the "
                                  "Timeline window's clip list.\n"
                                  "Sing along: press its button and sing; it shows the note you sing on the staff."});
    engine::Object& content = window.content;
    AutotuneRecord& at = window.controller.GetObject().AddComponent<AutotuneRecord>();
    at.recorder = s.recorder;
    at.gc = s.gc;
    at.currentAsrc = s.autotune ? s.autotune->aud : nullptr;

    const float left = 20, wide = 840;
    Label(content, "Autotune Title", {left, 580, 400, 44}, "Autotune", 30);
    at.info = &Label(content, "Autotune Info", {left, 530, wide, 40}, "", 22, kDim);
    at.time = &Label(content, "Autotune Time", {left, 480, wide, 44}, "0:00", 28);
    // Offers the take to the timeline's clip list (wired when the timeline is built).
    engine::Button& toTimeline =
        engine::MakeButton(content, "Autotune To Timeline", {left + wide - 280, 584, 280, 44}, "Take to Timeline");
    RecordToTimeline& offer = toTimeline.GetObject().AddComponent<RecordToTimeline>();
    offer.recordAudio = at.currentAsrc;
    toTimeline.OnClick().AddListener([&offer] { offer.TimelineImport(); });
    s.autotuneToTimeline = &offer;

    engine::Button& rec = engine::MakeButton(content, "Autotune Record", {left, 390, 150, 64}, "REC");
    at.micRecordButton = &rec.GetObject();
    rec.OnClick().AddListener([&at] { at.MicStartStop(); });
    engine::Button& play = engine::MakeButton(content, "Autotune Play", {left + 160, 390, 150, 64}, "Play");
    at.playRecordingButton = &play.GetObject();
    play.OnClick().AddListener([&at] { at.PlayStopRecording(); });
    engine::Button& share = engine::MakeButton(content, "Autotune Share", {left + 320, 390, 150, 64}, "Share take");
    at.shareButton = &share.GetObject();
    share.OnClick().AddListener([&at] { at.ShareButton(); });
    share.GetObject().SetActive(false);  // shown once there is a take
    engine::Button& trim = engine::MakeButton(content, "Autotune Trim", {left + 480, 390, 150, 64}, "Trim take");
    at.trimButton = &trim.GetObject();
    trim.OnClick().AddListener([&at] { at.TrimClip(); });
    trim.GetObject().SetActive(false);
    for (engine::Button* b : {&share, &trim})
        if (auto* label = b->GetObject().GetComponentInChildren<engine::Text>()) label->SetFontSize(22);
    engine::Button& silence = engine::MakeButton(content, "Remove Silence", {left + 640, 390, 200, 64}, "Remove silence");
    silence.OnClick().AddListener([&at] { at.RemoveSilenceFromEnds(); });
    if (auto* label = silence.GetObject().GetComponentInChildren<engine::Text>()) label->SetFontSize(20);

    // The waveform view with the play head above it and the crop sliders below.
    // Before the first take it shows the picture's gray ground.
    engine::Image& view = engine::MakeImage(content, "Autotune Waveform", {left, 190, wide, 150}, engine::Color::White());
    view.SetPicture(std::make_shared<engine::Picture>(waveform::MakePicture({}, 1), "Waveform"));
    WaveFormDraw& draw = view.GetObject().AddComponent<WaveFormDraw>();
    draw.image = &view;
    // No source: the screen puts the take on `currentAsrc` itself, as the one it loops.
    at.wfDraw = &draw;
    auto slider = [&](const std::string& name, const std::string& label, float y) -> engine::Slider& {
        Label(content, name + " Label", {left, y, 150, 30}, label, 18, kDim);
        return engine::MakeSlider(content, name, {left + 160, y, wide - 160, 30}, 0, 1, 0, true);
    };
    at.playbackSli = &slider("Autotune Position", "Play head", 346);
    at.leftcropSli = &slider("Autotune Crop Start", "Loop start", 150);
    at.rightcropSli = &slider("Autotune Crop End", "Loop end", 112);
    at.rightcropSli->SetValue(1);
    draw.playbackSli = at.playbackSli;
    draw.leftcropSli = at.leftcropSli;
    draw.rightcropSli = at.rightcropSli;
    at.playbackSli->OnPress().AddListener([&at] { at.PlayHeadPointerDown(); });
    at.playbackSli->OnRelease().AddListener([&at](float) { at.PlayHeadPointerUp(); });
    at.playbackSli->OnValueChanged().AddListener([&at](float) { at.PlayHeadPositionChange(); });

    engine::Slider& gain = ValueSlider(content, "Autotune Gain", {left, 40, 520, 40}, "Gain", 0, 1,
                                       s.recorder ? s.recorder->outputVol : 0.65f, false);
    gain.OnValueChanged().AddListener([&at](float v) { at.OutputVolumeChange(v); });

    // The sing-along staff on the right.
    const engine::Rect singRect{shown.w - 380, 10, 370, shown.h - 20};
    engine::Object& sing = Panel(content, "Sing Along", singRect);
    sampleUse& display = sing.AddComponent<sampleUse>();
    display.panel = &sing;
    engine::Image& staff = engine::MakeImage(sing, "Staff", {0, 0, 100, 100});
    staff.SetPicture(LoadIcon("Staff"));
    engine::Image& note = engine::MakeImage(sing, "Note", {0, 0, 10, 10});
    note.SetPicture(LoadIcon("Note"));
    engine::Image& sharp = engine::MakeImage(sing, "Sharp Note", {0, 0, 10, 10});
    sharp.SetPicture(LoadIcon("SharpNote"));
    display.score = &staff.GetObject();
    display.noteGraph = &note.GetObject();
    display.noteSharpGraph = &sharp.GetObject();
    display.noteText = &Label(sing, "Sing Along Note", {220, singRect.h - 70, 150, 60}, "Note: -", 22);
    engine::Button& listen = engine::MakeButton(sing, "Sing Along Button", {10, singRect.h - 70, 200, 60},
                                                sampleUse::kStartText);
    if (auto* label = listen.GetObject().GetComponentInChildren<engine::Text>()) label->SetFontSize(16);
    display.button = &listen.GetObject();
    listen.OnClick().AddListener([&display] { display.StartStop(); });

    // The busy panel covers the screen while an export plays and is written.
    engine::Object& busy = Panel(content, "Autotune Exporting", {0, 0, shown.w, shown.h}, {0, 0, 0, 0.7f});
    Label(busy, "Autotune Exporting Text", {0, 280, shown.w, 80}, "Exporting...", 32)
        .SetAlignment(engine::TextAnchor::MiddleCenter);
    busy.SetActive(false);
    at.popUp = &busy;
    s.autotuneScreen = &at;
}

}  // namespace screen
