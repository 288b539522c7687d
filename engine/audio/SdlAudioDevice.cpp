/*
 * Plays the engine's output through SDL, whose audio thread calls back for each buffer and has the
 * engine render straight into it. Open and Close pair the audio subsystem with the device, and
 * changing the buffer size of an open device runs both.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <algorithm>

#include <SDL.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"

namespace engine {

SdlAudioDevice::SdlAudioDevice(AudioEngine& engine, int bufferFrames)
    : AudioOutputDevice(engine), requestedFrames_(std::max(16, bufferFrames)) {}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

// Opening an already open device succeeds and changes nothing.
std::string SdlAudioDevice::Open() {
    if (device_) return {};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("Cannot start SDL audio: ") + SDL_GetError();
    audioInitialised_ = true;
    SDL_AudioSpec want{};
    want.freq = Engine().OutputRate();
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(AudioEngine::kChannels);
    // The cap keeps the cast in range: 70000 would otherwise wrap to 4464.
    want.samples = static_cast<Uint16>(std::min(requestedFrames_, 32'768));
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts rate, format and channels when the hardware differs, so
    // the engine always renders at its own rate in stereo float.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        // The message is taken before the subsystem quits, and the flag is cleared so that Close
        // does not quit it again.
        std::string error = std::string("Cannot open the audio output: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInitialised_ = false;
        return error;
    }
    obtainedFrames_ = have.samples;
    SDL_PauseAudioDevice(device_, 0);
    return {};
}

// The device goes before the subsystem it runs on; a repeated call finds nothing to do.
void SdlAudioDevice::Close() {
    if (device_) {
        // Returns once the callback has finished: the engine is not touched afterwards.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (audioInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInitialised_ = false;
    }
}

int SdlAudioDevice::BufferFrames() const { return device_ ? obtainedFrames_ : requestedFrames_; }

void SdlAudioDevice::SetBufferFrames(int frames) {
    requestedFrames_ = std::max(16, frames);
    if (device_) {
        Close();
        // If reopening fails, the error is logged and the device stays closed.
        if (std::string error = Open(); !error.empty()) Log::Error(error);
    }
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // A stereo float frame takes 8 bytes, so 2048 bytes are 256 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * AudioEngine::kChannels);
    device->Engine().Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
