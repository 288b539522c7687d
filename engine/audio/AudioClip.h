#pragma once
// A clip of audio: interleaved float samples with a name, a frame count, a channel count and a
// rate. Clips are shared (std::shared_ptr) between the code that makes them and the sources
// that play them.
//
// Reads and writes of sample ranges may happen while the clip plays or is being filled by the
// microphone: every access to the samples is serialised by the clip's own lock, which is only
// ever held for a copy (the audio thread holds it while one voice reads one block). A write of
// many seconds holds it for as long as that copy takes, so a clip that is playing is best
// written in pieces.
//
// A silent stream has a length but no samples: it plays silence and only advances time (the
// timeline uses one as its clock). Reading it gives zeros; writing it is refused.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // A clip of `frames` frames of silence. Returns null (and logs) for a channel count below 1,
    // a rate below 1 or a negative frame count.
    static std::shared_ptr<AudioClip> Create(std::string name, std::int64_t frames, int channels, int rate);
    // A clip that takes over `interleaved` (its size must be a whole number of frames).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved, int channels,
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

    // The clip's lock and samples, for the audio engine's voices and the microphone, which read
    // or write whole blocks under one lock.
    std::mutex& Lock() const { return lock_; }
    const float* SamplesLocked() const { return samples_.data(); }
    float* MutableSamplesLocked() { return samples_.data(); }

    // Use the factories.
    struct Key {
        explicit Key() = default;
    };
    AudioClip(Key, std::string name, std::int64_t frames, int channels, int rate, bool silentStream,
              std::vector<float> samples);

private:
    std::string name_;
    std::int64_t frames_;
    int channels_;
    int rate_;
    bool silentStream_;
    mutable std::mutex lock_;
    std::vector<float> samples_;  // frames_ * channels_ values; empty for a silent stream
};

}  // namespace engine
