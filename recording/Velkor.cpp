/*
 * Records the microphone and the final mix to 16-bit WAV files, loads them back as clips and cuts
 * clips into new ones. A mix capture runs through a ring: the audio thread fills it, each frame's
 * update drains it into the running take's file, and the stop drains the rest and publishes the
 * file. A microphone take instead stays in its clip until the stop writes it out. Both stops and
 * the export end in one save step, which checks the name, lets its caller write the file, and then
 * starts a routine that loads it for the callback. Awake must run first, since it makes the
 * microphone's object, the capture and the level storage the other methods use.
 */
#include "recording/Velkor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <span>

#include <sndfile.h>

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

namespace fs = std::filesystem;

namespace {

// The first component to wake holds this place; later ones leave it alone, and it is cleared only
// when its holder is destroyed.
Velkor* g_instance = nullptr;

// The mix capture's ring: ten seconds, so a frame loop that stalls for a while loses nothing.
constexpr double kCaptureRingSeconds = 10.0;

// Frames handed to the file writer at a time where the recorder makes up values itself.
constexpr std::size_t kChunkFrames = 8192;

constexpr const char* kBusy = "Cannot record multiple things at once, stop current recording to try again";

// The panel is optional: with a null popUp the callers run the same way and show nothing.
void ShowPanel(engine::Object* popUp, bool shown) {
    if (popUp) popUp->SetActive(shown);
}

// Copies frames from (included) to to (excluded) into a new clip of exactly frameCount frames.
// With a clip of 100 frames, from 90, to 120 and frameCount 50, the range is cut to 90..100, so 10
// frames are copied and 40 of silence follow.
std::shared_ptr<engine::AudioClip> KeepFrames(const engine::AudioClip& clip, std::int64_t from, std::int64_t to,
                                              std::int64_t frameCount) {
    const int ch = clip.Channels();
    from = std::clamp<std::int64_t>(from, 0, clip.Frames());
    // Needs from already clamped: it is the lower bound here, so a reversed range becomes an empty
    // one and the size below cannot go negative.
    to = std::clamp<std::int64_t>(to, from, clip.Frames());
    std::vector<float> kept(static_cast<std::size_t>(to - from) * static_cast<std::size_t>(ch));
    clip.GetData(kept, from);
    // A frame count asked for beyond the kept values is filled with silence; fewer drops the rest.
    kept.resize(static_cast<std::size_t>(std::max<std::int64_t>(frameCount, 0)) * static_cast<std::size_t>(ch), 0.0f);
    return engine::AudioClip::FromSamples("trimmedClip", std::move(kept), ch, clip.Rate());
}

// A 16-bit value as the float the file writer turns back into exactly that value (it scales by
// 32768), so that the recorder's own rounding (RecordingFile.h) is what the file holds.
float PcmAsFloat(std::int16_t v) { return static_cast<float>(v) / 32768.0f; }

// Rewrites a just-published recording with `prefix` frames of silence before its values from
// frame `skip` on, streaming, in its place.
std::string Reframe(const fs::path& path, std::int64_t skip, std::int64_t prefix) {
    SF_INFO info{};
    // sf_strerror(nullptr) reports libsndfile's shared error of the last open, so the lock covers
    // both the open and the reading of its message. It is released before the long copy.
    std::unique_lock turn(engine::SoundFileOpenLock());
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    if (!in) return "cannot read back " + path.string() + ": " + sf_strerror(nullptr);
    turn.unlock();
    engine::WavStreamWriter out;
    // The writer is opened on the path that is still being read, so this relies on the old file
    // staying readable until Finish.
    std::string error = out.Open(path, info.channels, info.samplerate, engine::WavFormat::Pcm16);
    const auto ch = static_cast<std::size_t>(info.channels);
    std::vector<float> chunk(kChunkFrames * ch, 0.0f);
    // Must run before the reads below, because it depends on chunk still holding its initial
    // zeros. A prefix of 20000 frames goes out as 8192, 8192 and 3616.
    for (std::int64_t left = prefix; error.empty() && left > 0;) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, kChunkFrames));
        error = out.Write(std::span<const float>(chunk.data(), n * ch));
        left -= static_cast<std::int64_t>(n);
    }
    // The skip may be larger than the file: the caller passes the largest 64-bit value for a take
    // with no sound. It is cut to the file's length, so the first read returns 0 and no frames are
    // copied.
    if (error.empty() && skip > 0 && sf_seek(in, std::min<sf_count_t>(skip, info.frames), SEEK_SET) < 0)
        error = "cannot read back " + path.string() + ": " + sf_strerror(in);
    while (error.empty()) {
        const sf_count_t n = sf_readf_float(in, chunk.data(), static_cast<sf_count_t>(kChunkFrames));
        if (n <= 0) break;
        error = out.Write(std::span<const float>(chunk.data(), static_cast<std::size_t>(n) * ch));
    }
    // Reached after a failed write or seek as well, so the handle is closed either way, and before
    // Finish puts the new file in place.
    sf_close(in);
    if (error.empty()) error = out.Finish();
    return error;
}

}  // namespace

