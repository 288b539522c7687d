// The audio clock and scheduled starts and ends: every start lands on the exact sample, whatever
// the device's buffer size.
#include <gtest/gtest.h>

#include "AudioTestKit.h"

using namespace audiotest;
using engine::AudioEngine;

// Checks when sources scheduled against the engine's clock start and stop sounding, by rendering
// offline through a Stage and finding the first and last audible frames. Clock times are seconds
// from the stage's creation, while indices into a rendered block count from the start of that
// Render call, so expected positions subtract the frames rendered earlier. Later tests cover
// cancelling, moving, ending and restarting a scheduled play, and what a source reports while it
// waits.
struct StartCase {
    int bufferFrames;
    double clockBefore;  // seconds rendered before the start is scheduled
    double startAt;      // the scheduled clock time
};

// Adds nothing but the parameter. The plain TEST(ScheduledStart, ...) cases below do not use this
// class, and their suite stays apart because the instantiated one is named with its prefix,
// BufferSizesAndTimes/ScheduledStart.
class ScheduledStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(ScheduledStart, SoundsFromTheNearestSampleOfItsClockTime) {
    const StartCase c = GetParam();
    Stage stage(c.bufferFrames);
    auto& source = stage.Source(Constant(5000));
    const auto before = std::llround(c.clockBefore * kRate);
    stage.Render(before);
    source.PlayScheduled(c.startAt);
    const auto out = stage.Render(3 * kRate);
    // Both times are rounded to frames before subtracting. For 0.3 and 0.30001 that is 13230 and
    // 13230.44, hence 0: the start is due on the very next frame.
    const std::int64_t expected = std::max<std::int64_t>(0, std::llround(c.startAt * kRate) - before);
    EXPECT_EQ(FirstSound(out), expected);
    // The whole 5000-frame clip must sound, so a late start may not eat into its length.
    EXPECT_EQ(LastSound(out), expected + 4999);
}

INSTANTIATE_TEST_SUITE_P(
    BufferSizesAndTimes, ScheduledStart,
    ::testing::Values(StartCase{64, 0, 0.0}, StartCase{64, 0, 0.25}, StartCase{64, 0.1, 1.0 / 3},
                      StartCase{256, 0, 0.5}, StartCase{256, 0.3, 0.30001}, StartCase{256, 0.05, 1.23456789},
                      StartCase{1000, 0, 0.0227}, StartCase{1000, 0.5, 0.75}, StartCase{1000, 0.2, 2.0},
                      StartCase{4096, 0, 0.001}, StartCase{4096, 0.4, 0.4 + 4095.0 / kRate},
                      StartCase{4096, 0.1, 1.5}),
    [](const auto& info) {
        // The index keeps names unique, since several cases share a buffer size.
        return "buffer" + std::to_string(info.param.bufferFrames) + "_case" + std::to_string(info.index);
    });

