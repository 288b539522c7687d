// The environmental reverb and its presets.
#include <gtest/gtest.h>

#include <cmath>

#include "DspTestUtil.h"
#include "engine/dsp/Reverb.h"
#include "engine/dsp/ReverbPresets.h"

using namespace engine;
using namespace dsptest;

namespace {

// The wet impulse response of a preset (direct sound removed), `seconds` long, left channel.
std::vector<float> ImpulseResponse(int preset, double seconds, int channels = 2) {
    Reverb reverb;
    EXPECT_TRUE(ApplyReverbPreset(reverb, preset));
    // Set after the preset, so this value stands whatever the preset applied; what remains in the
    // output is the room alone.
    reverb.SetParam("reverbDryLevel", -10000);
    reverb.Prepare(kRate, kBlock, channels);
    // The cast truncates the frame count before it is multiplied by the channels, so the buffer
    // holds whole frames: 1.0 s of stereo at 44100 Hz is 88200 samples.
    std::vector<float> buffer(static_cast<std::size_t>(seconds * kRate) * channels, 0.0f);
    for (int c = 0; c < channels; ++c) buffer[c] = 1.0f;
    RunBlocks(reverb, buffer, channels);
    // The result is still interleaved when there are two channels, so callers pass it through
    // Channel to get one side. With one channel it can be used as it is.
    return buffer;
}

// Finds the position of `name` in kReverbParamNames and reads the same position in the preset's
// values, so the two arrays must keep the same order. An unknown name gives 0 without failing the
// test, and `preset` is used as an index unchecked.
float PresetValue(int preset, std::string_view name) {
    for (std::size_t i = 0; i < kReverbParamNames.size(); ++i) {
        if (kReverbParamNames[i] == name) return ReverbPresets()[static_cast<std::size_t>(preset)].values[i];
    }
    return 0;
}

}  // namespace

TEST(Reverb, PresetZeroIsADryPassAlsoAfterARoomWasPlaying) {
    Reverb reverb;
    ASSERT_TRUE(ApplyReverbPreset(reverb, 8));
    reverb.Prepare(kRate, kBlock, 2);
    std::vector<float> hall = Noise(2 * 44100, 8);
    RunBlocks(reverb, hall, 2);
    // The preset changes on a running unit with no new Prepare, so the room's tail is still inside
    // when the dry preset arrives.
    ASSERT_TRUE(ApplyReverbPreset(reverb, 0));
    // A tenth of a second (4410 stereo frames) is played and thrown away, which gives the change
    // time to finish before the comparison starts.
    std::vector<float> settle = Noise(2 * 4410, 9);
    RunBlocks(reverb, settle, 2);
    std::vector<float> in = Noise(2 * 44100, 10);
    std::vector<float> out = in;
    RunBlocks(reverb, out, 2);
    // Compares every sample exactly, so even a rounding error or a faint remainder of the old tail
    // would fail.
    EXPECT_EQ(out, in);
}

TEST(Reverb, MeasuredDecayTimeIsTheDecayTimeOfThePresetWithinAQuarter) {
    // From the padded cell to the hangar, and a room whose highs outlast its lows.
    for (int preset : {2, 3, 6, 10, 11, 21}) {
        const float decay = PresetValue(preset, "reverbDecayTime");
        // The response is rendered somewhat longer than the decay it has to show. For a decay of
        // 0.17 s that is 1.3 * 0.17 + 0.3, about 0.52 s.
        const std::vector<float> ir = Channel(ImpulseResponse(preset, 1.3 * decay + 0.3), 2, 0);
        EXPECT_NEAR(DecayTime(ir, 500), decay, 0.25 * decay) << ReverbPresets()[preset].name;
    }
}

TEST(Reverb, HighFrequenciesDecayFasterOrSlowerByTheHFRatio) {
    // The ratio of the decay times at the high reference (5 kHz) and low down (500 Hz).
    for (int preset : {4, 8, 14, 21}) {
        const float ratio = PresetValue(preset, "reverbDecayHFRatio");
        const float decay = PresetValue(preset, "reverbDecayTime");
        // A ratio below 1 lengthens the render: 0.5 doubles the part that depends on the decay,
        // while a ratio of 1 or more leaves it at 1.3 times the decay.
        const std::vector<float> ir = Channel(ImpulseResponse(preset, 1.3 * decay / std::min(ratio, 1.0f) + 0.3), 2, 0);
        const double measured = DecayTime(ir, 5000, 4) / DecayTime(ir, 500);
        // The tolerance scales with the ratio, so a ratio of 0.5 accepts 0.4 to 0.6.
        EXPECT_NEAR(measured, ratio, 0.2 * ratio) << ReverbPresets()[preset].name;
    }
}

