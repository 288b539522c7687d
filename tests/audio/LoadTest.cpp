// Loading audio files through libsndfile, synchronously and as requests, and writing WAV files;
// how clips keep their samples (16-bit sources as 16-bit integers, half the memory of floats,
// deeper ones rounded to 16 bits where a library asks for it) and both forms playing alike.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AudioTestKit.h"

using namespace audiotest;
namespace fs = std::filesystem;

namespace {

// Making the directory again does no harm when it exists, so each test can run alone and in any
// order. The directory is shared, so two tests must not write different content under one file
// name.
fs::path Dir() {
    const fs::path dir = fs::path(QS_TEST_BINARY_DIR) / "load-fixtures";
    fs::create_directories(dir);
    return dir;
}

// A sine per channel, at half scale, that every format keeps within its precision.
std::vector<float> Signal(int frames, int channels) {
    // Samples are interleaved: frame f of channel c sits at f * channels + c, so frame 3 of the
    // second stereo channel is at 7. The phase moves with c and odd channels are inverted, which
    // makes swapped or merged channels show up in a comparison.
    std::vector<float> v(static_cast<std::size_t>(frames * channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            v[static_cast<std::size_t>(f * channels + c)] =
                0.5f * static_cast<float>(std::sin(0.05 * f + c)) * (c % 2 ? -1.0f : 1.0f);
    return v;
}

// Writes through libsndfile itself, so the loader is checked against files that the engine's own
// writer had no part in. ASSERT_NE needs a function returning void, and on failure it leaves this
// helper only, not the test that called it.
void WriteWithSndfile(const fs::path& path, int format, const std::vector<float>& samples, int channels, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    // The count is in frames, not samples: 8000 stereo floats are 4000 frames.
    sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels)));
    // Closing completes the header and flushes the data, so it has to come before anyone loads the
    // file.
    sf_close(f);
}

// A sine with a little noise in its low bits, so that 24-bit sources hold more than 16 bits.
std::vector<float> DeepSignal(int frames, int channels) {
    // The noise is at most 12e-6, below a 16-bit step of about 30e-6 but well above a 24-bit step
    // of about 0.12e-6. Rounding to 16 bits therefore loses something that 24 bits keep. The peak
    // stays near 0.7, so nothing clips.
    std::vector<float> v(static_cast<std::size_t>(frames * channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            v[static_cast<std::size_t>(f * channels + c)] =
                0.7f * static_cast<float>(std::sin(0.031 * f + c)) + 1e-6f * static_cast<float>((f * 7 + c) % 13);
    return v;
}

// What the file decodes to as floats, straight from libsndfile.
std::vector<float> Decoded(const fs::path& path) {
    // When reading, libsndfile wants the format field to be zero on entry and fills in the rest,
    // so the braces matter here.
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<float> out(static_cast<std::size_t>(info.frames * info.channels));
    if (f) sf_readf_float(f, out.data(), info.frames);
    sf_close(f);
    return out;
}

// One row of the format table: the file name also serves as the name of the test, and channels and
// rate are what the loaded clip must report.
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
    // No storage is asked for here, so the samples are held to the tolerance of their own format.
    auto result = engine::LoadAudioClip(path);
    ASSERT_TRUE(result.clip) << result.error;
    EXPECT_EQ(result.error, "");
    // The clip is named after the file without directory or extension: "pcm16" for pcm16.wav.
    EXPECT_EQ(result.clip->Name(), path.stem().string());
    EXPECT_EQ(result.clip->Channels(), c.channels);
    EXPECT_EQ(result.clip->Rate(), c.rate);
    EXPECT_EQ(result.clip->Frames(), frames);
    const auto data = result.clip->Data();
    if (!c.lossy) {
        // A tolerance of 0, as for float.wav, demands equality. The 1/8e6 for 24 bits is 1.25e-7,
        // just above one 24-bit step of 1.19e-7. The assertion stops at the first bad sample
        // instead of reporting thousands.
        for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(data[i], samples[i], c.tolerance) << i;
    } else {
        // Lossy coding may move single samples by more than any useful limit, so the squared
        // errors are summed and set against the squared signal. A ratio of 0.01 means an RMS error
        // of one tenth of the signal's RMS.
        double error = 0, energy = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            error += (data[i] - samples[i]) * (data[i] - samples[i]);
            energy += samples[i] * samples[i];
        }
        EXPECT_LT(error / energy, 0.01);  // better than 20 dB signal to noise
    }
}

