#pragma once
// Finds the fundamental frequency in one analysis window of two band-filtered copies of a
// signal (a low band for low voices, a high band for the rest).
//
// The search compares the window with itself one period later, for candidate periods on a
// grid of 96 steps per octave from the highest pitch down: the ratio of the signal's level to
// the difference between the two copies peaks where the candidate is the period. A quick pass
// visits every eighth step and climbs to the best step only where the quick ratio is high; a
// clear, isolated peak is then refined on a finer grid of 1.005 steps with cubic interpolation
// and a parabola through the three best values. Everything it needs is allocated when it is
// made; detection allocates nothing.

#include <string>
#include <vector>

namespace engine {

class PitchDsp {
public:
    static constexpr int kCourseOctaveSteps = 96;
    static constexpr int kScanHiSize = 31;
    static constexpr float kScanHiFreqStep = 1.005f;
    static constexpr int kMinMidiNote = 21;
    static constexpr int kMaxMidiNote = 108;

    PitchDsp(double sampleRate, float minPitch, float maxPitch, float detectLevelThreshold);

    // The pitch in Hz of numSamples values (0 when none is found or both bands stay below the
    // level threshold). Each window must hold enough values beyond numSamples for the longest
    // period compared: the tracker's windows do.
    float DetectPitch(const float* samplesLo, const float* samplesHi, int numSamples);

    int NumCourseSteps() const { return numCourseSteps_; }

    // The nearest MIDI note and the offset in cents, note minus pitch (positive when the pitch
    // lies below the note), truncated toward zero. False, with 0 and 0, below 20 Hz.
    static bool PitchToMidiNote(float pitch, int& note, int& cents);
    // The exact note as a real number (69 is 440 Hz); 0 below 20 Hz.
    static float PitchToMidiNote(float pitch);
    // The pitch in Hz of a MIDI note (440 for 69); 0 below note 33 and above the highest pitch.
    float MidiNoteToPitch(int note) const;
    // Fills `out` with amplitude * sin(phase), the phase advancing by 2 pi freq / rate per value
    // from `phase`; returns the phase of the next value (kept within 0 .. 2 pi).
    static double CreateSineWave(float* out, int count, double phase, double freq, double sampleRate, float amplitude);
    // The straight line between y0 (at 0) and y1 (at 1), at t.
    static float InterpolateLinear(float y0, float y1, float t) { return y0 + (y1 - y0) * t; }
    // "C 4" for note 60 (with sharps "C# 4" for 61, else "Db 4"); empty outside 21 .. 108.
    static std::string GetNoteName(int note, bool sharps, bool showOctave);

private:
    float DetectPitchLo(const float* samplesLo, const float* samplesHi);
    float DetectPitchHi(const float* samples, int lowFreqIdx);
    float RatioAbsDiffLinear(const float* samples, int freqIdx, int blockLen, int stepSize, bool hiRes);
    float PeakAt(const float* samples, int lowFreqIdx, int k);
    static float SumAbsDiffHermite(const float* samples, float fOffset, int blockLen, int stepSize);

    float maxPitch_;
    int blockLen44_;
    double sampleRate_;
    float detectLevelThreshold_;
    int numCourseSteps_;
    std::vector<float> courseFreqOffset_;  // the period in samples of each coarse step
    std::vector<float> courseFreq_;        // its frequency, from one step above the highest pitch down
    std::vector<float> scanHiOffset_;      // the fine grid's factors of the period, 1.005^(15 - k)
    std::vector<float> peakBuf_;           // fine values per place, for one refinement
    int prevPitchIdx_ = 0;                 // the coarse step of the last pitch found, 0 for none
    std::vector<float> detectCurve_;       // climbing values per coarse step, for one detection
};

}  // namespace engine
