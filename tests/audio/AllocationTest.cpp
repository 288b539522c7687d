// Once warmed up, the render path allocates nothing: every allocation and free made while a
// render call runs is counted by replacing the global operator new and delete in this program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AudioTestKit.h"

namespace {
// Thread-local, so only calls made on the thread that sets the flag are counted; an allocation on
// another thread leaves these totals alone.
thread_local bool counting = false;
thread_local long allocations = 0;
thread_local long frees = 0;
}  // namespace

void* operator new(std::size_t size) {
    // The counters are plain integers, so counting an allocation does not itself allocate and
    // re-enter this operator.
    if (counting) ++allocations;
    // malloc(0) may return null, which would read as a failure here, so an empty request asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The array forms forward to the single-object ones, so each call is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    // Failure comes back as null instead of an exception, as callers of the nothrow form expect.
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept {
    // Deleting null releases nothing, so it is not counted as a free.
    if (counting && p) ++frees;
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

using namespace audiotest;

namespace {

// Counts what one render of `frames` frames allocates and frees.
std::pair<long, long> CountRender(engine::OfflineAudioDevice& device, std::vector<float>& out, int frames) {
    // Both totals restart here, so each result belongs to one render. `out` must hold two floats
    // per frame: 5000 frames need 10000.
    allocations = frees = 0;
    counting = true;
    device.Render(frames, std::span<float>(out.data(), static_cast<std::size_t>(frames) * 2));
    counting = false;
    return {allocations, frees};
}

}  // namespace

TEST(RenderPath, AllocatesNothingOnceWarmedUp) {
    Stage stage(512);
    std::vector<float> out(static_cast<std::size_t>(kRate) * 2);

    // A busy screen: groups with chains, a hook, a capture, a microphone feed, tracked output,
    // loops, interpolation, 16-bit clips, one-shots and scheduled starts and ends.
    auto& fx = stage.engine.CreateMixer("FX");
    fx.Master().AddEffect<GainUnit>();
    auto& rows = stage.engine.CreateMixer("Rows");
    rows.SetOutput(&fx.Master());
    std::vector<engine::AudioMixerGroup*> groups;
    for (int r = 0; r < 6; ++r) groups.push_back(&rows.CreateGroup("Row" + std::to_string(r)));
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 48; ++i) {
        auto clip = i % 2 ? Sine(4000, 9, 2) : Ramp(3000);
        if (i % 5 == 0) clip = Pcm16Copy(*clip);  // as the sample library keeps them
        auto& s = stage.Source(clip, "S" + std::to_string(i));
        s.SetOutputGroup(groups[static_cast<std::size_t>(i % 6)]);
        s.SetLoop(i % 3 == 0);
        // Every fourth source plays at pitch 1; the others spread from 0.53 (i = 1) to 1.91 (i =
        // 47).
        s.SetPitch(i % 4 == 0 ? 1.0f : 0.5f + 0.03f * static_cast<float>(i));
        sources.push_back(&s);
    }
    engine::MixCapture capture(stage.engine);
    capture.Start();
    engine::Microphone mic(engine::MakeFeedCapture(stage.engine, std::vector<float>(kRate, 0.1f), kRate, "Feed"));
    mic.Start("", true, 1, kRate);
    std::vector<float> latest(4410);
    sources[0]->GetOutputData(latest, 0);
    std::vector<float> drained;
    drained.reserve(static_cast<std::size_t>(kRate) * 40);

    auto round = [&](int r) {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            auto& s = *sources[i];
            // The action shifts by one each round: source 0 plays in round 0, is scheduled in
            // round 1, and is back at Play in round 6.
            switch ((i + static_cast<std::size_t>(r)) % 6) {
                case 0: s.Play(); break;
                case 1: s.PlayScheduled(stage.engine.Time() + 0.003 * static_cast<double>(i)); break;
                case 2: s.SetScheduledEndTime(stage.engine.Time() + 0.01); break;
                case 3: s.SetVolume(0.2f + 0.01f * static_cast<float>(r % 50)); break;
                case 4: s.PlayOneShot(s.Clip(), 0.5f); break;
                default: s.SetPan(r % 2 ? -0.5f : 0.5f); break;
            }
        }
        fx.SetFloat("gain", r % 2 ? 0.9f : 1.1f);
        fx.SetFloat("pitch", r % 2 ? 1.0f : 1.01f);
    };

    // Eight rounds take every source through all six actions before anything is counted.
    for (int r = 0; r < 8; ++r) {  // warm-up
        round(r);
        stage.Render(2048);
        capture.Drain(drained);
        stage.engine.Update();
    }
    for (int r = 8; r < 40; ++r) {
        round(r);
        // Sizes vary between 1 and 5000 frames: round 12 renders 4765, round 13 wraps round to
        // 162. Only the render is counted; the control calls in `round` and the draining below may
        // allocate.
        const auto [allocated, freed] = CountRender(stage.device, out, 1 + (r * 397) % 5000);
        EXPECT_EQ(allocated, 0) << "round " << r;
        EXPECT_EQ(freed, 0) << "round " << r;
        capture.Drain(drained);
        sources[0]->GetOutputData(latest, 0);
        stage.engine.Update();
    }
    // Guards against an empty pass: `out` starts as zeros and only the counted renders are given
    // it, so sound in it shows they did mix something.
    EXPECT_FALSE(Silent(out));
    EXPECT_GT(mic.Position(""), 0);
}
