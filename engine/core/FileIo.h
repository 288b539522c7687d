#pragma once
// The system calls through which the app writes user data (write, fsync, close, rename), in one
// place so that a test can make the Nth of them fail and check that every writer reports the
// failure, keeps the old file whole and leaves no temporary file behind.
//
// Without a planned fault each is the plain system call; the check costs one relaxed atomic
// load beside it.

#include <cstddef>
#include <string>

#include <sys/types.h>

namespace engine::io {

ssize_t Write(int fd, const void* data, std::size_t size);
int Fsync(int fd);
// The descriptor is closed even when the close reports a failure (as on Linux).
int Close(int fd);
int Rename(const char* from, const char* to);

// Writes every byte, over short writes and interruptions. An empty string on success, else the
// system's reason.
std::string WriteAll(int fd, const void* data, std::size_t size);

// For tests: from now on the calls above are counted (over all four kinds together) and call
// number `n` (1 for the next one) fails as a full disk (write) or an input/output error (the
// others) would. 0 turns the plan off.
void FailNthCall(long n);
// Whether the planned failure has happened since FailNthCall.
bool PlannedFailureHappened();

// Plans the Nth failure for a scope and turns the plan off when it ends.
class ScopedFailure {
public:
    explicit ScopedFailure(long n) { FailNthCall(n); }
    ~ScopedFailure() { FailNthCall(0); }
    ScopedFailure(const ScopedFailure&) = delete;
    ScopedFailure& operator=(const ScopedFailure&) = delete;
    bool Happened() const { return PlannedFailureHappened(); }
};

}  // namespace engine::io
