#include "engine/dsp/PitchDsp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/dsp/WideVectors.h"

namespace engine {

namespace {

constexpr double kInverseLog2 = 1.0 / 0.30102999566398120;  // 1 / log10(2)
// The reduced copy's rate: well above the band's top (1.5 kHz), so the copy keeps every
// harmonic the band passes, and low enough that the quick pass stays cheap.
constexpr double kReducedRate = 10'000;
// A normalised difference below this is a period: the first one below it is taken.
constexpr float kDipThreshold = 0.15f;
// Without such a dip the lowest one still counts up to this; above it there is no pitch.
constexpr float kVoicedLimit = 0.4f;
// Pitches below this are measured at the full rate on the low band, which holds their
// fundamental without the upper harmonics.
constexpr float kLowBandBelow = 250;
// The low band's top; a fundamental above it cannot be seen there.
constexpr double kLowBandTop = 280;
// A correlation (1 the same one lag later, 0 unrelated, -1 inverted) at a candidate period
// below kNotRepeating and above kRepeating at a multiple of it says the candidate was a
// harmonic.
constexpr float kNotRepeating = 0.3f, kRepeating = 0.8f;
constexpr int kMaxSubharmonic = 4;
// A dip above kShallowDip gives way to one at a multiple of its lag that is kDeeperBy deeper.
constexpr float kShallowDip = 0.02f, kDeeperBy = 0.2f;
// Only above this lag of the reduced copy (about 1.1 kHz): a period of a few values leaves
// even the vertex of its dip too rough to weigh against another.
constexpr int kShortestWeighedLag = 10;

// The offset of a parabola's vertex through (-1, a), (0, b), (1, c) from the middle one.
float Vertex(float a, float b, float c) {
    const float curve = a - 2 * b + c;
    return curve > 0 ? std::clamp(0.5f * (a - c) / curve, -0.5f, 0.5f) : 0.0f;
}

// The lowest value of the parabola through d[lag - 1], d[lag], d[lag + 1].
float DipDepth(const float* d, int lag) {
    const float a = d[lag - 1], b = d[lag], c = d[lag + 1];
    const float curve = a - 2 * b + c;
    return curve > 0 ? std::max(0.0f, b - (a - c) * (a - c) / (8 * curve)) : b;
}

// Sum over i < count of (x[i] - x[i + lag])^2, for lag = first .. first + lags - 1, into out.
// Eight running sums per lag keep the additions independent, so the loop runs in vectors.
QS_WIDE_VECTORS void SquaredDifferences(const float* x, int count, int first, int lags, float* out) {
    for (int l = 0; l < lags; ++l) {
        const float* y = x + first + l;
        float acc[8] = {};
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            for (int k = 0; k < 8; ++k) {
                const float d = x[i + k] - y[i + k];
                acc[k] += d * d;
            }
        }
        float sum = ((acc[0] + acc[1]) + (acc[2] + acc[3])) + ((acc[4] + acc[5]) + (acc[6] + acc[7]));
        for (; i < count; ++i) {
            const float d = x[i] - y[i];
            sum += d * d;
        }
        out[l] = sum;
    }
}

}  // namespace

PitchDsp::PitchDsp(double sampleRate, float minPitch, float maxPitch, float detectLevelThreshold)
    : minPitch_(minPitch),
      maxPitch_(maxPitch),
      sampleRate_(sampleRate),
      detectLevelThreshold_(detectLevelThreshold),
      reduction_(std::max(1, static_cast<int>(sampleRate / kReducedRate))) {
    const double reducedRate = sampleRate_ / reduction_;
    shortestLag_ = std::max(2, static_cast<int>(reducedRate / maxPitch_));
    longestLag_ = static_cast<int>(std::ceil(reducedRate / minPitch_)) + 1;
    // Enough for the longest lag and a window as long as it, which is all a tracker's window
    // of 40 ms gives at 50 Hz.
    down_.assign(static_cast<std::size_t>(2 * longestLag_ + 2), 0.0f);
    diff_.assign(static_cast<std::size_t>(longestLag_ + 2), 0.0f);
}

