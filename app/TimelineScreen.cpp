// The timeline window: the new-timeline dialog, the transport and playhead, the four target
// toggles, the timeline's undo and redo, and the four channels with the clip template. Its
// button on the dock bar shows the window.

#include <filesystem>

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "app/WorkArea.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "library/FileBrowser_FolderManagement.h"
#include "recording/Velkor.h"
#include "shell/GlobalControls.h"
#include "timeline/Timeline.h"
#include "workspace/WindowController.h"

namespace screen {

namespace {

// Builds the timeline window and links its parts by raw pointers, with the editmanager as the hub
// that the transport, channels, waveform panel, zoom and history share. BuildTimeline creates the
// controls and calls BuildChannels for the lanes and channel managers, then BuildPanel for the
// waveform, the clip list and the drag area. User input reaches the managers through listeners
// that forward to one method, mostly without the new value, so the managers depend on the pointers
// stored here. Order matters: a pointer is copied when it is assigned, so the playhead has to
// exist before the channels, and the channels before the history takes their managers. Later
// children are meant to lie over earlier ones, which is why the covering panels come after what
// they cover.
constexpr engine::Color kLane{0.2f, 0.22f, 0.26f, 1};

// "ChannelMGR": the timeline's content, 1000 units wide from x = -500 to +500, with its four
// channel objects and their lanes; channel 1 is the top one.
engine::Object& BuildChannels(engine::Runtime& rt, engine::Object& window, editmanager& edit) {
    // The view shows the timeline's 1000 units; a zoomed content reaches past it and is cut.
    engine::Object& view = rt.CreateObject("Timeline View", &window);
    // Anchor and pivot are both the lower left corner, so the position below is that corner in the
    // window: the view spans x 150 to 1150 and y 40 to 340.
    view.rect.anchorMin = view.rect.anchorMax = {0, 0};
    view.rect.pivot = {0, 0};
    view.rect.sizeDelta = {timeline::kTimelineWidth, 300};
    view.rect.anchoredPosition = {150, 40};
    // The mask belongs to the view, which keeps its size while the content is stretched and
    // shifted inside it. On the content, the cut edge would move along with the zoom.
    view.AddComponent<engine::RectMask>();
    engine::Object& content = rt.CreateObject("Timeline Content", &view);
    content.SetTag("ChannelMGR");
    content.rect.anchorMin = content.rect.anchorMax = {0, 0};
    // Local y runs from -175 (the bottom of channel 4) to +125 (the top of channel 1).
    content.rect.sizeDelta = {timeline::kTimelineWidth, 300};
    // The pivot puts local zero in the middle of the width and 175 units above the bottom, which
    // gives x from -500 to +500 and leaves 300 - 175 = 125 units above zero.
    content.rect.pivot = {0.5f, 175.0f / 300.0f};
    // The pivot lands at (500, 175) in the view, so the left edge is 500 - 500 = 0 and the bottom
    // is 175 - 175 = 0: unscaled, the content fills the view exactly.
    content.rect.anchoredPosition = {500, 175};
    // Centres of four slots of 75 units, from +125 down to -175. Channel 1 takes 50 to 125, centre
    // 87.5. The lanes are 71 high, which leaves a gap of 4 between neighbours.
    const float laneCentre[4] = {87.5f, 12.5f, -62.5f, -137.5f};
    for (int k = 1; k <= 4; ++k) {
        engine::Object& lane = rt.CreateObject("Lane " + std::to_string(k), &content);
        // Anchoring at the content's own pivot fraction makes positions count from local zero. The
        // channels, the clip template and the playhead mark use the same anchor, so their
        // coordinates agree.
        lane.rect.anchorMin = lane.rect.anchorMax = {0.5f, 175.0f / 300.0f};
        lane.rect.sizeDelta = {timeline::kTimelineWidth, 71};
        lane.rect.anchoredPosition = {0, laneCentre[k - 1]};
        lane.AddComponent<engine::Image>().SetColor(kLane);
        // The label is a child of the window, not of the content, so zooming neither stretches nor
        // cuts it. Its y adds the view's bottom, the zero line and the lane centre, less half its
        // height: for channel 1, 40 + 175 + 87.5 - 20 = 282.5.
        Label(window, "Lane Label " + std::to_string(k), {20, 40 + 175 + laneCentre[k - 1] - 20, 120, 40},
              "Channel " + std::to_string(k), 20, kDim);
    }
    ChannelManager* channels[4] = {};
    for (int k = 1; k <= 4; ++k) {
        // The channels get a loop of their own after the lanes, so that all four come later among
        // the content's children than any lane background.
        engine::Object& c = rt.CreateObject("Channel" + std::to_string(k), &content);
        c.SetTag("Channel" + std::to_string(k));
        c.rect.anchorMin = c.rect.anchorMax = {0.5f, 175.0f / 300.0f};
        c.rect.sizeDelta = {0, 0};
        // The height comes from the timeline's own table and not from laneCentre, so moving a lane
        // means changing both. The object has no size; the lane behind it shows the extent.
        c.rect.anchoredPosition = {0, timeline::kChannelObjectY[k - 1]};
        ChannelManager& m = c.AddComponent<ChannelManager>();
        m.edit = &edit;
        // Copies the playhead pointer, so edit.mainTime must already be set when this function is
        // called.
        m.playheadSlider = edit.mainTime;
        channels[k - 1] = &m;
    }
    // Each channel is known to edit in three ways: ChannelN and clipNTrans hold the same object,
    // and channelNMang the manager on it. Index 0 is channel 1, so the three groups must keep the
    // same order.
    edit.Channel1 = &channels[0]->GetObject();
    edit.Channel2 = &channels[1]->GetObject();
    edit.Channel3 = &channels[2]->GetObject();
    edit.Channel4 = &channels[3]->GetObject();
    edit.clip1Trans = edit.Channel1;
    edit.clip2Trans = edit.Channel2;
    edit.clip3Trans = edit.Channel3;
    edit.clip4Trans = edit.Channel4;
    edit.channel1Mang = channels[0];
    edit.channel2Mang = channels[1];
    edit.channel3Mang = channels[2];
    edit.channel4Mang = channels[3];
    engine::Object& clip = timeline::MakeClipTemplate(content);
    clip.rect.anchorMin = clip.rect.anchorMax = {0.5f, 175.0f / 300.0f};
    edit.clipTemplate = &clip;
    // Despite its name this is the content that holds all four channels, not the manager of
    // channel 1.
    edit.channelManager1 = &content;
    return content;
}

// The waveform panel, its clip list and its companion's area, above the channels.
void BuildPanel(engine::Runtime& rt, engine::Object& window, editmanager& edit, Screen& s) {
    // The image, the audio source and the WaveFormTest share one object, so the panel draws on its
    // own image and plays its own source.
    engine::Object& panelObject = engine::MakeImage(window, "Waveform Panel", {330, 730, 660, 150}, engine::Color::White()).GetObject();
    engine::AudioSource& panelSource = panelObject.AddComponent<engine::AudioSource>();
    WaveFormTest& panel = panelObject.AddComponent<WaveFormTest>();
    panel.image = panelObject.GetComponent<engine::Image>();
    panel.source = &panelSource;
    panel.gc = s.gc;
    panel.rec = s.rec;
    // Builds a caption and a slider from 0 to 1 side by side; 150 + 510 = 660 matches the width of
    // the waveform above. It returns the slider by reference, so taking its address below yields
    // the real control.
    auto row = [&window](const std::string& name, const std::string& label, float y) -> engine::Slider& {
        Label(window, name + " Label", {330, y, 150, 36}, label, 20, kDim);
        return engine::MakeSlider(window, name, {480, y, 510, 36}, 0, 1, 0);
    };
    panel.playback = &row("Panel Position", "Playing at", 690);
    panel.leftcrop = &row("Crop Start", "Clip start", 650);
    panel.rightcrop = &row("Crop End", "Clip end", 610);
    // The new value is dropped, so the panel works from the slider pointers stored just above. The
    // position slider gets no listener here.
    panel.leftcrop->OnPreciseValueChanged().AddListener([&panel](double) { panel.getLeftCropSamples(); });
    panel.rightcrop->OnPreciseValueChanged().AddListener([&panel](double) { panel.getRightCropSamples(); });

    // Named apart from the recording window's own "Trim" button, which scripts tap by name.
    engine::Object& trim = Panel(window, "Timeline Trim", {1010, 610, 270, 270}, kWindow);
    // This is the whole panel with its three buttons, not a single button. It starts hidden, and
    // the panel holds the pointer needed to show it.
    panel.trimbutton = &trim;
    engine::MakeButton(trim, "Crop Here", {10, 190, 250, 60}, "Crop here").OnClick().AddListener([&panel] { panel.CropManager(); });
    engine::MakeButton(trim, "Crop to File", {10, 110, 250, 60}, "Crop to file").OnClick().AddListener([&panel] { panel.crop(); });
    engine::MakeButton(trim, "Crop to Recordings", {10, 30, 250, 60}, "To recordings").OnClick().AddListener([&panel] {
        panel.CropManagerZuv();
    });
    trim.SetActive(false);

    // This object has no look of its own and just carries the list's manager; the dropdown the
    // user sees is a separate child of the window.
    engine::Object& list = rt.CreateObject("Timeline Clip Sources", &window);
    MediaDropDownManager& clips = list.AddComponent<MediaDropDownManager>();
    clips.droper = &engine::MakeDropdown(window, "Clip List", {20, 830, 300, 50}, {"Clips"});
    clips.wavering = &panel;
    clips.gc = s.gc;
    clips.droper->OnValueChanged().AddListener([&clips](int) { clips.DropdownChanged(); });

    // The companion's area: pressed and pulled down, it drags the panel clip onto a channel.
    engine::Image& dragImage = engine::MakeImage(window, "Drag Area", {20, 610, 100, 200}, engine::Color{0.35f, 0.45f, 0.6f, 1});
    engine::Text& dragLabel = Label(dragImage.GetObject(), "Drag Label", {0, 70, 100, 60}, "Drag\ndown", 20);
    dragLabel.SetAlignment(engine::TextAnchor::MiddleCenter);
    // The label lies over the middle of the drag image. If it took presses, those would not reach
    // the image, which carries the companion.
    dragLabel.SetRaycastTarget(false);
    BasicAudio1& companion = dragImage.GetObject().AddComponent<BasicAudio1>();
    engine::AudioSource& companionSource = dragImage.GetObject().AddComponent<engine::AudioSource>();
    // One source serves three users: the companion here, the panel as velkorPlay and the clip list
    // as playback. A clip set through one of them is the clip the others find.
    companion.playback = &companionSource;
    companion.waver = &panel;
    companion.editor = &edit;
    companion.recorder = s.recorder;
    // The panel and the companion point at each other, so neither may be destroyed or replaced
    // alone.
    panel.basicAud = &companion;
    panel.velkorPlay = &companionSource;
    // A chosen clip is the one the companion plays.
    clips.playback = &companionSource;
    companion.info = &Label(window, "Companion Info", {20, 560, 300, 36}, "", 18, kDim);
    engine::Button& playClip = engine::MakeButton(window, "Companion Play", {130, 760, 190, 50}, "Play Clip");
    companion.play = playClip.GetObject().GetComponentInChildren<engine::Text>();
    // The panel's clip is taken over when there is one and it differs from the companion's. With
    // no clip in the panel the companion keeps what it had, and a second press on the same clip
    // goes straight to PlayStopRecording without setting it again.
    playClip.OnClick().AddListener([&companion, &panelSource] {
        // The companion plays the panel clip.
        if (companion.playback && panelSource.Clip() && companion.playback->Clip() != panelSource.Clip())
            companion.playback->SetClip(panelSource.Clip());
        companion.PlayStopRecording();
    });
    engine::Button& micButton = engine::MakeButton(window, "Companion Mic", {130, 700, 190, 50}, BasicAudio1::kRecordText);
    companion.rec = micButton.GetObject().GetComponentInChildren<engine::Text>();
    micButton.OnClick().AddListener([&companion] { companion.MicStartStop(); });
    engine::MakeButton(window, "Companion Export", {130, 640, 190, 50}, "Export").OnClick().AddListener([&companion] {
        companion.ExportToWavFile();
    });
    // Covers the waveform together with its three sliders, x 330 to 990 and y 610 to 880, and
    // stays hidden until something activates it through popUp.
    engine::Object& busy = Panel(window, "Panel Saving", {330, 610, 660, 270}, {0, 0, 0, 0.7f});
    busy.SetActive(false);
    companion.popUp = &busy;

    edit.waver = &panel;
    edit.auder = &panelSource;
    // Either of the two may be absent; those present are given the same list.
    for (RecordToTimeline* offer : {s.toTimeline, s.autotuneToTimeline})
        if (offer) offer->medTimeline = &clips;
    s.clipList = &clips;

    // The file browser's "Import to Timeline": the file is loaded (in a later frame) and offered
    // to the list under its name without folder and extension.
    if (s.fileActions && s.recorder) {
        // The pointer is copied into a local so that the lambda holds the recorder itself and does
        // not depend on s later.
        Velkor* recorder = s.recorder;
        s.fileActions->importToTimeline = [recorder, &clips](const std::string& path) {
            // The stem drops the folder and the last extension: "a/mix.final.wav" becomes
            // "mix.final".
            const std::string name = std::filesystem::path(path).stem().string();
            // The callback can run after this lambda has returned, so the name is captured by
            // value. The clip list is captured by reference and must outlive the load.
            recorder->StartRoutine(recorder->GetAudioClipFromURL(
                "file://" + path, [&clips, name](std::shared_ptr<engine::AudioClip> clip, const std::string&) {
                    // An empty clip means the load gave nothing; the list stays unchanged and the
                    // error text is ignored.
                    if (!clip) return;
                    clip->SetName(name);
                    // A name already listed is not added again, so "a/kick.wav" followed by
                    // "b/kick.wav" leaves one entry. The move empties clip, so nothing may use it
                    // afterwards.
                    if (!clips.Lists(name)) clips.createNewDropper(std::move(clip));
                }));
        };
    }
}

}  // namespace

void BuildTimeline(engine::Runtime& rt, WorkArea& area, Screen& s) {
    // The size of the content without the title bar, whose height is added to the window below.
    // The touch shield and the new-timeline dialog reuse it to cover the content fully.
    const engine::Rect shown{260, 60, 1300, 900};
    auto made = area.AddWindow({"Timeline Window", "Timeline", {shown.x, shown.y, shown.w, shown.h + kTitleBarHeight},
                                "Start a timeline of 30 to 600 seconds. Play and pause with the transport button; "
                                "drag the playhead to seek. Drag a clip along its channel, flick it up or down "
                                "to lift it and drop it on any channel; undo and redo take back clip moves.\n"
                                "A recording's To Timeline button lists it in the clip list; the chosen clip "
                                "shows in the waveform panel. Narrow it with Clip start and Clip end, then press "
                                "the drag area and pull down onto a channel. Delete clip, Copy clip and Paste clip work on the "
                                "selected clip (Paste lays copies from the playhead on the target channel, "
                                "channel 1 when none is on); Place all puts the panel's whole clip at the "
                                "playhead; Duplicate copies the copied clip. Zoom stretches the channels; Follow "
                                "keeps the playhead in view while playing."});
    engine::Object& window = made.content;

    engine::Object& editObject = rt.CreateObject("Timeline Controller", &window);
    editObject.SetTag("edit");
    // Added before the editmanager, so the source is already on the object when that component is
    // created.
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
    // Go by the assignments: redoButton holds the undo button and redotButton the redo button.
    undo.redoButton = &undoButton.GetObject();
    undo.redotButton = &redoButton.GetObject();
    Label(window, "Target Label", {430, 530, 90, 50}, "Target", 20, kDim);
    engine::Toggle* toggles[4] = {};
    // The toggles start at x 520, 630, 740 and 850, each 100 wide with a gap of 10.
    for (int k = 1; k <= 4; ++k) {
        engine::Toggle& t = engine::MakeToggle(window, "Target " + std::to_string(k),
                                               {520 + 110.0f * static_cast<float>(k - 1), 535, 100, 40},
                                               std::to_string(k));
        // The colour is a nicety: if the toggle has no "Label" child, or the child no text, it
        // keeps its default look.
        if (engine::Object* l = t.GetObject().FindChild("Label"))
            if (auto* text = l->GetComponent<engine::Text>()) text->SetColor(kLabel);
        toggles[k - 1] = &t;
    }
    edit.tog1 = toggles[0];
    edit.tog2 = toggles[1];
    edit.tog3 = toggles[2];
    edit.tog4 = toggles[3];
    // The listeners are written out because each toggle has a method of its own. They are attached
    // after tog1 to tog4 are set, so a handler finds all four.
    toggles[0]->OnValueChanged().AddListener([&edit](bool) { edit.toger1(); });
    toggles[1]->OnValueChanged().AddListener([&edit](bool) { edit.toger2(); });
    toggles[2]->OnValueChanged().AddListener([&edit](bool) { edit.toger3(); });
    toggles[3]->OnValueChanged().AddListener([&edit](bool) { edit.toger4(); });

    // The slider reaches 15 units past the timeline on both sides, 135 to 1165 against 150 to
    // 1150, so the two have to be moved together.
    engine::Slider& playhead = engine::MakeSlider(window, "Playhead", {150 - 15, 440, timeline::kTimelineWidth + 30, 40}, 0, 1, 0);
    edit.mainTime = &playhead;
    // A drag is framed by touchdown and touchup, with playbackSwitch called for the value changes
    // between them.
    playhead.OnPress().AddListener([&edit] { edit.touchdown(); });
    playhead.OnPreciseValueChanged().AddListener([&edit](double) { edit.playbackSwitch(); });
    playhead.OnRelease().AddListener([&edit](float) { edit.touchup(); });
    Label(window, "Playhead Label", {20, 440, 110, 40}, "Playhead", 20, kDim);

    // Must follow the assignment of edit.mainTime, which BuildChannels copies into the four
    // channel managers.
    engine::Object& content = BuildChannels(rt, window, edit);
    edit.undoer = &undo;

    // The clip commands, the zoom and the scroll between the channels and the playhead.
    const char* names[] = {"Clip Delete", "Clip Copy", "Clip Paste", "Place Whole Clip", "Duplicate"};
    const char* labels[] = {"Delete clip", "Copy clip", "Paste clip", "Place all", "Duplicate"};
    // Runs parallel to names and labels, so the index ties a button to its command: 3 is "Place
    // Whole Clip", shown as "Place all", and calls import. A new command needs an entry in all
    // three arrays and a higher loop bound.
    void (editmanager::*commands[])() = {&editmanager::dellastSelClip, &editmanager::copyLastSelClip,
                                         &editmanager::pasteLastSelClip, &editmanager::import, &editmanager::passterclip};
    // The buttons stand 146 apart, and the last ends at 604 + 140 = 744, short of the zoom label
    // at 760. The method pointer is captured by value because the array is gone once this function
    // returns.
    for (int i = 0; i < 5; ++i)
        engine::MakeButton(window, names[i], {20 + 146.0f * static_cast<float>(i), 385, 140, 44}, labels[i])
            .OnClick()
            .AddListener([&edit, c = commands[i]] { (edit.*c)(); });
    Label(window, "Zoom Label", {760, 387, 70, 40}, "Zoom", 20, kDim);
    // The slider starts at its lower bound of 1, the unscaled state in which the content just
    // fills the view.
    engine::Slider& zoom = engine::MakeSlider(window, "Zoom", {830, 387, 170, 40}, 1, 8, 1);
    edit.scaleSlide = &zoom;
    engine::Toggle& follow = engine::MakeToggle(window, "Follow", {1010, 387, 130, 40}, "Follow", true);
    if (engine::Object* l = follow.GetObject().FindChild("Label"))
        if (auto* text = l->GetComponent<engine::Text>()) text->SetColor(kLabel);
    engine::Scrollbar& scroll = engine::MakeScrollbar(window, "Timeline Scroll", {150, 344, timeline::kTimelineWidth, 18},
                                                      engine::SlideDirection::LeftToRight);
    // The playhead's mark across the channels: it stays 21 units wide on screen at any zoom.
    engine::Image& mark = engine::MakeImage(content, "Playhead Mark", {0, 0, ScalleManager::kHandleWidth, 300},
                                            engine::Color{1, 0.85f, 0.2f, 0.35f});
    // The mark crosses all the lanes, so it must let presses through to the clips beneath it.
    mark.SetRaycastTarget(false);
    mark.GetObject().rect.anchorMin = mark.GetObject().rect.anchorMax = {0.5f, 175.0f / 300.0f};
    // With anchor and pivot both on the zero line, a y of 0 makes the 300 unit mark cover exactly
    // -175 to +125. The x of -500 set next is the start of the timeline.
    mark.GetObject().rect.pivot = {0.5f, 175.0f / 300.0f};
    mark.GetObject().rect.anchoredPosition = {-timeline::kTimelineWidth / 2, 0};
    // Sits on the content it works on. Its pointers are filled before the zoom and scroll
    // listeners are attached, so a first change finds the handle and sliders in place.
    ScalleManager& zoomer = content.AddComponent<ScalleManager>();
    zoomer.handle = &mark.GetObject();
    zoomer.scaleSlide = &zoom;
    zoomer.positionSlide = &scroll;
    zoomer.playbackValue = edit.mainTime;
    zoomer.playbackUpdate = &follow;
    zoomer.editor = &edit;
    zoom.OnValueChanged().AddListener([&zoomer](float) { zoomer.SlideChange(); });
    scroll.OnValueChanged().AddListener([&zoomer](float) { zoomer.ApplyScroll(); });
    scroll.OnPress().AddListener([&zoomer] { zoomer.slideTouch(); });
    scroll.OnRelease().AddListener([&zoomer](float) { zoomer.slideOff(); });
    // Almost transparent, it covers the whole content area when active. It starts inactive, and
    // the zoomer holds the pointer to switch it.
    engine::Object& shield = Panel(window, "Touch Shield", {0, 0, shown.w, shown.h}, {0, 0, 0, 0.05f});
    shield.SetActive(false);
    zoomer.touchsheild = &shield;

    BuildPanel(rt, window, edit, s);
    // The ghost stands for a new clip while it is dragged down from the panel.
    engine::Image& ghost = engine::MakeImage(window, "Clip Ghost", {0, 0, 10, 75}, engine::Color{1, 1, 1, 0.8f});
    ghost.SetRaycastTarget(false);
    // The pivot is the middle of the left edge, so the ghost's x is where the clip starts and a
    // wider ghost grows to the right. Its height of 75 equals one channel slot.
    ghost.GetObject().rect.pivot = {0, 0.5f};
    ghost.GetObject().SetActive(false);
    edit.falseHandler = &ghost.GetObject();

    // Copied here because BuildChannels has filled the managers by now; taken where undo is
    // created, the pointers would not yet lead to the channels.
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
    // The text is handed on as typed; no number is read from it here. edit.timer is this input
    // field, not a clock.
    length.OnValueChanged().AddListener([&edit](const std::string& text) { edit.timeChange(text); });
    engine::Button& start = engine::MakeButton(dialog, "Timeline Start", {500, 180, 300, 70}, "Start");
    start.OnClick().AddListener([&edit] { edit.newTimelineStarter(); });
    // Unlike the shield, the ghost and the busy panel, the dialog is left active, so the window
    // first shows this question. edit keeps the pointer it needs to put the dialog away.
    edit.NewSequenceManager = &dialog;
}

}  // namespace screen