// The rows vary channel count and rate along with the format, so a loader that assumed stereo or
// 44,100 Hz would fail on some of them.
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
        // GoogleTest allows only letters, digits and underscores here, so "pcm16.wav" becomes
        // "pcm16_wav". Keeping the extension in the name separates it from pcm16.aiff, since
        // duplicate names are not allowed.
        std::string name = info.param.file;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

TEST(LoadAudioClip, BadFilesGiveAnErrorTextAndNoClip) {
    const fs::path dir = Dir();
    // A WAV file cut off in the middle of its samples.
    const auto good = dir / "whole.wav";
    // WriteWavFile reports by text: an empty string is success. Without this file the cut-off
    // cases below would mean nothing, hence the ASSERT.
    ASSERT_EQ(engine::WriteWavFile(good, Signal(10'000, 2), 2, 44'100, engine::WavFormat::Pcm16), "");
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The stream is a temporary that is destroyed at the end of its statement, so the file is
    // flushed and closed before its path is returned.
    auto write = [&](const char* name, std::string_view content) {
        std::ofstream(dir / name, std::ios::binary) << content;
        return dir / name;
    };
    // The samples alone take 10,000 * 2 * 2 = 40,000 bytes, so half the file keeps the whole
    // header but only about half the samples it promises. Twenty bytes do not even hold a complete
    // header. The last two entries are a path with nothing there and a directory in place of a
    // file.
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
        // The text has to name the path, so that someone loading many files can tell which one was
        // bad.
        EXPECT_NE(result.error.find(p.string()), std::string::npos) << result.error;
    }
    // The uncut file loads, which shows that the two cut ones failed for being cut and not for how
    // they were written.
    EXPECT_TRUE(engine::LoadAudioClip(good).clip);
}

// The rest of the URL is taken literally, blanks included. The host "localhost" is dropped, and
// text without a scheme passes as a plain path. Another scheme or an empty path gives nullopt.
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
    // The request comes back at once and unfinished; its result is picked up later through the
    // same object.
    auto request = stage.engine.RequestClip("file://" + path.string());
    EXPECT_FALSE(request->IsDone());
    // Waiting here takes disk speed out of the test: whatever is still pending afterwards is held
    // back by the rule about Updates, not by reading.
    stage.engine.WaitForLoads();
    // Read already, yet it completes only in a later frame: at the second Update after the request.
    stage.engine.Update();
    EXPECT_FALSE(request->IsDone());
    stage.engine.Update();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "");
    ASSERT_TRUE(request->Clip());
    EXPECT_EQ(request->Clip()->Frames(), 500);
    // The clip keeps the rate of its file and is not converted to the device's rate on loading.
    EXPECT_EQ(request->Clip()->Rate(), 22'050);
    // Url gives back the text as it was passed in, scheme included, not the path made from it.
    EXPECT_EQ(request->Url(), "file://" + path.string());
}