// The latest buffer of the final mix, copied by the audio thread into storage sized beforehand.
// The flag is held only for a copy; the audio thread never waits for it.
struct Velkor::Levels {
    static constexpr std::size_t kCapacity = 16'384;  // values: 8,192 stereo frames
    std::vector<float> values = std::vector<float>(kCapacity, 0.0f);
    // Until the first buffer arrives this many zeros count as the latest one, so the mix reads as
    // silent.
    std::size_t count = 2048;
    // Guards values and count together. Clearing with release and taking with acquire makes one
    // thread's writes to both visible to the other.
    std::atomic_flag busy;

    // Audio thread.
    void Keep(std::span<const float> mix) {
        // When the main thread is copying, this buffer is skipped and the previous one stays the
        // latest.
        if (busy.test_and_set(std::memory_order_acquire)) return;
        // A buffer larger than the storage keeps its latest values.
        const std::size_t n = std::min(mix.size(), kCapacity);
        std::copy(mix.end() - static_cast<std::ptrdiff_t>(n), mix.end(), values.begin());
        count = n;
        busy.clear(std::memory_order_release);
    }

    // Main thread.
    void CopyTo(std::vector<float>& out) {
        // Spins rather than sleeps, as the other side holds the flag just for one copy of at most
        // kCapacity values.
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
        out.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
        busy.clear(std::memory_order_release);
    }
};

// The running output capture: its file, written as the mix is drained.
struct Velkor::Take {
    engine::WavStreamWriter writer;
    std::string name;          // saved under a free variant of it when the app quits first
    bool trimHint = false;     // the leading silence is left out as it comes
    int channels = 2;
    std::int64_t leading = 0;  // frames of silence before the first sound (or loss)
    bool begun = false;        // a sound (or a loss) came
    std::int64_t lost = 0;
    std::string error;         // the first failed write
    std::vector<float> chunk;  // reused for each write

    // The first error sticks: later values are dropped, so the file gets nothing after a gap, and
    // the stop reports the error instead of saving.
    void Write(std::span<const std::int16_t> values) {
        if (!error.empty() || values.empty()) return;
        chunk.resize(values.size());
        for (std::size_t k = 0; k < values.size(); ++k) chunk[k] = PcmAsFloat(values[k]);
        error = writer.Write(chunk);
    }
    // Fills the shared chunk with zeros once and writes it repeatedly, so a long loss needs no
    // buffer of its own length. Write sets each value it sends, so it doesn't matter what is left
    // in chunk.
    void WriteSilence(std::int64_t frames) {
        const auto ch = static_cast<std::size_t>(channels);
        chunk.assign(kChunkFrames * ch, 0.0f);
        while (error.empty() && frames > 0) {
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(frames, kChunkFrames));
            error = writer.Write(std::span<const float>(chunk.data(), n * ch));
            frames -= static_cast<std::int64_t>(n);
        }
    }
};

Velkor::Velkor() = default;
// Defined here, where Take is a complete type, because destroying the unique_ptr that holds it
// needs the full definition.
Velkor::~Velkor() = default;

Velkor* Velkor::Instance() { return g_instance; }

engine::AudioEngine* Velkor::Engine() const { return GetRuntime().Service<engine::AudioEngine>(); }

