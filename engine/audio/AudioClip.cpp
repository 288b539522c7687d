#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool ValidShape(const std::string& name, std::int64_t frames, int channels, int rate) {
    if (channels >= 1 && rate >= 1 && frames >= 0) return true;
    Log::Error("Cannot make the audio clip \"" + name + "\": " + std::to_string(frames) + " frames, " +
               std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz");
    return false;
}

}  // namespace

AudioClip::AudioClip(Key, std::string name, std::int64_t frames, int channels, int rate, bool silentStream,
                     std::vector<float> samples)
    : name_(std::move(name)),
      frames_(frames),
      channels_(channels),
      rate_(rate),
      silentStream_(silentStream),
      samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::int64_t frames, int channels, int rate) {
    if (!ValidShape(name, frames, channels, rate)) return nullptr;
    std::vector<float> samples(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0.0f);
    return std::make_shared<AudioClip>(Key{}, std::move(name), frames, channels, rate, false, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int rate) {
    if (!ValidShape(name, 0, channels, rate)) return nullptr;
    if (interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Error("Cannot make the audio clip \"" + name + "\": " + std::to_string(interleaved.size()) +
                   " values are not whole frames of " + std::to_string(channels) + " channels");
        return nullptr;
    }
    const auto frames = static_cast<std::int64_t>(interleaved.size() / static_cast<std::size_t>(channels));
    return std::make_shared<AudioClip>(Key{}, std::move(name), frames, channels, rate, false, std::move(interleaved));
}

std::shared_ptr<AudioClip> AudioClip::CreateSilentStream(std::string name, std::int64_t frames, int channels,
                                                         int rate) {
    if (!ValidShape(name, frames, channels, rate)) return nullptr;
    return std::make_shared<AudioClip>(Key{}, std::move(name), frames, channels, rate, true, std::vector<float>{});
}

bool AudioClip::GetData(std::span<float> out, std::int64_t frameOffset) const {
    if (frameOffset < 0 || frameOffset > frames_) return false;
    const auto start = static_cast<std::size_t>(frameOffset) * static_cast<std::size_t>(channels_);
    std::size_t count = 0;
    if (!silentStream_) {
        std::lock_guard lock(lock_);
        count = std::min(out.size(), samples_.size() - start);
        std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(start), count, out.begin());
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), 0.0f);
    return true;
}

bool AudioClip::SetData(std::span<const float> values, std::int64_t frameOffset) {
    if (silentStream_ || frameOffset < 0 || frameOffset > frames_) return false;
    const auto start = static_cast<std::size_t>(frameOffset) * static_cast<std::size_t>(channels_);
    std::lock_guard lock(lock_);
    const std::size_t count = std::min(values.size(), samples_.size() - start);
    std::copy_n(values.begin(), count, samples_.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

std::vector<float> AudioClip::Data() const {
    if (silentStream_) return std::vector<float>(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_));
    std::lock_guard lock(lock_);
    return samples_;
}

}  // namespace engine
