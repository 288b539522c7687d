// Clips on a channel: drags stop flush against the neighbours, drops follow the no-overlap
// rules, the bands pick the channel, the limits hold, and a flick lifts a clip.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/UiInput.h"
#include "timeline/TimelineFixture.h"

using timeline_testing::LogLines;
using timeline_testing::TimelineApp;

namespace {

// Clips ten units long (one unit is a thousandth of the 30 s timeline, 1,323 samples).
constexpr int kLength = 10;

}  // namespace

TEST(TimelineWalls, ADragIntoANeighbourStopsFlushEvenWhenTheFingerJumpsPastIt) {
    struct Case {
        const char* what;
        int dragTo;    // the dragged clip's start, in units
        int expected;  // where it ends, in units
    };
    // Neighbours at 100-110 and 200-210; the dragged clip starts at 150.
    for (const Case& c : {Case{"into the next", 195, 190}, Case{"far past the next", 400, 190},
                          Case{"into the previous", 105, 110}, Case{"far past the previous", 2, 110},
                          Case{"inside the gap", 170, 170}}) {
        TimelineApp t;
        const int u = static_cast<int>(t.Unit());
        t.Place(2, 100 * u, kLength * u);
        t.Place(2, 200 * u, kLength * u);
        ClipData& d = t.Place(2, 150 * u, kLength * u);
        ASSERT_EQ(t.Starts(2), (std::vector<int>{100 * u, 150 * u, 200 * u}));
        d.clipslide->SetValue(c.dragTo * u + d.startOffset);
        EXPECT_EQ(d.startPos, c.expected * u) << c.what;
        EXPECT_EQ(t.Starts(2), (std::vector<int>{100 * u, c.expected * u, 200 * u})) << c.what;
    }
}

TEST(TimelineDrop, DropRulesAcceptShiftOrSendTheClipBack) {
    struct Case {
        const char* what;
        std::vector<int> neighbours;  // starts on channel 2, in units
        int dropAt;                   // the dropped clip's start, in units
        int landsAt;                  // -1: back to where it was lifted
        const char* log;              // a line the drop writes, or ""
    };
    const Case cases[] = {
        {"into a gap that holds it", {100, 130}, 115, 115, ""},
        {"overlapping only the next, room before", {100, 130}, 125, 120, ""},
        {"overlapping only the previous, room after", {100, 130}, 105, 110, ""},
        {"overlapping the previous, no next", {100}, 105, 110, ""},
        {"overlapping both", {100, 115}, 108, -1, "sanwhich111ed"},
        {"shifted left into the previous", {100, 118}, 111, -1, "Litty"},
        {"touching the previous, overlapping the next", {100, 118}, 110, -1, "Litty"},
        {"shifted right into the next", {100, 118}, 107, -1, "Litty"},
        {"at the very start over the next", {5}, 0, -1, "clipissamwhiched"},
        {"at the very end over the previous", {985}, 995, -1, "clipissamwhiched"},
        {"shifted left exactly to the start", {10}, 5, -1, ""},
        {"the only clip, anywhere", {}, 500, 500, ""},
        {"beyond the end of an empty channel", {}, 998, 990, "clipisOver"},
    };
    for (const Case& c : cases) {
        TimelineApp t;
        LogLines log;
        const int u = static_cast<int>(t.Unit());
        for (int n : c.neighbours) t.Place(2, n * u, kLength * u);
        ClipData& d = t.Place(4, 500 * u, kLength * u);
        const size_t entries = t.undo->globalUndo.size();
        t.DropOn(d, 2, static_cast<std::int64_t>(c.dropAt) * u);
        if (*c.log) {
            EXPECT_TRUE(log.Has(c.log)) << c.what;
        }
        EXPECT_FALSE(d.isReleased) << c.what;
        if (c.landsAt < 0) {
            EXPECT_EQ(d.channelNum, 4) << c.what;
            EXPECT_EQ(d.startPos, 500 * u) << c.what;
            EXPECT_EQ(t.Starts(4), std::vector<int>{500 * u}) << c.what;
            EXPECT_EQ(t.Starts(2).size(), c.neighbours.size()) << c.what;
            EXPECT_EQ(t.undo->globalUndo.size(), entries) << c.what;
        } else {
            EXPECT_EQ(d.channelNum, 2) << c.what;
            EXPECT_EQ(d.startPos, c.landsAt * u) << c.what;
            EXPECT_TRUE(t.Starts(4).empty()) << c.what;
            EXPECT_EQ(t.undo->globalUndo.size(), entries + 1) << c.what;
            const std::vector<int> starts = t.Starts(2);
            EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end())) << c.what;
        }
    }
}