TEST(LoadRequest, InStepEveryRequestCompletesAtTheSecondUpdateWhateverTheLoaderIsDoing) {
    Stage stage;
    // In step, the moment of completion depends on the count of Updates alone. Nothing here calls
    // WaitForLoads, so the second Update must itself see to it that the decoding is finished.
    stage.engine.SetLoadsInStep(true);
    // Long enough files that the loader is still busy when the second Update comes.
    std::vector<std::shared_ptr<engine::AudioLoadRequest>> first, second;
    for (int k = 0; k < 12; ++k) {
        const fs::path path = Dir() / ("in-step-" + std::to_string(k) + ".flac");
        WriteWithSndfile(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, Signal(200'000, 2), 2, kRate);
        first.push_back(stage.engine.RequestClip(path.string(), engine::SampleStorage::Pcm16));
    }
    stage.engine.Update();
    for (const auto& r : first) EXPECT_FALSE(r->IsDone());
    // This one is made between two Updates, to show that the count runs per request: the next
    // Update is the second for the first twelve but only the first for this one.
    second.push_back(stage.engine.RequestClip((Dir() / "in-step-0.flac").string()));
    stage.engine.Update();
    for (const auto& r : first) {
        ASSERT_TRUE(r->IsDone());
        EXPECT_EQ(r->Error(), "");
        ASSERT_TRUE(r->Clip());
        EXPECT_EQ(r->Clip()->Frames(), 200'000);
        EXPECT_TRUE(r->Clip()->SharedSamples()->IsPcm16());
    }
    EXPECT_FALSE(second[0]->IsDone());  // asked for one Update later
    stage.engine.Update();
    EXPECT_TRUE(second[0]->IsDone());
}

// A kit's worth of files as the loader's threads meet them: a long one first, which is still
// being decoded while the short ones after it are read, and bad files among them.
struct KitFile {
    fs::path path;
    int frames = 0;     // 0 for a file that must fail
    std::string error;  // what it gives when loaded alone
};

// The prefix keeps the files of different tests apart, as they share one directory. In each run of
// seven, number 3 is missing, number 5 is text and number 6 is empty, which makes 20 bad files of
// the 48.
std::vector<KitFile> MixedKit(const std::string& prefix) {
    std::vector<KitFile> files;
    for (int k = 0; k < 48; ++k) {
        KitFile f;
        f.path = Dir() / (prefix + "-" + std::to_string(k) + (k == 0 ? ".flac" : ".wav"));
        // Clears what an earlier run may have left, so a file that should be missing really is.
        // Removing a path that does not exist is no error.
        fs::remove(f.path);
        if (k % 7 == 3) {
            // missing
        } else if (k % 7 == 5) {
            std::ofstream(f.path) << "Recorded in a small room.\n";
        } else if (k % 7 == 6) {
            std::ofstream(f.path) << "";
        } else if (k == 0) {
            f.frames = 400'000;
            WriteWithSndfile(f.path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, Signal(f.frames, 2), 2, kRate);
        } else {
            // The length differs for each k, 337 frames for k = 1 and 374 for k = 2, so a clip
            // handed to the wrong request is found by its frame count. Odd files are 24-bit
            // stereo, even ones 16-bit mono.
            f.frames = 300 + 37 * k;
            WriteWithSndfile(f.path, SF_FORMAT_WAV | (k % 2 ? SF_FORMAT_PCM_24 : SF_FORMAT_PCM_16), Signal(f.frames, 1 + k % 2),
                             1 + k % 2, kRate);
        }
        // Loaded alone, before any request exists, to get the error text that the request for the
        // same file must later carry.
        if (f.frames == 0) f.error = engine::LoadAudioClip(f.path).error;
        files.push_back(f);
    }
    return files;
}

// The parameter says whether loads run in step (true) or complete as the loader gets done (false).
class ManyRequests : public ::testing::TestWithParam<bool> {};

TEST_P(ManyRequests, CompleteInTheOrderMadeEachWithItsOwnClipOrError) {
    const bool inStep = GetParam();
    // Each mode has its own prefix, so that the two instances can run at the same time without
    // rewriting each other's files.
    const std::vector<KitFile> files = MixedKit(inStep ? "kit-in-step" : "kit-free");
    Stage stage;
    stage.engine.SetLoadsInStep(inStep);
    std::vector<std::shared_ptr<engine::AudioLoadRequest>> requests;
    // Requests are made in the order of the files, so index k means the same file in both vectors;
    // the checks below depend on that.
    for (const KitFile& f : files) requests.push_back(stage.engine.RequestClip("file://" + f.path.string(), engine::SampleStorage::Pcm16));
    auto doneCount = [&] {
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r->IsDone(); }));
    };
    for (int update = 0; doneCount() < requests.size(); ++update) {
        // A bound against hanging. With the pause of a millisecond per round in free mode, 20,000
        // rounds give the loader at least 20 seconds.
        ASSERT_LT(update, 20'000) << "the loads never finished";
        stage.engine.Update();
        // Whatever the threads finished first, the requests done are always the first ones made.
        const std::size_t done = doneCount();
        for (std::size_t k = 0; k < requests.size(); ++k) {
            // With done = 5, requests 0 to 4 must be done and all later ones not. The long file at
            // index 0 puts this to the test: short files read meanwhile have to wait for it.
            ASSERT_EQ(requests[k]->IsDone(), k < done) << "request " << k;
        }
        if (inStep) {
            // Here update counts from 0, so after the first call nothing is done and after the
            // second everything is. The loop then ends after two rounds.
            ASSERT_EQ(done, update >= 1 ? requests.size() : 0u) << "in step, all complete at the second Update";
        } else {
            // Gives the loading threads time to work, so that the rounds are not used up by
            // spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    for (std::size_t k = 0; k < files.size(); ++k) {
        const KitFile& f = files[k];
        const engine::AudioLoadRequest& r = *requests[k];
        if (f.frames == 0) {
            // Its own reason, though other files failed on other threads at the same time.
            EXPECT_EQ(r.Clip(), nullptr) << f.path;
            EXPECT_NE(f.error, "");
            // The whole text is compared, not just the path in it, so a reason picked up from
            // another file's failure would be noticed.
            EXPECT_EQ(r.Error(), f.error);
            continue;
        }
        EXPECT_EQ(r.Error(), "") << f.path;
        ASSERT_TRUE(r.Clip()) << f.path;
        EXPECT_EQ(r.Clip()->Name(), f.path.stem().string());
        EXPECT_EQ(r.Clip()->Frames(), f.frames) << f.path;
    }
}

INSTANTIATE_TEST_SUITE_P(Loads, ManyRequests, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "InStep" : "Free"); });

