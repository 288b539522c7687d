// Devices, mix hooks and the capture of the final mix.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "AudioTestKit.h"

using namespace audiotest;

namespace {

// A little scene with scheduled starts, interpolation, pan, a loop and an effect.
void BuildScene(Stage& stage) {
    auto& mixer = stage.engine.CreateMixer("FX");
    mixer.Master().AddEffect<GainUnit>();
    mixer.SetFloat("gain", 0.7f);
    auto& a = stage.Source(Sine(1000, 13, 2), "A");
    a.SetLoop(true);
    a.SetPitch(1.1f);
    a.SetPan(0.4f);
    a.SetOutputGroup(&mixer.Master());
    a.PlayScheduled(0.01);
    auto& b = stage.Source(Ramp(3000), "B");
    b.SetPitch(0.77f);
    b.PlayScheduled(0.02);
    b.SetScheduledEndTime(0.09);
}

}  // namespace

TEST(MixHook, SeesExactlyTheSamplesTheDeviceGot) {
    Stage stage(1000);
    BuildScene(stage);
    std::vector<float> heard;
    std::vector<int> channelCounts;
    heard.reserve(20'000);
    channelCounts.reserve(32);
    const int id = stage.engine.AddMixHook([&](std::span<const float> mix, int channels) {
        heard.insert(heard.end(), mix.begin(), mix.end());
        channelCounts.push_back(channels);
    });
    const auto out = stage.Render(5500);
    EXPECT_EQ(heard, out);
    EXPECT_EQ(channelCounts, std::vector<int>(6, 2));  // five buffers of 1000 and one of 500
    stage.engine.RemoveMixHook(id);
    stage.Render(100);
    EXPECT_EQ(heard.size(), out.size());
    stage.engine.Update();
}

TEST(OfflineDevice, TwoRunsOfTheSameSceneAreBitIdentical) {
    auto run = [] {
        Stage stage(333);
        BuildScene(stage);
        return stage.Render(2 * kRate);
    };
    const auto first = run();
    EXPECT_FALSE(Silent(first));
    EXPECT_EQ(run(), first);
}

TEST(OfflineDevice, RendersInBuffersOfItsSize) {
    Stage stage(100);
    std::vector<std::size_t> sizes;
    sizes.reserve(8);
    stage.engine.AddMixHook([&](std::span<const float> mix, int channels) { sizes.push_back(mix.size() / channels); });
    stage.device.Render(250, {});
    EXPECT_EQ(sizes, (std::vector<std::size_t>{100, 100, 50}));
    stage.device.SetBufferFrames(0);  // at least one frame
    EXPECT_EQ(stage.device.BufferFrames(), 1);
}

TEST(OfflineDevice, LongerBuffersThanTheEngineBlockRenderTheSame) {
    auto run = [](int buffer) {
        Stage stage(buffer);
        BuildScene(stage);
        return stage.Render(10'000);
    };
    EXPECT_EQ(run(engine::AudioEngine::kMaxBlockFrames * 3 + 5), run(64));
}

TEST(MixCapture, RecordsTheMixFromStartToStop) {
    Stage stage(256);
    BuildScene(stage);
    engine::MixCapture capture(stage.engine);
    stage.Render(1000);
    capture.Start();
    std::vector<float> captured;
    std::vector<float> expected;
    for (int i = 0; i < 10; ++i) {
        const auto out = stage.Render(735);
        expected.insert(expected.end(), out.begin(), out.end());
        capture.Drain(captured);
    }
    capture.Stop();
    stage.Render(1000);
    capture.Drain(captured);
    EXPECT_EQ(captured, expected);
    EXPECT_EQ(capture.LostFrames(), 0);
    EXPECT_EQ(capture.Channels(), 2);
}

TEST(MixCapture, CountsWhatAFullRingDrops) {
    Stage stage(1000);
    engine::MixCapture capture(stage.engine, 0.1);  // 4410 frames, rounded up to whole powers of two
    capture.Start();
    stage.Render(kRate);
    std::vector<float> captured;
    capture.Drain(captured);
    EXPECT_EQ(static_cast<std::int64_t>(captured.size() / 2) + capture.LostFrames(), kRate);
    EXPECT_GT(capture.LostFrames(), 0);
}

TEST(SdlDevice, PlaysThroughSdlAndAdvancesTheClock) {
    // SDL's dummy driver pulls buffers on SDL's audio thread; never a sound card. The test waits
    // for the buffers themselves (the mix hook says when a tenth of a second has gone through),
    // not for a time; CTest's timeout catches a device that never pulls.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Stage stage;
    engine::SdlAudioDevice device(stage.engine, 512);
    auto& source = stage.Source(Sine(441, 10, 2));
    source.SetLoop(true);
    source.Play();
    const std::size_t wanted = static_cast<std::size_t>(kRate / 10) * 2;
    std::vector<float> heard(wanted + 512 * 2 * 4);
    std::atomic<std::size_t> filled{0};
    std::promise<void> enough;
    stage.engine.AddMixHook([&](std::span<const float> mix, int) {
        const std::size_t at = filled.load(std::memory_order_relaxed);
        if (at >= wanted) return;
        const std::size_t n = std::min(mix.size(), heard.size() - at);
        std::copy_n(mix.begin(), n, heard.begin() + static_cast<std::ptrdiff_t>(at));
        filled.store(at + n, std::memory_order_release);
        if (at + n >= wanted) enough.set_value();
    });
    stage.engine.Update();  // the hook reaches the audio thread with the first buffer
    const std::string error = device.Open();
    if (!error.empty()) GTEST_SKIP() << error;
    EXPECT_TRUE(device.IsOpen());
    EXPECT_GT(device.BufferFrames(), 0);
    auto done = enough.get_future();
    while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        source.SetVolume(source.Volume() == 1.0f ? 0.99f : 1.0f);  // commands while it renders
        stage.engine.Update();
        std::this_thread::yield();
    }
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    // Close returns once the callback has finished: the clock stands still from here.
    const auto frozen = stage.engine.FramesRendered();
    EXPECT_GE(frozen, kRate / 10);
    stage.engine.Update();
    EXPECT_EQ(stage.engine.FramesRendered(), frozen);
    EXPECT_FALSE(Silent(std::vector<float>(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(filled.load()))));
}

TEST(SilentDevice, WithoutASoundCardCommandsAreAppliedAndWhatWasReplacedIsFreed) {
    Stage stage;
    double now = 100.0;  // a steady clock that this test moves
    engine::SilentAudioDevice silent(stage.engine, [&] { return now; });
    auto& source = stage.Source(Constant(10));
    std::weak_ptr<engine::AudioClip> first;
    std::size_t largestBacklog = 0;
    for (int frame = 0; frame < 120; ++frame) {
        auto clip = Constant(kRate);
        if (frame == 0) first = clip;
        source.SetClip(clip);
        source.SetLoop(true);
        source.Play();
        for (int k = 0; k < 1000; ++k) source.SetVolume(k % 2 ? 0.5f : 0.25f);
        now += 1.0 / 60;
        silent.Follow();
        stage.engine.Update();
        largestBacklog = std::max(largestBacklog, stage.engine.Backlog());
    }
    // 120,000 settings and 120 clips later nothing has piled up, the replaced clips are gone and
    // the clock has followed the wall clock.
    EXPECT_LE(largestBacklog, 4u);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(stage.engine.FramesRendered(), 2 * kRate);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Volume(), 0.5f);

    // After a stall the clock catches up by a bounded amount instead of rendering it all at once.
    now += 30.0;
    silent.Follow();
    EXPECT_EQ(stage.engine.FramesRendered(), 2 * kRate + static_cast<std::int64_t>(kRate * engine::SilentAudioDevice::kMaxCatchUpSeconds));
    now += 0.1;
    silent.Follow();
    EXPECT_EQ(stage.engine.FramesRendered(), 2 * kRate + kRate / 10 + static_cast<std::int64_t>(kRate * engine::SilentAudioDevice::kMaxCatchUpSeconds));
}
