#include "engine/dsp/PitchDsp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

constexpr double kInverseLog2 = 1.0 / 0.30102999566398120;  // 1 / log10(2)
// The quick pass switches from the high band to the low band at this step (about 250 Hz);
// the climbing values around it were measured on the high band and are cleared.
constexpr int kLowBandStep = 258;
constexpr int kClearFrom = 247, kClearCount = 23;

float InterpolateHermite(float y0, float y1, float y2, float y3, float frac) {
    const float c1 = 0.5f * (y2 - y0);
    const float c3 = 1.5f * (y1 - y2) + 0.5f * (y3 - y0);
    const float c2 = y0 - y1 + c1 - c3;
    return ((c3 * frac + c2) * frac + c1) * frac + y1;
}

// The next step of a climb: reverse and halve (4 -> -2 -> 1 -> -1 -> 0).
int TurnStep(int step) { return (-step) >> 1; }

}  // namespace

PitchDsp::PitchDsp(double sampleRate, float minPitch, float maxPitch, float detectLevelThreshold)
    : maxPitch_(maxPitch),
      blockLen44_(static_cast<int>(sampleRate / minPitch + 0.5)),
      sampleRate_(sampleRate),
      detectLevelThreshold_(detectLevelThreshold),
      numCourseSteps_(static_cast<int>(std::log2(maxPitch / minPitch) * kCourseOctaveSteps + 0.5) + 3) {
    const auto steps = static_cast<std::size_t>(numCourseSteps_);
    courseFreqOffset_.resize(steps);
    courseFreq_.resize(steps);
    for (std::size_t i = 0; i < steps; ++i) {
        const double freq = maxPitch_ * std::exp2((1.0 - static_cast<double>(i)) / kCourseOctaveSteps);
        courseFreq_[i] = static_cast<float>(freq);
        courseFreqOffset_[i] = static_cast<float>(sampleRate_ / freq);
    }
    scanHiOffset_.resize(kScanHiSize);
    for (int k = 0; k < kScanHiSize; ++k) {
        scanHiOffset_[static_cast<std::size_t>(k)] = static_cast<float>(std::pow(double{kScanHiFreqStep}, 15.0 - k));
    }
    peakBuf_.assign(kScanHiSize, 0.0f);
    detectCurve_.assign(steps, 0.0f);
}

float PitchDsp::DetectPitch(const float* samplesLo, const float* samplesHi, int numSamples) {
    bool loud = false;
    for (int i = 0; i < numSamples && !loud; ++i) {
        loud = std::fabs(samplesLo[i]) >= detectLevelThreshold_ || std::fabs(samplesHi[i]) >= detectLevelThreshold_;
    }
    if (!loud) return 0;
    return DetectPitchLo(samplesLo, samplesHi);
}

float PitchDsp::DetectPitchLo(const float* samplesLo, const float* samplesHi) {
    std::fill(detectCurve_.begin(), detectCurve_.end(), 0.0f);
    const float* samples = samplesHi;
    bool lowBand = false;
    for (int idx = 0; idx < numCourseSteps_; idx += 8) {
        if (!lowBand && idx >= kLowBandStep) {
            lowBand = true;
            samples = samplesLo;
            const int end = std::min(kClearFrom + kClearCount, numCourseSteps_);
            for (int k = kClearFrom; k < end; ++k) detectCurve_[static_cast<std::size_t>(k)] = 0;
        }
        const int blockLen = std::min(blockLen44_, 2 * static_cast<int>(courseFreqOffset_[static_cast<std::size_t>(idx)]));
        // At low sample rates the shortest periods are only a few samples long.
        const int courseStep = std::max(1, blockLen / 10);
        const int fineStep = std::max(1, std::min(5, idx * 5 / numCourseSteps_));
        if (RatioAbsDiffLinear(samples, idx, blockLen, courseStep, false) <= 200) continue;

        const int minIdx = std::max(0, idx - 11);
        const int maxIdx = std::min(numCourseSteps_ - 1, idx + 11);
        if (!(minIdx <= idx && idx < maxIdx)) continue;
        int cur = idx, step = 4, peak = -1;
        float best = 0, previous = 0;
        bool climbed = false;
        for (;;) {
            const float v = RatioAbsDiffLinear(samples, cur, blockLen, fineStep, true);
            if (v > best) {
                best = v;
                peak = cur;
            }
            if (previous > v) {
                step = TurnStep(step);
                if (step == 0) {
                    climbed = true;
                    break;
                }
            }
            cur += step;
            if (cur < minIdx) break;
            previous = v;
            if (!(cur < maxIdx)) break;
        }
        if (!climbed) continue;
        if (best > 600 && peak >= 6 && peak <= numCourseSteps_ - 7) {
            const float sides = RatioAbsDiffLinear(samples, peak - 5, blockLen, fineStep, true) +
                                RatioAbsDiffLinear(samples, peak + 5, blockLen, fineStep, true);
            const float ratio = best / sides * 2;
            const float threshold = prevPitchIdx_ > 0 && std::abs(prevPitchIdx_ - peak) < 10 ? 1.2f : 1.5f;
            if (ratio > threshold) {
                const float pitch = DetectPitchHi(samples, peak);
                if (pitch > 1) {
                    prevPitchIdx_ = peak;
                    return pitch;
                }
            }
        }
    }
    prevPitchIdx_ = 0;
    return 0;
}

