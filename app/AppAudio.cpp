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
            options.headless ? engine::MakeFeedCapture(engine_, {}, 0, "Silent microphone") : engine::MakeSdlCapture());
    }

    if (options.headless) {
        offline_ = std::make_unique<engine::OfflineAudioDevice>(engine_);
    } else {
        sdl_ = std::make_unique<engine::SdlAudioDevice>(engine_);
        if (std::string error = sdl_->Open(); !error.empty()) {
            engine::Log::Error(error + "; there is no sound: the app runs on, silently, on the wall clock");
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
    capture_.Drain(recorded_);
}

void AppAudio::EachFrame() {
    if (silent_) silent_->Follow();
    engine_.Update();
    if (capture_.Capturing()) capture_.Drain(recorded_);
}

std::string AppAudio::StartRecording(const std::string& file) {
    if (capture_.Capturing()) return "already recording to " + recordingFile_.string();
    recordingFile_ = file;
    recorded_.clear();
    lostBefore_ = capture_.LostFrames();
    capture_.Start();
    return {};
}

std::string AppAudio::StopRecording() {
    if (!capture_.Capturing()) return "stoprecord without a record";
    capture_.Drain(recorded_);
    capture_.Stop();
    capture_.Drain(recorded_);
    if (const std::int64_t lost = capture_.LostFrames() - lostBefore_; lost > 0)
        engine::Log::Error("The recording of " + recordingFile_.string() + " lost " + std::to_string(lost) + " frames");
    std::string error =
        engine::WriteWavFile(recordingFile_, recorded_, engine_.Channels(), engine_.OutputRate(), engine::WavFormat::Float32);
    recorded_.clear();
    recorded_.shrink_to_fit();
    return error;
}
