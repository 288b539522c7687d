// The sequencer's part of the screen: the transport bar, the grid, the note controls, the
// sample chooser, the row tools and the edit tools, all wired to the sequencer component.

#include <vector>

#include "app/Screen.h"
#include "app/PlayStateLabel.h"
#include "app/RowSampleLabels.h"
#include "app/ScreenParts.h"
#include "app/WorkArea.h"
#include "effects/Effects.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "library/Files.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Tog.h"
#include "sequencer/Kovra.h"
#include "shell/SliderText.h"
#include "shell/TogTextFlip.h"
#include "sequencer/PatternText.h"
#include "sequencer/Tuning.h"
#include "shell/GlobalControls.h"
#include "workspace/WindowController.h"

namespace screen {
namespace {

// Distance between the left edges of neighbouring cells; with cells of 58 it leaves a gap of 5.
constexpr float kCellPitch = 63;
constexpr float kCellSize = 58;
// Six rows take 444 of the grid's 484 units, which leaves 40 free below the last one.
constexpr float kRowPitch = 74;
constexpr float kCellsLeft = 214;  // left of the cells: the row's selector, its label and its sample
constexpr float kExtendedReach = 70;  // how much further down the grid's view reaches, extended

// The picture stays reachable as the Image on the button's own object; BuildTransport fetches it
// from there to hand it to the global controls.
engine::Button& IconButton(engine::Object& parent, const std::string& name, const engine::Rect& rect,
                           const std::shared_ptr<engine::Picture>& icon) {
    engine::Image& img = engine::MakeImage(parent, name, rect, engine::Color::White());
    img.SetPicture(icon);
    img.SetPreserveAspect(true);
    return img.GetObject().AddComponent<engine::Button>();
}

// A grid cell: its colour, the sample icon (child 0) and the selection frame (child 1).
KV_Tog& MakeCell(engine::Object& rowObject, int i, int j, float x, Kovra& kv) {
    engine::Image& bg = engine::MakeImage(rowObject, "Cell " + std::to_string(j), {x, 0, kCellSize, kCellSize}, KV_Note::kGrey);
    engine::Object& cell = bg.GetObject();
    engine::Image& icon = engine::MakeImage(cell, "Icon", {11, 11, kCellSize - 22, kCellSize - 22}, engine::Color::White());
    icon.SetPreserveAspect(true);
    // The icon and the frame let touches through, so a tap anywhere on the cell lands on the
    // background, where the toggle is.
    icon.SetRaycastTarget(false);
    icon.SetEnabled(false);
    engine::Image& frame = engine::MakeImage(cell, "Selected", {0, 0, kCellSize, 6}, {1, 0.8f, 0.2f, 1});
    frame.SetRaycastTarget(false);
    engine::Toggle& toggle = cell.AddComponent<engine::Toggle>();
    toggle.SetTargetGraphic(&bg);
    // The frame serves as the toggle's check mark, so a cell's on state is shown as its selection.
    toggle.SetCheckGraphic(&frame);
    KV_Tog& tog = cell.AddComponent<KV_Tog>();
    tog.main = &kv;
    // Only the row is stored here. The column shows in the object's name and in its place among
    // the row's children, so cells must be made from left to right.
    tog.i = i;
    return tog;
}

// `change` receives the value at each movement. `release` gets none, as the listener drops it, and
// marks the end of the slide. Both listeners keep a reference to kv, which therefore has to
// outlive the sliders.
void BindSlider(engine::Slider& s, Kovra& kv, void (Kovra::*change)(float), void (Kovra::*release)()) {
    s.OnValueChanged().AddListener([&kv, change](float v) { (kv.*change)(v); });
    s.OnRelease().AddListener([&kv, release](float) { (kv.*release)(); });
}

// The top bar: the file menu's place, play with its state in words, tempo, undo and redo, glitch.
// The arrangement slider picks the pattern shown; the play choice plays the song once, loops it
// or stays on one pattern.
void BuildTransport(WorkArea& area, Screen& s, Kovra& kv) {
    engine::Object& bar = area.TopBar();
    engine::Object& fileMenu = bar.GetRuntime().CreateObject("File Menu Place", &bar);
    // An empty object that keeps x from 8 to 208 free; the play button begins at 216.
    engine::PlaceAt(fileMenu, {8, 4, 200, 44});
    // The icons are loaded before the play button is made, because the button takes its first
    // picture from them.
    s.gc->playSprite = LoadIcon("Play");
    s.gc->pauseSprite = LoadIcon("Pause");
    engine::Button& play = IconButton(bar, "Play", {216, 2, 48, 48}, s.gc->pauseSprite);
    s.gc->playButtonImage = play.GetObject().GetComponent<engine::Image>();
    // The listener copies the pointer, so s.gc must already be set when the bar is built; setting
    // it later would not reach this button.
    play.OnClick().AddListener([gc = s.gc] { gc->Play(); });
    PlayStateLabel& state = Label(bar, "Play State", {272, 4, 120, 44}, "Stopped", 22).GetObject().AddComponent<PlayStateLabel>();
    state.kv = &kv;
    kv.tempoSli = &ValueSlider(bar, "Tempo", {404, 8, 440, 36}, "Tempo", 40, 240, 120, false, 1);
    // Added after the slider has its starting value of 120, so building the control does not
    // itself call Tempo.
    kv.tempoSli->OnValueChanged().AddListener([&kv](float v) { kv.Tempo(v); });
    kv.tempoSli->SetWheelStep(1);  // a wheel notch: one bpm
    engine::Button& undo = engine::MakeButton(bar, "Undo", {864, 4, 110, 44}, "Undo");
    engine::Button& redo = engine::MakeButton(bar, "Redo", {984, 4, 110, 44}, "Redo");
    undo.OnClick().AddListener([gc = s.gc] { gc->Undo(); });
    redo.OnClick().AddListener([gc = s.gc] { gc->Redo(); });
    kv.glitch = &engine::MakeToggle(bar, "Glitch", {1114, 8, 150, 36}, "Glitch");
    if (engine::Object* label = kv.glitch->GetObject().FindChild("Label"))
        if (auto* text = label->GetComponent<engine::Text>()) text->SetColor(kLabel);
    // A fully transparent panel, there to place the two pattern controls together; their positions
    // are relative to it.
    engine::Object& patterns = Panel(bar, "Pattern Controls", {1284, 0, 628, 52}, {0, 0, 0, 0});
    // Minimum and maximum are both 0, so the slider has a single position to begin with.
    kv.arrangeSli = &ValueSlider(patterns, "Arrangement", {0, 8, 460, 36}, "Pattern", 0, 0, 0, true, 0);
    kv.arrangeSli->OnValueChanged().AddListener([&kv](float v) { kv.ArrangeSlider(v); });
    kv.playOnBut = &engine::MakeButton(patterns, "Play Choice", {480, 4, 140, 44}, "Off");
    kv.playOnBut->OnClick().AddListener([&kv] { kv.PlayOn(); });
}

// The grid: row selectors, labels and samples, six rows of sixteen cells on bands that group the
// steps in fours, the step marker, scrolling.
void BuildGrid(engine::Runtime& rt, engine::Object& parent, Kovra& kv) {
    // The panel is 526 high and the view takes the lower 484. The strip above holds the step
    // marker's track and the Extend button.
    engine::Object& gridPanel = Panel(parent, "Grid Panel", {6, 4, 1260, 526});
    engine::Image& view = engine::MakeImage(gridPanel, "Grid View", {0, 0, 1260, 484}, {0, 0, 0, 0});
    kv.scrollView = &view.GetObject();
    engine::Object& content = Panel(view.GetObject(), "Grid Content", {0, 0, 1260, 484}, {0, 0, 0, 0});
    kv.scrollViewContent = &content;
    // Left edge of a cell within its row, with 2 extra units after each group of four: step 3 is
    // at 189 and step 4 at 254 instead of 252.
    auto cellX = [](int j) { return kCellPitch * static_cast<float>(j) + static_cast<float>(j / 4) * 2.0f; };
    for (int beat = 0; beat < 4; ++beat) {
        // The band starts 3 units before its first cell. The second one starts at 214 + 254 - 3 =
        // 465 and ends at 717, and the third begins at 719. The bands are made before the rows so
        // that they lie under the cells.
        const float x = kCellsLeft + cellX(beat * 4) - 3;
        engine::Image& band = engine::MakeImage(content, "Beat " + std::to_string(beat + 1),
                                                {x, 36, 4 * kCellPitch, 448},
                                                beat % 2 == 0 ? engine::Color{0.25f, 0.27f, 0.32f, 1} : engine::Color{0.2f, 0.21f, 0.25f, 1});
        band.SetRaycastTarget(false);
    }
    // One component keeps the sample texts of all rows up to date from kv; the loop below fills
    // its list.
    RowSampleLabels& samples = content.AddComponent<RowSampleLabels>();
    samples.kv = &kv;
    for (int i = 0; i < 6; ++i) {
        // y counts upward from the bottom, so the rows are laid from the top down: row 0 at 410,
        // row 5 at 40.
        const float y = 484 - kRowPitch * static_cast<float>(i + 1);
        engine::Toggle& sel = engine::MakeToggle(content, "Row Select " + std::to_string(i), {6, y + 14, 40, 40}, "");
        // rowSel, rowText, row and the sample labels each grow by one per pass, so the same index
        // means the same row in all four. Skipping an entry for one row would shift the rows after
        // it.
        kv.rowSel.push_back(&sel);
        // Listens to the user's changes rather than to all value changes, so a box that code sets
        // does not call RowOnOff. The row number is captured by value, since the loop variable is
        // gone when a tap comes.
        sel.OnUserChange().AddListener([&kv, i](bool) { kv.RowOnOff(i); });
        // The shift ("+1/2", "M") and the row's number with its sample take what is left of the
        // row before its cells; a long sample name takes a second line.
        kv.rowText.push_back(&Label(content, "Row Label " + std::to_string(i), {48, y + 14, 50, 40}, "", 17));
        // The width is 214 - 102 = 112, so the text ends at 212, just short of the cells.
        engine::Text& sample = Label(content, "Row Sample " + std::to_string(i), {100, y + 2, kCellsLeft - 102, 60},
                                     std::to_string(i + 1), 17, kDim);
        sample.SetWrap(true);
        samples.labels.push_back(&sample);
        engine::Object& rowObject = rt.CreateObject("Row " + std::to_string(i), &content);
        // The row object starts where the cells start, which is why MakeCell takes cellX(j) as it
        // is while the bands above have to add kCellsLeft.
        engine::PlaceAt(rowObject, {kCellsLeft, y + 6, 16 * kCellPitch, kCellSize});
        for (int j = 0; j < 16; ++j) MakeCell(rowObject, i, j, cellX(j), kv);
        kv.row.push_back(&rowObject);
    }
    // The step marker runs above the grid in units of 33.9 per step.
    engine::Object& markerTrack = rt.CreateObject("Marker Track", &gridPanel);
    engine::PlaceAt(markerTrack, {kCellsLeft, 500, 16 * 33.9f, 20});
    // Stretches the track so that 33.9 of its own units cover one cell pitch of 63: the track is
    // 542.4 wide inside and 1008 on the panel. The marker is stretched with it, from 28 to about
    // 52. A change of kCellPitch carries over without touching the marker's own units.
    markerTrack.transform.localScale = {kCellPitch / 33.9f, 1, 1};
    engine::Image& marker = engine::MakeImage(markerTrack, "Step Marker", {0, 0, 28, 10}, {1, 0.8f, 0.2f, 1});
    // With anchors and pivot at the top left, the anchored x is the distance from the track's left
    // edge to the marker's left edge, here 3 for the first step.
    marker.GetObject().rect.anchorMin = marker.GetObject().rect.anchorMax = {0, 1};
    marker.GetObject().rect.pivot = {0, 1};
    marker.GetObject().rect.anchoredPosition = {3, -2};
    kv.timeMarker = &marker.GetObject();
    kv.scrollViewSlider = &engine::MakeScrollbar(gridPanel, "Grid Scrollbar", {1236, 0, 20, 484}, engine::SlideDirection::BottomToTop);
    kv.scrollViewSlider->OnValueChanged().AddListener([&kv](float v) { kv.ExtendSlider(v); });
    // Six rows fit the view whole: the bar would scroll nothing, so it stays out of sight.
    kv.scrollViewSlider->GetObject().SetActive(false);
    engine::Button& extend = engine::MakeButton(gridPanel, "Extend", {1180, 488, 50, 34}, "▼");
    kv.extendedButton = &extend.GetObject();
    // The arrow is a character in the button's text, so this is the text's object and not a
    // picture. BuildSequencer's handler changes the character through it.
    kv.extendedImage = extend.GetObject().FindChild("Text");
    // This listener is added before the one BuildSequencer puts on the same button. That order
    // matters, since the second reads kv.extended and expects Extend to have switched it already.
    extend.OnClick().AddListener([&kv] { kv.Extend(); });
}

// The note controls: the sliders, roll speeds, tuning and scale, create mode and load sound.
void BuildNoteControls(engine::Object& parent, Kovra& kv) {
    // Only builds the controls and stores them in kv. Their handlers come from BindNoteControls
    // afterwards, so the starting values given here do not run as edits.
    engine::Object& notes = Panel(parent, "Note Controls", {12, 4, 600, 526});
    const float w = 568, h = 34;
    auto rowY = [](int k) { return 468.0f - 54 * static_cast<float>(k); };
    kv.levelSli = &ValueSlider(notes, "Level", {16, rowY(0), w, h}, "Level", 0, 1, 1, false);
    kv.pitchSli = &ValueSlider(notes, "Pitch", {16, rowY(1), w, h}, "Pitch", -24, 24, 0, true, 1);
    kv.panSli = &ValueSlider(notes, "Pan", {16, rowY(2), w, h}, "Pan", -1, 1, 0, false);
    kv.nudgeSli = &ValueSlider(notes, "Nudge", {16, rowY(3), w, h}, "Nudge s", pattern_text::kNudgeMin,
                                pattern_text::kNudgeMax, 0, false, 3);
    kv.rollSli = &ValueSlider(notes, "Roll", {16, rowY(4), w, h}, "Roll", 1, 8, 1, true, 0);
    // The slider counts half steps, so 5 means two and a half steps. It starts at 25, the setting
    // at which a note rings out.
    kv.lengthSli = &ValueSlider(notes, "Length", {16, rowY(5), w, h}, "Length", pattern_text::kLengthMin,
                                 pattern_text::kLengthMax, 25, true, 0);
    // Length reads in steps on its value label: half steps halved, "off" where the note rings out.
    if (auto* shown = notes.FindChild("Length Value")) {
        SliderText& lengthText = kv.lengthSli->GetObject().AddComponent<SliderText>();
        lengthText.handleText = shown->GetComponent<engine::Text>();
        lengthText.length = true;
        // Called once by hand because the slider already has its value, and a listener hears only
        // of later changes.
        lengthText.UpdateText(kv.lengthSli->Value());
        kv.lengthSli->OnValueChanged().AddListener([&lengthText](float v) { lengthText.UpdateText(v); });
    }
    if (engine::Object* handle = kv.pitchSli->HandleRect()) {
        engine::Text& t = engine::MakeText(*handle, "Pitch Handle Text", {-20, 0, 68, 27}, "0", 12, engine::Color::Black());
        // Makes the text fill the handle, so the number sits centred on it and moves along with
        // it.
        t.GetObject().rect.Stretch();
        t.SetAlignment(engine::TextAnchor::MiddleCenter);
        t.SetWrap(false);
        kv.pitchHandleText = &t;
    }
    Label(notes, "Roll Speed Label", {16, rowY(6), 130, h}, "Roll speed");
    const char* speeds[3] = {"x0.5", "x1", "x2"};
    for (int k = 0; k < 3; ++k) {
        // "x1" is on from the start. No listener exists yet, so this choice is not reported to kv.
        engine::Toggle& t = engine::MakeToggle(notes, std::string("Roll Speed ") + speeds[k], {150 + 140 * static_cast<float>(k), rowY(6), 120, h},
                                               speeds[k], k == 1);
        // The index has the same meaning as in speedOps in BindNoteControls: 0 is x0.5, 1 is x1
        // and 2 is x2. Changing the order in one place needs the same change in the other.
        kv.rollSpeedTogs[static_cast<size_t>(k)] = &t;
    }
    // The options come straight from the tuning tables, so the number that TuningDropdown receives
    // is a position in kTuningOptions. The scale menu works the same way with kScaleOptions.
    kv.tuningDrop = &engine::MakeDropdown(notes, "Tuning", {16, rowY(7), 280, 38},
                                          {tuning::kTuningOptions.begin(), tuning::kTuningOptions.end()});
    kv.scaleDrop = &engine::MakeDropdown(notes, "Scale", {304, rowY(7), 280, 38},
                                         {tuning::kScaleOptions.begin(), tuning::kScaleOptions.end()});
    kv.createModeTog = &engine::MakeToggle(notes, "Create Mode", {16, rowY(8) - 4, 270, h}, "Create mode", false);
    kv.loadSoundTog = &engine::MakeToggle(notes, "Load Sound", {304, rowY(8) - 4, 270, h}, "Load sound");
    // Recolours the labels of all toggles in the panel at once, so it has to stay after the last
    // toggle is made.
    for (engine::Toggle* t : notes.GetComponentsInChildren<engine::Toggle>())
        if (engine::Object* label = t->GetObject().FindChild("Label"))
            if (auto* text = label->GetComponent<engine::Text>()) text->SetColor(kLabel);

}

// The note controls' handlers: each slider's change and release, the exclusive roll speeds and the
// tuning menus' cascades and commits.
void BindNoteControls(Kovra& kv) {
    // From here on the pointers in kv are used without a check, so BuildNoteControls must have run
    // first.
    BindSlider(*kv.levelSli, kv, &Kovra::SliderLevel, &Kovra::PU_SliderLevel);
    BindSlider(*kv.pitchSli, kv, &Kovra::SliderPitch, &Kovra::PU_SliderPitch);
    BindSlider(*kv.panSli, kv, &Kovra::SliderPan, &Kovra::PU_SliderPan);
    BindSlider(*kv.nudgeSli, kv, &Kovra::SliderNudge, &Kovra::PU_SliderNudge);
    BindSlider(*kv.rollSli, kv, &Kovra::SliderRoll, &Kovra::PU_SliderRoll);
    BindSlider(*kv.lengthSli, kv, &Kovra::SliderLength, &Kovra::PU_SliderLength);
    void (Kovra::*speedOps[3])(bool) = {&Kovra::RollSpeedPoint5, &Kovra::RollSpeed1, &Kovra::RollSpeed2};
    for (int k = 0; k < 3; ++k) {
        engine::Toggle* t = kv.rollSpeedTogs[static_cast<size_t>(k)];
        // SetIsOn notifies, so turning another speed off runs that toggle's own listener with
        // false, which skips the loop. Going from x1 to x2 calls RollSpeed1(false) and then
        // RollSpeed2(true): the chosen speed has the last word. The operation is copied into the
        // listener because speedOps is gone once this function returns.
        t->OnValueChanged().AddListener([&kv, k, op = speedOps[k]](bool on) {
            // The three speeds are exclusive: one turned on turns the others off.
            if (on)
                for (int other = 0; other < 3; ++other)
                    if (other != k) kv.rollSpeedTogs[static_cast<size_t>(other)]->SetIsOn(false);
            (kv.*op)(on);
        });
        // The commit hangs on the user's change, so the toggles that the listener above switches
        // off do not commit anything. Just the speed that was tapped on does.
        t->OnUserChange().AddListener([&kv, t](bool on) {
            if (!on) {
                // Restored without notifying, because a normal SetIsOn would run the value
                // listener again.
                t->SetIsOnWithoutNotify(true);  // a speed stays chosen
                return;
            }
            kv.PU_RollSpeed(on);
        });
    }
    kv.tuningDrop->OnValueChanged().AddListener([&kv](int v) { kv.TuningDropdown(v); });
    kv.scaleDrop->OnValueChanged().AddListener([&kv](int v) { kv.ScaleDropdown(v); });
    for (engine::Dropdown* d : {kv.tuningDrop, kv.scaleDrop}) {
        // A user's choice passes three stages: BeforeUserTuningChange while the old value still
        // stands, the value listener above, then the commit. A value set by code goes through the
        // middle stage alone, so it is not treated as a user's edit.
        d->OnUserChanging().AddListener([&kv](int) { kv.BeforeUserTuningChange(); });
        d->OnUserChange().AddListener([&kv](int) { kv.PU_TuningDropDown(); });
    }
}

// The sample chooser: by pack or type, the list, the slider and arrows, quick pick, the sample button.
void BuildSampleChooser(engine::Object& parent, Kovra& kv) {
    engine::Object& chooser = Panel(parent, "Sample Chooser", {6, 206, 1000, 150});
    Label(chooser, "Title", {16, 106, 200, 36}, "Sample", 28);
    kv.byPack = &engine::MakeToggle(chooser, "By Pack", {16, 60, 170, 36}, "By pack", true);
    // The toggle's label says how the list is sorted now.
    if (engine::Object* label = kv.byPack->GetObject().FindChild("Label")) {
        TogTextFlip& flip = kv.byPack->GetObject().AddComponent<TogTextFlip>();
        flip.label = label->GetComponent<engine::Text>();
        flip.textOn = "By pack";
        flip.textOff = "By type";
        // Follows every change of value, so the label is also right after code has switched the
        // toggle.
        kv.byPack->OnValueChanged().AddListener([&flip](bool on) { flip.ModeTog(on); });
    }
    // The list starts empty and the slider below starts with the range 0 to 0; building the
    // chooser puts no samples into them.
    kv.kovraDrop = &engine::MakeDropdown(chooser, "Sample List", {200, 100, 330, 40}, {});
    kv.sampSli = &engine::MakeSlider(chooser, "Sample Slider", {200, 56, 330, 36}, 0, 0, 0, true);
    engine::Button& previous = engine::MakeButton(chooser, "Previous Sample", {200, 8, 80, 40}, "<");
    engine::Button& next = engine::MakeButton(chooser, "Next Sample", {288, 8, 80, 40}, ">");
    engine::Button& quick = engine::MakeButton(chooser, "Quick Pick", {376, 8, 154, 40}, "Any sample");
    if (auto* label = quick.GetObject().GetComponentInChildren<engine::Text>()) label->SetFontSize(18);
    engine::Image& sampleButton = engine::MakeImage(chooser, "Sample Button", {550, 8, 410, 134}, engine::Color::White());
    engine::Image& sampleIcon = engine::MakeImage(sampleButton.GetObject(), "Icon", {10, 17, 100, 100}, engine::Color::White());
    sampleIcon.SetPreserveAspect(true);
    // The icon and the name let touches through to the image behind them, which carries the
    // button.
    sampleIcon.SetRaycastTarget(false);
    // kv.errorImg has to be loaded by now; BuildSequencer does that before it builds any window.
    sampleIcon.SetPicture(kv.errorImg);
    engine::Text& sampleName = engine::MakeText(sampleButton.GetObject(), "Name", {120, 17, 280, 100}, "None", 30);
    sampleName.SetAlignment(engine::TextAnchor::MiddleLeft);
    sampleName.SetRaycastTarget(false);
    engine::Button& sampleButtonComp = sampleButton.GetObject().AddComponent<engine::Button>();
    kv.sampButton = &sampleButton.GetObject();
    // The audio source sits on the sample button's own object.
    kv.sampSrc = &sampleButton.GetObject().AddComponent<engine::AudioSource>();
    if (engine::Object* label = kv.byPack->GetObject().FindChild("Label"))
        if (auto* t = label->GetComponent<engine::Text>()) t->SetColor(kLabel);

    kv.byPack->OnValueChanged().AddListener([&kv](bool on) { kv.ByPackOrType(on ? 1 : 0); });
    // The toggle and the menu follow one pattern: BeforeUserChooserChange runs before the user's
    // change and a PU_ method after it, while the value listener runs for changes by code as well.
    kv.byPack->OnUserChanging().AddListener([&kv](bool) { kv.BeforeUserChooserChange(); });
    kv.byPack->OnUserChange().AddListener([&kv](bool) { kv.PU_byPackOrType(); });
    kv.kovraDrop->OnValueChanged().AddListener([&kv](int v) { kv.PackChoiceDropdown(v); });
    kv.kovraDrop->OnUserChanging().AddListener([&kv](int) { kv.BeforeUserChooserChange(); });
    kv.kovraDrop->OnUserChange().AddListener([&kv](int) { kv.PU_PackChoiceDropDown(); });
    kv.sampSli->OnValueChanged().AddListener([&kv](float v) { kv.SampleSlider(v); });
    // A slide can pass over many samples. It is prepared once when pressed and committed once when
    // released, so the whole slide counts as one edit, and the sample reached is played at the end
    // instead of each one on the way.
    kv.sampSli->OnPress().AddListener([&kv] { kv.BeforeUserSampleSlide(); });
    kv.sampSli->OnRelease().AddListener([&kv](float) {
        kv.PU_SliderSamp();
        kv.PU_SampPlay();
    });
    previous.OnClick().AddListener([&kv] { kv.PreviousSample(); });
    next.OnClick().AddListener([&kv] { kv.NextSample(); });
    quick.OnClick().AddListener([&kv] { kv.QuickPick(); });
    sampleButtonComp.OnClick().AddListener([&kv] { kv.PlaySample(); });
    kv.sampSli->SetWheelStep(0);  // the wheel steps through the samples below, as on the sample button
    // The same handler goes on the slider and on the sample button. Had the slider kept a wheel
    // step of its own, one notch over it would act twice.
    for (engine::Object* o : {&kv.sampSli->GetObject(), kv.sampButton})
        o->AddComponent<engine::PointerEvents>().OnScrolled().AddListener(
            [&kv](const engine::PointerEventData& e) { kv.ScrollSamples(e.scrollDelta.y); });
}

// The row tools: mute, solo and row shift.
void BuildRowTools(engine::Object& parent, Kovra& kv) {
    engine::Object& rows = Panel(parent, "Row Tools", {6, 6, 300, 192});
    Label(rows, "Title", {16, 150, 200, 36}, "Rows", 28);
    engine::Button& muteButton = engine::MakeButton(rows, "Mute", {16, 96, 130, 48}, "Mute");
    engine::Button& soloButton = engine::MakeButton(rows, "Solo", {156, 96, 130, 48}, "Solo\nRow");
    // Kept in kv because the button's wording changes: while rows are soloed it offers to bring
    // every row back. The small size below lets two lines fit in a height of 48.
    kv.soloButtonText = soloButton.GetObject().GetComponentInChildren<engine::Text>();
    kv.soloButtonText->SetFontSize(18);
    Label(rows, "Row Shift Label", {16, 52, 270, 30}, "Row shift", 20, kDim);
    kv.shiftSli = &engine::MakeSlider(rows, "Row Shift", {16, 12, 270, 36}, 0, 5, 0, true);
    muteButton.OnClick().AddListener([&kv] { kv.Mute(); });
    soloButton.OnClick().AddListener([&kv] { kv.Solo(); });
    kv.shiftSli->OnValueChanged().AddListener([&kv](float v) { kv.SliderShift(v); });
    // The shift as the fraction of a step it is, on the slider's handle.
    if (engine::Object* handle = kv.shiftSli->HandleRect()) {
        engine::Text& t = engine::MakeText(*handle, "Row Shift Handle Text", {-20, 0, 68, 27}, "0", 12, engine::Color::Black());
        t.GetObject().rect.Stretch();
        t.SetAlignment(engine::TextAnchor::MiddleCenter);
        t.SetWrap(false);
        SliderText& shiftText = kv.shiftSli->GetObject().AddComponent<SliderText>();
        shiftText.handleText = &t;
        shiftText.s = kv.shiftSli;
        shiftText.shift = true;
        // No first UpdateText is needed here: the text was made as "0", which already fits the
        // slider's starting value of 0.
        kv.shiftSli->OnValueChanged().AddListener([&shiftText](float v) { shiftText.UpdateText(v); });
    }
}

// The selection tools, one button each.
void BuildSelectionTools(engine::Object& parent, Kovra& kv) {
    engine::Object& select = Panel(parent, "Selection Tools", {316, 86, 690, 112});
    // `name` is the object's name, by which a script finds the button, and `label` is what the
    // user reads. `run` is a plain function pointer, so its lambda cannot capture anything and is
    // given Kovra as an argument.
    struct Tool {
        const char* name;
        const char* label;
        void (*run)(Kovra&);
    };
    // The order of the table is the order of the buttons, five to a line. SelectSteps counts from
    // 0, so "Steps 1" passes 0 for the first step of each beat.
    const Tool selectTools[] = {
        {"Select Notes", "Notes", [](Kovra& k) { k.SelectActive(); }},
        {"Select Empty", "Empty", [](Kovra& k) { k.SelectEmpty(); }},
        {"Select Random", "Random", [](Kovra& k) { k.SelectRandom(); }},
        {"Select None", "Deselect", [](Kovra& k) { k.SelectNone(); }},
        {"Delete Notes", "Delete", [](Kovra& k) { k.DeleteNotes(); }},
        {"Steps 1", "1st", [](Kovra& k) { k.SelectSteps(0); }},
        {"Steps 2", "2nd", [](Kovra& k) { k.SelectSteps(1); }},
        {"Steps 3", "3rd", [](Kovra& k) { k.SelectSteps(2); }},
        {"Steps 4", "4th", [](Kovra& k) { k.SelectSteps(3); }},
        {"Clear Rows", "Clear rows", [](Kovra& k) { k.ClearSelectedRows(); }},
    };
    // The count is written out, so it must be changed along with the table.
    for (int k = 0; k < 10; ++k) {
        const float bx = 10 + 135 * static_cast<float>(k % 5), by = 58 - 52 * static_cast<float>(k / 5);
        engine::Button& b = engine::MakeButton(select, selectTools[k].name, {bx, by, 128, 46}, selectTools[k].label);
        // A label longer than the others ("Clear rows", "Deselect") is set smaller, so that it
        // reads whole instead of ending in "…".
        if (std::string_view(selectTools[k].label).size() > 6)
            if (auto* label = b.GetObject().FindChild("Text")->GetComponent<engine::Text>()) label->SetFontSize(20);
        // Copies the function pointer out of the table, which is local and gone by the time the
        // button is tapped.
        b.OnClick().AddListener([&kv, run = selectTools[k].run] { run(kv); });
    }
}

// The create-mode tools, a tool panel that slides up into its place while create mode is on
// and is clipped away below it while off.
void BuildCreateTools(engine::Runtime& rt, engine::Object& parent, Screen& s, Kovra& kv) {
    engine::Object& toolsArea = rt.CreateObject("Create Tools Area", &parent);
    engine::PlaceAt(toolsArea, {316, 6, 690, 74});
    // Clips the children to this area of 690 by 74, which is what makes the panel vanish when it
    // slides down.
    toolsArea.AddComponent<engine::RectMask>();
    // The two poses are empty objects that just mark places; the window controller is given them
    // as the ends of its slide.
    engine::Object& showPose = rt.CreateObject("Create Tools Show", &toolsArea);
    engine::PlaceAt(showPose, {0, 0, 690, 74});
    engine::Object& hidePose = rt.CreateObject("Create Tools Hide", &toolsArea);
    engine::PlaceAt(hidePose, {0, -90, 690, 74});
    // Starts in the hidden pose. At y = -90 with a height of 74 its top is at -16, below the
    // area's lower edge, so nothing of it shows.
    engine::Object& tools = Panel(toolsArea, "Create Tools", {0, -90, 690, 74});
    WindowController& toolsWindow = tools.AddComponent<WindowController>();
    toolsWindow.gc = s.gc;
    toolsWindow.show = &showPose;
    toolsWindow.hide = &hidePose;
    kv.editTools4CreateMode = &toolsWindow;
    engine::Button& clearAll = engine::MakeButton(tools, "Clear All", {10, 13, 170, 48}, "Clear all");
    Label(tools, "Hint", {192, 13, 490, 48}, "Create mode: a tap adds or removes a note", 20);
    clearAll.OnClick().AddListener([&kv] { kv.ClearAllButton(); });
    // Needs the Create mode toggle, so the note controls have to be built before this. The new
    // state is not passed on: both calls run whether the mode goes on or off.
    kv.createModeTog->OnUserChange().AddListener([&kv](bool) {
        kv.ShowCreateTools();
        kv.SelectNoneForCreateMode();
    });
}

// The busy overlay.
void BuildOverlay(engine::Object& canvas, Kovra& kv) {
    // Covers the full 1920 by 1080 and is made after the sequencer's windows, so it lies over
    // them. It stays inactive until a message is to be shown.
    engine::Object& overlay = Panel(canvas, "Overlay", {0, 0, 1920, 1080}, {0, 0, 0, 0.75f});
    engine::Text& text = Label(overlay, "Overlay Text", {200, 440, 1520, 200}, "", 36);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetWrap(true);  // a long message takes lines, inside the canvas
    overlay.SetActive(false);
    kv.overlay = &overlay;
}

}  // namespace

// The order inside is binding. Kovra and its links come first, as the parts store their controls
// in it; the icons come before the controls that show them; the note controls come before the
// create-mode tools, which listen to their toggle. s.gc, s.fx, s.files and s.canvas must be set by
// the caller, since they are copied or used here.
void BuildSequencer(engine::Runtime& rt, WorkArea& area, Screen& s) {
    engine::Object& kovraObject = rt.CreateObject("Kovra");
    Kovra& kv = kovraObject.AddComponent<Kovra>();
    s.kv = &kv;
    kv.gc = s.gc;
    kv.fx = s.fx;
    kv.f = s.files;
    // This object and the next are created without a parent, so they are no part of a window.
    kv.rollSourcesObject = &rt.CreateObject("Roll Sources");
    kv.tempNote = &rt.CreateObject("Temp Note").AddComponent<KV_Note>();

    // A type's position in kSampleTypes is its icon's index and its text is the icon's name, so a
    // new type needs an icon of the same name.
    for (size_t t = 0; t < kSampleTypes.size(); ++t) kv.SetTypeIcon(static_cast<int>(t), LoadIcon(std::string(kSampleTypes[t])));
    kv.errorImg = LoadIcon("Error");

    BuildTransport(area, s, kv);
    auto grid = area.AddWindow({"Sequencer Window", "Sequencer", {8, 454, 1272, 570},
                                "Six rows of sixteen steps, in four beats of four; the yellow marker "
                                "shows the step that plays. A tap on an empty step puts a note there with "
                                "the settings of the Note window and selects it; a tap on a note selects "
                                "it or lets it go, and the Note window then changes every selected note. "
                                "With Create mode on (Note window), a tap adds or removes a note instead.\n"
                                "Left of each row: its box selects the row for the row tools (Mute, Solo "
                                "Row, Row shift, Clear rows, Copy rows and Paste rows); then how late the "
                                "row plays (+1/4 to +3/4 of a step; M when it is muted); then its number "
                                "and the sample it plays most.\n"
                                "▼ extends the grid downward; a second tap folds it back.\n"
                                "In the top bar: play and pause, the tempo in beats per minute, Undo and "
                                "Redo. Glitch, while it is on, plays the steps in random order: each next "
                                "step is any of the sixteen, and the next pattern comes whenever step 16 "
                                "comes up, so a pattern may play fewer or more than sixteen steps."});
    BuildGrid(rt, grid.content, kv);
    // Extended, the grid's view reaches further down (by kExtendedReach): the window grows with
    // it, and the arrow turns to say that a second tap folds it back.
    if (auto* extend = kv.extendedButton->GetComponent<engine::Button>())
        extend->OnClick().AddListener([&kv, &w = grid.controller] {
            if (auto* arrow = kv.extendedImage ? kv.extendedImage->GetComponent<engine::Text>() : nullptr) {
                arrow->SetText(kv.extended ? "▲" : "▼");
                // The character alone gives the direction. If the object were also turned by half
                // a circle, ▲ would read as ▼ again, so its rotation is reset on each tap.
                kv.extendedImage->transform.localRotation = engine::Quat::Identity();
            }
            // The amount is a change and not a height: 70 more when extending, 70 less when
            // folding, so two taps cancel out. Extended, the lower edge goes from 454 to 384 and
            // reaches over the top of the Sample & rows window, which ends at 452.
            GrowWindowDown(w, kv.extended ? kExtendedReach : -kExtendedReach);
        });
    auto note = area.AddWindow({"Note Window", "Note", {1288, 454, 624, 570},
                                "The settings of new notes, and of the selected notes: a change here "
                                "changes every selected note.\n"
                                "Level: how loud. Pitch: in semitones, two octaves down or up; with a "
                                "scale chosen in the menu at the bottom right it steps through the notes "
                                "of that scale, and the tuning menu beside it sets how the notes are "
                                "tuned. Pan: from left (-1) to right (1). Nudge s: plays the note up to a "
                                "tenth of a second early or late. Roll: how many hits the note plays in "
                                "its step, and Roll speed how fast they come. Length: how long the note "
                                "sounds, in half steps; 25 lets it ring out.\n"
                                "Create mode: a tap on the grid adds or removes a note, and Clear all "
                                "(in the Sample & rows window) empties the pattern. Load sound: the next "
                                "note tapped on the grid copies its settings and its sample into these "
                                "controls."});
    BuildNoteControls(note.content, kv);
    // Has to follow the line above directly or at least come after it, since it binds the controls
    // that were just stored in kv.
    BindNoteControls(kv);
    auto tools = area.AddWindow({"Tools Window", "Sample & rows", {8, 54, 1012, 398},
                                 "Sample: the sound of the next notes and of the selected notes. The menu "
                                 "picks a kind of sound (kicks, snares …) or, with By pack on, a sample "
                                 "pack; the slider, < and > and the mouse wheel over the slider or the "
                                 "sample step through its samples. Any sample picks a sample at random, "
                                 "with a random level, pitch and pan. A tap on the sample plays it.\n"
                                 "Rows: select rows with the boxes left of the grid. Mute silences them "
                                 "(tap again to hear them). Solo Row leaves only them sounding; then Un-Mute "
                                 "All brings every row back. Row shift plays them late by part of a step.\n"
                                 "Notes, Empty and Random select the notes, the empty steps or about one "
                                 "note in four (in create mode: one empty step in four) of the selected "
                                 "rows; 1st to 4th select that step of every beat in them. Deselect lets "
                                 "every selected step go, Delete removes the selected notes, Clear rows "
                                 "empties the selected rows. In create mode, Clear all empties the whole "
                                 "pattern."});
    BuildSampleChooser(tools.content, kv);
    BuildRowTools(tools.content, kv);
    BuildSelectionTools(tools.content, kv);
    BuildCreateTools(rt, tools.content, s, kv);
    // The pattern list's commands; the arrangement slider and the play choice are in the top bar.
    auto patterns = area.AddWindow({"Pattern Window", "Patterns", {1284, 864, 460, 160},
                                    "The song is its patterns, played in order. ◀ and ▶ show the previous "
                                    "and the next pattern; ▶ on the last one adds an empty pattern. Copy "
                                    "marks the pattern shown, Paste copies the marked one over it. Delete "
                                    "pattern takes the pattern shown out of the song (the only one is just "
                                    "emptied). Copy rows and Paste rows copy the selected rows to the rows "
                                    "selected next.\n"
                                    "In the top bar, the Pattern slider shows one pattern, and the button "
                                    "beside it sets what comes when a pattern ends: Off plays the same "
                                    "pattern again; Playing goes on to the next one and stays on the last; "
                                    "Looping goes on and, after the last, starts again from the first."});
    // The arrangement slider this needs was made by BuildTransport at the start.
    BuildPatternList(patterns.content, kv);
    BuildOverlay(*s.canvas, kv);
}

}  // namespace screen
