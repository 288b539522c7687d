// The channel strip: its parameter names and ranges, clamping, refusals, volume and order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "DspTestUtil.h"
#include "engine/dsp/ChannelStrip.h"
#include "engine/dsp/ReverbPresets.h"

using namespace engine;
using namespace dsptest;

// The table is in the order of strip.Params(), so moving a parameter fails here as surely as
// changing its range. Names are matched exactly as spelled, including "reverbHFReferance" and
// "reverbLFReferance".
TEST(ChannelStrip, ExposesEveryEffectParameterWithItsRangeAndNeutralValue) {
    struct Expected {
        const char* name;
        float min, max, neutral;
    };
    const Expected expected[] = {
        {"autoPitch", 0.5f, 2, 1},
        {"autoFFT", 256, 8192, 4096},
        {"autoOverlap", 1, 32, 4},
        {"distortionLevel", 0, 1, 0},
        {"lowpassCutoffFreq", 10, 22000, 20000},
        {"lowpassResonance", 1, 10, 1},
        {"highpassCutoffFreq", 10, 22000, 10},
        {"highpassResonance", 1, 10, 1},
        {"flangeWetMix", 0, 1, 0},
        {"flangeDryMix", 0, 1, 1},
        {"flangeDepth", 0.01f, 1, 0.01f},
        {"flangeRate", 0, 20, 0},
        {"echoWetMix", 0, 1, 0},
        {"echoDryMix", 0, 1, 1},
        {"echoDelay", 10, 5000, 500},
        {"echoDecay", 0, 1, 0},
        {"chorusWetMix1", 0, 1, 0},
        {"chorusWetMix2", 0, 1, 0},
        {"chorusDryMix", 0, 1, 1},
        {"chorusDepth", 0, 1, 0.03f},
        {"chorusDelay", 0.1f, 100, 40},
        {"chorusRate", 0, 20, 0.8f},
        {"chorusFeedback", -1, 1, 0.03f},
        {"reverbDryLevel", -10000, 0, 0},
        {"reverbRoom", -10000, 0, -10000},
        {"reverbRoomHF", -10000, 0, -10000},
        {"reverbRoomLF", -10000, 0, -10000},
        {"reverbDecayTime", 0.1f, 20, 1},
        {"reverbDecayHFRatio", 0.1f, 2, 0.5f},
        {"reverbReflections", -10000, 1000, -10000},
        {"reverbReflectDelay", 0, 0.3f, 0.02f},
        {"reverbReverb", -10000, 2000, -10000},
        {"reverbDelay", 0, 0.1f, 0.01f},
        {"reverbHFReferance", 20, 20000, 5000},
        {"reverbLFReferance", 20, 1000, 250},
        {"reverbDiffusion", 0, 100, 0},
        {"reverbDensity", 0, 100, 100},
        {"volume", -80, 20, 0},
    };
    ChannelStrip strip;
    const std::vector<ParamInfo>& params = strip.Params();
    // The loop indexes both lists with one counter, so a size mismatch has to stop the test before
    // it reads past the end of the expected table.
    ASSERT_EQ(params.size(), std::size(expected));
    for (std::size_t i = 0; i < params.size(); ++i) {
        EXPECT_EQ(params[i].name, expected[i].name);
        EXPECT_EQ(params[i].min, expected[i].min) << expected[i].name;
        EXPECT_EQ(params[i].max, expected[i].max) << expected[i].name;
        EXPECT_EQ(params[i].defaultValue, expected[i].neutral) << expected[i].name;
        // GetParam returns an optional, and an empty one never equals a float, so a parameter that
        // is listed but cannot be read by name fails here too.
        EXPECT_EQ(strip.GetParam(expected[i].name), expected[i].neutral) << expected[i].name;
    }
    // The fresh reverb is preset 0.
    for (std::size_t i = 0; i < kReverbParamNames.size(); ++i) {
        // This ties the parameter defaults to the preset table: changing preset 0 without the
        // matching defaults, or the other way round, breaks the test.
        EXPECT_EQ(strip.GetParam(kReverbParamNames[i]), ReverbPresets()[0].values[i]) << kReverbParamNames[i];
    }
}

