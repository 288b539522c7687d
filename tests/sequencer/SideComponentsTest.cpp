// The components beside the sequencer: the melody step clock driven by the audio thread's
// buffers, the semitone ladder heard from its source, and the generation-window flip.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <set>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "sequencer/GenerateBodge.h"
#include "sequencer/MelodySequencer.h"
#include "sequencer/NoteScale.h"

namespace {

constexpr int kRate = 44'100;
constexpr int kBuffer = 256;
constexpr double kBufferSeconds = static_cast<double>(kBuffer) / kRate;

// A runtime with an engine on an offline device; frames run on the virtual clock.
struct Bench {
    engine::AudioEngine engine;
    engine::Runtime rt;
    engine::OfflineAudioDevice device{engine, kBuffer};
    Bench() { rt.SetService<engine::AudioEngine>(&engine); }
    void Frame() { rt.RunFrame(engine::TicksPerFrame(60)); }
    MelodySequencer& Melody(float bpm) {
        MelodySequencer& m = rt.CreateObject("Melody").AddComponent<MelodySequencer>();
        m.bpm = bpm;
        Frame();  // its start
        return m;
    }
    // Renders buffer by buffer for `seconds`, noting the clock time at each change of step.
    std::vector<std::pair<double, int>> Steps(MelodySequencer& m, double seconds) {
        std::vector<std::pair<double, int>> out;
        int last = m.x;
        for (int k = 0; k < static_cast<int>(seconds / kBufferSeconds); ++k) {
            device.Render(kBuffer, {});
            if (m.x != last) out.emplace_back(engine.Time(), last = m.x);
        }
        return out;
    }
};

}  // namespace

TEST(MelodySequencer, StartsWithSixteenNotesOnTheirStepsInRange) {
    Bench b;
    engine::Random::Shared().Seed(7);
    std::set<int> pitches;
    for (int k = 0; k < 4; ++k) {
        MelodySequencer& m = b.Melody(120);
        ASSERT_EQ(m.notes.size(), 16u);
        for (int i = 0; i < 16; ++i) {
            const MS_Note& n = m.notes[static_cast<size_t>(i)];
            EXPECT_EQ(n.position, i);
            EXPECT_GE(n.pitch, 40);
            EXPECT_LE(n.pitch, 85);
            EXPECT_EQ(n.velocity, 1.0f);
            EXPECT_EQ(n.length, 0.2f);
            pitches.insert(n.pitch);
        }
        EXPECT_FALSE(m.running);
        EXPECT_EQ(m.x, 0);
    }
    EXPECT_GT(pitches.size(), 16u) << "the pitches are drawn, not one value";
    EXPECT_EQ(MS_Note().pitch, 60);
}

TEST(MelodySequencer, StepsEveryThirtyOverBpmFromPlayAndStopGoesBackToStepZero) {
    for (float bpm : {120.0f, 90.0f, 200.0f}) {
        Bench b;
        MelodySequencer& m = b.Melody(bpm);
        b.device.Render(kRate / 2, {});
        m.PlayPause();
        const double start = b.engine.Time();
        EXPECT_DOUBLE_EQ(m.nextEventTime16, start + 0.4);
        auto steps = b.Steps(m, 3.0);
        ASSERT_GE(steps.size(), 8u) << bpm;
        // Each step is taken in the buffer that brings it within 0.2 s.
        const double step = 30.0 / bpm;
        for (size_t k = 0; k < steps.size(); ++k) {
            const double due = start + 0.4 + static_cast<double>(k) * step - 0.2;
            EXPECT_NEAR(steps[k].first, due, kBufferSeconds) << bpm << " step " << k;
            EXPECT_EQ(steps[k].second, static_cast<int>((k + 1) % 16)) << bpm;
        }

        m.Stop();
        EXPECT_EQ(m.x, 0);
        EXPECT_TRUE(b.Steps(m, 1.0).empty()) << "stopped";
        m.PlayPause();
        const double again = b.engine.Time();
        EXPECT_DOUBLE_EQ(m.nextEventTime16, again + 0.4);
        steps = b.Steps(m, 0.5);
        ASSERT_FALSE(steps.empty());
        EXPECT_NEAR(steps[0].first, again + 0.2, kBufferSeconds);
        EXPECT_EQ(steps[0].second, 1) << "from step 0";
        // A second press pauses where it is.
        m.PlayPause();
        const int at = m.x;
        EXPECT_TRUE(b.Steps(m, 1.0).empty());
        EXPECT_EQ(m.x, at);
        EXPECT_NEAR(m.time, b.engine.Time(), 1e-12) << "the hook keeps reading the clock";
    }
}

TEST(MelodySequencer, AtBpmZeroOneStepIsTakenAndTheClockStops) {
    Bench b;
    MelodySequencer& m = b.Melody(0);
    m.PlayPause();
    auto steps = b.Steps(m, 2.0);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(m.x, 1);
    EXPECT_EQ(m.nextEventTime16, std::numeric_limits<double>::infinity());
}

