// The recording window: a work-area window named "Record" with the output-capture and
// microphone buttons, the list of recordings made since the start, the chosen one's waveform
// with its crop and position sliders, looped playback between the crop sliders, trim, the
// recording gain, share, and the recorder behind it. Its button on the dock bar shows the window.

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "app/WorkArea.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "library/FileBrowser_Core.h"
#include "recording/Record.h"
#include "recording/Velkor.h"
#include "recording/WaveFormDraw.h"
#include "sequencer/Kovra.h"
#include "shell/GlobalControls.h"
#include "timeline/ClipSources.h"
#include "workspace/WindowController.h"

namespace screen {

void BuildRecord(engine::Runtime& rt, WorkArea& area, Screen& s, const std::filesystem::path& dataFolder) {
    engine::Object& recorderObject = rt.CreateObject("Velkor");
    Velkor& recorder = recorderObject.AddComponent<Velkor>();
    recorder.dataFolder = dataFolder;
    s.recorder = &recorder;

    const engine::Rect shown{460, 110, 1000, 820};
    auto recordWindow = area.AddWindow({"Record", "Record", {shown.x, shown.y, shown.w, shown.h + kTitleBarHeight},
                                        "Record output records what the app plays; Record mic records the "
                                        "microphone. A second tap on the same button stops and saves the take "
                                        "as a WAV file in the Recordings folder (\"Audio Recording\" or \"Mic "
                                        "Recording\", with \" (1)\", \" (2)\" … when the name is taken). A take "
                                        "stops by itself after 598 seconds. The time shows how long it has run.\n"
                                        "The menu holds the takes made since the app started: Play plays the "
                                        "chosen one over and over, between the Crop start and Crop end sliders "
                                        "under its waveform; Position shows and moves the place it plays. Trim "
                                        "cuts the take to them and replaces its file. Rec gain sets the level "
                                        "of the next takes (0 to 1). Share hands the chosen take's file to the desktop."});
    WindowController& controller = recordWindow.controller;  // "Record", the window the others look for
    engine::Object& window = recordWindow.content;

    Record& rec = controller.GetObject().AddComponent<Record>();
    rec.gc = s.gc;
    rec.recorder = &recorder;
    rec.currentAsrc = &window.AddComponent<engine::AudioSource>();
    Label(window, "Title", {20, 760, 400, 44}, "Recordings", 30);
    rec.info = &Label(window, "Info", {20, 710, 960, 44}, "", 24, kDim);
    rec.audTime = &Label(window, "Time", {20, 660, 960, 44}, "0:00", 28);

    engine::Button& capture = engine::MakeButton(window, "Record Output", {20, 570, 300, 70}, "Record output");
    rec.recordButton = &capture.GetObject();
    capture.OnClick().AddListener([&rec] { rec.ListenerStartStop(); });
    engine::Button& mic = engine::MakeButton(window, "Record Mic", {340, 570, 300, 70}, "Record mic");
    rec.micButton = &mic.GetObject();
    mic.OnClick().AddListener([&rec] { rec.MicStartStop(); });
    // Offers the chosen take to the timeline's clip list (wired when the timeline is built).
    engine::Button& toTimeline = engine::MakeButton(window, "To Timeline", {680, 760, 300, 44}, "To Timeline");
    RecordToTimeline& offer = toTimeline.GetObject().AddComponent<RecordToTimeline>();
    offer.recordAudio = rec.currentAsrc;
    toTimeline.OnClick().AddListener([&offer] { offer.TimelineImport(); });
    s.toTimeline = &offer;
    engine::Button& share = engine::MakeButton(window, "Share", {660, 570, 320, 70}, "Share");
    share.OnClick().AddListener([&rec] { rec.Share(); });

    rec.recordDropdown = &engine::MakeDropdown(window, "Recording List", {20, 490, 620, 56}, {"Recordings"});
    rec.recordDropdown->OnValueChanged().AddListener([&rec](int v) { rec.DropdownChanged(v); });
    // Only the user's choice ends a running take; a take that arrives and is chosen does not.
    rec.recordDropdown->OnUserChanging().AddListener([&rec](int) { rec.UserChoosing(); });
    engine::Button& play = engine::MakeButton(window, "Play Recording", {660, 490, 150, 56}, "Play");
    rec.playButton = &play.GetObject();
    rec.playButtonText = play.GetObject().FindChild("Text")->GetComponent<engine::Text>();
    play.OnClick().AddListener([&rec] { rec.PlayStopRecording(); });
    engine::Button& trim = engine::MakeButton(window, "Trim", {830, 490, 150, 56}, "Trim");
    rec.trimButton = &trim.GetObject();
    trim.OnClick().AddListener([&rec] { rec.TrimClip(); });
    trim.GetObject().SetActive(false);

    // The chosen take's waveform, with the crop and position sliders under it. The sliders
    // count interleaved values (a 600 s stereo take has 52,920,000), so they are read as doubles.
    engine::Image& picture = engine::MakeImage(window, "Record Waveform", {20, 250, 960, 220}, engine::Color::White());
    WaveFormDraw& view = picture.GetObject().AddComponent<WaveFormDraw>();
    rec.wfDraw = &view;
    view.image = &picture;
    auto row = [&window](const std::string& name, const std::string& label, float y, double value) -> engine::Slider& {
        Label(window, name + " Label", {20, y, 130, 40}, label);
        return engine::MakeSlider(window, name, {160, y, 820, 40}, 0, 1, static_cast<float>(value));
    };
    rec.leftcropSli = view.leftcropSli = &row("Crop Start", "Crop start", 190, 0);
    rec.rightcropSli = view.rightcropSli = &row("Crop End", "Crop end", 140, 1);
    rec.playbackSli = view.playbackSli = &row("Position", "Position", 90, 0);
    rec.playbackSli->OnPress().AddListener([&rec] { rec.playbackTouchDown(); });
    rec.playbackSli->OnPreciseValueChanged().AddListener([&rec](double) { rec.sliderChange(); });
    rec.playbackSli->OnRelease().AddListener([&rec](float) { rec.playbackTouchUp(); });

    engine::Slider& gain = ValueSlider(window, "Recording Gain", {20, 20, 960, 40}, "Rec gain", 0, 1, recorder.outputVol, false);
    gain.OnValueChanged().AddListener([&rec](float v) { rec.OutputVolumeChange(v); });

    // The busy panel covers the window while a file is written.
    engine::Object& busy = Panel(window, "Saving", {0, 0, shown.w, shown.h}, {0, 0, 0, 0.7f});
    Label(busy, "Saving Text", {0, shown.h / 2 - 40, shown.w, 80}, "Saving...", 32).SetAlignment(engine::TextAnchor::MiddleCenter);
    busy.SetActive(false);
    rec.popUp = &busy;

    s.rec = &rec;
    if (s.kv) {
        s.kv->rec = &rec;
        // The busy overlay of the song export stays above the window.
        if (s.kv->overlay) s.kv->overlay->SetSiblingIndex(99);
    }
}

}  // namespace screen
