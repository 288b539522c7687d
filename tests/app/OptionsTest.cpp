// Command-line flags and the app's exit codes on bad input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/Options.h"

namespace fs = std::filesystem;

// Each case pins the verdict and the exact message; err starts empty every time, so a successful
// parse must leave it empty.
TEST(Options, ParsesFlagsAndRefusesBadOnes) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {{"--headless", "--data", "/tmp/x", "--script", "s.txt"}, true, ""},
             {{}, true, ""},
             {{"--bogus"}, false, "unknown option: --bogus"},
             {{"--verbose"}, true, ""},
             {{"--data"}, false, "--data needs a value"},
             {{"--script", "s.txt"}, false, "--script needs --headless"},
         }) {
        std::string err;
        auto o = ParseOptions(c.args, err);
        EXPECT_EQ(o.has_value(), c.ok);
        EXPECT_EQ(err, c.error);
    }
    std::string err;
    auto o = ParseOptions({"--headless", "--data", "/tmp/x", "--script", "s.txt", "--mic", "m.wav"}, err);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(*o->dataDir, "/tmp/x");
    EXPECT_EQ(*o->script, "s.txt");
    EXPECT_EQ(*o->micFeed, "m.wav");
}

namespace {

// With the process id this gives each launch its own output file, such as app-run-4242-1.txt for
// the first one of process 4242.
int runs = 0;

// Runs the real executable; returns its exit code and what it printed.
// `prefix` goes before the command (an environment for it).
int RunApp(const std::string& args, std::string& output, const std::string& prefix = {}) {
    fs::path out = fs::path(QS_TEST_BINARY_DIR) / ("app-run-" + std::to_string(::getpid()) + "-" + std::to_string(++runs) + ".txt");
    // The command goes through a shell: args is split at blanks and may carry a redirection,
    // prefix must end in a blank, and 2>&1 comes last so that error output lands in the same file.
    std::string cmd = prefix + std::string(QS_APP_EXE) + " " + args + " >" + out.string() + " 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(out);
    output.assign(std::istreambuf_iterator<char>(in), {});
    fs::remove(out);
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512
    // and is unpacked here.
    return WEXITSTATUS(status);
}

// Empties the folder first, so files of an earlier run cannot satisfy a check. Tests need
// different names, or one would wipe the other's files.
fs::path Fresh(const std::string& name) {
    fs::path p = fs::path(QS_TEST_BINARY_DIR) / "app-runs" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

}  // namespace

TEST(AppRun, TheTerminalShowsErrorsOnlyUnlessVerboseAndTheLogKeepsEveryLine) {
    fs::path dir = Fresh("verbose");
    // An edit and its undo: the history logs "UNDO --> ..." as an information line.
    std::ofstream(dir / "undo.txt") << "wait 4\nset \"Create Mode\" on\nwait 0.6\ntap Undo\nlog " << (dir / "log.txt").string()
                                    << "\ntap Nowhere\n";
    std::string out;
    std::string run = "--headless --data " + (dir / "data").string() + " --script " + (dir / "undo.txt").string();
    EXPECT_EQ(RunApp(run, out), 1);
    EXPECT_EQ(out.find("UNDO --> "), std::string::npos) << out;
    EXPECT_NE(out.find("error: script line 6: no object named \"Nowhere\""), std::string::npos) << out;
    std::ifstream in(dir / "log.txt");
    const std::string log(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(log.find("UNDO --> "), std::string::npos) << log;
    // The same script with only --verbose added; RunApp replaces out, so the text found next comes
    // from this run.
    EXPECT_EQ(RunApp(run + " --verbose", out), 1);
    EXPECT_NE(out.find("UNDO --> "), std::string::npos) << out;
}

// Exit code 2 answers a bad flag or script path, while a script line that fails as it runs, like
// the tap on Nowhere above, gives 1.
TEST(AppRun, ABadFlagOrAMissingScriptExitsWithAMessage) {
    std::string out;
    EXPECT_EQ(RunApp("--frobnicate", out), 2);
    EXPECT_NE(out.find("unknown option: --frobnicate"), std::string::npos) << out;
    EXPECT_EQ(RunApp("--headless --script /no/such/script.txt", out), 2);
    EXPECT_NE(out.find("no script file"), std::string::npos) << out;
}

TEST(AppRun, HeadlessScriptRunsAndAnUnknownCommandFails) {
    fs::path dir = Fresh("script");
    {
        // Each temporary stream closes at the end of its statement, so both scripts are written
        // out before the app starts.
        std::ofstream(dir / "ok.txt") << "# a comment\nwait 0.5\nframes 3\nlog " << (dir / "log.txt").string()
                                      << "\nquit\n";
        std::ofstream(dir / "bad.txt") << "wait 0.1\nfly away\n";
    }
    std::string out;
    std::string data = " --data " + (dir / "data").string();
    EXPECT_EQ(RunApp("--headless" + data + " --script " + (dir / "ok.txt").string(), out), 0) << out;
    EXPECT_TRUE(fs::exists(dir / "log.txt"));
    // Fresh made only the parent folder, so the app itself must have created this one.
    EXPECT_TRUE(fs::is_directory(dir / "data"));
    EXPECT_EQ(RunApp("--headless" + data + " --script " + (dir / "bad.txt").string(), out), 2);
    EXPECT_NE(out.find("script line 2: unknown command \"fly\""), std::string::npos) << out;
}

TEST(AppRun, WithoutAUsableDisplayTheWindowModeSaysSoAndFails) {
    const fs::path dir = Fresh("no-display");
    for (const char* driver : {"offscreen", "dummy"}) {
        std::string out;
        // Without the two display variables the app cannot reach the machine's own desktop
        // session, and SDL's offscreen and dummy drivers, which show nothing, must not count as a
        // display.
        EXPECT_EQ(RunApp(std::string("--data ") + (dir / "data").string() + " </dev/null", out,
                         std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=") + driver + " "),
                  1)
            << driver;
        EXPECT_NE(out.find("Cannot start the display: no usable display"), std::string::npos) << out;
        EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    }
}

TEST(AppRun, AMissingFontIsAnErrorNotAScreenWithoutText) {
    const fs::path dir = Fresh("no-font");
    fs::create_directories(dir / "resources");
    std::ofstream(dir / "run.txt") << "frames 2\n";
    std::string out;
    // The resources folder exists but is empty, so the font lookup fails; the variable is set for
    // this one command only.
    EXPECT_EQ(RunApp("--headless --data " + (dir / "data").string() + " --script " + (dir / "run.txt").string(), out,
                     "QUORLAN_RESOURCES_DIR=" + (dir / "resources").string() + " "),
              1);
    EXPECT_NE(out.find("Cannot open the font " + (dir / "resources" / "Fonts" / "DejaVuSans.ttf").string()),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Cannot draw text"), std::string::npos) << out;
}
