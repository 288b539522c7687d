#pragma once
// The sound card through SDL: SDL's audio thread asks the engine for each buffer. The device is
// opened at the engine's rate in stereo float; SDL converts when the hardware differs.

#include <cstdint>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioOutputDevice {
public:
    static constexpr int kDefaultBufferFrames = 256;

    explicit SdlAudioDevice(AudioEngine& engine, int bufferFrames = kDefaultBufferFrames);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default output and starts playing; an empty string on success, else the reason.
    std::string Open();
    // Stops and closes; returns once SDL's audio thread has left the engine.
    void Close();
    bool IsOpen() const { return device_ != 0; }

    // The buffer SDL granted while open, else the requested size.
    int BufferFrames() const override;
    // Takes effect at the next Open (an open device is reopened).
    void SetBufferFrames(int frames);

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    int requestedFrames_;
    int obtainedFrames_ = 0;
    std::uint32_t device_ = 0;
    bool audioInitialised_ = false;
};

}  // namespace engine
