#include "engine/dsp/Chorus.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "engine/dsp/Levels.h"
#include "engine/dsp/SweptTaps.h"
#include "engine/dsp/WideVectors.h"

namespace engine {

namespace {

// The longest tap: the longest delay swept by the full depth.
constexpr double kMaxTapSeconds = 0.2;
constexpr double kSweepFadeSeconds = 0.05;
// The loop loses a little on every pass, so feedback of +-1 rings long but never grows
// (and the limit on what goes back into the line keeps its resonance within bounds).
constexpr float kLoopGain = 0.97f;

}  // namespace

std::span<const ParamField<ChorusSettings>> ChorusSettings::Fields() {
    static constexpr ParamField<ChorusSettings> fields[] = {
        {"chorusWetMix1", 0, 1, &ChorusSettings::wetMix1},
        {"chorusWetMix2", 0, 1, &ChorusSettings::wetMix2},
        {"chorusDryMix", 0, 1, &ChorusSettings::dryMix},
        {"chorusDepth", 0, 1, &ChorusSettings::depth},
        {"chorusDelay", 0.1f, 100, &ChorusSettings::delay},
        {"chorusRate", 0, 20, &ChorusSettings::rate},
        {"chorusFeedback", -1, 1, &ChorusSettings::feedback},
    };
    return fields;
}

void ChorusProcessor::Prepare(double sampleRate, int, int channels) {
    sampleRate_ = sampleRate;
    const int maxTap = SecondsToSamples(kMaxTapSeconds, sampleRate) + 2;
    maxDelay_ = static_cast<float>(maxTap - 1);
    lines_.assign(static_cast<std::size_t>(std::max(channels, 0)), DelayLine{});
    for (DelayLine& line : lines_) line.Allocate(maxTap);
    const int ramp = SecondsToSamples(kRampSeconds, sampleRate);
    for (Ramp* r : {&wet1_, &wet2_, &dry_, &feedback_, &feed_}) r->SetLength(ramp);
    sweep_.SetLength(SecondsToSamples(kSweepFadeSeconds, sampleRate));
    fresh_ = true;
}

ChorusProcessor::Sweep ChorusProcessor::SweepFor(const ChorusSettings& s) const {
    return Sweep{s.delay * static_cast<float>(sampleRate_ / 1000.0), s.depth};
}

void ChorusProcessor::Process(const ChorusSettings& s, float* io, int frames, int channels) {
    if (lines_.empty()) return;
    if (fresh_) {
        wet1_.Jump(s.wetMix1);
        wet2_.Jump(s.wetMix2);
        dry_.Jump(s.dryMix);
        sweep_.Jump(SweepFor(s));
        feedback_.Jump(s.feedback);
        feed_.Jump(1.0f);
        lfo_.Restart();
        for (DelayLine& line : lines_) line.Clear();
        idle_ = false;
        fresh_ = false;
    }
    wet1_.SetTarget(s.wetMix1);
    wet2_.SetTarget(s.wetMix2);
    dry_.SetTarget(s.dryMix);
    if (wet1_.At(0.0f) && wet2_.At(0.0f) && dry_.At(1.0f)) {
        idle_ = true;
        return;
    }
    if (idle_) {
        for (DelayLine& line : lines_) line.Clear();
        // The oscillator stood still from the block in which the bypass began, wherever in the
        // block that was: its sweep starts afresh, so that this does not show in the sound.
        lfo_.Restart();
        // The sweep and delay settings are inaudible in the bypass; start from where they are.
        sweep_.Jump(SweepFor(s));
        feedback_.Jump(s.feedback);
        feed_.Jump(0.0f);
        feed_.SetTarget(1.0f);
        idle_ = false;
    }
    sweep_.SetTarget(SweepFor(s));
    feedback_.SetTarget(s.feedback);
    lfo_.SetRate(s.rate, sampleRate_);
    const int used = std::min(channels, static_cast<int>(lines_.size()));
    for (int start = 0; start < frames;) {
        const int n = std::min(frames - start, kChunk);
        float* block = io + static_cast<std::ptrdiff_t>(start) * channels;
        if (sweep_.Settled()) {
            RunChunk(block, n, channels, used);
        } else {
            RunSamples(block, n, channels, used);
        }
        start += n;
    }
}

QS_WIDE_VECTORS void ChorusProcessor::RunChunk(float* io, int n, int channels, int used) {
    // The levels and the modulation for the whole chunk first, then each channel's line in
    // one pass over the chunk (a vector at a time while the taps lie behind the chunk).
    Scratch& w = scratch_;
    const Sweep& sweep = sweep_.From();
    auto delayAt = [&](float phase) { return std::clamp(sweep.delay * (1.0f + sweep.depth * phase), 1.0f, maxDelay_ - 1.0f); };
    wet1_.Fill(w.wet1.data(), n);
    wet2_.Fill(w.wet2.data(), n);
    dry_.Fill(w.dry.data(), n);
    feedback_.Fill(w.feedback.data(), n);
    feed_.Fill(w.feed.data(), n);
    lfo_.Fill(w.delaySin.data(), w.delayCos.data(), n);
    for (int i = 0; i < n; ++i) {
        w.feedback[i] = w.feedback[i] * kLoopGain * 0.5f;
        w.delaySin[i] = delayAt(w.delaySin[i]);
        w.delayCos[i] = delayAt(w.delayCos[i]);
    }
    // Each sweep's delays split as ReadFraction splits them, and the oldest and newest samples
    // the taps could read, counted from the next write.
    const SplitDelays splitSin(w.delaySin.data(), w.wholeSin.data(), w.fracSin.data(), n);
    const SplitDelays splitCos(w.delayCos.data(), w.wholeCos.data(), w.fracCos.data(), n);
    int earliest = 0;
    int latest = std::numeric_limits<int>::min();
    TapReach(splitSin, n, earliest, latest);
    TapReach(splitCos, n, earliest, latest);
    const int shortest = std::min({n, splitSin.lowest, splitCos.lowest});
    const bool stereo = channels == 2 && used == 2;
    if (stereo) SplitStereo(io, w.left.data(), w.right.data(), n);
    for (int c = 0; c < used; ++c) {
        const bool odd = (c & 1) != 0;
        DelayLine& line = lines_[static_cast<std::size_t>(c)];
        if (shortest >= n) {
            // Every tap of the chunk reads what was written before it, so the chunk runs a vector
            // at a time and the line takes its writes at the end (with ReadFraction's arithmetic).
            const int* whole1 = odd ? w.wholeCos.data() : w.wholeSin.data();
            const int* whole2 = odd ? w.wholeSin.data() : w.wholeCos.data();
            const float* frac1 = odd ? w.fracCos.data() : w.fracSin.data();
            const float* frac2 = odd ? w.fracSin.data() : w.fracCos.data();
            const int lowest1 = odd ? splitCos.lowest : splitSin.lowest;
            const int lowest2 = odd ? splitSin.lowest : splitCos.lowest;
            const bool slow = splitSin.Slow() && splitCos.Slow();
            // Each pass over the chunk's samples: the taps, the sound and what goes back into the line.
            auto mix = [&](auto tap1, auto tap2) {
                auto run = [&](float* __restrict samples, auto stride) {
                    unsigned beyond = 0;  // whether anything to write back lies beyond full scale (or is NaN)
                    for (int i = 0; i < n; ++i) {
                        float& v = samples[static_cast<std::ptrdiff_t>(i) * stride];
                        const float t1 = tap1(i);
                        const float t2 = tap2(i);
                        const float x = v;
                        const float back = w.feed[i] * x + w.feedback[i] * (t1 + t2);
                        beyond |= BeyondFullScale(back);
                        w.write[i] = FlushDenormal(back);
                        v = w.dry[i] * x + w.wet1[i] * t1 + w.wet2[i] * t2;
                    }
                    return beyond;
                };
                return stereo ? run(c == 0 ? w.left.data() : w.right.data(), std::integral_constant<int, 1>{})
                              : run(io + c, channels);
            };
            // (The run reaches a sample further each way, loaded by SlowTap, never used.)
            const float* next = NextInStraightRun(line, earliest, latest);
            unsigned beyond = 0;
            if (next != nullptr && slow) {
                beyond = mix(SlowTap{next - lowest1, whole1, frac1, lowest1}, SlowTap{next - lowest2, whole2, frac2, lowest2});
            } else {
                ReadNeighbours(line, next, whole1, n, w.a1.data(), w.b1.data());
                ReadNeighbours(line, next, whole2, n, w.a2.data(), w.b2.data());
                beyond = mix(ReadTap{w.a1.data(), w.b1.data(), frac1}, ReadTap{w.a2.data(), w.b2.data(), frac2});
            }
            // (What FlushDenormal zeroed is below full scale, so the order of the two is free.)
            LimitChunk(w.write.data(), n, beyond != 0);
            line.WriteBlock(w.write.data(), n);
            continue;
        }
        const float* delay1 = odd ? w.delayCos.data() : w.delaySin.data();
        const float* delay2 = odd ? w.delaySin.data() : w.delayCos.data();
        float* samples = stereo ? (c == 0 ? w.left.data() : w.right.data()) : io + c;
        const int stride = stereo ? 1 : channels;
        for (int i = 0; i < n; ++i) {
            float& v = samples[static_cast<std::ptrdiff_t>(i) * stride];
            const float t1 = line.ReadFraction(delay1[i]);
            const float t2 = line.ReadFraction(delay2[i]);
            const float x = v;
            line.Write(FlushDenormal(LimitFeedback(w.feed[i] * x + w.feedback[i] * (t1 + t2))));
            v = w.dry[i] * x + w.wet1[i] * t1 + w.wet2[i] * t2;
        }
    }
    if (stereo) JoinStereo(w.left.data(), w.right.data(), io, n);
}

void ChorusProcessor::RunSamples(float* io, int frames, int channels, int used) {
    for (int i = 0; i < frames; ++i) {
        const float wet1 = wet1_.Next();
        const float wet2 = wet2_.Next();
        const float dry = dry_.Next();
        const float feedback = feedback_.Next() * kLoopGain * 0.5f;
        const float feed = feed_.Next();
        lfo_.Step();
        sweep_.Step();
        const float fade = sweep_.Mix();
        float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
        for (int c = 0; c < used; ++c) {
            const bool odd = (c & 1) != 0;
            const float sweep1 = odd ? lfo_.Cos() : lfo_.Sin();
            const float sweep2 = odd ? lfo_.Sin() : lfo_.Cos();
            DelayLine& line = lines_[static_cast<std::size_t>(c)];
            auto tap = [&](const Sweep& w, float sweep) {
                return line.ReadFraction(std::clamp(w.delay * (1.0f + w.depth * sweep), 1.0f, maxDelay_ - 1.0f));
            };
            float t1 = tap(sweep_.From(), sweep1);
            float t2 = tap(sweep_.From(), sweep2);
            if (fade != 0.0f) {
                t1 += (tap(sweep_.To(), sweep1) - t1) * fade;
                t2 += (tap(sweep_.To(), sweep2) - t2) * fade;
            }
            const float x = frame[c];
            line.Write(FlushDenormal(LimitFeedback(feed * x + feedback * (t1 + t2))));
            frame[c] = dry * x + wet1 * t1 + wet2 * t2;
        }
    }
}

}  // namespace engine
