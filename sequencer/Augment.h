#pragma once
// Variation of one sample group of a row, given as parallel lists in note order: new steps,
// new levels, new pitches within each note's tuning and scale. It only changes the lists; the
// caller makes the notes from them. Every variation it applies names itself in the log.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class Kovra;

class Augment : public engine::Component {
public:
    Kovra* kv = nullptr;
    int pitchMin = 0;
    int pitchMax = 0;

    // One position variant, and a second with a chance of one half; steps stay within 0 to 15.
    std::vector<int> Position(std::vector<int> l, const std::string& sampleType);
    // One level variant for all levels; levels stay within 0 to 1.
    std::vector<float> Volume(std::vector<float> l, const std::string& sampleType);
    // New pitch-slider values and rates for every note (none for kicks, snares, hats and claps).
    // The tuning, scale and slider lists hold at least as many entries as the pitch list; a
    // shorter one leaves the notes beyond it alone.
    std::array<std::vector<float>, 2> PitchAndPitchSli(std::vector<float> pitch, const std::vector<int>& tuning,
                                                       const std::vector<int>& scale, std::vector<float> pitchSli,
                                                       const std::string& sampleType);
    void Pitch_SetMinAndMax(int scale);
    // Semitones of a slider value snapped to the scale at that index (0: unchanged; an unknown
    // index: cut toward zero).
    static float CheckScales(float pitchSliVal, int scale);
};
