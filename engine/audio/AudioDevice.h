#pragma once
// Output devices drive an AudioEngine: each asks it for buffers of the final mix. The engine does
// not know which device feeds on it, so a render to a file runs exactly what a user hears.
//
//   OfflineAudioDevice  renders exactly the frames the caller asks for, on the caller's thread,
//                       in buffers of BufferFrames(): tests, headless runs and exports.
//   SdlAudioDevice      the sound card through SDL, on SDL's audio thread (SdlAudioDevice.h).

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class AudioEngine;

class AudioOutputDevice {
public:
    virtual ~AudioOutputDevice() = default;
    AudioEngine& Engine() const { return engine_; }
    virtual int BufferFrames() const = 0;

protected:
    explicit AudioOutputDevice(AudioEngine& engine) : engine_(engine) {}

private:
    AudioEngine& engine_;
};

class OfflineAudioDevice final : public AudioOutputDevice {
public:
    static constexpr int kDefaultBufferFrames = 256;

    explicit OfflineAudioDevice(AudioEngine& engine, int bufferFrames = kDefaultBufferFrames);

    int BufferFrames() const override { return bufferFrames_; }
    // At least 1.
    void SetBufferFrames(int frames);

    // Renders `frames` frames into `out` (frames * channels values), or drops them when `out`
    // is empty.
    void Render(std::int64_t frames, std::span<float> out);
    std::vector<float> Render(std::int64_t frames);
    // Renders until the engine's clock stands at `clockFrame`; nothing when it is already there.
    void RenderUntil(std::int64_t clockFrame);

private:
    int bufferFrames_;
    std::vector<float> scratch_;  // one buffer, for renders whose output is dropped
};

}  // namespace engine
