// The app's process among others, run as the real executable: quit signals end a run through
// the normal quit, a killed take is recovered at the next start, stale temporary files go, one
// data folder has one app, a file-size limit is a failed write, and two identical runs write the
// same bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/audio/AudioFile.h"
#include "engine/core/AtomicFile.h"
#include "engine/platform/Process.h"
#include "support/FaultLoop.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;

namespace {

fs::path Fresh(const std::string& name) {
    fs::path p = fs::path(QS_TEST_BINARY_DIR) / "process-runs" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::string Read(const fs::path& file) { return engine::ReadWholeFile(file).value_or(""); }

struct AppRun {
    std::vector<std::string> args;
    fs::path output;       // stdout and stderr
    long fileLimit = -1;   // bytes, for RLIMIT_FSIZE
    std::string display;   // for a window run
};

// Starts the app; returns its process id.
pid_t Start(const AppRun& run) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // The child: only calls that are safe after fork, then the app.
    const int out = ::open(run.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
    }
    if (run.fileLimit >= 0) {
        struct rlimit limit{static_cast<rlim_t>(run.fileLimit), static_cast<rlim_t>(run.fileLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (run.display.empty()) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    } else {
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("DISPLAY", run.display.c_str(), 1);
        // The X, GL and D-Bus client libraries under SDL keep allocations to the end (some in
        // driver modules unloaded by then); they are not the app's to free.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    }
    std::vector<char*> argv;
    std::string exe = QS_APP_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> args = run.args;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
}

// The exit status, or 128 + the signal that killed it (as a shell shows it).
int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

int RunToEnd(const AppRun& run) { return Wait(Start(run)); }

// Waits (at most a minute) until `ready` holds.
template <class Ready>
bool WaitFor(Ready ready) {
    for (int i = 0; i < 6000; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The size of the one temporary file in `folder`, or 0.
std::uintmax_t TempSize(const fs::path& folder) {
    const auto temps = testkit::TempFilesIn(folder);
    std::error_code ec;
    return temps.size() == 1 ? fs::file_size(folder / temps[0], ec) : 0;
}

constexpr std::uintmax_t kSecondOfMix = 44'100 * 2 * sizeof(float);

AppRun Headless(const fs::path& dir, const std::string& script, const std::string& name = "run") {
    std::ofstream(dir / (name + ".txt")) << script;
    return AppRun{{"--headless", "--data", (dir / "data").string(), "--script", (dir / (name + ".txt")).string()},
                  dir / (name + "-output.txt"), -1, ""};
}

}  // namespace

TEST(Process, AQuitSignalFinishesTheRunningTakeUnderItsNameAndExitsWithItsStatus) {
    struct Case {
        int signal;
        int status;
    };
    for (const Case& c : {Case{SIGINT, 130}, Case{SIGTERM, 143}}) {
        const fs::path dir = Fresh("signal-" + std::to_string(c.signal));
        const fs::path takes = dir / "data" / "Recordings";
        fs::create_directories(takes);
        const AppRun run = Headless(dir, "record " + (takes / "take.wav").string() + "\nwait 100000\n");
        const pid_t pid = Start(run);
        ASSERT_TRUE(WaitFor([&] { return TempSize(takes) > 2 * kSecondOfMix; })) << Read(run.output);
        ::kill(pid, c.signal);
        EXPECT_EQ(Wait(pid), c.status) << Read(run.output);
        // The take is whole under its name: its header counts every sample in the file.
        const auto frames = engine::WavFileFrames(takes / "take.wav");
        ASSERT_TRUE(frames) << Read(run.output);
        EXPECT_GT(*frames, 2 * 44'100);
        const auto size = fs::file_size(takes / "take.wav");
        EXPECT_GE(size, static_cast<std::uintmax_t>(*frames) * 8);
        EXPECT_LT(size - static_cast<std::uintmax_t>(*frames) * 8, 100u);  // the header only
        EXPECT_EQ(testkit::TempFilesIn(takes), std::vector<std::string>{});
    }
}

TEST(Process, AKilledTakeReadsToItsLastSecondAndTheNextStartRecoversIt) {
    const fs::path dir = Fresh("killed");
    const fs::path takes = dir / "data" / "Recordings";
    fs::create_directories(takes);
    const AppRun run = Headless(dir, "record " + (takes / "take.wav").string() + "\nwait 100000\n");
    const pid_t pid = Start(run);
    ASSERT_TRUE(WaitFor([&] { return TempSize(takes) > 3 * kSecondOfMix; })) << Read(run.output);
    ::kill(pid, SIGKILL);
    EXPECT_EQ(Wait(pid), 128 + SIGKILL);
    const auto temps = testkit::TempFilesIn(takes);
    ASSERT_EQ(temps.size(), 1u);
    const fs::path temp = takes / temps[0];
    // Its header counts all but the last second of what reached the file.
    const auto counted = engine::WavFileFrames(temp);
    ASSERT_TRUE(counted);
    const auto held = static_cast<long long>((fs::file_size(temp) - 100) / 8);
    EXPECT_GE(*counted, 2 * 44'100);
    EXPECT_LT(held - *counted, 44'100 + 735);
    // sox reads the same, where it is installed.
    if (std::system("command -v soxi >/dev/null 2>&1") == 0) {
        const fs::path soxOut = dir / "soxi.txt";
        ASSERT_EQ(std::system(("soxi -s '" + temp.string() + "' > '" + soxOut.string() + "' 2>/dev/null").c_str()), 0);
        EXPECT_EQ(std::stoll(Read(soxOut)), *counted);
    }

    // The next start (the lock went with the killed process) keeps it as a recovered take.
    const AppRun next = Headless(dir, "log " + (dir / "log.txt").string() + "\nquit\n", "next");
    ASSERT_EQ(RunToEnd(next), 0) << Read(next.output);
    EXPECT_EQ(engine::WavFileFrames(takes / "take (recovered).wav").value_or(0), *counted);
    EXPECT_FALSE(fs::exists(takes / "take.wav"));
    EXPECT_EQ(testkit::TempFilesIn(takes), std::vector<std::string>{});
    EXPECT_NE(Read(dir / "log.txt").find("Recovered the recording take.wav"), std::string::npos) << Read(dir / "log.txt");
}

TEST(Process, StaleTemporaryFilesAreDeletedAtStartAndTheUsersFilesKept) {
    const fs::path dir = Fresh("stale");
    const fs::path data = dir / "data";
    for (const char* sub : {"Projects", "Recordings", "GenData", "Sample Packs/Mine"}) fs::create_directories(data / sub);
    const std::vector<fs::path> stale = {data / "settings.txt.Ab3dEf9hIj.tmp", data / "Projects" / "song.tqm.0123456789.tmp",
                                         data / "GenData" / "Trap.txt.abcdefghij.tmp",
                                         data / "Recordings" / "empty.wav.ABCDEFGHIJ.tmp"};
    for (const fs::path& p : stale) std::ofstream(p) << "";
    const std::vector<fs::path> kept = {data / "Projects" / "song.tqm", data / "Projects" / "notes.tmp",
                                        data / "Sample Packs" / "Mine" / "kick.wav.abcdefghij.tmp"};
    for (const fs::path& p : kept) std::ofstream(p) << "mine";
    const AppRun run = Headless(dir, "quit\n");
    ASSERT_EQ(RunToEnd(run), 0) << Read(run.output);
    for (const fs::path& p : stale) EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : kept) EXPECT_EQ(Read(p), "mine") << p;
    // An empty take holds nothing to recover.
    EXPECT_FALSE(fs::exists(data / "Recordings" / "empty (recovered).wav"));
}

TEST(Process, ASecondAppOnTheSameDataFolderExitsAtOnce) {
    const fs::path dir = Fresh("second");
    fs::create_directories(dir / "data");
    const std::string busy = "Another Quorlan Sorvane is using this data folder (process " + std::to_string(::getpid()) + ")";
    {
        engine::DataFolderLock lock;
        std::string message;
        ASSERT_EQ(lock.Acquire(dir / "data", message), engine::DataFolderLock::Result::Held) << message;
        // Headless and in a window (it stops before it looks for a display).
        const AppRun headless = Headless(dir, "quit\n");
        EXPECT_EQ(RunToEnd(headless), 1);
        EXPECT_NE(Read(headless.output).find(busy), std::string::npos) << Read(headless.output);
        const AppRun window{{"--data", (dir / "data").string()}, dir / "window-output.txt", -1, ""};
        EXPECT_EQ(RunToEnd(window), 1);
        EXPECT_NE(Read(window.output).find(busy), std::string::npos) << Read(window.output);
    }
    const AppRun free = Headless(dir, "quit\n", "free");
    EXPECT_EQ(RunToEnd(free), 0) << Read(free.output);
}

TEST(Process, AWriteBeyondTheFileSizeLimitFailsItsLineInsteadOfKillingTheApp) {
    struct Case {
        const char* what;
        std::string script;  // FILE stands for the file it writes
        const char* error;
    };
    for (const Case& c : {Case{"screenshot", "screenshot FILE\n", "cannot write the screenshot"},
                          Case{"record", "record FILE\nwait 2\nstoprecord\n", "File too large"}}) {
        const fs::path dir = Fresh(std::string("limit-") + c.what);
        const fs::path file = dir / (std::string("out") + (c.what == std::string("record") ? ".wav" : ".png"));
        std::string script = c.script;
        script.replace(script.find("FILE"), 4, file.string());
        AppRun run = Headless(dir, script);
        run.fileLimit = 16 * 1024;
        EXPECT_EQ(RunToEnd(run), 1) << c.what << "\n" << Read(run.output);
        EXPECT_NE(Read(run.output).find(c.error), std::string::npos) << Read(run.output);
        EXPECT_FALSE(fs::exists(file)) << c.what;
        EXPECT_EQ(testkit::TempFilesIn(dir), std::vector<std::string>{}) << c.what;
    }
}

TEST(Process, TwoIdenticalRunsWriteTheSameRecordingAndExportByteForByte) {
    std::vector<std::string> takes, exports;
    for (const char* name : {"first", "second"}) {
        const fs::path dir = Fresh(std::string("same-") + name);
        const fs::path take = dir / "mix.wav";
        const AppRun run = Headless(dir, "wait 5\nseed 5\ntap Row 0/Cell 0\ntap Row 1/Cell 4\nrecord " + take.string() +
                                          "\ntap Play\nwait 2\nstoprecord\ntap Play\nset \"File Menu\" Export (.wav)\n"
                                          "wait 0.5\nset \"Save Name\" beat\nwait 12\nquit\n");
        ASSERT_EQ(RunToEnd(run), 0) << Read(run.output);
        takes.push_back(Read(take));
        exports.push_back(Read(dir / "data" / "Recordings" / "beat.wav"));
    }
    ASSERT_GT(takes[0].size(), 2 * kSecondOfMix);
    EXPECT_TRUE(takes[0] == takes[1]) << "the two recordings differ";
    ASSERT_GT(exports[0].size(), 44'100u * 4);
    EXPECT_TRUE(exports[0] == exports[1]) << "the two exports differ";
}

TEST(Process, ASignalClosesTheWindowAsTheWindowsCloseButtonDoes) {
    testsupport::Xvfb x;
    if (!x.Absent().empty()) GTEST_SKIP() << x.Absent();
    for (int signal : {SIGINT, SIGTERM}) {
        const fs::path dir = Fresh("window-signal-" + std::to_string(signal));
        AppRun run{{"--no-tour", "--data", (dir / "data").string()}, dir / "output.txt", -1, ""};
        run.display = x.Display();
        const pid_t pid = Start(run);
        // Well into its start-up sequence.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        ::kill(pid, signal);
        EXPECT_EQ(Wait(pid), 128 + signal) << Read(run.output);
        EXPECT_EQ(testkit::TempFilesIn(dir / "data"), std::vector<std::string>{});
    }
}
