// Audio sources: playback rate, loops, volume and pan, mute and enable, play position, pause,
// one-shots and the latest output.
#include <gtest/gtest.h>

#include <random>

#include "AudioTestKit.h"
#include "engine/core/Log.h"

using namespace audiotest;
using engine::AudioClip;
using engine::AudioEngine;

namespace {

// The generator has a fixed seed, so each run compares the same samples. Samples are interleaved,
// so the vector holds frames times channels floats.
std::shared_ptr<AudioClip> Noise(std::int64_t frames, int channels, unsigned seed = 7) {
    std::mt19937 rng(seed);
    // Under the master limiter's knee, so that the output can match the clip bit for bit.
    std::uniform_real_distribution<float> d(-0.85f, 0.85f);
    std::vector<float> v(static_cast<std::size_t>(frames * channels));
    for (float& x : v) x = d(rng);
    return AudioClip::FromSamples("noise", std::move(v), channels, kRate);
}

}  // namespace

TEST(AudioSource, AtRateOneCopiesTheClipBitExactly) {
    Stage stage(1000);
    auto clip = Noise(5000, 2);
    auto& source = stage.Source(clip);
    source.Play();
    auto out = stage.Render(6000);
    const auto data = clip->Data();
    // 6000 stereo frames come back as 12,000 floats while the clip holds 10,000. The tail rendered
    // after the clip's end is cut off, so that the vectors have equal length and can be compared
    // exactly.
    out.resize(data.size());
    EXPECT_EQ(out, data);
}

TEST(AudioSource, MonoClipFeedsBothChannels) {
    Stage stage;
    auto clip = Noise(300, 1);
    stage.Source(clip).Play();
    const auto out = stage.Render(300);
    const auto data = clip->Data();
    EXPECT_EQ(Channel(out, 0), data);
    EXPECT_EQ(Channel(out, 1), data);
}

// Output is interleaved stereo, so frame f sits at 2f and 2f + 1. Channels three and four are
// dropped, not folded in: a mix-down would give values other than 0.1 and 0.2.
TEST(AudioSource, OfMoreThanTwoChannelsTheFirstTwoPlay) {
    Stage stage;
    std::vector<float> v;
    for (int f = 0; f < 10; ++f) v.insert(v.end(), {0.1f, 0.2f, 0.3f, 0.4f});
    stage.Source(AudioClip::FromSamples("quad", v, 4, kRate)).Play();
    const auto out = stage.Render(10);
    for (int f = 0; f < 10; ++f) {
        EXPECT_EQ(out[2 * f], 0.1f);
        EXPECT_EQ(out[2 * f + 1], 0.2f);
    }
}

// The 1000-frame clip is split over two renders: 500 frames in the first, and indices 0 to 499 of
// the second. Once it has run out, the position reads 0 and does not stay at 1000.
TEST(AudioSource, ANonLoopingClipEndsAndGoesBackToTheStart) {
    Stage stage(256);
    auto& source = stage.Source(Constant(1000));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    stage.Render(500);
    EXPECT_EQ(source.TimeSamples(), 500);
    EXPECT_DOUBLE_EQ(source.Time(), 500.0 / kRate);
    const auto out = stage.Render(1000);
    EXPECT_EQ(LastSound(out), 499);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.TimeSamples(), 0);
}

TEST(AudioSource, LoopWrapsWithoutAClickAtRateOne) {
    Stage stage(1000);
    const std::int64_t n = 441;  // ten cycles of 1 kHz
    auto clip = Sine(n, 10, 1, kRate, 0.5);
    auto& source = stage.Source(clip);
    source.SetLoop(true);
    source.Play();
    // 5 * 441 + 17 = 2222 frames: five full passes and the start of a sixth, so the loop point is
    // crossed five times and the render does not end on it. Every frame must equal the clip's
    // sample at i modulo 441.
    const auto left = Channel(stage.Render(5 * n + 17), 0);
    const auto data = clip->Data();
    for (std::size_t i = 0; i < left.size(); ++i) ASSERT_EQ(left[i], data[i % n]) << i;
    EXPECT_TRUE(source.IsPlaying());
}

