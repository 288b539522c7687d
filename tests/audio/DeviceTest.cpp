// Devices, mix hooks and the capture of the final mix.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
    // SDL's dummy driver pulls buffers in real time on SDL's audio thread; never a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Stage stage;
    engine::SdlAudioDevice device(stage.engine, 512);
    auto& source = stage.Source(Sine(441, 10, 2));
    source.SetLoop(true);
    source.Play();
    std::vector<float> heard(512 * 2 * 64);
    std::atomic<std::size_t> filled{0};
    stage.engine.AddMixHook([&](std::span<const float> mix, int) {
        const std::size_t at = filled.load(std::memory_order_relaxed);
        const std::size_t n = std::min(mix.size(), heard.size() - at);
        std::copy_n(mix.begin(), n, heard.begin() + static_cast<std::ptrdiff_t>(at));
        filled.store(at + n, std::memory_order_release);
    });
    const std::string error = device.Open();
    if (!error.empty()) GTEST_SKIP() << error;
    EXPECT_TRUE(device.IsOpen());
    EXPECT_GT(device.BufferFrames(), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (stage.engine.Time() < 0.1 && std::chrono::steady_clock::now() < deadline) {
        source.SetVolume(source.Volume() == 1.0f ? 0.99f : 1.0f);  // commands while it renders
        stage.engine.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_GE(stage.engine.Time(), 0.1);
    const auto frozen = stage.engine.FramesRendered();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(stage.engine.FramesRendered(), frozen);
    EXPECT_GT(filled.load(std::memory_order_acquire), 0u);
    EXPECT_FALSE(Silent(std::vector<float>(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(filled.load()))));
}
