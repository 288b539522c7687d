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
    for (std::size_t k = 0; k < count; ++k)
        if (!(std::fabs(values[k]) <= kLimiterKnee)) values[k] = SoftClip(values[k]);
}

}  // namespace engine::audio_detail
