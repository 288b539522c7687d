#pragma once
// A clip of audio: interleaved float samples with a name, a frame count, a channel count and a
// rate. Clips are shared (std::shared_ptr) between the code that makes them and the sources
// that play them.
//
// The samples live in a ClipSamples block that the audio thread reads without a lock. A block
// that the engine has handed to the audio thread is never written again: a write into a clip
// that is playing copies the block first (copy on write) and the engine hands the new block
// over at its next Update, freeing the old one once the audio thread has let go of it. So reads
// and writes on the main thread never wait for the render, and the render never waits for them.
// A clip that nobody plays is written in place.
//
// A capture clip (the microphone's) is the exception: its block is written while it plays, so
// every access to its samples is an atomic load or store, and the capture publishes how many
// frames it has written with one atomic count.
//
// Samples are floats, or 16-bit integers for clips loaded from 16-bit files (half the memory);
// reading gives floats either way.
//
// A silent stream has a length but no samples: it plays silence and only advances time (the
// timeline uses one as its clock). Reading it gives zeros; writing it is refused.
//
// Main-thread API, except that a capture clip's samples are written by the capture's thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// One block of interleaved samples, held as floats or, compactly, as 16-bit integers (a sample
// x stands for x / 32768, which is what a 16-bit file decodes to as floats, so the two forms
// play identically). Plain reads for a block that is not live; a live block (being captured
// into while it may play) is always float and is read and written only through Load and Store.
class ClipSamples {
public:
    ClipSamples(std::vector<float> values, bool live) : values_(std::move(values)), live_(live) {}
    explicit ClipSamples(std::vector<std::int16_t> pcm16) : pcm16_(std::move(pcm16)), live_(false) {}

    static constexpr float kPcm16Scale = 1.0f / 32768.0f;
    // A stored sample as a float, whichever the form.
    static float AsFloat(float x) { return x; }
    static float AsFloat(std::int16_t x) { return static_cast<float>(x) * kPcm16Scale; }

    bool Live() const { return live_; }
    bool IsPcm16() const { return !pcm16_.empty(); }
    std::size_t Size() const { return IsPcm16() ? pcm16_.size() : values_.size(); }
    // Bytes of sample storage.
    std::size_t Bytes() const { return values_.size() * sizeof(float) + pcm16_.size() * sizeof(std::int16_t); }
    // The float values of a block that is not live and not 16-bit, for plain reads (null for a
    // 16-bit block).
    const float* Values() const { return IsPcm16() ? nullptr : values_.data(); }
    float* MutableValues() { return IsPcm16() ? nullptr : values_.data(); }
    // The values of a 16-bit block (null for a float block).
    const std::int16_t* Pcm16() const { return IsPcm16() ? pcm16_.data() : nullptr; }
    // Value `index` as a float, whichever the form (not for a live block).
    float At(std::size_t index) const {
        return IsPcm16() ? AsFloat(pcm16_[index]) : values_[index];
    }

    float Load(std::size_t index) const {
        return std::atomic_ref<float>(const_cast<float&>(values_[index])).load(std::memory_order_relaxed);
    }
    void Store(std::size_t index, float value) {
        std::atomic_ref<float>(values_[index]).store(value, std::memory_order_relaxed);
    }

private:
    std::vector<float> values_;
    std::vector<std::int16_t> pcm16_;
    bool live_;
};

class AudioClip {
public:
    // A clip of `frames` frames of silence. Returns null (and logs) for a channel count below 1,
    // a rate below 1 or a negative frame count.
    static std::shared_ptr<AudioClip> Create(std::string name, std::int64_t frames, int channels, int rate);
    // A silent clip whose samples a capture writes while it may play (see CaptureSamples).
    static std::shared_ptr<AudioClip> CreateCapture(std::string name, std::int64_t frames, int channels, int rate);
    // A clip that takes over `interleaved` (its size must be a whole number of frames).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int rate);
    // A clip that takes over 16-bit samples (x stands for x / 32768), stored as they are: half
    // the memory of floats. Writing into it later turns it into a float clip.
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, std::vector<std::int16_t> interleaved, int channels,
                                                int rate);
    // A streamed clip without samples: plays silence for `frames` frames.
    static std::shared_ptr<AudioClip> CreateSilentStream(std::string name, std::int64_t frames, int channels,
                                                         int rate);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::int64_t Frames() const { return frames_; }
    int Channels() const { return channels_; }
    int Rate() const { return rate_; }
    double Length() const { return static_cast<double>(frames_) / rate_; }
    bool IsSilentStream() const { return silentStream_; }

    // Copies interleaved values starting at frame `frameOffset` into `out` (out.size() values).
    // Values past the end of the clip read as 0. False for an offset outside 0..Frames().
    bool GetData(std::span<float> out, std::int64_t frameOffset) const;
    // Copies `values` into the clip from frame `frameOffset`; values past the end are dropped.
    // False for an offset outside 0..Frames() or a silent stream.
    bool SetData(std::span<const float> values, std::int64_t frameOffset);
    // Every sample, interleaved.
    std::vector<float> Data() const;
    // Bytes of sample storage (0 for a silent stream).
    std::size_t SampleBytes() const { return samples_ ? samples_->Bytes() : 0; }

    // The current sample block, for the audio engine to hand to its voices (null for a silent
    // stream).
    const std::shared_ptr<ClipSamples>& SharedSamples() const { return samples_; }
    // The live block of a capture clip, for the capture to write; null for any other clip.
    std::shared_ptr<ClipSamples> CaptureSamples() const { return samples_ && samples_->Live() ? samples_ : nullptr; }

    // Use the factories.
    struct Key {
        explicit Key() = default;
    };
    AudioClip(Key, std::string name, std::int64_t frames, int channels, int rate,
              std::shared_ptr<ClipSamples> samples);

private:
    std::string name_;
    std::int64_t frames_;
    int channels_;
    int rate_;
    // Fixed at creation: the audio thread reads it while the main thread may replace samples_.
    bool silentStream_;
    std::shared_ptr<ClipSamples> samples_;  // frames_ * channels_ values; null for a silent stream
};

}  // namespace engine
