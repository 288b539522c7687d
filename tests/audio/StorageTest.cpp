// How clips keep their samples: 16-bit sources as 16-bit integers (half the memory of floats),
// deeper ones rounded to 16 bits where a library asks for it, and both forms playing alike.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>

#include "AudioTestKit.h"

using namespace audiotest;
namespace fs = std::filesystem;

namespace {

fs::path Dir() {
    const fs::path dir = fs::path(QS_TEST_BINARY_DIR) / "storage-fixtures";
    // Succeeds when the folder is already there, so repeated runs write over the same fixtures.
    fs::create_directories(dir);
    return dir;
}

// A sine with a little noise in its low bits, so that 24-bit sources hold more than 16 bits.
std::vector<float> Signal(int frames, int channels) {
    // The noise reaches at most 12 * 1e-6 = 0.000012, less than half a 16-bit step (about
    // 0.000015) but about a hundred 24-bit steps. Each channel has its own phase, so swapped
    // channels would differ, and the peak near 0.7 does not clip.
    std::vector<float> v(static_cast<std::size_t>(frames * channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            v[static_cast<std::size_t>(f * channels + c)] =
                0.7f * static_cast<float>(std::sin(0.031 * f + c)) + 1e-6f * static_cast<float>((f * 7 + c) % 13);
    return v;
}

// Returns nothing because ASSERT_NE needs a void function. A failed open ends only this helper;
// the calling test carries on.
void Write(const fs::path& path, int format, const std::vector<float>& samples, int channels) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    // libsndfile counts in frames here, so the number of samples is divided by the channels.
    sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels)));
    sf_close(f);
}

// What the file decodes to as floats, straight from libsndfile.
std::vector<float> Decoded(const fs::path& path) {
    // libsndfile wants the format field zero when it opens a file for reading. If the open fails,
    // the frame count stays zero and the result is empty.
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<float> out(static_cast<std::size_t>(info.frames * info.channels));
    if (f) sf_readf_float(f, out.data(), info.frames);
    sf_close(f);
    return out;
}

}  // namespace

