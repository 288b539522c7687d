#pragma once
// Test tones for the pitch tracker and the autotune: a voice-like sound with its pitch following
// a contour, made of harmonics of falling level, with a little noise.

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace testing_support {

// `hz(t)` is the pitch at t seconds; harmonic k has level 1/k (none above 0.45 of the rate).
// The peak stays near `amplitude`; `noise` is the level of white noise added.
inline std::vector<float> HarmonicTone(const std::function<double(double)>& hz, double seconds, int rate,
                                       float amplitude = 0.3f, int harmonics = 6, float noise = 0,
                                       unsigned seed = 7) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<float> out(frames);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> white(-noise, noise);
    double sumLevels = 0;
    for (int k = 1; k <= harmonics; ++k) sumLevels += 1.0 / k;
    double phase = 0;  // in turns of the fundamental
    for (std::size_t i = 0; i < frames; ++i) {
        const double f = hz(static_cast<double>(i) / rate);
        double v = 0;
        for (int k = 1; k <= harmonics && k * f < 0.45 * rate; ++k) {
            v += std::sin(2 * std::numbers::pi * k * phase) / k;
        }
        out[i] = static_cast<float>(amplitude * v / sumLevels) + (noise > 0 ? white(gen) : 0.0f);
        phase += f / rate;
        phase -= std::floor(phase);
    }
    return out;
}

// The exact MIDI note of a frequency (69 is 440 Hz).
inline double NoteOf(double hz) { return 69 + 12 * std::log2(hz / 440); }
inline double HzOf(double note) { return 440 * std::exp2((note - 69) / 12); }

}  // namespace testing_support
