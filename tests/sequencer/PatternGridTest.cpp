// Pattern strings read into and written from the real grid; row labels, mute and solo; undo of
// grid edits going back into the pattern they were made on.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/KV_Tog.h"
#include "support/AppFixture.h"

using testing_support::AppFixture;
using testing_support::BlockClip;

namespace {

// Runs pattern texts, row edits and undo through the app's own grid and checks the notes, labels
// and history entries they leave. The fixture adds a sample for the keys the tests use, such as
// kick1$Kick; a key outside this set stands for a sample the library lacks. Most checks go through
// text: a pattern is read in, written out and compared. Calls act on the current pattern, whose
// index is p, so a test with two patterns sets p before it reads or writes.
struct GridFixture : AppFixture {
    GridFixture() {
        for (const char* name : {"kick1", "k2"}) AddSample(BlockClip(name, 100, 0.5f), 0);
        AddSample(BlockClip("snare2", 100, 0.5f), 1);
        AddSample(BlockClip("hat", 100, 0.5f), 2);
        AddSample(BlockClip("pad", 100, 0.5f), 7);
        AddSample(BlockClip("mine", 100, 0.5f), 11);
    }
    std::string Label(int i) { return kv().rowText[static_cast<size_t>(i)]->GetText(); }
    // Counts over all 96 cells, 6 rows of 16 steps. A cell that is painted but holds no active
    // note does not count.
    int ActiveNotes() {
        int n = 0;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 16; ++j) n += kv().NoteAt(i, j)->active ? 1 : 0;
        return n;
    }
};

// One row with a shift of 0.25 and three notes, at steps 0, 8 and 4. It has no closing bracket and
// no tempo, so it serves as a row string as it is; a full text adds "]0]0]0]0]0]120" for the end
// of this row, five empty rows and the tempo.
const std::string kExampleRow =
    "0.25#kick1$Kick,0:0.000:0.000:1.000:1.000:1:1.0:25:0:0:0.000_8:0.000:0.000:0.800:1.000:1:1.0:25:0:0:0.000"
    "#snare2$Snare,4:0.000:-0.500:1.000:1.059:2:0.5:4:0:0:1.000";

std::string FullPattern() {
    std::string s;
    for (int i = 0; i < 6; ++i) {
        s += "0#hat$Hat,";
        for (int j = 0; j < 16; ++j) s += (j ? "_" : "") + std::to_string(j) + ":0.000:0.000:1.000:1.000:1:1.0:25:0:0:0.000";
        s += "]";
    }
    return s + "120";
}

}  // namespace

TEST(PatternGrid, TextsTheAppWroteReadBackIdentically) {
    // The texts are spelled as the writer spells them, with three decimals for a pitch and seven
    // for a third. Reading "1" for "1.000" would work as well, but would not come back
    // identically.
    const std::vector<std::string> texts = {
        "0]0]0]0]0]0]120",
        kExampleRow + "]0]0]0]0]0]120",
        FullPattern(),
        "0.3333333#pad$Tone,2:0.010:0.250:0.500:1.335:3:2.0:25:1:4:5.000]0.75]0.5#mine$User,15:-0.020:1.000:0.100:"
        "0.500:8:1.0:1:2:0:-2.500]0]0.6666667#kick1$Kick,0:0.000:0.000:1.000:1.000:4:0.5:24:0:0:0.000#hat$Hat,1:"
        "0.000:0.000:1.000:1.000:1:1.0:25:0:0:0.000]0#k2$Kick,7:0.000:0.000:1.000:2.000:1:1.0:24:0:0:12.000]87",
    };
    for (const auto& t : texts) {
        GridFixture f;
        f.kv().String2Pattern(t);
        EXPECT_EQ(f.kv().Pattern2String(), t);
        // The tempo is what follows the last bracket, 87 in the last text.
        EXPECT_EQ(f.kv().tempoSli->Value(), std::stof(t.substr(t.rfind(']') + 1)));
    }
}

