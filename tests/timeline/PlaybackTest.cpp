// Playback heard through the real mix: every clip starts on the audio clock exactly as far from
// the play as its first sample lies from the playhead, on all four channels and at any rate.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/ScriptDriver.h"
#include "engine/audio/AudioEngine.h"
#include "support/ReadRecording.h"
#include "timeline/TimelineFixture.h"

using timeline_testing::TimelineApp;

namespace {

void Seek(TimelineApp& t, std::int64_t at) {
    t.edit->touchdown();
    t.edit->mainTime->SetValue(static_cast<double>(at));
    t.edit->touchup();
}

// Onsets of the clips on all four channels, one of them at 48 kHz, played from `playhead`.
void ExpectOnsetsFromThePlayhead(const std::string& seconds, std::int64_t playhead) {
    TimelineApp t(seconds);
    const std::int64_t starts[4] = {playhead + 44'100, playhead + 100'003, playhead + 150'000, playhead + 222'222};
    const int rates[4] = {44'100, 48'000, 44'100, 22'050};
    for (int k = 1; k <= 4; ++k) t.Place(k, starts[k - 1], 300, rates[k - 1]);
    for (int k = 1; k <= 4; ++k) ASSERT_EQ(t.Starts(k), std::vector<int>{static_cast<int>(starts[k - 1])}) << k;
    Seek(t, playhead);
    t.f.StartRecording();
    t.edit->playpause();
    const std::int64_t clock = t.f.audio().FrameAt(t.edit->channel1Mang->editOffset);
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(t.f.audio().FrameAt(t.edit->Channel(k)->editOffset), clock);
    t.f.Seconds(6);
    std::vector<std::int64_t> expected;
    for (std::int64_t s : starts) expected.push_back(clock + (s - playhead));
    EXPECT_EQ(t.f.Onsets(), expected) << seconds;
}

}  // namespace

TEST(TimelinePlayback, ClipsOnFourChannelsStartToTheSample) { ExpectOnsetsFromThePlayhead("30", 0); }

// Beyond 380 s a float no longer holds every whole sample; positions and the playhead are doubles.
TEST(TimelinePlayback, ClipsNearTheEndOfA600SecondTimelineStartToTheSample) {
    ExpectOnsetsFromThePlayhead("600", 26'000'001);
}

