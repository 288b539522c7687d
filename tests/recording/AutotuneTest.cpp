// The live autotune in the running app: a tone played through the autotune mixer comes out on
// the notes of the chosen key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/dsp/PitchTracker.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "recording/Template.h"
#include "support/AppFixture.h"
#include "support/Tones.h"

using testing_support::AppFixture;
using testing_support::HarmonicTone;
using testing_support::HzOf;
using testing_support::NoteOf;

namespace {

Template& Autotune(AppFixture& f) { return *f.app().GetScreen().autotune; }

// The samples are labelled as mono at the output rate, so a caller with a pitched voice must
// generate it at that rate. The clip loops, so a test may run longer than the samples last.
void PlayThroughAutotune(AppFixture& f, std::vector<float> samples) {
    Template& t = Autotune(f);
    t.aud->SetClip(engine::AudioClip::FromSamples("voice", std::move(samples), 1, f.audio().OutputRate()));
    t.aud->SetLoop(true);
    t.aud->Play();
}

// A missing parameter reads as -1, which no expected ratio here can match.
float AutoPitch(AppFixture& f) { return Autotune(f).mix->GetFloat("autoPitch").value_or(-1); }

// Cents from x to the nearest note of C major.
double CentsOffCMajor(double x) {
    double best = 1e9;
    // Eleven octaves reach past note 127. For x = 60.3 the nearest candidate is 60, giving 30
    // cents.
    for (int octave = 0; octave < 11; ++octave) {
        for (int step : {0, 2, 4, 5, 7, 9, 11}) best = std::min(best, std::fabs(x - (12 * octave + step)) * 100);
    }
    return best;
}

}  // namespace

TEST(Autotune, TheRatioMovesAPitch30CentsSharpTowardItsNoteByTheStrength) {
    for (float strength : {1.0f, 0.5f}) {
        // A new app for each strength keeps the ratio and the tracker's state of the first pass
        // out of the second.
        AppFixture f;
        f.fx().autoWetSlider->SetValue(strength);
        const double hz = HzOf(60.3);
        PlayThroughAutotune(f, HarmonicTone([hz](double) { return hz; }, 1, f.audio().OutputRate()));
        f.Frames(30);
        const float measured = Autotune(f).detector.lastFrequency();
        ASSERT_GT(measured, 0) << strength;
        // 30 cents down, scaled by the strength; the tracker measures to within 2 cents.
        const double exact = 1 + strength * (std::exp2(-30.0 / 1200) - 1);
        // At strength 1 the expected ratio is about 0.9828, at 0.5 about 0.9914. The tolerance
        // matches the tracker's 2 cents, a factor of about 1.0012, and shrinks with the strength
        // as the correction does.
        EXPECT_NEAR(AutoPitch(f), exact, 0.0012 * strength) << strength;
        // Taking the tracker's own reading as the input removes its error from the comparison, so
        // this check can be far tighter.
        EXPECT_NEAR(AutoPitch(f), 1 + strength * (Template::FindFreq(60) / measured - 1), 1e-6) << strength;
    }
}

