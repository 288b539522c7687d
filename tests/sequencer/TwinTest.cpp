// The twin sequencer on a test screen of its own inside the real app: its create-mode entries,
// its tempo that texts carry but the step clock does not follow, its undo entries that act on it
// alone, and playback and export on the audio clock that the screen's driver writes into it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "recording/Record.h"
#include "recording/Velkor.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/KV_Tog.h"
#include "support/AppFixture.h"
#include "support/TwinScreen.h"
#include "workspace/WindowController.h"

using testing_support::AppFixture;
using testing_support::BlockClip;
using testing_support::TwinScreen;

namespace {

// Runs a second sequencer, the twin, beside the screen's own one and checks that the two stay
// apart while they share one undo stack, one recorder and one audio clock. Most tests load a
// pattern text into the twin, act on it, and compare its text and undo entries with those of the
// screen's sequencer. Entries name functions of Zuv_Kovra, so undo and redo reach the twin even
// when the other sequencer shows something else. Playback needs the clock driver: it is on by
// default in the fixture and one test leaves it out.
constexpr std::int64_t kStep = 11'025;  // one step at 120 bpm: 30/120 s at 44.1 kHz
// Everything that follows the step number of one note, so "4" + kNote is a note on step 4. It must
// stay above kFourKicks, which is built from it: strings in one file are initialised in the order
// of their definitions.
const std::string kNote = ":0.000:0.000:1.000:1.000:1:1.0:25:0:0:0.000";
// Row 0 holds the kick on every fourth step.
const std::string kFourKicks =
    "0#kick$Kick,0" + kNote + "_4" + kNote + "_8" + kNote + "_12" + kNote + "]0]0]0]0]0]120";

// The AppFixture base is built before the screen member, so kv() and the canvas exist when the
// TwinScreen is made from them, and the twin is destroyed before the app. The undo stack is
// emptied last, so that tests can count entries from zero.
struct TwinFixture : AppFixture {
    TwinScreen screen;
    explicit TwinFixture(bool withClock = true) : screen(kv(), *app().GetScreen().canvas, withClock) {
        AddSample(BlockClip("kick", 300, 0.5f), 0);
        Frames(2);  // the twin's start-up
        gc().undoStack.clear();
    }
    Zuv_Kovra& twin() { return *screen.twin; }
    Record& rec() { return *app().GetScreen().rec; }
    // The overlay is up for the length of an export, which makes this the sign that the export has
    // ended.
    bool TwinOverlayShown() { return twin().overlay->ActiveSelf(); }
};

}  // namespace

TEST(Twin, StartsWithItsOwnPatternGridAndCellsThatNameTheScreensSequencer) {
    TwinFixture f;
    ASSERT_EQ(f.twin().patList.size(), 1u);
    EXPECT_EQ(f.twin().patList[0]->GetObject().Parent(), &f.twin().GetObject());
    EXPECT_NE(f.twin().patList[0], f.kv().patList[0]);
    ASSERT_EQ(f.twin().arr.size(), 6u);
    KV_Tog* cell = f.twin().arr[2][5];
    ASSERT_NE(cell, nullptr);
    // A cell of the twin's grid still points to the screen's sequencer through main, so code that
    // follows main from such a cell does not arrive at the twin.
    EXPECT_EQ(cell->main, &f.kv());
    EXPECT_EQ(f.twin().bpm, 120);
    EXPECT_EQ(f.twin().Pattern2String(), "0]0]0]0]0]0]120");
}

TEST(Twin, CreateModePushesAnEntryWhoseUndoAndRedoEachFlipTheToggle) {
    TwinFixture f;
    f.twin().CreateMode();
    EXPECT_FALSE(f.twin().createModeTog->IsOn()) << "pushing changes nothing";
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    EXPECT_EQ(f.gc().undoStack[0].func.name, "Zuv_Kovra::UR_CreateMode");
    // Both texts are empty because the entry carries no state: undo and redo each flip whatever
    // the toggle shows. Here undo turns it on and redo turns it off again.
    EXPECT_EQ(f.gc().undoStack[0].arg[0], "");
    EXPECT_EQ(f.gc().undoStack[0].arg[1], "");
    f.gc().Undo();
    EXPECT_TRUE(f.twin().createModeTog->IsOn());
    EXPECT_FALSE(f.kv().createModeTog->IsOn()) << "the screen's sequencer keeps its mode";
    f.gc().Redo();
    EXPECT_FALSE(f.twin().createModeTog->IsOn());
    EXPECT_EQ(f.gc().redoStack.size(), 0u);
    EXPECT_EQ(f.gc().undoStack.size(), 1u) << "flipping the toggle pushes nothing";
}