TEST(ChannelStrip, ValuesOutsideARangeAreClampedIntoIt) {
    struct Case {
        const char* name;
        float set, expected;
    };
    ChannelStrip strip;
    const float inf = std::numeric_limits<float>::infinity();
    // The cases share one strip, so each value has to replace the one left by the case before:
    // echoDelay set to 0 reads back 10, then set to 9000 reads back 5000. Infinity is clamped like
    // any other large number, and volume ends at 20. The last case lies inside its range and must
    // come back unchanged.
    for (const Case& c : {Case{"lowpassCutoffFreq", 50000, 22000}, Case{"lowpassCutoffFreq", 1, 10},
                          Case{"highpassResonance", 0.2f, 1}, Case{"distortionLevel", 1.5f, 1},
                          Case{"echoDelay", 0, 10}, Case{"echoDelay", 9000, 5000}, Case{"chorusFeedback", -3, -1},
                          Case{"flangeDepth", 0, 0.01f}, Case{"reverbReverb", 5000, 2000},
                          Case{"reverbReflections", 1500, 1000}, Case{"reverbDecayTime", 0, 0.1f},
                          Case{"reverbReflectDelay", 1, 0.3f}, Case{"volume", -200, -80}, Case{"volume", inf, 20},
                          Case{"autoPitch", 4, 2}, Case{"echoWetMix", 0.25f, 0.25f}}) {
        // A clamped value still counts as accepted, so SetParam returns true; false is kept for
        // unknown names and NaN.
        EXPECT_TRUE(strip.SetParam(c.name, c.set)) << c.name;
        EXPECT_EQ(strip.GetParam(c.name), c.expected) << c.name << " set to " << c.set;
    }
}

TEST(ChannelStrip, UnknownNamesAndNotANumberAreRefusedAndChangeNothing) {
    ChannelStrip strip;
    // These are near misses of real names: another spelling, a missing tap number, a different
    // capital, a bare prefix, the empty string. The lookup must match the whole name and its case.
    for (const char* name : {"reverbHFReference", "reverbLFReference", "chorusWetMix", "Volume", "lowpass", "", "pitch"}) {
        EXPECT_FALSE(strip.SetParam(name, 1)) << name;
        EXPECT_FALSE(strip.GetParam(name).has_value()) << name;
    }
    // NaN is neither below the minimum nor above the maximum, so comparing it with the bounds
    // would let it through; it needs a refusal of its own.
    EXPECT_FALSE(strip.SetParam("volume", std::numeric_limits<float>::quiet_NaN()));
    // 0 is the volume's neutral value, so reading it back shows that the refused NaN was not
    // stored.
    EXPECT_EQ(strip.GetParam("volume"), 0.0f);
}

TEST(ChannelStrip, VolumeMinusSixPointOhTwoDecibelsHalvesTheAmplitude) {
    ChannelStrip strip;
    // The gain is 10^(-6.02/20), about 0.50003. Against the 0.5 expected below, a full-scale
    // sample is off by about 0.00003, well inside the tolerance of 0.0001. The volume is set
    // before Prepare and the check covers the signal from its start, so a slow ramp from 0 dB
    // would fail.
    strip.SetParam("volume", -6.02f);
    strip.Prepare(kRate, kBlock, 2);
    std::vector<float> buffer = Sine(1000, 4410, 0.8f, 2);
    // The strip processes in place, so the input has to be copied before the run to have something
    // to compare with.
    const std::vector<float> in = buffer;
    RunBlocks(strip, buffer, 2);
    for (std::size_t i = 0; i < buffer.size(); ++i) ASSERT_NEAR(buffer[i], 0.5f * in[i], 1e-4f) << i;
}

TEST(ChannelStrip, DistortionComesBeforeTheLowPass) {
    // A 200 Hz tone distorted hard has strong odd harmonics; the low-pass after it takes the
    // seventh (1400 Hz) down by far more than 20 dB. Were the order the other way round, the
    // distortion would make the harmonics anew after the filter.
    ChannelStrip strip;
    strip.SetParam("distortionLevel", 0.9f);
    strip.SetParam("lowpassCutoffFreq", 300);
    strip.Prepare(kRate, kBlock, 1);
    std::vector<float> buffer = Sine(200, 44100);
    RunBlocks(strip, buffer, 1);
    // Measuring begins halfway through the signal, when the filter's start-up transient has died
    // away. The 16384 samples from 22050 end at 38434, inside the 44100 rendered.
    const double fundamental = ToneMagnitude(buffer, 22050, 16384, 200);
    const double seventh = ToneMagnitude(buffer, 22050, 16384, 1400);
    // At -40 dB the seventh harmonic has at most a hundredth of the fundamental's amplitude.
    EXPECT_LT(Db(seventh / fundamental), -40.0);
}

TEST(ChannelStrip, TheSoundDoesNotDependOnTheBlockSize) {
    // Each call builds a new strip and feeds it the same noise, so the block size is the one thing
    // that differs between two renders. Modulated effects, delays and feedback are all switched on
    // because their state is what could drift with block borders.
    auto render = [](int block) {
        ChannelStrip strip;
        strip.SetParam("autoPitch", 1.2f);
        strip.SetParam("distortionLevel", 0.3f);
        strip.SetParam("lowpassCutoffFreq", 5000);
        strip.SetParam("highpassCutoffFreq", 100);
        strip.SetParam("flangeWetMix", 0.5f);
        strip.SetParam("flangeRate", 0.5f);
        strip.SetParam("echoWetMix", 0.4f);
        strip.SetParam("echoDecay", 0.5f);
        strip.SetParam("echoDelay", 90);
        strip.SetParam("chorusWetMix1", 0.5f);
        strip.SetParam("chorusWetMix2", 0.5f);
        ApplyReverbPreset(strip, 13);
        strip.SetParam("volume", -3);
        // The strip is prepared for 1024 frames, more than either block size used, so both renders
        // start from the same preparation.
        strip.Prepare(kRate, 1024, 2);
        std::vector<float> buffer = Noise(2 * 44100, 11);
        RunBlocks(strip, buffer, 2, block);
        return buffer;
    };
    const std::vector<float> a = render(512);
    // 37 and 512 share no factor, so the block borders of the two renders rarely meet, and 44100
    // frames are a multiple of neither.
    const std::vector<float> b = render(37);
    // The comparison is exact: a ramp or oscillator that advanced once per block instead of once
    // per sample would already differ.
    EXPECT_EQ(a, b);
}

