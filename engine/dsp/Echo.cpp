#include "engine/dsp/Echo.h"

#include <algorithm>
#include <cmath>

#include "engine/dsp/Levels.h"
#include "engine/dsp/WideVectors.h"

namespace engine {

namespace {

constexpr double kMaxDelaySeconds = 5.0;
// Long enough that the crossfade between two repeat positions sounds like a quick move.
constexpr double kDelayFadeSeconds = 0.05;

}  // namespace

std::span<const ParamField<EchoSettings>> EchoSettings::Fields() {
    static constexpr ParamField<EchoSettings> fields[] = {
        {"echoWetMix", 0, 1, &EchoSettings::wetMix},
        {"echoDryMix", 0, 1, &EchoSettings::dryMix},
        {"echoDelay", 10, 5000, &EchoSettings::delay},
        {"echoDecay", 0, 1, &EchoSettings::decay},
    };
    return fields;
}

int EchoProcessor::DelaySamples(float ms) const {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(ms) * sampleRate_ / 1000.0)));
}

void EchoProcessor::Prepare(double sampleRate, int, int channels) {
    sampleRate_ = sampleRate;
    lines_.assign(static_cast<std::size_t>(std::max(channels, 0)), DelayLine{});
    for (DelayLine& line : lines_) line.Allocate(SecondsToSamples(kMaxDelaySeconds, sampleRate) + 1);
    const int ramp = SecondsToSamples(kRampSeconds, sampleRate);
    wet_.SetLength(ramp);
    dry_.SetLength(ramp);
    decay_.SetLength(ramp);
    feed_.SetLength(ramp);
    tap_.SetLength(SecondsToSamples(kDelayFadeSeconds, sampleRate));
    fresh_ = true;
}

QS_WIDE_VECTORS void EchoProcessor::Process(const EchoSettings& s, float* io, int frames, int channels) {
    if (lines_.empty()) return;
    const int delay = DelaySamples(s.delay);
    if (fresh_) {
        wet_.Jump(s.wetMix);
        dry_.Jump(s.dryMix);
        decay_.Jump(s.decay);
        feed_.Jump(1.0f);
        tap_.Jump(delay);
        for (DelayLine& line : lines_) line.Clear();
        idle_ = false;
        fresh_ = false;
    }
    wet_.SetTarget(s.wetMix);
    dry_.SetTarget(s.dryMix);
    decay_.SetTarget(s.decay);
    if (wet_.At(0.0f) && dry_.At(1.0f)) {
        idle_ = true;
        return;
    }
    if (idle_) {
        // Back from the bypass: forget the old repeats and start at the current delay.
        for (DelayLine& line : lines_) line.Clear();
        tap_.Jump(delay);
        feed_.Jump(0.0f);
        feed_.SetTarget(1.0f);
        idle_ = false;
    }
    tap_.SetTarget(delay);
    const int used = std::min(channels, static_cast<int>(lines_.size()));
    Scratch& w = scratch_;
    for (int start = 0; start < frames;) {
        float* block = io + static_cast<std::ptrdiff_t>(start) * channels;
        if (!tap_.Settled()) {
            // Crossfading between two repeat positions: one sample at a time.
            RunSample(block, used);
            ++start;
            continue;
        }
        // A chunk no longer than the delay reads only what was written before it.
        const int delay = tap_.From();
        const int n = std::min({frames - start, kChunk, delay});
        wet_.Fill(w.wet.data(), n);
        dry_.Fill(w.dry.data(), n);
        decay_.Fill(w.decay.data(), n);
        feed_.Fill(w.feed.data(), n);
        for (int c = 0; c < used; ++c) {
            DelayLine& line = lines_[static_cast<std::size_t>(c)];
            line.ReadBlock(delay, w.repeat.data(), n);
            for (int i = 0; i < n; ++i) {
                float& v = block[static_cast<std::ptrdiff_t>(i) * channels + c];
                const float x = v;
                const float repeat = w.repeat[i];
                w.write[i] = FlushDenormal(LimitFeedback(w.feed[i] * x + w.decay[i] * repeat));
                v = w.dry[i] * x + w.wet[i] * repeat;
            }
            line.WriteBlock(w.write.data(), n);
        }
        start += n;
    }
}

void EchoProcessor::RunSample(float* frame, int used) {
    const float wet = wet_.Next();
    const float dry = dry_.Next();
    const float decay = decay_.Next();
    const float feed = feed_.Next();
    tap_.Step();
    for (int c = 0; c < used; ++c) {
        DelayLine& line = lines_[static_cast<std::size_t>(c)];
        const float x = frame[c];
        const float repeat = ReadFaded(line, tap_);
        line.Write(FlushDenormal(LimitFeedback(feed * x + decay * repeat)));
        frame[c] = dry * x + wet * repeat;
    }
}

}  // namespace engine