TEST(TimelinePlayback, APlayFromInsideAClipStartsItAtThePointUnderThePlayhead) {
    TimelineApp t;
    // A 48 kHz ramp: each frame has its own level, so the first sample heard names its frame.
    std::vector<float> ramp(48'000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.001f + static_cast<float>(i) * 1e-7f;
    ClipData* c = t.NewWith(engine::AudioClip::FromSamples("ramp", ramp, 1, 48'000));
    ASSERT_NE(c, nullptr);
    c->putBackAtPos(200'000 + c->startOffset, 3);
    ASSERT_EQ(c->startPos, 200'000);
    Seek(t, 200'000 + 9'187);
    t.f.StartRecording();
    t.edit->playpause();
    t.f.Seconds(0.2);
    auto onsets = t.f.Onsets();
    ASSERT_FALSE(onsets.empty());
    // 9,187 timeline samples into a 48 kHz clip is its frame 9,187 x 48,000 / 44,100 = 9,999.
    EXPECT_NEAR(t.f.At(onsets[0]), ramp[9'999], 2e-8);
}

TEST(TimelinePlayback, ClipsBeforeThePlayheadStaySilentAndOneStartingThereStartsAtOnce) {
    TimelineApp t;
    ClipData& ended = t.Place(1, 100'000, 1'000);   // its last sample lies just before the playhead
    ClipData& atHead = t.Place(2, 101'000, 500);
    ASSERT_EQ(ended.startPos + ended.Length(), 101'000);
    Seek(t, 101'000);
    t.f.StartRecording();
    t.edit->playpause();
    const std::int64_t clock = t.f.audio().FrameAt(t.edit->channel2Mang->editOffset);
    t.f.Seconds(0.5);
    EXPECT_EQ(t.f.Onsets(), std::vector<std::int64_t>{clock});
    (void)atHead;
}

TEST(TimelinePlayback, PausingStopsEveryClipAndPlayResumesAtThePlayhead) {
    TimelineApp t;
    t.Place(1, 22'050, 44'100 * 3);
    t.Place(2, 88'200 * 2, 300);
    t.f.StartRecording();
    t.edit->playpause();
    t.f.Seconds(1);
    t.edit->playpause();
    const std::int64_t pausedAt = t.f.audio().FramesRendered();
    t.f.Seconds(0.5);
    // Silent after the pause (a buffer in flight aside).
    for (std::int64_t f = pausedAt + 4'096; f < pausedAt + 20'000; f += 97) ASSERT_EQ(t.f.At(f), 0.0f) << f;
    const std::int64_t head = static_cast<std::int64_t>(t.edit->mainTime->PreciseValue());
    t.f.StartRecording();
    t.edit->playpause();
    const std::int64_t clock = t.f.audio().FrameAt(t.edit->channel2Mang->editOffset);
    t.f.Seconds(3.6);
    auto onsets = t.f.Onsets();
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_EQ(onsets[0], clock);
    EXPECT_EQ(onsets[1], clock + (176'400 - head));
}

namespace {

// The frames of a recording at which its first channel goes from silence to sound (the
// in-process capture's threshold).
std::vector<std::int64_t> FileOnsets(const testkit::Recording& r) {
    std::vector<std::int64_t> out;
    bool sounding = false;
    const int channels = std::max(1, r.info.channels);
    for (std::int64_t f = 0; f < r.info.frames; ++f) {
        const bool now = std::fabs(r.levels[static_cast<size_t>(f * channels)]) > 1e-4f;
        if (now && !sounding) out.push_back(f);
        sounding = now;
    }
    return out;
}

}  // namespace

// The same heard in the real app as a script records it: the timeline is started, sought, played
// and recorded through the script driver, the clips are the test's own. The onsets in the file
// lie exactly as far apart as the clips' first samples, also past 380 s of a 600 s timeline.
TEST(TimelinePlayback, AScriptedRecordingHasTheOnsetsExactlyAsFarApartAsTheClipStarts) {
    struct Case {
        std::string seconds;
        std::string seek;  // how the script moves the playhead first
    };
    const std::filesystem::path dir = std::filesystem::path(QS_TEST_BINARY_DIR) / "timeline-record";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const Case& c : {Case{"30", ""}, Case{"600", "drag Playhead 400 0\n"}}) {
        TimelineApp t("");
        ScriptDriver driver(t.f.app());
        ASSERT_EQ(driver.RunText("tap Dock Bar/Dock Timeline\nwait until Timeline Start\nset \"Timeline Length\" " +
                                 c.seconds + "\ntap Timeline Start\n" + c.seek),
                  0)
            << c.seconds;
        ASSERT_TRUE(t.edit->Started()) << c.seconds;
        const std::int64_t head = static_cast<std::int64_t>(t.edit->mainTime->PreciseValue());
        if (!c.seek.empty()) {
            ASSERT_GT(head, 16'777'216) << "beyond what a float holds to the sample";
        }
        const std::int64_t starts[4] = {head + 44'100, head + 100'003, head + 150'000, head + 222'222};
        const int rates[4] = {44'100, 48'000, 44'100, 22'050};
        for (int k = 1; k <= 4; ++k) ASSERT_EQ(t.Place(k, starts[k - 1], 300, rates[k - 1]).startPos, starts[k - 1]);

        const std::filesystem::path file = dir / ("take-" + c.seconds + ".wav");
        ASSERT_EQ(driver.RunText("record " + file.string() + "\ntap Timeline Play\nwait 6\nstoprecord\n"), 0);
        const testkit::Recording r = testkit::ReadRecording(file);
        ASSERT_EQ(r.info.samplerate, 44'100);
        const std::vector<std::int64_t> onsets = FileOnsets(r);
        ASSERT_EQ(onsets.size(), 4u) << c.seconds;
        for (size_t i = 1; i < 4; ++i) EXPECT_EQ(onsets[i] - onsets[0], starts[i] - starts[0]) << c.seconds << " " << i;
    }
}
