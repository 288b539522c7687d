#pragma once
// The app's sound: the audio engine and its device (the sound card in a window; in headless runs
// the offline device, which renders exactly the samples each virtual frame advanced), the
// microphone (SDL capture, or the `--mic FILE.wav` feed; headless runs without one have no
// microphone), and the
// script's recording of the final mix.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"

class AppAudio {
public:
    // Registers the engine and the microphone as services of `runtime`, which must be destroyed
    // before this.
    AppAudio(engine::Runtime& runtime, const AppOptions& options);
    ~AppAudio();
    AppAudio(const AppAudio&) = delete;
    AppAudio& operator=(const AppAudio&) = delete;

    engine::AudioEngine& Engine() { return engine_; }
    engine::Microphone& Mic() { return *mic_; }

    // Headless: renders until the audio clock stands at the runtime's clock.
    void RenderTo(engine::Ticks clock);
    // Every frame: the engine's upkeep and the recording's drain.
    void EachFrame();

    // `record FILE.wav` ... `stoprecord`: the final mix as a stereo float WAV at the output rate.
    // The file is created at the start (a missing or unwritable folder fails there) and the mix
    // streams into it as it is drained, so memory stays flat over any length. Frames lost to a
    // full capture ring make the stop fail. Each returns an empty string on success, else the
    // reason.
    std::string StartRecording(const std::string& file);
    std::string StopRecording();
    bool Recording() const { return recording_.IsOpen(); }
    // Why there is no sound, for the musician; empty when the sound card opened (or headless).
    const std::string& SoundError() const { return soundError_; }

private:
    engine::Runtime& runtime_;
    engine::AudioEngine engine_;
    std::unique_ptr<engine::Microphone> mic_;
    std::unique_ptr<engine::OfflineAudioDevice> offline_;
    std::unique_ptr<engine::SdlAudioDevice> sdl_;
    std::unique_ptr<engine::SilentAudioDevice> silent_;  // when the sound card would not open
    engine::MixCapture capture_;
    void DrainRecording();
    std::filesystem::path recordingFile_;
    engine::WavStreamWriter recording_;
    std::string recordingError_;  // the first write failure of the running recording
    std::string soundError_;
    std::vector<float> chunk_;    // reused for every drain
    std::int64_t lostBefore_ = 0;
};
