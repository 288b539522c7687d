#pragma once
// Time is counted in whole ticks and converted to seconds only when read, so that frames,
// fixed steps and audio samples never drift against each other.

#include <cmath>
#include <cstdint>

namespace engine {

using Ticks = std::int64_t;

// Divisible by every frame rate and sample rate we meet (60, 120, 144 Hz; 50 Hz fixed steps;
// 44.1, 48, 88.2, 96 kHz), so each of them is a whole number of ticks.
inline constexpr Ticks kTicksPerSecond = 14'112'000;

constexpr double TicksToSeconds(Ticks t) { return static_cast<double>(t) / static_cast<double>(kTicksPerSecond); }
inline Ticks SecondsToTicks(double s) { return static_cast<Ticks>(std::llround(s * static_cast<double>(kTicksPerSecond))); }
constexpr Ticks TicksPerFrame(int framesPerSecond) { return kTicksPerSecond / framesPerSecond; }

// The fixed-rate step of the runtime: 0.02 s.
inline constexpr Ticks kFixedStepTicks = kTicksPerSecond / 50;

}  // namespace engine
