// The tracker's front end as the autotune reads it.
#include <gtest/gtest.h>

#include <vector>

#include "recording/Detector.h"
#include "support/Tones.h"

using testing_support::HarmonicTone;
using testing_support::HzOf;

TEST(Detector, ATone30CentsAboveA4) {
    for (int rate : {44'100, 48'000}) {
        Detector d;
        d.setSampleRate(rate);
        const double hz = HzOf(69.3);
        const std::vector<float> tone = HarmonicTone([hz](double) { return hz; }, 0.6, rate);
        d.DetectPitch(tone.data(), tone.size());
        EXPECT_EQ(d.lastMidiNote(), 69) << rate;
        // The measured note itself, not mirrored about the nearest one.
        EXPECT_NEAR(d.lastMidiNotePrecise(), 69.3, 0.025) << rate;
        EXPECT_NEAR(d.lastFrequency(), hz, hz * 0.0012) << rate;
        EXPECT_EQ(d.lastNote(), "A 4") << rate;
        EXPECT_EQ(d.tracker.PitchRecords().size(), 20u) << rate;  // the last 20 of 28
    }
}

TEST(Detector, NoPitchBeforeTheFirstWindowAndInSilence) {
    Detector d;
    d.setSampleRate(44'100);
    EXPECT_EQ(d.lastFrequency(), 0);
    EXPECT_EQ(d.lastNote(), "");
    const std::vector<float> silence(4'410, 0.0f);
    d.DetectPitch(silence.data(), silence.size());
    EXPECT_EQ(d.lastMidiNote(), 0);
    EXPECT_EQ(d.lastMidiNotePrecise(), 0);
    EXPECT_EQ(Detector::midiNoteToString(63), "D# 4");
}