TEST(Reverb, RoomHFAndRoomLFDarkenOrThinTheRoomAtTheirReferences) {
    struct Case {
        const char* name;
        float mb;
        double lowChangeDb;   // in the band at 150 Hz
        double highChangeDb;  // and at 8 kHz
    };
    // The parameters count in hundredths of a decibel, so -2000 is expected to lower its band by
    // 20 dB while the other band stays where it was.
    for (const Case& c : {Case{"reverbRoomHF", -2000, 0, -20}, Case{"reverbRoomLF", -1000, -10, 0}}) {
        // Renders the same noise through a fresh reverb and returns the levels at 150 Hz and 8
        // kHz. As the seed is fixed, two calls differ only in the parameter under test.
        auto bands = [&](float mb) {
            Reverb reverb;
            ApplyReverbPreset(reverb, 13);
            reverb.SetParam("reverbDryLevel", -10000);
            // Written after the preset, so bands(0) measures a true zero setting and not the
            // preset's own value.
            reverb.SetParam(c.name, mb);
            reverb.Prepare(kRate, kBlock, 1);
            std::vector<float> buffer = Noise(2 * 44100, 21);
            RunBlocks(reverb, buffer, 1);
            auto band = [&](double hz) {
                const BiquadCoefficients k = DesignBiquad(FilterKind::BandPass, kRate, hz, 4);
                BiquadState s;
                std::vector<float> y(buffer.size());
                for (std::size_t i = 0; i < buffer.size(); ++i) y[i] = s.Run(k, buffer[i]);
                // Only the second half of the two seconds is measured, which leaves out the
                // build-up of the room.
                return Rms(y, 44100);
            };
            return std::pair{band(150), band(8000)};
        };
        const auto [low0, high0] = bands(0);
        const auto [low1, high1] = bands(c.mb);
        EXPECT_NEAR(Db(low1 / low0), c.lowChangeDb, 2.5) << c.name;
        EXPECT_NEAR(Db(high1 / high0), c.highChangeDb, 2.5) << c.name;
    }
}

TEST(Reverb, ReflectionsAndTailArriveAfterTheirDelays) {
    struct Case {
        float reflections, reverb, reflectDelay, reverbDelay, diffusion;
        double onsetSeconds;
    };
    // Each case turns one part down to -10000 and listens for the other. Reflections start after
    // reflectDelay alone, but the tail starts after both delays: 0.1 + 0.1 gives the expected 0.2
    // s.
    for (const Case& c : {Case{0, -10000, 0.1f, 0.01f, 100, 0.1}, Case{0, -10000, 0.25f, 0.01f, 100, 0.25},
                          Case{-10000, 0, 0.1f, 0.1f, 0, 0.2}, Case{-10000, 0, 0.05f, 0.05f, 100, 0.1}}) {
        Reverb reverb;
        ApplyReverbPreset(reverb, 13);
        reverb.SetParam("reverbDryLevel", -10000);
        reverb.SetParam("reverbRoom", 0);
        reverb.SetParam("reverbRoomHF", 0);
        reverb.SetParam("reverbReflections", c.reflections);
        reverb.SetParam("reverbReverb", c.reverb);
        reverb.SetParam("reverbReflectDelay", c.reflectDelay);
        reverb.SetParam("reverbDelay", c.reverbDelay);
        reverb.SetParam("reverbDiffusion", c.diffusion);
        reverb.Prepare(kRate, kBlock, 2);
        std::vector<float> buffer(2 * 44100, 0.0f);
        buffer[0] = buffer[1] = 1.0f;
        RunBlocks(reverb, buffer, 2);
        // Counts interleaved samples, hence the division by 2 below. If nothing is ever heard it
        // ends at the buffer's size, which reads as 1 s and matches no case.
        std::size_t first = 0;
        while (first < buffer.size() && std::fabs(buffer[first]) < 1e-6f) ++first;
        // Reflections start on the sample; the tail's start is spread over the diffusers.
        const double tolerance = c.reverb > -10000 ? 0.006 : 0.0;
        // The 1e-9 only absorbs rounding in the float delays. One sample lasts about 23
        // microseconds, so reflections that come a single sample off still fail.
        EXPECT_NEAR(static_cast<double>(first / 2) / kRate, c.onsetSeconds, tolerance + 1e-9)
            << c.reflectDelay << " " << c.reverbDelay;
    }
}

