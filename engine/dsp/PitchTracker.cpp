#include "engine/dsp/PitchTracker.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// The band edges: both bands start above the hum region; the low band ends below the
// second harmonic of a low voice, the high band below the top of the pitch range.
constexpr double kBandLow = 45, kLowBandTop = 280, kHighBandTop = 1500;
constexpr int kBandOrder = 5;

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

PitchTracker::PitchTracker(PitchTrackerSettings settings) : settings_(settings) {
    settings_.detectLevelThreshold = std::clamp(settings_.detectLevelThreshold, 0.0001f, 1.0f);
    settings_.pitchRecordsPerSecond = std::clamp(settings_.pitchRecordsPerSecond, 1, 100);
    SetPitchRecordHistorySize(settings_.pitchRecordHistorySize);
}

void PitchTracker::SetSampleRate(double sampleRate) {
    if (sampleRate == sampleRate_) return;
    sampleRate_ = sampleRate;
    Setup();
}

void PitchTracker::SetPitchRecordHistorySize(int size) {
    settings_.pitchRecordHistorySize = std::max(size, 0);
    pitchRecords_.reserve(static_cast<std::size_t>(settings_.pitchRecordHistorySize));
    while (settings_.pitchRecordHistorySize > 0 &&
           pitchRecords_.size() > static_cast<std::size_t>(settings_.pitchRecordHistorySize)) {
        pitchRecords_.erase(pitchRecords_.begin());
    }
}

void PitchTracker::Setup() {
    if (!(sampleRate_ >= 1)) return;
    dsp_.emplace(sampleRate_, kMinFreq, kMaxFreq, settings_.detectLevelThreshold);
    iirFilterLoHi_.Design(IIRFilter::FilterType::LP, kBandOrder, kLowBandTop, sampleRate_);
    iirFilterHiLo_.Design(IIRFilter::FilterType::HP, kBandOrder, kBandLow, sampleRate_);
    iirFilterHiHi_.Design(IIRFilter::FilterType::LP, kBandOrder, kHighBandTop, sampleRate_);
    // The factor is the single-precision 5 ms, so 44,100 Hz gives 220 and 48,000 Hz 239.
    detectOverlapSamples_ = static_cast<int>(sampleRate_ * static_cast<double>(static_cast<float>(kDetectOverlapSec)));
    maxOverlapDiff_ = 0.05f;
    pitchBufSize_ = static_cast<int>(sampleRate_ * 0.04) + 16;
    const auto window = static_cast<std::size_t>(pitchBufSize_ + detectOverlapSamples_);
    pitchBufLo_.assign(window, 0.0f);
    pitchBufHi_.assign(window, 0.0f);
    samplesPerPitchBlock_ = std::max(1, RoundHalfEven(sampleRate_ / settings_.pitchRecordsPerSecond));
    const int capacity = static_cast<int>(sampleRate_ * kCircularBufSaveTime + 0.5) + 10000;
    circularBufferLo_.Allocate(capacity);
    circularBufferHi_.Allocate(capacity);
    // The rings number their values from 0 again: a read position kept from before would wait
    // for as much signal as had been fed.
    curPitchSamplePos_ = 0;
}

void PitchTracker::Reset() {
    pitchRecords_.clear();
    curPitchRecord_ = {};
    curPitchIndex_ = 0;
    curPitchSamplePos_ = 0;
    iirFilterHiLo_.Reset();
    iirFilterLoHi_.Reset();
    iirFilterHiHi_.Reset();
    std::fill(pitchBufLo_.begin(), pitchBufLo_.end(), 0.0f);
    std::fill(pitchBufHi_.begin(), pitchBufHi_.end(), 0.0f);
    circularBufferLo_.Allocate(circularBufferLo_.Capacity());
    circularBufferHi_.Allocate(circularBufferHi_.Capacity());
}

void PitchTracker::SetDetectLevelThreshold(float threshold) {
    threshold = std::clamp(threshold, 0.0001f, 1.0f);
    if (threshold == settings_.detectLevelThreshold) return;
    settings_.detectLevelThreshold = threshold;
    Setup();
}

