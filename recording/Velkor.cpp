#include "recording/Velkor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/audio/MixCapture.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "recording/RecordingFile.h"

namespace {

Velkor* g_instance = nullptr;

// The mix capture's ring: ten seconds, so a frame loop that stalls for a while loses nothing.
constexpr double kCaptureRingSeconds = 10.0;

constexpr const char* kBusy = "Cannot record multiple things at once, stop current recording to try again";

void ShowPanel(engine::Object* popUp, bool shown) {
    if (popUp) popUp->SetActive(shown);
}

std::shared_ptr<engine::AudioClip> KeepFrames(const engine::AudioClip& clip, std::int64_t from, std::int64_t to,
                                              std::int64_t frameCount) {
    const int ch = clip.Channels();
    from = std::clamp<std::int64_t>(from, 0, clip.Frames());
    to = std::clamp<std::int64_t>(to, from, clip.Frames());
    std::vector<float> kept(static_cast<std::size_t>(to - from) * static_cast<std::size_t>(ch));
    clip.GetData(kept, from);
    // A frame count asked for beyond the kept values is filled with silence; fewer drops the rest.
    kept.resize(static_cast<std::size_t>(std::max<std::int64_t>(frameCount, 0)) * static_cast<std::size_t>(ch), 0.0f);
    return engine::AudioClip::FromSamples("trimmedClip", std::move(kept), ch, clip.Rate());
}

}  // namespace

// The latest buffer of the final mix, copied by the audio thread into storage sized beforehand.
// The flag is held only for a copy; the audio thread never waits for it.
struct Velkor::Levels {
    static constexpr std::size_t kCapacity = 16'384;  // values: 8,192 stereo frames
    std::vector<float> values = std::vector<float>(kCapacity, 0.0f);
    std::size_t count = 2048;
    std::atomic_flag busy;

    // Audio thread.
    void Keep(std::span<const float> mix) {
        if (busy.test_and_set(std::memory_order_acquire)) return;
        // A buffer larger than the storage keeps its latest values.
        const std::size_t n = std::min(mix.size(), kCapacity);
        std::copy(mix.end() - static_cast<std::ptrdiff_t>(n), mix.end(), values.begin());
        count = n;
        busy.clear(std::memory_order_release);
    }

    // Main thread.
    void CopyTo(std::vector<float>& out) {
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
        out.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
        busy.clear(std::memory_order_release);
    }
};

Velkor::Velkor() = default;
Velkor::~Velkor() = default;

Velkor* Velkor::Instance() { return g_instance; }

engine::AudioEngine* Velkor::Engine() const { return GetRuntime().Service<engine::AudioEngine>(); }

void Velkor::Awake() {
    if (!g_instance) g_instance = this;
    microphoneGO = &GetRuntime().CreateObject("Microphone");
    microphoneGO->AddComponent<engine::AudioSource>();
    levels_ = std::make_shared<Levels>();
    levelsCopy_.reserve(Levels::kCapacity);
    if (engine::AudioEngine* engine = Engine()) {
        capture_ = std::make_unique<engine::MixCapture>(*engine, kCaptureRingSeconds);
        levelsHook_ = engine->AddMixHook(
            [levels = levels_](std::span<const float> mix, int) { levels->Keep(mix); });
    }
}

void Velkor::Start() {
    if (dataFolder.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(RecordingsFolder(), ec);
    if (ec) engine::Log::Error("Cannot create " + RecordingsFolder().string() + ": " + ec.message());
}

void Velkor::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
    if (capture_) capture_->Stop();
    if (levelsHook_)
        if (engine::AudioEngine* engine = Engine()) engine->RemoveMixHook(levelsHook_);
    levelsHook_ = 0;
}

void Velkor::Update() {
    if (recOutput) DrainCapture();
}

void Velkor::DrainCapture() {
    if (!capture_) return;
    drained_.clear();
    capture_->Drain(drained_);
    const int ch = capture_->Channels();
    const float scale = 32767.0f * outputVol;
    const std::size_t start = dataQ.size();
    dataQ.resize(start + drained_.size());
    for (std::size_t k = 0; k < drained_.size(); ++k) {
        const float v = drained_[k] * scale;
        dataQ[start + k] = recording::ToPcm16(v);
        if (firstSoundFrame_ < 0 && std::fabs(v) > recording::kSilence)
            firstSoundFrame_ = static_cast<std::int64_t>((start + k) / static_cast<std::size_t>(ch));
    }
}

