// The low-pass and high-pass filters: the response at and beyond the cutoff, resonance, and
// silence that stays clean.
#include <gtest/gtest.h>

#include <memory>

#include "DspTestUtil.h"
#include "engine/dsp/Filters.h"

using namespace engine;
using namespace dsptest;

namespace {

// Steady-state gain in dB of `unit` for a tone at `hz` (the first half second is left out).
double GainDb(EffectUnit& unit, double hz) {
    unit.Reset();
    const int frames = static_cast<int>(kRate);
    std::vector<float> in = Sine(hz, frames);
    std::vector<float> out = in;
    RunBlocks(unit, out, 1);
    return Db(Rms(out, frames / 2) / Rms(in, frames / 2));
}

std::unique_ptr<EffectUnit> Filter(bool lowPass, float cutoff, float resonance = 1) {
    std::unique_ptr<EffectUnit> f;
    if (lowPass) {
        f = std::make_unique<LowPass>();
        f->SetParam("lowpassCutoffFreq", cutoff);
        f->SetParam("lowpassResonance", resonance);
    } else {
        f = std::make_unique<HighPass>();
        f->SetParam("highpassCutoffFreq", cutoff);
        f->SetParam("highpassResonance", resonance);
    }
    f->Prepare(kRate, kBlock, 1);
    return f;
}

}  // namespace

TEST(Filters, AtResonanceOneTheCutoffIsThreeDecibelsDownAndTwoOctavesOnIsTwentyDown) {
    struct Case {
        bool lowPass;
        float cutoff;
        double beyond;  // two octaves into the stop band
        double pass;    // well inside the pass band
    };
    for (const Case& c : {Case{true, 1000, 4000, 125}, Case{true, 5000, 20000, 625}, Case{true, 200, 800, 25},
                          Case{false, 1000, 250, 8000}, Case{false, 200, 50, 1600}, Case{false, 8000, 2000, 19000}}) {
        std::unique_ptr<EffectUnit> f = Filter(c.lowPass, c.cutoff);
        EXPECT_NEAR(GainDb(*f, c.cutoff), -3.0, 0.5) << (c.lowPass ? "low" : "high") << "-pass at " << c.cutoff;
        EXPECT_LE(GainDb(*f, c.beyond), -20.0) << (c.lowPass ? "low" : "high") << "-pass at " << c.cutoff;
        // Well inside the pass band the tone is untouched.
        EXPECT_NEAR(GainDb(*f, c.pass), 0.0, 0.3);
    }
}

TEST(Filters, ResonanceTenPeaksAboutSeventeenDecibelsAtTheCutoff) {
    for (bool lowPass : {true, false}) {
        std::unique_ptr<EffectUnit> f = Filter(lowPass, 1000, 10);
        // Q = 7.07: the gain at the cutoff is Q itself.
        EXPECT_NEAR(GainDb(*f, 1000), 17.0, 0.5) << (lowPass ? "low" : "high");
    }
}

TEST(Filters, ARingingFilterDecaysToExactSilenceWithoutSubnormalNumbers) {
    for (bool lowPass : {true, false}) {
        std::unique_ptr<EffectUnit> f = Filter(lowPass, 30, 10);
        std::vector<float> buffer(static_cast<std::size_t>(kRate) * 20, 0.0f);
        buffer[0] = 1.0f;
        RunBlocks(*f, buffer, 1);
        int subnormal = 0;
        for (float v : buffer) subnormal += std::fpclassify(v) == FP_SUBNORMAL;
        EXPECT_EQ(subnormal, 0);
        EXPECT_EQ(buffer.back(), 0.0f);
    }
}
