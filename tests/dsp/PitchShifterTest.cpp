// The pitch shifter: partials move by the ratio, the duration stays, and a ratio that changes
// every frame is followed smoothly.
#include <gtest/gtest.h>

#include <cmath>

#include "DspTestUtil.h"
#include "engine/dsp/PitchShifter.h"

using namespace engine;
using namespace dsptest;

namespace {

const double kSemitone = std::pow(2.0, 1.0 / 12.0);

std::vector<float> Shift(const std::vector<float>& in, float ratio, int fftSize = 4096, int overlap = 4,
                         int channels = 1) {
    PitchShifter shifter;
    shifter.SetParam("autoPitch", ratio);
    shifter.SetParam("autoFFT", static_cast<float>(fftSize));
    shifter.SetParam("autoOverlap", static_cast<float>(overlap));
    shifter.Prepare(kRate, kBlock, channels);
    std::vector<float> out = in;
    RunBlocks(shifter, out, channels);
    return out;
}

}  // namespace

TEST(PitchShifter, A440UpOneSemitoneIsA466WithinTwoCents) {
    struct Case {
        double ratio;
        int fftSize;
        int overlap;
    };
    for (const Case& c : {Case{kSemitone, 4096, 4}, Case{kSemitone, 2048, 8}, Case{kSemitone, 8192, 4},
                          Case{1.0 / kSemitone, 4096, 4}, Case{2.0, 4096, 4}, Case{0.5, 4096, 4}, Case{1.5, 1024, 4}}) {
        const std::vector<float> out = Shift(Sine(440, 3 * 44100), static_cast<float>(c.ratio), c.fftSize, c.overlap);
        const double expected = 440.0 * c.ratio;
        const double measured = PeakFrequency(out, 44100, 65536, expected - 20, expected + 20);
        EXPECT_NEAR(Cents(measured, expected), 0.0, 2.0)
            << "ratio " << c.ratio << " fft " << c.fftSize << "/" << c.overlap << ": " << measured << " Hz";
        // The level is kept too.
        EXPECT_NEAR(Db(Rms(out, 44100, 3 * 44100) / Rms(Sine(440, 44100))), 0.0, 1.0) << "ratio " << c.ratio;
    }
}

TEST(PitchShifter, AToneBurstKeepsItsDurationAndArrivesAfterTheLatency) {
    // Half a second of tone in two seconds of silence.
    std::vector<float> in(2 * 44100, 0.0f);
    const std::vector<float> tone = Sine(440, 22050);
    std::copy(tone.begin(), tone.end(), in.begin() + 22050);
    for (float ratio : {1.25f, 0.8f}) {
        PitchShifter shifter;
        shifter.SetParam("autoPitch", ratio);
        shifter.Prepare(kRate, kBlock, 1);
        std::vector<float> out = in;
        RunBlocks(shifter, out, 1);
        const int latency = shifter.Core().Latency();
        EXPECT_EQ(latency, 4095);
        // Where the output is above a quarter of the tone's level, in 10 ms windows.
        int first = -1, last = -1;
        for (int w = 0; w + 441 <= static_cast<int>(out.size()); w += 441) {
            if (Rms(out, w, w + 441) > 0.25 * 0.354) {
                if (first < 0) first = w;
                last = w + 441;
            }
        }
        // A window (4096 samples) smears each edge by a little under half of itself.
        EXPECT_NEAR(first, 22050 + latency, 2100) << ratio;
        EXPECT_NEAR(last, 44100 + latency, 2100) << ratio;
        EXPECT_NEAR(last - first, 22050, 1500) << ratio;
    }
}

TEST(PitchShifter, ARatioChangingEveryFrameIsFollowedWithoutClicks) {
    // The autotune writes a new ratio 60 times a second: here a glide from 1 up to 1.5 over
    // two seconds, then two seconds held.
    PitchShifter shifter;
    shifter.Prepare(kRate, kBlock, 1);
    const int frame = 735;
    std::vector<float> buffer = Sine(220, 4 * 44100);
    const int glideFrames = 2 * 44100 / frame;
    for (int start = 0, n = 0; start < static_cast<int>(buffer.size()); start += frame, ++n) {
        const float ratio = 1.0f + 0.5f * std::min(1.0f, static_cast<float>(n) / glideFrames);
        shifter.SetParam("autoPitch", ratio);
        shifter.Process(buffer.data() + start, std::min(frame, static_cast<int>(buffer.size()) - start), 1);
    }
    // A 330 Hz sine of amplitude 0.5 moves at most 0.0235 a sample; a click moves far more.
    const float natural = static_cast<float>(0.5 * 2 * std::numbers::pi * 330 / kRate);
    EXPECT_LT(MaxStep(buffer, 0, buffer.size()), 1.3f * natural);
    // Half-way through the glide the pitch is about half-way up (within the latency).
    const double middle = PeakFrequency(buffer, 44100 - 4096, 8192, 220, 340);
    EXPECT_NEAR(middle, 220 * 1.25, 12.0);
    EXPECT_NEAR(Cents(PeakFrequency(buffer, 3 * 44100 - 16384, 32768, 300, 360), 330), 0.0, 2.0);
}

