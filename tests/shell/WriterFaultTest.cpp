// The project file and the genre files under a failing system call: the Nth write, fsync, close
// or rename fails, for N = 1, 2, ... until none is met. Each such run reports the failure, leaves
// the file as it was before (for the genre file: as after the rows already added) and no
// temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "sequencer/KV_Note.h"
#include "shell/GlobalControls.h"
#include "shell/ShellFixture.h"
#include "support/FaultLoop.h"

namespace fs = std::filesystem;
using shell_testing::ShellFixture;

namespace {
bool AnyError(const engine::LogCapture& log) {
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error) return true;
    return false;
}
}  // namespace

TEST(WriterFaults, AProjectSaveThatFailsSaysSoAndKeepsTheSavedProject) {
    ShellFixture f;
    f.MakeKnownProject();
    ASSERT_TRUE(f.gc().WriteProjectFile("song"));
    const std::string before = f.FileText("song.tqm");
    f.TapCell(3, 3);
    engine::LogCapture log;
    bool saved = false;
    auto check = [&](long n, bool hit) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        EXPECT_EQ(saved, !hit);
        EXPECT_EQ(log.ContainsPart("Cannot save the project \"song\""), hit);
        if (hit) {
            EXPECT_EQ(f.FileText("song.tqm"), before);
        } else {
            EXPECT_NE(f.FileText("song.tqm"), before);
        }
        EXPECT_EQ(testkit::TempFilesIn(f.Projects()), std::vector<std::string>{});
        log.Clear();
    };
    const long failed = testkit::ForEachFailedCall([&] { saved = f.gc().WriteProjectFile("song"); }, check);
    EXPECT_GE(failed, 4);
}

TEST(WriterFaults, TrainingThatFailsSaysSoAndKeepsTheRowsWrittenBefore) {
    ShellFixture f;
    const fs::path file = f.app().DataFolder() / "GenData" / "Trap.txt";
    fs::create_directories(file.parent_path());
    const std::string old = "120#0#Kick,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000\n";
    f.TapCell(0, 0);
    f.TapCell(0, 8);
    f.TapCell(2, 4);
    // The file as a whole training leaves it: the old line, then one line per row.
    ASSERT_EQ(engine::WriteFileAtomically(file, old), "");
    f.kv().SaveGenPattern("Trap");
    const std::string full = engine::ReadWholeFile(file).value();
    ASSERT_GT(full.size(), old.size());
    ASSERT_EQ(engine::WriteFileAtomically(file, old), "");
    engine::LogCapture log;
    auto check = [&](long n, bool hit) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        const std::string now = engine::ReadWholeFile(file).value_or("<missing>");
        // Whole lines only: the old text and the first rows.
        EXPECT_EQ(full.compare(0, now.size(), now), 0) << now;
        EXPECT_GE(now.size(), old.size());
        EXPECT_EQ(now.back(), '\n');
        if (hit) {
            EXPECT_TRUE(AnyError(log));
        } else {
            EXPECT_EQ(now, full);
        }
        EXPECT_EQ(testkit::TempFilesIn(file.parent_path()), std::vector<std::string>{});
        EXPECT_EQ(testkit::TempFilesIn(f.app().DataFolder()), std::vector<std::string>{});
        ASSERT_EQ(engine::WriteFileAtomically(file, old), "");
        log.Clear();
    };
    const long failed = testkit::ForEachFailedCall([&] { f.kv().SaveGenPattern("Trap"); }, check);
    EXPECT_GE(failed, 8);
}
