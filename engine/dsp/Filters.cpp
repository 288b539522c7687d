#include "engine/dsp/Filters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "engine/dsp/Levels.h"

namespace engine {

namespace {

// Resonance 1 is the flat (Butterworth) response.
constexpr float kQPerResonance = 0.70710678f;
constexpr int kCoefficientInterval = 16;

using Two = double __attribute__((vector_size(16)));
using TwoFloats = float __attribute__((vector_size(8)));
using TwoBits = std::uint64_t __attribute__((vector_size(16)));

// Two filters side by side, one in each lane of a vector. Lane by lane the arithmetic is
// BiquadState::Run's, in the same order (a double vector operation rounds each lane as the
// scalar one does), so a sample comes out the same to the bit whichever path runs it.
struct BiquadPair {
    Two b0, b1, b2, a1, a2;
    Two x1, x2, y1, y2;

    BiquadPair(const BiquadCoefficients& ka, const BiquadCoefficients& kb, const BiquadState& sa,
               const BiquadState& sb)
        : b0{ka.b0, kb.b0},
          b1{ka.b1, kb.b1},
          b2{ka.b2, kb.b2},
          a1{ka.a1, kb.a1},
          a2{ka.a2, kb.a2},
          x1{sa.x1, sb.x1},
          x2{sa.x2, sb.x2},
          y1{sa.y1, sb.y1},
          y2{sa.y2, sb.y2} {}

    static Two Magnitude(Two v) {
        constexpr std::uint64_t kNoSign = ~(std::uint64_t{1} << 63);
        return reinterpret_cast<Two>(reinterpret_cast<TwoBits>(v) & kNoSign);
    }

    Two Run(Two x) {
        constexpr Two tiny = {1e-20, 1e-20};
        constexpr Two zero = {0, 0};
        Two y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The flush of a died-away output, lane by lane; tested on the new output first, which
        // is tiny only in silence, so that the sound pays one comparison for it.
        const auto small = Magnitude(y) < tiny;
        if ((small[0] | small[1]) != 0) {
            const auto died = small & (Magnitude(y1) < tiny);
            y = died ? zero : y;
            y1 = died ? zero : y1;
        }
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void Store(BiquadState& a, BiquadState& b) const {
        a = BiquadState{x1[0], x2[0], y1[0], y2[0]};
        b = BiquadState{x1[1], x2[1], y1[1], y2[1]};
    }
};

Two Load(const float* frame) { return __builtin_convertvector((TwoFloats{frame[0], frame[1]}), Two); }

TwoFloats Rounded(Two v) { return __builtin_convertvector(v, TwoFloats); }

void Store(float* frame, TwoFloats v) {
    frame[0] = v[0];
    frame[1] = v[1];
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
    // Fixed coefficients for these frames. Stereo runs both sides in one loop: two
    // independent recursions keep the processor busy where one would wait on itself.
    const BiquadCoefficients k = coefficients_;
    if (used == 2) {
        BiquadPair sides(k, k, state_[0], state_[1]);
        for (int i = 0; i < frames; ++i) {
            float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
            Store(frame, Rounded(sides.Run(Load(frame))));
        }
        sides.Store(state_[0], state_[1]);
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
        const BiquadCoefficients &ka = first.coefficients_, &kb = second.coefficients_;
        BiquadPair a2(ka, ka, first.state_[0], first.state_[1]);
        BiquadPair b2(kb, kb, second.state_[0], second.state_[1]);
        for (int i = 0; i < frames; ++i) {
            float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
            // The first filter's output is rounded to float, as it is between two runs.
            const Two between = __builtin_convertvector(Rounded(a2.Run(Load(frame))), Two);
            Store(frame, Rounded(b2.Run(between)));
        }
        a2.Store(first.state_[0], first.state_[1]);
        b2.Store(second.state_[0], second.state_[1]);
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
