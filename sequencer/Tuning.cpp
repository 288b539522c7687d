/*
 * Turns a pitch-slider value into a playback rate in two steps: a scale degree becomes a semitone
 * count, then the count becomes a rate, by a power of kSemitone or by the just table. RateFor runs
 * both steps, except in precise tuning, which skips the scale. SliderRange gives the slider the
 * same two octaves of degrees that SnapToScale maps. Scales are found by their exact option text,
 * and no state is kept between calls.
 */
#include "sequencer/Tuning.h"

#include <cmath>
#include <span>

namespace tuning {
namespace {

struct ScaleTones {
    std::string_view name;
    std::span<const int> tones;
};

constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kHarmonicMinor[] = {0, 2, 3, 5, 7, 8, 11};
constexpr int kPentatonicMajor[] = {0, 2, 4, 7, 9};
constexpr int kPentatonicMinor[] = {0, 3, 5, 7, 10};
constexpr int kMinorBlues[] = {0, 3, 5, 6, 7, 10};
constexpr int kWholeTone[] = {0, 2, 4, 6, 8, 10};

// The names must match the texts in kScaleOptions exactly; an unmatched one makes SnapToScale pass
// degrees through as semitones and SliderRange return false.
constexpr ScaleTones kScales[] = {
    {"Major", kMajor},
    {"Minor", kMinor},
    {"Harmonic Minor", kHarmonicMinor},
    {"Pentatonic Major", kPentatonicMajor},
    {"Pentatonic Minor", kPentatonicMinor},
    {"Minor Blues", kMinorBlues},
    {"Whole Tone", kWholeTone},
};

// Ratios of just intonation for 0 to 12 semitones above the octave's root, as the app has
// always written them (four decimals).
constexpr float kJustRatios[13] = {1.0f,   1.0417f, 1.125f, 1.2f,   1.25f,  1.3333f, 1.4063f,
                                   1.5f,   1.6f,    1.6667f, 1.8f,  1.875f, 2.0f};

const ScaleTones* FindScale(std::string_view text) {
    for (const ScaleTones& s : kScales)
        if (s.name == text) return &s;
    return nullptr;
}

}  // namespace

float EqualRate(float semitones) { return static_cast<float>(std::pow(kSemitone, static_cast<double>(semitones))); }

// Shifts the value into the table's octave, then multiplies. For example, -5 takes factor 0.5 and
// entry 7, giving 0.75; 24 takes factor 2 and entry 12, giving 4.
float GetJustPitch(float val) {
    float factor;
    if (val > 11) {
        factor = 2;
        val -= 12;
    } else if (val > -1) {
        factor = 1;
    } else if (val > -13) {
        factor = 0.5f;
        val += 12;
    } else {
        factor = 0.25f;
        val += 24;
    }
    if (val >= 0 && val <= 12 && val == std::floor(val)) return factor * kJustRatios[static_cast<int>(val)];
    return factor;
}

int TonesPerOctave(std::string_view scaleText) {
    const ScaleTones* s = FindScale(scaleText);
    return s ? static_cast<int>(s->tones.size()) : 0;
}

float SnapToScale(std::string_view scaleText, float v) {
    if (scaleText == kScaleOptions[0]) return v;
    // Cut toward zero; guard values no int can hold.
    double cut = std::trunc(static_cast<double>(v));
    if (!std::isfinite(cut) || std::fabs(cut) > 1e6) return static_cast<float>(std::isfinite(cut) ? cut : 0);
    int d = static_cast<int>(cut);
    const ScaleTones* s = FindScale(scaleText);
    if (!s) return static_cast<float>(d);
    int k = static_cast<int>(s->tones.size());
    if (d < -2 * k || d > 2 * k) return static_cast<float>(d);
    // Rounding down, not toward zero, keeps the index in range for negative degrees: in Major, -1
    // gives q = -1 and index 6, so -12 + 11 = -1 semitone.
    int q = static_cast<int>(std::floor(static_cast<double>(d) / k));
    return static_cast<float>(12 * q + s->tones[static_cast<size_t>(d - k * q)]);
}

bool SliderRange(std::string_view scaleText, float& min, float& max) {
    if (scaleText == kScaleOptions[0]) {
        min = -24;
        max = 24;
        return true;
    }
    int k = TonesPerOctave(scaleText);
    if (k == 0) return false;
    min = static_cast<float>(-2 * k);
    max = static_cast<float>(2 * k);
    return true;
}

float RateFor(std::string_view tuningText, std::string_view scaleText, float v, bool cut) {
    if (tuningText == kTuningOptions[kPreciseTuning]) return EqualRate(v);
    float semis = SnapToScale(scaleText, v);
    // Snapped degrees are whole already, so this changes only a fractional value under "None
    // (scale)".
    if (cut) semis = std::trunc(semis);
    if (tuningText == kTuningOptions[1]) return GetJustPitch(semis);
    return EqualRate(semis);
}

}  // namespace tuning
