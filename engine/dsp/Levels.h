#pragma once
// Level conversions and small numeric helpers shared by the effect units.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

inline constexpr float kTwoPi = 6.28318530717958647692f;

// Decibels to a linear gain: -6.02 dB is one half.
inline float DecibelsToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// Millibels (hundredths of a decibel) to a linear gain; -10000 mB and below is silence.
inline float MillibelsToGain(float mb) {
    if (mb <= -10000.0f) return 0.0f;
    return std::pow(10.0f, mb / 2000.0f);
}

// Values this small are replaced by zero in recursive state: a decaying filter or feedback
// loop would otherwise crawl through subnormal numbers, which are very slow on most CPUs.
inline float FlushDenormal(float v) { return std::fabs(v) < 1e-20f ? 0.0f : v; }

// What a feedback loop writes back into its delay line. Up to full scale it is the value
// itself; beyond, it bends smoothly towards twice full scale and never past it. A loop whose
// gain reaches 1 (an echo at decay 1, a chorus at feedback +-1) would otherwise add every new
// sound on top of what circulates and grow without end.
inline float LimitFeedback(float v) {
    const float a = std::fabs(v);
    if (a <= 1.0f) return v;
    const float over = a - 1.0f;  // also NaN-safe: a NaN fails the test above and stays NaN
    return std::copysign(1.0f + over / (1.0f + over), v);
}

// LimitFeedback for a chunk of values a loop has computed: 1 where v is beyond full scale (or
// NaN), to be or-ed into the chunk's finding without a branch; only a chunk with a finding
// needs the limit (it leaves full scale and below alone), which spares the division per sample.
inline unsigned BeyondFullScale(float v) { return !(std::fabs(v) <= 1.0f); }
inline void LimitChunk(float* values, int n, bool beyond) {
    if (!beyond) return;
    for (int i = 0; i < n; ++i) values[i] = LimitFeedback(values[i]);
}

// Whether every sample of the first `used` channels of an interleaved block is a finite number
// (one whose exponent bits are not all set; integer tests, so that the loop vectorises).
inline bool AllFinite(const float* io, int frames, int channels, int used) {
    auto bad = [](float v) { return ((std::bit_cast<std::uint32_t>(v) & 0x7f800000u) + 0x00800000u) >> 31; };
    std::uint32_t found = 0;
    if (used == channels) {
        const std::size_t n = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
        for (std::size_t i = 0; i < n; ++i) found |= bad(io[i]);
        return found == 0;
    }
    for (int i = 0; i < frames; ++i) {
        const float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
        for (int c = 0; c < used; ++c) found |= bad(frame[c]);
    }
    return found == 0;
}

// Replaces NaN and infinities in the first `used` channels by silence; true when it found any.
// A unit with memory runs this on what comes in (one bad sample would otherwise live in its
// delay lines and filters for ever) and on what goes out (where its state overflowed).
inline bool ReplaceNonFinite(float* io, int frames, int channels, int used) {
    if (used <= 0 || AllFinite(io, frames, channels, used)) return false;
    for (int i = 0; i < frames; ++i) {
        float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
        for (int c = 0; c < used; ++c) {
            if (!std::isfinite(frame[c])) frame[c] = 0.0f;
        }
    }
    return true;
}

// Samples for a duration in seconds at a sample rate.
inline int SecondsToSamples(double seconds, double sampleRate) {
    return static_cast<int>(std::lround(seconds * sampleRate));
}

}  // namespace engine