bool Velkor::Save(const std::string& fileName, const ClipCallback& callback,
                  const std::function<std::string(const std::filesystem::path&)>& write) {
    // The name is one file-name component of "Recordings", whatever the caller passed.
    const std::string name = recording::SafeRecordingName(fileName);
    if (name.empty() || name != fileName) {
        engine::Log::Error("Cannot save a recording named \"" + fileName + "\": not a plain file name");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(RecordingsFolder(), ec);
    const std::filesystem::path path = RecordingsFolder() / (name + ".wav");
    if (std::string error = write(path); !error.empty()) {
        engine::Log::Error("Cannot write the recording " + path.string() + ": " + error);
        return false;
    }
    if (callback) StartRoutine(LoadClip(name, callback, "wav"));
    return true;
}

bool Velkor::StartMicRecording(int maxLengthInSeconds) {
    if (micActive) {
        engine::Log::Info(kBusy);
        return false;
    }
    auto* mic = GetRuntime().Service<engine::Microphone>();
    engine::AudioEngine* engine = Engine();
    if (!mic || !engine) {
        engine::Log::Error("There is no microphone to record from");
        return false;
    }
    const engine::MicrophoneCaps caps = mic->Caps("");
    const int rate = caps.maxRate >= 1 ? caps.maxRate : engine->OutputRate();
    auto clip = mic->Start("", false, maxLengthInSeconds, rate);
    if (!clip) return false;  // the microphone logged why
    micActive = true;
    microphoneGO->GetComponent<engine::AudioSource>()->SetClip(clip);
    return true;
}

bool Velkor::StopMicRecording(const std::string& fileName, ClipCallback callback, engine::Object* popUp) {
    if (!micActive) {
        engine::Log::Info("Microphone recording cannot be stopped if it hasn't started yet.");
        return false;
    }
    if (fileName.empty()) {
        engine::Log::Info("StopMicRecording requires fileName length greater than 0");
        return false;
    }
    micActive = false;
    ShowPanel(popUp, true);
    auto* mic = GetRuntime().Service<engine::Microphone>();
    auto* source = microphoneGO->GetComponent<engine::AudioSource>();
    const std::int64_t position = mic ? mic->Position("") : 0;
    if (mic) mic->End("");
    std::shared_ptr<engine::AudioClip> clip = source->Clip();
    if (position <= 0 || !clip) {
        engine::Log::Info("Recording length = 0? -> not a long enough recording to process");
        ShowPanel(popUp, false);
        return false;
    }
    const std::int64_t frames = std::min(position, clip->Frames());
    std::vector<float> values(static_cast<std::size_t>(frames) * static_cast<std::size_t>(clip->Channels()));
    clip->GetData(values, 0);
    const float scale = 32767.0f * outputVol;
    const bool saved = Save(fileName, callback, [&](const std::filesystem::path& path) {
        return recording::WriteRecordingFile(path, values, scale, clip->Channels(), clip->Rate());
    });
    ShowPanel(popUp, false);
    return saved;
}

bool Velkor::StartAudioListenerRecording() {
    if (audioListenerActive) {
        engine::Log::Info(kBusy);
        return false;
    }
    if (!capture_) {
        engine::Log::Error("There is no audio engine to capture");
        return false;
    }
    audioListenerActive = true;
    recOutput = true;
    dataQ.clear();
    firstSoundFrame_ = -1;
    lostBefore_ = capture_->LostFrames();
    capture_->Start();
    return true;
}

bool Velkor::StopAudioListenerRecording(const std::string& fileName, ClipCallback callback, engine::Object* popUp) {
    return StopCapture(fileName, std::move(callback), popUp, false, "StopAudioRecording requires fileName length greater than 0");
}

bool Velkor::StopAudioListenerRecordingAndTrimSilenceFromFront(const std::string& fileName, ClipCallback callback,
                                                               engine::Object* popUp) {
    return StopCapture(fileName, std::move(callback), popUp, true, "StopAudioRecording requires fileName length greater than 0");
}

bool Velkor::StopCapture(const std::string& fileName, ClipCallback callback, engine::Object* popUp, bool trimFront,
                         const char* refusal) {
    if (!audioListenerActive) {
        engine::Log::Info("AudioListener recording cannot be stopped if it hasn't started yet.");
        return false;
    }
    if (fileName.empty()) {
        engine::Log::Info(refusal);
        return false;
    }
    audioListenerActive = false;
    ShowPanel(popUp, true);
    // Everything the audio thread captured before the stop, then no more.
    DrainCapture();
    capture_->Stop();
    DrainCapture();
    recOutput = false;
    lostFrames_ = capture_->LostFrames() - lostBefore_;
    if (lostFrames_ > 0)
        engine::Log::Error("The capture lost " + std::to_string(lostFrames_) +
                           " frames: the frame loop fell behind the audio by more than its buffer");

    const int ch = capture_->Channels();
    std::size_t from = 0;
    if (trimFront) {
        from = firstSoundFrame_ < 0 ? dataQ.size() : static_cast<std::size_t>(firstSoundFrame_) * static_cast<std::size_t>(ch);
        if (firstSoundFrame_ >= 0) engine::Log::Info("Made it");
    }
    const std::span<const std::int16_t> kept(dataQ.data() + from, dataQ.size() - from);
    const int rate = Engine() ? Engine()->OutputRate() : engine::AudioEngine::kDefaultRate;
    const bool saved = Save(fileName, callback, [&](const std::filesystem::path& path) {
        return recording::WriteRecordingFile(path, kept, ch, rate);
    });
    dataQ.clear();
    dataQ.shrink_to_fit();
    ShowPanel(popUp, false);
    return saved;
}

bool Velkor::ThereIsSilence() {
    levels_->CopyTo(levelsCopy_);
    return std::none_of(levelsCopy_.begin(), levelsCopy_.end(),
                        [](float v) { return std::fabs(v) > recording::kSilence; });
}

bool Velkor::ExportClip(const std::string& fileName, const std::shared_ptr<engine::AudioClip>& clip,
                        ClipCallback callback, engine::Object* popUp) {
    if (!clip) return false;
    ShowPanel(popUp, true);
    const std::vector<float> values = clip->Data();
    const bool saved = Save(fileName, callback, [&](const std::filesystem::path& path) {
        return recording::WriteRecordingFile(path, values, 32767.0f, clip->Channels(), clip->Rate());
    });
    ShowPanel(popUp, false);
    return saved;
}

bool Velkor::CropAudioClip(const std::string& fileName, int frontIndex, int endIndex,
                           const std::shared_ptr<engine::AudioClip>& clip, ClipCallback callback,
                           engine::Object* popUp) {
    if (!clip) return false;
    return ExportClip(fileName, TrimFrontOfAudioClip(TrimEndOfAudioClip(clip, endIndex), frontIndex),
                      std::move(callback), popUp);
}

std::shared_ptr<engine::AudioClip> Velkor::TrimEndOfAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                                                              int endIndex) {
    if (!clip) return nullptr;
    const std::int64_t frames = std::clamp<std::int64_t>(endIndex / clip->Channels(), 0, clip->Frames());
    return KeepFrames(*clip, 0, frames, frames);
}