float PitchDsp::DetectPitch(const float* samplesLo, const float* samplesHi, int numSamples) {
    bool loud = false;
    for (int i = 0; i < numSamples && !loud; ++i) {
        loud = std::fabs(samplesLo[i]) >= detectLevelThreshold_ || std::fabs(samplesHi[i]) >= detectLevelThreshold_;
    }
    if (!loud) return 0;
    // The reduced copy: the mean of each run of `reduction_` values. The band already stops
    // far below the copy's half rate, so nothing folds back.
    const int count = std::min(numSamples / reduction_, static_cast<int>(down_.size()));
    const float scale = 1.0f / static_cast<float>(reduction_);
    for (int i = 0; i < count; ++i) {
        float sum = 0;
        for (int k = 0; k < reduction_; ++k) sum += samplesHi[i * reduction_ + k];
        down_[static_cast<std::size_t>(i)] = sum * scale;
    }
    const float coarse = CoarsePeriod(count);
    // Written so that a window holding values that are not numbers has no pitch.
    if (!(coarse > 0)) return 0;
    float approx = coarse * static_cast<float>(reduction_);
    approx *= static_cast<float>(SubharmonicOf(samplesLo, numSamples, approx));
    const bool low = static_cast<float>(sampleRate_) / approx < kLowBandBelow;
    const float period = FinePeriod(low ? samplesLo : samplesHi, numSamples, approx);
    if (!(period > 0)) return 0;
    const float pitch = static_cast<float>(sampleRate_ / period);
    return pitch >= minPitch_ * 0.97f && pitch <= maxPitch_ * 1.03f ? pitch : 0.0f;
}

float PitchDsp::CoarsePeriod(int count) {
    // Lags up to one beyond the longest period, compared over the rest of the copy.
    const int longest = std::min(longestLag_, count / 2 - 1);
    const int window = count - longest - 1;
    if (longest <= shortestLag_ + 1 || window < 8) return 0;
    float* d = diff_.data();
    SquaredDifferences(down_.data(), window, 1, longest + 1, d + 1);
    // Each difference over the mean of those at shorter lags: 1 on average, near 0 at a
    // period. Lag 0 has no difference and would divide by nothing.
    d[0] = 1;
    float running = 0;
    for (int lag = 1; lag <= longest + 1; ++lag) {
        running += d[lag];
        d[lag] = running > 0 ? d[lag] * static_cast<float>(lag) / running : 1.0f;
    }
    const int last = longest;
    int best = -1;
    for (int lag = shortestLag_; lag <= last; ++lag) {
        if (d[lag] < kDipThreshold) {
            while (lag + 1 <= last && d[lag + 1] < d[lag]) ++lag;
            best = lag;
            break;
        }
    }
    if (best < 0) {
        best = shortestLag_;
        for (int lag = shortestLag_ + 1; lag <= last; ++lag)
            if (d[lag] < d[best]) best = lag;
        if (d[best] > kVoicedLimit) return 0;
    }
    // A dip far deeper at a multiple of the period means the first one came from a strong
    // harmonic: the signal repeats only there (a steady tone repeats as well at each multiple,
    // and a wavering one worse, so neither moves). The dips are compared at their vertices: at high pitches the lags fall well apart from
    // the period, and the nearest one says little about how deep the dip goes.
    const float depth = DipDepth(d, best);
    if (depth > kShallowDip && best >= kShortestWeighedLag) {
        for (int m = 2; m <= kMaxSubharmonic && m * best + m <= last; ++m) {
            int deepest = m * best - m;
            for (int lag = deepest + 1; lag <= m * best + m; ++lag)
                if (d[lag] < d[deepest]) deepest = lag;
            if (DipDepth(d, deepest) < kDeeperBy * depth) {
                best = deepest;
                break;
            }
        }
    }
    return static_cast<float>(best) + Vertex(d[best - 1], d[best], d[best + 1]);
}