TEST(PitchShifter, StereoChannelsAreShiftedAlikeAndMonoWorksInAStereoUnit) {
    const std::vector<float> stereo = Shift(Sine(300, 44100, 0.5f, 2), 1.2f, 4096, 4, 2);
    EXPECT_EQ(Channel(stereo, 2, 0), Channel(stereo, 2, 1));
    // Mono fed to a unit prepared for stereo gives the same as a mono unit.
    PitchShifter shifter;
    shifter.SetParam("autoPitch", 1.2f);
    shifter.Prepare(kRate, kBlock, 2);
    std::vector<float> mono = Sine(300, 44100);
    RunBlocks(shifter, mono, 1);
    EXPECT_EQ(mono, Channel(stereo, 2, 0));
}

TEST(PitchShifter, APannedMonoSoundComesOutShiftedAsEachSideWouldBeAlone) {
    // Both sides carry the same sound at different gains; the stereo unit shifts one side and
    // scales it for the other, which must sound exactly like shifting each side on its own.
    const std::vector<float> tone = Sine(330, 44100);
    std::vector<float> left = tone, right = tone, stereo(2 * tone.size());
    for (std::size_t i = 0; i < tone.size(); ++i) {
        left[i] *= 0.7f;
        right[i] *= 0.4f;
        stereo[2 * i] = left[i];
        stereo[2 * i + 1] = right[i];
    }
    const std::vector<float> shifted = Shift(stereo, 1.3f, 2048, 4, 2);
    const std::vector<float> leftAlone = Shift(left, 1.3f, 2048, 4, 1);
    const std::vector<float> rightAlone = Shift(right, 1.3f, 2048, 4, 1);
    const std::vector<float> l = Channel(shifted, 2, 0), r = Channel(shifted, 2, 1);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        ASSERT_NEAR(l[i], leftAlone[i], 1e-5f) << i;
        ASSERT_NEAR(r[i], rightAlone[i], 1e-5f) << i;
    }
}

TEST(PitchShifter, BackAtRatioOneItStepsOutAndPassesTheInputUntouched) {
    PitchShifter shifter;
    shifter.SetParam("autoPitch", 1.5f);
    shifter.Prepare(kRate, kBlock, 1);
    std::vector<float> warm = Noise(44100, 2);
    RunBlocks(shifter, warm, 1);
    ASSERT_TRUE(shifter.Core().Running());
    shifter.SetParam("autoPitch", 1.0f);
    std::vector<float> settle = Noise(22050, 3);
    RunBlocks(shifter, settle, 1);
    EXPECT_FALSE(shifter.Core().Running());
    std::vector<float> in = Noise(44100, 4);
    std::vector<float> out = in;
    RunBlocks(shifter, out, 1);
    EXPECT_EQ(out, in);
}

TEST(PitchShifter, AnalysisSizeIsAPowerOfTwoAndOverlapAWholeNumber) {
    struct Case {
        const char* name;
        float set;
        float expected;
    };
    PitchShifter shifter;
    for (const Case& c : {Case{"autoFFT", 3000, 4096}, Case{"autoFFT", 2800, 2048}, Case{"autoFFT", 100, 256},
                          Case{"autoFFT", 100000, 8192}, Case{"autoFFT", 1024, 1024}, Case{"autoOverlap", 2.6f, 3},
                          Case{"autoOverlap", 0, 1}, Case{"autoOverlap", 64, 32}, Case{"autoPitch", 3, 2},
                          Case{"autoPitch", 0.1f, 0.5f}}) {
        ASSERT_TRUE(shifter.SetParam(c.name, c.set));
        EXPECT_EQ(shifter.GetParam(c.name), c.expected) << c.name << " " << c.set;
    }
}