TEST(PatternGrid, ReadingPaintsCellsByTheColourRuleAndDeselects) {
    GridFixture f;
    // A cell selected beforehand, to show that reading a text drops the selection.
    f.kv().arr[1][3]->tog->SetIsOn(true);
    f.kv().String2Pattern(kExampleRow + "]0]0]0]0]0]120");
    EXPECT_FALSE(f.kv().arr[1][3]->tog->IsOn());
    KV_Note* snare = f.kv().NoteAt(0, 4);
    ASSERT_TRUE(snare->active);
    EXPECT_FLOAT_EQ(snare->Source().Pitch(), 1.059f);
    EXPECT_EQ(snare->sprite->Name(), "Snare");
    // The note's pitch scales the hue: 0.25 * 1.059 gives 0.26475.
    engine::Color c = engine::HsvToRgb(0.25f * 1.059f, 0.18f, 1, 1);
    EXPECT_EQ(snare->color, c);
    EXPECT_EQ(f.kv().arr[0][4]->GetObject().GetComponent<engine::Image>()->GetColor(), c);
    // The alpha is field 3 of the entry, counting the step as field 0: 0.800 for the kick on step
    // 8.
    EXPECT_EQ(f.kv().NoteAt(0, 8)->color.a, 0.8f);
    EXPECT_EQ(f.Label(0), "+1/4");
}

TEST(PatternGrid, ShiftsAboveTheTopBandPlayAsAHalf) {
    GridFixture f;
    // Labels go by bands, not by exact values: 0.7 shows as +2/3, while 0.2 falls in no band and
    // shows nothing. The 1 lies above the top band and is stored as 0.5.
    f.kv().String2Pattern("1]0.5]0.3333333]0.25]0.7]0.2]100");
    EXPECT_EQ(f.kv().patList[0]->shift[0], 0.5f);
    std::vector<std::string> labels;
    for (int i = 0; i < 6; ++i) labels.push_back(f.Label(i));
    EXPECT_EQ(labels, (std::vector<std::string>{"+1/2", "+1/2", "+1/3", "+1/4", "+2/3", ""}));
    EXPECT_EQ(f.kv().tempoSli->Value(), 100);
}

TEST(PatternGrid, TheEmptyTextClearsAndKeepsTheTempo) {
    GridFixture f;
    f.kv().String2Pattern(kExampleRow + "]0]0]0]0.5]0]90");
    // Mute is not part of the pattern text, so the row must still show "M" after the clearing
    // below.
    f.kv().MuteRow(2);
    f.kv().String2Pattern("");
    EXPECT_EQ(f.ActiveNotes(), 0);
    EXPECT_EQ(f.kv().tempoSli->Value(), 90);
    EXPECT_EQ(f.kv().patList[0]->shift[4], 0);
    EXPECT_EQ(f.Label(2), "M");
    EXPECT_EQ(f.Label(4), "");
    EXPECT_EQ(f.kv().Pattern2String(), "0]0]0]0]0]0]90");
}

