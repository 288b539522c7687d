// Replacing a file: nothing planted beside the target is written through, every failure is
// reported, and no descriptor or temporary file is left behind on any path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AtomicFile.h"
#include "tests/support/FileTestKit.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(AtomicFile, APlantedLinkAtTheOldTemporaryNameIsNotFollowed) {
    const fs::path dir = testkit::FreshFolder("atomic-tests", "planted");
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    const fs::path file = dir / "f.txt";
    for (const char* suffix : {".tmp", ".part"}) fs::create_symlink(victim, fs::path(file) += suffix);

    ASSERT_EQ(WriteFileAtomically(file, "new bytes"), "");
    EXPECT_EQ(ReadWholeFile(victim).value(), "keep me");
    EXPECT_EQ(ReadWholeFile(file).value(), "new bytes");
    EXPECT_FALSE(fs::is_symlink(file));
}

TEST(AtomicFile, ALinkAtTheTargetIsReplacedNotWrittenThrough) {
    const fs::path dir = testkit::FreshFolder("atomic-tests", "target-link");
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    const fs::path file = dir / "f.txt";
    fs::create_symlink(victim, file);
    ASSERT_EQ(WriteFileAtomically(file, "new"), "");
    EXPECT_EQ(ReadWholeFile(victim).value(), "keep me");
    EXPECT_FALSE(fs::is_symlink(file));
}

TEST(AtomicFile, FailuresAreReportedAndLeaveNoTemporaryOrDescriptor) {
    const fs::path dir = testkit::FreshFolder("atomic-tests", "failures");
    fs::create_directory(dir / "a folder");  // renaming a file over a folder fails
    std::ofstream(dir / "plain file") << "x";
    struct Case {
        const char* what;
        fs::path target;
    };
    const Case cases[] = {
        {"missing folder", dir / "no" / "such" / "f.txt"},
        {"folder is a file", dir / "plain file" / "f.txt"},
        {"target is a folder", dir / "a folder"},
    };
    const auto before = testkit::Names(dir);
    const int fds = testkit::OpenDescriptorCount();
    for (const Case& c : cases) {
        for (int i = 0; i < 50; ++i) EXPECT_NE(WriteFileAtomically(c.target, "bytes"), "") << c.what;
    }
    EXPECT_EQ(testkit::OpenDescriptorCount(), fds);
    EXPECT_EQ(testkit::Names(dir), before);
    EXPECT_TRUE(fs::is_empty(dir / "a folder"));
}

TEST(AtomicFile, RepeatedWritesLeaveOnlyTheTarget) {
    const fs::path dir = testkit::FreshFolder("atomic-tests", "repeat");
    const int fds = testkit::OpenDescriptorCount();
    for (int i = 0; i < 50; ++i) ASSERT_EQ(WriteFileAtomically(dir / "f.txt", std::to_string(i)), "");
    EXPECT_EQ(testkit::OpenDescriptorCount(), fds);
    EXPECT_EQ(testkit::Names(dir), std::set<std::string>{"f.txt"});
    EXPECT_EQ(ReadWholeFile(dir / "f.txt").value(), "49");
}

TEST(AtomicFile, AnUncommittedTemporaryIsDeleted) {
    const fs::path dir = testkit::FreshFolder("atomic-tests", "discard");
    {
        TempFileBeside temp;
        ASSERT_EQ(temp.Create(dir / "f.txt"), "");
        EXPECT_EQ(temp.TempPath().parent_path(), dir);
        EXPECT_TRUE(fs::exists(temp.TempPath()));
    }
    EXPECT_TRUE(fs::is_empty(dir));
}
