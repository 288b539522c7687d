#pragma once
// The loader thread behind AudioEngine::RequestClip: decodes files one after another, off the
// main thread and off the audio thread.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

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
        ClipLoadResult result;  // written by the loader thread before `finished`
    };

    Loader() = default;
    ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    std::shared_ptr<Job> Submit(std::string url, SampleStorage storage,
                                LengthLimit limit = LengthLimit::MaxSampleSeconds);
    // Blocks until every job submitted so far has finished.
    void WaitIdle();
    // Blocks until this job has finished.
    void WaitFor(const Job& job);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::size_t running_ = 0;  // jobs taken off the queue and not yet finished
    std::deque<std::shared_ptr<Job>> jobs_;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace engine::audio_detail
