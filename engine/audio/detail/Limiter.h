#pragma once
// The safety limiter on the master output: a soft clip that leaves every sample at or under
// -1 dBFS exactly as it is and bends louder ones smoothly (the same slope at the knee) towards
// full scale, which no sample ever passes. Rows that each peak near full scale add up well
// past it; a hard clip at the device or in a 16-bit file would sound much worse.

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::audio_detail {

inline constexpr float kLimiterKnee = 0.89125094f;  // -1 dBFS

inline float SoftClip(float x) {
    const float a = std::fabs(x);
    if (a <= kLimiterKnee) return x;
    if (std::isnan(a)) return 0.0f;  // a broken sample must not reach the speakers as noise
    constexpr float room = 1.0f - kLimiterKnee;
    const float y = std::min(1.0f, kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room));
    return std::copysign(y, x);
}

inline void LimitMaster(float* values, std::size_t count) {
    // Nearly every sample of a mix is under the knee: a branch-free scan of each chunk (which
    // the compiler vectorises) finds the few chunks that need the curve.
    constexpr std::size_t kChunk = 64;
    for (std::size_t from = 0; from < count; from += kChunk) {
        const std::size_t to = std::min(count, from + kChunk);
        int over = 0;
        for (std::size_t k = from; k < to; ++k) over |= !(std::fabs(values[k]) <= kLimiterKnee);
        if (!over) continue;
        for (std::size_t k = from; k < to; ++k)
            if (!(std::fabs(values[k]) <= kLimiterKnee)) values[k] = SoftClip(values[k]);
    }
}

}  // namespace engine::audio_detail
