#include "engine/dsp/IIRFilter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>
#include <vector>
#include <numbers>
#include <type_traits>

#include "engine/dsp/BiquadLanes.h"

namespace engine {

void IIRFilter::Design(FilterType type, int order, double corner, double sampleRate) {
    if (type != FilterType::LP && type != FilterType::HP) type = FilterType::LP;
    proto_ = ProtoType::Butterworth;
    type_ = type;
    order = std::clamp(order, 1, kMaxOrder);
    order_ = order;
    sampleRate_ = sampleRate;
    (type == FilterType::LP ? freqHigh_ : freqLow_) = corner;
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

void IIRFilter::SetProto(ProtoType p) {
    if (p == proto_) return;
    proto_ = p;
    Redesign();
}

void IIRFilter::SetType(FilterType t) {
    if (t == type_) return;
    type_ = t;
    Redesign();
}

void IIRFilter::SetOrder(int order) {
    order = std::clamp(order, 1, kMaxOrder);
    if (order == order_) return;
    order_ = order;
    Redesign();
}

void IIRFilter::SetFreqLow(double hz) {
    if (hz == freqLow_) return;
    freqLow_ = hz;
    Redesign();
}

void IIRFilter::SetFreqHigh(double hz) {
    if (hz == freqHigh_) return;
    freqHigh_ = hz;
    Redesign();
}

void IIRFilter::SetSampleRate(double hz) {
    if (hz == sampleRate_ || !(hz > 0)) return;
    sampleRate_ = hz;
    Redesign();
}

void IIRFilter::SetRipple(double db) {
    if (db == ripple_ || !(db > 0)) return;
    ripple_ = db;
    Redesign();
}

void IIRFilter::Redesign() {
    if (proto_ == ProtoType::None || type_ == FilterType::None || !(sampleRate_ > 0)) {
        count_ = 0;
        Reset();
        return;
    }
    if (proto_ == ProtoType::Butterworth && type_ != FilterType::BP) {
        // The pitch tracker's bands: the section design above, kept as it is. It stores back
        // only the corner it is given, so the other one stays as set.
        Design(type_, order_, type_ == FilterType::LP ? freqHigh_ : freqLow_, sampleRate_);
        return;
    }
    DesignFromPrototype();
}

namespace {

using Complex = std::complex<double>;

// |B(z)| / |A(z)| of a section at z.
double SectionGain(const BiquadCoefficients& c, Complex z) {
    const Complex zi = 1.0 / z;
    const Complex b = c.b0 + zi * (c.b1 + zi * c.b2);
    const Complex a = 1.0 + zi * (c.a1 + zi * c.a2);
    return std::abs(b) / std::abs(a);
}

}  // namespace

void IIRFilter::DesignFromPrototype() {
    const int n = order_;
    const double fs = sampleRate_;
    const double fs2 = 2 * fs;
    const double nyquist = 0.49 * fs;
    auto warp = [&](double hz) { return fs2 * std::tan(std::numbers::pi * std::clamp(hz, 1e-3, nyquist) / fs); };

    // The analogue prototype's poles, for a corner of 1 rad/s.
    std::vector<Complex> proto;
    double passGain = 1;
    if (proto_ == ProtoType::Chebyshev) {
        const double eps = std::sqrt(std::pow(10.0, ripple_ / 10) - 1);
        const double mu = std::asinh(1 / eps) / n;
        for (int k = 0; k < n; ++k) {
            const double theta = std::numbers::pi * (2 * k + 1) / (2.0 * n);
            proto.emplace_back(-std::sinh(mu) * std::sin(theta), std::cosh(mu) * std::cos(theta));
        }
        // An even order starts its pass band at the bottom of the ripple.
        if (n % 2 == 0) passGain = 1 / std::sqrt(1 + eps * eps);
    } else {
        for (int k = 0; k < n; ++k)
            proto.push_back(std::polar(1.0, std::numbers::pi * (2 * k + n + 1) / (2.0 * n)));
    }

    // The analogue poles of the filter itself, and the frequency where it passes at 0 dB.
    std::vector<Complex> poles;
    double reference = 0;  // radians a sample
    if (type_ == FilterType::LP) {
        for (Complex p : proto) poles.push_back(warp(freqHigh_) * p);
    } else if (type_ == FilterType::HP) {
        for (Complex p : proto) poles.push_back(warp(freqLow_) / p);
        reference = std::numbers::pi;
    } else {
        const double w1 = warp(std::min(freqLow_, freqHigh_));
        const double w2 = warp(std::max(freqLow_, freqHigh_));
        const double w0 = std::sqrt(w1 * w2);
        const double bw = std::max(w2 - w1, 1e-9);
        for (Complex p : proto) {
            const Complex h = p * bw / 2.0;
            const Complex root = std::sqrt(h * h - w0 * w0);
            poles.push_back(h + root);
            poles.push_back(h - root);
        }
        reference = 2 * std::atan(w0 / fs2);
    }
    // The bilinear transform.
    for (Complex& p : poles) p = (fs2 + p) / (fs2 - p);

    // Conjugate pairs make one section each, real poles two at a time.
    std::vector<Complex> pairs, reals;
    for (Complex p : poles) {
        if (std::fabs(p.imag()) > 1e-12 * std::max(1.0, std::abs(p))) {
            if (p.imag() > 0) pairs.push_back(p);
        } else {
            reals.push_back(p.real());
        }
    }
    std::vector<std::pair<double, double>> denominators;  // a1, a2
    for (Complex p : pairs) denominators.emplace_back(-2 * p.real(), std::norm(p));
    for (std::size_t k = 0; k + 1 < reals.size(); k += 2)
        denominators.emplace_back(-(reals[k].real() + reals[k + 1].real()), reals[k].real() * reals[k + 1].real());
    const bool firstOrder = reals.size() % 2 == 1;

    const Complex zRef = std::polar(1.0, reference);
    count_ = 0;
    auto add = [&](BiquadCoefficients c) {
        if (count_ >= kMaxSections) return;
        const double g = SectionGain(c, zRef);
        if (g > 0 && std::isfinite(g)) {
            c.b0 /= g;
            c.b1 /= g;
            c.b2 /= g;
        }
        sections_[static_cast<std::size_t>(count_++)] = c;
    };
    for (auto [a1, a2] : denominators) {
        BiquadCoefficients c;
        c.a1 = a1;
        c.a2 = a2;
        // The zeros: at z = -1 (0 Hz's far end) for the low-pass, at z = 1 for the high-pass,
        // one of each for a band-pass section.
        if (type_ == FilterType::LP) {
            c.b0 = 1, c.b1 = 2, c.b2 = 1;
        } else if (type_ == FilterType::HP) {
            c.b0 = 1, c.b1 = -2, c.b2 = 1;
        } else {
            c.b0 = 1, c.b1 = 0, c.b2 = -1;
        }
        add(c);
    }
    if (firstOrder) {
        BiquadCoefficients c;
        c.a1 = -reals.back().real();
        c.a2 = 0;
        c.b0 = 1;
        c.b1 = type_ == FilterType::HP ? -1 : 1;
        c.b2 = 0;
        add(c);
    }
    if (count_ > 0) {
        sections_[0].b0 *= passGain;
        sections_[0].b1 *= passGain;
        sections_[0].b2 *= passGain;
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
    std::array<BiquadState, IIRFilter::kMaxSections> state;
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
