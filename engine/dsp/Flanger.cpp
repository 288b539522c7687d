#include "engine/dsp/Flanger.h"

#include <algorithm>
#include <climits>
#include <type_traits>

#include "engine/dsp/Levels.h"
#include "engine/dsp/SweptTaps.h"
#include "engine/dsp/WideVectors.h"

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
    // Room for several chunks beyond the longest delay, so that the run a piece's taps read
    // seldom wraps round the line (where it does, they are read one by one).
    const int longest = SecondsToSamples(kMinDelaySeconds + kSweepSeconds, sampleRate) + 2;
    for (DelayLine& line : lines_) line.Allocate(longest + 8 * kChunk);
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
        // Coming back from the bypass: the lines hold sound from long ago. The sweep starts
        // afresh too: where the bypass began within a block (the oscillator stands still
        // from that block on) must not show in the sound.
        for (DelayLine& line : lines_) line.Clear();
        lfo_.Restart();
        feed_.Jump(0.0f);
        feed_.SetTarget(1.0f);
        idle_ = false;
    }
    lfo_.SetRate(s.rate, sampleRate_);
    const int used = std::min(channels, static_cast<int>(lines_.size()));
    for (int start = 0; start < frames; start += kChunk) {
        RunChunk(io + static_cast<std::ptrdiff_t>(start) * channels, std::min(frames - start, kChunk), channels, used);
    }
}

QS_WIDE_VECTORS void FlangerProcessor::RunChunk(float* io, int n, int channels, int used) {
    Scratch& w = scratch_;
    const float minDelay = static_cast<float>(kMinDelaySeconds * sampleRate_);
    const float sweep = static_cast<float>(kSweepSeconds * sampleRate_);
    wet_.Fill(w.wet.data(), n);
    dry_.Fill(w.dry.data(), n);
    depth_.Fill(w.depth.data(), n);
    feed_.Fill(w.feed.data(), n);
    lfo_.Fill(w.delayOdd.data(), w.delayEven.data(), n);
    for (int i = 0; i < n; ++i) {
        // 0 .. 1 along the sweep; odd channels a quarter turn later.
        w.delayEven[i] = std::max(1.0f, minDelay + w.depth[i] * sweep * (0.5f - 0.5f * w.delayEven[i]));
        w.delayOdd[i] = std::max(1.0f, minDelay + w.depth[i] * sweep * (0.5f - 0.5f * w.delayOdd[i]));
    }
    const SplitDelays even(w.delayEven.data(), w.wholeEven.data(), w.fracEven.data(), n);
    const SplitDelays odd(w.delayOdd.data(), w.wholeOdd.data(), w.fracOdd.data(), n);
    const bool stereo = channels == 2 && used == 2;
    if (stereo) SplitStereo(io, w.left.data(), w.right.data(), n);
    for (int c = 0; c < used; ++c) {
        const bool isOdd = (c & 1) != 0;
        const SplitDelays& split = isOdd ? odd : even;
        const int* whole = isOdd ? w.wholeOdd.data() : w.wholeEven.data();
        const float* frac = isOdd ? w.fracOdd.data() : w.fracEven.data();
        DelayLine& line = lines_[static_cast<std::size_t>(c)];
        float* samples = stereo ? (c == 0 ? w.left.data() : w.right.data()) : io + c;
        // The shortest delay, half a millisecond (22 samples at 44.1 kHz), keeps a chunk to
        // one piece or a few at the usual sample rates.
        for (int p = 0; p < n;) {
            const int m = split.lowest >= n - p ? n - p : PieceBehind(whole + p, n - p);
            int earliest = 0;
            int latest = INT_MIN;
            TapReach(split, m, earliest, latest);
            const float* next = NextInStraightRun(line, earliest, latest);
            // One pass over the piece: the tap, the sound and what goes back into the line.
            auto mix = [&](auto tap) {
                auto run = [&](float* __restrict at, auto stride) {
                    const float* wet = w.wet.data() + p;
                    const float* dry = w.dry.data() + p;
                    const float* feed = w.feed.data() + p;
                    float* write = w.write.data();
                    unsigned beyond = 0;  // whether anything to write back lies beyond full scale (or is NaN)
                    for (int i = 0; i < m; ++i) {
                        float& v = at[static_cast<std::ptrdiff_t>(i) * stride];
                        const float t = tap(i);
                        const float x = v;
                        const float back = feed[i] * x + kFeedback * t;
                        beyond |= BeyondFullScale(back);
                        write[i] = FlushDenormal(back);
                        v = dry[i] * x + wet[i] * t;
                    }
                    return beyond;
                };
                return stereo ? run(samples + p, std::integral_constant<int, 1>{})
                              : run(samples + static_cast<std::ptrdiff_t>(p) * channels, channels);
            };
            unsigned beyond = 0;
            if (next != nullptr && split.Slow()) {
                // (The run reaches a sample further each way, loaded by SlowTap, never used.)
                beyond = mix(SlowTap{next - split.lowest, whole + p, frac + p, split.lowest});
            } else {
                ReadNeighbours(line, next, whole + p, m, w.a.data(), w.b.data());
                beyond = mix(ReadTap{w.a.data(), w.b.data(), frac + p});
            }
            // (What FlushDenormal zeroed is below full scale, so the order of the two is free.)
            LimitChunk(w.write.data(), m, beyond != 0);
            line.WriteBlock(w.write.data(), m);
            p += m;
        }
    }
    if (stereo) JoinStereo(w.left.data(), w.right.data(), io, n);
}

}  // namespace engine