TEST(Twin, SelectNoneForCreateModeClearsOnlyWhenTold) {
    TwinFixture f;
    f.twin().String2Pattern(kFourKicks);
    f.twin().arr[0][4]->tog->SetIsOn(true);
    // Emptied after the cell is selected, so that the sizes below count only what
    // SelectNoneForCreateMode pushes.
    f.gc().undoStack.clear();

    f.twin().SelectNoneForCreateMode(false);
    EXPECT_TRUE(f.gc().undoStack.empty());
    EXPECT_TRUE(f.twin().arr[0][4]->tog->IsOn());

    f.twin().SelectNoneForCreateMode(true);
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    EXPECT_EQ(f.gc().undoStack[0].func.name, "Zuv_Kovra::UR_SelectNone");
    // The before text names the selected cell as row and step; the after text is the word none.
    EXPECT_EQ(f.gc().undoStack[0].arg[0], "0,4");
    EXPECT_EQ(f.gc().undoStack[0].arg[1], "none");
    EXPECT_FALSE(f.twin().arr[0][4]->tog->IsOn());

    // With nothing selected it still pushes, with an empty before text; its undo selects nothing.
    f.twin().SelectNoneForCreateMode(true);
    ASSERT_EQ(f.gc().undoStack.size(), 2u);
    EXPECT_EQ(f.gc().undoStack[1].arg[0], "");
    f.gc().Undo();
    for (const auto& row : f.twin().arr)
        for (KV_Tog* cell : row) EXPECT_FALSE(cell->tog->IsOn());
    EXPECT_TRUE(f.twin().createModeTog->IsOn() == false) << "no entry of the twin touches create mode";
}

TEST(Twin, ItsTempoSliderGoesIntoTextsAndTheExportNameButNotTheStepClock) {
    TwinFixture f;
    // The slider and bpm are separate values on the twin. Moving the slider to 90 changes the
    // export name and the end of the pattern text, while bpm, which times the steps, stays at 120.
    f.twin().tempoSli->SetValue(90);
    EXPECT_EQ(f.twin().bpm, 120);
    EXPECT_EQ(f.twin().ExportName(), "Kovra90");
    EXPECT_EQ(f.twin().Pattern2String(), "0]0]0]0]0]0]90");
    EXPECT_EQ(f.twin().GetRowInfo(0, true), "blank");
    f.twin().String2Pattern(kFourKicks);
    // rfind with position 0 can match only at the start, so this tests for the prefix "120#". The
    // pattern just loaded ends in 120, which put the slider back from 90.
    EXPECT_EQ(f.twin().GetRowInfo(0, true).rfind("120#", 0), 0u) << f.twin().GetRowInfo(0, true);

    // A pattern string read back sets the slider, not the clock; nor does the screen's tempo.
    f.twin().String2Pattern("0]0]0]0]0]0]100");
    EXPECT_EQ(f.twin().tempoSli->Value(), 100);
    EXPECT_EQ(f.twin().bpm, 120);
    f.kv().tempoSli->SetValue(150);
    EXPECT_EQ(f.kv().bpm, 150);
    EXPECT_EQ(f.twin().bpm, 120);
    EXPECT_EQ(f.twin().tempoSli->Value(), 100);
}

TEST(Twin, LoadingAPatternStringPaintsItsCellsAndABadOneChangesNothing) {
    TwinFixture f;
    f.twin().String2Pattern(kFourKicks);
    EXPECT_EQ(f.twin().Pattern2String(), kFourKicks);
    ASSERT_NE(f.twin().NoteAt(0, 4), nullptr);
    EXPECT_TRUE(f.twin().NoteAt(0, 4)->active);
    EXPECT_EQ(f.kv().Pattern2String(), "0]0]0]0]0]0]120") << "the screen's sequencer is untouched";
    // The bad texts have too few rows, a note on step 99, and separators with nothing between
    // them. Each goes through the whole-pattern loader and the single-row loader, and the
    // unchanged text shows that no part of it was applied.
    for (const std::string& bad : std::vector<std::string>{"0]0]x", "0#kick$Kick,99" + kNote + "]0]0]0]0]0]120", "]]]]]]]"}) {
        f.twin().String2Pattern(bad);
        EXPECT_EQ(f.twin().Pattern2String(), kFourKicks) << bad;
        f.twin().String2PatternRow(bad, 1);
        EXPECT_EQ(f.twin().Pattern2String(), kFourKicks) << bad;
    }
}

