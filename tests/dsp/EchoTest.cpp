// The echo: repeats at the delay, each one the previous times the decay.
#include <gtest/gtest.h>

#include "DspTestUtil.h"
#include "engine/dsp/Echo.h"

using namespace engine;
using namespace dsptest;

TEST(Echo, AnImpulseRepeatsEvery11025SamplesAt250MsEachRepeatScaledByTheDecay) {
    Echo echo;
    echo.SetParam("echoWetMix", 1);
    echo.SetParam("echoDryMix", 0);
    echo.SetParam("echoDelay", 250);
    echo.SetParam("echoDecay", 0.5f);
    echo.Prepare(kRate, kBlock, 1);
    std::vector<float> buffer(50000, 0.0f);
    buffer[0] = 1.0f;
    RunBlocks(echo, buffer, 1);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        float expected = 0;
        if (i == 11025) expected = 1.0f;
        if (i == 22050) expected = 0.5f;
        if (i == 33075) expected = 0.25f;
        if (i == 44100) expected = 0.125f;
        ASSERT_EQ(buffer[i], expected) << "sample " << i;
    }
}

TEST(Echo, DryAndWetMixAndTheChannelsStaySeparate) {
    Echo echo;
    echo.SetParam("echoWetMix", 0.25f);
    echo.SetParam("echoDryMix", 0.5f);
    echo.SetParam("echoDelay", 10);
    echo.Prepare(kRate, kBlock, 2);
    std::vector<float> buffer(2 * 2000, 0.0f);
    buffer[0] = 1.0f;  // left only
    RunBlocks(echo, buffer, 2);
    EXPECT_EQ(buffer[0], 0.5f);
    EXPECT_EQ(buffer[2 * 441], 0.25f);  // 10 ms
    for (std::size_t i = 1; i < buffer.size(); i += 2) ASSERT_EQ(buffer[i], 0.0f);
}

TEST(Echo, ANewDelayIsReachedAfterAShortCrossfade) {
    Echo echo;
    echo.SetParam("echoWetMix", 1);
    echo.SetParam("echoDryMix", 0);
    echo.SetParam("echoDelay", 100);
    echo.Prepare(kRate, kBlock, 1);
    std::vector<float> silence(kBlock, 0.0f);
    echo.Process(silence.data(), kBlock, 1);
    echo.SetParam("echoDelay", 300);
    // Long after the change, an impulse comes back at the new delay only.
    std::vector<float> buffer(static_cast<std::size_t>(kRate), 0.0f);
    RunBlocks(echo, buffer, 1);
    buffer.assign(20000, 0.0f);
    buffer[0] = 1.0f;
    RunBlocks(echo, buffer, 1);
    for (std::size_t i = 1; i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], i == 13230 ? 1.0f : 0.0f) << "sample " << i;
    }
}

TEST(Echo, EachSideOfALoudStereoEchoComesOutAsItWouldAlone) {
    // Both sides of a stereo block go through one loop; each must come out to the bit as that
    // side alone (mono), also when only one side's repeats pile up beyond full scale, while the
    // levels move and while the delay crossfades.
    constexpr int kFrames = 44100;
    const std::vector<ParamChange> changes = {{0, "echoWetMix", 0.5f},      {0, "echoDelay", 10},
                                              {0, "echoDecay", 1},          {15000, "echoWetMix", 0.8f},
                                              {25000, "echoDelay", 23},     {35000, "echoDecay", 0.6f}};
    std::vector<float> stereo = Noise(2 * kFrames, 31, 0.9f);
    for (std::size_t i = 0; i < stereo.size(); i += 2) stereo[i] *= 0.1f;  // the left side stays quiet
    for (int block : {512, 37}) {
        const std::vector<float> out = RenderWithChanges<Echo>(stereo, 2, block, changes);
        for (int c = 0; c < 2; ++c) {
            const std::vector<float> alone = RenderWithChanges<Echo>(Channel(stereo, 2, c), 1, block, changes);
            ASSERT_EQ(Channel(out, 2, c), alone) << "block " << block << ", side " << c;
        }
    }
}