void PitchTracker::SetPitchRecordsPerSecond(int perSecond) {
    perSecond = std::clamp(perSecond, 1, 100);
    if (perSecond == settings_.pitchRecordsPerSecond) return;
    settings_.pitchRecordsPerSecond = perSecond;
    Setup();
}

void PitchTracker::ProcessBuffer(const float* inBuffer, std::size_t length, int sampleCount) {
    if (!inBuffer) throw std::invalid_argument("Input buffer cannot be null");
    if (!dsp_) return;
    if (sampleCount != 0) length = std::min(length, static_cast<std::size_t>(std::max(sampleCount, 0)));
    const std::size_t chunkMax = pitchBufLo_.size();
    for (std::size_t pos = 0; pos < length;) {
        const int n = static_cast<int>(std::min(chunkMax, length - pos));
        // Both bands start with the same high-pass, so it runs once for both.
        IIRFilter::FilterSplit(iirFilterHiLo_, iirFilterLoHi_, iirFilterHiHi_, inBuffer + pos, pitchBufLo_.data(),
                               pitchBufHi_.data(), n);
        // A value that is not a number (or overflows) would stay in the filters' recursion for
        // good and silence the tracker; they start again, and the rings wash it out in a window.
        if (!std::isfinite(pitchBufLo_[static_cast<std::size_t>(n - 1)]) ||
            !std::isfinite(pitchBufHi_[static_cast<std::size_t>(n - 1)])) {
            iirFilterHiLo_.Reset();
            iirFilterLoHi_.Reset();
            iirFilterHiHi_.Reset();
        }
        circularBufferLo_.WriteBuffer(pitchBufLo_.data(), n);
        circularBufferHi_.WriteBuffer(pitchBufHi_.data(), n);
        pos += static_cast<std::size_t>(n);
        // After every chunk, so that a long feed never leaves the read position behind the
        // oldest value the rings still hold.
        DetectBufferedBlocks();
    }
}

void PitchTracker::DetectBufferedBlocks() {
    const int window = static_cast<int>(pitchBufLo_.size());
    while (circularBufferLo_.ReadBuffer(pitchBufLo_.data(), curPitchSamplePos_, window) &&
           circularBufferHi_.ReadBuffer(pitchBufHi_.data(), curPitchSamplePos_, window)) {
        const float pitch1 = dsp_->DetectPitch(pitchBufLo_.data(), pitchBufHi_.data(), pitchBufSize_);
        float result = 0;
        if (pitch1 > 0) {
            // The second look, 5 ms later.
            std::copy(pitchBufLo_.begin() + detectOverlapSamples_, pitchBufLo_.end(), pitchBufLo_.begin());
            std::copy(pitchBufHi_.begin() + detectOverlapSamples_, pitchBufHi_.end(), pitchBufHi_.begin());
            const float pitch2 = dsp_->DetectPitch(pitchBufLo_.data(), pitchBufHi_.data(), pitchBufSize_);
            if (pitch2 > 0 && std::max(pitch1, pitch2) / std::min(pitch1, pitch2) - 1 < maxOverlapDiff_) {
                result = (pitch1 + pitch2) / 2;
            }
        }
        AddPitchRecord(result);
        curPitchSamplePos_ += samplesPerPitchBlock_;
        ++curPitchIndex_;
    }
}

void PitchTracker::AddPitchRecord(float pitch) {
    PitchRecord record;
    record.RecordIndex = curPitchIndex_;
    record.Pitch = pitch;
    PitchDsp::PitchToMidiNote(pitch, record.MidiNote, record.MidiCents);
    curPitchRecord_ = record;
    if (settings_.recordPitchRecords) {
        const auto size = static_cast<std::size_t>(settings_.pitchRecordHistorySize);
        if (size > 0 && pitchRecords_.size() >= size) pitchRecords_.erase(pitchRecords_.begin());
        pitchRecords_.push_back(record);
    }
    if (PitchDetected) PitchDetected(*this, record);
}

}  // namespace engine
