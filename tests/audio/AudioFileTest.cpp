// Audio files in and out: the WAV writer never writes through a planted link, reports every
// failure and leaks nothing; the streaming writer gives the same file as the one-shot writer;
// loading refuses over-long samples before allocating and turns non-finite values into silence.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFile.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "tests/support/FileTestKit.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Steps of 1/400 from -0.25 up to 0.2475, starting again every 200 samples. The count runs over
// interleaved samples, not frames, so the channels of a stereo ramp differ. Every value is finite
// and well inside full scale.
std::vector<float> Ramp(int frames, int channels) {
    std::vector<float> v(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(i % 200) / 400.0f - 0.25f;
    return v;
}

// Goes straight to libsndfile, so the loading tests don't depend on the writer tested above them.
// The length passed on is in frames, hence the division by the channel count. A failed ASSERT here
// leaves only this helper, not the test that called it.
void WriteFloatWav(const fs::path& path, const std::vector<float>& samples, int channels, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    // No clipping or normalising: the values land in the file as they are, NaN included.
    sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels)));
    sf_close(f);
}

// Restores the length limit after a test that lowers it.
struct LimitGuard {
    // As a destructor it also runs when a failed ASSERT returns from the test early, so a lowered
    // limit can't spill into later tests.
    ~LimitGuard() { SetMaxSampleSeconds(kDefaultMaxSampleSeconds); }
};

}  // namespace

TEST(WriteWavFile, APlantedLinkAtTheOldPartNameIsNotFollowed) {
    const fs::path dir = testkit::FreshFolder("audio-file-tests", "planted");
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    const fs::path file = dir / "take.wav";
    // The append works on a copy of the path, so file itself still names take.wav while the link
    // is take.wav.part.
    fs::create_symlink(victim, fs::path(file) += ".part");

    ASSERT_EQ(WriteWavFile(file, Ramp(100, 2), 2, 44100, WavFormat::Float32), "");
    EXPECT_EQ(ReadWholeFile(victim).value(), "keep me");
    auto loaded = LoadAudioClip(file);
    ASSERT_TRUE(loaded.clip) << loaded.error;
    EXPECT_EQ(loaded.clip->Frames(), 100);
}

TEST(WriteWavFile, FailuresAreReportedAndLeaveNothingOpen) {
    const fs::path dir = testkit::FreshFolder("audio-file-tests", "failures");
    fs::create_directory(dir / "a folder");
    // Two different failures: a folder that doesn't exist, and a target name already taken by a
    // folder.
    const fs::path targets[] = {dir / "missing" / "take.wav", dir / "a folder"};
    const auto before = testkit::Names(dir);
    // Taken before 100 failing and 50 successful writes, so even one descriptor left open per call
    // would show in the count afterwards.
    const int fds = testkit::OpenDescriptorCount();
    for (const fs::path& target : targets)
        for (int i = 0; i < 50; ++i) EXPECT_NE(WriteWavFile(target, Ramp(64, 1), 1, 8000, WavFormat::Pcm16), "");
    for (int i = 0; i < 50; ++i) ASSERT_EQ(WriteWavFile(dir / "ok.wav", Ramp(64, 1), 1, 8000, WavFormat::Pcm16), "");
    EXPECT_EQ(testkit::OpenDescriptorCount(), fds);
    auto after = before;
    after.insert("ok.wav");
    // The only new name is ok.wav. A temporary file left by any of the writes, failed or not,
    // would appear here.
    EXPECT_EQ(testkit::Names(dir), after);
    EXPECT_TRUE(fs::is_empty(dir / "a folder"));
}

