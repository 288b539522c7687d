#include "engine/core/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/TextFile.h"

namespace engine {

namespace {

std::string Errno() { return std::strerror(errno); }

// "name.XXXXXXXX.tmp" with random letters: a name nobody can predict and plant a link at.
std::filesystem::path RandomTempName(const std::filesystem::path& target) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
    std::string tag(10, 'x');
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
    std::string error;
    if (::fsync(fd_) != 0) error = "cannot flush " + temp_.string() + ": " + Errno();
    // The descriptor is closed whatever fsync said.
    if (::close(fd_) != 0 && error.empty()) error = "cannot close " + temp_.string() + ": " + Errno();
    fd_ = -1;
    if (error.empty() && ::rename(temp_.c_str(), target_.c_str()) != 0)
        error = "cannot replace " + target_.string() + ": " + Errno();
    if (!error.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return error;
    }
    temp_.clear();
    return SyncFolder(target_.parent_path());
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
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(temp.Fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return "cannot write " + temp.TempPath().string() + ": " + Errno();  // the destructor cleans up
        }
        done += static_cast<size_t>(n);
    }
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
