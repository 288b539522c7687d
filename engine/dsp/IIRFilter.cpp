#include "engine/dsp/IIRFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

void IIRFilter::FilterBuffer(const float* src, float* dst, int n) {
    const float offset = invertDenormal_ ? -1e-15f : 1e-15f;
    invertDenormal_ = !invertDenormal_;
    for (int i = 0; i < n; ++i) dst[i] = src[i] + offset;
    for (int k = 0; k < count_; ++k) {
        const BiquadCoefficients& c = sections_[static_cast<std::size_t>(k)];
        BiquadState& s = states_[static_cast<std::size_t>(k)];
        for (int i = 0; i < n; ++i) dst[i] = s.Run(c, dst[i]);
    }
}

void IIRFilter::Reset() { states_.fill(BiquadState{}); }

}  // namespace engine