TEST(LoadRequest, AnEngineGoneWhileFilesLoadNeitherWaitsForTheRestNorLeaks) {
    const std::vector<KitFile> files = MixedKit("kit-quit");
    // Declared outside the inner block on purpose: the requests must still be there to be asked
    // after the Stage has been destroyed.
    std::vector<std::shared_ptr<engine::AudioLoadRequest>> requests;
    {
        Stage stage;
        // Eight rounds of 48 files queue 384 loads, each round starting with the long FLAC file,
        // so there is plenty left to do when the engine goes away.
        for (int round = 0; round < 8; ++round)
            for (const KitFile& f : files) requests.push_back(stage.engine.RequestClip(f.path.string()));
        // One Update only. A request completes at its second Update at the earliest, so none can
        // be done when the block ends, however fast the files are read.
        stage.engine.Update();
    }
    // The requests outlive the engine; they never complete.
    for (const auto& r : requests) EXPECT_FALSE(r->IsDone());
}

TEST(LoadRequest, CarriesTheErrorOfABadFileOrUrl) {
    Stage stage;
    auto missing = stage.engine.RequestClip("file://" + (Dir() / "nothing-here.wav").string());
    // A URL of the wrong kind is not refused on the spot: it too yields a request, which completes
    // like the others and carries the reason.
    auto web = stage.engine.RequestClip("https://example.invalid/a.wav");
    auto dropped = stage.engine.RequestClip("file://" + (Dir() / "nothing-either.wav").string());
    // This drops the last reference held by the test while the load is pending, so the wait and
    // both Updates below have to cope with a request that has no owner left.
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
    // These values are exact in binary and the file stores 32-bit floats, so the comparison after
    // loading can be for equality.
    const std::vector<float> samples = {0.5f, -0.5f, 0.25f, -0.25f};
    ASSERT_EQ(engine::WriteWavFile(path, samples, 2, 48'000, engine::WavFormat::Float32), "");
    auto loaded = engine::LoadAudioClip(path);
    ASSERT_TRUE(loaded.clip);
    EXPECT_EQ(loaded.clip->Data(), samples);
    EXPECT_EQ(loaded.clip->Rate(), 48'000);
    // No file with the extra ".part" ending may remain beside the finished one.
    EXPECT_FALSE(fs::exists(path.string() + ".part"));
    // Four samples do not divide into frames of three channels, so the call is refused with an
    // error text.
    EXPECT_NE(engine::WriteWavFile(path, samples, 3, 48'000, engine::WavFormat::Pcm16), "");
    // The parent directory is not created for the caller; its absence comes back as an error text.
    EXPECT_NE(engine::WriteWavFile(Dir() / "no-such-dir" / "x.wav", samples, 2, 48'000, engine::WavFormat::Pcm16), "");
}

TEST(ClipStorage, ShallowSourcesAreKeptAt16BitsExactlyAndDeepOnesOnlyWhenAsked) {
    struct Case {
        const char* file;
        int format;
        int channels;
        bool exactIs16;  // kept at 16 bits with SampleStorage::Exact
        bool libraryIs16;  // kept at 16 bits with SampleStorage::Pcm16
    };
    // The table has three groups: up to 16 bits both modes keep 16-bit integers, 24 and 32-bit
    // integers are reduced only when Pcm16 is asked for, and float and Vorbis sources stay floats
    // even then.
    for (const Case& c : {Case{"s16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, true, true},
                          Case{"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, true, true},
                          Case{"s16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, true, true},
                          Case{"s16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, true, true},
                          Case{"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, false, true},
                          Case{"s24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, false, true},
                          Case{"s32.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_32, 1, false, true},
                          Case{"f32.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, false, false},
                          Case{"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, false, false}}) {
        // The prefix keeps these files apart from those of the LoadFormat tests, which also write
        // a vorbis.ogg.
        const fs::path path = Dir() / (std::string("storage-") + c.file);
        WriteWithSndfile(path, c.format, DeepSignal(3000, c.channels), c.channels, kRate);
        // The yardstick is what libsndfile decodes, not the signal that was written. That makes
        // even Vorbis comparable sample by sample, as the coding loss is the same on both sides.
        const std::vector<float> reference = Decoded(path);
        for (engine::SampleStorage storage : {engine::SampleStorage::Exact, engine::SampleStorage::Pcm16}) {
            const bool library = storage == engine::SampleStorage::Pcm16;
            auto r = engine::LoadAudioClip(path, storage);
            ASSERT_TRUE(r.clip) << c.file << ": " << r.error;
            const bool is16 = r.clip->SharedSamples()->IsPcm16();
            EXPECT_EQ(is16, library ? c.libraryIs16 : c.exactIs16) << c.file << " library " << library;
            // For s16.wav, 3000 stereo frames are 6000 samples: 12,000 bytes at 16 bits against
            // 24,000 as floats.
            EXPECT_EQ(r.clip->SampleBytes(), reference.size() * (is16 ? 2 : 4)) << c.file;
            const std::vector<float> data = r.clip->Data();
            ASSERT_EQ(data.size(), reference.size()) << c.file;
            // A source of 16 bits or fewer reads back bit for bit; a deeper one rounded to 16
            // bits is within half a 16-bit step.
            const float tolerance = is16 && !c.exactIs16 ? 0.5f / 32768 : 0.0f;
            for (std::size_t i = 0; i < data.size(); ++i)
                ASSERT_NEAR(data[i], reference[i], tolerance) << c.file << " library " << library << " at " << i;
        }
    }
}

TEST(ClipStorage, A16BitClipPlaysExactlyAsItsFloatTwin) {
    struct Case {
        int channels;
        float pitch;
        bool loop;
    };
    // Pitches other than 1 make the player read between samples, and the loops read across the
    // clip's end. At pitch 0.61 the 12,000 rendered frames cover 7320 clip frames, so the
    // 5000-frame clip wraps once.
    for (const Case& c : {Case{1, 1.0f, false}, Case{2, 1.0f, false}, Case{2, 1.0f, true}, Case{1, 1.37f, false},
                          Case{2, 0.61f, true}, Case{3, 1.5f, false}}) {
        auto floats = Sine(5000, 17, c.channels, kRate, 0.8);
        auto shorts = Pcm16Copy(*floats);
        ASSERT_TRUE(shorts->SharedSamples()->IsPcm16());
        // The twin is built from the 16-bit clip's data, not from the original floats. Both then
        // hold the same rounded values, and any difference in the output comes from playing and
        // not from rounding.
        auto twin = engine::AudioClip::FromSamples("twin", shorts->Data(), c.channels, kRate);
        std::vector<float> heard[2];
        int k = 0;
        // Each clip gets a fresh Stage, so both renders start from the same state and clock.
        for (const auto& clip : {shorts, twin}) {
            Stage stage(300);
            auto& s = stage.Source(clip);
            s.SetPitch(c.pitch);
            s.SetLoop(c.loop);
            s.Play();
            heard[k++] = stage.Render(12'000);
        }
        // Two silent renders would also be equal, so the comparison only counts if something was
        // heard.
        EXPECT_FALSE(Silent(heard[0]));
        EXPECT_EQ(heard[0], heard[1]) << c.channels << " channels at pitch " << c.pitch;
    }
}

TEST(ClipStorage, WritingIntoA16BitClipMakesItFloatAndThePlayerHearsTheWrite) {
    Stage stage(256);
    auto clip = Pcm16Copy(*Constant(20'000, 0.25f, 2));
    auto& s = stage.Source(clip);
    s.Play();
    // The voice is now at frame 1024 and is playing from the 16-bit block, still short of frame
    // 5000 where the write begins.
    stage.Render(1024);
    const std::vector<float> piece(2 * 4000, 0.125f);
    // The offset counts frames, and the piece holds 4000 stereo frames, so frames 5000 to 8999
    // change. Both 0.25 and 0.125 are exact in either form, which allows tests for equality.
    ASSERT_TRUE(clip->SetData(piece, 5000));
    EXPECT_FALSE(clip->SharedSamples()->IsPcm16());
    // The whole clip changes form, not just the written part: 160,000 bytes where the 16-bit
    // samples took 80,000.
    EXPECT_EQ(clip->SampleBytes(), 20'000u * 2 * 4);
    std::vector<float> frame(2);
    // Two floats ask for one stereo frame. Frame 4999, just before the write, must have come
    // through the change of form unaltered.
    ASSERT_TRUE(clip->GetData(frame, 4999));
    EXPECT_EQ(frame[0], 0.25f);
    ASSERT_TRUE(clip->GetData(frame, 5000));
    EXPECT_EQ(frame[0], 0.125f);
    stage.engine.Update();  // hands the new block to the voice
    const auto out = stage.Render(8000);
    // This render starts at clip frame 1024, so clip frame 5000 is output frame 3976, whose first
    // sample is at index 7952. The frame before it still has the old value.
    EXPECT_EQ(out[2 * (5000 - 1024 - 1)], 0.25f);
    EXPECT_EQ(out[2 * (5000 - 1024)], 0.125f);
}

// Only the name is looked at; none of these files is created.
TEST(ClipStorage, AudioFileNamesAreKnownByTheirExtensionInAnyCase) {
    for (const char* yes : {"a.wav", "B.WAV", "c.aif", "d.AIFF", "Kick_01.flac", "e.ogg", "f.Ogg"})
        EXPECT_TRUE(engine::IsAudioFileName(yes)) << yes;
    // The last extension decides, so ".wav.txt" is out, and so is "wav", which has no dot.
    for (const char* no : {"drumkit.xml", "README", "song.h2song", "notes.txt", "wav", ".wav.txt", "x.raw", "y."})
        EXPECT_FALSE(engine::IsAudioFileName(no)) << no;
}
