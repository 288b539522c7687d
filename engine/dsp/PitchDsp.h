#pragma once
// Finds the fundamental frequency in one analysis window of two band-filtered copies of a
// signal (a low band for low voices, a high band for the rest).
//
// The search compares the window with itself one period later. A quick pass over a copy of
// the high band taken down to about 11 kHz measures, for every candidate period, the squared
// difference between the two copies, normalised by its running mean over the shorter periods;
// it takes the first period where that falls clearly below the rest (so an octave below, which
// fits as well, never wins over the true period), or else the lowest dip when it is low
// enough. A strong harmonic over a weak fundamental also repeats at a fraction of the period:
// a far deeper dip at a multiple, or a low band that repeats only at a multiple, moves the
// choice there. The period is then measured again at the full rate around that place, on the
// low band for low pitches and the high band above, and placed between samples by a parabola.
// Everything it needs is allocated when it is made; detection allocates nothing.

#include <string>
#include <vector>

namespace engine {

class PitchDsp {
public:
    static constexpr int kMinMidiNote = 21;
    static constexpr int kMaxMidiNote = 108;

    PitchDsp(double sampleRate, float minPitch, float maxPitch, float detectLevelThreshold);

    // The pitch in Hz of numSamples values (0 when none is found or both bands stay below the
    // level threshold). Only the first numSamples values of each band are read; the longest
    // period it can find is a little under half of them.
    float DetectPitch(const float* samplesLo, const float* samplesHi, int numSamples);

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
    // The period, in samples of the reduced copy, of the first clear dip; 0 for none.
    float CoarsePeriod(int count);
    // How many times longer the true period is than `period` (1, or 2 .. 4 when `period` is
    // a harmonic's over a weak fundamental that the low band shows).
    int SubharmonicOf(const float* samplesLo, int numSamples, float period) const;
    // The correlation of x with itself `lag` samples later (1 for a perfect repeat; 0 when
    // the window is too short for the lag or silent).
    static float Repeats(const float* x, int numSamples, int lag);
    // The period in samples at the full rate near `approx`; 0 when it cannot be measured.
    float FinePeriod(const float* samples, int numSamples, float approx) const;

    float minPitch_, maxPitch_;
    double sampleRate_;
    float detectLevelThreshold_;
    int reduction_;            // full-rate samples per value of the reduced copy
    int shortestLag_;          // reduced-copy periods searched: the highest pitch's ..
    int longestLag_;           // .. to one beyond the lowest pitch's
    std::vector<float> down_;  // the reduced copy of the high band
    std::vector<float> diff_;  // squared difference per lag, then its normalised form
};

}  // namespace engine
