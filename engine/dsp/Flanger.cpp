#include "engine/dsp/Flanger.h"

#include <algorithm>

#include "engine/dsp/Levels.h"

namespace engine {

namespace {

constexpr double kMinDelaySeconds = 0.0005;
constexpr double kSweepSeconds = 0.007;
// Enough feedback for the sharp, metallic comb of a flanger, far from ringing on its own.
constexpr float kFeedback = 0.5f;

}  // namespace

std::span<const ParamField<FlangerSettings>> FlangerSettings::Fields() {
    static constexpr ParamField<FlangerSettings> fields[] = {
        {"flangeWetMix", 0, 1, &FlangerSettings::wetMix},
        {"flangeDryMix", 0, 1, &FlangerSettings::dryMix},
        {"flangeDepth", 0.01f, 1, &FlangerSettings::depth},
        {"flangeRate", 0, 20, &FlangerSettings::rate},
    };
    return fields;
}

void FlangerProcessor::Prepare(double sampleRate, int, int channels) {
    sampleRate_ = sampleRate;
    lines_.assign(static_cast<std::size_t>(std::max(channels, 0)), DelayLine{});
    for (DelayLine& line : lines_) line.Allocate(SecondsToSamples(kMinDelaySeconds + kSweepSeconds, sampleRate) + 2);
    const int ramp = SecondsToSamples(kRampSeconds, sampleRate);
    wet_.SetLength(ramp);
    dry_.SetLength(ramp);
    depth_.SetLength(ramp);
    feed_.SetLength(ramp);
    fresh_ = true;
}

void FlangerProcessor::Process(const FlangerSettings& s, float* io, int frames, int channels) {
    if (lines_.empty()) return;
    if (fresh_) {
        wet_.Jump(s.wetMix);
        dry_.Jump(s.dryMix);
        depth_.Jump(s.depth);
        feed_.Jump(1.0f);
        lfo_.Restart();
        for (DelayLine& line : lines_) line.Clear();
        idle_ = false;
        fresh_ = false;
    }
    wet_.SetTarget(s.wetMix);
    dry_.SetTarget(s.dryMix);
    depth_.SetTarget(s.depth);
    if (wet_.At(0.0f) && dry_.At(1.0f)) {
        idle_ = true;
        return;
    }
    if (idle_) {
        // Coming back from the bypass: the lines hold sound from long ago.
        for (DelayLine& line : lines_) line.Clear();
        feed_.Jump(0.0f);
        feed_.SetTarget(1.0f);
        idle_ = false;
    }
    lfo_.SetRate(s.rate, sampleRate_);
    const float minDelay = static_cast<float>(kMinDelaySeconds * sampleRate_);
    const float sweep = static_cast<float>(kSweepSeconds * sampleRate_);
    const int used = std::min(channels, static_cast<int>(lines_.size()));
    // The levels and the sweep for a chunk first, then each channel's line sample by sample
    // with nothing else left in its loop.
    Scratch& w = scratch_;
    for (int start = 0; start < frames; start += kChunk) {
        const int n = std::min(frames - start, kChunk);
        for (int i = 0; i < n; ++i) {
            w.wet[i] = wet_.Next();
            w.dry[i] = dry_.Next();
            const float depth = depth_.Next();
            w.feed[i] = feed_.Next();
            lfo_.Step();
            // 0 .. 1 along the sweep; odd channels a quarter turn later.
            w.delayEven[i] = std::max(1.0f, minDelay + depth * sweep * (0.5f - 0.5f * lfo_.Cos()));
            w.delayOdd[i] = std::max(1.0f, minDelay + depth * sweep * (0.5f - 0.5f * lfo_.Sin()));
        }
        float* block = io + static_cast<std::ptrdiff_t>(start) * channels;
        for (int c = 0; c < used; ++c) {
            const float* delay = (c & 1) ? w.delayOdd.data() : w.delayEven.data();
            DelayLine& line = lines_[static_cast<std::size_t>(c)];
            for (int i = 0; i < n; ++i) {
                float& v = block[static_cast<std::ptrdiff_t>(i) * channels + c];
                const float x = v;
                const float tap = line.ReadFraction(delay[i]);
                line.Write(FlushDenormal(LimitFeedback(w.feed[i] * x + kFeedback * tap)));
                v = w.dry[i] * x + w.wet[i] * tap;
            }
        }
    }
}

}  // namespace engine