TEST(PatternGrid, ATextLoadsWholeOrChangesNothing) {
    struct Case {
        std::string text;
        int notesAfter;         // the grid starts with the example row's three notes
        std::string logPart;    // what the log says
    };
    const std::string hat = "#hat$Hat,5:0.000:0.000:1.000:1.000:1:1.0:25:0:0:0.000";
    // A malformed row or entry refuses the whole text, while a missing sample or a bad tempo is
    // logged and the rest loads. The valid hat note in front tells the outcomes apart: 1 note
    // means the new text was loaded, 3 that the old pattern stayed, and a half-done load that
    // cleared the grid first would not leave 3.
    for (const Case& c : std::vector<Case>{
             {"0]0]0]120", 3, "rows, expected 6"},
             {"garbage", 3, "rows, expected 6"},
             {"x]0]0]0]0]0]120", 3, "is not a number"},
             {"0" + hat + "#gone$Kick,1:0:0:1:1]0]0]0]0]0]120", 1, "no sample \"gone$Kick\""},
             {"0" + hat + "#k2$Kick,99:0:0:1:1]0]0]0]0]0]120", 3, "is not 0 to 15"},
             {"0" + hat + "#k2$Kick,1:0:0:nan:1]0]0]0]0]0]120", 3, "field 3 is not a number"},
             {"0" + hat + "#k2$Kick,1:0:0:1:1_zz:0:0:1:1]0]0]0]0]0]120", 3, "field 0 is not a number"},
             {"0" + hat + "]0]0]0]0]0]1e9", 1, "tempo \"1e9\" is not a number"},
         }) {
        GridFixture f;
        f.kv().String2Pattern(kExampleRow + "]0]0]0]0]0]120");
        // Capturing starts after the example is loaded, so the log holds what the second text
        // caused.
        engine::LogCapture log;
        f.kv().String2Pattern(c.text);
        EXPECT_EQ(f.ActiveNotes(), c.notesAfter) << c.text;
        EXPECT_TRUE(log.ContainsPart(c.logPart)) << c.text;
        // With "1e9" the notes change but the slider keeps the 120 of the text before.
        EXPECT_EQ(f.kv().tempoSli->Value(), 120) << c.text;
    }
}

TEST(PatternGrid, AMissingSamplesNoteReplacesAnEarlierLiveNoteOnItsStep) {
    GridFixture f;
    const std::string note = ":0.000:0.000:1.000:1.000:1:1.0:25:0:0:0.000";
    // The kick's step 0 is taken by the later group, whose sample the library lacks.
    f.kv().String2Pattern("0#kick1$Kick,0" + note + "_8" + note + "#ghost$Snare,0" + note + "]0]0]0]0]0]120");
    EXPECT_FALSE(f.kv().NoteAt(0, 0)->active);
    EXPECT_TRUE(f.kv().NoteAt(0, 8)->active);
    // The grid cannot play the ghost note, yet it keeps its text, so saving a pattern does not
    // lose notes whose sample is absent.
    const std::string written = f.kv().Pattern2String();
    EXPECT_EQ(written, "0#ghost$Snare,0" + note + "#kick1$Kick,8" + note + "]0]0]0]0]0]120");
    f.kv().String2Pattern(written);
    EXPECT_EQ(f.kv().Pattern2String(), written);

    // An entry that only paints its cell is not kept for a missing sample, as it is not written
    // for a present one.
    const std::string paintOnly = "0:0.000:0.000:1.000:1.000:1:1.0";
    // Both groups use step 0, so this also shows that the later painting entry does not push out
    // the ghost note kept there.
    f.kv().String2Pattern("0#ghost$Snare,0" + note + "#ghost2$Hat," + paintOnly + "]0]0]0]0]0]120");
    const std::string kept = f.kv().Pattern2String();
    EXPECT_EQ(kept, "0#ghost$Snare,0" + note + "]0]0]0]0]0]120");
    f.kv().String2Pattern(kept);
    EXPECT_EQ(f.kv().Pattern2String(), kept);
}

TEST(PatternGrid, SampleKeysFindTheLastSampleOfTheirTypeList) {
    GridFixture f;
    // The search must return this one and not the fixture's kick1, which was added earlier to the
    // same type.
    SampleRef later = f.AddSample(BlockClip("kick1", 100, 0.5f), 0);  // a second pack's kick of the same name
    EXPECT_EQ(f.kv().GetSample("kick1$Kick"), later);
    EXPECT_EQ(f.kv().GetSample("mine$User")->clip->Name(), "mine");
    EXPECT_EQ(f.kv().GetSample("mine$Whatever")->clip->Name(), "mine");  // any other type is a user sample
    // A known type limits the search to its own list, and kick1 is not among the snares.
    EXPECT_EQ(f.kv().GetSample("kick1$Snare"), nullptr);
    EXPECT_EQ(f.kv().GetSample("no dollar"), nullptr);
}

