/*
 * Carries out file browser operations with POSIX calls and turns failures into results with a
 * readable message. The public functions that change files tidy their paths with Clean and run the
 * inner Move, Copy or Delete inside Guard, which catches what those throw. Move falls back on Copy
 * and then Delete when the target is on another file system, and Copy uses Delete to take back a
 * part copy. Listing is built on ForEachInFolder, which ListFolder collects from and DriveList
 * uses in turn to find mounted media.
 */
#include "engine/platform/FileOps.h"

#include "engine/core/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <type_traits>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;
namespace {

// Takes the error number as an argument because a clean-up call such as close may change errno
// before the message is built.
FileResult Fail(const std::string& what, const fs::path& path, int error) {
    return {false, what + " \"" + path.string() + "\": " + std::generic_category().message(error)};
}

FileResult Fail(const std::string& what, const fs::path& path, const std::string& why) {
    return {false, what + " \"" + path.string() + "\": " + why};
}

// Wraps a failure in whatever type an operation returns: a FileResult is handed back as it is, any
// other type must be default-constructible and have a `result` member to hold it.
template <class R>
R Failed(FileResult failure) {
    if constexpr (std::is_same_v<R, FileResult>) {
        return failure;
    } else {
        R out;
        out.result = std::move(failure);
        return out;
    }
}

// Runs an operation so that nothing it throws (allocation, path conversion) escapes.
template <class Op>
auto Guard(Op op) noexcept -> decltype(op()) {
    using R = decltype(op());
    try {
        return op();
    } catch (const std::exception& e) {
        return Failed<R>({false, e.what()});
    } catch (...) {
        return Failed<R>({false, "unexpected error"});
    }
}

// "a/b/" names the same entry as "a/b", but lstat on "link/" would follow the link.
fs::path Clean(const fs::path& path) {
    fs::path p = path.lexically_normal();
    // lexically_normal keeps a trailing slash as an empty last component, so "a/b/" becomes "a/b"
    // by taking the parent. The root also has an empty file name and must stay as it is.
    if (p.filename().empty() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return p;
}

// The seconds and nanoseconds are added first and then cut to the system clock's own tick, which
// may be coarser than a nanosecond.
std::chrono::system_clock::time_point TimePoint(const statx_timestamp& t) {
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
}

// Uses lstat, so a link whose target is gone still counts as an existing name.
bool Exists(const fs::path& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Names in a folder, without "." and "..".
bool ReadNames(int folderFd, std::vector<std::string>& names, int& error) {
    // closedir also closes the descriptor it reads from, so the folder is read through a duplicate
    // and the caller's descriptor stays open for its later calls relative to the folder.
    const int fd = dup(folderFd);
    if (fd < 0) {
        error = errno;
        return false;
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
        error = errno;
        close(fd);
        return false;
    }
    // A duplicated descriptor shares its read position with the original, so the reading is put
    // back to the start.
    rewinddir(dir);
    for (;;) {
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // is cleared before each call and read before closedir can change it.
        errno = 0;
        dirent* e = readdir(dir);
        if (!e) break;
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    error = errno;
    closedir(dir);
    return error == 0;
}

// True when `to` would lie inside the folder `from` (or be it): a copy or move there would
// never end.
bool InsideOf(const fs::path& to, const fs::path& from) {
    // Both paths are resolved through links and compared component by component. For the folder
    // /a/b, the target /a/b/c is inside, while /a/bc is not, though its text begins the same way.
    // weakly_canonical is used because the target does not exist yet.
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(from, ec);
    if (ec) return false;
    const fs::path target = fs::weakly_canonical(to, ec);
    if (ec) return false;
    auto b = base.begin();
    auto t = target.begin();
    for (; b != base.end(); ++b, ++t) {
        if (b->empty()) continue;
        if (t == target.end() || *b != *t) return false;
    }
    return true;
}

FileResult CopyFile(const fs::path& from, const fs::path& to, bool& created) {
    const int src = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (src < 0) return Fail("Cannot read", from, errno);
    struct stat st;
    if (fstat(src, &st) != 0) {
        const int err = errno;
        close(src);
        return Fail("Cannot read", from, err);
    }
    // O_EXCL: the copy fails rather than write into a file that appeared meanwhile.
    const int dst = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777);
    if (dst < 0) {
        const int err = errno;
        close(src);
        return Fail("Cannot create", to, err);
    }
    // Set as soon as the file exists, before any data is written, so that a failure from here on
    // lets Copy remove the partial file.
    created = true;
    FileResult result;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(src, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = Fail("Cannot read", from, errno);
            break;
        }
        if (n == 0) break;
        // write may take less than it was given. If 65536 bytes were read and the first write
        // takes 40000, the next one starts at offset 40000 with the remaining 25536.
        ssize_t written = 0;
        while (written < n) {
            const ssize_t w = write(dst, buffer + written, static_cast<size_t>(n - written));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                result = Fail("Cannot write", to, errno);
                break;
            }
            written += w;
        }
        // The break above leaves only the inner loop; this one ends the copy after a write error.
        if (!result) break;
    }
    close(src);
    // Some file systems report a failed write only at close, so its result counts too, but it does
    // not replace an earlier error.
    if (close(dst) != 0 && result) result = Fail("Cannot write", to, errno);
    return result;
}

// Copies one entry, which must not exist at `to`; `created` tells whether `to` was made (so a
// failed copy can take back only what it wrote).
FileResult CopyTree(const fs::path& from, const fs::path& to, bool& created) {
    // lstat looks at the entry itself, so a link is copied as a link with the same target text; a
    // relative target is then resolved from the link's new place.
    struct stat st;
    if (lstat(from.c_str(), &st) != 0) return Fail("Cannot read", from, errno);
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const fs::path target = fs::read_symlink(from, ec);
        if (ec) return Fail("Cannot read", from, ec.value());
        if (symlink(target.c_str(), to.c_str()) != 0) return Fail("Cannot create", to, errno);
        created = true;
        return {};
    }
    if (S_ISREG(st.st_mode)) return CopyFile(from, to, created);
    if (!S_ISDIR(st.st_mode)) return Fail("Cannot copy", from, "not a file or folder");

