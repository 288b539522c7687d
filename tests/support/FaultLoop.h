#pragma once
// Fail the Nth operation: a writer's body runs again and again with the Nth write, fsync, close
// or rename failing (engine/core/FileIo), for N = 1, 2, ... until a run hits no fault. Each run
// is judged by the test: the failure reported, the old file whole, no temporary file left.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileIo.h"

namespace testkit {

// Runs `body()` under each planned failure and then `check(n, failed)`, where `failed` says
// whether the planned failure happened in that run. Returns how many runs met a failure.
template <class Body, class Check>
long ForEachFailedCall(Body body, Check check) {
    constexpr long kMostCalls = 100'000;
    for (long n = 1; n <= kMostCalls; ++n) {
        bool failed = false;
        {
            engine::io::ScopedFailure failure(n);
            body();
            failed = failure.Happened();
        }
        check(n, failed);
        if (!failed) return n - 1;
    }
    ADD_FAILURE() << "the body never ran without meeting the planned failure";
    return kMostCalls;
}

// The temporary files of the app's writers in `folder` (none is what a writer must leave).
inline std::vector<std::string> TempFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (engine::IsTempFileName(it->path().filename().string())) out.push_back(it->path().filename().string());
    return out;
}

}  // namespace testkit