float PitchDsp::RatioAbsDiffLinear(const float* samples, int freqIdx, int blockLen, int stepSize, bool hiRes) {
    float& stored = detectCurve_[static_cast<std::size_t>(freqIdx)];
    if (hiRes && stored > 0) return stored;
    const float offset = courseFreqOffset_[static_cast<std::size_t>(freqIdx)];
    const int n = static_cast<int>(offset);
    const float f = offset - static_cast<float>(n);
    float sum = 0, diff = 0.01f;
    for (int i = 0; i < blockLen; i += stepSize) {
        const float a = samples[i];
        const float b = samples[i + n] * (1 - f) + samples[i + n + 1] * f;
        sum += std::fabs(a) + std::fabs(b);
        diff += std::fabs(a - b);
    }
    const float result = sum / diff * 100;
    if (hiRes) stored = result;
    return result;
}

float PitchDsp::PeakAt(const float* samples, int lowFreqIdx, int k) {
    float& v = peakBuf_[static_cast<std::size_t>(k)];
    if (v == 0) {
        v = SumAbsDiffHermite(samples, courseFreqOffset_[static_cast<std::size_t>(lowFreqIdx)] * scanHiOffset_[static_cast<std::size_t>(k)],
                              blockLen44_, 1);
    }
    return v;
}

float PitchDsp::DetectPitchHi(const float* samples, int lowFreqIdx) {
    std::fill(peakBuf_.begin(), peakBuf_.end(), 0.0f);
    int k = 15, step = 4, best = -1;
    float previous = 0;
    for (;;) {
        const float v = PeakAt(samples, lowFreqIdx, k);
        if (best < 0 || peakBuf_[static_cast<std::size_t>(best)] < v) best = k;
        if (previous > v) {
            step = TurnStep(step);
            if (step == 0) break;
        }
        previous = v;
        k += step;
        if (k > kScanHiSize - 1 || k < 0) return 0;
    }
    // The parabola needs both neighbours of the best place; a neighbour the climb did not
    // visit is measured now.
    if (best < 1 || best > kScanHiSize - 2) return 0;
    const float left = PeakAt(samples, lowFreqIdx, best - 1);
    const float right = PeakAt(samples, lowFreqIdx, best + 1);
    const float top = peakBuf_[static_cast<std::size_t>(best)];
    float m = std::min(left, right);
    m = m + m * -0.03125f;
    const double y0 = std::log10(left - m), y1 = std::log10(top - m), y2 = std::log10(right - m);
    const double curve = 2 * (2 * y1 - y0 - y2);
    const double offset = curve != 0 ? (y2 - y0) / curve : 0;
    return static_cast<float>(std::pow(double{kScanHiFreqStep}, best + offset - 15) *
                              courseFreq_[static_cast<std::size_t>(lowFreqIdx)]);
}

float PitchDsp::SumAbsDiffHermite(const float* samples, float fOffset, int blockLen, int stepSize) {
    const int n = static_cast<int>(fOffset);
    const float f = fOffset - static_cast<float>(n);
    float diff = 0.001f;
    int count = 0;
    for (int i = 0; i < blockLen; i += stepSize) {
        const float a = samples[i];
        const float b = InterpolateHermite(samples[i + n - 1], samples[i + n], samples[i + n + 1], samples[i + n + 2], f);
        diff += std::fabs(a - b);
        ++count;
    }
    return static_cast<float>(count) / diff;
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