TEST(WavStreamWriter, ChunksMakeTheSameFileAsOneWrite) {
    const fs::path dir = testkit::FreshFolder("audio-file-tests", "stream");
    const std::vector<float> all = Ramp(10'000, 2);
    ASSERT_EQ(WriteWavFile(dir / "whole.wav", all, 2, 44100, WavFormat::Float32), "");

    WavStreamWriter writer;
    ASSERT_EQ(writer.Open(dir / "chunks.wav", 2, 44100, WavFormat::Float32), "");
    // Steps of 777 stereo frames, or 1,554 samples, don't divide the 20,000 evenly: twelve full
    // chunks are followed by one of 1,352. The short last chunk is therefore covered too.
    for (std::size_t at = 0; at < all.size(); at += 2 * 777) {
        const std::size_t n = std::min<std::size_t>(2 * 777, all.size() - at);
        ASSERT_EQ(writer.Write(std::span(all).subspan(at, n)), "");
    }
    EXPECT_FALSE(fs::exists(dir / "chunks.wav"));  // in place only when finished
    ASSERT_EQ(writer.Finish(), "");
    // Compared by their samples: a float file's peak chunk holds the time it was written.
    auto chunks = LoadAudioClip(dir / "chunks.wav"), whole = LoadAudioClip(dir / "whole.wav");
    ASSERT_TRUE(chunks.clip && whole.clip) << chunks.error << whole.error;
    EXPECT_EQ(chunks.clip->Data(), whole.clip->Data());
    // Equal files could still be wrong in the same way, so the samples are also held against the
    // source.
    EXPECT_EQ(chunks.clip->Data(), all);
    EXPECT_EQ(testkit::Names(dir), (std::set<std::string>{"chunks.wav", "whole.wav"}));
}

TEST(WavStreamWriter, AMissingFolderFailsAtOpenAndAnUnfinishedFileIsDropped) {
    const fs::path dir = testkit::FreshFolder("audio-file-tests", "stream-fail");
    WavStreamWriter writer;
    EXPECT_NE(writer.Open(dir / "missing" / "take.wav", 2, 44100, WavFormat::Float32), "");
    EXPECT_FALSE(writer.IsOpen());
    // Writing after a failed Open returns an error instead of dropping the samples silently.
    EXPECT_NE(writer.Write(Ramp(10, 2)), "");
    {
        // The inner scope destroys the writer without Finish, which must remove the temporary file
        // and leave no take.wav behind.
        WavStreamWriter unfinished;
        ASSERT_EQ(unfinished.Open(dir / "take.wav", 2, 44100, WavFormat::Float32), "");
        ASSERT_EQ(unfinished.Write(Ramp(10, 2)), "");
    }
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(LoadAudioClip, NonFiniteValuesBecomeSilenceWithALogLine) {
    const fs::path dir = testkit::FreshFolder("audio-file-tests", "nan");
    std::vector<float> samples = Ramp(1000, 1);
    // One of each kind of non-finite value, set apart so that the samples between them can show
    // they were left alone.
    samples[10] = std::numeric_limits<float>::quiet_NaN();
    samples[20] = std::numeric_limits<float>::infinity();
    samples[30] = -std::numeric_limits<float>::infinity();
    WriteFloatWav(dir / "bad.wav", samples, 1, 44100);

    LogCapture log;
    auto loaded = LoadAudioClip(dir / "bad.wav");
    ASSERT_TRUE(loaded.clip) << loaded.error;
    std::vector<float> got(1000);
    loaded.clip->GetData(got, 0);
    for (int i : {10, 20, 30}) EXPECT_EQ(got[static_cast<std::size_t>(i)], 0.0f) << i;
    // The neighbour of a replaced sample keeps its value, so the repair works sample by sample and
    // doesn't mute a whole stretch.
    EXPECT_FLOAT_EQ(got[11], samples[11]);
    for (float v : got) ASSERT_TRUE(std::isfinite(v));
    EXPECT_TRUE(log.ContainsPart("Replaced 3 non-finite sample values"));
}

TEST(LoadAudioClip, ASampleLongerThanTheLimitIsRefused) {
    const fs::path dir = testkit::FreshFolder("audio-file-tests", "long");
    // 24,000 frames at 8,000 Hz last 3 s, over the 2 s limit set below; the other file lasts 1 s.
    WriteFloatWav(dir / "long.wav", Ramp(8000 * 3, 1), 1, 8000);
    WriteFloatWav(dir / "short.wav", Ramp(8000 * 1, 1), 1, 8000);
    // Declared before the limit changes, so every way out of the test restores it.
    LimitGuard restore;
    SetMaxSampleSeconds(2.0);
    auto refused = LoadAudioClip(dir / "long.wav");
    EXPECT_FALSE(refused.clip);
    EXPECT_NE(refused.error.find("longer than the limit of 2 seconds"), std::string::npos) << refused.error;
    EXPECT_TRUE(LoadAudioClip(dir / "short.wav").clip);
    SetMaxSampleSeconds(-1);  // nonsense falls back to the default
    EXPECT_EQ(MaxSampleSeconds(), kDefaultMaxSampleSeconds);
    // The file refused a moment ago now loads, which shows that the limit alone caused the refusal
    // and that it is read at each load.
    EXPECT_TRUE(LoadAudioClip(dir / "long.wav").clip);
}
