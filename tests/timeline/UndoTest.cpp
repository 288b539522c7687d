// The timeline's own undo history: each sequence of steps returns the clips exactly to their
// earlier place, channel and list order, and the kind lists always match their stacks.
#include <gtest/gtest.h>

#include <functional>

#include "timeline/TimelineFixture.h"

using timeline_testing::TimelineApp;

namespace {

struct Place {
    int channel;
    int start;
    bool shown = true;
    friend bool operator==(const Place&, const Place&) = default;
};

std::ostream& operator<<(std::ostream& os, const Place& p) {
    return os << "(channel " << p.channel << ", " << p.start << (p.shown ? "" : ", hidden") << ")";
}

Place PlaceOf(const ClipData& c) { return {c.channelNum, c.startPos, c.GetObject().ActiveSelf()}; }

}  // namespace

TEST(TimelineUndo, SequencesReturnExactlyToEarlierPlaces) {
    struct Step {
        const char* action;  // "undo", "redo", or a drop "A->2@300" made in the case's body
        Place expected;      // the clip's place after it
        size_t onChannel;    // how many clips its channel list then holds
    };
    struct Case {
        const char* what;
        std::function<void(TimelineApp&, ClipData*&)> setUp;  // makes the clip and its first history
        std::vector<std::pair<std::function<void(TimelineApp&, ClipData&)>, Step>> steps;
    };
    const int u = 1'323;
    auto undo = [](TimelineApp& t, ClipData&) { t.undo->globalUndoer(); };
    auto redo = [](TimelineApp& t, ClipData&) { t.undo->globalRedoer(); };
    auto moveTo = [u](int k, int units) {
        return [k, units, u](TimelineApp& t, ClipData& c) { t.DropOn(c, k, static_cast<std::int64_t>(units) * u); };
    };
    const Case cases[] = {
        {"a first drop is two steps",
         [u](TimelineApp& t, ClipData*& c) {
             c = t.New(10 * u);
             t.DropOn(*c, 4, 300 * u);
         },
         {{undo, {"undo", {4, 300 * u}, 1}},
          {undo, {"undo", {4, 300 * u, false}, 0}},
          {redo, {"redo", {4, 300 * u}, 1}},
          {redo, {"redo", {4, 300 * u}, 1}}}},
        {"a move from A to B and back",
         [u](TimelineApp& t, ClipData*& c) {
             c = &t.Place(1, 100 * u, 10 * u);
             t.DropOn(*c, 3, 600 * u);
         },
         {{undo, {"undo", {1, 100 * u}, 1}},
          {redo, {"redo", {3, 600 * u}, 1}},
          {undo, {"undo", {1, 100 * u}, 1}},
          {undo, {"undo with nothing left", {1, 100 * u}, 1}}}},
        {"moves X and Y undone, then a new move Z",
         [u](TimelineApp& t, ClipData*& c) {
             c = &t.Place(2, 100 * u, 10 * u);
             t.DropOn(*c, 2, 200 * u);  // X
             t.DropOn(*c, 2, 300 * u);  // Y
         },
         {{undo, {"undo Y", {2, 200 * u}, 1}},
          {undo, {"undo X", {2, 100 * u}, 1}},
          {moveTo(4, 700), {"move Z", {4, 700 * u}, 1}},
          // The redo side is kept: X comes back, the entry undone last, then Y.
          {redo, {"redo X", {2, 200 * u}, 1}},
          {redo, {"redo Y", {2, 300 * u}, 1}},
          {undo, {"undo Y", {2, 200 * u}, 1}}}},
    };
    for (const Case& c : cases) {
        TimelineApp t;
        // A neighbour on every channel, so that list order is checked as well.
        for (int k = 1; k <= 4; ++k) t.Place(k, 900 * u, 10 * u);
        const auto firstUndoSize = t.undo->globalUndo.size();
        ClipData* clip = nullptr;
        c.setUp(t, clip);
        ASSERT_NE(clip, nullptr) << c.what;
        EXPECT_GT(t.undo->globalUndo.size(), firstUndoSize) << c.what;
        for (const auto& [run, step] : c.steps) {
            run(t, *clip);
            EXPECT_EQ(PlaceOf(*clip), step.expected) << c.what << ": " << step.action;
            const int k = step.expected.channel;
            EXPECT_EQ(t.Channel(k).clips.size(), step.onChannel + 1) << c.what << ": " << step.action;
            const std::vector<int> starts = t.Starts(k);
            EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end())) << c.what << ": " << step.action;
            for (int other = 1; other <= 4; ++other) {
                if (other != k) {
                    EXPECT_FALSE(t.Channel(other).Holds(clip->GetObject())) << c.what << ": " << step.action;
                }
            }
            EXPECT_TRUE(t.undo->Consistent()) << c.what << ": " << step.action;
            if (!step.expected.shown) {
                EXPECT_NE(t.edit->lastSelClip.Get(), &clip->GetObject()) << c.what;
            }
        }
    }
}

