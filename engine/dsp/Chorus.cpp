#include "engine/dsp/Chorus.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "engine/dsp/Levels.h"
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

namespace {

// A tap of a chunk whose whole delay takes at most two values over it (a slow or shallow
// sweep): its reads are three straight runs a sample apart, loaded a vector at a time.
// from[i] is what Read(lowest) gives after i more writes (all the samples read lie in one
// straight run of the line); ReadFraction's arithmetic.
struct SlowTap {
    const float* from;
    const int* whole;
    const float* frac;
    int lowest;
    float operator()(int i) const {
        const float x0 = from[i];
        const float x1 = from[i - 1];
        const float x2 = from[i - 2];
        const bool near = whole[i] == lowest;
        const float a = near ? x0 : x1;
        const float b = near ? x1 : x2;
        return a + (b - a) * frac[i];
    }
};

// A tap from its two neighbours read beforehand, a[i] = Read(whole[i]) and b[i] = Read(whole[i] + 1).
struct ReadTap {
    const float* a;
    const float* b;
    const float* frac;
    float operator()(int i) const { return a[i] + (b[i] - a[i]) * frac[i]; }
};

}  // namespace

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
    // The oldest and newest samples the taps read, counted from the next write, and each
    // sweep's shortest and longest whole delay.
    int earliest = 0;
    int latest = std::numeric_limits<int>::min();
    int lowestSin = std::numeric_limits<int>::max(), highestSin = 0;
    int lowestCos = std::numeric_limits<int>::max(), highestCos = 0;
    for (int i = 0; i < n; ++i) {
        w.wholeSin[i] = static_cast<int>(w.delaySin[i]);
        w.fracSin[i] = w.delaySin[i] - static_cast<float>(w.wholeSin[i]);
        w.wholeCos[i] = static_cast<int>(w.delayCos[i]);
        w.fracCos[i] = w.delayCos[i] - static_cast<float>(w.wholeCos[i]);
        lowestSin = std::min(lowestSin, w.wholeSin[i]);
        highestSin = std::max(highestSin, w.wholeSin[i]);
        lowestCos = std::min(lowestCos, w.wholeCos[i]);
        highestCos = std::max(highestCos, w.wholeCos[i]);
        earliest = std::min({earliest, i - w.wholeSin[i] - 1, i - w.wholeCos[i] - 1});
        latest = std::max({latest, i - w.wholeSin[i], i - w.wholeCos[i]});
    }
    const int shortest = std::min({n, lowestSin, lowestCos});
    // A stereo chunk is parted into its two channels first (and joined again after), so that
    // the loops below run over straight runs of samples.
    const bool stereo = channels == 2 && used == 2;
    if (stereo) {
        for (int i = 0; i < n; ++i) {
            w.left[i] = io[2 * i];
            w.right[i] = io[2 * i + 1];
        }
    }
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
            const int lowest1 = odd ? lowestCos : lowestSin;
            const int lowest2 = odd ? lowestSin : lowestCos;
            const bool slow = (odd ? highestCos : highestSin) - lowest1 <= 1 && (odd ? highestSin : highestCos) - lowest2 <= 1;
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
            // The span reaches a sample further each way (loaded by SlowTap, never used).
            const float* span = line.Straight(1 - earliest, latest - earliest + 3);
            const float* next = span != nullptr ? span + 1 - earliest : nullptr;  // where the next write goes
            unsigned beyond = 0;
            if (span != nullptr && slow) {
                beyond = mix(SlowTap{next - lowest1, whole1, frac1, lowest1}, SlowTap{next - lowest2, whole2, frac2, lowest2});
            } else {
                if (span != nullptr) {
                    for (int i = 0; i < n; ++i) {
                        w.a1[i] = next[i - whole1[i]];
                        w.b1[i] = next[i - whole1[i] - 1];
                        w.a2[i] = next[i - whole2[i]];
                        w.b2[i] = next[i - whole2[i] - 1];
                    }
                } else {
                    for (int i = 0; i < n; ++i) {
                        w.a1[i] = line.ReadAhead(whole1[i], i);
                        w.b1[i] = line.ReadAhead(whole1[i] + 1, i);
                        w.a2[i] = line.ReadAhead(whole2[i], i);
                        w.b2[i] = line.ReadAhead(whole2[i] + 1, i);
                    }
                }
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
    if (stereo) {
        for (int i = 0; i < n; ++i) {
            io[2 * i] = w.left[i];
            io[2 * i + 1] = w.right[i];
        }
    }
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
