#pragma once
// The app's process among others: the signals that ask it to quit, and the lock that gives one
// data folder to one running app.

#include <filesystem>
#include <string>

#include <sys/types.h>

namespace engine {

// Catches SIGINT, SIGTERM and SIGHUP (a closed terminal or a killed parent) so that the main
// loop can quit as it does when asked, and ignores SIGXFSZ so that a write past the file-size
// limit fails with its error instead of killing the app. The handler only notes the signal.
void InstallQuitSignals();
// The signal that asked the app to quit, or 0.
int QuitSignal();
// The exit status of a run ended by `signal` (128 + its number, as a shell shows it).
inline int ExitStatusOfSignal(int signal) { return 128 + signal; }
// For tests: forget the signal seen.
void ResetQuitSignal();

// A lock on a data folder, held while the object lives and freed by the system when the process
// ends in any way, so a crash never leaves it stuck.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock on `folder` (which must exist). Busy: another process holds it, and
    // `message` is the one for the musician ("Another Quorlan Sorvane is using this data folder
    // (process N)"). Unavailable: the lock file cannot be used here (a read-only folder, a file
    // system without locks), and `message` says why.
    enum class Result { Held, Busy, Unavailable };
    Result Acquire(const std::filesystem::path& folder, std::string& message);
    bool Held() const { return fd_ >= 0; }

    static constexpr const char* kFileName = ".lock";

private:
    int fd_ = -1;
};

}  // namespace engine
