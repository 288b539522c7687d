#pragma once
// Replacing a file so that a crash or a full disk never leaves a half-written one in its place:
// the bytes go to a temporary file beside it, are flushed, and the temporary file is renamed
// over the target.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Returns an empty string on success, else a message naming what failed.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace engine
