#include "recording/Detector.h"

#include "engine/dsp/PitchDsp.h"

namespace {

engine::PitchTrackerSettings KeepLastRecords() {
    engine::PitchTrackerSettings s;
    s.recordPitchRecords = true;
    s.pitchRecordHistorySize = 20;
    return s;
}

}  // namespace

Detector::Detector() : tracker(KeepLastRecords()) {}

void Detector::setSampleRate(int samplerate) { tracker.SetSampleRate(samplerate); }

void Detector::DetectPitch(const float* inBuffer, std::size_t length) { tracker.ProcessBuffer(inBuffer, length, 0); }

int Detector::lastMidiNote() const { return tracker.CurrentPitchRecord().MidiNote; }

float Detector::lastMidiNotePrecise() const {
    const engine::PitchRecord& r = tracker.CurrentPitchRecord();
    // The record's cents are the note minus the pitch.
    return static_cast<float>(r.MidiNote) - static_cast<float>(r.MidiCents) / 100.0f;
}

float Detector::lastFrequency() const { return tracker.CurrentPitchRecord().Pitch; }

std::string Detector::lastNote() const { return midiNoteToString(lastMidiNote()); }

std::string Detector::midiNoteToString(int note) { return engine::PitchDsp::GetNoteName(note, true, true); }