int PitchDsp::SubharmonicOf(const float* samplesLo, int numSamples, float period) const {
    // A strong second (or third, fourth) harmonic over a weak fundamental repeats at a
    // fraction of the true period, and the high band alone cannot tell. The low band can
    // when the fundamental lies inside it: there it dominates, and does not repeat at the
    // harmonic's period while it does at a whole multiple of it.
    const double pitch = sampleRate_ / period;
    const int lag = static_cast<int>(std::lround(period));
    if (Repeats(samplesLo, numSamples, lag) >= kNotRepeating) return 1;
    for (int m = 2; m <= kMaxSubharmonic; ++m) {
        if (pitch / m < minPitch_ || pitch / m > kLowBandTop) continue;
        if (Repeats(samplesLo, numSamples, static_cast<int>(std::lround(period * m))) > kRepeating) return m;
    }
    return 1;
}

float PitchDsp::Repeats(const float* x, int numSamples, int lag) {
    const int count = numSamples - lag - 1;
    // Too long a lag for the window, or silence: no sign either way.
    if (lag < 1 || count < lag) return 0;
    float energy = 0, diff = 0;
    SquaredDifferences(x, count, lag, 1, &diff);
    for (int i = 0; i < count; ++i) energy += x[i] * x[i] + x[i + lag] * x[i + lag];
    return energy > 1e-9f ? 1 - diff / energy : 0;
}

float PitchDsp::FinePeriod(const float* samples, int numSamples, float approx) const {
    // The lags within one value of the reduced copy either side, and one more for the parabola.
    constexpr int kMaxLags = 64;
    const int reach = std::min(reduction_ + 1, kMaxLags / 2 - 1);
    const int centre = static_cast<int>(std::lround(approx));
    const int first = std::max(1, centre - reach);
    const int lags = centre + reach - first + 1;
    const int window = numSamples - (first + lags);
    if (window < 16) return 0;
    float d[kMaxLags];
    SquaredDifferences(samples, window, first, lags, d);
    int best = 0;
    for (int l = 1; l < lags; ++l)
        if (d[l] < d[best]) best = l;
    if (best == 0 || best == lags - 1) return static_cast<float>(first + best);
    return static_cast<float>(first + best) + Vertex(d[best - 1], d[best], d[best + 1]);
}

bool PitchDsp::PitchToMidiNote(float pitch, int& note, int& cents) {
    if (pitch < 20.0f) {
        note = 0;
        cents = 0;
        return false;
    }
    const double x = 12.0 * std::log10(pitch / 55.0) * kInverseLog2 + 33.0;
    note = static_cast<int>(x + 0.5);
    cents = static_cast<int>((note - x) * 100);
    return true;
}

float PitchDsp::PitchToMidiNote(float pitch) {
    if (pitch < 20.0f) return 0;
    return static_cast<float>(12.0 * std::log10(pitch / 55.0) * kInverseLog2 + 33.0);
}

std::string PitchDsp::GetNoteName(int note, bool sharps, bool showOctave) {
    if (note < kMinMidiNote || note > kMaxMidiNote) return {};
    static constexpr const char* kFlats[] = {"A", "Bb", "B", "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab"};
    static constexpr const char* kSharps[] = {"A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};
    const int index = (note - 21) % 12;
    std::string name = (sharps ? kSharps : kFlats)[index];
    if (showOctave) name += " " + std::to_string((note - 12) / 12);
    return name;
}

float PitchDsp::MidiNoteToPitch(int note) const {
    if (note < 33) return 0;
    const float pitch = static_cast<float>(440.0 * std::exp2((note - 69) / 12.0));
    return pitch > maxPitch_ ? 0 : pitch;
}

double PitchDsp::CreateSineWave(float* out, int count, double phase, double freq, double sampleRate, float amplitude) {
    constexpr double kTwoPi = 6.283185307179586;
    const double step = sampleRate > 0 ? kTwoPi * freq / sampleRate : 0;
    for (int k = 0; out && k < count; ++k) {
        out[k] = amplitude * static_cast<float>(std::sin(phase));
        phase = std::fmod(phase + step, kTwoPi);
        if (phase < 0) phase += kTwoPi;
    }
    return phase;
}

}  // namespace engine