TEST(AudioClock, IsFramesRenderedOverTheOutputRate) {
    Stage stage(1000);
    EXPECT_EQ(stage.engine.Time(), 0.0);
    stage.Render(22'050);
    EXPECT_EQ(stage.engine.FramesRendered(), 22'050);
    EXPECT_DOUBLE_EQ(stage.engine.Time(), 0.5);
    // Takes an absolute clock position, so this renders only the 22050 frames still lacking.
    stage.device.RenderUntil(44'100);
    EXPECT_DOUBLE_EQ(stage.engine.Time(), 1.0);
    stage.device.RenderUntil(100);  // already past: nothing
    EXPECT_EQ(stage.engine.FramesRendered(), 44'100);
    // FrameAt rounds to the nearest frame: 22050.4 gives 22050 and 22050.6 gives 22051.
    EXPECT_EQ(stage.engine.FrameAt(0.5 + 0.4 / kRate), 22'050);
    EXPECT_EQ(stage.engine.FrameAt(0.5 + 0.6 / kRate), 22'051);
}

TEST(ScheduledStart, FourStepsAt120BpmLand11025SamplesApart) {
    Stage stage(1000);
    const double step = 30.0 / 120;  // one sixteenth-note step
    const double first = 0.4;
    std::vector<engine::AudioSource*> kicks;
    for (int i = 0; i < 4; ++i) kicks.push_back(&stage.Source(Constant(100), "Kick" + std::to_string(i)));
    for (int i = 0; i < 4; ++i) kicks[static_cast<std::size_t>(i)]->PlayScheduled(first + i * step);
    const auto left = Channel(stage.Render(2 * kRate), 0);
    std::vector<std::int64_t> onsets;
    // An onset is a non-zero sample after a zero one. This finds all four because each 100-frame
    // kick is long over before the next, 11025 frames later.
    for (std::size_t i = 0; i < left.size(); ++i)
        if (left[i] != 0.0f && (i == 0 || left[i - 1] == 0.0f)) onsets.push_back(static_cast<std::int64_t>(i));
    EXPECT_EQ(onsets, (std::vector<std::int64_t>{17'640, 28'665, 39'690, 50'715}));
}

TEST(ScheduledStart, InThePastSoundsAtOnce) {
    Stage stage(256);
    auto& source = stage.Source(Constant(100));
    stage.Render(1000);
    source.PlayScheduled(0.001);  // 44 frames: long gone
    const auto out = stage.Render(500);
    EXPECT_EQ(FirstSound(out), 0);
}

TEST(ScheduledStart, RenderedOutputIsTheSameForEveryBufferSize) {
    auto render = [](int bufferFrames) {
        Stage stage(bufferFrames);
        auto& a = stage.Source(Sine(3000, 7), "A");
        auto& b = stage.Source(Ramp(2000, 2), "B");
        b.SetPitch(1.37f);
        b.SetPan(-0.3f);
        // The starts round to frames 542 and 2011, which are not multiples of any buffer size used
        // here.
        a.PlayScheduled(0.0123);
        b.PlayScheduled(0.0456);
        b.SetScheduledEndTime(0.0789);
        return stage.Render(8000);
    };
    const auto reference = render(256);
    // Vector equality compares floats exactly, so no rounding difference between buffer sizes is
    // tolerated.
    for (int size : {64, 1000, 4096}) EXPECT_EQ(render(size), reference) << "buffer " << size;
}

TEST(ScheduledStart, StopCancelsAPendingStart) {
    Stage stage(256);
    auto& source = stage.Source(Constant(1000));
    source.PlayScheduled(0.05);
    EXPECT_TRUE(source.IsPlaying());
    stage.Render(100);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // The cancelled start was due at frame 2205, well within this second of output.
    EXPECT_TRUE(Silent(stage.Render(kRate)));
    EXPECT_FALSE(source.IsPlaying());
}

TEST(ScheduledStart, CanBeMovedWhilePending) {
    Stage stage(256);
    auto& source = stage.Source(Constant(1000));
    source.PlayScheduled(0.5);
    source.SetScheduledStartTime(0.25);
    EXPECT_EQ(FirstSound(stage.Render(kRate)), 11'025);
    // Without a pending start, moving it does nothing.
    auto& idle = stage.Source(Constant(1000), "Idle");
    idle.SetScheduledStartTime(1.5);
    // This render covers clock seconds 1 to 2, so a start at 1.5 would be heard; the first source
    // has already played out.
    EXPECT_TRUE(Silent(stage.Render(kRate)));
}

TEST(ScheduledEnd, StopsOnItsSample) {
    for (int bufferFrames : {64, 1000}) {
        Stage stage(bufferFrames);
        auto& source = stage.Source(Constant(kRate));
        source.PlayScheduled(1000.0 / kRate);
        source.SetScheduledEndTime(3000.0 / kRate);
        const auto out = stage.Render(10'000);
        EXPECT_EQ(FirstSound(out), 1000) << bufferFrames;
        // The end time is exclusive: frame 3000 is the first silent one.
        EXPECT_EQ(LastSound(out), 2999) << bufferFrames;
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(source.TimeSamples(), 0);
    }
}

TEST(ScheduledEnd, IsClearedByANewPlay) {
    Stage stage(256);
    auto& source = stage.Source(Constant(2000));
    source.Play();
    source.SetScheduledEndTime(0.01);
    source.Stop();
    source.Play();
    // A surviving end time would cut the clip at frame 441 instead of letting all 2000 frames
    // play.
    EXPECT_EQ(LastSound(stage.Render(5000)), 1999);
}

TEST_F(PlayingRamp, ARestartScheduledWhilePlayingLetsItRingUntilTheNewStart) {
    // The fixture's clock already stands at frame 300, so the restart falls 500 frames into the
    // next render. Ramp frame n holds (n + 1) / kFrames, so multiplying by kFrames reads back the
    // clip frame plus one.
    source.PlayScheduled((300.0 + 500.0) / kRate);
    const auto left = Channel(stage.Render(2000), 0);
    // Frames 300 .. 799 of the clip still sound, then the clip starts again from its first frame.
    EXPECT_FLOAT_EQ(left[0] * kFrames, 301.0f);
    EXPECT_FLOAT_EQ(left[499] * kFrames, 800.0f);
    EXPECT_FLOAT_EQ(left[500] * kFrames, 1.0f);
    EXPECT_FLOAT_EQ(left[501] * kFrames, 2.0f);
}

TEST(ScheduledStart, IsPlayingWhileWaitingAndTimeIsTheStartPosition) {
    Stage stage(256);
    auto& source = stage.Source(Constant(1000));
    source.SetTimeSamples(200);
    source.PlayScheduled(1.0);
    stage.Render(1000);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.TimeSamples(), 200);
    // The start is at clock frame kRate, and 1000 frames have already been rendered.
    EXPECT_EQ(FirstSound(stage.Render(kRate)), kRate - 1000);
}
