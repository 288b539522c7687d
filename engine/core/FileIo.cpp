/*
 * Hands each call to the system unless FailNthCall has set a plan, in which case Fails numbers the
 * calls of all four kinds with one shared counter and makes the matching one report an error.
 */
#include "engine/core/FileIo.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace engine::io {

namespace {

std::atomic<bool> planned{false};
std::atomic<long> failAt{0};
std::atomic<long> counted{0};
std::atomic<bool> happened{false};

// Whether this call is the one planned to fail.
bool Fails() {
    if (!planned.load(std::memory_order_relaxed)) return false;
    // fetch_add returns the count before this call, so the first call after planning is number 1.
    // Only an exact match fails; later calls go through again.
    const long n = counted.fetch_add(1) + 1;
    if (n != failAt.load()) return false;
    happened.store(true);
    return true;
}

}  // namespace

ssize_t Write(int fd, const void* data, std::size_t size) {
    if (Fails()) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, size);
}

int Fsync(int fd) {
    if (Fails()) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

int Close(int fd) {
    if (Fails()) {
        ::close(fd);
        // Set after the real close, which may itself change errno.
        errno = EIO;
        return -1;
    }
    return ::close(fd);
}

int Rename(const char* from, const char* to) {
    if (Fails()) {
        errno = EIO;
        return -1;
    }
    return std::rename(from, to);
}

std::string WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = Write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::strerror(errno);
        }
        // A short write moves on by what was taken: 60 of 100 bytes leaves 40 for the next round.
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

void FailNthCall(long n) {
    // The plan goes off first and on last, so calls on other threads don't count against
    // half-reset numbers.
    planned.store(false);
    counted.store(0);
    happened.store(false);
    failAt.store(n);
    planned.store(n > 0);
}

bool PlannedFailureHappened() { return happened.load(); }

}  // namespace engine::io