// Without an audio engine there is no capture and no hook: a mix recording then refuses to start,
// while the silence check still works on the zeros in levels_.
void Velkor::Awake() {
    if (!g_instance) g_instance = this;
    microphoneGO = &GetRuntime().CreateObject("Microphone");
    microphoneGO->AddComponent<engine::AudioSource>();
    levels_ = std::make_shared<Levels>();
    // Reserved to the full capacity so that CopyTo does not allocate while it holds the flag the
    // audio thread tests.
    levelsCopy_.reserve(Levels::kCapacity);
    if (engine::AudioEngine* engine = Engine()) {
        capture_ = std::make_unique<engine::MixCapture>(*engine, kCaptureRingSeconds);
        // The hook holds its own reference to the levels and none to this component, so the
        // storage lives as long as the hook does.
        levelsHook_ = engine->AddMixHook(
            [levels = levels_](std::span<const float> mix, int) { levels->Keep(mix); });
    }
}

// dataFolder has to be set before this runs for the folder to be made here. A failure is only
// logged, since saving and starting a capture create the folder again.
void Velkor::Start() {
    if (dataFolder.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(RecordingsFolder(), ec);
    if (ec) engine::Log::Error("Cannot create " + RecordingsFolder().string() + ": " + ec.message());
}

void Velkor::OnDestroy() {
    // A take still running when the app quits is saved as its stop would save it, under a free
    // variant of its name, so that nothing recorded is lost and no temporary file is left.
    if (micActive) StopMicRecording("Mic Recording", nullptr, nullptr, Naming::FreeVariant);
    if (audioListenerActive && take_) {
        const std::string name = take_->name;
        // Passing the take's own hint as the wanted cut means the file already has the right form
        // and is not rewritten while quitting. The null callback also keeps a load routine from
        // being started.
        StopCapture(name, nullptr, nullptr, take_->trimHint, "", Naming::FreeVariant);
    }
    if (g_instance == this) g_instance = nullptr;
    if (capture_) capture_->Stop();
    take_.reset();
    // An id of 0 stands for no hook, which is the case when there was no engine at Awake.
    if (levelsHook_)
        if (engine::AudioEngine* engine = Engine()) engine->RemoveMixHook(levelsHook_);
    levelsHook_ = 0;
}

// Draining each frame keeps the ring from filling; a capture loses frames when this stops for
// longer than the ring lasts.
void Velkor::Update() {
    if (recOutput) DrainCapture();
}

// Tells of the last finished mix capture, because lostFrames_ is set at its stop and reset by the
// next start and by a microphone stop. 24000 lost frames at a rate of 48000 give 0.5 seconds.
double Velkor::LostSeconds() const {
    const int rate = Engine() ? Engine()->OutputRate() : engine::AudioEngine::kDefaultRate;
    return static_cast<double>(lostFrames_) / rate;
}

// Moves what the ring holds into the take's file, applying the volume and finding where the sound
// begins. Update calls it while recording and StopCapture twice at the end; with no take it leaves
// the ring untouched.
void Velkor::DrainCapture() {
    if (!capture_ || !take_) return;
    Take& take = *take_;
    drained_.clear();
    std::int64_t lost = 0;
    capture_->Drain(drained_, lost);
    const auto ch = static_cast<std::size_t>(take.channels);
    // The volume is read once per drain, so a change during a capture is heard from the next drain
    // on.
    const float scale = 32767.0f * outputVol;
    dataQ.resize(drained_.size());
    // The number of drained frames serves as "no sound yet"; the first value above the threshold
    // replaces it with its frame.
    std::size_t firstSound = drained_.size() / ch;
    for (std::size_t k = 0; k < drained_.size(); ++k) {
        const float v = drained_[k] * scale;
        dataQ[k] = recording::ToPcm16(v);
        if (!take.begun && firstSound == drained_.size() / ch && std::fabs(v) > recording::kSilence)
            firstSound = k / ch;
    }
    std::size_t from = 0;
    // Stereo example: if the first loud value is k = 5, firstSound is frame 2, leading grows by 2
    // and a trimming take writes from value 4, so both channels of frame 2 stay. If nothing is
    // loud, the whole drain adds to leading and a trimming take writes none of it. Later drains
    // skip this block, so pauses inside the song are kept.
    if (!take.begun) {
        take.leading += static_cast<std::int64_t>(firstSound);
        take.begun = firstSound < drained_.size() / ch;
        if (take.trimHint) from = firstSound * ch;
    }
    take.Write(std::span<const std::int16_t>(dataQ).subspan(from));
    dataQ.clear();
    if (lost > 0) {
        // What was lost is written as silence where it was lost, so what follows keeps its time.
        // The song may have begun inside the hole: it ends the leading silence.
        take.begun = true;
        take.lost += lost;
        take.WriteSilence(lost);
    }
}

// The shared end of each recording and export. The finish function writes the file, asks pick for
// the path, sets published and returns an empty string on success or the error text. False means
// the name was refused or finish failed.
bool Velkor::Save(const std::string& fileName, Naming naming, const ClipCallback& callback, const Finish& finish) {
    // The name is one file-name component of "Recordings", whatever the caller passed.
    const std::string name = recording::SafeRecordingName(fileName);
    if (name.empty() || name != fileName) {
        engine::Log::Error("Cannot save a recording named \"" + fileName + "\": not a plain file name");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(RecordingsFolder(), ec);
    const fs::path folder = RecordingsFolder();
    const bool free = naming == Naming::FreeVariant;
    // Handed over as a function so that finish can ask for a free name when it needs one. It
    // refers to locals of this call, so finish must not keep it.
    auto pick = [&]() -> fs::path {
        return folder / ((free ? recording::FreeNameInRecordings(folder, name) : name) + ".wav");
    };
    fs::path published;
    if (std::string error = finish(pick, !free, published); !error.empty()) {
        engine::Log::Error("Cannot write the recording " + (folder / (name + ".wav")).string() + ": " + error);
        return false;
    }
    lastSavedName_ = published.filename().string();
    // The name is taken from the published file, not from fileName, because a free variant may
    // differ from what was asked for. The routine runs on after this method returns, so true means
    // saved, not yet loaded.
    if (callback) StartRoutine(LoadClip(published.stem().string(), callback, "wav"));
    return true;
}

// A device list alone is not enough: the default device must be in it, as that is the one the
// recording asks for.
bool Velkor::MicrophoneAvailable() const {
    auto* mic = GetRuntime().Service<engine::Microphone>();
    if (!mic || !Engine()) return false;
    const std::vector<std::string> devices = mic->Devices();
    return std::find(devices.begin(), devices.end(), mic->DefaultDevice()) != devices.end();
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
    // A maximum rate below 1 means the device gave no usable limit, and the engine's output rate
    // is used instead.
    const int rate = caps.maxRate >= 1 ? caps.maxRate : engine->OutputRate();
    auto clip = mic->Start("", false, maxLengthInSeconds, rate);
    if (!clip) return false;  // the microphone logged why
    micActive = true;
    // The source serves as the holder of the running clip: StopMicRecording fetches it from there.
    microphoneGO->GetComponent<engine::AudioSource>()->SetClip(clip);
    return true;
}

// Writes the microphone's clip as far as it was filled, then saves it. An empty name is refused
// before anything changes, so the recording goes on and can be stopped again with a proper name.
bool Velkor::StopMicRecording(const std::string& fileName, ClipCallback callback, engine::Object* popUp,
                              Naming naming) {
    if (!micActive) {
        engine::Log::Info("Microphone recording cannot be stopped if it hasn't started yet.");
        return false;
    }
    if (fileName.empty()) {
        engine::Log::Info("StopMicRecording requires fileName length greater than 0");
        return false;
    }
    micActive = false;
    lostFrames_ = 0;
    ShowPanel(popUp, true);
    auto* mic = GetRuntime().Service<engine::Microphone>();
    auto* source = microphoneGO->GetComponent<engine::AudioSource>();
    // Read before the microphone is ended, since it tells how many frames of the clip were filled.
    const std::int64_t position = mic ? mic->Position("") : 0;
    if (mic) mic->End("");
    std::shared_ptr<engine::AudioClip> clip = source->Clip();
    // The recording is already over at this point: nothing is saved, and a new one can be started.
    if (position <= 0 || !clip) {
        engine::Log::Info("Recording length = 0? -> not a long enough recording to process");
        ShowPanel(popUp, false);
        return false;
    }
    // The clip has room for the full length asked for, so only the filled part is written. If 3
    // seconds of a 10-second clip were filled, the file gets 3.
    const std::int64_t frames = std::min(position, clip->Frames());
    const float scale = 32767.0f * outputVol;
    // Written from the microphone's clip a chunk at a time: no second copy of the take.
    const bool saved = Save(fileName, naming, callback, [&](const Pick& pick, bool replace, fs::path& published) {
        engine::WavStreamWriter writer;
        const int ch = clip->Channels();
        if (std::string error = writer.Open(pick(), ch, clip->Rate(), engine::WavFormat::Pcm16); !error.empty())
            return error;
        std::vector<float> chunk;
        for (std::int64_t at = 0; at < frames;) {
            const std::int64_t n = std::min<std::int64_t>(frames - at, kChunkFrames);
            chunk.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(ch));
            clip->GetData(chunk, at);
            // Rounds to the 16-bit value first and converts back, so the writer's own scaling
            // cannot change it: 16384 becomes 0.5, which it turns into 16384 again.
            for (float& v : chunk) v = PcmAsFloat(recording::ToPcm16(v * scale));
            if (std::string error = writer.Write(chunk); !error.empty()) return error;
            at += n;
        }
        return writer.FinishAs(pick, replace, published);
    });
    ShowPanel(popUp, false);
    return saved;
}

// trimLeadingSilence says which cut the stop is expected to ask for. A right guess saves a
// rewrite; a wrong one is put right at the stop.
bool Velkor::StartAudioListenerRecording(const std::string& name, bool trimLeadingSilence) {
    if (audioListenerActive) {
        engine::Log::Info(kBusy);
        return false;
    }
    if (!capture_) {
        engine::Log::Error("There is no audio engine to capture");
        return false;
    }
    // Built aside and moved into take_ only once its file is open, so a failed start leaves the
    // component's state as it was.
    auto take = std::make_unique<Take>();
    take->name = recording::SafeRecordingName(name);
    if (take->name.empty()) take->name = "Audio Recording";
    take->trimHint = trimLeadingSilence;
    take->channels = capture_->Channels();
    const int rate = Engine() ? Engine()->OutputRate() : engine::AudioEngine::kDefaultRate;
    // The file is made now, so a folder that cannot take it fails the start, not the stop.
    std::error_code ec;
    std::filesystem::create_directories(RecordingsFolder(), ec);
    if (std::string error = take->writer.Open(RecordingsFolder() / (take->name + ".wav"), take->channels, rate,
                                              engine::WavFormat::Pcm16);
        !error.empty()) {
        engine::Log::Error("Cannot record: " + error);
        return false;
    }
    take_ = std::move(take);
    audioListenerActive = true;
    recOutput = true;
    dataQ.clear();
    lostFrames_ = 0;
    // Whatever an earlier capture left in the ring (values, losses) is not this one's.
    std::int64_t stale = 0;
    // Has to come before the capture starts, or the new take's first frames would be thrown away
    // with the old ones.
    capture_->Drain(drained_, stale);
    drained_.clear();
    capture_->Start();
    return true;
}

bool Velkor::StopAudioListenerRecording(const std::string& fileName, ClipCallback callback, engine::Object* popUp,
                                        Naming naming) {
    return StopCapture(fileName, std::move(callback), popUp, false,
                       "StopAudioRecording requires fileName length greater than 0", naming);
}

bool Velkor::StopAudioListenerRecordingAndTrimSilenceFromFront(const std::string& fileName, ClipCallback callback,
                                                               engine::Object* popUp, Naming naming) {
    return StopCapture(fileName, std::move(callback), popUp, true,
                       "StopAudioRecording requires fileName length greater than 0", naming);
}

// Ends the capture, publishes its file and corrects the cut if trimFront differs from the hint
// given at the start. Both refusals come before any change, so a capture stopped with an empty
// name keeps running.
bool Velkor::StopCapture(const std::string& fileName, ClipCallback callback, engine::Object* popUp, bool trimFront,
                         const char* refusal, Naming naming) {
    if (!audioListenerActive || !take_) {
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
    // Picks up what arrived between the first drain and the stop. It has to come before take_ is
    // moved out, because DrainCapture does nothing without a take.
    DrainCapture();
    recOutput = false;
    dataQ.clear();
    dataQ.shrink_to_fit();
    std::unique_ptr<Take> take = std::move(take_);
    lostFrames_ = take->lost;
    if (lostFrames_ > 0)
        engine::Log::Error("The capture lost " + std::to_string(lostFrames_) +
                           " frames: the frame loop fell behind the audio by more than its buffer");
    bool saved = false;
    if (!take->error.empty()) {
        engine::Log::Error("Cannot write the recording: " + take->error);
    } else {
        // Four cases: when hint and wish agree, the file stays as published. If the silence was
        // kept but is unwanted, the first leading frames are cut, or all frames if no sound came.
        // If it was left out but is wanted, it is put back: with leading at 48000, 48000 silent
        // frames go in front.
        saved = Save(fileName, naming, callback, [&](const Pick& pick, bool replace, fs::path& published) {
            std::string error = take->writer.FinishAs(pick, replace, published);
            // The take was written for the other cut: it is rewritten once, in place.
            if (error.empty() && trimFront && !take->trimHint)
                error = Reframe(published, take->begun ? take->leading : std::numeric_limits<std::int64_t>::max(), 0);
            else if (error.empty() && !trimFront && take->trimHint && take->leading > 0)
                error = Reframe(published, 0, take->leading);
            return error;
        });
    }
    ShowPanel(popUp, false);
    return saved;
}

// Looks at just the latest mix buffer, so it answers for this moment and not for a stretch of
// time. One value above the threshold in either direction is enough for false.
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
    // The scale leaves out outputVol, so the recording volume does not affect an export. published
    // is set first because Save reads the file's name from it.
    const bool saved = Save(fileName, Naming::AsGiven, callback, [&](const Pick& pick, bool, fs::path& published) {
        published = pick();
        return recording::WriteRecordingFile(published, values, 32767.0f, clip->Channels(), clip->Rate());
    });
    ShowPanel(popUp, false);
    return saved;
}

// The indexes count interleaved values, not frames: 96000 in a stereo clip is frame 48000.
bool Velkor::CropAudioClip(const std::string& fileName, int frontIndex, int endIndex,
                           const std::shared_ptr<engine::AudioClip>& clip, ClipCallback callback,
                           engine::Object* popUp) {
    if (!clip) return false;
    return ExportClip(fileName, CropOfAudioClip(clip, frontIndex, endIndex), std::move(callback), popUp);
}

std::shared_ptr<engine::AudioClip> Velkor::TrimEndOfAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                                                              int endIndex) {
    if (!clip) return nullptr;
    // Rounds down, so a frame the index cuts through is left out: 7 in stereo keeps 3 frames. An
    // index past the end keeps the whole clip.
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

std::shared_ptr<engine::AudioClip> Velkor::CropOfAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                                                           int frontIndex, int endIndex) {
    if (!clip) return nullptr;
    const int ch = clip->Channels();
    // The end comes first because it is the upper bound for the start: when the indexes cross, the
    // range is empty instead of reversed.
    const std::int64_t to = std::clamp<std::int64_t>(endIndex / ch, 0, clip->Frames());
    const std::int64_t from = std::clamp<std::int64_t>((std::max(frontIndex, 0) + ch - 1) / ch, 0, to);
    return KeepFrames(*clip, from, to, to - from);
}

