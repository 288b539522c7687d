// What a finger does on the real grid and controls, checked on the pattern string and on the
// undo history, then undone and redone back to the start.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Tog.h"
#include "workspace/WindowController.h"
#include "support/AppFixture.h"

using testing_support::AppFixture;
using testing_support::BlockClip;

namespace {

// The real screen with a kick chosen in the sample chooser (by type).
struct EditFixture : AppFixture {
    // The first of the two kicks and the one chosen when the constructor ends, so notes made by
    // tapping play it until a test changes the chooser.
    SampleRef kick;
    EditFixture() {
        kick = AddSample(BlockClip("kick", 100, 0.5f), 0);
        AddSample(BlockClip("kick2", 100, 0.5f), 0);
        kv().PackChoiceDropdown(0);  // the type list of kicks, first sample
        // Tests count history entries from zero, so whatever the set-up pushed is dropped.
        gc().undoStack.clear();
    }
    engine::Object& Cell(int i, int j) { return *Resolve("Row " + std::to_string(i) + "/Cell " + std::to_string(j)); }
    engine::Object* Resolve(const std::string& path) { return app().Resolve(path); }
    // The app's calls return an error text, empty on success. A failed ASSERT inside a helper
    // leaves the helper but not the test that called it.
    void Tap(const std::string& path) { ASSERT_EQ(app().Tap(*Resolve(path)), ""); }
    void TapCell(int i, int j) { ASSERT_EQ(app().Tap(Cell(i, j)), ""); }
    void Set(const std::string& path, const std::string& v) { ASSERT_EQ(app().Set(*Resolve(path), v), ""); }
    bool Selected(int i, int j) { return kv().arr[static_cast<size_t>(i)][static_cast<size_t>(j)]->tog->IsOn(); }
    // The screen starts in edit mode.
    void EditMode() { ASSERT_FALSE(kv().createModeTog->IsOn()); }
    // Switching the mode pushes an entry of its own, so the history is cleared once more after the
    // switch.
    void CreateMode() {
        Set("Create Mode", "on");
        Seconds(0.5);  // the create-mode tools slide in
        gc().undoStack.clear();
    }
    // Undoes everything, checks the start text, redoes everything, checks the end text.
    void UndoRedoAll(const std::string& start, const std::string& end) {
        // The count is taken before the loop because each undo shortens the stack. Redoing the
        // same number of entries leaves the history as it was found, so a test can go on undoing
        // afterwards.
        const size_t n = gc().undoStack.size();
        for (size_t k = 0; k < n; ++k) gc().Undo();
        EXPECT_EQ(kv().Pattern2String(), start);
        for (size_t k = 0; k < n; ++k) gc().Redo();
        EXPECT_EQ(kv().Pattern2String(), end);
    }
};

// Six rows, each closed by a bracket, and then the tempo. A row without notes is a plain 0.
const std::string kEmpty = "0]0]0]0]0]0]120";

}  // namespace

TEST(Editing, CreateModeTapsCreateAndDeleteOneNoteEach) {
    EditFixture f;
    f.CreateMode();
    ASSERT_EQ(f.kv().samp, f.kick);
    f.TapCell(0, 3);
    KV_Note* n = f.kv().NoteAt(0, 3);
    ASSERT_TRUE(n->active);
    EXPECT_FALSE(f.Selected(0, 3));  // no cell stays on in create mode
    EXPECT_EQ(n->length, 25);
    EXPECT_EQ(n->sprite->Name(), "Kick");
    const std::string one = f.kv().Pattern2String();
    // A note follows its row's 0 as the clip name, the sprite name after the dollar sign, and the
    // step after the comma; the numbers after that are the note's settings, among them the length
    // 25.
    EXPECT_EQ(one, "0#kick$Kick,3:0.000:0.000:1.000:1.000:1:1.0:25:0:0:0.000]0]0]0]0]0]120");
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    // An entry holds the name of the function to call and two texts: the first is passed to it on
    // undo, the second on redo.
    EXPECT_EQ(f.gc().undoStack[0].func.name, "Kovra::String2Pattern");
    EXPECT_EQ(f.gc().undoStack[0].arg[0], kEmpty);
    EXPECT_EQ(f.gc().undoStack[0].arg[1], one);
    f.TapCell(0, 3);
    EXPECT_FALSE(n->active);
    EXPECT_EQ(f.gc().undoStack.size(), 2u);
    // The grid is empty before the first tap and again after the second, so both ends of the
    // history give the same text.
    f.UndoRedoAll(kEmpty, kEmpty);
    // The helper has redone both taps, so this undoes the deletion and the note is back.
    f.gc().Undo();
    EXPECT_EQ(f.kv().Pattern2String(), one);
}

