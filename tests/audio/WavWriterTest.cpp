// The WAV stream writer as recordings use it: a header that is never more than a second behind
// what was written, the same bytes for the same samples, and every failed system call reported
// with the old file kept and no temporary file left.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFile.h"
#include "engine/core/AtomicFile.h"
#include "tests/support/FaultLoop.h"
#include "tests/support/FileTestKit.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44'100;
constexpr int kChunkFrames = 735;  // what one frame of the headless app drains

// A stereo chunk of a tone, different for each chunk number.
std::vector<float> Chunk(int k) {
    std::vector<float> out(kChunkFrames * 2);
    for (int i = 0; i < kChunkFrames; ++i) {
        const float v = 0.5f * std::sin(0.01f * static_cast<float>(k * kChunkFrames + i));
        out[2 * i] = v;
        out[2 * i + 1] = -v;
    }
    return out;
}

fs::path OnlyTempFile(const fs::path& dir) {
    const auto temps = testkit::TempFilesIn(dir);
    return temps.size() == 1 ? dir / temps[0] : fs::path();
}

}  // namespace

TEST(WavWriter, TheHeaderOfAnUnfinishedFileCountsAllButTheLastSecond) {
    for (WavFormat format : {WavFormat::Float32, WavFormat::Pcm16}) {
        const fs::path dir = testkit::FreshFolder("wav-writer", format == WavFormat::Float32 ? "header-float" : "header-16");
        WavStreamWriter writer;
        ASSERT_EQ(writer.Open(dir / "take.wav", 2, kRate, format), "");
        // 150 chunks: 2.5 s. The header follows each whole second written.
        for (int k = 0; k < 150; ++k) {
            ASSERT_EQ(writer.Write(Chunk(k)), "");
            const fs::path temp = OnlyTempFile(dir);
            ASSERT_FALSE(temp.empty());
            const long long written = static_cast<long long>(k + 1) * kChunkFrames;
            const auto counted = WavFileFrames(temp);
            ASSERT_TRUE(counted) << k;
            EXPECT_LE(*counted, written) << k;
            EXPECT_LT(written - *counted, kRate + kChunkFrames) << k;
        }
        // What the header counts reads back as what was written (a reader stops there).
        const fs::path temp = OnlyTempFile(dir);
        fs::copy_file(temp, dir / "cut.wav");
        auto clip = LoadAudioClip(dir / "cut.wav").clip;
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Frames(), 120 * kChunkFrames);
        ASSERT_EQ(writer.Finish(), "");
        EXPECT_EQ(WavFileFrames(dir / "take.wav").value_or(0), 150 * kChunkFrames);
    }
}

TEST(WavWriter, TheSameSamplesGiveTheSameBytesWithoutATimeStamp) {
    const fs::path dir = testkit::FreshFolder("wav-writer", "same-bytes");
    for (const char* name : {"a.wav", "b.wav"}) {
        WavStreamWriter writer;
        ASSERT_EQ(writer.Open(dir / name, 2, kRate, WavFormat::Float32), "");
        for (int k = 0; k < 70; ++k) ASSERT_EQ(writer.Write(Chunk(k)), "");
        ASSERT_EQ(writer.Finish(), "");
    }
    const std::string a = ReadWholeFile(dir / "a.wav").value();
    EXPECT_EQ(a, ReadWholeFile(dir / "b.wav").value());
    EXPECT_EQ(a.find("PEAK"), std::string::npos);
}

TEST(WavWriter, EveryFailedCallIsReportedAndKeepsTheOldFile) {
    const fs::path dir = testkit::FreshFolder("wav-writer", "faults");
    const fs::path file = dir / "take.wav";
    ASSERT_EQ(WriteFileAtomically(file, "the old take"), "");
    const int descriptors = testkit::OpenDescriptorCount();
    std::string error;
    auto write = [&] {
        WavStreamWriter writer;
        error = writer.Open(file, 2, kRate, WavFormat::Float32);
        // Three seconds, so that the header is rewritten on the way.
        for (int k = 0; k < 180 && error.empty(); ++k) error = writer.Write(Chunk(k));
        if (error.empty()) error = writer.Finish();
    };
    const long failed = testkit::ForEachFailedCall(write, [&](long n, bool hit) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        EXPECT_EQ(error.empty(), !hit) << error;
        if (hit) {
            EXPECT_EQ(ReadWholeFile(file).value_or(""), "the old take");
        } else {
            EXPECT_EQ(WavFileFrames(file).value_or(0), 180 * kChunkFrames);
        }
        EXPECT_EQ(testkit::TempFilesIn(dir), std::vector<std::string>{});
        EXPECT_EQ(testkit::OpenDescriptorCount(), descriptors);
    });
    EXPECT_GE(failed, 6);
}