TEST(Reverb, TheTwoSidesAreUncorrelatedAndMonoWorks) {
    const std::vector<float> stereo = ImpulseResponse(13, 1.0);
    const std::vector<float> left = Channel(stereo, 2, 0), right = Channel(stereo, 2, 1);
    double lr = 0, ll = 0, rr = 0;
    // Starts 0.1 s in, so the beginning of the response does not count towards the correlation.
    for (std::size_t i = 4410; i < left.size(); ++i) {
        lr += static_cast<double>(left[i]) * right[i];
        ll += static_cast<double>(left[i]) * left[i];
        rr += static_cast<double>(right[i]) * right[i];
    }
    // Dividing by the energy of both sides makes the figure independent of loudness: 1 is the same
    // signal, -1 its inverse, 0 unrelated. The absolute value catches both extremes.
    EXPECT_LT(std::fabs(lr / std::sqrt(ll * rr)), 0.2);
    // A mono unit gives the left side of the stereo one.
    EXPECT_EQ(ImpulseResponse(13, 1.0, 1), left);
}

TEST(Reverb, EveryPresetAndTheExtremeSettingsStayBounded) {
    auto loudest = [](Reverb& reverb) {
        reverb.Prepare(kRate, kBlock, 2);
        // Two seconds of stereo, with the second one silenced below, so the peak also covers the
        // tail after the input stops.
        std::vector<float> buffer = Noise(2 * 2 * 44100, 31);
        std::fill(buffer.begin() + 2 * 44100, buffer.end(), 0.0f);
        RunBlocks(reverb, buffer, 2);
        float m = 0;
        // A sample that is not finite counts as 1e9 and so breaks any limit used here. std::max(m,
        // NaN) would return m and hide it.
        for (float v : buffer) m = std::isfinite(v) ? std::max(m, std::fabs(v)) : 1e9f;
        return m;
    };
    // Starts at 1 because preset 0 is the dry pass, which has its own test.
    for (int preset = 1; preset < kReverbPresetCount; ++preset) {
        Reverb reverb;
        ApplyReverbPreset(reverb, preset);
        EXPECT_LT(loudest(reverb), 4.0f) << ReverbPresets()[preset].name;
    }
    Reverb extreme;
    for (const auto& [name, value] : std::vector<std::pair<const char*, float>>{
             {"reverbRoom", 0}, {"reverbRoomHF", 0}, {"reverbReflections", 1000}, {"reverbReverb", 2000},
             {"reverbDecayTime", 20}, {"reverbDecayHFRatio", 2}, {"reverbDiffusion", 100}, {"reverbDensity", 0}}) {
        extreme.SetParam(name, value);
    }
    // The tail is at +20 dB, a factor of ten in amplitude, and the limit is ten times the one for
    // the presets.
    EXPECT_LT(loudest(extreme), 40.0f);
}

// The tail's filters flush what falls under 1e-20; the chunked form keeps that off its inner
// chain and redoes a group of samples where it was needed, which only happens as a tail dies.
TEST(Reverb, ATailDiesToExactSilenceWithoutSubnormalNumbersWhateverTheBlockSize) {
    auto render = [](int block) {
        Reverb reverb;
        EXPECT_TRUE(ApplyReverbPreset(reverb, 2));  // Padded Cell: 0.17 s
        reverb.SetParam("reverbDryLevel", -10000);
        // Prepared for 1024 frames, more than either block size rendered below, so only the size
        // of the calls differs between the two runs.
        reverb.Prepare(kRate, 1024, 2);
        std::vector<float> buffer(static_cast<std::size_t>(4 * 44100) * 2, 0.0f);
        buffer[0] = buffer[1] = 1.0f;
        RunBlocks(reverb, buffer, 2, block);
        return buffer;
    };
    const std::vector<float> a = render(512);
    // The constant is the smallest normal float. Zero is exempt, since a tail that has ended is
    // meant to be exactly zero.
    for (float v : a) ASSERT_FALSE(v != 0.0f && std::fabs(v) < 1.17549435e-38f) << "a subnormal number";
    // Makes sure the room was heard in its first 0.1 s; a silent render would pass the other
    // checks.
    EXPECT_GT(Rms(a, 0, 2 * 4410), 1e-4);
    // A decay time is the time to fall by 60 dB, so at 0.17 s the level falls 400 dB, to 1e-20, in
    // a little over a second. The last of the four seconds must therefore be exactly zero.
    EXPECT_EQ(Rms(a, a.size() - 2 * 44100), 0.0);
    // 37 is odd, so its block borders fall at ever changing places within any group of samples,
    // and the result must still be the same to the bit.
    EXPECT_EQ(a, render(37));
}
