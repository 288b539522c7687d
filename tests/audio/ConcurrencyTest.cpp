// The main thread changes everything while another thread renders, as SDL's audio thread would.
// Run under ThreadSanitizer in CI: a data race between the two fails the run.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <thread>

#include "AudioTestKit.h"

using namespace audiotest;

TEST(Concurrency, MainThreadChangesWhileAnotherThreadRenders) {
    Stage stage(128);
    auto& fx = stage.engine.CreateMixer("FX");
    auto& unit = fx.Master().AddEffect<GainUnit>();
    auto& row = fx.CreateGroup("Row");
    auto written = engine::AudioClip::Create("written", 2000, 2, kRate);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 16; ++i) {
        auto& s = stage.Source(i % 2 ? written : Sine(1000, 5), "S" + std::to_string(i));
        s.SetOutputGroup(i % 3 ? &row : nullptr);
        s.SetLoop(true);
        sources.push_back(&s);
    }
    engine::MixCapture capture(stage.engine);
    capture.Start();
    engine::Microphone mic(engine::MakeFeedCapture(stage.engine, std::vector<float>(5000, 0.3f), kRate, "Feed"));
    auto micClip = mic.Start("", true, 1, kRate);
    stage.Source(micClip, "MicMonitor").Play();

    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> out(128 * 2);
        while (!stop.load(std::memory_order_relaxed)) {
            stage.device.Render(128, out);
            std::this_thread::yield();
        }
    });

    std::vector<float> values(2000 * 2);
    std::vector<float> latest(1000);
    std::vector<float> drained;
    for (int round = 0; round < 400; ++round) {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            auto& s = *sources[i];
            switch ((i + static_cast<std::size_t>(round)) % 8) {
                case 0: s.Play(); break;
                case 1: s.PlayScheduled(stage.engine.Time() + 0.001); break;
                case 2: s.Pause(); break;
                case 3: s.UnPause(); break;
                case 4: s.SetTimeSamples(round % 900); break;
                case 5: s.PlayOneShot(written); break;
                case 6: s.SetClip(round % 2 ? written : Sine(500, 3)); break;
                default: s.Stop(); break;
            }
            (void)s.IsPlaying();
            (void)s.Time();
        }
        std::fill(values.begin(), values.end(), 0.001f * static_cast<float>(round % 100));
        written->SetData(values, 0);
        (void)micClip->Data();
        sources[1]->GetOutputData(latest, round % 2);
        fx.SetFloat("gain", round % 2 ? 0.5f : 1.0f);
        fx.SetFloat("pitch", round % 2 ? 0.9f : 1.1f);
        if (round % 50 == 0) {
            auto& extra = fx.CreateGroup("Extra" + std::to_string(round));
            auto& u = extra.AddEffect<GainUnit>();
            extra.RemoveEffect(u);
            const int hook = stage.engine.AddMixHook([](std::span<const float>, int) {});
            stage.engine.RemoveMixHook(hook);
            auto& temp = stage.Source(written, "Temp");
            temp.Play();
            stage.runtime.Destroy(&temp.GetObject());
            stage.runtime.FlushDestroys();
        }
        capture.Drain(drained);
        (void)mic.Position("");
        stage.engine.Update();
        std::this_thread::yield();
    }
    stop.store(true);
    audio.join();
    EXPECT_GT(stage.engine.FramesRendered(), 0);
    fx.SetFloat("gain", 0.25f);
    EXPECT_EQ(unit.GetParam("gain"), 0.25f);

    // Once the audio thread has caught up, what the main thread reads is what it asked for.
    for (auto* s : sources) s->Stop();
    stage.Render(128);
    for (auto* s : sources) EXPECT_FALSE(s->IsPlaying());
}

namespace {

// The calling thread's voluntary context switches. A thread that waits for a lock another thread
// holds sleeps in the kernel and counts one each time; a thread that only computes counts none
// (being preempted is an involuntary switch). So this counts waits without timing anything.
long VoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// A capture device whose samples arrive on a thread of its own, as a sound card's do.
class ThreadedCapture final : public engine::CaptureBackend {
public:
    ~ThreadedCapture() override { Close(); }
    std::vector<std::string> Devices() const override { return {"Threaded"}; }
    std::string DefaultDevice() const override { return "Threaded"; }
    engine::MicrophoneCaps Caps(const std::string&) const override { return {}; }
    std::string Open(const std::string&, int, engine::CaptureSink sink) override {
        Close();
        running_.store(true);
        thread_ = std::thread([this, sink = std::move(sink)] {
            std::vector<float> buffer(256);
            for (int n = 0; running_.load(std::memory_order_relaxed); ++n) {
                std::fill(buffer.begin(), buffer.end(), 0.001f * static_cast<float>(n % 500));
                sink(buffer.data(), static_cast<int>(buffer.size()));
                std::this_thread::yield();
            }
        });
        return {};
    }
    void Close() override {
        running_.store(false);
        if (thread_.joinable()) thread_.join();
    }

private:
    std::atomic<bool> running_{false};
    std::thread thread_;
};

}  // namespace

