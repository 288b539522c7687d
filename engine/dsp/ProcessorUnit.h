#pragma once
// The bridge between a unit's two halves and the EffectUnit interface a mixer group holds.
//
// Each unit is written as a small copyable settings block (plain floats with their neutral
// values as initialisers, and a table naming each field) and a processor that owns the running
// state and processes a block with one settings snapshot. ProcessorUnit keeps the named values
// in atomics, so the main thread can set them while the audio thread renders, and hands the
// processor a fresh snapshot at the start of every block.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/dsp/EffectUnit.h"
#include "engine/dsp/Levels.h"

namespace engine {

// One named parameter of a settings block: its name and range, the field it fills, and
// optionally a rounding applied after clamping (for values that must be whole, say).
template <class Settings>
struct ParamField {
    const char* name;
    float min;
    float max;
    float Settings::*member;
    float (*round)(float) = nullptr;
};

template <class Settings, class Processor>
class ProcessorUnit : public EffectUnit {
public:
    ProcessorUnit() : fields_(Settings::Fields()), values_(std::make_unique<std::atomic<float>[]>(fields_.size())) {
        const Settings neutral{};
        infos_.reserve(fields_.size());
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const ParamField<Settings>& f = fields_[i];
            infos_.push_back(ParamInfo{f.name, f.min, f.max, neutral.*f.member});
            values_[i].store(neutral.*f.member, std::memory_order_relaxed);
        }
    }

    const std::vector<ParamInfo>& Params() const override { return infos_; }

    bool SetParam(std::string_view name, float value) override {
        int i = IndexOf(name);
        if (i < 0 || std::isnan(value)) return false;
        const ParamField<Settings>& f = fields_[static_cast<std::size_t>(i)];
        value = std::fmin(std::fmax(value, f.min), f.max);
        if (f.round) value = f.round(value);
        values_[static_cast<std::size_t>(i)].store(value, std::memory_order_relaxed);
        version_.fetch_add(1, std::memory_order_release);
        return true;
    }

    std::optional<float> GetParam(std::string_view name) const override {
        int i = IndexOf(name);
        if (i < 0) return std::nullopt;
        return values_[static_cast<std::size_t>(i)].load(std::memory_order_relaxed);
    }

    void Prepare(double sampleRate, int maxFrames, int channels) override {
        processor_.Prepare(sampleRate, maxFrames, channels);
        channels_ = std::max(channels, 0);
    }

    // A NaN or an infinity never reaches the processor's memory: it is taken as silence. Should
    // the state overflow all the same (a huge but finite input), the unit starts afresh at once
    // instead of sounding NaN from then on.
    void Process(float* interleaved, int frames, int channels) override {
        const int used = std::min(channels, channels_);
        ReplaceNonFinite(interleaved, frames, channels, used);
        ProcessFinite(interleaved, frames, channels);
        if (ReplaceNonFinite(interleaved, frames, channels, used)) processor_.Reset();
    }

    // Process for input already known to be finite, with the check of the output left to the
    // caller (the channel strip checks once around all its units).
    void ProcessFinite(float* interleaved, int frames, int channels) {
        processor_.Process(Current(), interleaved, frames, channels);
    }

    // The values for this block (audio thread). They are read again only after a change: a
    // change's count is published after its value, so a count seen here comes with at least
    // the values it counts.
    const Settings& Current() {
        const std::uint32_t version = version_.load(std::memory_order_acquire);
        if (!snapshotTaken_ || version != snapshotVersion_) {
            snapshot_ = Snapshot();
            snapshotVersion_ = version;
            snapshotTaken_ = true;
        }
        return snapshot_;
    }

    void Reset() override { processor_.Reset(); }

    // The values as they stand, read once (the audio thread calls this once per block).
    Settings Snapshot() const {
        Settings s;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            s.*(fields_[i].member) = values_[i].load(std::memory_order_relaxed);
        }
        return s;
    }

    const Processor& Core() const { return processor_; }
    // For a caller that runs several units' processors together (the channel strip).
    Processor& Core() { return processor_; }

private:
    int IndexOf(std::string_view name) const {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (name == fields_[i].name) return static_cast<int>(i);
        }
        return -1;
    }

    std::span<const ParamField<Settings>> fields_;
    std::vector<ParamInfo> infos_;
    std::unique_ptr<std::atomic<float>[]> values_;
    std::atomic<std::uint32_t> version_{0};  // counts the changes of values_
    // Audio thread only: the values as last read, and the count they were read at.
    Settings snapshot_{};
    std::uint32_t snapshotVersion_ = 0;
    bool snapshotTaken_ = false;
    Processor processor_;
    int channels_ = 0;
};

}  // namespace engine
