// The settings store survives restarts and never loses a good file to a half-written one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Drives the settings store and the file writer through real files. A test writes with one
// Settings object, or puts raw text on disk itself, then builds another on the same path and
// checks what comes back. In that text a line holds a type letter, a key and a value with tabs
// between them. Each test asks for a folder of its own, which is emptied first, so a rerun never
// meets files from the run before.
fs::path FreshFolder(const std::string& name) {
    fs::path p = fs::path(QS_TEST_BINARY_DIR) / "settings-tests" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

}  // namespace

TEST(Settings, ValuesSurviveARestart) {
    fs::path file = FreshFolder("restart") / "settings.txt";
    {
        Settings s(file);
        EXPECT_FALSE(s.HasKey("firstTime"));
        s.SetInt("firstTime", 1);
        s.SetInt("Drum & Bass-lineCount", 7);
        s.SetFloat("gain", 0.65f);
        // Tabs and newlines part the fields and lines of the file, so these come back whole only
        // if they are written in another form.
        s.SetString("odd\tkey\n", "multi\nline\\value");
    }
    Settings again(file);
    EXPECT_TRUE(again.HasKey("firstTime"));
    EXPECT_EQ(again.GetInt("firstTime"), 1);
    EXPECT_EQ(again.GetInt("Drum & Bass-lineCount"), 7);
    EXPECT_EQ(again.GetFloat("gain"), 0.65f);
    EXPECT_EQ(again.GetString("odd\tkey\n"), "multi\nline\\value");
    EXPECT_EQ(again.GetInt("missing", 42), 42);
    again.DeleteKey("firstTime");
    // `again` is still alive here, so the deletion must be on disk already and not wait for its
    // destructor.
    EXPECT_FALSE(Settings(file).HasKey("firstTime"));
}

TEST(Settings, AHalfWrittenFileNeverReplacesAGoodOne) {
    fs::path dir = FreshFolder("halfwritten");
    fs::path file = dir / "settings.txt";
    {
        Settings s(file);
        s.SetInt("House-Techno-lineCount", 3);
    }
    // A write cut short: the temporary file beside it holds half a line.
    { std::ofstream(fs::path(file) += ".tmp") << "i\tHouse-Techno-lineC"; }
    Settings after(file);
    EXPECT_EQ(after.GetInt("House-Techno-lineCount"), 3);
}

TEST(Settings, ACutOffFileKeepsWhatCanBeReadAndSaysSo) {
    fs::path file = FreshFolder("cutoff") / "settings.txt";
    { std::ofstream(file) << "i\ta\t1\ni\tb\t2\ni\tc\t"; }
    // The capture has to be in place before the store is built, to catch what loading logs.
    LogCapture log;
    Settings s(file);
    EXPECT_EQ(s.GetInt("a"), 1);
    EXPECT_EQ(s.GetInt("b"), 2);
    EXPECT_FALSE(s.HasKey("c"));
    EXPECT_TRUE(log.ContainsPart("is incomplete"));
}

TEST(Settings, AValueThatIsNotANumberOfItsTypeIsSkippedAndSaysSo) {
    fs::path file = FreshFolder("badvalues") / "settings.txt";
    {
        // 1e39 is beyond the largest float, about 3.4e38, and 7x has a letter left over after the
        // number. The name line holds the same text as gain, but as a string it is valid.
        std::ofstream(file) << "f\tgain\tnan\nf\tmix\t-inf\nf\thuge\t1e39\ni\tcount\t7x\n"
                               "s\tname\tnan\nf\tgood\t0.5\nend\n";
    }
    LogCapture log;
    Settings s(file);
    for (const char* key : {"gain", "mix", "huge", "count"}) {
        EXPECT_FALSE(s.HasKey(key)) << key;
        EXPECT_TRUE(log.ContainsPart("unreadable value of \"" + std::string(key) + "\"")) << key;
    }
    EXPECT_EQ(s.GetString("name"), "nan");
    EXPECT_EQ(s.GetFloat("good"), 0.5f);
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
    fs::path dir = FreshFolder("atomic");
    fs::path file = dir / "f.txt";
    EXPECT_EQ(WriteFileAtomically(file, "first"), "");
    EXPECT_EQ(WriteFileAtomically(file, "second"), "");
    EXPECT_EQ(ReadWholeFile(file).value(), "second");
    EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
    // The folder is missing, so the write must give a non-empty error text; "" means success.
    EXPECT_NE(WriteFileAtomically(dir / "no" / "such" / "folder.txt", "x"), "");
}
