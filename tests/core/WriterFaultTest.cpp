// Every writer of user data under a failing system call: the Nth write, fsync, close or rename
// fails, for N = 1, 2, ... until none is met. Each such run reports the failure, leaves the old
// file as it was and no temporary file or descriptor behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileIo.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "tests/support/FaultLoop.h"
#include "tests/support/FileTestKit.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(WriterFaults, AReplacedFileIsTheOldOrTheNewOneAndAFailureIsAlwaysReported) {
    // The whole-file writer, and the streaming one that writers of long files use in pieces.
    struct Writer {
        const char* what;
        std::string (*write)(const fs::path&);
    };
    const Writer writers[] = {
        {"WriteFileAtomically", [](const fs::path& f) { return WriteFileAtomically(f, "new bytes"); }},
        {"TempFileBeside", [](const fs::path& f) {
             TempFileBeside temp;
             if (std::string e = temp.Create(f); !e.empty()) return e;
             for (const char* piece : {"new ", "by", "tes"})
                 if (std::string e = temp.Write(piece); !e.empty()) return e;
             return temp.Commit();
         }},
    };
    for (const Writer& w : writers) {
        const fs::path dir = testkit::FreshFolder("writer-faults", w.what);
        const fs::path file = dir / "f.txt";
        ASSERT_EQ(WriteFileAtomically(file, "old bytes"), "");
        const int descriptors = testkit::OpenDescriptorCount();
        std::string error;
        auto check = [&](long n, bool hit) {
            SCOPED_TRACE(std::string(w.what) + " failing call " + std::to_string(n));
            EXPECT_EQ(error.empty(), !hit) << error;
            EXPECT_EQ(ReadWholeFile(file).value_or(""), hit ? "old bytes" : "new bytes");
            EXPECT_EQ(testkit::TempFilesIn(dir), std::vector<std::string>{});
            EXPECT_EQ(testkit::OpenDescriptorCount(), descriptors);
            if (hit) {
                ASSERT_EQ(WriteFileAtomically(file, "old bytes"), "");
            }
        };
        const long failed = testkit::ForEachFailedCall([&] { error = w.write(file); }, check);
        // At least one write, the flush, the close and the rename.
        EXPECT_GE(failed, 4) << w.what;
    }
}

TEST(WriterFaults, ASettingsSaveThatFailsIsLoggedAndKeepsTheFileBefore) {
    const fs::path dir = testkit::FreshFolder("writer-faults", "settings");
    const fs::path file = dir / "settings.txt";
    Settings settings(file);
    settings.SetInt("kept", 1);
    const std::string before = ReadWholeFile(file).value();
    LogCapture log;
    auto check = [&](long n, bool hit) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        EXPECT_EQ(log.ContainsPart("Settings: cannot"), hit);
        if (hit) {
            EXPECT_EQ(ReadWholeFile(file).value_or(""), before);
        }
        EXPECT_EQ(Settings(file).HasKey("added"), !hit);
        EXPECT_EQ(Settings(file).GetInt("kept"), 1);
        EXPECT_EQ(testkit::TempFilesIn(dir), std::vector<std::string>{});
        settings.DeleteKey("added");
        log.Clear();
    };
    const long failed = testkit::ForEachFailedCall([&] { settings.SetString("added", "value"); }, check);
    EXPECT_GE(failed, 4);
}

TEST(WriterFaults, TemporaryNamesAreToldApartFromTheUsersFiles) {
    struct Case {
        const char* name;
        const char* target;  // "" when it is no temporary file of ours
    };
    for (const Case& c : {Case{"song.tqm.Ab3dEf9hIj.tmp", "song.tqm"}, Case{"a b.wav.0123456789.tmp", "a b.wav"},
                          Case{"song.tqm", ""}, Case{".Ab3dEf9hIj.tmp", ""}, Case{"song.tqm.Ab3dEf9hI.tmp", ""},
                          Case{"song.tqm.Ab3dEf9h-j.tmp", ""}, Case{"song.tqmAAb3dEf9hIj.tmp", ""}}) {
        const auto target = TargetOfTempName(c.name);
        EXPECT_EQ(target.value_or(""), c.target) << c.name;
        EXPECT_EQ(IsTempFileName(c.name), *c.target != '\0') << c.name;
    }
    // The writer's own names are of that kind.
    const fs::path dir = testkit::FreshFolder("writer-faults", "names");
    TempFileBeside temp;
    ASSERT_EQ(temp.Create(dir / "take.wav"), "");
    EXPECT_EQ(TargetOfTempName(temp.TempPath().filename().string()).value_or(""), "take.wav");
}
