// How slider values become playback rates under the tunings and scales.
#include <gtest/gtest.h>

#include <cmath>

#include "sequencer/Tuning.h"

using namespace tuning;

// Checks the tuning functions by themselves, without an app or a screen. A slider value is first
// turned by SnapToScale into semitones, and the semitones then become a rate, either as a power of
// 1.05946 or through the just ratio table; RateFor joins the two steps and takes tuning and scale
// by name. SliderRange gives the degrees that a scale's slider covers. The tables of cases also
// fix the results for fractions, for values past the ends and for unknown names.
TEST(Tuning, ScaleDegreesSnapToSemitones) {
    struct Case {
        const char* scale;
        float degree;
        float semitones;
    };
    // Fractions are cut toward zero before the lookup: Major 2.9 is read as degree 2, giving 4,
    // and Minor -2.7 as degree -2, giving -4. Degree 15 lies past the two octaves and comes back
    // as it is. "None (scale)" keeps its fraction, while an unknown name loses it.
    for (const Case& c : std::initializer_list<Case>{
             {"Major", 3, 5},          {"Major", -1, -1},          {"Major", -2, -3},        {"Major", -7, -12},
             {"Major", -8, -13},       {"Major", -14, -24},        {"Major", 14, 24},        {"Major", 2.9f, 4},
             {"Major", 15, 15},        {"Minor Blues", 3, 6},      {"Minor Blues", -3, -6},  {"Pentatonic Minor", 10, 24},
             {"Whole Tone", 5, 10},    {"Whole Tone", -6, -12},    {"Harmonic Minor", 6, 11}, {"None (scale)", 2.5f, 2.5f},
             {"Unknown", 2.7f, 2},     {"Minor", -2.7f, -4},
         }) {
        EXPECT_EQ(SnapToScale(c.scale, c.degree), c.semitones) << c.scale << " " << c.degree;
    }
    // The index is the degree and the entry its semitones, so the octaves stand at 7 and 14.
    const float major[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24};
    for (int d = 0; d <= 14; ++d) EXPECT_EQ(SnapToScale("Major", static_cast<float>(d)), major[d]);
}

TEST(Tuning, JustRatiosFollowTheTableAndOctaveFactors) {
    struct Case {
        float semis;
        float rate;
    };
    // Below zero the ratio is that of the note an octave or two higher, times 0.5 or 0.25: -1 uses
    // the entry for 11, so 0.5 * 1.875 = 0.9375. A fraction has no table entry, and 2.5 gives 1.
    for (const Case& c : std::initializer_list<Case>{{0, 1},        {11, 1.875f},          {12, 2},
                                                     {13, 2 * 1.0417f}, {23, 3.75f},         {24, 4},
                                                     {-1, 0.5f * 1.875f}, {-12, 0.5f},        {-13, 0.25f * 1.875f},
                                                     {-24, 0.25f},     {2.5f, 1},            {25, 2},
                                                     {-25, 0.25f},     {5, 1.3333f},         {-6, 0.5f * 1.4063f}}) {
        EXPECT_FLOAT_EQ(GetJustPitch(c.semis), c.rate) << c.semis;
    }
}

TEST(Tuning, RatesUnderEachTuning) {
    EXPECT_FLOAT_EQ(RateFor("Equal Tuning (default)", "Major", 3, true), static_cast<float>(std::pow(1.05946, 5)));
    EXPECT_FLOAT_EQ(RateFor("Just Tuning", "Major", 3, true), 1.3333f);
    EXPECT_FLOAT_EQ(RateFor("Just Tuning", "Minor Blues", -3, true), 0.5f * 1.4063f);
    EXPECT_FLOAT_EQ(RateFor("Equal Tuning (default)", "Major", -14, true), static_cast<float>(std::pow(1.05946, -24)));
    EXPECT_FLOAT_EQ(RateFor("Just Tuning", "Major", -14, true), 0.25f);
    EXPECT_FLOAT_EQ(RateFor("Precise Tuning", "None (scale)", 2.5f, true), static_cast<float>(std::pow(1.05946, 2.5)));
    // With the last argument true, equal tuning plays 2.5 as 2 semitones; with false it keeps the
    // fraction. Precise tuning keeps it even with true.
    EXPECT_FLOAT_EQ(RateFor("Equal Tuning (default)", "None (scale)", 2.5f, true), 1.05946f * 1.05946f);
    EXPECT_FLOAT_EQ(RateFor("Equal Tuning (default)", "None (scale)", 2.5f, false), static_cast<float>(std::pow(1.05946, 2.5)));
    EXPECT_FLOAT_EQ(EqualRate(12), static_cast<float>(std::pow(1.05946, 12)));  // not exactly 2: the app's own factor
}

TEST(Tuning, SliderRangesSpanTwoOctavesOfDegrees) {
    struct Case {
        const char* scale;
        float max;
    };
    for (const Case& c : std::initializer_list<Case>{{"None (scale)", 24}, {"Major", 14}, {"Minor", 14},
                                                     {"Harmonic Minor", 14}, {"Pentatonic Major", 10},
                                                     {"Pentatonic Minor", 10}, {"Minor Blues", 12}, {"Whole Tone", 12}}) {
        float lo = 0, hi = 0;
        ASSERT_TRUE(SliderRange(c.scale, lo, hi));
        EXPECT_EQ(hi, c.max);
        EXPECT_EQ(lo, -c.max);
    }
    // Starting from 7, a value that no expected range uses, shows that a refused scale name leaves
    // the caller's variable as it was.
    float lo = 7, hi = 7;
    EXPECT_FALSE(SliderRange("Dorian", lo, hi));
    EXPECT_EQ(lo, 7);
}
