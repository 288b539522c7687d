/*
 * Records mono audio into a preallocated clip that can be played or read while it fills. Start
 * checks the request, builds a session and hands the backend a sink; the backend's thread pushes
 * buffers through that sink into the session, whose atomic position and recording flag the main
 * thread polls. The backends differ in what drives them: SDL's capture callback, the engine's mix
 * hook for a prepared signal, or nothing. A session lasts until End or the next accepted Start,
 * even once a non-looping capture is full.
 */
#include "engine/audio/Microphone.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioFile.h"
#include "engine/core/Log.h"

namespace engine {

// ---- Microphone ------------------------------------------------------------------------------

// One capture: the sample block of the clip it fills and where the next frame goes. Written on
// the backend's thread, read on the main thread; kept alive by the sink as long as the backend
// may call it. The block is preallocated for the whole length and written with atomic stores,
// so a voice playing the clip and the main thread reading it never wait for the capture.
struct Microphone::Session {
    std::string device;
    std::shared_ptr<AudioClip> clip;       // main thread only
    std::shared_ptr<ClipSamples> samples;  // the clip's live block
    bool loop = false;
    std::int64_t length = 0;
    // Rests at the length only when a non-looping capture is full; a looping one publishes 0 to
    // length - 1.
    std::atomic<std::int64_t> position{0};
    std::atomic<bool> recording{true};

