// The live window: six tracks (the six rows of the grid), each with its selection toggle, its
// stored entries, its pan and its mixer volume, and a marker lit while it is muted; below them
// store, delete, all, mute and solo for the selected tracks, and the power toggle. While the
// panel is off a cover lies over everything but the power toggle.

#include <array>
#include <string>

#include "app/Screen.h"
#include "app/ScreenParts.h"
#include "app/WorkArea.h"
#include "effects/Effects.h"
#include "engine/core/NumberText.h"
#include "engine/core/Weak.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "sequencer/Kovra.h"
#include "sequencer/LiveDJ.h"
#include "workspace/WindowController.h"

namespace screen {
namespace {

// With a pitch of 66 the six rows end at y = 506 - 6 * 66 = 110, clear of the command buttons,
// which reach up to y = 76. A seventh row would start at y = 44 and run into them.
constexpr float kRowHeight = 56, kRowGap = 10;
constexpr engine::Color kMutedMarker{0.9f, 0.2f, 0.2f, 1};

using Change = void (LiveDJ::*)(int);
using Level = void (LiveDJ::*)(float);
// The handlers take only the new value, so each track needs a method of its own, and the index
// into these tables is what picks the track. The order must stay T1 to T6. If kTracks grew without
// new entries here, the arrays would still compile, with null member pointers at the end that must
// not be called.
constexpr std::array<Change, LiveDJ::kTracks> kChanges{&LiveDJ::PatternChangeT1, &LiveDJ::PatternChangeT2,
                                                       &LiveDJ::PatternChangeT3, &LiveDJ::PatternChangeT4,
                                                       &LiveDJ::PatternChangeT5, &LiveDJ::PatternChangeT6};
constexpr std::array<Level, LiveDJ::kTracks> kVolumes{&LiveDJ::VolumeT1, &LiveDJ::VolumeT2, &LiveDJ::VolumeT3,
                                                      &LiveDJ::VolumeT4, &LiveDJ::VolumeT5, &LiveDJ::VolumeT6};
// Despite their name, these are wired to the pan sliders and receive values from -1 to 1; the
// volume sliders use kVolumes.
constexpr std::array<Level, LiveDJ::kTracks> kFades{&LiveDJ::FadeT1, &LiveDJ::FadeT2, &LiveDJ::FadeT3,
                                                    &LiveDJ::FadeT4, &LiveDJ::FadeT5, &LiveDJ::FadeT6};

// Restyles the text that the toggle carries in its child named "Label". A toggle without that
// child, or without a text on it, keeps its looks, and no error is raised.
void LightLabel(engine::Toggle& t, float size) {
    if (engine::Object* l = t.GetObject().FindChild("Label"))
        if (auto* text = l->GetComponent<engine::Text>()) {
            text->SetColor(kLabel);
            text->SetFontSize(size);
        }
}

}  // namespace

// Builds the window's controls and hands their pointers to one LiveDJ, which does the work behind
// them. s.kv and s.fx are copied as they stand at the call, so the steps that fill them must run
// earlier. The listeners hold plain references to that LiveDJ, so it has to exist as long as a
// control can still fire.
void BuildLive(WorkArea& area, Screen& s) {
    // This is the size the layout below counts on. The title bar's height is added for the window
    // as a whole, so that the content keeps the full 570.
    const engine::Rect shown{400, 200, 1120, 570};
    auto made = area.AddWindow({"Live Window", "Live", {shown.x, shown.y, shown.w, shown.h + kTitleBarHeight},
                                "Plays the six rows as six tracks while the song runs. Power switches the panel "
                                "on: the rows then take the pans of their Pan sliders, the note pan slider rests "
                                "and the sample preview plays on the right.\n"
                                "Select tracks with their buttons on the left. Store keeps the row of each "
                                "selected track as a new entry (P0, P1 …) and blinks green, or red when that row "
                                "is stored already. Choosing an entry puts it into its row at once. Delete entry "
                                "removes the chosen entry; the entry before it plays instead, and deleting the "
                                "only one clears the row.\n"
                                "Solo tracks lets only the selected tracks play, Mute tracks mutes or unmutes "
                                "them, All play lets every track play; the red marker shows a muted track. Volume sets the track's "
                                "mixer level in dB (the Effects window's volume of its channel). None of this is "
                                "an undo step, and the entries are not saved with the project."});
    engine::Object& w = made.content;
    // The component sits on the window controller's object, not on the content that holds the
    // controls.
    LiveDJ& live = made.controller.GetObject().AddComponent<LiveDJ>();
    live.kv = s.kv;
    live.fx = s.fx;

    // The headings' lower edge, y = 506. Heights count upward from the bottom, so the rows are
    // placed by subtracting from it.
    const float top = shown.h - 64;
    Label(w, "Live Track Heading", {20, top, 190, 44}, "Track", 22, kDim);
    Label(w, "Live Entries Heading", {230, top, 220, 44}, "Entry", 22, kDim);
    Label(w, "Live Pan Heading", {470, top, 260, 44}, "Pan (left … right)", 22, kDim);
    Label(w, "Live Volume Heading", {750, top, 260, 44}, "Volume dB", 22, kDim);
    Label(w, "Live Muted Heading", {1020, top, 90, 44}, "Muted", 22, kDim);
    for (int t = 0; t < LiveDJ::kTracks; ++t) {
        const std::string n = "Live Track " + std::to_string(t + 1);
        // Track 1 lies at 506 - 66 = 440 and track 6 at 110.
        const float y = top - (t + 1) * (kRowHeight + kRowGap);
        engine::Toggle& select = engine::MakeToggle(w, n + " Select", {20, y, 190, kRowHeight}, "Track " + std::to_string(t + 1));
        LightLabel(select, 22);
        // The list opens with the single entry "P0"; its pointer goes to LiveDJ below.
        engine::Dropdown& entries = engine::MakeDropdown(w, n + " Entries", {230, y, 220, kRowHeight}, {"P0"});
        engine::Slider& pan = engine::MakeSlider(w, n + " Pan", {470, y + 8, 260, kRowHeight - 16}, -1, 1, 0);
        // The range is in dB and starts at 0, which the "0.0" written into the value label beside
        // it has to match, since the listener that updates the label acts on changes.
        engine::Slider& volume = engine::MakeSlider(w, n + " Volume", {750, y + 8, 190, kRowHeight - 16}, -80, 20, 0);
        engine::Text& shownVolume = Label(w, n + " Volume Value", {950, y, 70, kRowHeight}, "0.0", 20, kDim);
        // The weak handle lets the slider outlive the label: once the text is gone, the listener
        // does nothing.
        volume.OnValueChanged().AddListener([weak = engine::Weak<engine::Text>(&shownVolume)](float v) {
            if (weak) weak->SetText(engine::FormatFixed(v, 1));
        });
        // The marker starts switched off, as no track is muted yet, and it is no raycast target,
        // so that it takes no taps. LiveDJ receives it through muteOverlay.
        engine::Image& muted = engine::MakeImage(w, n + " Muted", {1035, y + 8, 60, kRowHeight - 16}, kMutedMarker);
        muted.SetRaycastTarget(false);
        muted.SetEnabled(false);
        // The member pointer is copied into the listener when it is made. Capturing t by reference
        // instead would leave every listener with a dangling loop variable.
        entries.OnValueChanged().AddListener([&live, f = kChanges[static_cast<size_t>(t)]](int p) { (live.*f)(p); });
        volume.OnValueChanged().AddListener([&live, f = kVolumes[static_cast<size_t>(t)]](float v) { (live.*f)(v); });
        pan.OnValueChanged().AddListener([&live, f = kFades[static_cast<size_t>(t)]](float v) { (live.*f)(v); });
        // These four lists run in parallel: index t must mean the same track in each of them, so a
        // control is added for every track and in the order of the loop.
        live.trackTog.push_back(&select);
        live.patternDropdown.push_back(&entries);
        live.panSli.push_back(&pan);
        live.muteOverlay.push_back(&muted);
    }

    // A button's object name, its visible text and the LiveDJ method a click runs. The methods
    // take no track, so they have to find the selected tracks themselves.
    struct Command {
        const char* name;
        const char* label;
        void (LiveDJ::*run)();
    };
    // Labels that say what they act on, apart from the grid's own mute and delete buttons.
    const Command commands[] = {
        {"Live Store", "Store", &LiveDJ::SavePattern},    {"Live Delete", "Delete entry", &LiveDJ::DeletePattern},
        {"Live All", "All play", &LiveDJ::All},           {"Live Mute", "Mute tracks", &LiveDJ::Mute},
        {"Live Solo", "Solo tracks", &LiveDJ::Solo},
    };
    // Five buttons 160 wide at steps of 170 start at 20, 190, 360, 530 and 700. The last ends at
    // 860, which leaves 40 before the power toggle at 900; a sixth button would overlap it.
    float x = 20;
    for (const Command& c : commands) {
        engine::Button& b = engine::MakeButton(w, c.name, {x, 16, 160, 60}, c.label);
        if (auto* label = b.GetObject().GetComponentInChildren<engine::Text>()) label->SetFontSize(22);
        // Copies the method pointer out of the table, because commands is a local array that is
        // gone when a click arrives.
        b.OnClick().AddListener([&live, run = c.run] { (live.*run)(); });
        x += 170;
    }

    // Over everything but the power toggle, which stays within reach.
    engine::Object& cover = Panel(w, "Live Cover", {0, 0, shown.w, shown.h}, {0.08f, 0.09f, 0.11f, 0.82f});
    // A child of the cover, so it belongs to the cover and not to the window's own controls.
    Label(cover, "Live Cover Text", {0, shown.h / 2 - 30, shown.w, 60}, "The live panel is off: switch Power on.", 30)
        .SetAlignment(engine::TextAnchor::MiddleCenter);
    // The cover is left active here, which agrees with the power toggle starting off; from now on
    // LiveDJ holds it.
    live.overlay = &cover;
    // Has to be made after the cover to lie in front of it. Made earlier, it would be covered too,
    // and the panel could not be switched on.
    engine::Toggle& power = engine::MakeToggle(w, "Live Power", {900, 16, 200, 60}, "Power", false);
    LightLabel(power, 28);
    power.OnValueChanged().AddListener([&live](bool on) { live.Power(on); });
}

}  // namespace screen