TEST(TimelineUndo, ADeleteIsUndoneAndRedone) {
    TimelineApp t;
    const int u = static_cast<int>(t.Unit());
    ClipData& a = t.Place(2, 100 * u, 10 * u);
    ClipData& b = t.Place(2, 300 * u, 10 * u);
    // A delete, as the timeline's delete command writes it.
    t.Channel(2).Remove(b.GetObject());
    b.GetObject().SetActive(false);
    t.undo->del.emplace_back(&b.GetObject());
    t.undo->globalUndo.push_back(2);
    t.undo->globalUndoer();
    EXPECT_TRUE(b.GetObject().ActiveSelf());
    EXPECT_EQ(t.Starts(2), (std::vector<int>{100 * u, 300 * u}));
    t.undo->globalRedoer();
    EXPECT_FALSE(b.GetObject().ActiveSelf());
    EXPECT_EQ(t.Starts(2), std::vector<int>{100 * u});
    EXPECT_TRUE(t.undo->Consistent());
    (void)a;
}

TEST(TimelineUndo, StepsWhoseClipIsGoneAreDroppedWithTheirKind) {
    TimelineApp t;
    const int u = static_cast<int>(t.Unit());
    ClipData& keep = t.Place(1, 100 * u, 10 * u);
    t.DropOn(keep, 1, 200 * u);
    ClipData& gone = t.Place(3, 100 * u, 10 * u);
    t.DropOn(gone, 3, 400 * u);
    t.f.app().GetRuntime().Destroy(&gone.GetObject());
    t.f.Frames(1);
    // The newest entry's clip is gone: the undo drops it and its kind, touching nothing.
    t.undo->globalUndoer();
    EXPECT_TRUE(t.undo->Consistent());
    EXPECT_EQ(t.undo->globalRedo.size(), 0u);
    EXPECT_EQ(keep.startPos, 200 * u);
    t.undo->globalUndoer();
    EXPECT_EQ(keep.startPos, 100 * u);
    EXPECT_TRUE(t.undo->Consistent());
    // Nothing left: undo and redo past the ends change nothing.
    t.undo->globalUndoer();
    t.undo->globalRedoer();
    t.undo->globalRedoer();
    EXPECT_EQ(keep.startPos, 200 * u);
    EXPECT_TRUE(t.undo->Consistent());
}

TEST(TimelineUndo, AnUndoneMoveIntoANewNeighbourIsPushedFlushAgainstIt) {
    TimelineApp t;
    const int u = static_cast<int>(t.Unit());
    ClipData& a = t.Place(2, 100 * u, 10 * u);
    t.DropOn(a, 2, 500 * u);
    // Another clip now lies over A's old place.
    t.Place(2, 105 * u, 10 * u);
    t.undo->globalUndoer();
    EXPECT_EQ(a.channelNum, 2);
    EXPECT_EQ(a.startPos, 95 * u);
    EXPECT_EQ(t.Starts(2), (std::vector<int>{95 * u, 105 * u}));
}