TEST(PatternGrid, RowStringsRoundTripAndLeaveOtherRowsAlone) {
    GridFixture f;
    f.kv().String2Pattern("0]0]0#hat$Hat,1:0.000:0.000:1.000:1.000:1:1.0:25:0:0:0.000]0]0]0]120");
    f.kv().String2PatternRow(kExampleRow, 0);
    EXPECT_EQ(f.kv().Pattern2StringRow(0), kExampleRow);
    EXPECT_TRUE(f.kv().NoteAt(2, 1)->active);
    f.kv().String2PatternRow("", 0);
    EXPECT_FALSE(f.kv().NoteAt(0, 0)->active);
    EXPECT_EQ(f.kv().patList[0]->shift[0], 0.25f);  // an empty row string leaves the shift
}

TEST(PatternGrid, UndoRestoresThePatternTheEditWasMadeOn) {
    GridFixture f;
    KV_Pattern& second = f.kv().GetRuntime().CreateObject("Pattern 2").AddComponent<KV_Pattern>();
    f.kv().patList.push_back(&second);
    f.Frames(2);
    // An edit on pattern 0 ...
    std::string before = f.kv().Pattern2String();
    f.kv().String2Pattern(kExampleRow + "]0]0]0]0]0]120");
    // The entry has to remember pattern 0, as p has moved on by the time it is undone.
    f.kv().PushPatternEdit(before, f.kv().Pattern2String());
    // ... then play-through makes pattern 1 current, which has notes of its own.
    f.kv().p = 1;
    f.kv().String2Pattern("0]0#hat$Hat,3:0.000:0.000:1.000:1.000:1:1.0:25:0:0:0.000]0]0]0]0]120");
    const std::string secondText = f.kv().Pattern2String();
    f.gc().Undo();
    EXPECT_EQ(f.kv().p, 1);
    EXPECT_EQ(f.kv().Pattern2String(), secondText);
    // Pattern2String writes the current pattern, so p goes back to 0 to look at what the undo
    // restored.
    f.kv().p = 0;
    EXPECT_EQ(f.kv().Pattern2String(), before);
    // The grid shows the current pattern again.
    f.kv().p = 1;
    f.gc().Redo();
    EXPECT_TRUE(f.kv().arr[1][3]->GetObject().Child(0)->GetComponent<engine::Image>()->GetPicture() != nullptr);
    // A pattern that is gone: the entry is skipped with a log line.
    f.kv().p = 0;
    // Read again because the redo has put the example row back into pattern 0.
    before = f.kv().Pattern2String();
    f.kv().p = 1;
    f.kv().PushPatternEdit(secondText, secondText);
    // The pattern leaves the list, and p moves off it, before the object is deleted; no later call
    // then reaches it through either.
    f.kv().patList.pop_back();
    f.kv().p = 0;
    second.Delete();
    f.Frames(1);
    engine::LogCapture log;
    f.gc().Undo();
    EXPECT_TRUE(log.ContainsPart("Undo skipped"));
    EXPECT_EQ(f.kv().Pattern2String(), before);
}