std::shared_ptr<engine::AudioClip> Velkor::TrimCorrectEndOfAudioClip(const std::shared_ptr<engine::AudioClip>& clip,
                                                                     int endIndex) {
    if (!clip) return nullptr;
    // The waveform panel's two-channel count: endIndex / 2 frames, whatever the clip holds.
    const std::int64_t frames = std::max(endIndex, 0) / 2;
    // A stereo clip of 300 frames with endIndex 1000 gives 500 frames, of which 300 are copied and
    // 200 are silence. With four channels, 1000 values fill only 250 frames, so at most 250 are
    // copied and the rest of the 500 is silent.
    const std::int64_t kept = std::min<std::int64_t>(frames, std::min<std::int64_t>(std::max(endIndex, 0) / clip->Channels(), clip->Frames()));
    return KeepFrames(*clip, 0, kept, frames);
}

namespace {

// Compares with exact zero, not with the recorder's silence threshold, so even the faintest noise
// in one channel counts as sound.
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
    // An entirely silent or empty clip comes back as the same object, not as a copy and not cut to
    // nothing.
    return clip;
}

std::shared_ptr<engine::AudioClip> Velkor::RemoveSilenceFromEndOfAudioClip(
    const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return nullptr;
    const std::vector<float> v = clip->Data();
    // The test lowers f before the body runs, so for 100 frames the body starts at 99 and the loop
    // ends after frame 0 without the unsigned index wrapping there.
    for (std::size_t f = static_cast<std::size_t>(clip->Frames()); f-- > 0;)
        if (FrameHasSound(v, f, clip->Channels()))
            return KeepFrames(*clip, 0, static_cast<std::int64_t>(f) + 1, static_cast<std::int64_t>(f) + 1);
    return clip;
}

