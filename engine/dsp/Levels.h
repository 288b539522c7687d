#pragma once
// Level conversions and small numeric helpers shared by the effect units.

#include <cmath>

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

// Samples for a duration in seconds at a sample rate.
inline int SecondsToSamples(double seconds, double sampleRate) {
    return static_cast<int>(std::lround(seconds * sampleRate));
}

}  // namespace engine
