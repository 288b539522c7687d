#pragma once
// File operations for the file browser and the import actions. None of them throws: every
// failure comes back as a result with a readable error. Nothing is ever overwritten: a move,
// rename, copy or new folder onto an existing name fails and leaves both in place. Symbolic links
// are never followed into folders: a listing does not show a linked folder as a folder, a copy
// copies the link itself and a delete removes the link, never what it points to.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FileResult {
    bool ok = true;
    std::string error;  // empty when ok

    explicit operator bool() const { return ok; }
};

enum class EntryKind { File, Folder, Other };

struct FolderEntry {
    std::string name;
    std::filesystem::path path;
    EntryKind kind = EntryKind::Other;
    bool symlink = false;  // a link: a link to a file is a File, a link to anything else Other
    std::uint64_t size = 0;  // bytes of a file (of a linked file, its target's)
    std::chrono::system_clock::time_point modified;
    // The birth time where the file system keeps one, else the modification time.
    std::chrono::system_clock::time_point created;
};

struct FolderListing {
    FileResult result;
    std::vector<FolderEntry> entries;  // sorted by name
};

// The entries of `folder` whose names match `pattern` ('*' any run, '?' one character), without
// the temporary files of the app's writers (engine/core/AtomicFile).
FolderListing ListFolder(const std::filesystem::path& folder, const std::string& pattern = "*");
// The same entries in the same order, handed to `visit` one at a time and not kept: a caller
// that keeps less of each entry than a FolderEntry holds lists a large folder in less memory.
// On a failure to read the folder nothing is visited.
FileResult ForEachInFolder(const std::filesystem::path& folder, const std::function<void(const FolderEntry&)>& visit,
                           const std::string& pattern = "*");

enum class DriveKind { Root, Home, Data, Removable };

struct Drive {
    DriveKind kind;
    std::filesystem::path path;
};

// Where the drive list looks; the defaults are the running system's.
struct DrivePlaces {
    std::filesystem::path root = "/";
    std::filesystem::path home;        // $HOME
    std::filesystem::path data;        // the data folder
    std::string user;                  // $USER
    std::filesystem::path media = "/media";         // media/<user>/*
    std::filesystem::path runMedia = "/run/media";  // runMedia/<user>/*
    std::filesystem::path mnt = "/mnt";             // mnt/*
};

DrivePlaces DefaultDrivePlaces(const std::filesystem::path& dataFolder);
// The root, home, the data folder and every removable-media folder that exists, without repeats.
std::vector<Drive> DriveList(const DrivePlaces& places);

// Creates one folder (its parent must exist); an existing name fails.
FileResult CreateFolder(const std::filesystem::path& folder);
// Moves a file, link or folder to `to`, across file systems too (copy, then delete).
FileResult MoveEntry(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives `path` the name `newName` in the same folder; the name must be one plain name.
FileResult RenameEntry(const std::filesystem::path& path, const std::string& newName);
// Copies a file, link or folder (with everything inside) to `to`.
FileResult CopyEntry(const std::filesystem::path& from, const std::filesystem::path& to);
// Deletes a file or link, or a folder with everything inside, never following links.
FileResult DeleteEntry(const std::filesystem::path& path);

// True when `name` can be used as one entry of a folder ("a.wav", not "", "..", "a/b").
bool IsPlainName(const std::string& name);

// A name the user typed for a file, made one file-name component: blanks trimmed at both ends,
// at most `maxBytes` bytes (cut at a character boundary). Empty when the name cannot be used:
// nothing left, "/", "\", NUL or another control character, "." and "..", a leading dot.
inline constexpr size_t kTypedNameMaxBytes = 100;
std::string TypedFileName(std::string_view typed, size_t maxBytes = kTypedNameMaxBytes);

}  // namespace engine
