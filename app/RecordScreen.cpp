// The recording window: a work-area window named "Record" with the output-capture and
// microphone buttons, the list of recordings made since the start, looped playback of the chosen
// one, and the recorder behind it. Its button on the dock bar shows the window.

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "app/WorkArea.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "recording/Record.h"
#include "recording/Velkor.h"
#include "sequencer/Kovra.h"
#include "shell/GlobalControls.h"
#include "workspace/WindowController.h"

namespace screen {

void BuildRecord(engine::Runtime& rt, WorkArea& area, Screen& s, const std::filesystem::path& dataFolder) {
    engine::Object& recorderObject = rt.CreateObject("Velkor");
    Velkor& recorder = recorderObject.AddComponent<Velkor>();
    recorder.dataFolder = dataFolder;
    s.recorder = &recorder;

    const engine::Rect shown{460, 230, 1000, 600};
    auto recordWindow = area.AddWindow({"Record", "Record", {shown.x, shown.y, shown.w, shown.h + kTitleBarHeight},
                                        "Record output records what the app plays; Record mic records the "
                                        "microphone. A second tap on the same button stops and saves the take "
                                        "as a WAV file in the Recordings folder (\"Audio Recording\" or \"Mic "
                                        "Recording\", with \" (1)\", \" (2)\" … when the name is taken). A take "
                                        "stops by itself after 598 seconds. The time shows how long it has run.\n"
                                        "The menu holds the takes made since the app started: Play plays the "
                                        "chosen one over and over, and Stop ends it."});
    WindowController& controller = recordWindow.controller;  // "Record", the window the others look for
    engine::Object& window = recordWindow.content;

    Record& rec = controller.GetObject().AddComponent<Record>();
    rec.gc = s.gc;
    rec.recorder = &recorder;
    rec.currentAsrc = &window.AddComponent<engine::AudioSource>();
    Label(window, "Title", {20, 540, 400, 44}, "Recordings", 30);
    rec.info = &Label(window, "Info", {20, 470, 960, 44}, "", 24, kDim);
    rec.audTime = &Label(window, "Time", {20, 410, 960, 44}, "0:00", 28);

    engine::Button& capture = engine::MakeButton(window, "Record Output", {20, 300, 300, 70}, "Record output");
    rec.recordButton = &capture.GetObject();
    capture.OnClick().AddListener([&rec] { rec.ListenerStartStop(); });
    engine::Button& mic = engine::MakeButton(window, "Record Mic", {340, 300, 300, 70}, "Record mic");
    rec.micButton = &mic.GetObject();
    mic.OnClick().AddListener([&rec] { rec.MicStartStop(); });

    rec.recordDropdown = &engine::MakeDropdown(window, "Recording List", {20, 180, 620, 56}, {"Recordings"});
    rec.recordDropdown->OnValueChanged().AddListener([&rec](int v) { rec.DropdownChanged(v); });
    engine::Button& play = engine::MakeButton(window, "Play Recording", {660, 180, 200, 56}, "Play");
    rec.playButton = &play.GetObject();
    rec.playButtonText = play.GetObject().FindChild("Text")->GetComponent<engine::Text>();
    play.OnClick().AddListener([&rec] { rec.PlayStopRecording(); });

    // The busy panel covers the window while a file is written.
    engine::Object& busy = Panel(window, "Saving", {0, 0, shown.w, shown.h}, {0, 0, 0, 0.7f});
    Label(busy, "Saving Text", {0, 260, shown.w, 80}, "Saving...", 32).SetAlignment(engine::TextAnchor::MiddleCenter);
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
