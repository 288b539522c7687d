// The live window through its controls: entries stored and switched, deletes, mute, solo and
// all with their markers, power, the tracks' volume and pan; a script that plays a set by the
// controls' names; and a switch while the song plays, heard in the mix on its exact samples.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "app/ScriptDriver.h"
#include "effects/FxChannel.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "sequencer/KV_Note.h"
#include "sequencer/LiveDJ.h"
#include "support/AppFixture.h"
#include "workspace/Blink.h"

using testing_support::AppFixture;
using testing_support::BlockClip;

namespace {

// The app with the live window open and switched on, as a performer starts a set.
struct LiveFixture : AppFixture {
    LiveDJ* live = nullptr;
    SampleRef a, b, c;

    LiveFixture() {
        a = AddSample(BlockClip("A", 100, 0.3f), 0);
        b = AddSample(BlockClip("B", 100, 0.6f), 1);
        c = AddSample(BlockClip("C", 100, 0.9f), 2);
        Tap("Dock Live");
        Seconds(1);
        Tap("Live Power");
        engine::Object* window = app().GetRuntime().Find("Live Window");
        if (window) live = window->GetComponent<LiveDJ>();
    }
    void Tap(const std::string& name) {
        engine::Object* o = app().Resolve(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_EQ(app().Tap(*o), "") << name;
    }
    template <class T>
    T& Control(const std::string& name) {
        engine::Object* o = app().Resolve(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<T>();
    }
    static std::string Track(int t) { return "Live Track " + std::to_string(t + 1); }
    engine::Dropdown& Entries(int t) { return Control<engine::Dropdown>(Track(t) + " Entries"); }
    bool Marked(int t) { return Control<engine::Image>(Track(t) + " Muted").Enabled(); }
    engine::Color Blink(int t) { return Entries(t).GetObject().GetComponent<engine::Image>()->GetColor(); }
    // Selects exactly these tracks, by their toggles.
    void Select(std::set<int> tracks) {
        for (int t = 0; t < LiveDJ::kTracks; ++t)
            if (Control<engine::Toggle>(Track(t) + " Select").IsOn() != (tracks.count(t) > 0)) Tap(Track(t) + " Select");
    }
    // Row i holds exactly the notes of sample s on these steps.
    void Fill(int i, const SampleRef& s, std::set<int> steps) {
        kv().ClearRow(i);
        for (int j : steps) kv().NoteAt(i, j)->Create(*s, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
        kv().SwitchPattern();
    }
    std::vector<std::string> Options(int t) {
        std::vector<std::string> out;
        for (const auto& o : Entries(t).Options()) out.push_back(o.text);
        return out;
    }
    bool UndoUntouched() { return gc().undoStack.empty() && gc().redoStack.empty(); }
};

}  // namespace

TEST(LivePanel, StartsOffUnderItsCover) {
    AppFixture f;
    engine::Object* cover = f.app().Resolve("Live Cover");
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->ActiveSelf());
    EXPECT_FALSE(f.app().Resolve("Live Power")->GetComponent<engine::Toggle>()->IsOn());
    for (const char* name : {"Live Store", "Live Delete", "Live All", "Live Mute", "Live Solo"})
        EXPECT_NE(f.app().Resolve(name), nullptr) << name;
}

TEST(LivePanel, StoreKeepsEachNewRowUnderTheNextEntryAndRefusesACopy) {
    LiveFixture f;
    ASSERT_NE(f.live, nullptr);
    const std::string rowA = (f.Fill(0, f.a, {0, 4}), f.kv().Pattern2StringRow(0));
    f.Select({0});
    f.Tap("Live Store");
    // The first entry goes under the dropdown's own option.
    EXPECT_EQ(f.Options(0), (std::vector<std::string>{"P0"}));
    EXPECT_EQ(f.live->track[0], (std::vector<std::string>{rowA}));
    EXPECT_EQ(f.Blink(0), kBlinkGreen);
    f.Seconds(1);

    f.Fill(0, f.b, {2});
    const std::string rowB = f.kv().Pattern2StringRow(0);
    f.Tap("Live Store");
    EXPECT_EQ(f.Options(0), (std::vector<std::string>{"P0", "P1"}));
    EXPECT_EQ(f.Entries(0).Value(), 1);
    EXPECT_EQ(f.live->track[0], (std::vector<std::string>{rowA, rowB}));
    EXPECT_EQ(f.kv().Pattern2StringRow(0), rowB) << "the store's own selection loads nothing";
    f.Seconds(1);

    // The same row again: a red blink, nothing stored.
    f.Tap("Live Store");
    EXPECT_EQ(f.Blink(0), kBlinkRed);
    EXPECT_EQ(f.live->track[0].size(), 2u);
    EXPECT_EQ(f.Options(0).size(), 2u);
    f.Seconds(1);
    EXPECT_NE(f.Blink(0), kBlinkRed) << "the blink ends in the dropdown's own colour";

    // Three tracks at once: each stores its own row and blinks.
    f.Fill(3, f.c, {1});
    f.Select({1, 3, 5});
    f.Tap("Live Store");
    for (int t : {1, 3, 5}) {
        EXPECT_EQ(f.live->track[static_cast<size_t>(t)], (std::vector<std::string>{f.kv().Pattern2StringRow(t)})) << t;
        EXPECT_EQ(f.Blink(t), kBlinkGreen) << t;
    }
    EXPECT_TRUE(f.live->track[2].empty());
    EXPECT_TRUE(f.UndoUntouched());
}

TEST(LivePanel, ChoosingAnEntryPutsItIntoItsRowAndAnEmptyChoiceDoesNothing) {
    LiveFixture f;
    ASSERT_NE(f.live, nullptr);
    f.Select({2});
    f.Fill(2, f.a, {0});
    f.Tap("Live Store");
    const std::string first = f.kv().Pattern2StringRow(2);
    f.Fill(2, f.b, {5, 6});
    f.Tap("Live Store");
    ASSERT_EQ(f.app().Set(f.Entries(2).GetObject(), "P0"), "");
    EXPECT_EQ(f.kv().Pattern2StringRow(2), first);

    // Track 1 holds nothing: its one option stands for no entry, and out-of-range choices too.
    f.Fill(0, f.c, {3});
    const std::string untouched = f.kv().Pattern2StringRow(0);
    f.live->PatternChangeT1(0);
    f.live->PatternChangeT1(7);
    f.live->PatternChangeT3(-1);
    f.live->PatternChangeT3(2);
    EXPECT_EQ(f.kv().Pattern2StringRow(0), untouched);
    EXPECT_EQ(f.kv().Pattern2StringRow(2), first);
    EXPECT_TRUE(f.UndoUntouched());
}

TEST(LivePanel, DeleteTakesOutTheChosenEntry) {
    struct Case {
        const char* what;
        int entries;                        // stored on track 1 (row 0), rows of samples a, b, c
        int chosen;                         // its chosen entry before the delete
        std::vector<std::string> options;   // afterwards
        int value;                          // the chosen option afterwards
        int rowTakes;                       // the former entry in row 0 afterwards; -1: empty
    };
    for (const Case& c : {
             Case{"entry 0 of three", 3, 0, {"P0", "P1"}, 0, 1},
             Case{"entry 2 of three", 3, 2, {"P0", "P1"}, 1, 1},
             Case{"entry 1 of two", 2, 1, {"P0"}, 0, 0},
             Case{"the only entry", 1, 0, {"P0"}, 0, -1},
         }) {
        LiveFixture f;
        ASSERT_NE(f.live, nullptr);
        f.Select({0});
        const SampleRef* samples[] = {&f.a, &f.b, &f.c};
        std::vector<std::string> rows;
        for (int e = 0; e < c.entries; ++e) {
            f.Fill(0, *samples[e], {e});
            rows.push_back(f.kv().Pattern2StringRow(0));
            f.Tap("Live Store");
        }
        f.Entries(0).SetValue(c.chosen);
        // Track 2 is selected too but holds nothing: it is skipped.
        f.Fill(1, f.c, {9});
        const std::string row1 = f.kv().Pattern2StringRow(1);
        f.Select({0, 1});
        f.Tap("Live Delete");

        std::vector<std::string> left = rows;
        left.erase(left.begin() + c.chosen);
        EXPECT_EQ(f.live->track[0], left) << c.what;
        EXPECT_EQ(f.Options(0), c.options) << c.what;
        EXPECT_EQ(f.Entries(0).Value(), c.value) << c.what;
        f.kv().ClearRow(5);
        const std::string empty = f.kv().Pattern2StringRow(5);
        const std::string& want = c.rowTakes >= 0 ? rows[static_cast<size_t>(c.rowTakes)] : empty;
        EXPECT_EQ(f.kv().Pattern2StringRow(0), want) << c.what;
        EXPECT_EQ(f.kv().Pattern2StringRow(1), row1) << c.what;
        EXPECT_TRUE(f.live->track[1].empty()) << c.what;
        EXPECT_TRUE(f.UndoUntouched()) << c.what;
    }
}

TEST(LivePanel, SoloMuteAndAllMoveTheRowsAndTheirMarkers) {
    struct Step {
        std::set<int> selected;
        const char* button;
        std::set<int> muted;  // rows muted (and marked) afterwards
    };
    LiveFixture f;
    for (const Step& s : std::vector<Step>{
             {{1, 2}, "Live Solo", {0, 3, 4, 5}},
             {{0}, "Live Mute", {3, 4, 5}},
             {{0, 3}, "Live Mute", {0, 4, 5}},
             {{}, "Live All", {}},
             {{5}, "Live Mute", {5}},
             {{}, "Live Solo", {0, 1, 2, 3, 4, 5}},
         }) {
        f.Select(s.selected);
        f.Tap(s.button);
        for (int t = 0; t < LiveDJ::kTracks; ++t) {
            EXPECT_EQ(f.kv().mute[static_cast<size_t>(t)], s.muted.count(t) > 0) << s.button << " row " << t;
            EXPECT_EQ(f.Marked(t), s.muted.count(t) > 0) << s.button << " marker " << t;
        }
    }
    EXPECT_TRUE(f.UndoUntouched());
}

TEST(LivePanel, PowerPansTheRowsAndMovesThePreview) {
    LiveFixture f;  // switched on with every pan at 0
    ASSERT_NE(f.live, nullptr);
    f.Fill(0, f.a, {0, 1});
    f.Fill(4, f.b, {7});
    f.Tap("Live Power");  // off
    EXPECT_TRUE(f.app().Resolve("Live Cover")->ActiveSelf());
    EXPECT_TRUE(f.kv().panSli->Interactable());
    EXPECT_EQ(f.kv().sampSrc->Pan(), 0.0f);

    // Sliders moved while off without their handlers: power on gives every row its pan.
    f.Control<engine::Slider>("Live Track 1 Pan").SetValueWithoutNotify(-0.75f);
    f.Control<engine::Slider>("Live Track 5 Pan").SetValueWithoutNotify(0.5f);
    f.Tap("Live Power");  // on
    EXPECT_FALSE(f.app().Resolve("Live Cover")->ActiveSelf());
    EXPECT_FALSE(f.kv().panSli->Interactable());
    EXPECT_EQ(f.kv().sampSrc->Pan(), 1.0f);
    for (int j = 0; j < 16; ++j) {
        EXPECT_EQ(f.kv().NoteAt(0, j)->Source().Pan(), -0.75f) << j;
        EXPECT_EQ(f.kv().NoteAt(4, j)->Source().Pan(), 0.5f) << j;
        EXPECT_EQ(f.kv().NoteAt(2, j)->Source().Pan(), 0.0f) << j;
    }
    f.Tap("Live Power");  // off again: the rows stay where they are
    EXPECT_EQ(f.kv().sampSrc->Pan(), 0.0f);
    EXPECT_TRUE(f.kv().panSli->Interactable());
    EXPECT_EQ(f.kv().NoteAt(0, 0)->Source().Pan(), -0.75f);
    EXPECT_TRUE(f.UndoUntouched());
}

TEST(LivePanel, PanIsPartOfTheRowString) {
    LiveFixture f;
    f.Fill(1, f.a, {3});
    const std::string before = f.kv().Pattern2StringRow(1);
    ASSERT_EQ(f.app().Set(*f.app().Resolve("Live Track 2 Pan"), "-0.5"), "");
    EXPECT_EQ(f.kv().NoteAt(1, 3)->Source().Pan(), -0.5f);
    const std::string after = f.kv().Pattern2StringRow(1);
    EXPECT_NE(after, before);
    // Read back into another row, the pan comes with it.
    f.kv().String2PatternRow(after, 5);
    EXPECT_EQ(f.kv().NoteAt(5, 3)->Source().Pan(), -0.5f);
    EXPECT_TRUE(f.UndoUntouched());
}

TEST(LivePanel, VolumeSetsTheChannelsMixerAndASavedProjectCarriesIt) {
    LiveFixture f;
    // The rack shows channel 3, whose slider and baseline follow; channel 5 is not shown.
    f.fx().ChangeFxChannel(2);
    ASSERT_EQ(f.app().Set(*f.app().Resolve("Live Track 3 Volume"), "-12"), "");
    ASSERT_EQ(f.app().Set(*f.app().Resolve("Live Track 5 Volume"), "6.5"), "");
    EXPECT_EQ(f.fx().channels[2]->channel->Mixer().GetFloat("volume"), -12.0f);
    EXPECT_EQ(f.fx().channels[4]->channel->Mixer().GetFloat("volume"), 6.5f);
    EXPECT_EQ(f.fx().channels[0]->channel->Mixer().GetFloat("volume"), 0.0f);
    EXPECT_EQ(f.fx().volumeSlider->Value(), -12.0f);
    EXPECT_EQ(f.fx().channels[2]->beforeVolume, -12.0f);
    EXPECT_EQ(f.fx().channels[4]->beforeVolume, 6.5f);
    EXPECT_TRUE(f.UndoUntouched());

    ASSERT_TRUE(f.gc().WriteProjectFile("Live Set"));
    std::ifstream in(f.gc().ProjectPath("Live Set"));
    std::vector<std::vector<std::string>> fxLines;
    bool inFx = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("FX-", 0) == 0) {
            inFx = true;
            continue;
        }
        if (!inFx || line.find(',') == std::string::npos) continue;
        std::vector<std::string> fields;
        std::istringstream l(line);
        for (std::string field; std::getline(l, field, ',');) fields.push_back(field);
        if (fields.size() != 22) break;
        fxLines.push_back(fields);
    }
    ASSERT_GE(fxLines.size(), 5u);
    // The volume is field 20 of a channel's line.
    EXPECT_EQ(fxLines[2][20], "-12.00");
    EXPECT_EQ(fxLines[4][20], "6.50");
    EXPECT_EQ(fxLines[0][20], "0.00");
}

