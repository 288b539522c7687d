// Turning a knob or a unit on and off while a tone plays never clicks.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "DspTestUtil.h"
#include "engine/dsp/ChannelStrip.h"
#include "engine/dsp/ReverbPresets.h"

using namespace engine;
using namespace dsptest;

namespace {

using Settings = std::vector<std::pair<std::string, float>>;

struct Change {
    const char* what;
    Settings before;
    Settings after;
    int presetBefore = -1;  // a reverb preset applied with `before`
    int presetAfter = -1;   // and with `after`
};

void Apply(ChannelStrip& strip, const Settings& settings, int preset) {
    for (const auto& [name, value] : settings) ASSERT_TRUE(strip.SetParam(name, value)) << name;
    if (preset >= 0) {
        ASSERT_TRUE(ApplyReverbPreset(strip, preset));
    }
}

// What lies above 4 kHz, where a 220 Hz tone and what the effects make of it have almost
// nothing, and a click a great deal.
std::vector<float> HighFrequencies(const std::vector<float>& x) {
    const BiquadCoefficients k = DesignBiquad(FilterKind::HighPass, kRate, 4000, 0.7071);
    BiquadState s;
    std::vector<float> out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) out[i] = s.Run(k, x[i]);
    return out;
}

float Peak(const std::vector<float>& x, int from, int to) {
    float m = 0;
    for (int i = from; i < to; ++i) m = std::max(m, std::fabs(x[static_cast<std::size_t>(i)]));
    return m;
}

}  // namespace

// A 220 Hz tone plays for a second, the change comes, and the tone plays on for three more.
// A click is a burst of high frequencies well beyond the steady sound before and after.
TEST(Smoothing, ChangesAndBypassSwitchesWhileAToneSoundsNeverClick) {
    const Change changes[] = {
        {"volume down", {}, {{"volume", -80}}},
        {"volume up", {{"volume", -80}}, {{"volume", 20}}},
        {"distortion in", {}, {{"distortionLevel", 1}}},
        {"distortion out", {{"distortionLevel", 1}}, {{"distortionLevel", 0}}},
        {"low-pass in", {}, {{"lowpassCutoffFreq", 300}}},
        {"low-pass out", {{"lowpassCutoffFreq", 300}}, {{"lowpassCutoffFreq", 20000}}},
        {"low-pass sweep", {{"lowpassCutoffFreq", 8000}}, {{"lowpassCutoffFreq", 250}, {"lowpassResonance", 8}}},
        {"high-pass in", {}, {{"highpassCutoffFreq", 2000}}},
        {"high-pass out", {{"highpassCutoffFreq", 2000}}, {{"highpassCutoffFreq", 10}}},
        {"flanger in", {{"flangeRate", 0.5f}, {"flangeDepth", 0.5f}}, {{"flangeWetMix", 1}}},
        {"flanger depth", {{"flangeRate", 0.5f}, {"flangeWetMix", 1}}, {{"flangeDepth", 1}}},
        {"flanger out", {{"flangeRate", 0.5f}, {"flangeWetMix", 1}}, {{"flangeWetMix", 0}}},
        {"echo in", {{"echoDelay", 100}, {"echoDecay", 0.5f}}, {{"echoWetMix", 1}}},
        {"echo out", {{"echoDelay", 100}, {"echoDecay", 0.5f}, {"echoWetMix", 1}}, {{"echoWetMix", 0}}},
        {"echo delay", {{"echoDelay", 100}, {"echoWetMix", 1}}, {{"echoDelay", 400}}},
        {"chorus in", {}, {{"chorusWetMix1", 1}, {"chorusWetMix2", 1}}},
        {"chorus rate", {{"chorusWetMix1", 1}}, {{"chorusRate", 15}}},
        {"chorus delay", {{"chorusWetMix1", 1}}, {{"chorusDelay", 90}, {"chorusDepth", 0.5f}}},
        {"reverb in", {}, {}, -1, 13},
        {"reverb out", {}, {}, 13, 0},
        {"reverb hall to hangar", {}, {}, 8, 11},
        {"pitch in", {}, {{"autoPitch", 1.5f}}},
        {"pitch out", {{"autoPitch", 1.5f}}, {{"autoPitch", 1}}},
        {"analysis size", {{"autoPitch", 1.5f}}, {{"autoFFT", 1024}}},
    };
    const int second = static_cast<int>(kRate);
    for (const Change& c : changes) {
        ChannelStrip strip;
        Apply(strip, c.before, c.presetBefore);
        strip.Prepare(kRate, kBlock, 2);
        std::vector<float> played = Sine(220, 4 * second, 0.5f, 2);
        float* p = played.data();
        for (int start = 0; start < second; start += kBlock) strip.Process(p + 2 * start, std::min(kBlock, second - start), 2);
        Apply(strip, c.after, c.presetAfter);
        for (int start = second; start < 4 * second; start += kBlock) {
            strip.Process(p + 2 * start, std::min(kBlock, 4 * second - start), 2);
        }
        for (int ch = 0; ch < 2; ++ch) {
            const std::vector<float> high = HighFrequencies(Channel(played, 2, ch));
            const float before = Peak(high, second / 2, second);
            const float during = Peak(high, second, 3 * second);
            const float after = Peak(high, 3 * second, 4 * second);
            EXPECT_LE(during, 1.5f * std::max(before, after) + 5e-4f)
                << c.what << " channel " << ch << ": steady " << before << " and " << after;
        }
    }
}
