#pragma once
// Replacing a file so that a crash or a full disk never leaves a half-written one in its place:
// the bytes go to a temporary file beside it, are flushed, and the temporary file is renamed
// over the target; then the folder is flushed so the rename itself survives a crash.
//
// The temporary file gets a fresh random name and is created exclusively without following
// links, so a file or link planted beside the target can never be written through.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Returns an empty string on success, else a message naming what failed.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Whole-file reads (projects, genre files, settings, scripts) take regular files of at most
// this many bytes: a link to an endless device or a huge or sparse file is refused before a
// byte is read. 64 MB unless set; the app sets it from the settings key "maxFileMegabytes".
// Any thread.
inline constexpr std::uint64_t kDefaultMaxReadBytes = std::uint64_t{64} << 20;
void SetMaxReadBytes(std::uint64_t bytes);
std::uint64_t MaxReadBytes();

// The whole file, or nothing when it cannot be read; then `why`, when given, says why in words
// for the musician (a file over the limit names its size).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* why = nullptr);

// The temporary files of this module are named "<target's name>.<ten random letters>.tmp".
// The target's name when `name` (a plain file name) is one of them.
std::optional<std::string> TargetOfTempName(std::string_view name);
bool IsTempFileName(std::string_view name);

// Renames `from` to `to` unless `to` exists, in one step: 0, else an errno value (EEXIST for a
// taken name).
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// A temporary file beside `target` for writers that stream their bytes (the WAV writer). The
// descriptor is open for writing; Commit flushes, closes and renames it over the target, and
// the destructor of an uncommitted one closes and deletes it.
class TempFileBeside {
public:
    TempFileBeside() = default;
    ~TempFileBeside();
    TempFileBeside(const TempFileBeside&) = delete;
    TempFileBeside& operator=(const TempFileBeside&) = delete;

    // Creates the file; an empty string on success, else the reason.
    std::string Create(const std::filesystem::path& target);
    int Fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    const std::filesystem::path& TempPath() const { return temp_; }
    // Appends the bytes; an empty string on success, else the reason.
    std::string Write(std::string_view bytes);
    // Flushes and closes the file, renames it over the target and flushes the folder. Every
    // failure is reported; after one the temporary file is gone and the target untouched.
    std::string Commit();
    // As Commit, but to a name chosen now: with `replace`, over the path `pick` gives; without,
    // under the first path `pick` gives that does not exist, the pick and the rename being one
    // step that fails on an existing name (so a file that appeared meanwhile is never replaced;
    // `pick` is asked again after each clash). `published` receives the path used.
    std::string CommitAs(const std::function<std::filesystem::path()>& pick, bool replace,
                         std::filesystem::path& published);
    // Closes and deletes the temporary file.
    void Discard();

private:
    int fd_ = -1;
    std::filesystem::path target_;
    std::filesystem::path temp_;
};

}  // namespace engine
