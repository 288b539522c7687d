// The set-up scripts on a machine that lacks packages: what each one installs, through sudo or as
// root, and what it says without root and without sudo. They run on a PATH of stand-ins: the
// package query reports the packages a case names as missing, and apt-get and sudo only write down
// how they were called.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(QS_TEST_SOURCE_DIR).parent_path();

const std::vector<std::string> kTestTools = {"googletest", "libgtest-dev", "libgmock-dev", "libbenchmark-dev",
                                             "xvfb",       "sox",          "clang-14",     "libfuzzer-14-dev",
                                             "libclang-rt-14-dev"};
const std::vector<std::string> kAppPackages = {"build-essential",   "cmake",           "pkg-config",
                                               "libsdl2-dev",       "libsdl2-ttf-dev", "libsdl2-image-dev",
                                               "fonts-dejavu-core", "fonts-droid-fallback", "libsndfile1-dev",
                                               "libkissfft-dev",    "libcurl4-openssl-dev"};

void WriteScript(const fs::path& file, const std::string& body) {
    std::ofstream(file) << "#!/bin/sh\n" << body;
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One machine: a folder of stand-in tools, the only PATH the scripts get.
struct Machine {
    fs::path dir;
    Machine(bool root, bool haveSudo, const std::string& missing) {
        dir = fs::path(QS_TEST_BINARY_DIR) / ("machine-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The real tools the scripts use besides the stand-ins.
        for (const char* tool : {"bash", "dirname", "grep", "nproc"})
            for (const char* folder : {"/usr/bin/", "/bin/"})
                if (fs::exists(std::string(folder) + tool)) {
                    fs::create_symlink(std::string(folder) + tool, dir / tool);
                    break;
                }
        std::ofstream(dir / "missing") << missing << "\n";
        WriteScript(dir / "id", root ? "echo 0\n" : "echo 1000\n");
        // `dpkg-query -W -f=... NAME`: installed unless named in "missing" ("*" names them all).
        WriteScript(dir / "dpkg-query", "if grep -qxF -e \"$3\" -e '*' '" + (dir / "missing").string() +
                                            "'; then exit 1; fi\nprintf 'install ok installed'\n");
        WriteScript(dir / "apt-get", "echo \"apt-get $*\" >> '" + (dir / "calls").string() + "'\n");
        if (haveSudo) WriteScript(dir / "sudo", "printf 'sudo ' >> '" + (dir / "calls").string() + "'\nexec \"$@\"\n");
    }
    ~Machine() { fs::remove_all(dir); }

    struct Run {
        int status;
        std::string output;
        std::string calls;  // what apt-get (and sudo) were asked
    };
    Run Start(const std::string& commandLine) {
        const fs::path out = dir / "output";
        const std::string command = "/usr/bin/env -i PATH='" + dir.string() + "' HOME='" + dir.string() + "' " +
                                    (kRoot / commandLine).string() + " >'" + out.string() + "' 2>&1";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(out), ReadAll(dir / "calls")};
    }
};

bool Names(const std::string& text, const std::string& package) {
    // Whole words: "libgtest-dev" is not "googletest", "sox" not "libsox".
    for (size_t at = text.find(package); at != std::string::npos; at = text.find(package, at + 1)) {
        const bool startOk = at == 0 || text[at - 1] == ' ';
        const size_t end = at + package.size();
        const bool endOk = end == text.size() || text[end] == ' ' || text[end] == '\n';
        if (startOk && endOk) return true;
    }
    return false;
}

}  // namespace

// Not root and no sudo: each script names the packages that it lacks, and only those of its own
// set, with the command to install them, installs nothing, and fails with status 2.
TEST(SetupScripts, WithoutRootOrSudoNameWhatToInstallAndExitTwo) {
    struct Case {
        const char* command;
        bool toolsListed;  // the test and fuzz tools are among the packages named
    };
    const Case cases[] = {
        {"scripts/setup-deps app", false},
        {"scripts/run-app", false},
        {"scripts/setup-deps test", true},
        {"scripts/setup-deps", true},
        {"scripts/test", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Machine m(false, false, "*");
        const Machine::Run run = m.Start(c.command);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_EQ(run.calls, "");
        EXPECT_NE(run.output.find("apt-get install -y --no-install-recommends"), std::string::npos) << run.output;
        for (const std::string& p : kAppPackages) EXPECT_TRUE(Names(run.output, p)) << p << " in " << run.output;
        for (const std::string& p : kTestTools)
            EXPECT_EQ(Names(run.output, p), c.toolsListed) << p << " in " << run.output;
    }
}

// With a way to install, only the missing packages are installed: through sudo when not root,
// with apt-get itself as root; nothing at all when every package is there.
TEST(SetupScripts, InstallOnlyWhatIsMissingThroughSudoOrAsRoot) {
    struct Case {
        const char* name;
        bool root, haveSudo;
        const char* command;
        const char* missing;
        const char* calls;
    };
    const Case cases[] = {
        {"app set through sudo", false, true, "scripts/setup-deps app", "libkissfft-dev\nsox",
         "sudo apt-get install -y --no-install-recommends libkissfft-dev\n"},
        {"test set as root", true, false, "scripts/setup-deps test", "libkissfft-dev\nsox",
         "apt-get install -y --no-install-recommends libkissfft-dev sox\n"},
        {"nothing missing, no sudo", false, false, "scripts/setup-deps test", "", ""},
        {"only a test tool missing, app set", false, false, "scripts/setup-deps app", "xvfb", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.root, c.haveSudo, c.missing);
        const Machine::Run run = m.Start(c.command);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.calls, c.calls);
    }
}
