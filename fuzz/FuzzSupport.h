#pragma once
// What every fuzz target shares: the input as text, a check that stops the run with a message
// (libFuzzer then keeps the input that caused it), and a scratch file for readers that take a
// path rather than a text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/core/Log.h"

namespace fuzz {

inline std::string_view TextOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void Fail(const char* check, std::string_view detail) {
    std::fprintf(stderr, "fuzz check failed: %s\n  %.*s\n", check, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

#define FUZZ_CHECK(cond, detail)                       \
    do {                                               \
        if (!(cond)) ::fuzz::Fail(#cond, (detail));    \
    } while (0)

// The readers log every problem they find; millions of inputs would bury the fuzzer's own lines.
inline void QuietLog() { engine::Log::SetEcho(false); }

// A folder of this process's own, in memory where the machine has one, removed at exit.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        auto f = base / ("qs-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(f, ec);
        std::filesystem::create_directories(f);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return f;
    }();
    return folder;
}

// Replaces the scratch file `name` with the bytes and returns its path.
inline std::filesystem::path WriteScratch(std::string_view name, std::string_view bytes) {
    auto path = ScratchFolder() / std::string(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) Fail("the scratch file could be written", path.string());
    return path;
}

}  // namespace fuzz