std::shared_ptr<engine::AudioClip> Velkor::MakeAudioClipMono(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return nullptr;
    engine::Log::Info("Channels: " + std::to_string(clip->Channels()));
    const std::vector<float> v = clip->Data();
    const auto ch = static_cast<std::size_t>(clip->Channels());
    std::vector<float> mono(static_cast<std::size_t>(clip->Frames()));
    // Takes the first channel of each frame and drops the others; nothing is mixed, so the level
    // stays that of the first channel.
    for (std::size_t f = 0; f < mono.size(); ++f) mono[f] = v[f * ch];
    return engine::AudioClip::FromSamples("trimmedMonoClip", std::move(mono), 1, clip->Rate());
}

std::pair<std::shared_ptr<engine::AudioClip>, std::shared_ptr<engine::AudioClip>> Velkor::SplitAudioClip(
    const std::shared_ptr<engine::AudioClip>& clip, int splitIndex) {
    // With a stereo index of 6, the first part is frames 0 to 2 and the second starts at frame 3.
    // A null clip gives two nulls.
    return {TrimEndOfAudioClip(clip, splitIndex), TrimFrontOfAudioClip(clip, splitIndex)};
}

void Velkor::OutputVolume(float input) {
    // A value outside 0 to 1 is ignored and the old volume stays; NaN fails both tests and is
    // ignored too.
    if (input >= 0 && input <= 1) outputVol = input;
}

