// The global undo history: what runs, in which direction, and what it logs.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "workspace/AppControls.h"

namespace {

// The history on its own, without a transport to drive.
struct History : AppControls {
    void Play() override {}
    void Stop(bool) override {}
    void Open(const std::string&) override {}
};

struct Fixture {
    engine::Runtime rt;
    // Bound to a component made in `rt`, which therefore has to be declared first.
    History& gc = rt.CreateObject("GlobalControls").AddComponent<History>();
    std::vector<std::string> calls;  // "A(text)" for every operation run

    // The callback copies the name, because callers pass temporaries, but holds `this`, so the
    // fixture must outlive the entries that are run.
    UndoRedo::Function Op(const std::string& name) {
        return {name, [this, name](const std::string& t) { calls.push_back(name + "(" + t + ")"); }};
    }
};

}  // namespace

TEST(UndoHistory, SequencesRunTheRightTextsAndLogEachStep) {
    struct Case {
        std::string steps;  // a = push A, b = push B, c = push C, u = undo, r = redo
        std::vector<std::string> calls;
        std::vector<std::string> log;
        size_t undoLeft, redoLeft;
    };
    // In "aucr" the undo moves A to the redo stack, the push of C empties that stack, and the
    // final redo finds nothing to run or log: one undo entry and no redo entry remain. A log line
    // gives the before text and then the after text in both directions.
    const std::vector<Case> cases = {
        {"u", {}, {}, 0, 0},
        {"r", {}, {}, 0, 0},
        {"abuu", {"B(b0)", "A(a0)"}, {"UNDO --> B -- b0 -- b1", "UNDO --> A -- a0 -- a1"}, 0, 2},
        {"abuurr",
         {"B(b0)", "A(a0)", "A(a1)", "B(b1)"},
         {"UNDO --> B -- b0 -- b1", "UNDO --> A -- a0 -- a1", "REDO --> A -- a0 -- a1", "REDO --> B -- b0 -- b1"},
         2,
         0},
        {"aucr", {"A(a0)"}, {"UNDO --> A -- a0 -- a1"}, 1, 0},
        {"auru",
         {"A(a0)", "A(a1)", "A(a0)"},
         {"UNDO --> A -- a0 -- a1", "REDO --> A -- a0 -- a1", "UNDO --> A -- a0 -- a1"},
         0,
         1},
        {"auuu", {"A(a0)"}, {"UNDO --> A -- a0 -- a1"}, 0, 1},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The log is compared whole, so a push, or an undo or redo on an empty stack, must log
        // nothing.
        engine::LogCapture log;
        // A letter other than u and r is pushed under its ASCII capital: 'b' (98 - 32 = 66)
        // becomes operation B with the texts "b0" and "b1".
        for (char s : c.steps) {
            if (s == 'u') f.gc.Undo();
            else if (s == 'r') f.gc.Redo();
            else f.gc.UndoPush(f.Op(std::string(1, char(s - 32))), std::string(1, s) + "0", std::string(1, s) + "1");
        }
        EXPECT_EQ(f.calls, c.calls) << c.steps;
        EXPECT_EQ(log.Texts(), c.log) << c.steps;
        EXPECT_EQ(f.gc.undoStack.size(), c.undoLeft) << c.steps;
        EXPECT_EQ(f.gc.redoStack.size(), c.redoLeft) << c.steps;
    }
}

TEST(UndoHistory, EqualAndOddTextsAreKeptAsTheyAre) {
    Fixture f;
    engine::LogCapture log;
    // Equal before and after texts still make an entry, and its operation runs on undo.
    f.gc.UndoPush(f.Op("Same"), "x", "x");
    f.gc.UndoPush(f.Op("Lines"), "", "two\nlines");
    f.gc.Undo();
    f.gc.Undo();
    EXPECT_EQ(f.calls, (std::vector<std::string>{"Lines()", "Same(x)"}));
    // The empty before text leaves two spaces in a row, and the line break is logged unchanged.
    EXPECT_TRUE(log.Contains("UNDO --> Lines --  -- two\nlines"));
    // The two undos left two redo entries, which these pushes must clear. A thousand identical
    // entries are neither merged nor dropped.
    for (int i = 0; i < 1000; ++i) f.gc.UndoPush(f.Op("N"), "", "");
    EXPECT_EQ(f.gc.undoStack.size(), 1000u);
    EXPECT_TRUE(f.gc.redoStack.empty());
}

TEST(UndoHistory, TheEntryHasMovedBeforeItsOperationRuns) {
    Fixture f;
    // One push can't bring a stack to 99, so that value would show that the operation never ran.
    size_t undoSizeSeen = 99, redoSizeSeen = 99;
    f.gc.UndoPush({"Probe",
                   [&](const std::string&) {
                       undoSizeSeen = f.gc.undoStack.size();
                       redoSizeSeen = f.gc.redoStack.size();
                   }},
                  "b", "a");
    f.gc.Undo();
    EXPECT_EQ(undoSizeSeen, 0u);
    EXPECT_EQ(redoSizeSeen, 1u);
    f.gc.Redo();
    EXPECT_EQ(undoSizeSeen, 1u);
    EXPECT_EQ(redoSizeSeen, 0u);
}
