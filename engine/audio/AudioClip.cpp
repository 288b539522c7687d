/*
 * Makes clips and moves samples in and out of them, whatever form their block has. The factories
 * check the shape, build a block and pass it to the one constructor; a silent stream passes none.
 * GetData, SetData and Data then choose their path by the block: atomic access for a live one,
 * conversion for a 16-bit one, a plain copy for floats. Offsets count frames while spans and
 * blocks count single values, so each offset is multiplied by the channel count first.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Zero frames is a valid length, so an empty clip can be made.
bool ValidShape(const std::string& name, std::int64_t frames, int channels, int rate) {
    if (channels >= 1 && rate >= 1 && frames >= 0) return true;
    Log::Error("Cannot make the audio clip \"" + name + "\": " + std::to_string(frames) + " frames, " +
               std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz");
    return false;
}

}  // namespace

// silentStream_ is declared before samples_, so it tests the argument before the move empties it.
// Reordering the members would mark every clip as silent.
AudioClip::AudioClip(Key, std::string name, std::int64_t frames, int channels, int rate,
                     std::shared_ptr<ClipSamples> samples)
    : name_(std::move(name)),
      frames_(frames),
      channels_(channels),
      rate_(rate),
      silentStream_(samples == nullptr),
      samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::int64_t frames, int channels, int rate) {
    if (!ValidShape(name, frames, channels, rate)) return nullptr;
    std::vector<float> samples(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0.0f);
    return std::make_shared<AudioClip>(Key{}, std::move(name), frames, channels, rate,
                                       std::make_shared<ClipSamples>(std::move(samples), false));
}

// Differs from Create only in the live flag, which sends every later read and write through Load
// and Store.
std::shared_ptr<AudioClip> AudioClip::CreateCapture(std::string name, std::int64_t frames, int channels, int rate) {
    if (!ValidShape(name, frames, channels, rate)) return nullptr;
    std::vector<float> samples(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0.0f);
    return std::make_shared<AudioClip>(Key{}, std::move(name), frames, channels, rate,
                                       std::make_shared<ClipSamples>(std::move(samples), true));
}

namespace {

template <class T>
bool WholeFrames(const std::string& name, const std::vector<T>& interleaved, int channels, int rate) {
    // Checked first, since a channel count of 0 would otherwise reach the remainder below as a
    // division by zero. The frame count is not known yet, so 0 stands in for it.
    if (!ValidShape(name, 0, channels, rate)) return false;
    // Seven values for 2 channels are refused; an empty vector passes and gives a clip of 0
    // frames.
    if (interleaved.size() % static_cast<std::size_t>(channels) == 0) return true;
    Log::Error("Cannot make the audio clip \"" + name + "\": " + std::to_string(interleaved.size()) +
               " values are not whole frames of " + std::to_string(channels) + " channels");
    return false;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int rate) {
    if (!WholeFrames(name, interleaved, channels, rate)) return nullptr;
    // Taken before the vector is moved into the block, which leaves its size unspecified.
    const auto frames = static_cast<std::int64_t>(interleaved.size() / static_cast<std::size_t>(channels));
    return std::make_shared<AudioClip>(Key{}, std::move(name), frames, channels, rate,
                                       std::make_shared<ClipSamples>(std::move(interleaved), false));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, std::vector<std::int16_t> interleaved, int channels,
                                                int rate) {
    if (!WholeFrames(name, interleaved, channels, rate)) return nullptr;
    const auto frames = static_cast<std::int64_t>(interleaved.size() / static_cast<std::size_t>(channels));
    return std::make_shared<AudioClip>(Key{}, std::move(name), frames, channels, rate,
                                       std::make_shared<ClipSamples>(std::move(interleaved)));
}

std::shared_ptr<AudioClip> AudioClip::CreateSilentStream(std::string name, std::int64_t frames, int channels,
                                                         int rate) {
    if (!ValidShape(name, frames, channels, rate)) return nullptr;
    return std::make_shared<AudioClip>(Key{}, std::move(name), frames, channels, rate, nullptr);
}

bool AudioClip::GetData(std::span<float> out, std::int64_t frameOffset) const {
    // An offset equal to frames_ is allowed and reads only zeros. The check also keeps the
    // unsigned subtraction below from wrapping round.
    if (frameOffset < 0 || frameOffset > frames_) return false;
    const auto start = static_cast<std::size_t>(frameOffset) * static_cast<std::size_t>(channels_);
    std::size_t count = 0;
    if (samples_) {
        // For a stereo clip of 10 frames, offset 8 and room for 6 values, start is 16 and count is
        // min(6, 20 - 16) = 4; the last 2 values become zeros.
        count = std::min(out.size(), samples_->Size() - start);
        if (samples_->Live())
            for (std::size_t k = 0; k < count; ++k) out[k] = samples_->Load(start + k);
        else if (samples_->IsPcm16())
            for (std::size_t k = 0; k < count; ++k) out[k] = samples_->At(start + k);
        else
            std::copy_n(samples_->Values() + start, count, out.begin());
    }
    // With a silent stream count is still 0, so the whole span is cleared.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), 0.0f);
    return true;
}

bool AudioClip::SetData(std::span<const float> values, std::int64_t frameOffset) {
    if (!samples_ || frameOffset < 0 || frameOffset > frames_) return false;
    const auto start = static_cast<std::size_t>(frameOffset) * static_cast<std::size_t>(channels_);
    const std::size_t count = std::min(values.size(), samples_->Size() - start);
    // A live block is written in place even when shared, because the capture and the voices must
    // go on seeing the same block.
    if (samples_->Live()) {
        for (std::size_t k = 0; k < count; ++k) samples_->Store(start + k, values[k]);
        return true;
    }
    // Every other holder of the block is the engine (the block was handed to the audio thread,
    // or waits to be freed): write into a copy, which the engine hands over at its next Update.
    // A 16-bit block cannot hold every float, so a write makes it a float block.
    if (samples_.use_count() > 1 || samples_->IsPcm16()) samples_ = std::make_shared<ClipSamples>(Data(), false);
    // The block is now a float block held by this clip alone, so MutableValues is not null. A
    // replacement has the old size and contents, so start still fits and samples outside the
    // written range survive.
    std::copy_n(values.begin(), count, samples_->MutableValues() + start);
    return true;
}

std::vector<float> AudioClip::Data() const {
    // The vector's constructor sets every value to zero, so a silent stream gives silence of its
    // full length.
    if (!samples_) return std::vector<float>(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_));
    if (!samples_->Live() && !samples_->IsPcm16())
        return std::vector<float>(samples_->Values(), samples_->Values() + samples_->Size());
    std::vector<float> out(samples_->Size());
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = samples_->Live() ? samples_->Load(k) : samples_->At(k);
    return out;
}

}  // namespace engine