    // The names are read before the copy is made, so a copy inside its own parent never
    // copies itself.
    const int fd = open(from.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Fail("Cannot read", from, errno);
    std::vector<std::string> names;
    int error = 0;
    const bool read = ReadNames(fd, names, error);
    close(fd);
    if (!read) return Fail("Cannot read", from, error);
    // The owner gets full access while the folder is being filled, since a read-only source folder
    // (mode 0555) would otherwise give a copy that nothing can be created in. The chmod after the
    // loop sets the source's real mode.
    if (mkdir(to.c_str(), (st.st_mode & 07777) | S_IRWXU) != 0) return Fail("Cannot create", to, errno);
    created = true;
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        // Not looked at afterwards: when an entry fails, the outermost Copy removes the whole new
        // tree, which includes whatever this entry made.
        bool inner = false;
        if (auto r = CopyTree(from / name, to / name, inner); !r) return r;
    }
    chmod(to.c_str(), st.st_mode & 07777);
    return {};
}

// Deletes everything inside the open folder, never following a link.
FileResult RemoveContents(int folderFd, const fs::path& folder) {
    // All names are gathered before the first deletion, so removing entries cannot disturb the
    // reading of the folder.
    std::vector<std::string> names;
    int error = 0;
    if (!ReadNames(folderFd, names, error)) return Fail("Cannot read", folder, error);
    for (const auto& name : names) {
        struct stat st;
        if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // An entry that vanished after the names were read is already what a delete wants, so
            // it is no error.
            if (errno == ENOENT) continue;
            return Fail("Cannot delete", folder / name, errno);
        }
        if (S_ISDIR(st.st_mode)) {
            // Opened relative to the parent's descriptor and with O_NOFOLLOW: if the folder has
            // been swapped for a link since the check above, the open fails instead of leading the
            // deletion elsewhere.
            const int sub = openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) return Fail("Cannot delete", folder / name, errno);
            FileResult r = RemoveContents(sub, folder / name);
            close(sub);
            if (!r) return r;
            // Works only on an empty folder, so the contents must have been removed first; an
            // entry added meanwhile makes it fail.
            if (unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) != 0)
                return Fail("Cannot delete", folder / name, errno);
        } else if (unlinkat(folderFd, name.c_str(), 0) != 0) {
            return Fail("Cannot delete", folder / name, errno);
        }
    }
    return {};
}