TEST(Twin, ItsUndoEntriesActOnItAloneWhateverTheScreensSequencerShows) {
    TwinFixture f;
    f.twin().String2Pattern(kFourKicks);
    // The screen's sequencer shows its second pattern, with notes of its own.
    KV_Pattern& second = f.kv().GetRuntime().CreateObject("Pattern 2").AddComponent<KV_Pattern>();
    f.kv().patList.push_back(&second);
    // The slider must be allowed to reach 1 before it can choose the second pattern, and the two
    // frames let the new pattern start up first.
    f.kv().arrangeSli->SetMaxValue(1);
    f.Frames(2);
    f.kv().arrangeSli->SetValue(1);
    const std::string kvShows = "0]0#kick$Kick,3" + kNote + "]0]0]0]0]120";
    f.kv().String2Pattern(kvShows);
    // The screen's sequencer has row 0 selected and the twin will select row 2, so a mute that
    // landed on the wrong sequencer or used the wrong selection would show.
    f.kv().rowSel[0]->SetIsOn(true);
    f.gc().undoStack.clear();

    f.twin().ClearAllButton();
    f.twin().rowSel[2]->SetIsOn(true);
    f.twin().Mute();
    ASSERT_EQ(f.gc().undoStack.size(), 2u);
    EXPECT_EQ(f.gc().undoStack[0].func.name, "Zuv_Kovra::String2Pattern");
    EXPECT_EQ(f.gc().undoStack[1].func.name, "Zuv_Kovra::UR_Mute");
    EXPECT_TRUE(f.twin().mute[2]);

    // Undo runs backwards, so the mute goes first and the cleared pattern comes back second. The
    // screen's sequencer must keep its second pattern and its notes through both.
    f.gc().Undo();
    EXPECT_FALSE(f.twin().mute[2]);
    EXPECT_FALSE(f.kv().mute[2]);
    f.gc().Undo();
    EXPECT_EQ(f.twin().Pattern2String(), kFourKicks);
    EXPECT_EQ(f.kv().p, 1);
    EXPECT_EQ(f.kv().Pattern2String(), kvShows);
    // Going back to the first pattern shows that the undo did not write the twin's kicks there
    // either.
    f.kv().arrangeSli->SetValue(0);
    EXPECT_EQ(f.kv().Pattern2String(), "0]0]0]0]0]0]120");

    // The clear was undone last, so it is the first to be redone. This time the screen's sequencer
    // shows its first pattern, and the entry still reaches the twin.
    f.gc().Redo();
    EXPECT_EQ(f.twin().Pattern2String(), "0]0]0]0]0]0]120");
    EXPECT_EQ(f.kv().Pattern2String(), "0]0]0]0]0]0]120");
}

