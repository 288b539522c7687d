// The flanger against a plain sample-by-sample form of the same sound, at any block size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "DspTestUtil.h"
#include "engine/dsp/Dsp.h"

using namespace engine;
using namespace dsptest;

namespace {

struct FlangerCase {
    std::string name;
    FlangerSettings settings;
    FlangerSettings later;  // from halfway on
    double rate = kRate;
    int channels = 2;
    float loudness = 0.5f;  // peak of the noise fed in
};

std::vector<FlangerCase> FlangerCases() {
    FlangerSettings gentle;
    gentle.wetMix = 0.5f;
    gentle.depth = 0.6f;
    gentle.rate = 0.3f;
    FlangerSettings faster = gentle;
    faster.wetMix = 0.8f;
    faster.depth = 0.2f;
    faster.rate = 2;
    FlangerSettings wild;
    wild.wetMix = 1;
    wild.dryMix = 0.5f;
    wild.depth = 1;
    wild.rate = 20;
    FlangerSettings wildSlower = wild;
    wildSlower.rate = 7;
    // The shortest delay, held: every tap reaches back exactly the minimum.
    FlangerSettings shortest;
    shortest.wetMix = 0.7f;
    FlangerSettings shortestSwept = shortest;
    shortestSwept.rate = 20;
    return {
        {"gentle sweep", gentle, faster},
        {"full depth at 20 Hz", wild, wildSlower},
        {"shortest delay", shortest, shortestSwept},
        {"loud enough for the feedback limit", wild, faster, kRate, 2, 0.95f},
        {"mono", gentle, wild, kRate, 1},
        {"three channels", wild, gentle, kRate, 3},
        // A delay of four samples and less: pieces far shorter than a chunk.
        {"8 kHz", wild, shortestSwept, 8000, 2},
    };
}

void Apply(EffectUnit& unit, const FlangerSettings& s) {
    const std::pair<const char*, float> values[] = {
        {"flangeWetMix", s.wetMix}, {"flangeDryMix", s.dryMix}, {"flangeDepth", s.depth}, {"flangeRate", s.rate}};
    for (const auto& [name, value] : values) ASSERT_TRUE(unit.SetParam(name, value)) << name;
}

std::vector<float> Input(const FlangerCase& c, int frames) { return Noise(c.channels * frames, 31, c.loudness); }

// Noise through a fresh flanger in blocks of `block` frames, the settings changing halfway (and,
// if asked, the wet sound taken out a quarter later and brought back after another quarter).
std::vector<float> RunFlanger(const FlangerCase& c, int frames, int block, bool bypass = false) {
    Flanger flanger;
    Apply(flanger, c.settings);
    flanger.Prepare(c.rate, 1024, c.channels);
    std::vector<float> buffer = Input(c, frames);
    const int half = frames / 2;
    for (int start = 0; start < frames;) {
        if (start == half) Apply(flanger, c.later);
        if (bypass && start == half + frames / 4) flanger.SetParam("flangeWetMix", 0);
        if (bypass && start == half + frames / 8 * 3) flanger.SetParam("flangeWetMix", c.later.wetMix);
        int n = std::min(block, frames - start);
        for (int at : {half, half + frames / 4, half + frames / 8 * 3}) {
            if (at > start) n = std::min(n, at - start);
        }
        flanger.Process(buffer.data() + static_cast<std::ptrdiff_t>(start) * c.channels, n, c.channels);
        start += n;
    }
    return buffer;
}

// The flanger written plainly: per sample, the levels' ramps, one oscillator step, and for each
// channel one interpolated tap (odd channels a quarter turn later), half of it fed back
// through the limit.
std::vector<float> ReferenceFlanger(const FlangerCase& c, int frames) {
    std::vector<float> io = Input(c, frames);
    std::vector<std::vector<float>> lines(static_cast<std::size_t>(c.channels));
    const float minDelay = static_cast<float>(0.0005 * c.rate);
    const float sweep = static_cast<float>(0.007 * c.rate);
    Ramp wet, dry, depth;
    for (Ramp* r : {&wet, &dry, &depth}) r->SetLength(SecondsToSamples(kRampSeconds, c.rate));
    wet.Jump(c.settings.wetMix);
    dry.Jump(c.settings.dryMix);
    depth.Jump(c.settings.depth);
    QuadratureLfo lfo;
    lfo.Restart();
    lfo.SetRate(c.settings.rate, c.rate);
    for (int i = 0; i < frames; ++i) {
        if (i == frames / 2) {
            wet.SetTarget(c.later.wetMix);
            dry.SetTarget(c.later.dryMix);
            depth.SetTarget(c.later.depth);
            lfo.SetRate(c.later.rate, c.rate);
        }
        const float w = wet.Next();
        const float d = dry.Next();
        const float sweepDepth = depth.Next();
        lfo.Step();
        for (int ch = 0; ch < c.channels; ++ch) {
            std::vector<float>& line = lines[static_cast<std::size_t>(ch)];
            auto read = [&](int back) { return back <= static_cast<int>(line.size()) ? line[line.size() - back] : 0.0f; };
            const float phase = (ch & 1) != 0 ? lfo.Sin() : lfo.Cos();
            const float at = std::max(1.0f, minDelay + sweepDepth * sweep * (0.5f - 0.5f * phase));
            const int whole = static_cast<int>(at);
            const float a = read(whole);
            const float tap = a + (read(whole + 1) - a) * (at - static_cast<float>(whole));
            float& v = io[static_cast<std::size_t>(i * c.channels + ch)];
            line.push_back(FlushDenormal(LimitFeedback(v + 0.5f * tap)));
            v = d * v + w * tap;
        }
    }
    return io;
}

}  // namespace

TEST(Flanger, MatchesThePlainSampleBySampleFormWhateverTheBlockSize) {
    for (const FlangerCase& c : FlangerCases()) {
        SCOPED_TRACE(c.name);
        const int frames = 2 * static_cast<int>(c.rate);
        const std::vector<float> reference = ReferenceFlanger(c, frames);
        const std::vector<float> ours = RunFlanger(c, frames, 512);
        ASSERT_EQ(ours.size(), reference.size());
        double worst = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::fabs(double{ours[i]} - reference[i]));
        EXPECT_LT(worst, 1e-6);
        EXPECT_GT(Rms(ours), 0.1);
        const std::vector<float> bypassed = RunFlanger(c, frames, 512, true);
        for (int block : {1, 3, 21, 22, 37, 128, 200}) {
            EXPECT_EQ(RunFlanger(c, frames, block), ours) << "blocks of " << block;
            EXPECT_EQ(RunFlanger(c, frames, block, true), bypassed) << "blocks of " << block << ", bypassed and back";
        }
    }
}
