#include "engine/dsp/Filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "engine/dsp/BiquadLanes.h"
#include "engine/dsp/Levels.h"
#include "engine/dsp/WideVectors.h"

namespace engine {

namespace {

// Resonance 1 is the flat (Butterworth) response.
constexpr float kQPerResonance = 0.70710678f;
constexpr int kCoefficientInterval = 16;

using BiquadPair = BiquadLanes<2>;
using TwoFloats = BiquadPair::Floats;
using Two = BiquadPair::Doubles;

// The two samples of a stereo frame.
TwoFloats LoadFrame(const float* frame) {
    TwoFloats v;
    std::memcpy(&v, frame, sizeof v);
    return v;
}

void StoreFrame(float* frame, TwoFloats v) { std::memcpy(frame, &v, sizeof v); }

// Runs the stereo frames [begin, end) through one pair of filters, in place.
void RunPair(BiquadPair& pair, float* io, int begin, int end, int channels) {
    for (int i = begin; i < end; ++i) {
        float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
        Two v = __builtin_convertvector(LoadFrame(frame), Two);
        pair.Run(v);
        StoreFrame(frame, __builtin_convertvector(v, TwoFloats));
    }
}

// How many frames the second filter of a series runs behind the first. A frame takes longer
// through the first filter (and its rounding to float) than a step of the loop takes; this
// many steps later its result is long there, so that a step never waits on it.
constexpr int kSeriesLag = 4;

// Whether this is the AVX2 copy of the loops, with four doubles to a vector. (The plain copy
// would split a four-lane vector into pairs and handle them badly; it takes two pairs.)
bool FourLanes() {
#if QS_HAVE_WIDE_VECTORS
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// Stereo through the filters `a` and then `b` (coefficients and the left and right states),
// as a.Run and then b.Run would, to the bit. The four recursions run side by side: the first
// filter on frame i, the second on frame i - kSeriesLag, which the first left in place a few
// steps before. With wide vectors they are the four lanes of one vector.
QS_WIDE_VECTORS void RunStereoInSeries(const BiquadCoefficients& ka, BiquadState* a, const BiquadCoefficients& kb,
                                       BiquadState* b, float* io, int frames, int channels) {
    BiquadPair first({&ka, &ka}, {&a[0], &a[1]});
    BiquadPair second({&kb, &kb}, {&b[0], &b[1]});
    if (frames <= kSeriesLag) {
        RunPair(first, io, 0, frames, channels);
        RunPair(second, io, 0, frames, channels);
        first.Store({&a[0], &a[1]});
        second.Store({&b[0], &b[1]});
        return;
    }
    RunPair(first, io, 0, kSeriesLag, channels);
    if (FourLanes()) {
        first.Store({&a[0], &a[1]});
        using Four = BiquadLanes<4>;
        Four lanes({&ka, &ka, &kb, &kb}, {&a[0], &a[1], &b[0], &b[1]});
        for (int i = kSeriesLag; i < frames; ++i) {
            float* now = io + static_cast<std::ptrdiff_t>(i) * channels;
            float* behind = now - static_cast<std::ptrdiff_t>(kSeriesLag) * channels;
            const Four::Floats in = __builtin_shufflevector(LoadFrame(now), LoadFrame(behind), 0, 1, 2, 3);
            Four::Doubles v = __builtin_convertvector(in, Four::Doubles);
            lanes.Run(v);
            const Four::Floats out = __builtin_convertvector(v, Four::Floats);
            StoreFrame(now, __builtin_shufflevector(out, out, 0, 1));
            StoreFrame(behind, __builtin_shufflevector(out, out, 2, 3));
        }
        lanes.Store({&a[0], &a[1], &b[0], &b[1]});
    } else {
        for (int i = kSeriesLag; i < frames; ++i) {
            float* now = io + static_cast<std::ptrdiff_t>(i) * channels;
            float* behind = now - static_cast<std::ptrdiff_t>(kSeriesLag) * channels;
            Two v = __builtin_convertvector(LoadFrame(now), Two);
            Two u = __builtin_convertvector(LoadFrame(behind), Two);
            first.Run(v);
            second.Run(u);
            StoreFrame(now, __builtin_convertvector(v, TwoFloats));
            StoreFrame(behind, __builtin_convertvector(u, TwoFloats));
        }
        first.Store({&a[0], &a[1]});
        second.Store({&b[0], &b[1]});
    }
    BiquadPair last({&kb, &kb}, {&b[0], &b[1]});
    RunPair(last, io, frames - kSeriesLag, frames, channels);
    last.Store({&b[0], &b[1]});
}

}  // namespace

std::span<const ParamField<LowPassSettings>> LowPassSettings::Fields() {
    static constexpr ParamField<LowPassSettings> fields[] = {
        {"lowpassCutoffFreq", 10, 22000, &LowPassSettings::cutoff},
        {"lowpassResonance", 1, 10, &LowPassSettings::resonance},
    };
    return fields;
}

std::span<const ParamField<HighPassSettings>> HighPassSettings::Fields() {
    static constexpr ParamField<HighPassSettings> fields[] = {
        {"highpassCutoffFreq", 10, 22000, &HighPassSettings::cutoff},
        {"highpassResonance", 1, 10, &HighPassSettings::resonance},
    };
    return fields;
}

BiquadCoefficients DesignBiquad(FilterKind kind, double sampleRate, double frequency, double q, double gainDb) {
    // Keep the design below Nyquist, where the bilinear transform still has room.
    frequency = std::clamp(frequency, 1.0, 0.49 * sampleRate);
    q = std::max(q, 0.05);
    const double w0 = 2.0 * std::numbers::pi * frequency / sampleRate;
    const double cosw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    double a0 = 1.0 + alpha, a1 = -2.0 * cosw, a2 = 1.0 - alpha;
    const double A = std::pow(10.0, gainDb / 40.0);
    const double shelf = 2.0 * std::sqrt(A) * alpha;
    switch (kind) {
        case FilterKind::LowPass:
            b0 = (1.0 - cosw) / 2.0;
            b1 = 1.0 - cosw;
            b2 = b0;
            break;
        case FilterKind::HighPass:
            b0 = (1.0 + cosw) / 2.0;
            b1 = -(1.0 + cosw);
            b2 = b0;
            break;
        case FilterKind::BandPass:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
        case FilterKind::LowShelf:
            b0 = A * ((A + 1) - (A - 1) * cosw + shelf);
            b1 = 2 * A * ((A - 1) - (A + 1) * cosw);
            b2 = A * ((A + 1) - (A - 1) * cosw - shelf);
            a0 = (A + 1) + (A - 1) * cosw + shelf;
            a1 = -2 * ((A - 1) + (A + 1) * cosw);
            a2 = (A + 1) + (A - 1) * cosw - shelf;
            break;
        case FilterKind::HighShelf:
            b0 = A * ((A + 1) + (A - 1) * cosw + shelf);
            b1 = -2 * A * ((A - 1) + (A + 1) * cosw);
            b2 = A * ((A + 1) + (A - 1) * cosw - shelf);
            a0 = (A + 1) - (A - 1) * cosw + shelf;
            a1 = 2 * ((A - 1) - (A + 1) * cosw);
            a2 = (A + 1) - (A - 1) * cosw - shelf;
            break;
    }
    return BiquadCoefficients{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

void FilterProcessor::Prepare(double sampleRate, int, int channels) {
    sampleRate_ = sampleRate;
    const int ramp = SecondsToSamples(kRampSeconds, sampleRate);
    logCutoff_.SetLength(ramp);
    q_.SetLength(ramp);
    engaged_.SetLength(ramp);
    state_.assign(static_cast<std::size_t>(std::max(channels, 0)), BiquadState{});
    fresh_ = true;
}

void FilterProcessor::Design() {
    coefficients_ = DesignBiquad(kind_, sampleRate_, std::exp2(static_cast<double>(logCutoff_.Value())), q_.Value());
}

void FilterProcessor::ClearState() { std::fill(state_.begin(), state_.end(), BiquadState{}); }

void FilterProcessor::RunSteady(float* io, int frames, int channels, int used) {
    // Fixed coefficients for these frames. Stereo runs both sides as the two lanes of a vector.
    const BiquadCoefficients k = coefficients_;
    if (used == 2) {
        BiquadPair sides({&k, &k}, {&state_[0], &state_[1]});
        RunPair(sides, io, 0, frames, channels);
        sides.Store({&state_[0], &state_[1]});
        return;
    }
    for (int c = 0; c < used; ++c) {
        BiquadState s = state_[static_cast<std::size_t>(c)];
        for (int i = 0; i < frames; ++i) {
            float& v = io[static_cast<std::ptrdiff_t>(i) * channels + c];
            v = s.Run(k, v);
        }
        state_[static_cast<std::size_t>(c)] = s;
    }
}

FilterProcessor::Mode FilterProcessor::Start(const Block& block) {
    if (state_.empty()) return Mode::Bypassed;
    const float logCutoff = std::log2(block.cutoff);
    const float q = block.resonance * kQPerResonance;
    const bool neutral = block.neutral;
    if (fresh_ || (engaged_.At(0.0f) && !neutral)) {
        // Starting, or coming out of bypass: there is no earlier filtered sound to move from,
        // so the filter starts at its setting and fades in (at once when fresh).
        logCutoff_.Jump(logCutoff);
        q_.Jump(q);
        Design();
        ClearState();
        if (fresh_) engaged_.Jump(neutral ? 0.0f : 1.0f);
        fresh_ = false;
    }
    engaged_.SetTarget(neutral ? 0.0f : 1.0f);
    if (engaged_.At(0.0f)) return Mode::Bypassed;
    if (!neutral) {
        // While fading out to the bypass the filter keeps its last setting.
        logCutoff_.SetTarget(logCutoff);
        q_.SetTarget(q);
    }
    return logCutoff_.Settled() && q_.Settled() && engaged_.At(1.0f) ? Mode::Steady : Mode::Moving;
}

void FilterProcessor::Run(float cutoff, float resonance, bool neutral, float* io, int frames, int channels) {
    switch (Start({cutoff, resonance, neutral})) {
        case Mode::Bypassed: return;
        case Mode::Steady: RunSteady(io, frames, channels, Used(channels)); return;
        case Mode::Moving: RunMoving(io, frames, channels, Used(channels)); return;
    }
}

void FilterProcessor::RunInSeries(FilterProcessor& first, Block a, FilterProcessor& second, Block b, float* io,
                                  int frames, int channels) {
    // Each filter's settings only touch its own state, so both can be taken before either runs.
    const Mode ma = first.Start(a);
    const Mode mb = second.Start(b);
    if (ma == Mode::Steady && mb == Mode::Steady && first.Used(channels) == 2 && second.Used(channels) == 2) {
        RunStereoInSeries(first.coefficients_, first.state_.data(), second.coefficients_, second.state_.data(), io,
                          frames, channels);
        return;
    }
    for (auto [filter, mode] : {std::pair{&first, ma}, std::pair{&second, mb}}) {
        if (mode == Mode::Steady) filter->RunSteady(io, frames, channels, filter->Used(channels));
        if (mode == Mode::Moving) filter->RunMoving(io, frames, channels, filter->Used(channels));
    }
}

void FilterProcessor::RunMoving(float* io, int frames, int channels, int used) {
    for (int start = 0; start < frames; start += kCoefficientInterval) {
        const int n = std::min(kCoefficientInterval, frames - start);
        if (!logCutoff_.Settled() || !q_.Settled()) {
            logCutoff_.Advance(n);
            q_.Advance(n);
            Design();
        }
        float* block = io + static_cast<std::ptrdiff_t>(start) * channels;
        if (engaged_.At(1.0f)) {
            RunSteady(block, n, channels, used);
        } else {
            for (int i = 0; i < n; ++i) {
                const float e = engaged_.Next();
                float* frame = block + static_cast<std::ptrdiff_t>(i) * channels;
                for (int c = 0; c < used; ++c) {
                    const float dry = frame[c];
                    const float wet = state_[static_cast<std::size_t>(c)].Run(coefficients_, dry);
                    frame[c] = dry + e * (wet - dry);
                }
            }
        }
    }
}

}  // namespace engine
