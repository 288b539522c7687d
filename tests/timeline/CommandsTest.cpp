// The timeline's clip commands: delete, copy and paste with the timeline's undo, the two older
// import paths, and the drag-import from the waveform panel's companion area.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "timeline/TimelineFixture.h"

using timeline_testing::TimelineApp;

namespace {

// Drives the clip commands of a running timeline app and checks what they leave on its four
// channels. The command tests place a clip, set the target toggles and the playhead, call the
// editor's commands and then step the undo back and, in the table of cases, forward again. The
// drag tests send pointer events instead and run frames between them, so that a press, a move and
// a release are each handled before the next. Positions and lengths are counted in timeline
// samples, 44,100 to the second, whatever the rate of the audio.
constexpr int kSecond = 44'100;

// Turns every target toggle off before setting one, so exactly one is on for k from 1 to 4. With k
// = 0 none is on, which is the "no target" case.
void Target(TimelineApp& t, int k) {
    engine::Toggle* toggles[] = {t.edit->tog1, t.edit->tog2, t.edit->tog3, t.edit->tog4};
    for (engine::Toggle* g : toggles) g->SetIsOn(false);
    if (k >= 1) toggles[k - 1]->SetIsOn(true);
}

// Moves the playhead without telling the slider's listeners, so a test sets the position alone.
// The value is in timeline samples.
void Playhead(TimelineApp& t, double v) { t.edit->mainTime->SetValueWithoutNotify(v); }

// Every channel's clips as their first samples, shown clips only.
std::vector<std::vector<int>> Layout(TimelineApp& t) {
    // Hidden clips are left out, so a deleted clip or an undone paste shows as a missing number.
    // Starts keep the order of the channel's own list and are not sorted: two pastes on channel 2
    // read {0, 44100}.
    std::vector<std::vector<int>> out;
    for (int k = 1; k <= 4; ++k) {
        std::vector<int> starts;
        for (auto& w : t.Channel(k).clips)
            if (ClipData* c = timeline::ClipOf(w); c && c->GetObject().ActiveSelf()) starts.push_back(c->startPos);
        out.push_back(starts);
    }
    return out;
}

}  // namespace

