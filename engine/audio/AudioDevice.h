#pragma once
// Output devices drive an AudioEngine: each asks it for buffers of the final mix. The engine does
// not know which device feeds on it, so a render to a file runs exactly what a user hears.
//
//   OfflineAudioDevice  renders exactly the frames the caller asks for, on the caller's thread,
//                       in buffers of BufferFrames(): tests, headless runs and exports.
//   SilentAudioDevice   stands in for a sound card that would not open: renders, and drops,
//                       what the wall clock has advanced, on the main thread.
//   SdlAudioDevice      the sound card through SDL, on SDL's audio thread (SdlAudioDevice.h).

#include <cstdint>
#include <functional>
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

// Without a sound device the engine still has to run: commands must be applied and acknowledged
// (or they and every retired clip pile up for ever) and the audio clock must move, so that what
// the app schedules happens at its time, only silently. Call Follow from the frame loop.
class SilentAudioDevice final : public AudioOutputDevice {
public:
    // Seconds on a steady clock; the default is std::chrono::steady_clock.
    using Clock = std::function<double()>;
    // After a stall, one Follow renders at most this much; the audio clock then falls behind.
    static constexpr double kMaxCatchUpSeconds = 0.25;

    explicit SilentAudioDevice(AudioEngine& engine, Clock clock = {});

    int BufferFrames() const override { return offline_.BufferFrames(); }
    // Renders, and drops, the frames the clock has advanced since the last call.
    void Follow();

private:
    OfflineAudioDevice offline_;
    Clock clock_;
    double start_;
    std::int64_t startFrame_;
};

}  // namespace engine
