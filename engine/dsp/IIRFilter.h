#pragma once
// A Butterworth low-pass or high-pass filter of any order up to 8, for analysis (the pitch
// tracker's bands). The design is the analogue Butterworth prototype taken through the bilinear
// transform with the corner pre-warped, run as a cascade of second-order sections (and one
// first-order section for an odd order) in double precision: a single high-order recursion
// with its corner far below the sample rate would lose its poles to rounding.

#include <array>

#include "engine/dsp/Filters.h"

namespace engine {

class IIRFilter {
public:
    enum class FilterType { LP, HP };
    static constexpr int kMaxOrder = 8;

    // Designs the filter (order clamped to 1 .. 8, the corner kept below the Nyquist
    // frequency) and clears its memory.
    void Design(FilterType type, int order, double corner, double sampleRate);

    float FilterSample(float in);
    // Filters n values from src into dst; src and dst may be the same array. Each call adds a
    // tiny constant of alternating sign to the input, which keeps the recursion out of
    // subnormal numbers during silence.
    void FilterBuffer(const float* src, float* dst, int n);
    // What first.FilterBuffer(src, t, n) and then a.FilterBuffer(t, dstA, n) and
    // b.FilterBuffer(t, dstB, n) give, to the bit, in one pass: the three filters' recursions
    // are independent of each other, so the processor overlaps them instead of waiting on
    // each step of one. Any of the arrays may be the same.
    static void FilterSplit(IIRFilter& first, IIRFilter& a, IIRFilter& b, const float* src, float* dstA, float* dstB,
                            int n);
    void Reset();

private:
    // The tiny constant for this call (its sign alternates from call to call).
    float NextOffset() {
        const float offset = invertDenormal_ ? -1e-15f : 1e-15f;
        invertDenormal_ = !invertDenormal_;
        return offset;
    }

    std::array<BiquadCoefficients, kMaxOrder / 2> sections_{};
    std::array<BiquadState, kMaxOrder / 2> states_{};
    int count_ = 0;
    bool invertDenormal_ = false;
};

}  // namespace engine