TEST(MelodySequencer, PlayAndStopOnTheMainThreadWhileTheAudioThreadSteps) {
    Bench b;
    MelodySequencer& m = b.Melody(6000);  // a step every 5 ms: most buffers take one
    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int k = 0; k < 4000; ++k) b.device.Render(kBuffer, {});
        done.store(true);
    });
    int seen = 0;
    for (int k = 0; !done.load(); ++k) {
        if (k % 3 == 2) m.Stop();
        else m.PlayPause();
        const int x = m.x;
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 16);
        seen = std::max(seen, x);
        std::this_thread::yield();
    }
    audio.join();
    EXPECT_GT(m.time, 0.0);
    b.rt.Destroy(&m.GetObject());
    b.Frame();
    b.device.Render(4 * kBuffer, {});  // the hook is gone with the component
}

TEST(NoteScale, PlaysSeventyTwoSemitonesHalfASecondApart) {
    Bench b;
    engine::Object& o = b.rt.CreateObject("Ladder");
    auto& src = o.AddComponent<engine::AudioSource>();
    src.SetClip(engine::AudioClip::FromSamples("tone", std::vector<float>(kRate * 2, 0.25f), 1, kRate));
    NoteScale& scale = o.AddComponent<NoteScale>();
    b.Frame();
    ASSERT_EQ(scale.sound, &src);

    // Two ladders, the second 1.25 s after the first: from then on they take turns on the
    // source, a rung every quarter second. The rate is read every quarter second, right after
    // the frame in which a rung falls due.
    const float s = 1.0594631f;
    auto rung = [s](int i) { return std::pow(s, static_cast<float>(i)); };
    scale.StartRoutine(scale.PlayScale());
    std::vector<float> heard{src.Pitch()};
    for (int q = 1; q <= 4 * 38; ++q) {
        for (int f = 0; f < 15; ++f) {
            b.Frame();
            b.device.RenderUntil(b.engine.FrameAt(b.rt.Time()));
        }
        if (q == 5) scale.StartRoutine(scale.PlayScale());
        heard.push_back(src.Pitch());
        // Each rung plays the two-second clip from its start, so it still sounds a frame later
        // even at 60 times its rate (before the second ladder, the slow first rungs sound on).
        const bool rungFrame = q % 2 == 0 ? q / 2 < NoteScale::kRungs : q <= 147;
        if (rungFrame) {
            EXPECT_TRUE(src.IsPlaying()) << "at " << q * 0.25 << " s";
        }
    }
    for (int q = 0; q < static_cast<int>(heard.size()); ++q) {
        float want = 0;
        if (q % 2 == 0) want = rung(std::min(q / 2, NoteScale::kRungs - 1));
        else if (q < 5) want = rung((q - 1) / 2);
        else want = rung(std::min((q - 5) / 2, NoteScale::kRungs - 1));
        // Past the first ladder's end only the second one moves the rate.
        if (q % 2 == 0 && q / 2 >= NoteScale::kRungs) want = rung(std::min((q - 6) / 2, NoteScale::kRungs - 1));
        EXPECT_EQ(heard[static_cast<size_t>(q)], want) << "at " << q * 0.25 << " s";
    }
    EXPECT_NEAR(rung(NoteScale::kRungs - 1), 60.4f, 0.1f);
}

TEST(NoteScale, PlayPitchPlaysAnyRungAndTheEngineHoldsTheRate) {
    Bench b;
    engine::Object& o = b.rt.CreateObject("Ladder");
    auto& src = o.AddComponent<engine::AudioSource>();
    src.SetClip(engine::AudioClip::FromSamples("tone", std::vector<float>(kRate, 0.25f), 1, kRate));
    NoteScale& scale = o.AddComponent<NoteScale>();
    b.Frame();
    struct Case {
        int i;
        float rate;
    };
    for (const Case& c : {Case{0, 1}, Case{12, std::pow(1.0594631f, 12.0f)}, Case{-12, std::pow(1.0594631f, -12.0f)},
                          Case{200, engine::AudioSource::kMaxPitch}, Case{-5000, 0}}) {
        scale.playPitch(c.i);
        EXPECT_FLOAT_EQ(src.Pitch(), c.rate) << c.i;
        EXPECT_TRUE(src.IsPlaying()) << c.i;
    }
}

TEST(GenerateBodge, TwoFlipsShowAndHideTheWindow) {
    engine::Runtime rt;
    engine::Object& window = rt.CreateObject("Generate Window");
    window.SetActive(false);
    GenerateBodge& g = rt.CreateObject("Bodge").AddComponent<GenerateBodge>();
    g.GenerateWindow = &window;
    g.generateFlipper();
    EXPECT_TRUE(g.generateFlip);
    EXPECT_TRUE(window.ActiveSelf());
    g.generateFlipper();
    EXPECT_FALSE(g.generateFlip);
    EXPECT_FALSE(window.ActiveSelf());
}
