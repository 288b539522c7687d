#pragma once
// Signals and measurements for the effect unit tests.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "engine/dsp/EffectUnit.h"
#include "engine/dsp/Filters.h"

namespace dsptest {

inline constexpr double kRate = 44100.0;
inline constexpr int kBlock = 512;

inline std::vector<float> Sine(double hz, int frames, float amplitude = 0.5f, int channels = 1) {
    std::vector<float> out(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const float v = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kRate));
        for (int c = 0; c < channels; ++c) out[static_cast<std::size_t>(i) * channels + c] = v;
    }
    return out;
}

inline std::vector<float> Noise(int samples, unsigned seed = 1, float amplitude = 0.5f) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(-amplitude, amplitude);
    std::vector<float> out(static_cast<std::size_t>(samples));
    for (float& v : out) v = dist(gen);
    return out;
}

// Runs `unit` over an interleaved buffer in blocks of `block` frames (the last one shorter).
inline void RunBlocks(engine::EffectUnit& unit, std::vector<float>& buffer, int channels, int block = kBlock) {
    const int frames = static_cast<int>(buffer.size()) / channels;
    for (int start = 0; start < frames; start += block) {
        const int n = std::min(block, frames - start);
        unit.Process(buffer.data() + static_cast<std::size_t>(start) * channels, n, channels);
    }
}

// A parameter that changes at a frame of a render.
struct ParamChange {
    int frame;
    const char* name;
    float value;
};

// A fresh `Unit` prepared for `channels`, run over `buffer` in blocks of `block` frames, each
// change set as the frame it names comes (a block ends there); gives what comes out.
template <class Unit>
std::vector<float> RenderWithChanges(std::vector<float> buffer, int channels, int block,
                                     const std::vector<ParamChange>& changes) {
    Unit unit;
    unit.Prepare(kRate, kBlock, channels);
    const int frames = static_cast<int>(buffer.size()) / channels;
    for (int start = 0; start < frames;) {
        int n = std::min(block, frames - start);
        for (const ParamChange& c : changes) {
            if (c.frame == start) unit.SetParam(c.name, c.value);
            if (c.frame > start) n = std::min(n, c.frame - start);
        }
        unit.Process(buffer.data() + static_cast<std::size_t>(start) * channels, n, channels);
        start += n;
    }
    return buffer;
}

// One channel of an interleaved buffer.
inline std::vector<float> Channel(const std::vector<float>& buffer, int channels, int c) {
    std::vector<float> out;
    out.reserve(buffer.size() / channels);
    for (std::size_t i = c; i < buffer.size(); i += channels) out.push_back(buffer[i]);
    return out;
}

inline double Rms(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

inline double Db(double ratio) { return 20.0 * std::log10(ratio); }

// The largest change from one sample to the next in [from, to): a click shows as a step far
// larger than the signal's own.
inline float MaxStep(const std::vector<float>& x, std::size_t from, std::size_t to) {
    float m = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, x.size()); ++i) {
        m = std::max(m, std::fabs(x[i] - x[i - 1]));
    }
    return m;
}

// Magnitude of the Hann-windowed spectrum of x[from, from + n) at `hz`.
inline double ToneMagnitude(const std::vector<float>& x, std::size_t from, std::size_t n, double hz) {
    double re = 0, im = 0;
    const double w = 2.0 * std::numbers::pi * hz / kRate;
    for (std::size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
        const double v = x[from + i] * hann;
        re += v * std::cos(w * static_cast<double>(i));
        im -= v * std::sin(w * static_cast<double>(i));
    }
    return std::sqrt(re * re + im * im);
}

// The frequency of the strongest tone between lo and hi Hz in x[from, from + n): a scan in
// 1 Hz steps, then a golden-section search of the spectrum's peak.
inline double PeakFrequency(const std::vector<float>& x, std::size_t from, std::size_t n, double lo, double hi) {
    double best = lo, bestMag = -1;
    for (double f = lo; f <= hi; f += 1.0) {
        const double m = ToneMagnitude(x, from, n, f);
        if (m > bestMag) {
            bestMag = m;
            best = f;
        }
    }
    double a = best - 1.0, b = best + 1.0;
    const double phi = (std::sqrt(5.0) - 1.0) / 2.0;
    for (int i = 0; i < 40; ++i) {
        const double c = b - phi * (b - a), d = a + phi * (b - a);
        if (ToneMagnitude(x, from, n, c) > ToneMagnitude(x, from, n, d)) {
            b = d;
        } else {
            a = c;
        }
    }
    return 0.5 * (a + b);
}

inline double Cents(double f, double reference) { return 1200.0 * std::log2(f / reference); }

// Reverberation time from an impulse response: the Schroeder backward integral of the energy
// in a band around `bandHz`, a straight line fitted to its fall from -5 to -25 dB, and the
// time that line takes to fall 60 dB.
inline double DecayTime(const std::vector<float>& impulseResponse, double bandHz, double bandQ = 1.0) {
    const engine::BiquadCoefficients k = engine::DesignBiquad(engine::FilterKind::BandPass, kRate, bandHz, bandQ);
    engine::BiquadState s;
    std::vector<double> energy(impulseResponse.size());
    for (std::size_t i = 0; i < impulseResponse.size(); ++i) {
        const double v = s.Run(k, impulseResponse[i]);
        energy[i] = v * v;
    }
    for (std::size_t i = energy.size() - 1; i > 0; --i) energy[i - 1] += energy[i];
    const double total = energy[0];
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int count = 0;
    for (std::size_t i = 0; i < energy.size(); ++i) {
        const double db = 10.0 * std::log10(std::max(energy[i] / total, 1e-30));
        if (db > -5.0) continue;
        if (db < -25.0) break;
        const double t = static_cast<double>(i) / kRate;
        sx += t;
        sy += db;
        sxx += t * t;
        sxy += t * db;
        ++count;
    }
    if (count < 2) return 0.0;
    const double slope = (count * sxy - sx * sy) / (count * sxx - sx * sx);
    return -60.0 / slope;
}

}  // namespace dsptest