TEST(Autotune, NoPitchLeavesTheRatioAlone) {
    AppFixture f;
    // The preset differs from the neutral ratio 1, so a reset to 1 during silence would be noticed
    // as well.
    Autotune(f).mix->SetFloat("autoPitch", 1.25f);
    PlayThroughAutotune(f, std::vector<float>(44'100, 0.0f));
    f.Frames(20);
    EXPECT_EQ(Autotune(f).detector.lastFrequency(), 0);
    EXPECT_FLOAT_EQ(AutoPitch(f), 1.25f);
}

TEST(Autotune, TheKeyAndScaleControlsSetTheAllowedNotes) {
    AppFixture f;
    Template& t = Autotune(f);
    t.fx.autoKey->SetValue(3);
    EXPECT_TRUE(t.globalList.empty());  // no scale yet
    t.fx.autoScale->SetValue(1);
    EXPECT_EQ(t.globalList, *AllowedNotes(3, 1));
    t.fx.autoScale->SetValue(2);
    EXPECT_EQ(t.globalList, *AllowedNotes(3, 2));
    // Key 0 yields no list from AllowedNotes, and the last valid one stays in place.
    t.fx.autoKey->SetValue(0);
    EXPECT_EQ(t.globalList, *AllowedNotes(3, 2));  // kept, and unused while the key is 0
}

TEST(Autotune, TheAnalysisSlidersReachTheCorrector) {
    AppFixture f;
    f.fx().autoFFTSlider->SetValue(2048);
    f.fx().autoOverlapSlider->SetValue(8);
    EXPECT_EQ(Autotune(f).mix->GetFloat("autoFFT"), 2048);
    EXPECT_EQ(Autotune(f).mix->GetFloat("autoOverlap"), 8);
}

TEST(Autotune, AVoiceSlidingBetweenNotesComesOutInCMajor) {
    AppFixture f;
    Template& t = Autotune(f);
    t.fx.autoKey->SetValue(1);    // C
    t.fx.autoScale->SetValue(1);  // major
    const int rate = f.audio().OutputRate();
    // Sung notes off the key by up to half a semitone, each held 0.9 s with a slight vibrato
    // and joined by a glide of 80 ms.
    const std::vector<double> sung = {57.3, 59.6, 61.2, 64.4, 66.5, 62.7, 60.2, 58.4};
    constexpr double kHold = 0.9, kGlide = 0.08;
    auto contour = [&](double time) {
        const double segment = kHold + kGlide;
        // The clamp keeps the index on the last note if rounding carries the time to the very end.
        const std::size_t k = std::min(static_cast<std::size_t>(time / segment), sung.size() - 1);
        const double into = time - static_cast<double>(k) * segment;
        double note = sung[k];
        // The glide fills the last 80 ms of a segment. At 0.94 s, k is 0 and half the glide is
        // done, so the note is 57.3 + 2.3 / 2 = 58.45 before vibrato. The last note has no
        // successor and is simply held.
        if (into > kHold && k + 1 < sung.size()) note += (sung[k + 1] - sung[k]) * (into - kHold) / kGlide;
        note += 0.05 * std::sin(2 * 3.141592653589793 * 5 * time);
        return HzOf(note);
    };
    const double seconds = static_cast<double>(sung.size()) * (kHold + kGlide);
    // Recording starts before playback so that the mix includes the start of the phrase, and the
    // run then lasts one pass of it, 8 x 0.98 = 7.84 s.
    f.StartRecording();
    PlayThroughAutotune(f, HarmonicTone(contour, seconds, rate, 0.3f, 8, 0.003f));
    f.Seconds(seconds);
    const std::vector<float>& mix = f.Mix();
    std::vector<float> left(mix.size() / 2);
    // The mix is interleaved stereo, so the left values sit at the even indices.
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = mix[2 * i];

    engine::PitchTrackerSettings keep;
    keep.recordPitchRecords = true;
    engine::PitchTracker tracker(keep);
    tracker.SetSampleRate(rate);
    tracker.ProcessBuffer(left.data(), left.size());
    int voiced = 0, inKey = 0;
    for (const engine::PitchRecord& r : tracker.PitchRecords()) {
        // Records without a pitch are skipped before NoteOf, as they have no note to compare.
        if (r.Pitch <= 0) continue;
        ++voiced;
        // Every held note is centred at least 20 cents off C major, the closest being 60.2, so the
        // 15 cent limit separates corrected notes from the sung ones.
        if (CentsOffCMajor(NoteOf(r.Pitch)) <= 15) ++inKey;
    }
    // Without a minimum count, a silent mix would pass the share check below as 0 >= 0. The tenth
    // allowed off key leaves room for glides.
    ASSERT_GT(voiced, 150);
    EXPECT_GE(inKey, 0.9 * voiced) << inKey << " of " << voiced << " voiced records in C major";
}
