#pragma once
// A Butterworth or Chebyshev (type I) low-pass, high-pass or band-pass filter of any order up to
// 8, for analysis (the pitch tracker's bands). The design is the analogue prototype taken
// through the bilinear transform with the corners pre-warped, run as a cascade of second-order
// sections (and one first-order section for an odd low- or high-pass) in double precision: a
// single high-order recursion with its corner far below the sample rate would lose its poles
// to rounding. A band-pass of order n has n sections (2n poles).
//
// Gains: 0 dB in the pass band (at 0 Hz for the low-pass, at the Nyquist frequency for the
// high-pass, at the pre-warped geometric centre for the band-pass); a Chebyshev filter ripples
// between 0 and -Ripple dB in its pass band and is at -Ripple dB at its corner.
//
// The properties (prototype, type, order, corners, rate, ripple) re-design the filter whenever
// one changes: the low-pass's corner is FreqHigh, the high-pass's FreqLow, the band-pass runs
// from FreqLow to FreqHigh. With prototype or type None the filter passes its input.

#include <array>

#include "engine/dsp/Filters.h"

namespace engine {

class IIRFilter {
public:
    enum class FilterType { None, LP, HP, BP };
    enum class ProtoType { None, Butterworth, Chebyshev };
    static constexpr int kMaxOrder = 8;
    static constexpr int kMaxSections = kMaxOrder;  // a band-pass of order 8

    // Designs a Butterworth low-pass or high-pass (order clamped to 1 .. 8, the corner kept
    // below the Nyquist frequency) and clears its memory; the properties follow.
    void Design(FilterType type, int order, double corner, double sampleRate);

    ProtoType Proto() const { return proto_; }
    void SetProto(ProtoType p);
    FilterType Type() const { return type_; }
    void SetType(FilterType t);
    int Order() const { return order_; }
    void SetOrder(int order);  // clamped to 1 .. 8
    double FreqLow() const { return freqLow_; }
    void SetFreqLow(double hz);
    double FreqHigh() const { return freqHigh_; }
    void SetFreqHigh(double hz);
    double SampleRate() const { return sampleRate_; }
    void SetSampleRate(double hz);
    double Ripple() const { return ripple_; }
    void SetRipple(double db);  // above 0; Chebyshev only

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

    // Designs from the properties.
    void Redesign();
    void DesignFromPrototype();

    std::array<BiquadCoefficients, kMaxSections> sections_{};
    std::array<BiquadState, kMaxSections> states_{};
    int count_ = 0;
    bool invertDenormal_ = false;
    ProtoType proto_ = ProtoType::Butterworth;
    FilterType type_ = FilterType::None;
    int order_ = 1;
    double freqLow_ = 0;
    double freqHigh_ = 0;
    double sampleRate_ = 44'100;
    double ripple_ = 1;
};

}  // namespace engine
