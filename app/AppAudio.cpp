#include "app/AppAudio.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace {

// Runs the app's audio upkeep from the frame loop.
class AudioFrame : public engine::Component {
public:
    explicit AudioFrame(AppAudio& audio) : audio_(audio) {}

protected:
    void Update() override { audio_.EachFrame(); }

private:
    AppAudio& audio_;
};

}  // namespace

AppAudio::AppAudio(engine::Runtime& runtime, const AppOptions& options)
    : runtime_(runtime), capture_(engine_) {
    if (options.micFeed) {
        std::string error;
        auto feed = engine::MakeFileFeedCapture(engine_, *options.micFeed, error);
        if (!feed) engine::Log::Error("The microphone feed cannot be used: " + error);
        if (feed) mic_ = std::make_unique<engine::Microphone>(std::move(feed));
    }
    if (!mic_) {
        mic_ = std::make_unique<engine::Microphone>(
            options.headless ? engine::MakeNoCapture() : engine::MakeSdlCapture());
    }

    if (options.headless) {
        offline_ = std::make_unique<engine::OfflineAudioDevice>(engine_);
        // The virtual clock outruns the loader threads: loads complete on fixed frames instead.
        engine_.SetLoadsInStep(true);
    } else {
        sdl_ = std::make_unique<engine::SdlAudioDevice>(engine_);
        if (std::string error = sdl_->Open(); !error.empty()) {
            // The musician reads it in the status line (the app shows it there, and it logs it);
            // the log keeps the device's reason.
            engine::Log::Info(error + "; the app runs on, silently, on the wall clock");
            soundError_ = "No sound card could be opened: there is no sound, the app runs on silently";
            sdl_.reset();
            silent_ = std::make_unique<engine::SilentAudioDevice>(engine_);
        }
    }

    runtime_.SetService<engine::AudioEngine>(&engine_);
    runtime_.SetService<engine::Microphone>(mic_.get());
    runtime_.CreateObject("Audio Engine").AddComponent<AudioFrame>(*this);
}

// The app destroys its runtime first, so no component is left to play through the engine.
AppAudio::~AppAudio() = default;

void AppAudio::RenderTo(engine::Ticks clock) {
    if (!offline_) return;
    // Whole seconds and the rest apart: exact, and no overflow on long runs.
    const engine::Ticks rate = engine_.OutputRate();
    offline_->RenderUntil(clock / engine::kTicksPerSecond * rate + clock % engine::kTicksPerSecond * rate / engine::kTicksPerSecond);
    DrainRecording();
}

void AppAudio::EachFrame() {
    if (silent_) silent_->Follow();
    engine_.Update();
    DrainRecording();
}

void AppAudio::DrainRecording() {
    if (!recording_.IsOpen()) return;
    chunk_.clear();
    capture_.Drain(chunk_);
    if (chunk_.empty()) return;
    if (std::string error = recording_.Write(chunk_); !error.empty() && recordingError_.empty()) recordingError_ = error;
    chunk_.clear();
}

std::string AppAudio::StartRecording(const std::string& file) {
    if (capture_.Capturing()) return "already recording to " + recordingFile_.string();
    if (std::string error = recording_.Open(file, engine_.Channels(), engine_.OutputRate(), engine::WavFormat::Float32);
        !error.empty())
        return error;
    recordingFile_ = file;
    recordingError_.clear();
    lostBefore_ = capture_.LostFrames();
    capture_.Start();
    return {};
}

std::string AppAudio::StopRecording() {
    if (!capture_.Capturing()) return "stoprecord without a record";
    DrainRecording();
    capture_.Stop();
    DrainRecording();
    chunk_.clear();
    chunk_.shrink_to_fit();
    std::string error = recordingError_;
    if (const std::int64_t lost = capture_.LostFrames() - lostBefore_; lost > 0 && error.empty())
        error = "the recording of " + recordingFile_.string() + " lost " + std::to_string(lost) +
                " frames (the capture ring overflowed)";
    // What was captured is kept even when frames were lost; the failure is still reported.
    if (recording_.IsOpen()) {
        if (std::string finish = recording_.Finish(); !finish.empty() && error.empty()) error = finish;
    }
    return error;
}