TEST(LivePanel, AScriptStoresSwitchesAndSolosByTheControlsNames) {
    LiveFixture f;
    ASSERT_NE(f.live, nullptr);
    ScriptDriver driver(f.app());
    f.Fill(0, f.a, {0, 8});
    const std::string first = f.kv().Pattern2StringRow(0);
    ASSERT_EQ(driver.RunText("tap \"Live Track 1 Select\"\ntap \"Live Track 2 Select\"\ntap \"Live Store\"\nwait 1\n"), 0);
    f.Fill(0, f.b, {4});
    ASSERT_EQ(driver.RunText("tap \"Live Store\"\nwait 1\n"), 0);
    EXPECT_EQ(f.Options(0), (std::vector<std::string>{"P0", "P1"}));
    ASSERT_EQ(driver.RunText("set \"Live Track 1 Entries\" P0\n"
                             "tap \"Live Track 2 Select\"\n"
                             "tap \"Live Solo\"\n"
                             "wait 0.5\n"),
              0);
    EXPECT_EQ(f.kv().Pattern2StringRow(0), first);
    for (int t = 0; t < LiveDJ::kTracks; ++t) EXPECT_EQ(f.kv().mute[static_cast<size_t>(t)], t != 0) << t;
    EXPECT_TRUE(f.UndoUntouched());
}

