/*
 * Runs a job's work on a thread of its own and reports its end to the polling thread through one
 * flag under a mutex.
 */
#include "library/ThreadedJob.h"

#include <exception>

#include "engine/core/Log.h"

ThreadedJob::~ThreadedJob() { Stop(); }

void ThreadedJob::Start() {
    if (_tThread.joinable()) return;
    _tThread = std::thread([this] {
        try {
            ThreadFunction();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("A background job failed: ") + e.what());
        } catch (...) {
            engine::Log::Error("A background job failed");
        }
        std::lock_guard<std::mutex> lock(_tHandle);
        _bIsDone = true;
    });
}

bool ThreadedJob::IsDone() {
    std::lock_guard<std::mutex> lock(_tHandle);
    return _bIsDone;
}

bool ThreadedJob::Update() {
    if (!IsDone()) return false;
    // Runs on each call once the job is done, so a completion step must bear repetition.
    OnFinished();
    return true;
}

engine::Routine ThreadedJob::WaitFor() {
    while (!Update()) co_await engine::NextFrame{};
}

void ThreadedJob::Join() {
    // A thread cannot join itself, hence the id test.
    if (_tThread.joinable() && _tThread.get_id() != std::this_thread::get_id()) _tThread.join();
}
