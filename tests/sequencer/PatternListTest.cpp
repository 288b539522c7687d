// The pattern list through the screen's buttons: every list operation with the arrangement it
// leaves, undone back to the start and redone; deletes that keep the history of the pattern;
// creations that overlap; and a two-pattern loop heard in the mix.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "support/AppFixture.h"

using testing_support::AppFixture;
using testing_support::BlockClip;

namespace {

constexpr double kSettle = 0.5;  // longer than a pattern creation

// The app with its pattern window open, as a musician opens it from the dock bar.
struct PatternFixture : AppFixture {
    PatternFixture() {
        Tap("Dock Patterns");
        Seconds(1);
    }
    void Tap(const std::string& name) {
        engine::Object* o = app().Resolve(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_EQ(app().Tap(*o), "") << name;
    }
};

// A song of three patterns, the middle one current: A holds notes of sample "A" on row 0 step 0
// and row 1 step 3, B and C one note each of their own sample on row 0 step 0. Patterns are
// written as their notes, sample name, row and step ("A13"); "-" is an empty pattern, the
// current one is in brackets.
struct ListFixture : PatternFixture {
    SampleRef a, b, c;
    std::vector<std::string> startStrings;

    ListFixture() {
        a = AddSample(BlockClip("A", 100, 0.5f), 0);
        b = AddSample(BlockClip("B", 100, 0.5f), 0);
        c = AddSample(BlockClip("C", 100, 0.5f), 0);
        Put(a, 0, 0);
        Put(a, 1, 3);
        Tap("Next Pattern");
        Seconds(kSettle);
        Put(b, 0, 0);
        Tap("Next Pattern");
        Seconds(kSettle);
        Put(c, 0, 0);
        Tap("Previous Pattern");
        gc().undoStack.clear();
        gc().redoStack.clear();
        startStrings = Strings();
    }