std::shared_ptr<engine::AudioClip> Velkor::TrimFrontOfAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                                                                int frontIndex) {
    if (!clip) return nullptr;
    const int ch = clip->Channels();
    // A front index inside a frame drops that frame: only whole frames of the range are kept.
    const std::int64_t from = std::clamp<std::int64_t>((std::max(frontIndex, 0) + ch - 1) / ch, 0, clip->Frames());
    return KeepFrames(*clip, from, clip->Frames(), clip->Frames() - from);
}

std::shared_ptr<engine::AudioClip> Velkor::TrimCorrectEndOfAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                                                                     int endIndex) {
    if (!clip) return nullptr;
    // The waveform panel's two-channel count: endIndex / 2 frames, whatever the clip holds.
    const std::int64_t frames = std::max(endIndex, 0) / 2;
    const std::int64_t kept = std::min<std::int64_t>(frames, std::min<std::int64_t>(std::max(endIndex, 0) / clip->Channels(), clip->Frames()));
    return KeepFrames(*clip, 0, kept, frames);
}

namespace {

bool FrameHasSound(const std::vector<float>& v, std::size_t frame, int ch) {
    for (int c = 0; c < ch; ++c)
        if (std::fabs(v[frame * static_cast<std::size_t>(ch) + static_cast<std::size_t>(c)]) > 0) return true;
    return false;
}

}  // namespace

std::shared_ptr<engine::AudioClip> Velkor::RemoveSilenceFromFrontOfAudioClip(
    const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return nullptr;
    const std::vector<float> v = clip->Data();
    const auto frames = static_cast<std::size_t>(clip->Frames());
    for (std::size_t f = 0; f < frames; ++f)
        if (FrameHasSound(v, f, clip->Channels()))
            return KeepFrames(*clip, static_cast<std::int64_t>(f), clip->Frames(),
                              clip->Frames() - static_cast<std::int64_t>(f));
    return clip;
}

std::shared_ptr<engine::AudioClip> Velkor::RemoveSilenceFromEndOfAudioClip(
    const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return nullptr;
    const std::vector<float> v = clip->Data();
    for (std::size_t f = static_cast<std::size_t>(clip->Frames()); f-- > 0;)
        if (FrameHasSound(v, f, clip->Channels()))
            return KeepFrames(*clip, 0, static_cast<std::int64_t>(f) + 1, static_cast<std::int64_t>(f) + 1);
    return clip;
}

void Velkor::OutputVolume(float input) {
    if (input >= 0 && input <= 1) outputVol = input;
}

engine::Routine Velkor::LoadClip(std::string fileName, ClipCallback callback, std::string fileType) {
    engine::AudioEngine* engine = Engine();
    if (!engine) co_return;
    const std::string url = "file://" + (RecordingsFolder() / (fileName + "." + fileType)).string();
    std::shared_ptr<engine::AudioLoadRequest> request = engine->RequestClip(url);
    engine::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    if (!request->Error().empty()) {
        engine::Log::Error(request->Error());
        co_return;
    }
    if (callback) callback(request->Clip(), fileName);
}
