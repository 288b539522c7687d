// Loading audio files through libsndfile, synchronously and as requests, and writing WAV files.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <filesystem>
#include <fstream>

#include "AudioTestKit.h"

using namespace audiotest;
namespace fs = std::filesystem;

namespace {

fs::path Dir() {
    const fs::path dir = fs::path(QS_TEST_BINARY_DIR) / "load-fixtures";
    fs::create_directories(dir);
    return dir;
}

// A sine per channel, at half scale, that every format keeps within its precision.
std::vector<float> Signal(int frames, int channels) {
    std::vector<float> v(static_cast<std::size_t>(frames * channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            v[static_cast<std::size_t>(f * channels + c)] =
                0.5f * static_cast<float>(std::sin(0.05 * f + c)) * (c % 2 ? -1.0f : 1.0f);
    return v;
}

void WriteWithSndfile(const fs::path& path, int format, const std::vector<float>& samples, int channels, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels)));
    sf_close(f);
}

struct FormatCase {
    const char* file;
    int format;
    int channels;
    int rate;
    float tolerance;  // per sample; lossy formats are compared by their error energy instead
    bool lossy;
};

}  // namespace

class LoadFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LoadFormat, DecodesToTheSamplesThatWereWritten) {
    const FormatCase c = GetParam();
    const fs::path path = Dir() / c.file;
    const int frames = 4000;
    const auto samples = Signal(frames, c.channels);
    WriteWithSndfile(path, c.format, samples, c.channels, c.rate);
    auto result = engine::LoadAudioClip(path);
    ASSERT_TRUE(result.clip) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.clip->Name(), path.stem().string());
    EXPECT_EQ(result.clip->Channels(), c.channels);
    EXPECT_EQ(result.clip->Rate(), c.rate);
    EXPECT_EQ(result.clip->Frames(), frames);
    const auto data = result.clip->Data();
    if (!c.lossy) {
        for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(data[i], samples[i], c.tolerance) << i;
    } else {
        double error = 0, energy = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            error += (data[i] - samples[i]) * (data[i] - samples[i]);
            energy += samples[i] * samples[i];
        }
        EXPECT_LT(error / energy, 0.01);  // better than 20 dB signal to noise
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LoadFormat,
    ::testing::Values(FormatCase{"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44'100, 1.0f / 32768, false},
                      FormatCase{"pcm24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 48'000, 1.0f / 8e6f, false},
                      FormatCase{"pcm32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, 96'000, 1e-7f, false},
                      FormatCase{"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 6, 44'100, 0.0f, false},
                      FormatCase{"pcm8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 22'050, 1.0f / 128, false},
                      FormatCase{"lossless.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44'100, 1.0f / 32768, false},
                      FormatCase{"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44'100, 0.0f, true},
                      FormatCase{"pcm16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 32'000, 1.0f / 32768, false}),
    [](const auto& info) {
        std::string name = info.param.file;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

TEST(LoadAudioClip, BadFilesGiveAnErrorTextAndNoClip) {
    const fs::path dir = Dir();
    // A WAV file cut off in the middle of its samples.
    const auto good = dir / "whole.wav";
    ASSERT_EQ(engine::WriteWavFile(good, Signal(10'000, 2), 2, 44'100, engine::WavFormat::Pcm16), "");
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto write = [&](const char* name, std::string_view content) {
        std::ofstream(dir / name, std::ios::binary) << content;
        return dir / name;
    };
    const fs::path cases[] = {
        write("truncated.wav", std::string_view(bytes).substr(0, bytes.size() / 2)),
        write("header-only.wav", std::string_view(bytes).substr(0, 20)),
        write("notes.wav", "This is a text file, not audio.\n"),
        write("empty.wav", ""),
        dir / "missing.wav",
        dir,
    };
    for (const fs::path& p : cases) {
        auto result = engine::LoadAudioClip(p);
        EXPECT_EQ(result.clip, nullptr) << p;
        EXPECT_NE(result.error.find(p.string()), std::string::npos) << result.error;
    }
    EXPECT_TRUE(engine::LoadAudioClip(good).clip);
}

TEST(FileUrl, NamesAPathOrNothing) {
    using engine::PathFromFileUrl;
    EXPECT_EQ(PathFromFileUrl("file:///tmp/a b.wav"), fs::path("/tmp/a b.wav"));
    EXPECT_EQ(PathFromFileUrl(std::string("file://") + "/data/Sample Packs/kick01_k.wav"),
              fs::path("/data/Sample Packs/kick01_k.wav"));
    EXPECT_EQ(PathFromFileUrl("file://localhost/tmp/x.wav"), fs::path("/tmp/x.wav"));
    EXPECT_EQ(PathFromFileUrl("/plain/path.wav"), fs::path("/plain/path.wav"));
    EXPECT_EQ(PathFromFileUrl("http://example.invalid/x.wav"), std::nullopt);
    EXPECT_EQ(PathFromFileUrl("file://"), std::nullopt);
    EXPECT_EQ(PathFromFileUrl(""), std::nullopt);
}

TEST(LoadRequest, CompletesInALaterFrameWithAnEmptyErrorOnSuccess) {
    Stage stage;
    const fs::path path = Dir() / "request.wav";
    ASSERT_EQ(engine::WriteWavFile(path, Signal(500, 1), 1, 22'050, engine::WavFormat::Float32), "");
    auto request = stage.engine.RequestClip("file://" + path.string());
    EXPECT_FALSE(request->IsDone());
    stage.engine.WaitForLoads();
    // Read already, yet it completes only in a later frame: at the second Update after the request.
    stage.engine.Update();
    EXPECT_FALSE(request->IsDone());
    stage.engine.Update();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "");
    ASSERT_TRUE(request->Clip());
    EXPECT_EQ(request->Clip()->Frames(), 500);
    EXPECT_EQ(request->Clip()->Rate(), 22'050);
    EXPECT_EQ(request->Url(), "file://" + path.string());
}

TEST(LoadRequest, CarriesTheErrorOfABadFileOrUrl) {
    Stage stage;
    auto missing = stage.engine.RequestClip("file://" + (Dir() / "nothing-here.wav").string());
    auto web = stage.engine.RequestClip("https://example.invalid/a.wav");
    auto dropped = stage.engine.RequestClip("file://" + (Dir() / "nothing-either.wav").string());
    dropped.reset();  // a request nobody holds is forgotten
    stage.engine.WaitForLoads();
    stage.engine.Update();
    stage.engine.Update();
    ASSERT_TRUE(missing->IsDone());
    EXPECT_NE(missing->Error().find("nothing-here.wav"), std::string::npos);
    EXPECT_EQ(missing->Clip(), nullptr);
    ASSERT_TRUE(web->IsDone());
    EXPECT_NE(web->Error().find("only file:// URLs"), std::string::npos);
}

TEST(WriteWavFile, WritesWhatLoadsBackAndRefusesBadShapes) {
    const fs::path path = Dir() / "written.wav";
    const std::vector<float> samples = {0.5f, -0.5f, 0.25f, -0.25f};
    ASSERT_EQ(engine::WriteWavFile(path, samples, 2, 48'000, engine::WavFormat::Float32), "");
    auto loaded = engine::LoadAudioClip(path);
    ASSERT_TRUE(loaded.clip);
    EXPECT_EQ(loaded.clip->Data(), samples);
    EXPECT_EQ(loaded.clip->Rate(), 48'000);
    EXPECT_FALSE(fs::exists(path.string() + ".part"));
    EXPECT_NE(engine::WriteWavFile(path, samples, 3, 48'000, engine::WavFormat::Pcm16), "");
    EXPECT_NE(engine::WriteWavFile(Dir() / "no-such-dir" / "x.wav", samples, 2, 48'000, engine::WavFormat::Pcm16), "");
}