// A long hold must count as one tap: neither the time that passes nor the release may toggle the
// note again or push a second entry.
TEST(Editing, AHeldTapMakesOneNoteAndOneEntryInBothModes) {
    for (bool create : {true, false}) {
        EditFixture f;
        if (create) f.CreateMode();
        ASSERT_EQ(f.app().Press(f.Cell(2, 5)), "");
        f.Seconds(0.8);
        ASSERT_EQ(f.app().Release(f.Cell(2, 5)), "");
        f.Frames(2);
        EXPECT_TRUE(f.kv().NoteAt(2, 5)->active) << create;
        EXPECT_EQ(f.gc().undoStack.size(), 1u) << create;
    }
}

TEST(Editing, CreateModeTapWithoutASamplePushesEqualTexts) {
    EditFixture f;
    f.CreateMode();
    // A fresh Sample has no clip, so the tap has nothing to place. It still pushes an entry, whose
    // undo and redo load the same pattern.
    f.kv().samp = std::make_shared<Sample>();
    f.TapCell(1, 1);
    EXPECT_FALSE(f.kv().NoteAt(1, 1)->active);
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    EXPECT_EQ(f.gc().undoStack[0].arg[0], f.gc().undoStack[0].arg[1]);
}

// A tap in edit mode has two outcomes with different entries. Filling a cell changes the pattern
// and stores both pattern texts; flipping a note's selection leaves the pattern alone and stores
// just the state and the cell.
TEST(Editing, EditModeFillsAnEmptyCellAndFlipsTheSelectionOfANote) {
    EditFixture f;
    f.EditMode();
    f.TapCell(0, 0);  // empty: selected and filled from the controls
    EXPECT_TRUE(f.Selected(0, 0));
    EXPECT_TRUE(f.kv().NoteAt(0, 0)->active);
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    EXPECT_EQ(f.gc().undoStack[0].func.name, "Kovra::String2Pattern");
    f.TapCell(0, 0);  // a note: its selection flips
    EXPECT_FALSE(f.Selected(0, 0));
    ASSERT_EQ(f.gc().undoStack.size(), 2u);
    EXPECT_EQ(f.gc().undoStack[1].func.name, "Kovra::UR_EditPointerDown");
    EXPECT_EQ(f.gc().undoStack[1].arg[0], "True,0,0");
    EXPECT_EQ(f.gc().undoStack[1].arg[1], "False,0,0");
    f.gc().Undo();
    EXPECT_TRUE(f.Selected(0, 0));
    f.gc().Redo();
    EXPECT_FALSE(f.Selected(0, 0));
    f.gc().Undo();
    f.gc().Undo();  // the fill: the note goes and the reload deselects every cell
    EXPECT_FALSE(f.kv().NoteAt(0, 0)->active);
    EXPECT_FALSE(f.Selected(0, 0));
}

