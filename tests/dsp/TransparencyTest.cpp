// A unit at its neutral settings, and a fresh channel strip, pass their input untouched.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "DspTestUtil.h"
#include "engine/dsp/Dsp.h"

using namespace engine;
using namespace dsptest;

namespace {

struct UnitCase {
    std::string name;
    // A factory rather than a unit, because each combination of layout and settings needs a fresh
    // one with no state from an earlier run.
    std::function<std::unique_ptr<EffectUnit>()> make;
    // Settings that change the sound the unit would make, but not its neutral mix.
    std::vector<std::pair<std::string, float>> inaudible;
};

std::vector<UnitCase> Units() {
    // Each setting listed has to belong to its unit, since the test asserts that SetParam accepts
    // it. Units with an empty list simply run twice at their defaults.
    return {
        {"PitchShifter", [] { return std::make_unique<PitchShifter>(); }, {{"autoFFT", 1024}, {"autoOverlap", 8}}},
        {"Distortion", [] { return std::make_unique<Distortion>(); }, {}},
        {"LowPass", [] { return std::make_unique<LowPass>(); }, {}},
        {"HighPass", [] { return std::make_unique<HighPass>(); }, {}},
        {"Flanger", [] { return std::make_unique<Flanger>(); }, {{"flangeDepth", 1}, {"flangeRate", 5}}},
        {"Echo", [] { return std::make_unique<Echo>(); }, {{"echoDelay", 100}, {"echoDecay", 0.9f}}},
        {"Chorus", [] { return std::make_unique<Chorus>(); },
         {{"chorusDepth", 1}, {"chorusDelay", 10}, {"chorusRate", 5}, {"chorusFeedback", 0.9f}}},
        {"Reverb", [] { return std::make_unique<Reverb>(); },
         {{"reverbDecayTime", 10}, {"reverbReflections", 0}, {"reverbReverb", 0}, {"reverbDensity", 0},
          {"reverbDiffusion", 100}, {"reverbRoomHF", 0}}},
        {"Volume", [] { return std::make_unique<Volume>(); }, {}},
        {"ChannelStrip", [] { return std::make_unique<ChannelStrip>(); }, {}},
    };
}

// Stereo and mono, and a stereo-prepared unit fed mono.
struct Layout {
    int prepared;
    int processed;
};
// The last layout prepares two channels but processes one, so a unit must follow the channel count
// given to Process and not the one it was prepared with.
constexpr Layout kLayouts[] = {{2, 2}, {1, 1}, {2, 1}};

}  // namespace

// Ten units, three layouts and two passes make 60 renders. Equality is exact, so even multiplying
// by a gain that is nearly 1 would fail.
TEST(Transparency, EveryUnitAtItsNeutralSettingsPassesTheInputBitForBit) {
    for (const UnitCase& u : Units()) {
        for (const Layout& layout : kLayouts) {
            for (bool moved : {false, true}) {
                std::unique_ptr<EffectUnit> unit = u.make();
                if (moved) {
                    for (const auto& [name, value] : u.inaudible) ASSERT_TRUE(unit->SetParam(name, value)) << name;
                }
                unit->Prepare(kRate, kBlock, layout.prepared);
                std::vector<float> in = Noise(static_cast<int>(kRate) * layout.processed, 3);
                std::vector<float> out = in;
                RunBlocks(*unit, out, layout.processed);
                EXPECT_EQ(out, in) << u.name << " prepared " << layout.prepared << " fed " << layout.processed
                                   << (moved ? " with inaudible settings moved" : "");
            }
        }
    }
}

// Unlike the test above, the units here have been active, so their delay lines, filters and reverb
// tails hold old sound that must not reach the output after the return to neutral.
TEST(Transparency, AStripTurnedBackToNeutralBecomesTransparentAgain) {
    ChannelStrip strip;
    strip.Prepare(kRate, kBlock, 2);
    const std::vector<std::pair<std::string, float>> active = {
        {"autoPitch", 1.3f},       {"distortionLevel", 0.5f}, {"lowpassCutoffFreq", 3000},
        {"highpassCutoffFreq", 200}, {"flangeWetMix", 0.5f},    {"flangeRate", 1},
        {"echoWetMix", 0.5f},      {"echoDecay", 0.6f},       {"echoDelay", 120},
        {"chorusWetMix1", 0.5f},   {"chorusWetMix2", 0.5f},   {"volume", -6},
    };
    // These are set after Prepare, so the strip takes them up while it is already prepared to run.
    for (const auto& [name, value] : active) ASSERT_TRUE(strip.SetParam(name, value)) << name;
    ASSERT_TRUE(ApplyReverbPreset(strip, 13));
    std::vector<float> warm = Noise(static_cast<int>(kRate) * 2, 4);
    RunBlocks(strip, warm, 2);

    // The reverb needs no separate step: its parameters are in Params() too, and their defaults
    // are the values of preset 0.
    for (const ParamInfo& p : strip.Params()) strip.SetParam(p.name, p.defaultValue);
    // Ramps, fades and the pitch shifter's wait for a steady ratio of 1 all end within a second.
    std::vector<float> settle = Noise(static_cast<int>(kRate) * 2, 5);
    // The output of this second is thrown away, since it may still contain the fading effects.
    RunBlocks(strip, settle, 2);

    // New noise with another seed, so anything left over from the earlier signals would show up as
    // a difference.
    std::vector<float> in = Noise(static_cast<int>(kRate) * 2, 6);
    std::vector<float> out = in;
    RunBlocks(strip, out, 2);
    EXPECT_EQ(out, in);
}