    void Put(const SampleRef& s, int i, int j) {
        kv().NoteAt(i, j)->Create(*s, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
        kv().SwitchPattern();
    }
    void SelectRows(std::set<int> rows) {
        for (int i = 0; i < kv().RowCount(); ++i) kv().rowSel[static_cast<size_t>(i)]->SetIsOn(rows.count(i) > 0);
    }

    // One command of the tables: a button's name in short, "select ROWS" or "slide VALUE".
    void Do(const std::string& op) {
        std::istringstream in(op);
        std::string word;
        in >> word;
        if (word == "select") {
            std::set<int> rows;
            for (int i; in >> i;) rows.insert(i);
            SelectRows(rows);
        } else if (word == "slide") {
            engine::Object* slider = app().Resolve("Arrangement");
            std::string value;
            in >> value;
            ASSERT_EQ(app().Set(*slider, value), "");
        } else {
            static const std::map<std::string, std::string> buttons = {
                {"next", "Next Pattern"},      {"prev", "Previous Pattern"}, {"copy", "Copy Pattern"},
                {"paste", "Paste Pattern"},    {"delete", "Delete Pattern"},
                {"copyrows", "Copy Rows"},     {"pasterows", "Paste Rows"},
            };
            ASSERT_TRUE(buttons.count(word)) << op;
            Tap(buttons.at(word));
        }
        Seconds(kSettle);
    }

    static std::string Notes(KV_Pattern& P) {
        std::string out;
        for (int i = 0; i < P.Rows(); ++i)
            for (int j = 0; j < 16; ++j)
                if (KV_Note* n = P.Note(i, j); n && n->active)
                    out += (out.empty() ? "" : ",") + n->Source().Clip()->Name() + std::to_string(i) + std::to_string(j);
        return out.empty() ? "-" : out;
    }
    // The patterns of the arrangement (index 0 to the slider's maximum).
    std::string Arrangement() {
        const int value = static_cast<int>(kv().arrangeSli->Value());
        const int max = static_cast<int>(kv().arrangeSli->MaxValue());
        std::string out;
        for (int k = 0; k <= max; ++k) {
            if (k >= static_cast<int>(kv().patList.size())) return out + " (no pattern at " + std::to_string(k) + ")";
            std::string piece = Notes(*kv().patList[static_cast<size_t>(k)]);
            out += (k ? " " : "") + (k == value ? "[" + piece + "]" : piece);
        }
        if (kv().p != value) out += " (p " + std::to_string(kv().p) + ")";
        return out;
    }
    // The pattern strings of the arrangement.
    std::vector<std::string> Strings() {
        std::vector<std::string> out;
        const int shown = kv().p;
        for (int k = 0; k <= static_cast<int>(kv().arrangeSli->MaxValue()) && k < static_cast<int>(kv().patList.size()); ++k) {
            kv().p = k;
            out.push_back(kv().Pattern2String());
        }
        kv().p = shown;
        return out;
    }
    // What holds after every command has settled.
    void ExpectConsistent() {
        Kovra& k = kv();
        EXPECT_FALSE(k.busyProcessing);
        EXPECT_LT(k.arrangeSli->MaxValue(), static_cast<float>(k.patList.size()));
        EXPECT_EQ(static_cast<float>(k.p), k.arrangeSli->Value());
        std::set<int> identities;
        for (KV_Pattern* P : k.patList) {
            ASSERT_NE(P, nullptr);
            EXPECT_TRUE(P->Built());
            EXPECT_TRUE(identities.insert(P->identity).second) << "two patterns share identity " << P->identity;
        }
    }
    void UndoAll(size_t n) {
        for (size_t k = 0; k < n; ++k) {
            gc().Undo();
            Seconds(kSettle);
        }
    }
    void RedoAll(size_t n) {
        for (size_t k = 0; k < n; ++k) {
            gc().Redo();
            Seconds(kSettle);
        }
    }
};

const char* kStart = "A00,A13 [B00] C00";

struct ListCase {
    std::vector<std::string> ops;
    std::string after;
};

// Runs each case's commands from the start, checks the arrangement, undoes everything back to
// the start and redoes everything back to the result.
void RunListCases(const std::vector<ListCase>& cases) {
    for (const ListCase& c : cases) {
        std::string name;
        for (const auto& op : c.ops) name += op + "; ";
        SCOPED_TRACE(name);
        ListFixture f;
        ASSERT_EQ(f.Arrangement(), kStart);
        for (const auto& op : c.ops) f.Do(op);
        EXPECT_EQ(f.Arrangement(), c.after);
        f.ExpectConsistent();
        const std::vector<std::string> afterStrings = f.Strings();
        const size_t pushed = f.gc().undoStack.size();
        f.UndoAll(pushed);
        EXPECT_EQ(f.Arrangement(), kStart);
        EXPECT_EQ(f.Strings(), f.startStrings);
        f.ExpectConsistent();
        f.RedoAll(pushed);
        EXPECT_EQ(f.Arrangement(), c.after);
        EXPECT_EQ(f.Strings(), afterStrings);
        f.ExpectConsistent();
    }
}

}  // namespace

TEST(PatternList, MovesAndPatternCopiesUndoToTheStartAndRedoToTheirResult) {
    RunListCases({
        {{"next"}, "A00,A13 B00 [C00]"},
        {{"prev"}, "[A00,A13] B00 C00"},
        {{"prev", "prev"}, "[A00,A13] B00 C00"},  // the second finds pattern 0 and pushes nothing
        {{"next", "next"}, "A00,A13 B00 C00 [-]"},  // next at the end appends an empty pattern
        {{"slide 2"}, "A00,A13 B00 [C00]"},
        {{"slide 0", "slide 2", "slide 1"}, kStart},
        {{"copy", "prev", "paste"}, "[B00] B00 C00"},
        {{"prev", "copy", "next", "next", "paste"}, "A00,A13 B00 [A00,A13]"},
        {{"paste"}, kStart},  // nothing marked
    });
}

TEST(PatternList, DeletesAndRowCopiesUndoToTheStartAndRedoToTheirResult) {
    RunListCases({
        {{"delete"}, "A00,A13 [C00]"},  // the third moves into the place of the second
        {{"next", "delete"}, "A00,A13 [B00]"},  // deleting the last shows the new last
        {{"prev", "delete"}, "[B00] C00"},
        {{"delete", "delete", "delete"}, "[-]"},  // the only pattern left is cleared
        {{"copy", "delete", "paste"}, "A00,A13 [C00]"},  // the mark is an index: C onto itself
        {{"prev", "select 0 1", "copyrows", "select 2 3", "pasterows"}, "[A00,A13,A20,A33] B00 C00"},
        // Surplus copied rows are dropped; the first copied row goes to the first selected row.
        {{"prev", "select 0 1", "copyrows", "select 3", "next", "pasterows"}, "A00,A13 [B00,A30] C00"},
        {{"select 4", "copyrows", "select 0", "pasterows"}, "A00,A13 [-] C00"},  // an empty row copied
        {{"select", "copyrows", "select 0 2", "pasterows"}, "A00,A13 [-] C00"},  // empty clipboard
        {{"select", "pasterows"}, kStart},  // no row selected
    });
}

TEST(PatternList, EntriesPushedByEachCommand) {
    struct Case {
        std::string op;
        std::string name, before, after;
    };
    for (const Case& c : std::vector<Case>{{"next", "Kovra::UR_SliderArrange", "1", "2"},
                                           {"prev", "Kovra::UR_SliderArrange", "1", "0"},
                                           {"slide 2", "Kovra::UR_SliderArrange", "1", "2"},
                                           {"copy", "Kovra::UR_CopyPattern", "-1", "1"},
                                           {"select 0", "", "", ""},
                                           {"copyrows", "", "", ""}}) {
        SCOPED_TRACE(c.op);
        ListFixture f;
        f.Do(c.op);
        if (c.name.empty()) {
            EXPECT_TRUE(f.gc().undoStack.empty());
            continue;
        }
        ASSERT_EQ(f.gc().undoStack.size(), 1u);
        EXPECT_EQ(f.gc().undoStack[0].func.name, c.name);
        EXPECT_EQ(f.gc().undoStack[0].arg[0], c.before);
        EXPECT_EQ(f.gc().undoStack[0].arg[1], c.after);
    }
    ListFixture f;
    f.Do("next");
    f.Do("next");
    EXPECT_EQ(f.gc().undoStack.back().func.name, "Kovra::UR_NextPattern");
    EXPECT_EQ(f.gc().undoStack.back().arg, (std::array<std::string, 2>{"undo", "redo"}));
}

TEST(PatternList, DeleteTextsKeepPatternsWhoseSampleNamesHoldTheSeparators) {
    ListFixture f;
    // A sample name with "+" and "xR" in it: the delete text and the row clipboard stay whole.
    SampleRef odd = f.AddSample(BlockClip("1+2xR+3", 100, 0.5f), 0);
    f.Do("next");  // C is current, at index 2 of 0..2
    f.Put(odd, 2, 7);
    f.Do("select 2");
    f.Do("copyrows");
    f.Do("select 4");
    f.Do("pasterows");
    const std::string c = f.kv().Pattern2String();
    f.Do("delete");
    ASSERT_FALSE(f.gc().undoStack.empty());
    const UndoRedo& entry = f.gc().undoStack.back();
    EXPECT_EQ(entry.func.name, "Kovra::UR_DeletePattern");
    EXPECT_EQ(entry.arg[0], "undo+" + c + "+2+2");
    EXPECT_EQ(entry.arg[1].rfind("redo+", 0), 0u);
    EXPECT_TRUE(entry.arg[1].ends_with("+2+2"));
    f.gc().Undo();
    f.Seconds(kSettle);
    EXPECT_EQ(f.Arrangement(), "A00,A13 B00 [C00,1+2xR+327,1+2xR+347]");
    EXPECT_EQ(f.kv().Pattern2String(), c);
    f.ExpectConsistent();
}

TEST(PatternList, AnEditMadeBeforeADeleteIsUndoneAfterTheDeleteIsUndone) {
    ListFixture f;
    f.kv().PackChoiceDropdown(0);  // the chooser's first kick, "A"
    ASSERT_EQ(f.app().Set(*f.app().Resolve("Create Mode"), "on"), "");
    f.Seconds(kSettle);
    f.gc().undoStack.clear();
    ASSERT_EQ(f.app().Tap(*f.app().Resolve("Row 2/Cell 5")), "");  // a note on B
    EXPECT_EQ(f.Arrangement(), "A00,A13 [B00,A25] C00");
    f.Do("delete");
    EXPECT_EQ(f.Arrangement(), "A00,A13 [C00]");
    f.gc().Undo();  // the delete
    f.Seconds(kSettle);
    EXPECT_EQ(f.Arrangement(), "A00,A13 [B00,A25] C00");
    f.gc().Undo();  // the note
    EXPECT_EQ(f.Arrangement(), "A00,A13 [B00] C00");
    // Redone, the note and then the delete; undone again, the same chain.
    f.gc().Redo();
    EXPECT_EQ(f.Arrangement(), "A00,A13 [B00,A25] C00");
    f.gc().Redo();
    f.Seconds(kSettle);
    EXPECT_EQ(f.Arrangement(), "A00,A13 [C00]");
    f.gc().Undo();
    f.Seconds(kSettle);
    f.gc().Undo();
    EXPECT_EQ(f.Arrangement(), "A00,A13 [B00] C00");
    f.ExpectConsistent();
}

TEST(PatternList, TheOnlyPatternIsClearedAndItsUndoPutsItBackInFront) {
    PatternFixture f;
    SampleRef a = f.AddSample(BlockClip("A", 100, 0.5f), 0);
    f.kv().NoteAt(0, 0)->Create(*a, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    KV_Pattern* old = f.kv().patList[0];
    const int identity = old->identity;
    const std::string before = f.kv().Pattern2String();
    f.kv().DeletePattern();
    EXPECT_EQ(f.kv().patList.size(), 1u);
    EXPECT_FALSE(f.kv().NoteAt(0, 0)->active);
    f.gc().Undo();
    f.Seconds(kSettle);
    // A new pattern at 0 holds the content; the cleared one stays beyond the arrangement.
    ASSERT_EQ(f.kv().patList.size(), 2u);
    EXPECT_EQ(f.kv().patList[1], old);
    EXPECT_EQ(f.kv().arrangeSli->MaxValue(), 0);
    EXPECT_EQ(f.kv().p, 0);
    EXPECT_EQ(f.kv().Pattern2String(), before);
    // The history's entries made on the pattern now name the one in front.
    EXPECT_EQ(f.kv().patList[0]->identity, identity);
    EXPECT_NE(old->identity, identity);
}

TEST(PatternList, OverlappingCreationsLeaveAConsistentList) {
    struct Case {
        const char* what;
        std::vector<std::string> setup;  // each settled
        std::vector<std::string> quick;  // all within one creation's 0.4 s
        std::string after;
        size_t patterns;
    };
    for (const Case& c : std::vector<Case>{
             {"next at the end twice", {"next"}, {"next", "next"}, "A00,A13 B00 C00 [-]", 4},
             {"delete while a pattern is made", {"next"}, {"next", "delete"}, "A00,A13 B00 C00 [-]", 4},
             {"undo of the append while it is made", {"next"}, {"next", "undo"}, "A00,A13 B00 [C00]", 4},
             {"delete while a delete is undone", {"delete"}, {"undo", "delete"}, kStart, 3},
             {"redo while a delete is undone", {"delete"}, {"undo", "redo"}, "A00,A13 [C00]", 2},
             {"two deletes undone at once", {"delete", "delete"}, {"undo", "undo"}, kStart, 3},
             // The pattern shown keeps taking the edits while the deleted one is put back.
             {"an edit while a delete is undone", {"delete"}, {"undo", "note"}, "A00,A13 [B00] C00,A515", 3},
         }) {
        SCOPED_TRACE(c.what);
        ListFixture f;
        for (const auto& op : c.setup) f.Do(op);
        for (const auto& op : c.quick) {
            if (op == "undo") f.gc().Undo();
            else if (op == "redo") f.gc().Redo();
            else if (op == "note") f.Put(f.a, 5, 15);
            else f.Tap(op == "next" ? "Next Pattern" : "Delete Pattern");
        }
        f.Seconds(kSettle);
        EXPECT_EQ(f.Arrangement(), c.after);
        EXPECT_EQ(f.kv().patList.size(), c.patterns);
        f.ExpectConsistent();
    }
}

TEST(PatternList, ANewPatternHasItsNotesAndRoutingAtOnce) {
    ListFixture f;
    f.Tap("Next Pattern");
    f.Tap("Next Pattern");  // one past the last: made now, shown 0.4 s later
    ASSERT_EQ(f.kv().patList.size(), 4u);
    KV_Pattern& made = *f.kv().patList.back();
    EXPECT_TRUE(made.Built());
    EXPECT_TRUE(f.kv().busyProcessing);
    for (int i = 0; i < made.Rows(); ++i)
        for (int j = 0; j < 16; ++j) EXPECT_EQ(made.Note(i, j)->Source().OutputGroup(), f.fx().audioMixers[static_cast<size_t>(i)]);
    EXPECT_EQ(f.kv().p, 2);
    f.Seconds(kSettle);
    EXPECT_EQ(f.kv().p, 3);
    EXPECT_FALSE(f.kv().busyProcessing);
}

TEST(PatternList, AnUndoneAppendComesBackWithItsNotes) {
    ListFixture f;
    f.Do("next");
    f.Do("next");
    f.Put(f.a, 5, 15);
    f.gc().Undo();
    f.Seconds(kSettle);
    EXPECT_EQ(f.Arrangement(), "A00,A13 B00 [C00]");
    EXPECT_EQ(f.kv().patList.size(), 4u);  // kept beyond the arrangement
    f.gc().Redo();
    f.Seconds(kSettle);
    EXPECT_EQ(f.Arrangement(), "A00,A13 B00 C00 [A515]");
    EXPECT_EQ(f.kv().patList.size(), 4u);
    // Next at the end later brings the same pattern back too.
    f.gc().Undo();
    f.Seconds(kSettle);
    f.Do("next");
    EXPECT_EQ(f.Arrangement(), "A00,A13 B00 C00 [A515]");
    EXPECT_EQ(f.kv().patList.size(), 4u);
}

TEST(PatternList, NeighbourRuleSparesTheFirstPattern) {
    ListFixture f;
    f.Do("next");
    f.Do("next");
    f.Do("next");  // five patterns, 0 to 4, the last current
    auto enabled = [&](int k) { return f.kv().patList[static_cast<size_t>(k)]->Note(0, 0)->Source().Enabled(); };
    struct Case {
        int to;
        std::vector<bool> states;
    };
    for (const Case& c : std::vector<Case>{{3, {true, false, true, true, true}},
                                           {1, {true, true, true, false, true}},
                                           {2, {true, true, true, true, false}},
                                           {4, {true, true, false, true, true}},
                                           {0, {true, true, false, true, true}}}) {
        f.Do("slide " + std::to_string(c.to));
        for (int k = 0; k < 5; ++k) EXPECT_EQ(enabled(k), c.states[static_cast<size_t>(k)]) << "at " << c.to << " pattern " << k;
    }
}

TEST(PatternList, TwoPatternsLoopToTheSample) {
    constexpr int kLoops = 8;
    constexpr std::int64_t kStep = 11'025, kBar = 16 * kStep;  // 120 bpm: 176,400 samples a bar
    PatternFixture f;
    SampleRef low = f.AddSample(BlockClip("low", 300, 0.3f), 0);
    SampleRef high = f.AddSample(BlockClip("high", 300, 0.6f), 0);
    const std::vector<int> steps = {0, 3, 7, 15};
    auto put = [&](const SampleRef& s) {
        for (int j : steps) f.kv().NoteAt(j % 6, j)->Create(*s, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    };
    put(low);
    ASSERT_EQ(f.app().Tap(*f.app().Resolve("Next Pattern")), "");
    f.Seconds(kSettle);
    put(high);
    ASSERT_EQ(f.app().Tap(*f.app().Resolve("Previous Pattern")), "");
    for (int k = 0; k < 2; ++k) ASSERT_EQ(f.app().Tap(*f.app().Resolve("Play Choice")), "");  // Off, Playing, Looping
    ASSERT_EQ(f.kv().playChoice, 2);

    f.StartRecording();
    f.kv().PlayPause();
    const std::int64_t first = f.audio().FrameAt(f.kv().nextEventTime16);
    f.Seconds(2.0 * kLoops * 4 + 0.5);
    f.kv().Stop();
    std::vector<std::int64_t> expected;
    for (int loop = 0; loop < kLoops; ++loop)
        for (int bar = 0; bar < 2; ++bar)
            for (int j : steps) expected.push_back(first + (2 * loop + bar) * kBar + j * kStep);
    std::vector<std::int64_t> onsets = f.Onsets();
    ASSERT_GE(onsets.size(), expected.size());
    onsets.resize(expected.size());
    EXPECT_EQ(onsets, expected);
    // A plays in the even bars, B in the odd ones.
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(f.At(expected[k] + 10), (k / steps.size()) % 2 ? 0.6f : 0.3f, 1e-4f) << "onset " << k;
}

TEST(PatternList, AThreePatternSongSavedAndReopenedGivesTheSamePatternStrings) {
    ListFixture f;
    for (const char* op : {"prev", "select 0 1", "copyrows", "next", "next", "select 2 3", "pasterows"}) f.Do(op);
    const std::vector<std::string> song = f.Strings();
    ASSERT_EQ(song.size(), 3u);
    ASSERT_TRUE(f.gc().WriteProjectFile("three"));
    f.gc().CreateNewProject();
    f.Seconds(kSettle);
    ASSERT_NE(f.Strings(), song);
    f.gc().Open((f.app().DataFolder() / "Projects" / "three.tqm").string());
    f.Seconds(2.5);
    EXPECT_EQ(f.Strings(), song);
    EXPECT_EQ(f.Arrangement(), "[A00,A13] B00 C00,A20,A33");
    f.ExpectConsistent();
    // The opened patterns take list operations like any other.
    f.gc().undoStack.clear();
    f.Do("delete");
    EXPECT_EQ(f.Arrangement(), "[B00] C00,A20,A33");
    f.UndoAll(1);
    EXPECT_EQ(f.Strings(), song);
}