FileResult Delete(const fs::path& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return Fail("Cannot delete", path, errno);
    // Anything but a real folder is unlinked, which for a link removes the link and leaves its
    // target alone.
    if (!S_ISDIR(st.st_mode)) {
        if (unlink(path.c_str()) != 0) return Fail("Cannot delete", path, errno);
        return {};
    }
    // The path is resolved before the comparison, so one that reaches the root by way of ".." or a
    // linked parent is refused as well.
    std::error_code ec;
    if (fs::weakly_canonical(path, ec) == fs::path("/"))
        return Fail("Cannot delete", path, "the file-system root is never deleted");
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Fail("Cannot delete", path, errno);
    FileResult r = RemoveContents(fd, path);
    close(fd);
    if (!r) return r;
    if (rmdir(path.c_str()) != 0) return Fail("Cannot delete", path, errno);
    return {};
}

// What a copy and a move check first: the source is there, the target is not, and a folder does
// not go inside itself.
FileResult CheckTransfer(const std::string& verb, const fs::path& from, const fs::path& to, struct stat& st) {
    // Also fills `st` for the caller: Move needs it later to tell a folder, which cannot be
    // hard-linked, from other entries.
    if (lstat(from.c_str(), &st) != 0) return Fail("Cannot " + verb, from, errno);
    if (Exists(to)) return Fail("Cannot " + verb + " to", to, EEXIST);
    if (S_ISDIR(st.st_mode) && InsideOf(to, from))
        return Fail("Cannot " + verb, from, "a folder cannot go inside itself");
    return {};
}

FileResult Copy(const fs::path& from, const fs::path& to) {
    struct stat st;
    if (auto r = CheckTransfer("copy", from, to, st); !r) return r;
    bool created = false;
    // `created` stays false when making the target itself failed, for example because another
    // program had just made that name; the clean-up then leaves that entry alone.
    FileResult r = CopyTree(from, to, created);
    if (!r && created) Delete(to);  // take back the part copy; it is ours alone
    return r;
}

FileResult Move(const fs::path& from, const fs::path& to) {
    struct stat st;
    if (auto r = CheckTransfer("move", from, to, st); !r) return r;
    // A plain rename replaces an existing target silently; this one refuses instead.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    int err = errno;
    // These codes are taken to mean that the no-replace flag is not supported here, and only then
    // are the other ways tried. Any other error is final, except EXDEV, which leads to the copy
    // below.
    if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
        // A file system without the no-replace rename: a hard link cannot replace either.
        if (!S_ISDIR(st.st_mode) && link(from.c_str(), to.c_str()) == 0) {
            // For a moment the file has both names. If the old one cannot be removed, the new one
            // is taken back, so the file ends up where it started.
            if (unlink(from.c_str()) == 0) return {};
            err = errno;
            unlink(to.c_str());
            return Fail("Cannot move", from, err);
        }
        // errno now comes from the failed link call or, for a folder, where link was not tried,
        // still from the rename.
        if (errno == EEXIST) return Fail("Cannot move to", to, EEXIST);
        if (errno == EXDEV) {
            err = EXDEV;
        } else {
            // No hard links here either (a folder, or a file system without them): check once
            // more, then rename.
            if (Exists(to)) return Fail("Cannot move to", to, EEXIST);
            if (rename(from.c_str(), to.c_str()) == 0) return {};
            err = errno;
        }
    }
    if (err != EXDEV) return Fail("Cannot move", from, err);
    // Another file system: copy, then delete the original.
    if (auto r = Copy(from, to); !r) return r;
    // The copy is complete by now and is kept even if the original can be deleted only in part,
    // and the message says so.
    if (auto r = Delete(from); !r)
        return {false, "Copied to \"" + to.string() + "\" but could not remove the original: " + r.error};
    return {};
}

}  // namespace