    // Copies the buffer in runs that stop at the clip's end. With length 10, position 8 and 5
    // frames, a loop stores 2 at 8 and 9, wraps, stores 3 from 0 and ends at 3; without a loop the
    // last 3 are dropped and the position becomes 10.
    void Write(const float* mono, int frames) {
        if (!recording.load(std::memory_order_acquire)) return;
        std::int64_t at = position.load(std::memory_order_relaxed);
        for (int done = 0; done < frames;) {
            if (at >= length) {
                if (!loop) break;
                at = 0;
            }
            const int n = static_cast<int>(std::min<std::int64_t>(frames - done, length - at));
            for (int k = 0; k < n; ++k) samples->Store(static_cast<std::size_t>(at + k), mono[done + k]);
            at += n;
            done += n;
        }
        // A buffer can end exactly at the length, so the wrap or the stop is settled here and does
        // not wait for another buffer.
        if (at >= length) {
            if (loop) {
                at = 0;
            } else {
                // Full: the capture ends here and keeps its position at the length.
                recording.store(false, std::memory_order_release);
            }
        }
        // Stored after the samples with release order, so a reader that acquires this position
        // also sees the frames written before it.
        position.store(at, std::memory_order_release);
    }
};

// The backend must not be null: methods such as Devices and Start call through it without a test.
Microphone::Microphone(std::unique_ptr<CaptureBackend> backend) : backend_(std::move(backend)) {}

Microphone::~Microphone() {
    if (session_) backend_->Close();
}

std::vector<std::string> Microphone::Devices() const { return backend_->Devices(); }

std::string Microphone::DefaultDevice() const { return backend_->DefaultDevice(); }

MicrophoneCaps Microphone::Caps(const std::string& device) const { return backend_->Caps(Resolve(device)); }

std::string Microphone::Resolve(const std::string& device) const {
    return device.empty() ? backend_->DefaultDevice() : device;
}

// An empty name is resolved anew on each call, so it matches only while the session's device is
// the current default.
bool Microphone::Matches(const std::string& device) const { return session_ && session_->device == Resolve(device); }

std::shared_ptr<AudioClip> Microphone::Start(const std::string& device, bool loop, int lengthSeconds, int rate) {
    constexpr int kMaxSeconds = 3600;
    // Both this check and the device check come before the running capture is ended, so a request
    // refused by either leaves it recording.
    if (lengthSeconds < 1 || lengthSeconds > kMaxSeconds || rate < 1000 || rate > 384'000) {
        Log::Error("Cannot start the microphone for " + std::to_string(lengthSeconds) + " s at " + std::to_string(rate) +
                   " Hz: the length must be 1 to " + std::to_string(kMaxSeconds) + " s and the rate 1000 to 384000 Hz");
        return nullptr;
    }
    const std::string name = Resolve(device);
    const auto devices = backend_->Devices();
    if (std::find(devices.begin(), devices.end(), name) == devices.end()) {
        Log::Error("There is no microphone named \"" + name + "\"");
        return nullptr;
    }
    // From here on the old capture is gone, even if opening the new one fails. The argument refers
    // to a string inside the session, so End must not read it after the reset.
    if (session_) End(session_->device);

    auto session = std::make_shared<Session>();
    session->device = name;
    session->loop = loop;
    // In frames, which for mono is also the number of samples; at the limits 3600 * 384000 =
    // 1,382,400,000.
    session->length = static_cast<std::int64_t>(lengthSeconds) * rate;
    session->clip = AudioClip::CreateCapture("Microphone", session->length, 1, rate);
    if (!session->clip) return nullptr;
    session->samples = session->clip->CaptureSamples();
    // The sink writes only the block and the counters; the clip object stays the main thread's.
    std::string error = backend_->Open(name, rate, [session](const float* mono, int frames) {
        session->Write(mono, frames);
    });
    if (!error.empty()) {
        Log::Error(error);
        return nullptr;
    }
    // Kept only after the backend has opened, so a failed Start leaves no session and Position and
    // IsRecording answer 0 and false.
    session_ = std::move(session);
    return session_->clip;
}

std::int64_t Microphone::Position(const std::string& device) const {
    return Matches(device) ? session_->position.load(std::memory_order_acquire) : 0;
}

bool Microphone::IsRecording(const std::string& device) const {
    return Matches(device) && session_->recording.load(std::memory_order_acquire);
}

// The flag is cleared before the backend closes, so a buffer arriving late returns at the top of
// Write. The sink's own reference keeps the session alive for such a call, and the caller's
// pointer keeps the clip.
void Microphone::End(const std::string& device) {
    if (!Matches(device)) return;
    session_->recording.store(false, std::memory_order_release);
    backend_->Close();
    session_.reset();
}

// ---- SDL capture -----------------------------------------------------------------------------

namespace {

class SdlCapture final : public CaptureBackend {
public:
    // SDL counts subsystem starts, so each successful one needs its own quit; the flag keeps a
    // failed start from being paired with one.
    SdlCapture() { initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }
    ~SdlCapture() override {
        Close();
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::vector<std::string> Devices() const override {
        std::vector<std::string> out;
        if (!initialised_) return out;
        // The 1 asks for capture devices. SDL may answer -1 when it cannot list them, and the loop
        // then adds none.
        const int count = SDL_GetNumAudioDevices(1);
        for (int i = 0; i < count; ++i)
            if (const char* name = SDL_GetAudioDeviceName(i, 1)) out.emplace_back(name);
        return out;
    }

    std::string DefaultDevice() const override {
        if (!initialised_) return {};
        char* name = nullptr;
        SDL_AudioSpec spec{};
        // Not every SDL audio driver can name its default; the first listed device then stands in.
        // The returned name belongs to the caller and is released with SDL_free.
        if (SDL_GetDefaultAudioInfo(&name, &spec, 1) == 0 && name) {
            std::string out = name;
            SDL_free(name);
            return out;
        }
        auto devices = Devices();
        return devices.empty() ? std::string() : devices.front();
    }

    // SDL converts from whatever rate the hardware runs at.
    MicrophoneCaps Caps(const std::string&) const override { return {}; }

    std::string Open(const std::string& device, int rate, CaptureSink sink) override {
        // The old device must be closed before sink_ is replaced, since its callback reads sink_
        // without a lock.
        Close();
        if (!initialised_) return std::string("Cannot start SDL audio: ") + SDL_GetError();
        sink_ = std::move(sink);
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;  // SDL mixes the device's channels down
        want.samples = 1024;
        want.callback = &SdlCapture::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // With 0 allowed changes SDL converts to the format asked for, so the callback can count
        // on mono floats and the obtained spec is not needed.
        device_ = SDL_OpenAudioDevice(device.c_str(), 1, &want, &have, 0);
        if (!device_) {
            // Lets go of the session that the sink holds.
            sink_ = nullptr;
            return "Cannot open the microphone \"" + device + "\": " + SDL_GetError();
        }
        // SDL opens devices paused; this starts the callbacks, by which time sink_ is set.
        SDL_PauseAudioDevice(device_, 0);
        return {};
    }

    void Close() override {
        if (device_) SDL_CloseAudioDevice(device_);  // waits for the callback to return
        device_ = 0;
        // Cleared only after the device is closed, because the callback calls the sink without
        // testing it.
        sink_ = nullptr;
    }

private:
    static void Callback(void* self, Uint8* stream, int bytes) {
        auto* capture = static_cast<SdlCapture*>(self);
        // One float is one mono frame: 4096 bytes are 1024 frames.
        capture->sink_(reinterpret_cast<const float*>(stream), bytes / static_cast<int>(sizeof(float)));
    }

    bool initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    CaptureSink sink_;
};

// ---- Feed capture ----------------------------------------------------------------------------

// Delivers a prepared signal in step with the audio clock: after the engine has rendered F
// output frames, F * rate / outputRate capture frames have arrived.
struct FeedState {
    std::vector<float> signal;  // at the capture rate
    std::vector<float> chunk;   // silence past the signal's end, delivered from here
    CaptureSink sink;
    std::int64_t outputRate = 0;
    std::int64_t rate = 0;
    std::int64_t outputFrames = 0;
    std::int64_t delivered = 0;

