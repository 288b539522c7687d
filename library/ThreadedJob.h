#pragma once
// The base of the file browser's background jobs. The work runs on a worker thread of its own;
// the main thread polls the job once per frame and runs its completion step when the poll
// finds it done. Cancelling only sets a request that the work tests; nothing stops a thread
// from outside. The owner keeps a job alive until its worker has ended (Join), so a cancel
// never frees what a worker still reads.

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/core/Routine.h"

class ThreadedJob {
public:
    ThreadedJob() = default;
    ThreadedJob(const ThreadedJob&) = delete;
    ThreadedJob& operator=(const ThreadedJob&) = delete;
    // A job still running is cancelled and waited for.
    virtual ~ThreadedJob();

    // Starts the worker: ThreadFunction, then the done flag (also after an early return or an
    // exception, which ends this job only).
    virtual void Start();
    // The work, on the worker thread.
    virtual void ThreadFunction() {}
    // Main thread, once per frame: true (after OnFinished has run) once the work has returned.
    virtual bool Update();
    // The completion step, on the main thread.
    virtual void OnFinished() {}
    // Sets the cancel request and returns at once.
    virtual void Abort() { cancel_.store(true, std::memory_order_relaxed); }
    // A routine that polls the job each frame until it is done.
    engine::Routine WaitFor();

    bool IsDone();
    bool CancelRequested() const { return cancel_.load(std::memory_order_relaxed); }
    // Waits for the worker to end (the work returns at its next test of the cancel request).
    void Join();

protected:
    // Derived jobs call this first in their destructors, so the worker never runs on a half
    // destroyed job.
    void Stop() {
        Abort();
        Join();
    }

private:
    bool _bIsDone = false;
    std::mutex _tHandle;
    std::thread _tThread;
    std::atomic<bool> cancel_{false};
};
