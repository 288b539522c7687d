#include "engine/dsp/IIRFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "engine/dsp/BiquadLanes.h"

namespace engine {

void IIRFilter::Design(FilterType type, int order, double corner, double sampleRate) {
    order = std::clamp(order, 1, kMaxOrder);
    corner = std::clamp(corner, 1e-3, 0.49 * sampleRate);
    const FilterKind kind = type == FilterType::LP ? FilterKind::LowPass : FilterKind::HighPass;
    count_ = 0;
    // The pole pairs of the prototype: section k has Q = 1 / (2 cos((2k + 1) pi / (2 order))).
    for (int k = 0; k < order / 2; ++k) {
        const double q = 1.0 / (2.0 * std::cos((2 * k + 1) * std::numbers::pi / (2.0 * order)));
        sections_[static_cast<std::size_t>(count_++)] = DesignBiquad(kind, sampleRate, corner, q);
    }
    if (order % 2 == 1) {
        // The real pole: a first-order section.
        const double w = std::tan(std::numbers::pi * corner / sampleRate);
        BiquadCoefficients c;
        c.a1 = (w - 1) / (w + 1);
        if (type == FilterType::LP) {
            c.b0 = c.b1 = w / (1 + w);
        } else {
            c.b0 = 1 / (1 + w);
            c.b1 = -c.b0;
        }
        c.b2 = c.a2 = 0;
        sections_[static_cast<std::size_t>(count_++)] = c;
    }
    Reset();
}

float IIRFilter::FilterSample(float in) {
    for (int k = 0; k < count_; ++k) in = states_[static_cast<std::size_t>(k)].Run(sections_[static_cast<std::size_t>(k)], in);
    return in;
}

namespace {

// A cascade of sections run one sample at a time through all its sections, with the state in
// locals: each section waits only on its own last output, so the sections of one sample
// overlap with each other and with the next sample's (a section at a time over the whole
// buffer would wait on every step). The arithmetic of each section is BiquadState::Run's.
struct Cascade {
    std::array<BiquadState, IIRFilter::kMaxOrder / 2> state;
    const BiquadCoefficients* sections;
    int count;
    float offset;

    float Run(float x) {
        x += offset;
        for (int k = 0; k < count; ++k) x = state[static_cast<std::size_t>(k)].Run(sections[k], x);
        return x;
    }
};

}  // namespace

void IIRFilter::FilterBuffer(const float* src, float* dst, int n) {
    Cascade c{states_, sections_.data(), count_, NextOffset()};
    for (int i = 0; i < n; ++i) dst[i] = c.Run(src[i]);
    states_ = c.state;
}

namespace {

// The same with a fixed number of sections, its state in locals.
template <int N>
struct FixedCascade {
    std::array<BiquadState, N> state;
    std::array<BiquadCoefficients, N> sections;
    float offset;

    explicit FixedCascade(const Cascade& c) : offset(c.offset) {
        for (std::size_t k = 0; k < N; ++k) {
            state[k] = c.state[k];
            sections[k] = c.sections[k];
        }
    }
    float Section(std::size_t k, float x) { return state[k].Run(sections[k], x); }
    void Store(Cascade& c) const {
        for (std::size_t k = 0; k < N; ++k) c.state[k] = state[k];
    }
};

using Lanes = BiquadLanes<2>;
using Two = Lanes::Doubles;
using TwoFloats = Lanes::Floats;

// Two cascades of N sections side by side, one in each lane, with each section's output rounded
// to float as BiquadState::Run returns it.
template <int N>
class CascadePair {
public:
    CascadePair(const Cascade& a, const Cascade& b) : offset_{a.offset, b.offset} {
        for (std::size_t k = 0; k < N; ++k)
            sections_[k] = Lanes({&a.sections[k], &b.sections[k]}, {&a.state[k], &b.state[k]});
    }

    // The input of the first section: the same value into both, each with its offset.
    TwoFloats Input(float x) const { return TwoFloats{x, x} + offset_; }

    TwoFloats Section(std::size_t k, TwoFloats v) {
        Two x = __builtin_convertvector(v, Two);
        sections_[k].Run(x);
        return __builtin_convertvector(x, TwoFloats);
    }

    void Store(Cascade& a, Cascade& b) const {
        for (std::size_t k = 0; k < N; ++k) sections_[k].Store({&a.state[k], &b.state[k]});
    }

private:
    std::array<Lanes, N> sections_;
    TwoFloats offset_;
};

// The 2N sections as a pipeline: at step t, section j of the first cascade filters sample
// t - j and section j of the pair sample t - N - j. The sections of one step are then
// independent of each other, and the processor runs them together; each sample still passes
// every section in order, with the same arithmetic, so the result is the same to the bit.
template <int N>
void RunSplit(Cascade& first, Cascade& a, Cascade& b, const float* src, float* dstA, float* dstB, int n) {
    FixedCascade<N> f(first);
    CascadePair<N> pair(a, b);
    std::array<float, N> v{};       // each first section's latest output
    std::array<TwoFloats, N> p{};   // each pair section's latest output
    // The later sections first, so that each takes what the one before gave at the last step.
    auto step = [&](int t, auto checked) {
        auto live = [&](int sample) { return !checked || (sample >= 0 && sample < n); };
        for (int j = N - 1; j >= 0; --j) {
            const int sample = t - N - j;
            if (!live(sample)) continue;
            const auto k = static_cast<std::size_t>(j);
            p[k] = pair.Section(k, j == 0 ? pair.Input(v[N - 1]) : p[k - 1]);
            if (j == N - 1) {
                dstA[sample] = p[k][0];
                dstB[sample] = p[k][1];
            }
        }
        for (int j = N - 1; j >= 0; --j) {
            if (!live(t - j)) continue;
            const auto k = static_cast<std::size_t>(j);
            v[k] = f.Section(k, j == 0 ? src[t] + f.offset : v[k - 1]);
        }
    };
    const int full = 2 * N - 1;  // the first step with every section busy
    int t = 0;
    for (; t < std::min(full, n); ++t) step(t, std::true_type{});
    for (; t < n; ++t) step(t, std::false_type{});
    for (; t < n + full; ++t) step(t, std::true_type{});
    f.Store(first);
    pair.Store(a, b);
}

}  // namespace

void IIRFilter::FilterSplit(IIRFilter& first, IIRFilter& a, IIRFilter& b, const float* src, float* dstA, float* dstB,
                            int n) {
    Cascade f{first.states_, first.sections_.data(), first.count_, first.NextOffset()};
    Cascade ca{a.states_, a.sections_.data(), a.count_, a.NextOffset()};
    Cascade cb{b.states_, b.sections_.data(), b.count_, b.NextOffset()};
    const bool same = f.count == ca.count && f.count == cb.count;
    if (same && f.count == 3) {
        RunSplit<3>(f, ca, cb, src, dstA, dstB, n);  // the fifth-order bands
    } else if (same && f.count == 4) {
        RunSplit<4>(f, ca, cb, src, dstA, dstB, n);
    } else {
        for (int i = 0; i < n; ++i) {
            const float x = f.Run(src[i]);
            dstA[i] = ca.Run(x);
            dstB[i] = cb.Run(x);
        }
    }
    first.states_ = f.state;
    a.states_ = ca.state;
    b.states_ = cb.state;
}

void IIRFilter::Reset() { states_.fill(BiquadState{}); }

}  // namespace engine
