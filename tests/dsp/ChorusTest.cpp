// The chorus against a plain sample-by-sample form of the same sound, and its oscillator
// against the exact sine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "DspTestUtil.h"
#include "engine/dsp/Dsp.h"

using namespace engine;
using namespace dsptest;

namespace {

// Runs the chorus in blocks and a plain per-sample model over the same seeded noise, and compares
// the two within a small tolerance. Runs of the chorus itself must agree to the bit for every
// block size, also when the delay moves or the wet taps go and come back. The rate changes at the
// same halfway frame on both sides, or the comparison would mean nothing. A last test holds the
// oscillator used by the model against the standard sine and cosine.
struct ChorusCase {
    std::string name;
    ChorusSettings settings;
    float laterRate;  // the rate from halfway on
};

std::vector<ChorusCase> ChorusCases() {
    ChorusSettings light;
    light.wetMix1 = 0.4f;
    light.wetMix2 = 0.4f;
    ChorusSettings wild = light;
    // Depth 1 sweeps the 100 ms delay between nothing and 200 ms, which touches both limits of the
    // model's tap clamp.
    wild.depth = 1;
    wild.delay = 100;
    wild.rate = 20;
    wild.feedback = -0.8f;
    ChorusSettings shortRinging = light;
    shortRinging.depth = 0.5f;
    // 3 ms at half depth puts the taps about 66 to 198 samples back, so in a block of 512 they
    // read samples written in that same block.
    shortRinging.delay = 3;
    shortRinging.rate = 5;
    shortRinging.feedback = 0.95f;
    shortRinging.dryMix = 0.3f;
    return {{"light", light, 2.5f}, {"full depth at 20 Hz", wild, 13}, {"short and ringing", shortRinging, 0}};
}

void Apply(EffectUnit& unit, const ChorusSettings& s) {
    const std::pair<const char*, float> values[] = {
        {"chorusWetMix1", s.wetMix1}, {"chorusWetMix2", s.wetMix2}, {"chorusDryMix", s.dryMix},
        {"chorusDepth", s.depth},     {"chorusDelay", s.delay},     {"chorusRate", s.rate},
        {"chorusFeedback", s.feedback},
    };
    // A fatal assertion needs a function that returns void, and it leaves only this function, not
    // the caller.
    for (const auto& [name, value] : values) ASSERT_TRUE(unit.SetParam(name, value)) << name;
}

// Stereo noise through a fresh chorus in blocks of `block` frames, the rate moving halfway
// (and the delay too, if asked, which crossfades sample by sample; or, if asked, the wet taps
// taken out a quarter later and brought back after another quarter).
std::vector<float> RunChorus(const ChorusCase& c, int frames, int block, bool moveDelay = false, bool bypass = false) {
    Chorus chorus;
    Apply(chorus, c.settings);
    chorus.Prepare(kRate, 1024, 2);
    std::vector<float> buffer = Noise(2 * frames, 21);
    // The buffer holds 2 * frames samples, so its first `frames` samples are half of the stereo
    // frames. `frames` must be even, or the cut would part a left sample from its right one.
    std::vector<float> first(buffer.begin(), buffer.begin() + frames);
    std::vector<float> second(buffer.begin() + frames, buffer.end());
    // Each half has its own call, whose last block is cut short, so the change falls on the same
    // frame for every block size. With 66150 frames a half, blocks of 512 end in one of 102.
    RunBlocks(chorus, first, 2, block);
    chorus.SetParam("chorusRate", c.laterRate);
    if (moveDelay) chorus.SetParam("chorusDelay", c.settings.delay * 0.7f);
    if (bypass) {
        // Quarters of the second half, each run from a block boundary of its own.
        std::vector<std::vector<float>> quarters(4);
        const int half = static_cast<int>(second.size()) / 2;  // frames in the second half
        for (int q = 0; q < 4; ++q) {
            // Both ends come from the same formula, so the quarters meet without a gap although
            // 66150 does not divide by 4: they start at frames 0, 16537, 33075 and 49612.
            quarters[q].assign(second.begin() + 2 * (q * half / 4), second.begin() + 2 * ((q + 1) * half / 4));
            if (q == 1) {
                chorus.SetParam("chorusWetMix1", 0);
                chorus.SetParam("chorusWetMix2", 0);
                chorus.SetParam("chorusDryMix", 1);
            }
            // This sets every parameter again, so the rate also goes back from `laterRate` to that
            // of the first half.
            if (q == 3) Apply(chorus, c.settings);
            RunBlocks(chorus, quarters[q], 2, block);
        }
        second.clear();
        for (const std::vector<float>& q : quarters) second.insert(second.end(), q.begin(), q.end());
    } else {
        RunBlocks(chorus, second, 2, block);
    }
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The chorus written plainly: per sample, one oscillator step, two interpolated taps per channel
// (swapped on the right), shared feedback that loses 3 % a pass, through the limit.
std::vector<float> ReferenceChorus(const ChorusCase& c, int frames) {
    // The same length and seed as in RunChorus, so both start from identical noise.
    std::vector<float> io = Noise(2 * frames, 21);
    std::vector<std::vector<float>> lines(2);
    const auto longest = static_cast<float>(SecondsToSamples(0.2, kRate));
    const ChorusSettings& s = c.settings;
    const float delay = s.delay * static_cast<float>(kRate / 1000.0);
    // Halved because the sum of two taps is fed back: 0.95 becomes about 0.46 for each.
    const float feedback = s.feedback * 0.97f * 0.5f;
    QuadratureLfo lfo;
    lfo.Restart();
    for (int i = 0; i < frames; ++i) {
        if (i == 0 || i == frames / 2) lfo.SetRate(i == 0 ? s.rate : c.laterRate, kRate);
        lfo.Step();
        const float sweeps[2] = {lfo.Sin(), lfo.Cos()};
        for (int ch = 0; ch < 2; ++ch) {
            std::vector<float>& line = lines[static_cast<std::size_t>(ch)];
            // Reads d samples back, where 1 is the sample of the frame before, as the current one
            // is added only after the taps. Anything before the start is silence.
            auto read = [&](int d) { return d <= static_cast<int>(line.size()) ? line[line.size() - d] : 0.0f; };
            auto tap = [&](float sweep) {
                // The lower limit keeps `read` from being asked for 0 samples back, which would
                // index past the end of the line.
                const float at = std::clamp(delay * (1.0f + s.depth * sweep), 1.0f, longest);
                const int whole = static_cast<int>(at);
                const float a = read(whole);
                // At 66.15 samples back this takes 0.85 of the sample 66 back and 0.15 of the one
                // 67 back.
                return a + (read(whole + 1) - a) * (at - static_cast<float>(whole));
            };
            const float t1 = tap(sweeps[ch]);
            const float t2 = tap(sweeps[1 - ch]);
            float& v = io[static_cast<std::size_t>(2 * i + ch)];
            // `v` refers to the sample in `io`, so the line has to take the dry input before the
            // next statement overwrites it with the mix.
            line.push_back(FlushDenormal(LimitFeedback(v + feedback * (t1 + t2))));
            v = s.dryMix * v + s.wetMix1 * t1 + s.wetMix2 * t2;
        }
    }
    return io;
}

}  // namespace

TEST(Chorus, MatchesThePlainSampleBySampleFormWhateverTheBlockSize) {
    constexpr int kFrames = 3 * 44100;
    for (const ChorusCase& c : ChorusCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<float> reference = ReferenceChorus(c, kFrames);
        const std::vector<float> ours = RunChorus(c, kFrames, 512);
        ASSERT_EQ(ours.size(), reference.size());
        double worst = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::fabs(double{ours[i]} - reference[i]));
        EXPECT_LT(worst, 1e-5);
        const std::vector<float> moved = RunChorus(c, kFrames, 512, true);
        const std::vector<float> bypassed = RunChorus(c, kFrames, 512, false, true);
        // Apart from 1, none of these sizes divides the 66150 frames of a half, so those runs also
        // end on short blocks.
        for (int block : {1, 37, 100, 64}) {
            EXPECT_EQ(RunChorus(c, kFrames, block), ours) << "blocks of " << block;
            EXPECT_EQ(RunChorus(c, kFrames, block, true), moved) << "blocks of " << block << ", delay moved";
            EXPECT_EQ(RunChorus(c, kFrames, block, false, true), bypassed) << "blocks of " << block << ", bypassed and back";
        }
    }
}

