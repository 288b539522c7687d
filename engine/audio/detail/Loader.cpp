#include "engine/audio/detail/Loader.h"

#include <algorithm>

namespace engine::audio_detail {

std::size_t Loader::DefaultThreads() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxThreads);
}

Loader::Loader(std::size_t threads) : maxThreads_(std::clamp<std::size_t>(threads, 1, kMaxThreads)) {}

Loader::~Loader() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        // Jobs nobody started are dropped; whoever still holds one sees it unfinished.
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

std::shared_ptr<Loader::Job> Loader::Submit(std::string url, SampleStorage storage, LengthLimit limit) {
    auto job = std::make_shared<Job>();
    job->url = std::move(url);
    job->storage = storage;
    job->limit = limit;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(job);
        // A thread more only when every one is busy: a screen that loads a file now and then
        // keeps one thread, a library of kits gets the whole pool.
        if (waiting_ < jobs_.size() && threads_.size() < maxThreads_) threads_.emplace_back([this] { Run(); });
    }
    wake_.notify_one();
    return job;
}

void Loader::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void Loader::WaitFor(const Job& job) {
    // Woken by this job's end only, not by every file that another thread finishes.
    while (!job.finished.load(std::memory_order_acquire)) job.finished.wait(false, std::memory_order_acquire);
}

void Loader::Run() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            ++waiting_;
            wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
            --waiting_;
            if (quit_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
        }
        if (!job->cancelled.load(std::memory_order_acquire)) {
            if (auto path = PathFromFileUrl(job->url))
                job->result = LoadAudioClip(*path, job->storage, job->limit);
            else
                job->result.error = "Cannot load " + job->url + ": only file:// URLs are supported";
        }
        job->finished.store(true, std::memory_order_release);
        job->finished.notify_all();
        bool idle = false;
        {
            std::lock_guard lock(mutex_);
            --running_;
            idle = jobs_.empty() && running_ == 0;
        }
        if (idle) idle_.notify_all();
    }
}

}  // namespace engine::audio_detail
