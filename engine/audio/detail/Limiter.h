#pragma once
// The safety limiter on the master output: a soft clip that leaves every sample at or under
// -1 dBFS exactly as it is and bends louder ones smoothly (the same slope at the knee) towards
// full scale, which no sample ever passes. Rows that each peak near full scale add up well
// past it; a hard clip at the device or in a 16-bit file would sound much worse.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine::audio_detail {

inline constexpr float kLimiterKnee = 0.89125094f;  // -1 dBFS

// tanh(u) for u >= 0, as (1 - e) / (1 + e) with e = exp(-2u) = 2^-v, in arithmetic the compiler
// can vectorise (a loud mix has many samples over the knee, and the library's tanh is a call
// each). 2^-f for the fraction f of v comes from a polynomial; the whole part goes into the
// exponent. Within 2e-7 of tanh, far below a float's step near full scale once scaled into
// the room above the knee; 1 from u = 9 on, where tanh rounds to 1 too.
inline float KneeTanh(float u) {
    constexpr float kTwoLog2e = 2.8853900817779268f;  // 2 / ln 2
    const float v = std::min(u, 9.0f) * kTwoLog2e;    // e = 2^-v, v in [0, 26]
    const int whole = static_cast<int>(v);  // v >= 0: the cut is the floor
    const float f = v - static_cast<float>(whole);  // [0, 1)
    // 2^-f on [0, 1): a Chebyshev fit of degree 5, within 3e-7 of it.
    float p = -0.00094755366f;
    p = p * f + 0.0092108753f;
    p = p * f - 0.055299606f;
    p = p * f + 0.24017949f;
    p = p * f - 0.69314319f;
    p = p * f + 0.99999994f;
    const float scale = std::bit_cast<float>(static_cast<std::uint32_t>(127 - whole) << 23);
    const float e = p * scale;
    return (1.0f - e) / (1.0f + e);
}

// One sample through the curve, without a branch, so that a loop of them vectorises.
inline float SoftClip(float x) {
    constexpr float room = 1.0f - kLimiterKnee;
    const float a = std::fabs(x);
    const float u = a > kLimiterKnee ? (a - kLimiterKnee) / room : 0.0f;  // a NaN takes 0
    const float y = std::copysign(std::min(1.0f, kLimiterKnee + room * KneeTanh(u)), x);
    // A broken sample must not reach the speakers as noise.
    return a <= kLimiterKnee ? x : (a == a ? y : 0.0f);
}

inline void LimitMaster(float* values, std::size_t count) {
    // Nearly every sample of a quiet mix is under the knee: a branch-free scan of each chunk
    // (which the compiler vectorises) finds the chunks that need the curve, and those run it
    // over the whole chunk, a vector at a time (it keeps what was under the knee).
    constexpr std::size_t kChunk = 64;
    for (std::size_t from = 0; from < count; from += kChunk) {
        const std::size_t to = std::min(count, from + kChunk);
        int over = 0;
        for (std::size_t k = from; k < to; ++k) over |= !(std::fabs(values[k]) <= kLimiterKnee);
        if (!over) continue;
        for (std::size_t k = from; k < to; ++k) values[k] = SoftClip(values[k]);
    }
}

}  // namespace engine::audio_detail