TEST(LivePanel, ASwitchWhileTheSongPlaysSoundsFromTheFirstUnplannedStep) {
    constexpr double kStep = 0.25;  // 120 bpm
    LiveFixture f;
    f.kv().playChoice = 0;
    const std::set<int> stepsA{0, 4, 8, 12}, stepsB{2, 6, 10, 14};
    f.Select({0});
    f.Fill(0, f.b, stepsB);
    f.Tap("Live Store");
    f.Fill(0, f.a, stepsA);
    f.Tap("Live Store");  // entry 1, now in the row
    f.StartRecording();
    f.kv().PlayPause();
    const double s0 = f.kv().nextEventTime16;
    f.Seconds(1.3);

    // The switch to entry 0 (sample B, level 0.6) between two frames.
    const double planned = f.kv().nextEventTime16;  // the first step not yet planned
    const int firstStep = f.kv().x;
    const double switchedAt = f.audio().Time();
    ASSERT_EQ(f.app().Set(f.Entries(0).GetObject(), "P0"), "");
    // The scheduler plans a step once it is due within 0.2 s, one a frame: the first step it
    // has not planned is at most that and one step away.
    EXPECT_LE(planned - switchedAt, 0.2 + kStep);
    f.Seconds(2.5);

    // Every onset from the first unplanned step on is one of B's steps, on its exact sample.
    std::vector<std::int64_t> expected;
    for (int d = 0; d < 8; ++d)
        if (stepsB.count((firstStep + d) % 16)) expected.push_back(f.audio().FrameAt(planned + d * kStep));
    std::vector<std::int64_t> heard;
    for (std::int64_t o : f.Onsets())
        if (o >= f.audio().FrameAt(planned) && o <= expected.back()) heard.push_back(o);
    EXPECT_EQ(heard, expected);
    for (std::int64_t o : heard) EXPECT_NEAR(f.At(o), 0.6f, 1e-3f);
    // Before the switch the row played A on its steps.
    std::vector<std::int64_t> before;
    for (std::int64_t o : f.Onsets())
        if (o < f.audio().FrameAt(switchedAt)) before.push_back(o);
    ASSERT_FALSE(before.empty());
    for (std::int64_t o : before) {
        const double step = (static_cast<double>(o - f.audio().FrameAt(s0)) / 44'100) / kStep;
        EXPECT_NEAR(step, std::round(step), 1e-3);
        EXPECT_TRUE(stepsA.count(static_cast<int>(std::lround(step)) % 16)) << step;
        EXPECT_NEAR(f.At(o), 0.3f, 1e-3f);
    }
}