// A long take plays while the main thread copies it whole, writes into it and reads pieces of it,
// and the microphone records into a clip that is playing as well: the render never waits for
// any of them. (With a lock around the samples the render thread waits at nearly every copy.)
TEST(Concurrency, TheRenderNeverWaitsForReadsAndWritesOfPlayingClips) {
    Stage stage(128);
    constexpr std::int64_t kTake = 20 * kRate;
    auto take = Sine(kTake, 2000);
    auto& player = stage.Source(take, "Take");
    player.SetLoop(true);
    player.Play();
    // A sample library's 16-bit clip, which the first write turns into floats.
    auto kit = Pcm16Copy(*Sine(kRate, 300, 2));
    auto& kitPlayer = stage.Source(kit, "Kit");
    kitPlayer.SetLoop(true);
    kitPlayer.SetPitch(1.3f);
    kitPlayer.Play();
    engine::Microphone mic(std::make_unique<ThreadedCapture>());
    auto micClip = mic.Start("", true, 1, kRate);
    ASSERT_TRUE(micClip);
    auto& monitor = stage.Source(micClip, "Monitor");
    monitor.SetLoop(true);
    monitor.Play();
    stage.Render(128);

    std::atomic<bool> done{false};
    std::atomic<long> waits{-1};
    std::atomic<std::int64_t> blocks{0};
    std::thread audio([&] {
        std::vector<float> out(128 * 2);
        const long before = VoluntarySwitches();
        while (!done.load(std::memory_order_acquire)) {
            stage.device.Render(128, out);
            blocks.fetch_add(1, std::memory_order_relaxed);
        }
        waits.store(VoluntarySwitches() - before);
    });

    std::vector<float> piece(4096);
    for (int round = 0; round < 12; ++round) {
        std::vector<float> copy = take->Data();
        ASSERT_EQ(copy.size(), static_cast<std::size_t>(kTake));
        std::fill(piece.begin(), piece.end(), 0.01f * static_cast<float>(round));
        ASSERT_TRUE(take->SetData(piece, (round * 7919) % (kTake - 4096)));
        ASSERT_TRUE(take->GetData(piece, round * 1000));
        if (round % 4 == 1) {
            ASSERT_TRUE(kit->SetData(piece, round * 100));
        }
        ASSERT_TRUE(kit->GetData(piece, round * 10));
        (void)micClip->Data();
        (void)mic.Position("");
        stage.engine.Update();
    }
    // The render thread has run through the whole of the main thread's work.
    while (blocks.load(std::memory_order_relaxed) < 4) std::this_thread::yield();
    done.store(true, std::memory_order_release);
    audio.join();
    mic.End("");
    // A sanitizer's own bookkeeping may sleep now and then; a lock would make it dozens of times.
    EXPECT_LE(waits.load(), 3) << "the render thread waited " << waits.load() << " times in " << blocks.load()
                               << " blocks";
}

// A fire-and-forget one-shot: the engine alone holds its clip, which ends exactly where a block
// ends, and the main thread frees it as soon as the voice is reported done. The voice's last
// block reads the clip's samples in place when the block is mixed; many voices that write their
// output for GetOutputData render after it in the same block, so a report of "done" before the
// mix leaves a long window in which the free happens first (AddressSanitizer then fails the run).
TEST(Concurrency, AOneShotIsReportedDoneOnlyAfterItsLastBlockIsMixed) {
    constexpr int kBlock = engine::AudioEngine::kMaxBlockFrames;
    Stage stage(kBlock);
    auto& fx = stage.engine.CreateMixer("FX");
    auto& row = fx.CreateGroup("Row");
    auto loop = Sine(4 * kBlock, 7, 2);
    std::vector<float> latest(64);
    for (int i = 0; i < 96; ++i) {
        auto& s = stage.Source(loop, "Tapped" + std::to_string(i));
        s.SetOutputGroup(&row);
        s.SetLoop(true);
        s.GetOutputData(latest, 0);  // its output is kept: the voice takes the per-sample path
        s.Play();
    }
    auto& shooter = stage.Source(nullptr, "Shooter");
    stage.Render(kBlock);
    stage.engine.Update();

    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> out(static_cast<std::size_t>(kBlock) * 2);
        while (!stop.load(std::memory_order_relaxed)) {
            stage.device.Render(kBlock, out);
            std::this_thread::yield();
        }
    });
    int freed = 0;
    for (int round = 0; round < 300; ++round) {
        std::weak_ptr<engine::AudioClip> held;
        {
            auto clip = Constant(kBlock, 0.25f, 2);
            held = clip;
            shooter.PlayOneShot(std::move(clip));
        }
        // The one-shot's voice is the newest and renders first in its block.
        while (!held.expired() && !stop.load(std::memory_order_relaxed)) stage.engine.Update();
        freed += held.expired() ? 1 : 0;
    }
    stop.store(true);
    audio.join();
    EXPECT_EQ(freed, 300);
}
