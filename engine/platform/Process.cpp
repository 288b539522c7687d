#include "engine/platform/Process.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

std::atomic<int> quitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

// Only what is safe in a signal handler: one store. The main loop polls it.
extern "C" void NoteQuitSignal(int signal) {
    int none = 0;
    quitSignal.compare_exchange_strong(none, signal);
}

}  // namespace

void InstallQuitSignals() {
    struct sigaction action{};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

int QuitSignal() { return quitSignal.load(); }

void ResetQuitSignal() { quitSignal.store(0); }

DataFolderLock::~DataFolderLock() {
    // Closing the descriptor frees the lock; the file stays for the next run.
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& message) {
    message.clear();
    if (fd_ >= 0) return Result::Held;
    const std::filesystem::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        message = "Cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    // A record lock, which the system drops with the process however it ends.
    struct flock whole{};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &whole) == 0) {
        fd_ = fd;
        return Result::Held;
    }
    const int error = errno;
    if (error != EACCES && error != EAGAIN) {
        ::close(fd);
        message = "Cannot lock the data folder " + folder.string() + ": " + std::strerror(error);
        return Result::Unavailable;
    }
    struct flock holder{};
    holder.l_type = F_WRLCK;
    holder.l_whence = SEEK_SET;
    const bool known = ::fcntl(fd, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK;
    ::close(fd);
    message = "Another Quorlan Sorvane is using this data folder (process " +
              (known ? std::to_string(holder.l_pid) : std::string("unknown")) + ")";
    return Result::Busy;
}

}  // namespace engine