// The strings and the callback are taken by value because the routine runs on over later frames,
// when a caller's references could be gone. The callback gets the name without its extension, and
// is not called when the load fails.
engine::Routine Velkor::LoadClip(std::string fileName, ClipCallback callback, std::string fileType) {
    engine::AudioEngine* engine = Engine();
    if (!engine) co_return;
    const std::string url = "file://" + (RecordingsFolder() / (fileName + "." + fileType)).string();
    // The app's own recordings play whatever their length: the length limit is for user packs.
    std::shared_ptr<engine::AudioLoadRequest> request =
        engine->RequestClip(url, engine::SampleStorage::Exact, engine::LengthLimit::None);
    engine::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    if (!request->Error().empty()) {
        engine::Log::Error(request->Error());
        co_return;
    }
    if (callback) callback(request->Clip(), fileName);
}

void Velkor::GetAudioClipFromFile(const std::string& fileName, ClipCallback callback, const std::string& fileType) {
    // The match is exact and case-sensitive: for another type, "WAV" included, nothing is loaded
    // or logged and the callback is not called.
    if (fileType != "wav" && fileType != "mp3" && fileType != "ogg") return;
    StartRoutine(LoadClip(fileName, std::move(callback), fileType));
}

engine::Routine Velkor::GetAudioClipFromURL(std::string urlPath, ClipCallback callback) {
    engine::AudioEngine* engine = Engine();
    if (!engine) co_return;
    std::shared_ptr<engine::AudioLoadRequest> request =
        engine->RequestClip(urlPath, engine::SampleStorage::Exact, engine::LengthLimit::None);
    engine::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    // A failed load hands over no clip: the callbacks expect one.
    if (!request->Error().empty()) {
        engine::Log::Error(request->Error());
        co_return;
    }
    // The second argument is the full URL as passed in, where a load from the recordings folder
    // gives the bare name.
    if (callback) callback(request->Clip(), urlPath);
}
