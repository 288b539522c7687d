#include "engine/audio/detail/Loader.h"

namespace engine::audio_detail {

Loader::~Loader() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::shared_ptr<Loader::Job> Loader::Submit(std::string url, SampleStorage storage, LengthLimit limit) {
    auto job = std::make_shared<Job>();
    job->url = std::move(url);
    job->storage = storage;
    job->limit = limit;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(job);
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return job;
}

void Loader::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void Loader::WaitFor(const Job& job) {
    // The loader thread marks a job finished before it takes the lock to notify, so the wait
    // cannot miss it.
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&job] { return job.finished.load(std::memory_order_acquire); });
}

void Loader::Run() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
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
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        idle_.notify_all();
    }
}

}  // namespace engine::audio_detail