bool IsPlainName(const std::string& name) {
    // A slash would make the name a path, and a NUL would cut it short when passed to a system
    // call.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string TypedFileName(std::string_view typed, size_t maxBytes) {
    const auto first = typed.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // For "  a.wav " the first kept character is at 2 and the last at 6, which gives a length of
    // 5.
    std::string_view name = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    // Read as unsigned char because the bytes of UTF-8 letters are 0x80 and above; as signed
    // values they would be negative and rejected as control characters.
    for (unsigned char ch : name)
        if (ch < 0x20 || ch == 0x7f || ch == '/' || ch == '\\') return {};
    if (name.front() == '.') return {};  // also "." and ".."
    if (name.size() > maxBytes) {
        // name[cut] is the first byte left out. With "aé" (bytes 61 C3 A9) and a limit of 2, that
        // byte is A9, a continuation, so the cut moves back to 1 and "a" remains.
        size_t cut = maxBytes;
        // Never split a UTF-8 sequence: back up over continuation bytes.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name = name.substr(0, cut);
        // The cut can leave a blank at the end: "ab cd" with a limit of 3 gives "ab ", trimmed to
        // "ab". Nothing is left when the first character alone exceeds the limit.
        const auto last = name.find_last_not_of(" \t");
        if (last == std::string_view::npos) return {};
        name = name.substr(0, last + 1);
    }
    return std::string(name);
}

