// Bad samples and extreme settings never break the sound: a NaN or an infinity is heard as
// silence and leaves nothing behind, an overflow starts the unit afresh, and no feedback loop
// grows without end at any setting.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "DspTestUtil.h"
#include "engine/dsp/Dsp.h"

using namespace engine;
using namespace dsptest;

namespace {

using Settings = std::vector<std::pair<std::string, float>>;

// A recipe for a unit rather than a unit: `make` builds a new one for each run, so no state passes
// from one run to the next. A preset of -1 means that no reverb preset is applied.
struct StatefulUnit {
    std::string name;
    std::function<std::unique_ptr<EffectUnit>()> make;
    Settings active;
    int preset = -1;
};

// A unit added to this list goes through the bad sample test with its settings. Entries that leave
// out the last field keep preset -1.
std::vector<StatefulUnit> StatefulUnits() {
    return {
        {"LowPass", [] { return std::make_unique<LowPass>(); }, {{"lowpassCutoffFreq", 2000}, {"lowpassResonance", 3}}},
        {"HighPass", [] { return std::make_unique<HighPass>(); }, {{"highpassCutoffFreq", 300}}},
        {"Flanger", [] { return std::make_unique<Flanger>(); }, {{"flangeWetMix", 0.5f}, {"flangeRate", 1}}},
        {"Echo", [] { return std::make_unique<Echo>(); }, {{"echoWetMix", 0.5f}, {"echoDelay", 50}, {"echoDecay", 0.7f}}},
        {"Chorus", [] { return std::make_unique<Chorus>(); }, {{"chorusWetMix1", 0.5f}, {"chorusFeedback", 0.5f}}},
        {"Reverb", [] { return std::make_unique<Reverb>(); }, {}, 8},
        {"PitchShifter", [] { return std::make_unique<PitchShifter>(); }, {{"autoPitch", 1.25f}}},
        {"ChannelStrip", [] { return std::make_unique<ChannelStrip>(); },
         {{"lowpassCutoffFreq", 3000}, {"flangeWetMix", 0.4f}, {"echoWetMix", 0.4f}, {"echoDecay", 0.5f},
          {"chorusWetMix1", 0.5f}},
         13},
    };
}

// Builds a unit ready to play: settings first, then the preset, then Prepare for stereo. Two calls
// with the same recipe give separate units set up alike, which the comparison of spoilt and clean
// sound relies on. The checks are EXPECT because ASSERT cannot be used in a function that returns
// a value.
std::unique_ptr<EffectUnit> Make(const StatefulUnit& u) {
    std::unique_ptr<EffectUnit> unit = u.make();
    for (const auto& [name, value] : u.active) EXPECT_TRUE(unit->SetParam(name, value)) << u.name << " " << name;
    if (u.preset >= 0) {
        EXPECT_TRUE(ApplyReverbPreset(*unit, u.preset));
    }
    unit->Prepare(kRate, kBlock, 2);
    return unit;
}

// Stops at the first NaN or infinity; an empty buffer passes.
bool AllFinite(const std::vector<float>& x) {
    for (float v : x) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

float Peak(const std::vector<float>& x) {
    float m = 0;
    for (float v : x) m = std::max(m, std::fabs(v));
    return m;
}

}  // namespace

TEST(BadSamples, ANaNOrInfinityInTheInputIsHeardAsSilenceAndLeavesNothingBehind) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    // Interleaved stereo puts the left channel at even indices, so 40000 is frame 20000, about
    // 0.45 s into the one second of noise.
    const std::size_t at = 2 * 20000;  // left channel, well into the sound
    for (const StatefulUnit& u : StatefulUnits()) {
        for (float value : bad) {
            std::vector<float> clean = Noise(2 * 44100, 21);
            // The sample is silenced before the copy is made, so the two buffers differ in this
            // one place only.
            clean[at] = 0.0f;
            std::vector<float> spoilt = clean;
            spoilt[at] = value;
            std::unique_ptr<EffectUnit> reference = Make(u);
            std::unique_ptr<EffectUnit> unit = Make(u);
            // RunBlocks works in place: from here on `clean` holds the reference output, no longer
            // the input.
            RunBlocks(*reference, clean, 2);
            RunBlocks(*unit, spoilt, 2);
            // Checked before the comparison so that a bad sample is reported as such. NaN is
            // unequal even to itself and would otherwise show up only as a mismatch.
            ASSERT_TRUE(AllFinite(spoilt)) << u.name << " fed " << value;
            // Exactly as if the bad sample had been silence.
            EXPECT_EQ(spoilt, clean) << u.name << " fed " << value;
        }
    }
}

