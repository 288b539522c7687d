// The recorder's hooks with the mix rendered on a thread of its own, as a sound card does:
// the main thread drains the capture and reads the kept buffer meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "recording/Velkor.h"
#include "support/FileTestKit.h"

TEST(RecorderThreads, TheCaptureTakesEveryRenderedFrameWhileTheMainThreadReads) {
    engine::AudioEngine engine;
    engine::Runtime rt;
    rt.SetService<engine::AudioEngine>(&engine);
    auto* source = &rt.CreateObject("Tone").AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClip::FromSamples("tone", std::vector<float>(44'100, 0.25f), 1, 44'100));
    source->SetLoop(true);
    source->Play();
    Velkor& recorder = rt.CreateObject("Velkor").AddComponent<Velkor>();
    recorder.dataFolder = testkit::FreshFolder("recording", "threads");
    ASSERT_TRUE(recorder.StartAudioListenerRecording());
    engine::OfflineAudioDevice device(engine, 256);

    // Two seconds of mix, less than the capture's ring holds, so nothing may be lost however
    // the threads interleave.
    constexpr int kBuffers = 344;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> out(512);
        for (int k = 0; k < kBuffers; ++k) device.Render(256, out);
        done.store(true);
    });
    while (!done.load()) {
        rt.RunFrame(engine::TicksPerFrame(60));
        recorder.ThereIsSilence();
        std::this_thread::yield();
    }
    audio.join();
    EXPECT_TRUE(recorder.StopAudioListenerRecording("Threads", nullptr, nullptr));
    EXPECT_EQ(recorder.LostFrames(), 0);
    EXPECT_FALSE(recorder.ThereIsSilence());
    EXPECT_EQ(std::filesystem::file_size(recorder.RecordingsFolder() / "Threads.wav"), 44u + kBuffers * 256 * 4);
}