TEST(Editing, LoadSoundCopiesANoteIntoTheControls) {
    EditFixture f;
    SampleRef snare = f.AddSample(BlockClip("snare", 100, 0.5f), 1);
    KV_Note* n = f.kv().NoteAt(3, 2);
    // An old 8-field note: tuning, scale and pitch value 0, rate 1.122.
    n->Create(*snare, 0.7f, -0.5f, 1.122f, 0.02f, engine::Color::White(), 3, 2, 9, 0, 0, 0);
    // Taken before the load so that the undo can be compared with it as a whole.
    const std::string controlsBefore = f.kv().LoadSoundText();
    f.Set("Load Sound", "on");
    f.TapCell(3, 2);
    EXPECT_FALSE(f.kv().loadSoundTog->IsOn());
    EXPECT_EQ(f.kv().levelSli->Value(), 0.7f);
    EXPECT_EQ(f.kv().panSli->Value(), -0.5f);
    EXPECT_EQ(f.kv().rollSli->Value(), 3);
    EXPECT_EQ(f.kv().rollSpeed, 2);
    EXPECT_EQ(f.kv().lengthSli->Value(), 9);
    // The note's own pitch value is 0, so the slider position is worked out from the rate and
    // lands on the whole step.
    EXPECT_EQ(f.kv().pitchSli->Value(), 2);  // ln(1.122) / ln(1.05946) is about 1.993
    EXPECT_EQ(f.kv().samp, snare);
    EXPECT_EQ(f.kv().nudgeSli->Value(), 0.02f);
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    EXPECT_EQ(f.gc().undoStack[0].func.name, "Kovra::UR_LoadSound");
    EXPECT_EQ(f.gc().undoStack[0].arg[0], controlsBefore);
    f.gc().Undo();
    EXPECT_EQ(f.kv().LoadSoundText(), controlsBefore);
    EXPECT_EQ(f.kv().samp, f.kick);
    EXPECT_EQ(f.kv().nudgeSli->Value(), 0.02f);  // the nudge is not part of the text
}

