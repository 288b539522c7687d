/*
 * Feeds audio blocks to a pitch tracker and reads its newest record back as a note, a fractional
 * note, a frequency or a name. Over the tracker's short history it can also count notes and pick
 * the most frequent one. The readers analyse nothing themselves, so blocks must be fed first.
 */
#include "recording/Detector.h"

#include <algorithm>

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
    // For a pitch 30 cents above note 69 the record holds 69 and -30, and 69 - (-30 / 100) gives
    // 69.3.
    const engine::PitchRecord& r = tracker.CurrentPitchRecord();
    // The record's cents are the note minus the pitch.
    return static_cast<float>(r.MidiNote) - static_cast<float>(r.MidiCents) / 100.0f;
}

float Detector::lastFrequency() const { return tracker.CurrentPitchRecord().Pitch; }

std::string Detector::lastNote() const { return midiNoteToString(lastMidiNote()); }

std::string Detector::midiNoteToString(int note) { return engine::PitchDsp::GetNoteName(note, true, true); }

int Detector::findModa(int count) const {
    const std::vector<engine::PitchRecord>& h = tracker.PitchRecords();
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned number; a count above the history's size means the whole history.
    const std::size_t n = std::min(h.size(), static_cast<std::size_t>(std::max(count, 0)));
    int best = 0;
    int bestCount = 0;
    // From the newest back, so that on a tie the newer note stays.
    for (std::size_t k = h.size(); k-- > h.size() - n;) {
        const int c = repetitions(static_cast<int>(k), count);
        // For the notes 60, 62, 62, 60 the newest 60 scores 2 first, and the equal score of 62
        // does not displace it.
        if (c > bestCount) {
            best = h[k].MidiNote;
            bestCount = c;
        }
    }
    return best;
}

int Detector::repetitions(int element, int count) const {
    const std::vector<engine::PitchRecord>& h = tracker.PitchRecords();
    if (element < 0 || static_cast<std::size_t>(element) >= h.size()) return 0;
    const std::size_t n = std::min(h.size(), static_cast<std::size_t>(std::max(count, 0)));
    const int note = h[static_cast<std::size_t>(element)].MidiNote;
    return static_cast<int>(std::count_if(h.end() - static_cast<std::ptrdiff_t>(n), h.end(),
                                          [note](const engine::PitchRecord& r) { return r.MidiNote == note; }));
}