// Exact keeps 16 bits only where nothing is lost by it, so 24-bit and 32-bit integer sources stay
// floats. Pcm16 rounds those as well, but float and Vorbis files remain floats in both modes.
TEST(ClipStorage, ShallowSourcesAreKeptAt16BitsExactlyAndDeepOnesOnlyWhenAsked) {
    struct Case {
        const char* file;
        int format;
        int channels;
        bool exactIs16;  // kept at 16 bits with SampleStorage::Exact
        bool libraryIs16;  // kept at 16 bits with SampleStorage::Pcm16
    };
    for (const Case& c : {Case{"s16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, true, true},
                          Case{"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, true, true},
                          Case{"s16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, true, true},
                          Case{"s16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, true, true},
                          Case{"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, false, true},
                          Case{"s24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 1, false, true},
                          Case{"s32.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_32, 1, false, true},
                          Case{"f32.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, false, false},
                          Case{"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, false, false}}) {
        const fs::path path = Dir() / c.file;
        Write(path, c.format, Signal(3000, c.channels), c.channels);
        // The reference is the file's own decoding rather than the generated signal, because 8-bit
        // and Vorbis files have already changed the signal when they were written.
        const std::vector<float> reference = Decoded(path);
        for (engine::SampleStorage storage : {engine::SampleStorage::Exact, engine::SampleStorage::Pcm16}) {
            const bool library = storage == engine::SampleStorage::Pcm16;
            auto r = engine::LoadAudioClip(path, storage);
            ASSERT_TRUE(r.clip) << c.file << ": " << r.error;
            const bool is16 = r.clip->SharedSamples()->IsPcm16();
            EXPECT_EQ(is16, library ? c.libraryIs16 : c.exactIs16) << c.file << " library " << library;
            // Two bytes a sample at 16 bits, four as floats: 3000 stereo frames are 6000 samples,
            // so 12,000 or 24,000 bytes.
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

// The cases cover both ways of reading a clip, plain copying at pitch 1 and interpolation at other
// pitches, with and without a loop, and with more channels than are played.
TEST(ClipStorage, A16BitClipPlaysExactlyAsItsFloatTwin) {
    struct Case {
        int channels;
        float pitch;
        bool loop;
    };
    for (const Case& c : {Case{1, 1.0f, false}, Case{2, 1.0f, false}, Case{2, 1.0f, true}, Case{1, 1.37f, false},
                          Case{2, 0.61f, true}, Case{3, 1.5f, false}}) {
        auto floats = Sine(5000, 17, c.channels, kRate, 0.8);
        auto shorts = Pcm16Copy(*floats);
        ASSERT_TRUE(shorts->SharedSamples()->IsPcm16());
        // The twin is built from the samples read back out of the 16-bit clip, not from the
        // original sine. Both then hold the same rounded values, and the outputs can be compared
        // for equality without a tolerance.
        auto twin = engine::AudioClip::FromSamples("twin", shorts->Data(), c.channels, kRate);
        std::vector<float> heard[2];
        int k = 0;
        for (const auto& clip : {shorts, twin}) {
            Stage stage(300);
            auto& s = stage.Source(clip);
            s.SetPitch(c.pitch);
            s.SetLoop(c.loop);
            s.Play();
            // 12,000 frames go past the end of the 5000-frame clip in each case. Even at pitch
            // 0.61 they read 7320 clip frames, so that loop wraps once.
            heard[k++] = stage.Render(12'000);
        }
        // Two silent renders would be equal too, so this makes sure that something was heard.
        EXPECT_FALSE(Silent(heard[0]));
        EXPECT_EQ(heard[0], heard[1]) << c.channels << " channels at pitch " << c.pitch;
    }
}

TEST(ClipStorage, WritingIntoA16BitClipMakesItFloatAndThePlayerHearsTheWrite) {
    Stage stage(256);
    auto clip = Pcm16Copy(*Constant(20'000, 0.25f, 2));
    auto& s = stage.Source(clip);
    s.Play();
    stage.Render(1024);
    const std::vector<float> piece(2 * 4000, 0.125f);
    ASSERT_TRUE(clip->SetData(piece, 5000));
    EXPECT_FALSE(clip->SharedSamples()->IsPcm16());
    // A write to 4000 of the 20,000 frames turns the whole clip into floats: 160,000 bytes where
    // the 16-bit form took 80,000.
    EXPECT_EQ(clip->SampleBytes(), 20'000u * 2 * 4);
    std::vector<float> frame(2);
    ASSERT_TRUE(clip->GetData(frame, 4999));
    EXPECT_EQ(frame[0], 0.25f);
    ASSERT_TRUE(clip->GetData(frame, 5000));
    EXPECT_EQ(frame[0], 0.125f);
    stage.engine.Update();  // hands the new block to the voice
    const auto out = stage.Render(8000);
    // The voice had played 1024 frames before, so output frame i is clip frame 1024 + i. The write
    // begins at clip frame 5000, heard at 3976; the frame before it still has the old value. The
    // hand-over must therefore keep the position.
    EXPECT_EQ(out[2 * (5000 - 1024 - 1)], 0.25f);
    EXPECT_EQ(out[2 * (5000 - 1024)], 0.125f);
}

TEST(ClipStorage, AudioFileNamesAreKnownByTheirExtensionInAnyCase) {
    for (const char* yes : {"a.wav", "B.WAV", "c.aif", "d.AIFF", "Kick_01.flac", "e.ogg", "f.Ogg"})
        EXPECT_TRUE(engine::IsAudioFileName(yes)) << yes;
    // Only what follows the last dot counts, so ".wav.txt" is not audio. A bare "wav" has no
    // extension, and that of "y." is empty.
    for (const char* no : {"drumkit.xml", "README", "song.h2song", "notes.txt", "wav", ".wav.txt", "x.raw", "y."})
        EXPECT_FALSE(engine::IsAudioFileName(no)) << no;
}
