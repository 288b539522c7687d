#pragma once
// Tunings and scales: how a pitch-slider value becomes a playback rate.

#include <array>
#include <string>
#include <string_view>

namespace tuning {

// One semitone as a playback-rate factor (the app's own constant, not 2^(1/12)).
inline constexpr double kSemitone = 1.05946;

// The options of the tuning and scale dropdowns, by index; notes and texts store the index.
inline const std::array<std::string, 3> kTuningOptions = {"Equal Tuning (default)", "Just Tuning", "Precise Tuning"};
inline const std::array<std::string, 8> kScaleOptions = {"None (scale)",     "Major",           "Minor",
                                                         "Harmonic Minor",   "Pentatonic Major", "Pentatonic Minor",
                                                         "Minor Blues",      "Whole Tone"};
inline constexpr int kPreciseTuning = 2;

// The rate for a semitone count in equal tuning (also precise tuning's rate of a raw value).
float EqualRate(float semitones);

// Just tuning: a table of ratios within the octave, octave factors 0.25 to 2 (a fractional or
// out-of-range value gives the octave factor alone).
float GetJustPitch(float semitones);

// Snaps a slider value to the scale named by `scaleText`: the value is a scale degree, two
// octaves either way; "None (scale)" returns the value unchanged, a degree beyond two octaves
// or an unknown text returns the degree cut toward zero.
float SnapToScale(std::string_view scaleText, float sliderValue);

// Tones per octave of a scale (0 for "None (scale)" or an unknown text).
int TonesPerOctave(std::string_view scaleText);

// The pitch slider's range for a scale: -24..24 without a scale, two octaves of degrees with
// one. Returns false for a text that is none of the scales.
bool SliderRange(std::string_view scaleText, float& min, float& max);

// The rate of a slider value under a tuning and a scale, by their option texts: just tuning
// snaps then looks up the just table, precise tuning takes the raw value, any other text is
// equal tuning of the snapped value. `cut` first cuts the value toward zero (the pitch slider
// holds whole numbers in equal and just tuning, so the cut only matters for other values).
float RateFor(std::string_view tuningText, std::string_view scaleText, float sliderValue, bool cut);

}  // namespace tuning