TEST(BadSamples, AUnitWhoseStateOverflowsStartsAfreshInsteadOfSoundingNaNForEver) {
    struct Case {
        std::string what;
        std::function<std::unique_ptr<EffectUnit>()> make;
    };
    const Case cases[] = {
        {"reverb at +20 dB", [] {
             auto r = std::make_unique<Reverb>();
             ApplyReverbPreset(*r, 8);
             // Comes after the preset so that the tail level is +20 dB whatever the preset had
             // set. Reverb levels count in hundredths of a decibel, while the strip's volume below
             // takes 20 for the same gain.
             r->SetParam("reverbReverb", 2000);
             return r;
         }},
        {"strip with a reverb, volume +20 dB", [] {
             auto s = std::make_unique<ChannelStrip>();
             ApplyReverbPreset(*s, 8);
             s->SetParam("volume", 20);
             return s;
         }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<EffectUnit> unit = c.make();
        unit->Prepare(kRate, kBlock, 2);
        // Three seconds of stereo noise; the huge sample lands in both channels at frame 30000,
        // about 0.68 s in.
        std::vector<float> buffer = Noise(2 * 3 * 44100, 22);
        // Finite, but far too loud for any sum or gain to stay finite.
        buffer[2 * 30000] = buffer[2 * 30000 + 1] = std::numeric_limits<float>::max();
        RunBlocks(*unit, buffer, 2);
        ASSERT_TRUE(AllFinite(buffer)) << c.what;
        // And it goes on sounding.
        EXPECT_GT(Rms(buffer, 2 * 2 * 44100), 0.05) << c.what;
    }
}

TEST(Feedback, EveryLoopStaysBoundedAtItsMostExtremeSettings) {
    struct Case {
        std::string what;
        std::function<std::unique_ptr<EffectUnit>()> make;
        Settings settings;
        float input;  // a constant, or alternating in sign when negative
        float bound;  // the dry level plus twice full scale per wet tap
    };
    // The bounds follow from the taps: a dry level of 1 plus 2 for one wet tap is 3, and with the
    // chorus's two taps 5. The delay of 5 / 44.1 ms is exactly 5 samples at 44100 Hz. Over an odd
    // number of samples an alternating signal comes back inverted, and a feedback of -1 turns it
    // round again, so each pass adds to the last.
    const Case cases[] = {
        {"echo, decay 1, 10 ms", [] { return std::make_unique<Echo>(); },
         {{"echoWetMix", 1}, {"echoDryMix", 1}, {"echoDelay", 10}, {"echoDecay", 1}}, 1.0f, 3.0f},
        {"echo, decay 1, 1 s", [] { return std::make_unique<Echo>(); },
         {{"echoWetMix", 1}, {"echoDryMix", 1}, {"echoDelay", 1000}, {"echoDecay", 1}}, 1.0f, 3.0f},
        {"chorus, feedback +1", [] { return std::make_unique<Chorus>(); },
         {{"chorusWetMix1", 1}, {"chorusWetMix2", 1}, {"chorusDepth", 0}, {"chorusDelay", 5}, {"chorusFeedback", 1}},
         1.0f, 5.0f},
        {"chorus, feedback -1", [] { return std::make_unique<Chorus>(); },
         {{"chorusWetMix1", 1}, {"chorusWetMix2", 1}, {"chorusDepth", 0}, {"chorusDelay", 5.0f / 44.1f},
          {"chorusFeedback", -1}},
         -1.0f, 5.0f},
        {"flanger, full depth", [] { return std::make_unique<Flanger>(); },
         {{"flangeWetMix", 1}, {"flangeDryMix", 1}, {"flangeDepth", 1}, {"flangeRate", 0}}, 1.0f, 3.0f},
        {"flanger, fast sweep", [] { return std::make_unique<Flanger>(); },
         {{"flangeWetMix", 1}, {"flangeDryMix", 1}, {"flangeDepth", 1}, {"flangeRate", 20}}, -1.0f, 3.0f},
    };
    for (const Case& c : cases) {
        std::unique_ptr<EffectUnit> unit = c.make();
        for (const auto& [name, value] : c.settings) ASSERT_TRUE(unit->SetParam(name, value)) << c.what << " " << name;
        unit->Prepare(kRate, kBlock, 1);
        // Full scale for long enough that an unbounded loop would be far past its bound.
        std::vector<float> buffer(static_cast<std::size_t>(12 * 44100));
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            // With an input of -1 even samples become +1 and odd ones -1, the fastest alternation
            // the sample rate can hold. A positive input is constant and adds up in loops with
            // positive feedback.
            buffer[i] = c.input > 0 ? c.input : ((i & 1) ? c.input : -c.input);
        }
        RunBlocks(*unit, buffer, 1);
        // At decay 1 a plain sum would gain 1 with every pass: about 1200 after 12 s with the 10
        // ms echo, and about 12 with the 1 s echo, both far over the bound of 3.
        EXPECT_LE(Peak(buffer), c.bound) << c.what;
    }
}

TEST(Feedback, AtDecayOneAnEchoRepeatsAtFullLevelForEver) {
    Echo echo;
    echo.SetParam("echoWetMix", 1);
    // Without the dry signal the impulse itself is not heard, so the first sound is the repeat at
    // sample 4410, 100 ms later.
    echo.SetParam("echoDryMix", 0);
    echo.SetParam("echoDelay", 100);
    echo.SetParam("echoDecay", 1);
    echo.Prepare(kRate, kBlock, 1);
    std::vector<float> buffer(static_cast<std::size_t>(3 * 44100), 0.0f);
    buffer[0] = 0.8f;
    RunBlocks(echo, buffer, 1);
    // Three seconds hold 132300 samples, and 30 * 4410 is already past the last index, so repeats
    // 1 to 29 are checked.
    for (int repeat = 1; repeat * 4410 < static_cast<int>(buffer.size()); ++repeat) {
        // Exact equality, because a loss too small to hear in one pass would add up over the
        // repeats and the echo would not last for ever.
        ASSERT_EQ(buffer[static_cast<std::size_t>(repeat) * 4410], 0.8f) << "repeat " << repeat;
    }
}