TEST(QuadratureLfo, FollowsTheExactSineAndKeepsItsPhaseThroughRateChangesAndRestarts) {
    QuadratureLfo lfo;
    lfo.Restart();
    double phase = 0;
    double worst = 0;
    float sines[97];
    float cosines[97];
    const float rates[] = {0.8f, 20, 0.05f, 7.3f, 0};
    int sizes = 0;
    for (int round = 0; round < 2; ++round) {
        for (float rate : rates) {
            lfo.SetRate(rate, kRate);
            // 2 pi is rounded to float first, so that the exact phase turns by that same constant.
            // The rounding is about 1.7e-7 a turn, and over the 84 or so turns of a round it would
            // add up to 1.5e-5, a good part of the tolerance.
            const double step = static_cast<double>(static_cast<float>(2.0 * std::numbers::pi)) * rate / kRate;
            for (int done = 0; done < 3 * 44100;) {
                // 37 and 97 share no factor, so 97 chunks in a row take each length from 1 to 97
                // once: 1, 38, 75, 15 and so on. The arrays hold just the longest.
                const int n = 1 + (sizes++ * 37) % 97;  // chunks of every size, starting anywhere in a group
                lfo.Fill(sines, cosines, n);
                for (int i = 0; i < n; ++i) {
                    phase += step;
                    worst = std::max({worst, std::fabs(sines[i] - std::sin(phase)), std::fabs(cosines[i] - std::cos(phase))});
                }
                // A single step between two fills must carry on from the last filled sample, and
                // the next fill from this step.
                lfo.Step();
                phase += step;
                worst = std::max({worst, std::fabs(lfo.Sin() - std::sin(phase)), std::fabs(lfo.Cos() - std::cos(phase))});
                done += n + 1;
            }
        }
        // The second round starts from phase 0 again, and as `sizes` runs on, its chunks fall
        // differently.
        lfo.Restart();
        phase = 0;
    }
    EXPECT_LT(worst, 5e-5);
}
