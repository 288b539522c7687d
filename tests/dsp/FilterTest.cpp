// The low-pass and high-pass filters: the response at and beyond the cutoff, resonance, and
// silence that stays clean.
#include <gtest/gtest.h>

#include <memory>

#include "DspTestUtil.h"
#include "engine/dsp/Filters.h"
#include "engine/dsp/IIRFilter.h"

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

// The pitch tracker's bands: one high-pass shared by two filters, in one pass whose lanes must
// give what the three filters give one after another, through sound and its decay to silence.
TEST(IIRFilter, ASplitPassGivesWhatTheThreeFiltersGiveOneAfterAnother) {
    using Type = IIRFilter::FilterType;
    for (const auto& [firstOrder, order] : {std::pair{5, 5}, std::pair{8, 8}, std::pair{5, 3}}) {
        SCOPED_TRACE(std::to_string(firstOrder) + ", " + std::to_string(order));
        auto design = [&](IIRFilter f[3]) {
            f[0].Design(Type::HP, firstOrder, 80, kRate);
            f[1].Design(Type::LP, order, 900, kRate);
            f[2].Design(Type::LP, order, 4000, kRate);
        };
        IIRFilter one[3], split[3];
        design(one);
        design(split);
        std::vector<float> in = Noise(6000);
        in.resize(in.size() + 60000, 0.0f);
        std::vector<float> lo(in.size()), hi(in.size()), splitLo(in.size()), splitHi(in.size()), shared(in.size());
        // Blocks of 1, 7 and 300 samples, then of 2048 to the end.
        const int sizes[] = {1, 7, 300};
        for (std::size_t at = 0, block = 0; at < in.size(); ++block) {
            const int n = static_cast<int>(std::min<std::size_t>(block < 3 ? sizes[block] : 2048, in.size() - at));
            one[0].FilterBuffer(in.data() + at, shared.data() + at, n);
            one[1].FilterBuffer(shared.data() + at, lo.data() + at, n);
            one[2].FilterBuffer(shared.data() + at, hi.data() + at, n);
            IIRFilter::FilterSplit(split[0], split[1], split[2], in.data() + at, splitLo.data() + at,
                                   splitHi.data() + at, n);
            at += static_cast<std::size_t>(n);
        }
        EXPECT_EQ(splitLo, lo);
        EXPECT_EQ(splitHi, hi);
    }
}
