/*
 * Forwards the engine's public calls to a Core, which holds the clock, mixers, hooks and loads.
 * Worked out here are only the check of the output rate, the conversion between clock seconds and
 * frames, and the lookup of mixers.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/detail/Core.h"
#include "engine/core/Log.h"

namespace engine {

AudioEngine::AudioEngine(int outputRate) {
    // Both bounds are accepted. The check also keeps zero out of the division in Time.
    if (outputRate < 8'000 || outputRate > 384'000) {
        Log::Error("Audio output rate " + std::to_string(outputRate) + " Hz is out of range; using " +
                   std::to_string(kDefaultRate) + " Hz");
        outputRate = kDefaultRate;
    }
    core_ = std::make_unique<audio_detail::Core>(*this, outputRate);
}

// Defaulted here because destroying the unique_ptr needs the complete Core, which the header only
// declares.
AudioEngine::~AudioEngine() = default;

int AudioEngine::OutputRate() const { return core_->Rate(); }

double AudioEngine::Time() const { return static_cast<double>(core_->FramesRendered()) / core_->Rate(); }

std::int64_t AudioEngine::FramesRendered() const { return core_->FramesRendered(); }

std::int64_t AudioEngine::FrameAt(double clockTime) const {
    // NaN would pass through the clamp, and rounding it to an integer has no defined result.
    if (std::isnan(clockTime)) return 0;
    // Far outside the clock's range: clamp rather than overflow.
    const double frame = std::clamp(clockTime * core_->Rate(), static_cast<double>(audio_detail::kAtOnce), 1.0e18);
    // The upper clamp fits in 64 bits, so rounding cannot overflow. At 44100 Hz, 0.00002 s is
    // 0.882 and gives frame 1.
    return std::llround(frame);
}

AudioMixer& AudioEngine::CreateMixer(std::string name) { return core_->CreateMixer(std::move(name)); }

AudioMixer* AudioEngine::FindMixer(std::string_view name) const {
    // Names are compared exactly, and the first match wins if two mixers share one.
    for (auto& m : core_->Mixers())
        if (m->Name() == name) return m.get();
    return nullptr;
}

std::vector<AudioMixer*> AudioEngine::Mixers() const {
    std::vector<AudioMixer*> out;
    for (auto& m : core_->Mixers()) out.push_back(m.get());
    return out;
}

int AudioEngine::AddMixHook(MixHook hook) { return core_->AddHook(std::move(hook)); }

void AudioEngine::RemoveMixHook(int id) { core_->RemoveHook(id); }

std::shared_ptr<AudioLoadRequest> AudioEngine::RequestClip(std::string url, SampleStorage storage, LengthLimit limit) {
    return core_->RequestClip(std::move(url), storage, limit);
}

void AudioEngine::SetLoadsInStep(bool on) { core_->SetLoadsInStep(on); }

void AudioEngine::WaitForLoads() { core_->WaitForLoads(); }

void AudioEngine::Update() { core_->Update(); }

std::size_t AudioEngine::Backlog() const { return core_->Backlog(); }

void AudioEngine::Render(float* out, int frames) { core_->Render(out, frames); }

}  // namespace engine
