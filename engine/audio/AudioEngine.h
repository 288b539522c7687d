#pragma once
// The audio engine of one screen: the audio clock, the mixers, the mix hooks and the voices of
// every AudioSource. Make one, register it with `runtime.SetService<AudioEngine>(&engine)`, and
// drive it with an output device (SdlAudioDevice for real use, OfflineAudioDevice for tests,
// headless runs and exports). Components find it with `GetRuntime().Service<AudioEngine>()`.
//
// The audio clock is a double in seconds: frames rendered / output rate. A start scheduled at
// clock time t sounds from the sample nearest to t whatever the device's buffer size; a start
// in the past sounds at once.
//
// Threads: everything here is main-thread API except Render, which the device calls on its audio
// thread. Changes travel to the audio thread as commands through a lock-free queue and take
// effect at the start of the next rendered buffer; the audio thread never allocates, never
// does I/O and never waits on the main thread. Objects the audio thread might still be using
// when the main thread lets go of them (clips, snapshots of the routing, hooks) are freed by
// Update once the audio thread has moved past them.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioFile.h"

namespace engine {

class AudioMixer;
class AudioLoadRequest;
namespace audio_detail {
class Core;
}

class AudioEngine {
public:
    static constexpr int kDefaultRate = 44'100;
    static constexpr int kChannels = 2;  // the output is stereo, interleaved left, right
    // The engine renders in blocks of at most this many frames; effect units are prepared for it.
    static constexpr int kMaxBlockFrames = 1024;
    // Voices for overlapping one-shots; the oldest is taken over when all are busy.
    static constexpr int kOneShotVoices = 64;

    explicit AudioEngine(int outputRate = kDefaultRate);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    int OutputRate() const;
    int Channels() const { return kChannels; }

    // The audio clock.
    double Time() const;
    std::int64_t FramesRendered() const;
    // The clock frame of a clock time: the nearest sample.
    std::int64_t FrameAt(double clockTime) const;

    // Mixers live as long as the engine.
    AudioMixer& CreateMixer(std::string name);
    AudioMixer* FindMixer(std::string_view name) const;
    std::vector<AudioMixer*> Mixers() const;

    // Per-buffer hooks on the final mix: called on the audio thread after each rendered buffer
    // with the interleaved samples the device receives and the channel count. A hook must not
    // allocate, lock for long or do I/O. It runs until RemoveMixHook has reached the audio
    // thread (the next buffer); its function object is destroyed later on the main thread.
    using MixHook = std::function<void(std::span<const float> interleaved, int channels)>;
    int AddMixHook(MixHook hook);
    void RemoveMixHook(int id);

    // Loads an audio file named by a "file://" URL (or a plain path) on the loader's threads
    // (one per core, at most eight, decoding side by side). The request completes in a later
    // Update (a later frame), with an empty error on success. Requests complete in the order
    // they were made, whichever file was read first. `storage` chooses how the clip keeps its
    // samples, `limit` whether the length limit holds (see AudioFile.h).
    std::shared_ptr<AudioLoadRequest> RequestClip(std::string url, SampleStorage storage = SampleStorage::Exact,
                                                  LengthLimit limit = LengthLimit::MaxSampleSeconds);
    // Blocks until the loader has read every file requested so far; the requests then
    // complete in the next Updates (no earlier than the second after each request).
    void WaitForLoads();
    // In step (for headless runs, whose virtual clock runs far ahead of the loader): every
    // request completes exactly at the second Update after it was made, which waits for the
    // loader when it has not finished yet, so a run gives the same frames on every machine. Off
    // (the default, for the window): a request completes at the first Update from the second
    // on that finds its file and every earlier request's read, and frames never wait for the
    // loader.
    void SetLoadsInStep(bool on);

    // Main-thread upkeep, once per frame (the AudioPump component calls it): completes load
    // requests, silences sources whose component was disabled or whose object went inactive,
    // and frees what the audio thread no longer uses.
    void Update();
    // What waits for the audio thread: commands that found the queue full and objects not yet
    // acknowledged. Stays small while a device (or SilentAudioDevice) renders.
    std::size_t Backlog() const;

    // Audio thread: renders `frames` interleaved stereo frames into `out` and advances the
    // clock. One device drives an engine at a time.
    void Render(float* out, int frames);

    // The machinery behind the engine, for the classes of this module.
    audio_detail::Core& GetCore() { return *core_; }

private:
    std::unique_ptr<audio_detail::Core> core_;
};

}  // namespace engine
