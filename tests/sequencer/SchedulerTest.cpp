// The look-ahead scheduler heard through the real mix: notes start on their exact samples.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/FxChannel.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "support/AppFixture.h"

using testing_support::AppFixture;
using testing_support::BlockClip;

namespace {

constexpr int kRate = 44'100;

struct NoteSpec {
    int row, step;
    float nudge = 0, roll = 1, rollSpeed = 1, length = 25;
};

void Put(AppFixture& f, const SampleRef& s, const NoteSpec& n) {
    KV_Note* note = f.kv().NoteAt(n.row, n.step);
    ASSERT_NE(note, nullptr);
    note->Create(*s, 1, 0, 1, n.nudge, engine::Color::White(), n.roll, n.rollSpeed, n.length, 0, 0, 0);
}

// Starts the transport and returns the clock time of the first step.
double Play(AppFixture& f) {
    f.StartRecording();
    f.kv().PlayPause();
    return f.kv().nextEventTime16;
}

}  // namespace

TEST(Scheduler, StepsLandExactlyOneStepApartAt120Bpm) {
    AppFixture f;
    SampleRef blip = f.AddSample(BlockClip("blip", 200, 0.5f), 0);
    for (int j : {0, 1, 2, 3}) Put(f, blip, {0, j});
    const double s0 = Play(f);
    f.Seconds(1.5);
    auto onsets = f.Onsets();
    ASSERT_GE(onsets.size(), 4u);
    const std::int64_t first = f.audio().FrameAt(s0);
    // One step is 30/120 s: four notes on consecutive steps land 11,025 samples apart.
    EXPECT_EQ(std::vector<std::int64_t>(onsets.begin(), onsets.begin() + 4),
              (std::vector<std::int64_t>{first, first + 11'025, first + 22'050, first + 33'075}));
}

TEST(Scheduler, EveryFourthStepLandsOneSecondApart) {
    AppFixture f;
    SampleRef blip = f.AddSample(BlockClip("blip", 200, 0.5f), 0);
    for (int j : {0, 4, 8, 12}) Put(f, blip, {0, j});
    const double s0 = Play(f);
    f.Seconds(4.6);
    auto onsets = f.Onsets();
    ASSERT_GE(onsets.size(), 5u);
    const std::int64_t first = f.audio().FrameAt(s0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(onsets[static_cast<size_t>(k)], first + k * kRate) << k;
}

TEST(Scheduler, ShiftsAndNudgesMoveTheStartToTheNearestSample) {
    struct Case {
        float shift;
        float nudge;
        std::int64_t offset;  // samples after the step
    };
    for (const Case& c : {Case{0.25f, 0, 2'756}, Case{1.0f / 3, 0, 3'675}, Case{0.75f, 0, 8'269},
                          Case{0, 0.01f, 441}, Case{0, -0.01f, -441}, Case{0.5f, 0.01f, 5'954}}) {
        AppFixture f;
        SampleRef blip = f.AddSample(BlockClip("blip", 200, 0.5f), 0);
        Put(f, blip, {2, 1, c.nudge});
        f.kv().patList[0]->shift[2] = c.shift;
        const double s0 = Play(f);
        f.Seconds(1);
        auto onsets = f.Onsets();
        ASSERT_FALSE(onsets.empty());
        const std::int64_t step1 = f.audio().FrameAt(s0 + 0.25);
        EXPECT_EQ(onsets[0] - step1, c.offset) << "shift " << c.shift << " nudge " << c.nudge;
    }
}

TEST(Scheduler, RollsAddHitsWithinTheStep) {
    struct Case {
        float roll, rollSpeed;
        std::vector<double> hits;  // seconds after the step
    };
    for (const Case& c : std::vector<Case>{
             {1, 1, {0}},
             {4, 1, {0, 0.0625, 0.125, 0.1875}},
             {4, 2, {0, 0.125, 0.25, 0.375}},
             {2, 0.5f, {0, 0.0625}},
             {2.5f, 1, {0, 0.1, 0.2}},
         }) {
        AppFixture f;
        SampleRef blip = f.AddSample(BlockClip("blip", 100, 0.5f), 0);
        Put(f, blip, {1, 0, 0, c.roll, c.rollSpeed});
        const double s0 = Play(f);
        f.Seconds(0.9);
        auto onsets = f.Onsets();
        ASSERT_GE(onsets.size(), c.hits.size()) << "roll " << c.roll;
        for (size_t k = 0; k < c.hits.size(); ++k)
            EXPECT_NEAR(static_cast<double>(onsets[k] - f.audio().FrameAt(s0)), c.hits[k] * kRate, 1.0)
                << "roll " << c.roll << " speed " << c.rollSpeed << " hit " << k;
    }
}

TEST(Scheduler, ShortNotesFadeAtTheirEndAndLongOnesRingOut) {
    AppFixture f;
    SampleRef tone = f.AddSample(BlockClip("long", 3 * kRate, 0.25f), 7);
    Put(f, tone, {0, 0, 0, 1, 1, 4});   // 4 half steps: its end event is due 0.37 s after it starts
    Put(f, tone, {1, 0, 0, 1, 1, 25});  // rings out
    f.kv().playChoice = 0;
    const double s0 = Play(f);
    f.Seconds(1.2);
    f.kv().Stop();
    f.Seconds(0.6);
    const std::int64_t start = f.audio().FrameAt(s0);
    // Row 0 plays through FX channel 1, row 1 through channel 2; both reach the mix together,
    // so while both sound the mix holds 0.5 and after the short note's fade 0.25 (levels under
    // the master limiter's knee).
    EXPECT_NEAR(f.At(start + 100), 0.5f, 1e-4f);
    EXPECT_NEAR(f.At(start + static_cast<std::int64_t>(0.30 * kRate)), 0.5f, 1e-4f);
    // The end event fires in the first frame after 0.37 s, then five fixed steps fade it out.
    EXPECT_NEAR(f.At(start + static_cast<std::int64_t>(0.60 * kRate)), 0.25f, 1e-4f);
    // The ringing note goes on after the stop, to the end of its clip.
    EXPECT_NEAR(f.At(start + static_cast<std::int64_t>(1.3 * kRate)), 0.25f, 1e-4f);
}

TEST(Scheduler, AShortNoteAtAFastTempoStillSoundsBeforeItsEnd) {
    AppFixture f;
    SampleRef blip = f.AddSample(BlockClip("blip", kRate, 0.5f), 0);
    f.kv().tempoSli->SetValue(240);
    // At 240 bpm a length of 1 lasts 1/16 s, less than the 0.13 s lead of end events: the end
    // must not fall before the start.
    Put(f, blip, {0, 0, 0, 1, 1, 1});
    const double s0 = Play(f);
    f.Seconds(0.5);
    const std::int64_t start = f.audio().FrameAt(s0);
    auto onsets = f.Onsets();
    ASSERT_FALSE(onsets.empty());
    EXPECT_EQ(onsets[0], start);
    EXPECT_NEAR(f.At(start), 0.5f, 1e-4f);
}

TEST(Scheduler, MutedRowsAndClipLessCellsScheduleNothing) {
    AppFixture f;
    SampleRef blip = f.AddSample(BlockClip("blip", 200, 0.5f), 0);
    Put(f, blip, {0, 0});
    Put(f, blip, {3, 0});
    f.kv().MuteRow(3);
    f.kv().NoteAt(4, 0)->active = true;  // active but without a clip: nothing to play
    Play(f);
    f.Seconds(0.7);
    EXPECT_EQ(f.Onsets().size(), 1u);
    EXPECT_NEAR(f.Mix().empty() ? 0.0f : *std::max_element(f.Mix().begin(), f.Mix().end()), 0.5f, 1e-4f);
}

TEST(Scheduler, EachRowSoundsThroughItsOwnChannel) {
    AppFixture f;
    SampleRef a = f.AddSample(BlockClip("a", 2000, 0.5f), 0);
    Put(f, a, {0, 0});
    Put(f, a, {1, 1});
    // Channel 2 (row 1) at -6.0206 dB halves; channel 1 (row 0) is untouched.
    ASSERT_TRUE(f.fx().channels[1]->channel->Mixer().SetFloat("volume", -6.0206f));
    f.Seconds(0.2);
    const double s0 = Play(f);
    f.Seconds(1);
    const std::int64_t row0 = f.audio().FrameAt(s0), row1 = f.audio().FrameAt(s0 + 0.25);
    EXPECT_NEAR(f.At(row0 + 500), 0.5f, 1e-4f);
    EXPECT_NEAR(f.At(row1 + 1500), 0.25f, 2e-3f);
}

TEST(Scheduler, PlayChoicesOnTwoPatterns) {
    struct Case {
        int choice;
        std::vector<float> levels;  // the level heard at step 0 of four passes
    };
    for (const Case& c : std::vector<Case>{{0, {0.3f, 0.3f, 0.3f, 0.3f}}, {1, {0.3f, 0.6f, 0.6f, 0.6f}},
                                           {2, {0.3f, 0.6f, 0.3f, 0.6f}}}) {
        AppFixture f;
        SampleRef low = f.AddSample(BlockClip("low", 500, 0.3f), 0);
        SampleRef high = f.AddSample(BlockClip("high", 500, 0.6f), 0);
        KV_Pattern& second = f.kv().GetRuntime().CreateObject("Pattern 2").AddComponent<KV_Pattern>();
        f.kv().patList.push_back(&second);
        f.kv().arrangeSli->SetMaxValue(1);
        f.Frames(2);
        Put(f, low, {0, 0});
        second.Note(0, 0)->Create(*high, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
        f.kv().playChoice = c.choice;
        const double s0 = Play(f);
        f.Seconds(16.5);
        for (int pass = 0; pass < 4; ++pass)
            EXPECT_NEAR(f.At(f.audio().FrameAt(s0 + 4.0 * pass) + 10), c.levels[static_cast<size_t>(pass)], 1e-4f)
                << "choice " << c.choice << " pass " << pass;
    }
}
