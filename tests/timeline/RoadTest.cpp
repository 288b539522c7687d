// The road of one recording to the timeline, as a musician takes it in the real app: the take
// is offered with "To Timeline", chosen in the clip list, narrowed with the crop sliders and
// dragged down from the companion's area onto channel 2; the mix then has the cropped sound
// starting exactly at the sample the drop chose, and the timeline's undo takes it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/Screen.h"
#include "app/ScriptDriver.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiInput.h"
#include "recording/AutotuneRecord.h"
#include "recording/Record.h"
#include "support/ReadRecording.h"
#include "timeline/TimelineFixture.h"

using timeline_testing::TimelineApp;

namespace {

// The frames where the first channel starts and stops sounding.
std::vector<std::int64_t> Edges(const testkit::Recording& r) {
    std::vector<std::int64_t> out;
    bool sounding = false;
    const int channels = std::max(1, r.info.channels);
    for (std::int64_t f = 0; f < r.info.frames; ++f) {
        const bool now = std::fabs(r.levels[static_cast<size_t>(f * channels)]) > 1e-4f;
        if (now != sounding) out.push_back(f);
        sounding = now;
    }
    return out;
}

}  // namespace

TEST(TimelineRoad, ARecordingCroppedAndDraggedOntoChannel2SoundsFromTheDroppedSample) {
    const std::filesystem::path dir = std::filesystem::path(QS_TEST_BINARY_DIR) / "timeline-road";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    TimelineApp t("");
    ScriptDriver driver(t.f.app());
    // The take: silence for its first 30,000 frames, then sound; the crop keeps 30,000..60,000.
    std::vector<float> values(88'200, 0.0f);
    for (size_t i = 30'000; i < values.size(); ++i) values[i] = 0.5f;
    Record& rec = *t.f.app().GetScreen().rec;
    rec.currentAsrc->SetClip(engine::AudioClip::FromSamples("take", values, 1, 44'100));

    ASSERT_EQ(driver.RunText("tap Dock Bar/Dock Record\nwait until \"To Timeline\"\ntap \"To Timeline\"\n"
                             "tap Dock Bar/Dock Timeline\nwait until Timeline Start\nset \"Timeline Length\" 30\n"
                             "tap Timeline Start\nset \"Clip List\" take\nset \"Timeline Window/Crop Start\" 30000\n"
                             "set \"Timeline Window/Crop End\" 60000\n"),
              0);
    ASSERT_TRUE(t.edit->Started());
    // A click on channel 1 at a known place, to measure against.
    const int click = 44'100;
    t.Place(1, click, 300);
    engine::Object* area = t.f.app().GetRuntime().Find("Drag Area");
    const auto from = engine::UiInput::ScreenCenterOf(*area);
    ASSERT_TRUE(from);
    // Down onto channel 2's band, to the right.
    const engine::Rect content = t.edit->channelManager1->WorldRect();
    const engine::Vec2 to{content.x + 0.4f * content.w,
                          content.y + (TimelineApp::BandCentre(2) + 175.0f) / 300.0f * content.h};
    ASSERT_EQ(driver.RunText("drag \"Drag Area\" " + std::to_string(to.x - from->x) + " " + std::to_string(to.y - from->y) + "\n"), 0);
    ASSERT_EQ(t.Channel(2).clips.size(), 1u);
    ClipData* dropped = timeline::ClipOf(t.Channel(2).clips[0]);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->Length(), 30'000);
    EXPECT_TRUE(dropped->Body()->Enabled());
    // The finger held the clip in its middle (the area's centre), at content x -100.
    const std::int64_t T = t.T();
    const engine::Vec2 at = t.edit->channelManager1->CanvasToLocal(to);
    const int expected = static_cast<int>((static_cast<double>(at.x) + 500.0) * static_cast<double>(T) / 1000.0) - 15'000;
    EXPECT_NEAR(expected, 0.4 * static_cast<double>(T) - 15'000, 2'000);
    EXPECT_EQ(dropped->startPos, expected);

    const std::filesystem::path file = dir / "road.wav";
    ASSERT_EQ(driver.RunText("record " + file.string() + "\ntap Timeline Play\nwait 13\nstoprecord\ntap Timeline Play\n"), 0);
    const std::vector<std::int64_t> edges = Edges(testkit::ReadRecording(file));
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges[2] - edges[0], expected - click);
    EXPECT_EQ(edges[3] - edges[2], 30'000);

    ASSERT_EQ(driver.RunText("tap Timeline Undo\ntap Timeline Undo\n"), 0);
    EXPECT_FALSE(dropped->GetObject().ActiveSelf());
    EXPECT_TRUE(t.Channel(2).clips.empty());
    ASSERT_EQ(driver.RunText("tap Timeline Redo\ntap Timeline Redo\n"), 0);
    EXPECT_TRUE(dropped->GetObject().ActiveSelf());
    EXPECT_EQ(t.Starts(2), std::vector<int>{expected});
}

// The autotune screen offers its take the same way, once.
TEST(TimelineRoad, TheAutotuneScreensTakeIsListedByItsToTimeline) {
    TimelineApp t("");
    ScriptDriver driver(t.f.app());
    const Screen& s = t.f.app().GetScreen();
    ASSERT_NE(s.autotuneScreen, nullptr);
    ASSERT_NE(s.autotuneScreen->currentAsrc, nullptr);
    s.autotuneScreen->currentAsrc->SetClip(
        engine::AudioClip::FromSamples("Autotune", std::vector<float>(44'100, 0.25f), 1, 44'100));
    ASSERT_FALSE(s.clipList->Lists("Autotune"));
    ASSERT_EQ(driver.RunText("tap Dock Bar/Dock Autotune\nwait until \"Autotune To Timeline\"\n"
                             "tap \"Autotune To Timeline\"\ntap \"Autotune To Timeline\"\n"),
              0);
    EXPECT_TRUE(s.clipList->Lists("Autotune"));
    EXPECT_EQ(std::count_if(s.clipList->projectClips.begin(), s.clipList->projectClips.end(),
                            [](const auto& c) { return c && c->Name() == "Autotune"; }),
              1);
}
