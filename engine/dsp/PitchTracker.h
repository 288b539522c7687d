#pragma once
// The pitch tracker: the fundamental frequency of a one-channel signal fed in blocks of any
// length, as one record for every 1/50 s of fed signal.
//
// The input is filtered into two bands (45 .. 280 Hz and 45 .. 1500 Hz, fifth-order
// Butterworth each side) kept in two rings of about a second. Each record looks at a window of
// 40 ms (plus 16 samples) starting at its block, and once more 5 ms later; the record carries
// the mean of the two pitches when both were found and agree within 5 %, else pitch 0.
//
// Like the effect units it is a small settings block and a tracker that allocates only in
// Setup (made for a sample rate); feeding it allocates nothing while the history is bounded.
// Main thread (or any one thread) only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/dsp/CircularBuffer.h"
#include "engine/dsp/IIRFilter.h"
#include "engine/dsp/PitchDsp.h"

namespace engine {

struct PitchRecord {
    int RecordIndex = 0;  // running number
    float Pitch = 0;      // Hz, 0 for none
    int MidiNote = 0;     // nearest note, 0 for none
    int MidiCents = 0;    // note minus pitch in cents, truncated toward zero
};

struct PitchTrackerSettings {
    float detectLevelThreshold = 0.01f;  // 0.0001 .. 1: quieter windows have no pitch
    int pitchRecordsPerSecond = 50;      // 1 .. 100
    bool recordPitchRecords = false;     // keep a history of records
    int pitchRecordHistorySize = 0;      // its length; 0 keeps every record
};

class PitchTracker {
public:
    static constexpr float kMinFreq = 50;
    static constexpr float kMaxFreq = 1600;
    static constexpr double kDetectOverlapSec = 0.005;
    static constexpr double kCircularBufSaveTime = 1;

    explicit PitchTracker(PitchTrackerSettings settings = {});

    double SampleRate() const { return sampleRate_; }
    // Sets the rate and runs Setup when it differs.
    void SetSampleRate(double sampleRate);
    // Makes the filters, windows and rings for the rate (nothing below 1 Hz). The history and
    // the record count stay; the rings start empty, and so the next record waits for a whole
    // window of new signal.
    void Setup();
    // Forgets everything fed: the history, the latest record, the filters' memory, the rings
    // and windows, the record count and the feed position.
    void Reset();
    float DetectLevelThreshold() const { return settings_.detectLevelThreshold; }
    // Clamped to 0.0001 .. 1; runs Setup when the value changes.
    void SetDetectLevelThreshold(float threshold);
    int PitchRecordsPerSecond() const { return settings_.pitchRecordsPerSecond; }
    // Clamped to 1 .. 100; runs Setup when the value changes.
    void SetPitchRecordsPerSecond(int perSecond);

    // Runs for every record, as it is made, when set.
    std::function<void(const PitchTracker& sender, const PitchRecord& record)> PitchDetected;

    // Feeds the first `length` values (or `sampleCount` of them when that is not 0 and
    // smaller) and makes every record that the fed signal completes. Throws
    // std::invalid_argument "Input buffer cannot be null" for a null buffer. Before Setup it
    // takes nothing.
    void ProcessBuffer(const float* inBuffer, std::size_t length, int sampleCount = 0);

    int PitchRecordHistorySize() const { return settings_.pitchRecordHistorySize; }
    void SetPitchRecordHistorySize(int size);
    // The history, oldest first.
    const std::vector<PitchRecord>& PitchRecords() const { return pitchRecords_; }
    // The latest record; all zero before the first.
    const PitchRecord& CurrentPitchRecord() const { return curPitchRecord_; }

    // Sizes in samples for the rate set: the analysis window, the second look's offset, one
    // record's block and each ring's capacity.
    int PitchBufSize() const { return pitchBufSize_; }
    int DetectOverlapSamples() const { return detectOverlapSamples_; }
    int SamplesPerPitchBlock() const { return samplesPerPitchBlock_; }
    int RingCapacity() const { return circularBufferLo_.Capacity(); }

private:
    void DetectBufferedBlocks();
    void AddPitchRecord(float pitch);

    PitchTrackerSettings settings_;
    std::optional<PitchDsp> dsp_;
    CircularBuffer<float> circularBufferLo_, circularBufferHi_;
    double sampleRate_ = 0;
    std::vector<float> pitchBufLo_, pitchBufHi_;
    int pitchBufSize_ = 0;
    int samplesPerPitchBlock_ = 0;
    int curPitchIndex_ = 0;
    std::int64_t curPitchSamplePos_ = 0;
    int detectOverlapSamples_ = 0;
    float maxOverlapDiff_ = 0.05f;
    std::vector<PitchRecord> pitchRecords_;
    PitchRecord curPitchRecord_;
    // The bands' high-pass (shared: it is the same for both) and their two low-passes.
    IIRFilter iirFilterHiLo_, iirFilterLoHi_, iirFilterHiHi_;
};

}  // namespace engine