TEST(PatternGrid, ShiftSliderSetsSelectedRowsAndPushesEveryChange) {
    GridFixture f;
    f.kv().rowSel[1]->SetIsOn(true);
    f.kv().rowSel[3]->SetIsOn(true);
    f.kv().MuteRow(3);
    f.kv().SliderShift(2);
    // The pattern holds the exact third, while the history entry below holds it as the text
    // 0.3333333.
    EXPECT_EQ(f.kv().patList[0]->shift[1], 1.0f / 3.0f);
    EXPECT_EQ(f.Label(1), "+1/3");
    // The muted row takes the new shift too, as the entry shows, but its label stays "M".
    EXPECT_EQ(f.Label(3), "M");
    ASSERT_EQ(f.gc().undoStack.size(), 1u);
    EXPECT_EQ(f.gc().undoStack.back().arg[0], "0,0,0,0,0,0,");
    EXPECT_EQ(f.gc().undoStack.back().arg[1], "0,0.3333333,0,0.3333333,0,0,");
    f.kv().SliderShift(9);  // off the slider: nothing changes, an entry all the same
    EXPECT_EQ(f.gc().undoStack.size(), 2u);
    EXPECT_EQ(f.gc().undoStack.back().arg[0], f.gc().undoStack.back().arg[1]);
    // The first undo takes back the entry that changed nothing, the second the real change.
    f.gc().Undo();
    f.gc().Undo();
    EXPECT_EQ(f.kv().patList[0]->shift[1], 0);
    EXPECT_EQ(f.Label(3), "M");
    f.gc().Redo();
    EXPECT_EQ(f.Label(1), "+1/3");  // 0.3333333 reads back into the same band
}

TEST(PatternGrid, MuteAndSoloToggleRowsWithOneEntryEach) {
    struct Case {
        std::vector<int> selected;
        std::vector<int> mutedBefore;
        std::string action;  // "mute" or "solo"
        std::vector<bool> mutedAfter;
        // The rows whose mute the action changes, not the rows muted afterwards. In the third case
        // rows 2 and 4 start muted and 1, 3, 4 and 5 end muted: row 4 is left out as it stays
        // muted, and row 2 is listed as it becomes audible.
        std::string undoText;
    };
    for (const Case& c : std::vector<Case>{
             {{1, 3}, {3}, "mute", {false, true, false, false, false, false}, "1,3"},
             {{0, 2}, {}, "solo", {false, true, false, true, true, true}, "1,3,4,5"},
             {{0, 2}, {2, 4}, "solo", {false, true, false, true, true, true}, "1,2,3,5"},
             {{}, {1, 4}, "solo", {false, false, false, false, false, false}, "1,4"},
         }) {
        GridFixture f;
        for (int i : c.selected) f.kv().rowSel[static_cast<size_t>(i)]->SetIsOn(true);
        for (int i : c.mutedBefore) f.kv().MuteRow(i);
        const std::vector<bool> before = f.kv().mute;
        if (c.action == "mute") f.kv().Mute();
        else f.kv().Solo();
        EXPECT_EQ(f.kv().mute, c.mutedAfter) << c.action << " " << c.undoText;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(f.Label(i) == "M", c.mutedAfter[static_cast<size_t>(i)]) << i;
        // A single entry also shows that the MuteRow calls of the setup push nothing.
        ASSERT_EQ(f.gc().undoStack.size(), 1u);
        EXPECT_EQ(f.gc().undoStack.back().arg[0], c.undoText);
        f.gc().Undo();
        EXPECT_EQ(f.kv().mute, before);
        f.gc().Redo();
        EXPECT_EQ(f.kv().mute, c.mutedAfter);
    }
}

TEST(PatternGrid, SoloCaptionFollowsTheNextPress) {
    GridFixture f;
    f.kv().rowSel[0]->SetIsOn(true);
    f.kv().Solo();
    EXPECT_EQ(f.kv().soloButtonText->GetText(), "Un-Mute\nAll");
    // Row 0 is still selected, but with the solo in force this press unmutes every row.
    f.kv().Solo();
    EXPECT_EQ(f.kv().soloButtonText->GetText(), "Solo\nRow");
    EXPECT_EQ(f.kv().mute, std::vector<bool>(6, false));
    f.kv().rowSel[0]->SetIsOn(false);
    f.kv().Mute();  // nothing selected: nothing pushed
    // The two entries are those of the two Solo presses.
    EXPECT_EQ(f.gc().undoStack.size(), 2u);
}