FileResult ForEachInFolder(const fs::path& folder, const std::function<void(const FolderEntry&)>& visit,
                           const std::string& pattern) {
    return Guard([&]() -> FileResult {
        // Opened without O_NOFOLLOW, unlike the folders of a copy or delete: a link given as the
        // folder itself is listed through, and only the entries inside are reported as links.
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return Fail("Cannot list", folder, errno);
        // Closed however the visit ends, a throw from the visitor included.
        struct Closer {
            int fd;
            ~Closer() { close(fd); }
        } closer{fd};
        std::vector<std::string> names;
        int error = 0;
        if (!ReadNames(fd, names, error)) return Fail("Cannot list", folder, error);
        // Sorted by byte value, so "B" comes before "a".
        std::sort(names.begin(), names.end());
        FolderEntry e;  // one entry at a time, so a large folder is never held as entries
        for (const auto& name : names) {
            // Without flags a leading dot is nothing special to fnmatch, so "*" also matches
            // hidden names.
            if (fnmatch(pattern.c_str(), name.c_str(), 0) != 0) continue;
            // A writer's temporary file is no file of the user's: it is renamed or deleted soon.
            if (IsTempFileName(name)) continue;
            struct statx sx;
            if (statx(fd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
                continue;  // gone since the folder was read
            // Resets the fields set only for some entries, so a size or link mark does not carry
            // over from the entry before.
            e = FolderEntry{};
            e.name = name;
            e.path = folder / name;
            e.modified = TimePoint(sx.stx_mtime);
            // The mask tells whether the file system really supplied a birth time; asking for it
            // does not guarantee one.
            e.created = (sx.stx_mask & STATX_BTIME) ? TimePoint(sx.stx_btime) : e.modified;
            if (S_ISLNK(sx.stx_mode)) {
                e.symlink = true;
                struct stat target;
                // This call follows the link. A link to a folder, or one whose target is gone,
                // keeps the kind Other and size 0.
                if (fstatat(fd, name.c_str(), &target, 0) == 0 && S_ISREG(target.st_mode)) {
                    e.kind = EntryKind::File;
                    e.size = static_cast<std::uint64_t>(target.st_size);
                }
            } else if (S_ISDIR(sx.stx_mode)) {
                e.kind = EntryKind::Folder;
            } else if (S_ISREG(sx.stx_mode)) {
                e.kind = EntryKind::File;
                e.size = sx.stx_size;
            }
            visit(e);
        }
        return {};
    });
}

FolderListing ListFolder(const fs::path& folder, const std::string& pattern) {
    FolderListing listing;
    listing.result = ForEachInFolder(folder, [&](const FolderEntry& e) { listing.entries.push_back(e); }, pattern);
    // Adding an entry can fail midway for lack of memory, so a failed listing drops what it had
    // gathered.
    if (!listing.result) listing.entries.clear();
    return listing;
}

DrivePlaces DefaultDrivePlaces(const fs::path& dataFolder) {
    DrivePlaces places;
    if (const char* home = std::getenv("HOME")) places.home = home;
    if (const char* user = std::getenv("USER")) places.user = user;
    places.data = dataFolder;
    return places;
}

std::vector<Drive> DriveList(const DrivePlaces& places) {
    std::vector<Drive> drives;
    try {
        std::vector<fs::path> seen;
        auto add = [&](DriveKind kind, const fs::path& path) {
            std::error_code ec;
            if (path.empty() || !fs::is_directory(path, ec)) return;
            // Repeats are found by resolved path, while the drive keeps the path as given. The
            // first one added wins: if home and the data folder are the same, it is listed once,
            // as Home.
            fs::path key = fs::weakly_canonical(path, ec);
            if (ec) key = Clean(path);
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
            seen.push_back(key);
            drives.push_back({kind, path});
        };
        auto addInside = [&](const fs::path& base) {
            // A base that does not exist gives a failed, empty listing and so adds nothing.
            const FolderListing listing = ListFolder(base);
            for (const auto& e : listing.entries)
                if (e.kind == EntryKind::Folder) add(DriveKind::Removable, e.path);
        };
        add(DriveKind::Root, places.root);
        add(DriveKind::Home, places.home);
        add(DriveKind::Data, places.data);
        // An empty user name would make the path the media folder itself, and ".." its parent, so
        // both lookups are skipped then.
        if (IsPlainName(places.user)) {
            addInside(places.media / places.user);
            addInside(places.runMedia / places.user);
        }
        addInside(places.mnt);
    } catch (...) {
        // A list cut short by a failed allocation still names what it found.
    }
    return drives;
}

FileResult CreateFolder(const fs::path& folder) {
    return Guard([&]() -> FileResult {
        const fs::path p = Clean(folder);
        // The process's umask takes bits away from 0777, so with 022 the folder gets 0755.
        if (mkdir(p.c_str(), 0777) != 0) return Fail("Cannot create folder", p, errno);
        return {};
    });
}

FileResult MoveEntry(const fs::path& from, const fs::path& to) {
    return Guard([&] { return Move(Clean(from), Clean(to)); });
}

FileResult RenameEntry(const fs::path& path, const std::string& newName) {
    return Guard([&]() -> FileResult {
        // Checked before the name is joined to the parent folder, since "../x" would otherwise
        // move the entry to another folder.
        if (!IsPlainName(newName)) return Fail("Cannot rename", path, "\"" + newName + "\" is not a valid name");
        const fs::path from = Clean(path);
        return Move(from, from.parent_path() / newName);
    });
}

FileResult CopyEntry(const fs::path& from, const fs::path& to) {
    return Guard([&] { return Copy(Clean(from), Clean(to)); });
}

FileResult DeleteEntry(const fs::path& path) {
    // Clean matters most here: "link/" becomes "link", so the link is removed rather than the
    // contents of the folder it points to.
    return Guard([&] { return Delete(Clean(path)); });
}

}  // namespace engine
