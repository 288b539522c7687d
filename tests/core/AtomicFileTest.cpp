// Replacing a file: nothing planted beside the target is written through, every failure is
// reported, and no descriptor or temporary file is left behind on any path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <sys/stat.h>

#include "engine/core/AtomicFile.h"
#include "tests/support/FileTestKit.h"

using namespace engine;
namespace fs = std::filesystem;

// Runs WriteFileAtomically, TempFileBeside and ReadWholeFile against real folders and then
// inspects what is left on disk. Every test asks for a folder under a name of its own, so the
// files of one do not show up in another's listing. The writing tests compare names and descriptor
// counts before and after, while the reading tests check both the bytes and the reason given for a
// refusal. The read limit is a setting that outlasts a call, so the test that changes it also
// restores it.
TEST(AtomicFile, APlantedLinkAtTheOldTemporaryNameIsNotFollowed) {
    const fs::path dir = testkit::FreshFolder("atomic-tests", "planted");
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    const fs::path file = dir / "f.txt";
    // Appending with += adds no separator, so the links are f.txt.tmp and f.txt.part. It works on
    // a copy of the path and leaves file itself unchanged.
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
    // Opening f.txt for writing would follow this link and change victim.txt. Only replacing the
    // directory entry itself keeps the victim whole.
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
    // Taken after the folder and the plain file exist and before the first attempt, so any extra
    // name found later came from a failed write.
    const auto before = testkit::Names(dir);
    const int fds = testkit::OpenDescriptorCount();
    for (const Case& c : cases) {
        // Fifty tries per case turn one lost descriptor per failure into a difference of 50.
        // EXPECT rather than ASSERT lets the other cases and the leak checks still run.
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
        // The inner block ends the life of temp before the folder is checked. Nothing commits it,
        // so its destructor has to do the deleting.
        TempFileBeside temp;
        ASSERT_EQ(temp.Create(dir / "f.txt"), "");
        // A rename is atomic only within one file system, hence the temporary file must sit in the
        // target's own folder.
        EXPECT_EQ(temp.TempPath().parent_path(), dir);
        EXPECT_TRUE(fs::exists(temp.TempPath()));
    }
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(ReadWholeFile, TakesRegularFilesUpToTheLimitOnlyAndSaysWhy) {
    const fs::path dir = testkit::FreshFolder("atomic-tests", "read-limits");
    const std::uint64_t limit = kDefaultMaxReadBytes;
    // resize_file needs an existing file, so an empty one is created and closed first.
    auto sparse = [&](const char* name, std::uint64_t size) {
        const fs::path p = dir / name;
        std::ofstream(p).close();
        fs::resize_file(p, size);  // a hole: no disk used, no time to make it
        return p;
    };
    // Without the pipe its row would test a missing file instead, so a failure here ends the test.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zeros");
    fs::create_directory(dir / "folder");
    std::ofstream(dir / "small.txt") << "small";
    struct Case {
        fs::path path;
        std::optional<std::uint64_t> size;  // read: its size; nothing: refused
        std::string why;                    // a part of the reason
    };
    // The limit is inclusive: exactly 64 MB is read and one byte more is refused. That one byte is
    // lost in rounding, so the message shows 64 MB twice. A megabyte is 2^20 bytes here, which
    // makes 2^30 bytes 1024 MB.
    const Case cases[] = {
        {dir / "small.txt", 5, ""},
        {sparse("at-limit", limit), limit, ""},
        {sparse("over-limit", limit + 1), std::nullopt, "the file is 64 MB, more than the 64 MB a file may have"},
        {sparse("a-gigabyte", std::uint64_t{1} << 30), std::nullopt, "the file is 1024 MB"},
        {dir / "zeros", std::nullopt, "not a regular file"},  // endless: never read at all
        {dir / "pipe", std::nullopt, "not a regular file"},   // would wait for a writer for ever
        {dir / "folder", std::nullopt, "not a regular file"},
        {dir / "missing", std::nullopt, "cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        std::string why;
        const std::optional<std::string> bytes = ReadWholeFile(c.path, &why);
        // Leaves the test on a mismatch, so below this line a read that gave bytes also has an
        // expected size, and *c.size is valid.
        ASSERT_EQ(bytes.has_value(), c.size.has_value()) << why;
        if (bytes) {
            EXPECT_EQ(bytes->size(), *c.size);
        }
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST(ReadWholeFile, TheLimitIsASettingAndNamesItsSize) {
    const fs::path dir = testkit::FreshFolder("atomic-tests", "read-setting");
    std::ofstream(dir / "f.txt") << std::string(3000, 'x');
    // 3000 / 1024 is 2.93, shown as 2.9 KB, and 2048 / 1024 is shown as 2 KB without a decimal.
    SetMaxReadBytes(2048);
    std::string why;
    EXPECT_FALSE(ReadWholeFile(dir / "f.txt", &why));
    EXPECT_EQ(why, "the file is 2.9 KB, more than the 2 KB a file may have");
    // A file of exactly the limit's size is accepted.
    SetMaxReadBytes(3000);
    EXPECT_EQ(ReadWholeFile(dir / "f.txt").value().size(), 3000u);
    // Left at 3000, the limit would make later reads in the same process refuse larger files.
    SetMaxReadBytes(kDefaultMaxReadBytes);
}