TEST(ChannelStrip, EachSideOfTheFilterPairComesOutAsItWouldAlone) {
    // The low-pass and high-pass run both sides of a stereo block together; each side must
    // still come out to the bit as that side run alone (mono), at every block size, while the
    // cutoffs move, when one filter fades out, and as each side rings down to exact silence
    // at its own time.
    constexpr int kFrames = 2 * 44100;
    // The same list drives the stereo and the mono renders, so positions have to mean frames for
    // the two to agree. The cutoffs move at 13000 while both sides still sound; at 53000 the
    // high-pass returns to its neutral 10 and 1, after both inputs have ended.
    const std::vector<ParamChange> changes = {
        {0, "lowpassCutoffFreq", 2000},   {0, "lowpassResonance", 8},       {0, "highpassCutoffFreq", 200},
        {0, "highpassResonance", 4},      {13000, "lowpassCutoffFreq", 900}, {13000, "highpassCutoffFreq", 150},
        {53000, "highpassCutoffFreq", 10}, {53000, "highpassResonance", 1}};
    std::vector<float> stereo = Noise(2 * kFrames, 21);
    // The left side falls silent after a quarter of the signal, the right after half.
    for (int i = 0; i < kFrames; ++i) {
        for (int c = 0; c < 2; ++c) {
            // Samples are interleaved, so side c of frame i is at 2 * i + c. The left side is zero
            // from frame 22050, the right from frame 44100.
            if (i >= kFrames / (c == 0 ? 4 : 2)) stereo[static_cast<std::size_t>(2 * i + c)] = 0.0f;
        }
    }
    for (int block : {512, 37, 3}) {
        const std::vector<float> out = RenderWithChanges<ChannelStrip>(stereo, 2, block, changes);
        for (int c = 0; c < 2; ++c) {
            const std::vector<float> alone = RenderWithChanges<ChannelStrip>(Channel(stereo, 2, c), 1, block, changes);
            const std::vector<float> side = Channel(out, 2, c);
            ASSERT_EQ(side, alone) << "block " << block << ", side " << c;
            int subnormal = 0;
            // A decaying filter tail passes through subnormal numbers unless it is cut to zero,
            // and these can slow the arithmetic down greatly on many processors.
            for (float v : side) subnormal += std::fpclassify(v) == FP_SUBNORMAL;
            EXPECT_EQ(subnormal, 0) << "block " << block << ", side " << c;
            // The last sample must be exactly zero, not merely very small, so the tail has to end
            // within the signal.
            EXPECT_EQ(side.back(), 0.0f) << "block " << block << ", side " << c;
        }
    }
}

TEST(ChannelStrip, ProcessBeforePrepareLeavesTheSoundAlone) {
    ChannelStrip strip;
    // Both settings would clearly change the noise, so an unchanged buffer can only mean that
    // Process did nothing.
    strip.SetParam("volume", -20);
    strip.SetParam("echoWetMix", 1);
    std::vector<float> buffer = Noise(1024, 12);
    const std::vector<float> in = buffer;
    strip.Process(buffer.data(), 512, 2);
    EXPECT_EQ(buffer, in);
}

TEST(ReverbPresets, APresetWritesItsFourteenValuesAndOnlyTheTwentySevenRowsExist) {
    ChannelStrip strip;
    ASSERT_TRUE(ApplyReverbPreset(strip, 11));
    const ReverbPreset& hangar = ReverbPresets()[11];
    EXPECT_EQ(hangar.name, "Hangar");
    for (std::size_t i = 0; i < kReverbParamNames.size(); ++i) {
        EXPECT_EQ(strip.GetParam(kReverbParamNames[i]), hangar.values[i]) << kReverbParamNames[i];
    }
    // The valid numbers are 0 to 26, so -1 and 27 are the nearest ones outside at either end.
    for (int number : {-1, 27, 28}) {
        EXPECT_FALSE(ApplyReverbPreset(strip, number)) << number;
        // 10.05 is the decay time of preset 11, applied above; a refused number must leave it in
        // place.
        EXPECT_EQ(strip.GetParam("reverbDecayTime"), 10.05f);
    }
}