// Loading moves the chooser and several sliders, and in edit mode such changes are written to
// selected notes. The note being read must come through that unchanged, even when the chooser
// starts on another list.
TEST(Editing, LoadSoundNeverChangesTheNoteItLoadsFrom) {
    EditFixture f;
    // The chooser shows another type list at its second sample; the note holds the first kick.
    f.AddSample(BlockClip("other1", 100, 0.5f), 10);
    f.AddSample(BlockClip("other2", 100, 0.5f), 10);
    f.Set("Sample List", "Others");
    f.Set("Sample Slider", "1");
    KV_Note* n = f.kv().NoteAt(2, 5);
    n->Create(*f.kick, 0.6f, 0.25f, 1.122f, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    // The note was made directly and not by a tap, so its cell is given the matching colour and
    // sprite by hand.
    f.kv().arr[2][5]->Set(engine::Color::White(), f.kick->sprite);
    const std::string pattern = f.kv().Pattern2String();
    f.Set("Load Sound", "on");
    f.TapCell(2, 5);
    EXPECT_EQ(n->Source().Clip(), f.kick->clip);
    EXPECT_EQ(f.kv().Pattern2String(), pattern);
    EXPECT_EQ(f.kv().samp, f.kick);  // the chooser lands on the note's own sample
    EXPECT_EQ(f.kv().kovraDrop->Value(), 0);
    EXPECT_EQ(f.kv().sampSli->Value(), 0);
}

TEST(Editing, UndoKeepsAFractionalTempo) {
    EditFixture f;
    f.Set("Tempo", "100.6");
    f.CreateMode();
    for (int j : {0, 1, 2, 3}) f.TapCell(0, j);
    f.TapCell(1, 0);
    // Undo reloads the whole pattern text, which ends in a tempo, so the reload could replace the
    // slider's fraction with a whole number.
    f.gc().Undo();
    EXPECT_EQ(f.kv().tempoSli->Value(), 100.6f);
    // Another tempo in a text is still applied as it stands.
    for (const auto& [tempoText, tempo] : std::vector<std::pair<std::string, float>>{{"100", 100}, {"90", 90}}) {
        // Set again in each round, because the load in the round before has replaced it. Even 100,
        // less than one beat away from 100.6, must win over the slider.
        f.kv().tempoSli->SetValue(100.6f);
        f.kv().String2Pattern("0]0]0]0]0]0]" + tempoText);
        EXPECT_EQ(f.kv().tempoSli->Value(), tempo) << tempoText;
    }
    f.kv().tempoSli->SetValue(100.6f);
    // The loads above left the grid empty. This undo brings back the text with three notes and the
    // redo the one with four, so steps 0 to 3 of the first row sound below.
    f.gc().Undo();
    f.gc().Redo();
    ASSERT_EQ(f.kv().tempoSli->Value(), 100.6f);
    f.StartRecording();
    f.kv().PlayPause();
    // Read before any frame runs, while it still holds the time of the first step.
    const double s0 = f.kv().nextEventTime16;
    f.Seconds(1.5);
    auto onsets = f.Onsets();
    ASSERT_GE(onsets.size(), 4u);
    // One step at 100.6 bpm is 30/100.6 s, 13,151 samples (at 101 bpm it would be 13,099).
    const std::int64_t first = f.audio().FrameAt(s0);
    // The error of a rounded tempo would add up: at 101 bpm the fourth onset would come about 156
    // samples early, far outside the tolerance of one.
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(static_cast<double>(onsets[static_cast<size_t>(k)] - first), k * 13'151.1, 1.0) << k;
}

TEST(Editing, LoadSoundOnAnEmptyCellOnlyEndsTheMode) {
    EditFixture f;
    const std::string controls = f.kv().LoadSoundText();
    f.Set("Load Sound", "on");
    f.TapCell(4, 4);
    EXPECT_FALSE(f.kv().loadSoundTog->IsOn());
    EXPECT_EQ(f.kv().LoadSoundText(), controls);
}

TEST(Editing, ADragOfTheLevelSliderEditsTheSelectionAsOneEntry) {
    EditFixture f;
    f.EditMode();
    f.TapCell(0, 1);
    f.TapCell(0, 5);
    f.Set("Row 1/Cell 9", "on");  // a selected empty cell... filled by the toggle as in edit mode
    // Leaves a cell that is selected but holds no note, so the drag must pass over it without
    // making one.
    f.kv().NoteAt(1, 9)->Delete();
    const std::string start = f.kv().Pattern2String();
    f.gc().undoStack.clear();
    f.Set("Level", "0.5");
    EXPECT_EQ(f.kv().NoteAt(0, 1)->vol, 0.5f);
    EXPECT_EQ(f.kv().NoteAt(0, 5)->Source().Volume(), 0.5f);
    // The level also sets the opacity of the note's colour.
    EXPECT_EQ(f.kv().NoteAt(0, 1)->color.a, 0.5f);
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    EXPECT_EQ(f.gc().undoStack[0].func.name, "Kovra::UR_SliderLevel");
    // The text joins the pattern and the slider's value with a caret. Both are needed, because the
    // old levels of the notes cannot be told from the slider alone.
    EXPECT_EQ(f.gc().undoStack[0].arg[0], start + "^1");
    EXPECT_EQ(f.gc().undoStack[0].arg[1], f.kv().Pattern2String() + "^0.5");
    f.gc().Undo();
    EXPECT_EQ(f.kv().levelSli->Value(), 1);
    EXPECT_EQ(f.kv().Pattern2String(), start);
    f.gc().Redo();
    EXPECT_EQ(f.kv().NoteAt(0, 5)->vol, 0.5f);
}

// With no cell selected in create mode, a slider changes no notes, so its entry holds the two
// slider values without a pattern.
TEST(Editing, CreateModeReleasesPushPlainValues) {
    EditFixture f;
    f.CreateMode();
    f.Set("Roll", "3");
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    EXPECT_EQ(f.gc().undoStack[0].arg[0], "1");
    EXPECT_EQ(f.gc().undoStack[0].arg[1], "3");
    f.gc().Undo();
    EXPECT_EQ(f.kv().rollSli->Value(), 1);
    // Undo moves the slider too, and that move must not push an entry of its own.
    EXPECT_TRUE(f.gc().undoStack.empty());
}

TEST(Editing, RollSpeedCommitsHalfASecondAfterTheUsersChange) {
    EditFixture f;
    f.EditMode();
    f.TapCell(0, 0);
    f.gc().undoStack.clear();
    f.Set("Roll Speed x2", "on");
    EXPECT_EQ(f.kv().NoteAt(0, 0)->rollSpeed, 2);
    EXPECT_FALSE(f.kv().rollSpeedTogs[1]->IsOn());
    // The note follows the toggle at once, but the entry waits for half a second without being
    // pushed, so the history is still empty here.
    EXPECT_TRUE(f.gc().undoStack.empty());
    f.Seconds(0.6);
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    EXPECT_EQ(f.gc().undoStack[0].arg[0], "1");
    EXPECT_EQ(f.gc().undoStack[0].arg[1], "2");
    f.gc().Undo();
    EXPECT_TRUE(f.kv().rollSpeedTogs[1]->IsOn());
    EXPECT_EQ(f.kv().NoteAt(0, 0)->rollSpeed, 1);
    f.Seconds(1);
    EXPECT_EQ(f.gc().redoStack.size(), 1u);  // the applier's toggle change committed nothing
    // The speed is kept exactly as given, while the toggles show one of their fixed choices: 0.3
    // leaves the toggle for speed 1 on, and 1.95 turns on the one at index 2.
    f.kv().SetRollSpeed(0.3f);
    EXPECT_EQ(f.kv().rollSpeed, 0.3f);
    EXPECT_TRUE(f.kv().rollSpeedTogs[1]->IsOn());
    f.kv().SetRollSpeed(1.95f);
    EXPECT_TRUE(f.kv().rollSpeedTogs[2]->IsOn());
}

TEST(Editing, SelectionCommandsAreOneUndoStepEach) {
    struct Case {
        const char* button;
        bool createMode;
        int notesAfter;     // row 0 starts with notes at steps 0 and 8
        int selectedAfter;  // cells of row 0 on afterwards
    };
    // Select Empty fills the 14 free steps and selects just those, which gives 16 notes and 14
    // selected cells. Steps 1 selects four steps, two of which already hold the notes at 0 and 8,
    // so two are added and the row ends with 4.
    for (const Case& c : std::vector<Case>{
             {"Select Notes", false, 2, 2},
             {"Select Empty", false, 16, 14},
             {"Steps 1", false, 4, 4},
         }) {
        EditFixture f;
        f.kv().NoteAt(0, 0)->Create(*f.kick, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
        f.kv().NoteAt(0, 8)->Create(*f.kick, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
        if (c.createMode) f.CreateMode();
        // The command works on the rows switched on here. This happens before the history is
        // cleared, so the one entry counted below belongs to the button.
        f.kv().rowSel[0]->SetIsOn(true);
        const std::string start = f.kv().Pattern2String();
        f.gc().undoStack.clear();
        f.Tap(c.button);
        int notes = 0, selected = 0;
        for (int j = 0; j < 16; ++j) {
            notes += f.kv().NoteAt(0, j)->active;
            selected += f.Selected(0, j);
        }
        EXPECT_EQ(notes, c.notesAfter) << c.button;
        EXPECT_EQ(selected, c.selectedAfter) << c.button;
        ASSERT_EQ(f.gc().undoStack.size(), 1u) << c.button;
        const std::string end = f.kv().Pattern2String();
        f.UndoRedoAll(start, end);
    }
}

TEST(Editing, CreateModeSelectionsFlipNotes) {
    EditFixture f;
    f.kv().NoteAt(0, 0)->Create(*f.kick, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    f.kv().NoteAt(0, 4)->Create(*f.kick, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    f.CreateMode();
    f.kv().rowSel[0]->SetIsOn(true);
    const std::string start = f.kv().Pattern2String();
    // The button that selects notes in edit mode removes them here, since create mode keeps no
    // selection.
    f.Tap("Select Notes");  // in create mode: deletes the row's notes
    for (int j = 0; j < 16; ++j) EXPECT_FALSE(f.kv().NoteAt(0, j)->active);
    f.gc().Undo();
    EXPECT_EQ(f.kv().Pattern2String(), start);
}

TEST(Editing, RandomSelectionDrawsFourInFifteen) {
    EditFixture f;
    // Every step of the row gets a note, so each takes one draw and the position of a draw in the
    // script is the step it decides.
    for (int j = 0; j < 16; ++j)
        f.kv().NoteAt(2, j)->Create(*f.kick, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    f.EditMode();
    f.kv().rowSel[2]->SetIsOn(true);
    // Draws for the sixteen notes: 3 or less selects.
    engine::Random::Shared().ScriptInts({0, 14, 3, 4, 9, 1, 7, 7, 7, 7, 7, 7, 7, 7, 2, 14});
    f.Tap("Select Random");
    std::vector<int> picked;
    for (int j = 0; j < 16; ++j)
        if (f.Selected(2, j)) picked.push_back(j);
    // The draws at these steps are 0, 3, 1 and 2. The 4 drawn for step 3 just misses.
    EXPECT_EQ(picked, (std::vector<int>{0, 2, 5, 14}));
    EXPECT_EQ(f.gc().undoStack.size(), 1u);
    // The generator is shared by the whole process, so the script is removed before other tests
    // draw from it.
    engine::Random::Shared().ClearScript();
}

TEST(Editing, DeleteEmptiesSelectedCellsOfEveryRowAndSelectNoneRestores) {
    EditFixture f;
    f.EditMode();
    f.TapCell(0, 0);
    f.TapCell(5, 15);
    const std::string filled = f.kv().Pattern2String();
    f.gc().undoStack.clear();
    // No row is switched on in this test: deletion goes by the selected cells alone, here the
    // first and the last of the grid.
    f.Tap("Delete Notes");
    EXPECT_FALSE(f.kv().NoteAt(5, 15)->active);
    EXPECT_FALSE(f.Selected(5, 15));
    f.gc().Undo();
    EXPECT_EQ(f.kv().Pattern2String(), filled);
    // The undo reloaded the pattern, which deselects all cells, so both are selected again by
    // hand.
    f.kv().arr[0][0]->tog->SetIsOn(true);
    f.kv().arr[5][15]->tog->SetIsOn(true);
    f.gc().undoStack.clear();
    f.Tap("Select None");
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    // The entry lists the selected cells as pairs of row and step, and the word none stands for an
    // empty selection.
    EXPECT_EQ(f.gc().undoStack[0].arg[0], "0,0,5,15");
    EXPECT_EQ(f.gc().undoStack[0].arg[1], "none");
    f.gc().Undo();
    EXPECT_TRUE(f.Selected(0, 0));
    EXPECT_TRUE(f.Selected(5, 15));
}

TEST(Editing, CreateModeShowsItsToolsAndUndoFlipsTheToggleWithThem) {
    EditFixture f;
    WindowController* tools = f.kv().editTools4CreateMode;
    f.EditMode();
    f.kv().arr[2][2]->tog->SetIsOn(true);
    EXPECT_FALSE(tools->active);
    f.Set("Create Mode", "on");
    EXPECT_TRUE(tools->active);
    EXPECT_FALSE(f.Selected(2, 2));  // entering create mode deselects
    // Switching the mode and dropping the selection make one entry together. It keeps the cells
    // that were selected, so a single undo restores both.
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    EXPECT_EQ(f.gc().undoStack[0].func.name, "Kovra::UR_SelectNoneForCreateMode");
    EXPECT_EQ(f.gc().undoStack[0].arg[0], "2,2");
    f.Seconds(0.5);
    f.Set("Create Mode", "off");
    EXPECT_FALSE(tools->active);
    // With no selection to remember on the way out, leaving create mode is stored under a
    // different function.
    EXPECT_EQ(f.gc().undoStack.back().func.name, "Kovra::UR_CreateMode");
    f.Seconds(0.5);
    f.gc().Undo();  // back in create mode: the toggle and its tools together
    EXPECT_TRUE(f.kv().createModeTog->IsOn());
    EXPECT_TRUE(tools->active);
    f.gc().Undo();  // back in edit mode with the cell selected again
    EXPECT_FALSE(f.kv().createModeTog->IsOn());
    EXPECT_FALSE(tools->active);
    EXPECT_TRUE(f.Selected(2, 2));
    f.gc().Redo();
    EXPECT_TRUE(f.kv().createModeTog->IsOn());
    EXPECT_TRUE(tools->active);
}

TEST(Editing, TheCreateToolsFollowTheToggleHoweverQuickTheFlips) {
    EditFixture f;
    WindowController* tools = f.kv().editTools4CreateMode;
    engine::Object& window = tools->GetObject();
    // The window has arrived when its pivot lies on that of the pose object, within a thousandth
    // of a unit.
    auto shownAt = [&](engine::Object* pose) { return (window.WorldPivot() - pose->WorldPivot()).Length() < 1e-3f; };
    // On and off within one frame, then on and off again a frame apart, mid-slide.
    for (const char* flips : {"10", "1010", "101"}) {
        for (const char* c = flips; *c; ++c) {
            f.Set("Create Mode", *c == '1' ? "on" : "off");
            f.Frames(1);
        }
        f.Seconds(0.8);
        const bool on = f.kv().createModeTog->IsOn();
        EXPECT_EQ(tools->active, on) << flips;
        EXPECT_TRUE(shownAt(on ? tools->show : tools->hide)) << flips;
        // Starts the next round from the hidden place whichever way this one ended.
        f.Set("Create Mode", "off");
        f.Seconds(0.8);
        EXPECT_TRUE(shownAt(tools->hide)) << flips;
    }
}

TEST(Editing, ChooserListsTypesAndPacksAndStepsThroughSamples) {
    EditFixture f;
    EXPECT_EQ(f.kv().kovraDrop->OptionText(0), "Kicks");
    EXPECT_EQ(f.kv().sampSli->MaxValue(), 1);
    f.Tap("Next Sample");
    EXPECT_EQ(f.kv().samp->clip->Name(), "kick2");
    // The slider is already at its maximum of 1, so the sample stays and the count below is still
    // one.
    f.Tap("Next Sample");  // at the end: nothing, no entry
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    EXPECT_EQ(f.gc().undoStack[0].arg[0], "0");
    EXPECT_EQ(f.gc().undoStack[0].arg[1], "1");
    f.gc().Undo();
    EXPECT_EQ(f.kv().samp, f.kick);
    f.Set("Sample List", "User's");  // no user samples: the "None" state
    EXPECT_EQ(f.kv().samp->clip, nullptr);
    EXPECT_EQ(f.kv().sampButton->Child(1)->GetComponent<engine::Text>()->GetText(), "None");
    EXPECT_EQ(f.kv().sampButton->Child(0)->GetComponent<engine::Image>()->GetPicture(), f.kv().errorImg);
    // The list's entry is not pushed at once, so the test waits before it counts.
    f.Seconds(0.6);
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    EXPECT_EQ(f.gc().undoStack.back().func.name, "Kovra::UR_PackChoiceDropDown");
    // The two numbers are the list's index and the sample within it, so one undo brings back both
    // the list of kicks and its first sample.
    EXPECT_EQ(f.gc().undoStack.back().arg[1], "11,0");
    f.gc().Undo();
    EXPECT_EQ(f.kv().kovraDrop->Value(), 0);
    EXPECT_EQ(f.kv().samp, f.kick);
}

TEST(Editing, ASampleChangeOnSelectedNotesIsUndoneWithTheNotes) {
    EditFixture f;
    f.EditMode();
    f.TapCell(1, 2);
    const std::string withKick = f.kv().Pattern2String();
    f.gc().undoStack.clear();
    f.Set("Sample Slider", "1");  // kick2 goes onto the selected note
    EXPECT_EQ(f.kv().NoteAt(1, 2)->Source().Clip()->Name(), "kick2");
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    // The entry holds slider positions and no pattern. Undo and redo therefore reach the note by
    // putting the sample at that position on the selection again.
    EXPECT_EQ(f.gc().undoStack[0].arg[0], "0");
    EXPECT_EQ(f.gc().undoStack[0].arg[1], "1");
    f.gc().Undo();
    EXPECT_EQ(f.kv().Pattern2String(), withKick);
    f.gc().Redo();
    EXPECT_EQ(f.kv().NoteAt(1, 2)->Source().Clip()->Name(), "kick2");
}

TEST(Editing, UndoOfSelectStepsSkipsACellThatIsGone) {
    EditFixture f;
    f.kv().NoteAt(1, 2)->Create(*f.kick, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    KV_Tog* cell = f.kv().arr[1][2];
    // Takes the cell out of the grid without destroying it. The pointer is kept and put back after
    // the call, so that the note can be looked up again.
    f.kv().arr[1][2] = nullptr;
    f.kv().UR_SelectSteps("1-2,2");  // the before text of a select-steps entry that made the note
    f.kv().arr[1][2] = cell;
    // The missing cell cannot be deselected, but the note that the step had made is removed all
    // the same.
    EXPECT_FALSE(f.kv().NoteAt(1, 2)->active);
}

TEST(Editing, QuickPickNeverGoesBelowAFifthOfTheLevel) {
    EditFixture f;
    // The picks are random and not scripted, so the bounds are tried many times. Each pick is one
    // entry, which gives 40 in the end.
    for (int k = 0; k < 40; ++k) {
        f.Tap("Quick Pick");
        EXPECT_GE(f.kv().levelSli->Value(), 0.2f);
        EXPECT_LT(f.kv().kovraDrop->Value(), f.kv().kovraDrop->OptionCount());
    }
    EXPECT_EQ(f.gc().undoStack.size(), 40u);
    EXPECT_EQ(f.gc().undoStack[0].func.name, "Kovra::UR_QuickPick");
}