    // Works from running totals, so rounding does not add up. At 44100 from 48000, buffers of 256
    // make 235, 470, 705, 940 and 1176 frames due; rounding each buffer down by itself would reach
    // only 1175.
    void Advance(std::int64_t frames) {
        outputFrames += frames;
        const std::int64_t due = outputFrames * rate / outputRate;
        // One call may need several deliveries. With a signal of 1000 frames, 940 delivered and
        // 1176 due, 60 come from the signal and 116 from the silent chunk, which must not be empty
        // or the loop would make no progress.
        while (delivered < due) {
            const auto size = static_cast<std::int64_t>(signal.size());
            int n;
            const float* from;
            if (delivered < size) {
                n = static_cast<int>(std::min<std::int64_t>(due - delivered, size - delivered));
                from = signal.data() + delivered;
            } else {
                n = static_cast<int>(std::min<std::int64_t>(due - delivered, static_cast<std::int64_t>(chunk.size())));
                from = chunk.data();
            }
            sink(from, n);
            delivered += n;
        }
    }
};

class FeedCapture final : public CaptureBackend {
public:
    FeedCapture(AudioEngine& engine, std::vector<float> mono, int rate, std::string name)
        : engine_(engine), mono_(std::move(mono)), rate_(rate), name_(std::move(name)) {}
    ~FeedCapture() override { Close(); }

    std::vector<std::string> Devices() const override { return {name_}; }
    std::string DefaultDevice() const override { return name_; }
    // Names the feed's own rate as the range, though Open resamples to whatever rate it is given.
    MicrophoneCaps Caps(const std::string&) const override {
        if (mono_.empty() || rate_ < 1) return {};
        return {rate_, rate_};
    }

    std::string Open(const std::string& device, int rate, CaptureSink sink) override {
        Close();
        if (device != name_) return "There is no microphone named \"" + device + "\"";
        auto state = std::make_shared<FeedState>();
        state->signal = Resample(rate);
        state->chunk.assign(4096, 0.0f);
        state->sink = std::move(sink);
        state->outputRate = engine_.OutputRate();
        state->rate = rate;
        // The hook holds the shared state and nothing of this object, so a call still running does
        // not depend on the FeedCapture. The mix is interleaved: 512 values in 2 channels are 256
        // frames.
        hook_ = engine_.AddMixHook([state](std::span<const float> mix, int channels) {
            state->Advance(static_cast<std::int64_t>(mix.size()) / channels);
        });
        return {};
    }

    void Close() override {
        if (hook_) engine_.RemoveMixHook(hook_);
        hook_ = 0;
    }

private:
    // The feed at the capture rate (linear interpolation when the rates differ).
    std::vector<float> Resample(int rate) const {
        // An empty feed stays empty, and Advance then delivers silence from the first frame.
        if (mono_.empty() || rate == rate_) return mono_;
        // Source frames per output frame: 22050 to 44100 gives 0.5, so 3 samples become 6 frames.
        const double step = static_cast<double>(rate_) / rate;
        const auto frames = static_cast<std::size_t>(static_cast<double>(mono_.size()) / step);
        std::vector<float> out(frames);
        for (std::size_t k = 0; k < frames; ++k) {
            const double at = static_cast<double>(k) * step;
            const auto i = static_cast<std::size_t>(at);
            const auto t = static_cast<float>(at - static_cast<double>(i));
            const float a = mono_[i];
            // Past the last sample the signal fades towards silence: with 3 samples and step 0.5,
            // frame 5 reads at 2.5 and gets half of the last one.
            const float b = i + 1 < mono_.size() ? mono_[i + 1] : 0.0f;
            out[k] = a + (b - a) * t;
        }
        return out;
    }

    AudioEngine& engine_;
    std::vector<float> mono_;
    int rate_;
    std::string name_;
    int hook_ = 0;
};

// A machine without a microphone.
class NoCapture final : public CaptureBackend {
public:
    // With no devices listed, Start refuses every name before it gets as far as Open.
    std::vector<std::string> Devices() const override { return {}; }
    std::string DefaultDevice() const override { return {}; }
    MicrophoneCaps Caps(const std::string&) const override { return {}; }
    std::string Open(const std::string& device, int, CaptureSink) override {
        return "There is no microphone named \"" + device + "\"";
    }
    void Close() override {}
};

}  // namespace

std::unique_ptr<CaptureBackend> MakeSdlCapture() { return std::make_unique<SdlCapture>(); }

std::unique_ptr<CaptureBackend> MakeNoCapture() { return std::make_unique<NoCapture>(); }

std::unique_ptr<CaptureBackend> MakeFeedCapture(AudioEngine& engine, std::vector<float> mono, int rate,
                                                std::string deviceName) {
    return std::make_unique<FeedCapture>(engine, std::move(mono), rate, std::move(deviceName));
}

// Writes to the error only on failure.
std::unique_ptr<CaptureBackend> MakeFileFeedCapture(AudioEngine& engine, const std::filesystem::path& file,
                                                    std::string& error) {
    ClipLoadResult loaded = LoadAudioClip(file);
    if (!loaded.clip) {
        error = loaded.error;
        return nullptr;
    }
    const std::vector<float> data = loaded.clip->Data();
    const int channels = loaded.clip->Channels();
    std::vector<float> mono(static_cast<std::size_t>(loaded.clip->Frames()));
    for (std::size_t f = 0; f < mono.size(); ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += data[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        // The average, not the sum, keeps the mix within the range of its channels: 0.5 and 0.25
        // give 0.375.
        mono[f] = sum / static_cast<float>(channels);
    }
    return MakeFeedCapture(engine, std::move(mono), loaded.clip->Rate(), "Microphone feed");
}

}  // namespace engine
