#include "engine/core/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/FileIo.h"
#include "engine/core/TextFile.h"

namespace engine {

namespace {

std::string Errno() { return std::strerror(errno); }

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kTagLength = 10;
constexpr std::string_view kTempEnding = ".tmp";

// "name.XXXXXXXXXX.tmp" with random letters: a name nobody can predict and plant a link at.
std::filesystem::path RandomTempName(const std::filesystem::path& target) {
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
    std::string tag(kTagLength, 'x');
    for (char& c : tag) c = kLetters[pick(random)];
    std::filesystem::path temp = target;
    temp += "." + tag + ".tmp";
    return temp;
}

// A rename is durable only once the folder's entry is on disk.
std::string SyncFolder(const std::filesystem::path& folder) {
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "cannot open the folder " + dir.string() + ": " + Errno();
    std::string error;
    if (::fsync(fd) != 0 && errno != EINVAL) error = "cannot flush the folder " + dir.string() + ": " + Errno();
    if (::close(fd) != 0 && error.empty()) error = "cannot close the folder " + dir.string() + ": " + Errno();
    return error;
}

}  // namespace

// Renames `from` to `to` unless `to` exists, in one step: 0, else an errno value (EEXIST for a
// taken name). File systems without the no-replace rename get a hard link, which cannot
// replace either; only where neither exists is the name checked first.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int err = errno;
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return err;
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::optional<std::string> TargetOfTempName(std::string_view name) {
    // The target's name, a dot, the tag and the ending.
    constexpr std::size_t kTail = 1 + kTagLength + kTempEnding.size();
    if (name.size() <= kTail || !name.ends_with(kTempEnding)) return std::nullopt;
    const std::size_t dot = name.size() - kTail;
    if (name[dot] != '.') return std::nullopt;
    const std::string_view tag = name.substr(dot + 1, kTagLength);
    if (tag.find_first_not_of(std::string_view(kLetters, sizeof kLetters - 1)) != std::string_view::npos) return std::nullopt;
    return std::string(name.substr(0, dot));
}

bool IsTempFileName(std::string_view name) { return TargetOfTempName(name).has_value(); }

TempFileBeside::~TempFileBeside() { Discard(); }

std::string TempFileBeside::Create(const std::filesystem::path& target) {
    Discard();
    target_ = target;
    // A clash with an existing name (planted or left by a crash) just draws another name.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path temp = RandomTempName(target);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = std::move(temp);
            return {};
        }
        if (errno != EEXIST) return "cannot create " + temp.string() + ": " + Errno();
    }
    return "cannot create a temporary file beside " + target.string();
}

std::string TempFileBeside::Commit() {
    if (fd_ < 0) return "cannot replace " + target_.string() + ": no temporary file is open";
    std::filesystem::path published;
    return CommitAs([this] { return target_; }, true, published);
}

std::string TempFileBeside::Write(std::string_view bytes) {
    if (fd_ < 0) return "cannot write " + target_.string() + ": no temporary file is open";
    if (std::string error = io::WriteAll(fd_, bytes.data(), bytes.size()); !error.empty())
        return "cannot write " + temp_.string() + ": " + error;
    return {};
}

std::string TempFileBeside::CommitAs(const std::function<std::filesystem::path()>& pick, bool replace,
                                     std::filesystem::path& published) {
    if (fd_ < 0) return "cannot write " + target_.string() + ": no temporary file is open";
    std::string error;
    if (io::Fsync(fd_) != 0) error = "cannot flush " + temp_.string() + ": " + Errno();
    if (io::Close(fd_) != 0 && error.empty()) error = "cannot close " + temp_.string() + ": " + Errno();
    fd_ = -1;
    std::filesystem::path to;
    // Each clash means another file took the name just now; a bound keeps a folder that fills
    // as fast as it is asked from holding the writer forever.
    for (int attempt = 0; error.empty(); ++attempt) {
        to = pick();
        if (to.empty()) {
            error = "cannot write " + target_.string() + ": no name is free";
            break;
        }
        if (replace) {
            if (io::Rename(temp_.c_str(), to.c_str()) != 0) error = "cannot replace " + to.string() + ": " + Errno();
            break;
        }
        const int err = RenameNoReplace(temp_, to);
        if (err == 0) break;
        if (err != EEXIST || attempt >= 10'000) error = "cannot write " + to.string() + ": " + std::strerror(err);
    }
    if (!error.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return error;
    }
    temp_.clear();
    published = to;
    return SyncFolder(to.parent_path());
}

void TempFileBeside::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    TempFileBeside temp;
    if (std::string error = temp.Create(path); !error.empty()) return error;
    // On a failure the destructor deletes the temporary file.
    if (std::string error = temp.Write(bytes); !error.empty()) return error;
    return temp.Commit();
}

namespace {
std::atomic<std::uint64_t> maxReadBytes{kDefaultMaxReadBytes};
}  // namespace

void SetMaxReadBytes(std::uint64_t bytes) { maxReadBytes.store(bytes > 0 ? bytes : kDefaultMaxReadBytes); }
std::uint64_t MaxReadBytes() { return maxReadBytes.load(); }

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* why) {
    std::uint64_t size = 0;
    const int fd = OpenFileForReading(path, why, &size);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    const std::uint64_t limit = MaxReadBytes();
    std::string bytes;
    bytes.resize(static_cast<size_t>(size));
    size_t done = 0;
    for (;;) {
        // A file that grows while it is read is read up to the limit and one byte past it.
        if (done == bytes.size()) {
            if (done > limit) break;
            bytes.resize(std::min<std::uint64_t>(std::max<size_t>(done * 2, 4096), limit + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("the file cannot be read (" + Errno() + ")");
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    if (done > limit) return fail("the file grew past the limit a file may have while it was read");
    bytes.resize(done);
    return bytes;
}

}  // namespace engine
