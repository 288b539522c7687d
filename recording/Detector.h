#pragma once
// The front end of the pitch tracker that the live autotune controller holds: feeds it and
// reads its latest record as a frequency, a MIDI note and a note name. The tracker keeps the
// last 20 records.

#include <cstddef>
#include <string>

#include "engine/dsp/PitchTracker.h"

class Detector {
public:
    Detector();

    // Sets the tracker's rate (and makes its buffers) when it differs.
    void setSampleRate(int samplerate);
    // Feeds a block; throws std::invalid_argument "Input buffer cannot be null" for null.
    void DetectPitch(const float* inBuffer, std::size_t length);

    // The latest record's nearest note (0 for no pitch).
    int lastMidiNote() const;
    // The latest measured note as a real number: 69.3 for a pitch 30 cents above A4 (0 for no
    // pitch, and to within the cent that the record truncates).
    float lastMidiNotePrecise() const;
    // The latest pitch in Hz (0 for none).
    float lastFrequency() const;
    // "A 4" for the latest note, sharps for the black keys; empty for no pitch.
    std::string lastNote() const;
    static std::string midiNoteToString(int note);

    // The note heard most often among the last `count` records of the history (0 counts as
    // "no pitch" like any other note; a tie goes to the newer note); 0 for an empty history.
    int findModa(int count) const;
    // How many of the last `count` records hold the note of record `element` (an index into
    // the history, oldest first); 0 when there is no such record.
    int repetitions(int element, int count) const;

    engine::PitchTracker tracker;
};