TEST(Twin, WithTheClockDriverItPlaysEveryStepOnItsSample) {
    TwinFixture f;
    f.twin().String2Pattern(kFourKicks);
    f.StartRecording();
    f.twin().PlayPause();
    // Read straight after PlayPause, before any time passes, so it is the time of the very first
    // step.
    const double first = f.twin().nextEventTime16;
    EXPECT_NEAR(first, f.audio().Time() + 0.4, 1e-9);
    // Kicks are four steps of 0.25 s apart, so they fall 0.4, 1.4, 2.4, 3.4 and 4.4 s after the
    // start: five within 4.6 s.
    f.Seconds(4.6);
    const auto onsets = f.Onsets();
    ASSERT_GE(onsets.size(), 5u);
    // The first step 0.4 s after the play, on its exact sample; then every fourth step.
    EXPECT_EQ(onsets[0], std::llround(first * 44'100));
    for (size_t k = 1; k < onsets.size(); ++k) EXPECT_EQ(onsets[k] - onsets[k - 1], 4 * kStep) << k;
    EXPECT_EQ(f.twin().bpm, 120);
    EXPECT_EQ(f.kv().running, false) << "the screen's sequencer stays stopped";
}

TEST(Twin, WithoutTheDriverNothingIsScheduled) {
    TwinFixture f(false);
    f.twin().String2Pattern(kFourKicks);
    f.StartRecording();
    f.twin().PlayPause();
    f.Seconds(2);
    EXPECT_TRUE(f.twin().running);
    // Pressing play only marks the twin as running. Its time comes from the driver, so without one
    // it stays at 0 and no step falls due.
    EXPECT_EQ(f.twin().time, 0);
    EXPECT_EQ(f.twin().x, 0);
    EXPECT_TRUE(f.twin().moveMarker.empty());
    EXPECT_TRUE(f.twin().eventScale.empty());
    EXPECT_TRUE(f.Onsets().empty());
}

TEST(Twin, AnExportEndsWritesTheDefaultNameAndBringsTheRecordingWindowForward) {
    TwinFixture f;
    f.twin().String2Pattern(kFourKicks);
    f.twin().Export(false);
    ASSERT_TRUE(f.TwinOverlayShown());
    EXPECT_EQ(f.twin().overlay->GetComponentInChildren<engine::Text>()->GetText().rfind("Recording Kovra, please", 0), 0u);
    EXPECT_FALSE(f.kv().overlay->ActiveSelf());
    // Steps one frame at a time and stops after 1200 frames, so an export that never ends fails at
    // the check below instead of hanging the run. The clip list gets a second, shorter wait
    // because it can fill after the overlay has gone.
    for (int k = 0; k < 20 * 60 && f.TwinOverlayShown(); ++k) f.Frames(1);
    ASSERT_FALSE(f.TwinOverlayShown());
    for (int k = 0; k < 5 * 60 && f.rec().myClips.empty(); ++k) f.Frames(1);
    const auto folder = f.app().GetScreen().recorder->RecordingsFolder();
    EXPECT_TRUE(std::filesystem::exists(folder / "Kovra120.wav"));
    ASSERT_EQ(f.rec().myClips.size(), 1u);
    EXPECT_EQ(f.rec().myClips[0]->Name(), "Kovra120");
    EXPECT_TRUE(f.rec().GetObject().GetComponent<WindowController>()->active);
    EXPECT_EQ(f.gc().activeWindow, "Record");
    EXPECT_FALSE(f.twin().isExporting);
}

TEST(Twin, AnExportOnTheTwinWhileTheScreensSequencerExportsIsRefused) {
    TwinFixture f;
    f.kv().String2Pattern(kFourKicks);
    f.twin().String2Pattern(kFourKicks);
    f.kv().Export(false);
    f.Seconds(1.5);
    // The refusal can be tested only while the other export is really recording, so the test stops
    // here if it is not.
    ASSERT_TRUE(f.rec().isRecording);
    f.twin().Export(false);
    EXPECT_FALSE(f.TwinOverlayShown());
    EXPECT_EQ(f.twin().playChoice, 0);
    EXPECT_FALSE(f.twin().running);
    // The extra second would reveal an export that was only put off instead of refused.
    f.Seconds(1);
    EXPECT_FALSE(f.twin().isExporting);
}

TEST(Twin, ItsTimedRoutinesWaitAsLongAsTheSequencersAndPushItsOwnEntries) {
    TwinFixture f;
    // The delayed commit of the tuning dropdowns, 0.5 s after the change.
    f.twin().tuningDrop->SetValue(2);
    // The value was already 2 when this call started the wait, yet the before text is "0,0". The
    // commit therefore uses the dropdown values it kept from before the change, not those found
    // when the wait begins.
    f.twin().PU_TuningDropDown();
    f.Seconds(0.4);
    EXPECT_TRUE(f.gc().undoStack.empty());
    f.Seconds(0.2);
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    EXPECT_EQ(f.gc().undoStack[0].func.name, "Zuv_Kovra::UR_TuningDropDown");
    EXPECT_EQ(f.gc().undoStack[0].arg[0], "0,0");
    EXPECT_EQ(f.gc().undoStack[0].arg[1], "2,0");
    f.gc().Undo();
    EXPECT_EQ(f.twin().tuningDrop->Value(), 0);
    EXPECT_EQ(f.kv().tuningDrop->Value(), 0);

    // The tap debounce clears the flag 0.5 s after the pointer went down.
    f.twin().TogPointerDown();
    EXPECT_TRUE(f.twin().pointerWasDown);
    EXPECT_FALSE(f.kv().pointerWasDown);
    // Checking at 0.4 s and again at 0.6 s puts the delay between the two, with room for the
    // length of a frame.
    f.Seconds(0.4);
    EXPECT_TRUE(f.twin().pointerWasDown);
    f.Seconds(0.2);
    EXPECT_FALSE(f.twin().pointerWasDown);
}
