// The recording file: its 44-byte header, our own 16-bit conversion, and free names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include <unistd.h>

#include "engine/core/AtomicFile.h"
#include "recording/RecordingFile.h"
#include "support/FileTestKit.h"
#include "support/ReadRecording.h"

namespace fs = std::filesystem;

namespace {

// Joins four bytes, lowest first, so 24 00 00 00 in hex reads as 36. The cast to unsigned char
// comes first because a plain char of 0x80 or more may be negative and would fill the upper bits
// with ones. All four bytes must lie inside the string.
std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// A read that yields no value becomes an empty string, so it shows up as a wrong size or content
// in the caller's checks.
std::string Bytes(const fs::path& p) { return engine::ReadWholeFile(p).value_or(""); }

}  // namespace

TEST(RecordingFile, HeaderFollowsTheLayoutForMonoStereoAndEmpty) {
    struct Case {
        int channels, rate, frames;
        std::uint32_t byteRate;
        std::uint16_t blockAlign;
    };
    const fs::path dir = testkit::FreshFolder("recording", "header");
    // The last two columns are worked out by hand from 2 bytes per value: 48,000 * 2 channels * 2
    // bytes = 192,000 bytes a second, and 4 bytes a frame. The third case has no frames, yet its
    // rates stay those of a stereo file.
    for (const Case& c : {Case{1, 44'100, 10, 88'200, 2}, Case{2, 48'000, 7, 192'000, 4}, Case{2, 44'100, 0, 176'400, 4}}) {
        std::vector<float> values(static_cast<std::size_t>(c.frames * c.channels), 0.25f);
        // The name carries channels and frames, so the cases do not overwrite one another and the
        // empty one can be read again after the loop as c2-0.wav.
        const fs::path file = dir / ("c" + std::to_string(c.channels) + "-" + std::to_string(c.frames) + ".wav");
        // The writer returns an error text; an empty one means success.
        ASSERT_EQ(recording::WriteRecordingFile(file, values, 32767.0f, c.channels, c.rate), "");
        const std::string b = Bytes(file);
        const std::uint32_t data = static_cast<std::uint32_t>(values.size() * 2);
        // Fatal on a mismatch, because the checks below read at fixed offsets and need at least
        // the whole header. Seven stereo frames are 14 values, so 28 bytes of data, 72 in the file
        // and 64 at offset 4.
        ASSERT_EQ(b.size(), 44 + data);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(U32(b, 4), b.size() - 8);
        EXPECT_EQ(b.substr(8, 4), "WAVE");
        EXPECT_EQ(b.substr(12, 4), "fmt ");
        EXPECT_EQ(U32(b, 16), 16u);
        EXPECT_EQ(U16(b, 20), 1u);
        EXPECT_EQ(U16(b, 22), c.channels);
        EXPECT_EQ(U32(b, 24), static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(U32(b, 28), c.byteRate);
        EXPECT_EQ(U16(b, 32), c.blockAlign);
        EXPECT_EQ(U16(b, 34), 16u);
        EXPECT_EQ(b.substr(36, 4), "data");
        EXPECT_EQ(U32(b, 40), data);
    }
    // An empty capture is the header alone: 36 at offset 4, 0 at offset 40.
    const std::string empty = Bytes(dir / "c2-0.wav");
    EXPECT_EQ(empty.size(), 44u);
    EXPECT_EQ(U32(empty, 4), 36u);
    EXPECT_EQ(U32(empty, 40), 0u);
}

TEST(RecordingFile, ValuesAreRoundedHalfToEvenClampedAndNaNIsZero) {
    struct Case {
        float scaled;
        std::int16_t written;
    };
    // Inputs are already scaled. The halves 2.5 and 3.5 go to 2 and 4, which tells rounding to
    // even from rounding away from zero. The range is lopsided, 32767 above and -32768 below. NaN
    // compares false with either bound, so it needs a result of its own.
    const Case cases[] = {
        {0.9f * 32767.0f, 29'490},  // libsndfile's 32768 scale would give 29491
        {2.5f, 2},
        {3.5f, 4},
        {-2.5f, -2},
        {-3.5f, -4},
        {0.49f, 0},
        {32766.6f, 32767},
        {32767.0f, 32767},
        {40000.0f, 32767},
        {-32768.0f, -32768},
        {-50000.0f, -32768},
        {std::numeric_limits<float>::infinity(), 32767},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(recording::ToPcm16(c.scaled), c.written) << c.scaled;
}

TEST(RecordingFile, OutOfRangeValuesKeepEveryLaterValueInItsChannel) {
    // Left and right alternate; one out-of-range left value must not move the right values.
    const std::vector<float> lr = {0.1f, -0.1f, 2.0f, -0.2f, std::nanf(""), -0.3f, 0.4f, -0.4f};
    const fs::path file = testkit::FreshFolder("recording", "clamp") / "lr.wav";
    ASSERT_EQ(recording::WriteRecordingFile(file, lr, 32767.0f, 2, 44'100), "");
    const testkit::Recording got = testkit::ReadRecording(file);
    EXPECT_EQ(got.info.frames, 4);
    // 2.0 is clamped to 32767 and NaN becomes 0, each still filling its slot. Were either dropped,
    // the -6553 after it (-0.2 * 32767 = -6553.4) would slide from right to left.
    EXPECT_EQ(got.samples, (std::vector<short>{3277, -3277, 32767, -6553, 0, -9830, 13107, -13107}));
}

TEST(RecordingFile, OpensInLibsndfileAndSoxWithTheSameSamples) {
    std::vector<float> values;
    // Odd indexes are the right channel and have their sign flipped, so swapped or shifted
    // channels cannot pass for the right ones.
    for (int k = 0; k < 2000; ++k) values.push_back(0.8f * std::sin(static_cast<float>(k) * 0.01f) * (k % 2 ? -1.0f : 1.0f));
    const fs::path dir = testkit::FreshFolder("recording", "readers");
    const fs::path file = dir / "take.wav";
    ASSERT_EQ(recording::WriteRecordingFile(file, values, 32767.0f * 0.65f, 2, 48'000), "");
    std::vector<short> expected;
    // The expectation goes through ToPcm16 itself, so this test covers the container, the gain and
    // the order of samples; the rounding is pinned by the literal table above.
    for (float v : values) expected.push_back(recording::ToPcm16(v * 32767.0f * 0.65f));

    const testkit::Recording got = testkit::ReadRecording(file);
    EXPECT_EQ(got.samples, expected);
    EXPECT_EQ(got.info.channels, 2);
    EXPECT_EQ(got.info.samplerate, 48'000);
    EXPECT_EQ(got.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);

    // The skip comes after the libsndfile checks, so those count on a machine without sox too.
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    // sox copies the samples into a raw little-endian 16-bit file.
    const fs::path raw = dir / "take.raw";
    // The quotes keep a path with spaces in one piece, and -L fixes the byte order that U16
    // expects.
    const std::string cmd = "sox '" + file.string() + "' -t raw -e signed-integer -b 16 -L '" + raw.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string b = Bytes(raw);
    ASSERT_EQ(b.size(), expected.size() * 2);
    for (std::size_t k = 0; k < expected.size(); ++k)
        ASSERT_EQ(static_cast<short>(U16(b, 2 * k)), expected[k]) << k;
}

TEST(RecordingFile, FailedWriteLeavesNoFile) {
    const fs::path dir = testkit::FreshFolder("recording", "missing");
    const std::vector<float> values(4, 0.5f);
    EXPECT_NE(recording::WriteRecordingFile(dir / "no such folder" / "a.wav", values, 32767.0f, 2, 44'100), "");
    // A value count that is not whole frames is refused before anything is made.
    EXPECT_NE(recording::WriteRecordingFile(dir / "b.wav", std::vector<float>(3, 0.5f), 32767.0f, 2, 44'100), "");
    // Looks at the folder instead of the two target names, so a leftover under another name fails
    // as well.
    EXPECT_TRUE(testkit::Names(dir).empty());
}

TEST(RecordingFile, FreeNamesCountBeforeTheExtension) {
    struct Case {
        std::vector<std::string> onDisk;
        std::string free;
    };
    // A gap is filled: with 1, 2 and 4 taken the answer is 3, not 5. The plain name is not handed
    // out while "(1)" exists, even if it is free itself.
    const std::vector<Case> cases = {
        {{}, "Mic Recording"},
        {{"Mic Recording"}, "Mic Recording (1)"},
        {{"Mic Recording (1)"}, "Mic Recording (2)"},
        {{"Mic Recording", "Mic Recording (1)"}, "Mic Recording (2)"},
        {{"Mic Recording", "Mic Recording (1)", "Mic Recording (2)", "Mic Recording (4)"}, "Mic Recording (3)"},
        {{"Other"}, "Mic Recording"},
    };
    const fs::path dir = testkit::FreshFolder("recording", "names");
    for (const Case& c : cases) {
        // The cases share one folder, so each starts by emptying it.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        // Only the name matters here, so the content need not be a valid recording. The temporary
        // stream closes at the end of the statement, before the name is asked for.
        for (const std::string& name : c.onDisk) std::ofstream(dir / (name + ".wav")) << "x";
        EXPECT_EQ(recording::FreeRecordingName(dir, "Mic Recording"), c.free) << c.onDisk.size();
    }
}

TEST(RecordingFile, ATypedNameBecomesOneFileNameComponent) {
    struct Case {
        std::string typed, name;
    };
    // White space is trimmed at the ends but a tab inside refuses the name. A refused name becomes
    // empty and is not repaired: "../escape" does not turn into "escape". The NUL case passes its
    // length, 8, since the literal would otherwise end at the NUL.
    const std::vector<Case> cases = {
        {"My Song", "My Song"},
        {"  spaced out \t", "spaced out"},
        {"Ünïcode ♪", "Ünïcode ♪"},
        {"", ""},
        {"   ", ""},
        {".", ""},
        {"..", ""},
        {".hidden", ""},
        {"../escape", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {std::string("nul\0byte", 8), ""},
        {"line\nbreak", ""},
        {"tab\tinside", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(recording::SafeRecordingName(c.typed), c.name) << c.typed;
    // A long name is cut at a character boundary.
    std::string longName;
    // Each é takes two bytes in UTF-8, so the name is 200 bytes long and an odd cut length would
    // mean a split character.
    for (int k = 0; k < 100; ++k) longName += "é";
    const std::string cut = recording::SafeRecordingName(longName);
    EXPECT_LE(cut.size(), 120u);
    EXPECT_EQ(cut.size() % 2, 0u);
    EXPECT_EQ(cut, longName.substr(0, cut.size()));
}

TEST(RecordingFile, PublishingUnderAFreeNameNeverReplacesAFileThatAppearedMeanwhile) {
    const fs::path dir = testkit::FreshFolder("recording", "no-replace");
    // The name was free when it was picked; another writer took it before the rename.
    std::ofstream(dir / "Take.wav") << "theirs";
    // The names the callback hands out in turn: the first is taken, the second free.
    std::vector<fs::path> offered{dir / "Take.wav", dir / "Take (1).wav"};
    std::size_t asked = 0;
    engine::TempFileBeside temp;
    ASSERT_EQ(temp.Create(dir / "Take.wav"), "");
    ASSERT_EQ(::write(temp.Fd(), "ours", 4), 4);
    fs::path published;
    // The callback is asked again after the first name turns out to be taken. The index stops at
    // the last entry, so a surplus call repeats that name instead of reading past the end, and the
    // count below exposes it. The path really used comes back in published.
    ASSERT_EQ(temp.CommitAs([&] { return offered[std::min(asked++, offered.size() - 1)]; }, false, published), "");
    EXPECT_EQ(published, dir / "Take (1).wav");
    EXPECT_EQ(asked, 2u);
    EXPECT_EQ(Bytes(dir / "Take.wav"), "theirs");
    EXPECT_EQ(Bytes(dir / "Take (1).wav"), "ours");
    // Only the two files: no temporary is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}