TEST(AudioSource, LoopWrapsWithoutAClickWhenInterpolating) {
    Stage stage(1000);
    const std::int64_t n = 441;
    auto& source = stage.Source(Sine(n, 10));
    source.SetLoop(true);
    source.SetPitch(1.37f);
    source.Play();
    // At pitch 1.37 these 8820 output frames read about 12,083 clip frames, which is 27 wraps. The
    // read position falls between samples, so the interpolation near the seam has to take its
    // neighbours from the other end of the clip.
    const auto left = Channel(stage.Render(20 * n), 0);
    // A 1.37 kHz sine moves at most 2*pi*1370/44100 = 0.195 per sample; a click would jump further.
    float largest = 0;
    for (std::size_t i = 1; i < left.size(); ++i) largest = std::max(largest, std::abs(left[i] - left[i - 1]));
    EXPECT_LT(largest, 0.2f);
    // The lower bound shows that the sine really sounded at the raised pitch; silence or a slower
    // sine would pass the upper bound alone.
    EXPECT_GT(largest, 0.18f);
}

TEST(AudioSource, InterpolatesWithACubicCloseToTheTrueSignal) {
    // A 2 kHz sine played at half speed: a straight line between samples would miss by about 0.01.
    Stage stage(1000);
    const std::int64_t n = 44'100;
    auto& source = stage.Source(Sine(n, 2000, 1, kRate, 0.5));
    source.SetPitch(0.5f);
    source.Play();
    const auto left = Channel(stage.Render(20'000), 0);
    double worst = 0;
    // Output frame k reads clip position k / 2. The comparison begins at position 5, because at
    // the very start of a clip a cubic has no earlier samples to work from.
    for (std::size_t k = 10; k < left.size(); ++k) {
        const double expected = 0.5 * std::sin(2 * std::numbers::pi * 2000 * (0.5 * static_cast<double>(k)) / n);
        worst = std::max(worst, std::abs(left[k] - expected));
    }
    EXPECT_LT(worst, 0.002);
}

// Each clip holds one second at its own rate, so each must sound for kRate output frames. Read
// frame for frame without conversion, 96,000 frames would last about 2.2 s and 22,050 only half a
// second; the three-second render is long enough to show either error.
TEST(AudioSource, AClipAtAnotherRatePlaysAtTheRightSpeed) {
    for (int clipRate : {48'000, 22'050, 96'000}) {
        Stage stage(256);
        auto& source = stage.Source(Constant(clipRate, 1.0f, 1, clipRate));  // one second
        source.Play();
        const auto out = stage.Render(3 * kRate);
        EXPECT_NEAR(static_cast<double>(LastSound(out) + 1), kRate, 1.0) << clipRate;
    }
}

TEST(AudioSource, SixOctavesUpAClipPlaysSixtyTimesFaster) {
    Stage stage(256);
    const float rate = std::pow(1.0594631f, 71.0f);  // the top of a 72-semitone ladder, about 60.4
    auto& source = stage.Source(Constant(kRate));
    source.SetPitch(rate);
    source.Play();
    const auto out = stage.Render(kRate);
    // 44,100 frames at a rate of about 60.4 last about 730 output frames. The pitch limit has to
    // lie above this rate, or the clip would sound for longer.
    EXPECT_NEAR(static_cast<double>(LastSound(out) + 1), kRate / rate, 1.0);
}

// The pitches of the source, its group and the mixer's master multiply, and the 10,000-frame clip
// lasts 10,000 divided by the product. Group 2 and master 2 give 2500 frames; group 0.5 and source
// 2 cancel out to 10,000. The 30,000 rendered frames leave room for the longest case, 20,000.
TEST(AudioSource, GroupPitchMultipliesTheRateOfEverythingThroughIt) {
    struct Case {
        float groupPitch;
        float parentPitch;
        float sourcePitch;
        std::int64_t expectedFrames;
    };
    for (const Case c : {Case{2, 1, 1, 5000}, Case{1, 1, 0.5f, 20'000}, Case{2, 2, 1, 2500}, Case{0.5f, 1, 2, 10'000}}) {
        Stage stage(256);
        auto& mixer = stage.engine.CreateMixer("Mix");
        auto& group = mixer.CreateGroup("Row");
        group.SetPitch(c.groupPitch);
        mixer.Master().SetPitch(c.parentPitch);
        auto& source = stage.Source(Constant(10'000));
        source.SetOutputGroup(&group);
        source.SetPitch(c.sourcePitch);
        source.Play();
        const auto out = stage.Render(30'000);
        EXPECT_NEAR(static_cast<double>(LastSound(out) + 1), static_cast<double>(c.expectedFrames), 1.0)
            << c.groupPitch << " " << c.parentPitch << " " << c.sourcePitch;
    }
}

// Pan only lowers the side it moves away from: at 0.5 the left falls to 0.8 * 0.5 = 0.4 and at
// -0.25 the right to 0.8 * 0.75 = 0.6, while the other side keeps its full level. A pan of 7 acts
// as 1.
TEST(AudioSource, PanIsABalanceThatLeavesPanZeroUnchanged) {
    struct Case {
        float pan;
        float left;
        float right;
    };
    for (const Case c : {Case{0, 0.8f, 0.8f}, Case{1, 0, 0.8f}, Case{-1, 0.8f, 0}, Case{0.5f, 0.4f, 0.8f},
                         Case{-0.25f, 0.8f, 0.6f}, Case{7, 0, 0.8f}}) {
        Stage stage;
        auto& source = stage.Source(Constant(100, 0.8f));
        source.SetPan(c.pan);
        source.Play();
        const auto out = stage.Render(100);
        // Indices 100 and 101 are the left and right samples of frame 50, in the middle of the
        // clip.
        EXPECT_FLOAT_EQ(out[100], c.left) << c.pan;
        EXPECT_FLOAT_EQ(out[101], c.right) << c.pan;
    }
}

TEST(AudioSource, VolumeScalesAndChangesGlideOverSixtyFourSamples) {
    Stage stage(256);
    auto& source = stage.Source(Constant(2000));
    source.SetVolume(0.5f);
    source.Play();
    auto left = Channel(stage.Render(256), 0);
    EXPECT_EQ(left[0], 0.5f);  // a fresh start takes its volume at once
    EXPECT_EQ(left[255], 0.5f);
    source.SetVolume(0.0f);
    left = Channel(stage.Render(256), 0);
    // The glide from 0.5 to 0 takes 64 equal steps of 0.5 / 64 = 0.0078125. The first step is
    // already in sample 0, so sample 63 is the first to reach exactly zero. The volume set before
    // Play had no such glide.
    for (std::size_t i = 1; i < 64; ++i) {
        EXPECT_LT(left[i], left[i - 1]);
        EXPECT_NEAR(left[i - 1] - left[i], 0.5f / 64, 1e-6f);
    }
    EXPECT_EQ(left[63], 0.0f);
    EXPECT_EQ(left[255], 0.0f);
    source.SetVolume(3.0f);  // clamped to 1
    EXPECT_EQ(source.Volume(), 1.0f);
}

// A mute only silences: the position runs on through 1000 + 2000 frames to 3000. Disabling the
// component or deactivating its object ends the playback, and Play does nothing for as long as
// that lasts.
TEST(AudioSource, MutedPlaysOnSilentlyWhileDisabledStopsAndRefusesToPlay) {
    enum class How { Mute, DisableComponent, DeactivateObject };
    for (How how : {How::Mute, How::DisableComponent, How::DeactivateObject}) {
        Stage stage(256);
        auto& source = stage.Source(Constant(10'000));
        source.Play();
        stage.Render(1000);
        switch (how) {
            case How::Mute: source.SetMute(true); break;
            case How::DisableComponent: source.SetEnabled(false); break;
            case How::DeactivateObject: source.GetObject().SetActive(false); break;
        }
        stage.engine.Update();  // the per-frame pass notices the disabled source
        auto out = stage.Render(2000);
        // A mute glides down over its first 64 samples.
        out.erase(out.begin(), out.begin() + 2 * 64);
        EXPECT_TRUE(Silent(out)) << static_cast<int>(how);
        if (how == How::Mute) {
            EXPECT_TRUE(source.IsPlaying());
            EXPECT_EQ(source.TimeSamples(), 3000);
        } else {
            EXPECT_FALSE(source.IsPlaying());
            source.Play();
            EXPECT_FALSE(source.IsPlaying());
            EXPECT_TRUE(Silent(stage.Render(1000)));
        }
    }
}

// Enabling a source again does not resume what disabling stopped. Only a new Play brings sound,
// and then from the first rendered frame.
TEST(AudioSource, ReenabledSourceStaysStoppedUntilPlayed) {
    Stage stage(256);
    auto& source = stage.Source(Constant(10'000));
    source.Play();
    source.SetEnabled(false);
    stage.engine.Update();
    source.SetEnabled(true);
    stage.engine.Update();
    EXPECT_TRUE(Silent(stage.Render(1000)));
    source.Play();
    EXPECT_EQ(FirstSound(stage.Render(1000)), 0);
}

// The engine's per-frame pass follows only sources that can sound; whatever still can when the
// source is disabled stops with it.
TEST(AudioSource, DisablingStopsEverythingTheSourceStillHasSounding) {
    enum class Left { Paused, PendingStart, OneShotOnly };
    for (Left left : {Left::Paused, Left::PendingStart, Left::OneShotOnly}) {
        Stage stage(256);
        auto& source = stage.Source(Constant(10'000));
        switch (left) {
            case Left::Paused:
                source.Play();
                stage.Render(1000);
                source.Pause();
                break;
            // 0.05 s is 2205 frames. The start is still ahead after the 256 frames rendered below,
            // but the 5000 frames rendered at the end pass it, so a start that survived would be
            // heard.
            case Left::PendingStart: source.PlayScheduled(stage.engine.Time() + 0.05); break;
            case Left::OneShotOnly: source.PlayOneShot(Constant(10'000, 0.5f)); break;
        }
        stage.Render(256);
        stage.engine.Update();
        source.SetEnabled(false);
        stage.engine.Update();
        source.SetEnabled(true);
        // Without this call a pause that outlived the disabling would stay silent and go
        // unnoticed.
        if (left == Left::Paused) source.UnPause();
        EXPECT_TRUE(Silent(stage.Render(5000))) << static_cast<int>(left);
        EXPECT_FALSE(source.IsPlaying()) << static_cast<int>(left);
        EXPECT_FALSE(source.IsPaused()) << static_cast<int>(left);
        EXPECT_EQ(source.TimeSamples(), 0) << static_cast<int>(left);
    }
}

// A source that ran out is no longer followed frame by frame: what changed meanwhile (a write to
// its clip, being disabled and enabled again) is caught up with when it plays.
TEST(AudioSource, AStoppedSourceCatchesUpWithWhatChangedWhenItPlaysAgain) {
    for (bool oneShot : {false, true}) {
        Stage stage(100);
        auto clip = AudioClip::Create("buffer", 1000, 1, kRate);
        auto& source = stage.Source(clip);
        if (oneShot) source.PlayOneShot(clip); else source.Play();
        // 1500 frames run past the end of the 1000-frame clip, and the Updates that follow give
        // the engine's pass the chance to drop the source before the clip is written.
        stage.Render(1500);
        for (int frame = 0; frame < 3; ++frame) stage.engine.Update();
        ASSERT_FALSE(source.IsPlaying());
        ASSERT_TRUE(clip->SetData(std::vector<float>(1000, 0.75f), 0));
        source.SetEnabled(false);
        stage.engine.Update();
        source.SetEnabled(true);
        stage.engine.Update();
        // No Update between the write and the play: the play itself hands the new samples over.
        source.Play();
        EXPECT_EQ(stage.Render(1000), std::vector<float>(2000, 0.75f)) << oneShot;
        ASSERT_TRUE(clip->SetData(std::vector<float>(1000, 0.25f), 0));
        source.Play();
        // This round puts an Update between the play and the render. It must leave the samples
        // that Play has just taken in place, and must not disturb the playback.
        stage.engine.Update();
        EXPECT_EQ(stage.Render(1000), std::vector<float>(2000, 0.25f)) << oneShot;
    }
}

// The parameter picks the way out of the pause: true calls UnPause, false calls Play.
class PausedRamp : public PlayingRamp, public ::testing::WithParamInterface<bool> {};

// The ramp's value is the frame number plus one, so a heard value tells the position. The pause
// comes at frame 300, stays there through 500 silent frames, and the next frame heard is 301. Play
// continues a paused source, whereas on a playing one it starts over.
TEST_P(PausedRamp, KeepsThePositionAndPlayOrUnPauseResumes) {
    source.Pause();
    EXPECT_TRUE(source.IsPaused());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Silent(stage.Render(500)));
    EXPECT_EQ(source.TimeSamples(), 300);
    if (GetParam())
        source.UnPause();
    else
        source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(NextFrame(), 301.0f);
}

INSTANTIATE_TEST_SUITE_P(PlayOrUnPause, PausedRamp, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UnPause" : "Play"; });

TEST_F(PlayingRamp, StopGoesBackToTheStartAndASetPositionIsWherePlayBegins) {
    source.Stop();
    EXPECT_EQ(source.TimeSamples(), 0);
    // A position set on a stopped source is kept, and Play starts from it: frame 4000 sounds as
    // 4001. Stop has to come first here, since it resets the position to 0.
    source.SetTimeSamples(4000);
    EXPECT_EQ(source.TimeSamples(), 4000);
    source.Play();
    EXPECT_FLOAT_EQ(NextFrame(), 4001.0f);
    // 0.1 s at 44,100 frames a second is frame 4410, heard as 4411.
    source.SetTime(0.1);  // while playing: moves the sound
    EXPECT_EQ(source.TimeSamples(), 4410);
    EXPECT_FLOAT_EQ(NextFrame(), 4411.0f);
    source.SetTimeSamples(1'000'000);  // past the end: the last frame
    EXPECT_EQ(source.TimeSamples(), kFrames - 1);
}

// A restart is heard as the ramp's first value, 1; had the playback simply gone on, the next value
// would be 301.
TEST_F(PlayingRamp, PlayOnAPlayingSourceRestartsItsClip) {
    source.Play();
    EXPECT_FLOAT_EQ(NextFrame(), 1.0f);
}

// A new clip does not take over the running playback. The source stops at once, without an Update,
// and the new clip's 0.5 is heard only after another Play.
TEST(AudioSource, ChangingTheClipStops) {
    Stage stage(100);
    auto& source = stage.Source(Constant(1000));
    source.Play();
    stage.Render(100);
    source.SetClip(Constant(1000, 0.5f));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(Silent(stage.Render(100)));
    source.Play();
    EXPECT_EQ(stage.Render(1)[0], 0.5f);
}

TEST(AudioSource, OneShotsOverlapEachOtherAndTheSourcesOwnClip) {
    Stage stage(100);
    auto& source = stage.Source(Constant(1000, 0.125f));
    source.Play();
    source.PlayOneShot(Constant(300, 0.25f));
    stage.Render(100);
    source.PlayOneShot(Constant(300, 0.0625f), 2.0f);
    // This render begins 100 frames in. The first one-shot has 200 of its 300 frames left and ends
    // at index 200; the second starts here and ends at index 300; the source's own clip goes on to
    // index 900. Indices 0, 250 and 350 therefore hear three, two and one of them.
    const auto left = Channel(stage.Render(400), 0);
    EXPECT_FLOAT_EQ(left[0], 0.125f + 0.25f + 0.125f);  // own clip, first one-shot, second at scale 2
    EXPECT_FLOAT_EQ(left[250], 0.125f + 0.125f);        // the first one-shot has ended
    EXPECT_FLOAT_EQ(left[350], 0.125f);
    source.PlayOneShot(Constant(300, 0.5f));
    source.Stop();  // stops the one-shots too
    EXPECT_TRUE(Silent(stage.Render(100)));
}

// None of the 100,000-frame one-shots ends during the test, and each adds 0.001, so the output
// level counts the voices that sound. Eight more than the pool holds are started, yet the level
// stays at that of a full pool. The source has no clip of its own to add to the sum.
TEST(AudioSource, OneShotsBeyondTheVoicePoolTakeOverTheOldest) {
    Stage stage(64);
    auto& source = stage.Source(nullptr);
    for (int i = 0; i < AudioEngine::kOneShotVoices + 8; ++i) {
        source.PlayOneShot(Constant(100'000, 0.001f));
        stage.Render(1);
    }
    const auto left = Channel(stage.Render(1), 0);
    EXPECT_NEAR(left[0], AudioEngine::kOneShotVoices * 0.001f, 1e-5f);
    // Nothing is checked after this; the per-frame pass just has to cope with voices that were
    // taken over.
    stage.engine.Update();
}

TEST(AudioSource, LatestOutputDataFollowsVolumeAndPanAndIsZeroWhenSilent) {
    Stage stage(256);
    auto& source = stage.Source(Ramp(4000));
    std::vector<float> data(1000, -1.0f);
    // Nothing has been recorded yet, so the call overwrites the -1 values with zeros. Without this
    // early call the 2000 frames rendered below would not be on record.
    source.GetOutputData(data, 0);  // starts recording the output
    EXPECT_EQ(data, std::vector<float>(1000, 0.0f));
    source.SetVolume(0.5f);
    source.SetPan(1.0f);
    source.Play();
    stage.Render(2000);
    source.GetOutputData(data, 1);
    // After 2000 frames the latest 1000 are clip frames 1000 to 1999. The ramp gives frame n the
    // value (n + 1) / 4000, hence 1001 + i, halved by the volume.
    for (std::size_t i = 0; i < data.size(); ++i) ASSERT_FLOAT_EQ(data[i], 0.5f * static_cast<float>(1001 + i) / 4000) << i;
    source.GetOutputData(data, 0);
    EXPECT_EQ(data, std::vector<float>(1000, 0.0f));  // panned hard right
    stage.Render(2500);                                 // the clip ends after 2000 more frames
    source.GetOutputData(data, 1);
    // Of the 2500 frames, 2000 finish the clip and 500 are silent. The latest 1000 are thus half
    // sound and half silence: index 499 holds the clip's last frame, 1.0 at volume 0.5, and index
    // 500 the first silent one.
    EXPECT_EQ(data[499], 0.5f);
    EXPECT_EQ(data[500], 0.0f);
    stage.Render(1000);
    source.GetOutputData(data, 1);
    EXPECT_EQ(data, std::vector<float>(1000, 0.0f));
}

TEST(AudioSource, LatestOutputDataCanAskForMoreThanItFirstKept) {
    Stage stage(1000);
    auto& source = stage.Source(Constant(100'000, 0.5f));
    std::vector<float> small(10);
    source.GetOutputData(small, 0);
    source.Play();
    stage.Render(50'000);
    std::vector<float> big(40'000);
    // The first request was for 10 samples only, so the 50,000 frames already played cannot fill
    // this one. Its result is not checked; the 40,000 frames rendered next fill the larger ring
    // exactly.
    source.GetOutputData(big, 0);  // a larger ring: fills from now on
    stage.Render(40'000);
    source.GetOutputData(big, 0);
    EXPECT_EQ(big, std::vector<float>(40'000, 0.5f));
}

// A silent stream counts as a playing clip: its position moves, can be set, and the source stops
// at the end. From 29 s, half a second leads to 29.5 s, and the next full second passes the end at
// 30 s.
TEST(AudioSource, ASilentStreamPlaysSilenceAndAdvancesTime) {
    Stage stage(1000);
    auto clip = AudioClip::CreateSilentStream("MySinusoid", 30 * kRate, 1, kRate);
    auto& source = stage.Source(clip);
    source.Play();
    EXPECT_TRUE(Silent(stage.Render(kRate)));
    EXPECT_EQ(source.TimeSamples(), kRate);
    source.SetTimeSamples(29 * kRate);
    stage.Render(kRate / 2);
    EXPECT_EQ(source.TimeSamples(), 29 * kRate + kRate / 2);
    stage.Render(kRate);
    EXPECT_FALSE(source.IsPlaying());
}

// Each render of 1000 frames is one whole pass of the looping clip, so the comparisons cover every
// sample of the block in use. SetData shows in Data() at once, but the voice hears it only after
// an Update.
TEST(AudioSource, AClipWrittenWhilePlayingSoundsWithTheNewSamplesFromTheNextUpdate) {
    Stage stage(100);
    auto clip = AudioClip::Create("buffer", 1000, 1, kRate);
    auto& source = stage.Source(clip);
    source.SetLoop(true);
    source.Play();
    EXPECT_TRUE(Silent(stage.Render(1000)));
    const std::vector<float> values(1000, 0.75f);
    ASSERT_TRUE(clip->SetData(values, 0));
    // The write went into a copy; the voice still reads the block it holds.
    EXPECT_TRUE(Silent(stage.Render(1000)));
    EXPECT_EQ(clip->Data(), values);
    stage.engine.Update();
    EXPECT_EQ(stage.Render(1000), std::vector<float>(2000, 0.75f));
    // A second write after the hand-over copies again and leaves the playing block alone.
    ASSERT_TRUE(clip->SetData(std::vector<float>(1000, 0.25f), 0));
    EXPECT_EQ(stage.Render(1000), std::vector<float>(2000, 0.75f));
    stage.engine.Update();
    EXPECT_EQ(stage.Render(1000), std::vector<float>(2000, 0.25f));
}

// The written clip belongs to the one-shot alone; the source's own clip is another one and is not
// played. Update must therefore hand new samples to one-shot voices as well. At 10,000 frames the
// one-shot is still sounding when it does.
TEST(AudioSource, AOneShotOfAClipWrittenWhileItPlaysTakesTheNewSamples) {
    Stage stage(100);
    auto clip = AudioClip::Create("buffer", 10'000, 1, kRate);
    auto& source = stage.Source(Constant(10));
    source.PlayOneShot(clip);
    EXPECT_TRUE(Silent(stage.Render(100)));
    ASSERT_TRUE(clip->SetData(std::vector<float>(10'000, 0.5f), 0));
    stage.engine.Update();
    EXPECT_EQ(stage.Render(100), std::vector<float>(200, 0.5f));
}

// The runtime has no audio engine service. Adding the component logs this, settings and Play are
// accepted without effect on playback, and GetOutputData still overwrites the whole buffer with
// zeros.
TEST(AudioSource, WithoutAnEngineLogsAndStaysSilent) {
    engine::LogCapture log;
    engine::Runtime runtime;
    auto& source = runtime.CreateObject("Lonely").AddComponent<engine::AudioSource>();
    EXPECT_TRUE(log.ContainsPart("no audio engine"));
    source.SetClip(Constant(10));
    source.Play();
    source.SetVolume(0.3f);
    EXPECT_FALSE(source.IsPlaying());
    std::vector<float> data(4, 1.0f);
    source.GetOutputData(data, 0);
    EXPECT_EQ(data, std::vector<float>(4, 0.0f));
}

// Both the source's own voice and its one-shot must end with the object. The Updates and the
// render that follow run the engine with the source gone, so nothing there may still refer to it.
TEST(AudioSource, DestroyedWhilePlayingFallsSilent) {
    Stage stage(100);
    auto& source = stage.Source(Constant(10'000));
    source.Play();
    source.PlayOneShot(Constant(10'000));
    stage.Render(100);
    stage.runtime.Destroy(&source.GetObject());
    stage.runtime.FlushDestroys();
    EXPECT_TRUE(Silent(stage.Render(100)));
    stage.engine.Update();
    stage.Render(100);
    stage.engine.Update();
}

// The runtime is declared outside the inner block, so it and its source live on after the engine
// is destroyed. The service is set to null before that happens, and later calls on the source must
// find no engine and do nothing.
TEST(AudioSource, OutlivingItsEngineIsHarmless) {
    engine::Runtime runtime;
    engine::AudioSource* source = nullptr;
    {
        engine::AudioEngine engine;
        runtime.SetService<engine::AudioEngine>(&engine);
        source = &runtime.CreateObject("S").AddComponent<engine::AudioSource>();
        source->SetClip(Constant(10));
        source->Play();
        runtime.SetService<engine::AudioEngine>(nullptr);
    }
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    source->Stop();
}

TEST(AudioSource, OddValuesAreClampedOrIgnored) {
    Stage stage;
    auto& source = stage.Source(Constant(10));
    source.SetPan(-5);
    EXPECT_EQ(source.Pan(), -1.0f);
    source.SetPitch(100);
    EXPECT_EQ(source.Pitch(), engine::AudioSource::kMaxPitch);
    // A NaN volume is ignored, so the initial 1 remains, while pan and pitch beyond their range
    // are set to the nearest limit.
    source.SetVolume(std::nanf(""));
    EXPECT_EQ(source.Volume(), 1.0f);
    source.PlayScheduled(std::nan(""));  // taken as time 0: at once
    EXPECT_EQ(FirstSound(stage.Render(10)), 0);
}