TEST(TimelineDrop, TheHeightPicksTheChannelAndABorderJoinsTheBandBelowIt) {
    struct Case {
        float y;
        int channel;
    };
    for (const Case& c : {Case{120, 1}, Case{50, 1}, Case{49.9f, 2}, Case{-25, 2}, Case{-25.1f, 3}, Case{-100, 3},
                          Case{-100.1f, 4}, Case{-170, 4}}) {
        TimelineApp t;
        ClipData* d = t.New(kLength * static_cast<int>(t.Unit()));
        t.Drop(*d, 300 * t.Unit(), c.y);
        EXPECT_EQ(d->channelNum, c.channel) << c.y;
        EXPECT_EQ(t.Channel(c.channel).clips.size(), 1u) << c.y;
        // The clip sits at its channel's spot, inside its band.
        const engine::Vec2 at = t.edit->channelManager1->CanvasToLocal(d->GetObject().WorldPivot());
        EXPECT_EQ(timeline::ChannelAtHeight(at.y), c.channel) << c.y;
    }
}

TEST(TimelineDrop, ANewClipThatDoesNotFitIsDestroyedAndLeavesNoHistory) {
    TimelineApp t;
    LogLines log;
    const int u = static_cast<int>(t.Unit());
    t.Place(1, 100 * u, kLength * u);
    t.Place(1, 115 * u, kLength * u);
    ClipData* d = t.New(kLength * u);
    engine::Weak<engine::Object> object = &d->GetObject();
    t.DropOn(*d, 1, 108 * u);
    EXPECT_TRUE(log.Has("ok"));
    t.f.Frames(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(t.Starts(1), (std::vector<int>{100 * u, 115 * u}));
    EXPECT_TRUE(t.undo->globalUndo.empty());
    EXPECT_TRUE(t.undo->clips.empty());
    EXPECT_TRUE(t.undo->prevTrans.empty());
    EXPECT_FALSE(t.edit->lastSelClip);
}

// Only the selected clip shows as selected: each new clip takes the selection from the last one.
TEST(TimelineDrop, OnlyTheLastClipMadeShowsAsSelected) {
    TimelineApp t;
    ClipData& a = t.Place(1, 0, 1'000);
    ClipData& b = t.Place(2, 0, 1'000);
    ClipData& c = t.Place(3, 0, 1'000);
    EXPECT_EQ(t.edit->lastSelClip.Get(), &c.GetObject());
    EXPECT_EQ(a.Body()->GetColor(), b.Body()->GetColor());
    EXPECT_NE(c.Body()->GetColor(), a.Body()->GetColor());
}

TEST(TimelineDrop, ClipsThatCannotLieOnTheTimelineAreRefused) {
    TimelineApp t;
    LogLines log;
    // 601 s on a 30 s timeline, no frames, rates outside 8,000-192,000 Hz.
    EXPECT_EQ(t.New(601 * 44'100), nullptr);
    EXPECT_EQ(t.New(31 * 48'000, 48'000), nullptr);
    EXPECT_EQ(t.New(0), nullptr);
    EXPECT_EQ(t.New(100, 7'999), nullptr);
    EXPECT_EQ(t.New(100, 192'001), nullptr);
    // The whole timeline is the longest a clip may be.
    ClipData* whole = t.New(30 * 44'100);
    ASSERT_NE(whole, nullptr);
    t.DropOn(*whole, 3, 0);
    EXPECT_EQ(whole->startPos, 0);
    EXPECT_EQ(whole->channelNum, 3);
}

TEST(TimelineLift, AFlickOfMoreThan60PixelsWithin20FramesLiftsTheClip) {
    struct Case {
        const char* what;
        int framesBefore;  // frames held still after the position change
        float rise;        // pixels the finger then moves up
        bool lifted;
    };
    for (const Case& c : {Case{"60 pixels", 1, 60, false}, Case{"61 pixels", 1, 61, true},
                          Case{"61 pixels after 19 still frames", 19, 61, true},
                          Case{"61 pixels after 21 still frames", 21, 61, false}}) {
        TimelineApp t;
        const int u = static_cast<int>(t.Unit());
        ClipData& d = t.Place(3, 400 * u, 40 * u);
        t.OpenWindow();
        engine::UiInput& in = t.f.app().GetInput();
        auto at = engine::UiInput::ScreenCenterOf(*d.clipslide->HandleRect());
        ASSERT_TRUE(at);
        engine::Vec2 p = *at;
        in.PointerDown(engine::kMousePointer, p);
        t.f.Frames(1);
        // Along the channel: the position changes with the finger down, which arms the lift.
        p.x += 30;
        in.PointerMove(engine::kMousePointer, p);
        t.f.Frames(1);
        ASSERT_TRUE(d.mayDrag) << c.what;
        ASSERT_GT(d.startPos, 400 * u) << c.what;
        t.f.Frames(c.framesBefore - 1);
        p.y += c.rise;
        in.PointerMove(engine::kMousePointer, p);
        t.f.Frames(1);
        EXPECT_EQ(d.isReleased, c.lifted) << c.what;
        if (c.lifted) {
            EXPECT_TRUE(t.Starts(3).empty()) << c.what;
            EXPECT_EQ(d.GetObject().Parent(), t.edit->channelManager1) << c.what;
        }
        in.PointerUp(engine::kMousePointer, p);
        t.f.Frames(2);
        // Up and let go: a lifted clip is dropped on the channel under the finger.
        EXPECT_FALSE(d.isReleased) << c.what;
        EXPECT_EQ(d.channelNum, c.lifted ? 2 : 3) << c.what;
    }
}
