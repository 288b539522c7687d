#pragma once
// The loader behind AudioEngine::RequestClip: a small pool of threads that decode files side by
// side, off the main thread and off the audio thread. Jobs are taken in the order they were
// submitted; they may finish in any order (the engine hands results on in submission order).

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioFile.h"

namespace engine::audio_detail {

class Loader {
public:
    struct Job {
        std::string url;
        SampleStorage storage = SampleStorage::Exact;
        LengthLimit limit = LengthLimit::MaxSampleSeconds;
        std::atomic<bool> cancelled{false};
        std::atomic<bool> finished{false};
        ClipLoadResult result;  // written by a loader thread before `finished`
    };

    // The pool grows to `threads` (at least 1) as work arrives; by default one thread per core,
    // at most kMaxThreads.
    explicit Loader(std::size_t threads = DefaultThreads());
    // Jobs not yet started are dropped; the ones being decoded finish first.
    ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // Decoding is bounded by the disk and the memory bus well before this many cores help.
    static constexpr std::size_t kMaxThreads = 8;
    static std::size_t DefaultThreads();

    std::shared_ptr<Job> Submit(std::string url, SampleStorage storage,
                                LengthLimit limit = LengthLimit::MaxSampleSeconds);
    // Blocks until every job submitted so far has finished.
    void WaitIdle();
    // Blocks until this job has finished.
    void WaitFor(const Job& job);

private:
    void Run();

    const std::size_t maxThreads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::size_t running_ = 0;  // jobs taken off the queue and not yet finished
    std::size_t waiting_ = 0;  // threads waiting for a job
    std::deque<std::shared_ptr<Job>> jobs_;
    bool quit_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine::audio_detail
