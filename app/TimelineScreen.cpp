// The timeline window: the new-timeline dialog, the transport and playhead, the four target
// toggles, the timeline's undo and redo, and the four channels with the clip template. Its
// button on the dock bar shows the window.

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "app/WorkArea.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "timeline/Timeline.h"
#include "workspace/WindowController.h"

namespace screen {

namespace {

constexpr engine::Color kLane{0.2f, 0.22f, 0.26f, 1};

// "ChannelMGR": the timeline's content, 1000 units wide from x = -500 to +500, with its four
// channel objects and their lanes; channel 1 is the top one.
engine::Object& BuildChannels(engine::Runtime& rt, engine::Object& window, editmanager& edit) {
    engine::Object& content = rt.CreateObject("Timeline Content", &window);
    content.SetTag("ChannelMGR");
    content.rect.anchorMin = content.rect.anchorMax = {0, 0};
    // Local y runs from -175 (the bottom of channel 4) to +125 (the top of channel 1).
    content.rect.sizeDelta = {timeline::kTimelineWidth, 300};
    content.rect.pivot = {0.5f, 175.0f / 300.0f};
    content.rect.anchoredPosition = {650, 40 + 175};
    const float laneCentre[4] = {87.5f, 12.5f, -62.5f, -137.5f};
    for (int k = 1; k <= 4; ++k) {
        engine::Object& lane = rt.CreateObject("Lane " + std::to_string(k), &content);
        lane.rect.anchorMin = lane.rect.anchorMax = {0.5f, 175.0f / 300.0f};
        lane.rect.sizeDelta = {timeline::kTimelineWidth, 71};
        lane.rect.anchoredPosition = {0, laneCentre[k - 1]};
        lane.AddComponent<engine::Image>().SetColor(kLane);
        Label(window, "Lane Label " + std::to_string(k), {20, 40 + 175 + laneCentre[k - 1] - 20, 120, 40},
              "Channel " + std::to_string(k), 20, kDim);
    }
    ChannelManager* channels[4] = {};
    for (int k = 1; k <= 4; ++k) {
        engine::Object& c = rt.CreateObject("Channel" + std::to_string(k), &content);
        c.SetTag("Channel" + std::to_string(k));
        c.rect.anchorMin = c.rect.anchorMax = {0.5f, 175.0f / 300.0f};
        c.rect.sizeDelta = {0, 0};
        c.rect.anchoredPosition = {0, timeline::kChannelObjectY[k - 1]};
        ChannelManager& m = c.AddComponent<ChannelManager>();
        m.edit = &edit;
        m.playheadSlider = edit.mainTime;
        channels[k - 1] = &m;
    }
    edit.channel1Mang = channels[0];
    edit.channel2Mang = channels[1];
    edit.channel3Mang = channels[2];
    edit.channel4Mang = channels[3];
    engine::Object& clip = timeline::MakeClipTemplate(content);
    clip.rect.anchorMin = clip.rect.anchorMax = {0.5f, 175.0f / 300.0f};
    edit.clipTemplate = &clip;
    edit.channelManager1 = &content;
    return content;
}

}  // namespace

void BuildTimeline(engine::Runtime& rt, WorkArea& area, Screen& s) {
    const engine::Rect shown{260, 200, 1300, 600};
    auto made = area.AddWindow({"Timeline Window", "Timeline", {shown.x, shown.y, shown.w, shown.h + kTitleBarHeight},
                                "Start a timeline of 30 to 600 seconds. Play and pause with the transport button; "
                                "drag the playhead to seek. Drag a clip along its channel, flick it up or down "
                                "to lift it and drop it on any channel; undo and redo take back clip moves."});
    engine::Object& window = made.content;

    engine::Object& editObject = rt.CreateObject("Timeline Controller", &window);
    editObject.SetTag("edit");
    editObject.AddComponent<engine::AudioSource>();
    editmanager& edit = editObject.AddComponent<editmanager>();

    engine::Object& undoObject = rt.CreateObject("Timeline History", &window);
    undoObject.SetTag("UndoManager");
    UndoManager& undo = undoObject.AddComponent<UndoManager>();

    // The transport, the playhead, the targets and the history above the channels.
    engine::Button& play = engine::MakeButton(window, "Timeline Play", {20, 530, 90, 50}, "▶");
    edit.playerpauseBut = play.GetObject().GetComponentInChildren<engine::Text>();
    play.OnClick().AddListener([&edit] { edit.playpause(); });
    engine::Button& undoButton = engine::MakeButton(window, "Timeline Undo", {120, 530, 140, 50}, "Undo clip");
    undoButton.OnClick().AddListener([&undo] { undo.globalUndoer(); });
    engine::Button& redoButton = engine::MakeButton(window, "Timeline Redo", {270, 530, 140, 50}, "Redo clip");
    redoButton.OnClick().AddListener([&undo] { undo.globalRedoer(); });
    undo.redoButton = &undoButton.GetObject();
    undo.redotButton = &redoButton.GetObject();
    Label(window, "Target Label", {430, 530, 90, 50}, "Target", 20, kDim);
    engine::Toggle* toggles[4] = {};
    for (int k = 1; k <= 4; ++k) {
        engine::Toggle& t = engine::MakeToggle(window, "Target " + std::to_string(k),
                                               {520 + 110.0f * static_cast<float>(k - 1), 535, 100, 40},
                                               std::to_string(k));
        if (engine::Object* l = t.GetObject().FindChild("Label"))
            if (auto* text = l->GetComponent<engine::Text>()) text->SetColor(kLabel);
        toggles[k - 1] = &t;
    }
    edit.tog1 = toggles[0];
    edit.tog2 = toggles[1];
    edit.tog3 = toggles[2];
    edit.tog4 = toggles[3];
    toggles[0]->OnValueChanged().AddListener([&edit](bool) { edit.toger1(); });
    toggles[1]->OnValueChanged().AddListener([&edit](bool) { edit.toger2(); });
    toggles[2]->OnValueChanged().AddListener([&edit](bool) { edit.toger3(); });
    toggles[3]->OnValueChanged().AddListener([&edit](bool) { edit.toger4(); });

    engine::Slider& playhead = engine::MakeSlider(window, "Playhead", {150 - 15, 440, timeline::kTimelineWidth + 30, 40}, 0, 1, 0);
    edit.mainTime = &playhead;
    playhead.OnPress().AddListener([&edit] { edit.touchdown(); });
    playhead.OnPreciseValueChanged().AddListener([&edit](double) { edit.playbackSwitch(); });
    playhead.OnRelease().AddListener([&edit](float) { edit.touchup(); });
    Label(window, "Playhead Label", {20, 440, 110, 40}, "Playhead", 20, kDim);

    BuildChannels(rt, window, edit);
    undo.channel1Mang = edit.channel1Mang;
    undo.channel2Mang = edit.channel2Mang;
    undo.channel3Mang = edit.channel3Mang;
    undo.channel4Mang = edit.channel4Mang;

    // The new-timeline dialog covers the window until a timeline starts.
    engine::Object& dialog = Panel(window, "New Timeline", {0, 0, shown.w, shown.h}, kWindow);
    Label(dialog, "New Timeline Title", {0, 400, shown.w, 60}, "New Timeline", 36).SetAlignment(engine::TextAnchor::MiddleCenter);
    Label(dialog, "Timeline Length Label", {300, 300, 340, 60}, "Length (30 to 600 s)", 26);
    engine::InputField& length = engine::MakeInputField(dialog, "Timeline Length", {660, 300, 200, 60}, "seconds");
    edit.timer = &length;
    length.OnValueChanged().AddListener([&edit](const std::string& text) { edit.timeChange(text); });
    engine::Button& start = engine::MakeButton(dialog, "Timeline Start", {500, 180, 300, 70}, "Start");
    start.OnClick().AddListener([&edit] { edit.newTimelineStarter(); });
    edit.NewSequenceManager = &dialog;
    (void)s;
}

}  // namespace screen