// Each case runs on a fresh app, then goes through one undo and one redo, with the undo record
// checked for consistency after the commands and after the redo.
TEST(TimelineCommands, CopyPasteAndDeleteWithUndo) {
    struct Case {
        const char* what;
        // Runs the commands on a timeline with one second-long clip at 600,000 on channel 4,
        // selected, and the playhead at 0.
        std::function<void(TimelineApp&, ClipData& source)> run;
        std::vector<std::vector<int>> after;  // shown clips per channel, by first sample
        double playhead;                      // the playhead after the commands
        // One undo takes back one command, not the whole case, so after two pastes the first is
        // still there.
        std::vector<std::vector<int>> undone;  // after one timeline undo
    };
    // The layout before any command, which is also what one undo gives back when the case recorded
    // a single command.
    const std::vector<std::vector<int>> alone{{}, {}, {}, {600'000}};
    const Case cases[] = {
        {"paste twice from the playhead on target 2 lays copies end to end",
         [](TimelineApp& t, ClipData&) {
             // The first paste lands at 0 and moves the playhead to 44,100; the second lands there
             // and leaves it at 88,200.
             Target(t, 2);
             t.edit->copyLastSelClip();
             t.edit->pasteLastSelClip();
             t.edit->pasteLastSelClip();
         },
         {{}, {0, kSecond}, {}, {600'000}},
         2.0 * kSecond,
         {{}, {0}, {}, {600'000}}},
        {"paste from a playhead mid-timeline",
         [](TimelineApp& t, ClipData&) {
             Target(t, 3);
             // The pasted clip covers 100,000 to 144,100, and the playhead ends at its end.
             Playhead(t, 100'000);
             t.edit->copyLastSelClip();
             t.edit->pasteLastSelClip();
         },
         {{}, {}, {100'000}, {600'000}},
         100'000.0 + kSecond,
         alone},
        {"paste with no target goes to channel 1",
         [](TimelineApp& t, ClipData&) {
             Target(t, 0);
             t.edit->copyLastSelClip();
             t.edit->pasteLastSelClip();
         },
         {{0}, {}, {}, {600'000}},
         kSecond,
         alone},
        {"delete hides the clip; undo brings it back",
         [](TimelineApp& t, ClipData&) { t.edit->dellastSelClip(); },
         {{}, {}, {}, {}},
         0,
         alone},
        {"a second delete finds no selection and records nothing",
         [](TimelineApp& t, ClipData&) {
             // Had the second delete been recorded, the single undo would be spent on it and the
             // clip would stay hidden.
             t.edit->dellastSelClip();
             t.edit->dellastSelClip();
         },
         {{}, {}, {}, {}},
         0,
         alone},
        {"copy, delete the copied clip, paste: the paste still makes a clip",
         [](TimelineApp& t, ClipData&) {
             // The copied clip must stay usable as a source while it is hidden. The undo removes
             // just the paste, so the delete still holds and all four channels are empty.
             Target(t, 1);
             t.edit->copyLastSelClip();
             t.edit->dellastSelClip();
             t.edit->pasteLastSelClip();
         },
         {{0}, {}, {}, {}},
         kSecond,
         {{}, {}, {}, {}}},
        {"paste with nothing copied does nothing",
         [](TimelineApp& t, ClipData&) {
             Target(t, 2);
             t.edit->pasteLastSelClip();
         },
         alone,
         0,
         alone},
    };
    for (const Case& c : cases) {
        TimelineApp t;
        ClipData& source = t.Place(4, 600'000, kSecond);
        // Copy and delete work on the last selected clip, so a case means nothing unless placing
        // the clip also selected it.
        ASSERT_EQ(t.edit->lastSelClip.Get(), &source.GetObject()) << c.what;
        Playhead(t, 0);
        c.run(t, source);
        EXPECT_EQ(Layout(t), c.after) << c.what;
        EXPECT_DOUBLE_EQ(t.edit->mainTime->PreciseValue(), c.playhead) << c.what;
        EXPECT_TRUE(t.undo->Consistent()) << c.what;
        // Taken after the commands, so the redo is compared with what they really produced. Where
        // nothing was recorded, undo and redo must both leave the layout alone.
        const std::vector<std::vector<int>> before = Layout(t);
        t.undo->globalUndoer();
        EXPECT_EQ(Layout(t), c.undone) << c.what << " (undone)";
        t.undo->globalRedoer();
        EXPECT_EQ(Layout(t), before) << c.what << " (redone)";
        EXPECT_TRUE(t.undo->Consistent()) << c.what;
    }
}

TEST(TimelineCommands, DeleteThenUndoBringsTheSameClipBackSelectedNowhere) {
    TimelineApp t;
    ClipData& source = t.Place(2, 200'000, kSecond);
    t.edit->dellastSelClip();
    EXPECT_FALSE(source.GetObject().ActiveSelf());
    EXPECT_EQ(t.edit->lastSelClip.Get(), nullptr);
    // A delete both hides the object and takes it out of its channel's list, and the undo has to
    // reverse both. The object itself lives on, which keeps `source` usable here.
    EXPECT_FALSE(t.Channel(2).Holds(source.GetObject()));
    // Copy after the delete marks nothing.
    t.edit->copyLastSelClip();
    EXPECT_EQ(t.edit->copyClip.Get(), nullptr);
    t.undo->globalUndoer();
    EXPECT_TRUE(source.GetObject().ActiveSelf());
    EXPECT_TRUE(t.Channel(2).Holds(source.GetObject()));
    EXPECT_EQ(source.startPos, 200'000);
}

TEST(TimelineCommands, APastedCopySharesTheAudioAndThumbnailOfItsSource) {
    TimelineApp t;
    ClipData& source = t.Place(4, 600'000, kSecond);
    // The test compares the texture itself, not its pixels, so a paste that drew a new thumbnail
    // would fail.
    auto picture = std::make_shared<engine::Texture>(10, 100);
    source.Body()->SetPicture(std::make_shared<engine::Picture>(picture));
    Target(t, 1);
    t.edit->copyLastSelClip();
    t.edit->pasteLastSelClip();
    ClipData* copy = timeline::ClipOf(t.edit->clip);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Source()->Clip(), source.Source()->Clip());
    EXPECT_EQ(copy->Body()->GetPicture()->GetTexture(), picture);
    EXPECT_TRUE(copy->Body()->Enabled());
    EXPECT_FALSE(t.edit->falseHandler->ActiveSelf());
    EXPECT_EQ(t.edit->lastSelClip.Get(), &copy->GetObject());
}

TEST(TimelineCommands, OlderPathsPlaceWithTheClipsRateAndCanBeUndone) {
    struct Case {
        const char* what;
        int toggle;
        bool duplicate;  // passterclip of the copied clip, else import of the panel clip
        int channel;
        int start;
    };
    const Case cases[] = {
        {"import at the playhead on target 3", 3, false, 3, 300'000},
        {"import with no target goes to channel 1", 0, false, 1, 300'000},
        {"duplicate with toggle 1 starts at the playhead", 1, true, 1, 300'000},
        {"duplicate with toggle 2 lies at the copied clip's place", 2, true, 2, 600'000},
        {"duplicate with no target lies at the copied clip's place on channel 1", 0, true, 1, 600'000},
    };
    for (const Case& c : cases) {
        TimelineApp t;
        ClipData& source = t.Place(4, 600'000, kSecond);
        t.edit->copyLastSelClip();
        // Two seconds at 48 kHz: 88,200 timeline samples.
        t.edit->auder->SetClip(testing_support::BlockClip("panel", 96'000, 0.5f, 48'000));
        Target(t, c.toggle);
        // The playhead differs from the copied clip's start at 600,000, so the start of the new
        // clip tells which of the two was used.
        Playhead(t, 300'000);
        if (c.duplicate) t.edit->passterclip();
        else t.edit->import();
        ClipData* made = timeline::ClipOf(t.edit->clip);
        ASSERT_NE(made, nullptr) << c.what;
        EXPECT_EQ(made->channelNum, c.channel) << c.what;
        EXPECT_EQ(made->startPos, c.start) << c.what;
        // A duplicate keeps the copied clip's 44,100 samples, while an import takes its length
        // from the panel clip: 96,000 / 48,000 * 44,100 = 88,200.
        EXPECT_EQ(made->Length(), c.duplicate ? source.Length() : 88'200) << c.what;
        EXPECT_TRUE(t.Channel(c.channel).Holds(made->GetObject())) << c.what;
        t.undo->globalUndoer();
        EXPECT_FALSE(made->GetObject().ActiveSelf()) << c.what;
        EXPECT_FALSE(t.Channel(c.channel).Holds(made->GetObject())) << c.what;
        EXPECT_TRUE(t.undo->Consistent()) << c.what;
    }
}

TEST(TimelineCommands, DragImportStartsPast25PixelsAndNotOnAShortPull) {
    struct Case {
        const char* what;
        float pull;     // pixels down from the press
        bool imported;  // a lifted clip exists before the release
    };
    // The limit is strict: a pull of exactly 25 pixels still lifts nothing, and 26 does.
    for (const Case& c : {Case{"25 pixels", 25, false}, Case{"26 pixels", 26, true}, Case{"10 pixels", 10, false}}) {
        TimelineApp t;
        t.OpenWindow();
        t.edit->waver->okStart(testing_support::BlockClip("take", kSecond, 0.5f));
        engine::UiInput& in = t.f.app().GetInput();
        engine::Object* area = t.f.app().GetRuntime().Find("Drag Area");
        auto at = engine::UiInput::ScreenCenterOf(*area);
        ASSERT_TRUE(at);
        engine::Vec2 p = *at;
        in.PointerDown(engine::kMousePointer, p);
        t.f.Frames(1);
        ASSERT_TRUE(t.edit->isTouching) << c.what;
        // Screen y grows upwards, so a pull down lowers it.
        p.y -= c.pull;
        in.PointerMove(engine::kMousePointer, p);
        t.f.Frames(1);
        EXPECT_EQ(t.edit->didAttach, c.imported) << c.what;
        EXPECT_EQ(t.edit->falseHandler->ActiveSelf(), c.imported) << c.what;
        EXPECT_EQ(timeline::ClipOf(t.edit->clip) != nullptr, c.imported) << c.what;
        in.PointerUp(engine::kMousePointer, p);
        t.f.Frames(2);
        EXPECT_FALSE(t.edit->isTouching) << c.what;
        EXPECT_FALSE(t.edit->didAttach) << c.what;
        EXPECT_FALSE(t.edit->falseHandler->ActiveSelf()) << c.what;
        // Checked for the short pulls alone, since after an import the editor's clip is already
        // set. The second pull is 60 pixels, well past the limit, so distance is not what holds it
        // back.
        if (!c.imported) {
            // A later press elsewhere starts nothing either.
            engine::Vec2 q{100, 100};
            in.PointerDown(engine::kMousePointer, q);
            t.f.Frames(1);
            q.y -= 60;
            in.PointerMove(engine::kMousePointer, q);
            t.f.Frames(1);
            in.PointerUp(engine::kMousePointer, q);
            t.f.Frames(1);
            EXPECT_EQ(timeline::ClipOf(t.edit->clip), nullptr) << c.what;
        }
    }
}

TEST(TimelineCommands, TheGhostKeepsTheHeldPointUnderTheFinger) {
    TimelineApp t;
    t.OpenWindow();
    t.edit->waver->okStart(testing_support::BlockClip("take", 4 * kSecond, 0.5f));
    engine::UiInput& in = t.f.app().GetInput();
    engine::Object* area = t.f.app().GetRuntime().Find("Drag Area");
    const engine::Rect r = area->WorldRect();
    // 30 of the area's 100 units from its left edge (the window may be drawn scaled): the
    // finger holds the clip 0.3 of its length in.
    const float scale = r.w / 100.0f;
    // Offsets in the area's units are multiplied by the scale to get screen pixels.
    engine::Vec2 p{r.x + 30 * scale, r.y + r.h / 2};
    in.PointerDown(engine::kMousePointer, p);
    t.f.Frames(1);
    EXPECT_NEAR(t.edit->falseHandleRatio, 0.3f, 1e-5f);
    p.y -= 100;
    in.PointerMove(engine::kMousePointer, p);
    t.f.Frames(2);
    ASSERT_TRUE(t.edit->didAttach);
    const engine::Rect ghost = t.edit->falseHandler->WorldRect();
    // The ghost's left edge lies 0.3 of its own width left of the pointer, though the ghost and
    // the area differ in width.
    EXPECT_NEAR(ghost.x, p.x - 0.3f * ghost.w, 0.01f);
    // Four seconds of a 30 s timeline at zoom 1.
    EXPECT_NEAR(ghost.w, 4.0f / 30.0f * 1000.0f * scale, 0.01f);
    in.PointerUp(engine::kMousePointer, p);
    t.f.Frames(2);
}
