// The app's audio wiring in headless runs: the offline device follows the virtual clock, the
// script's recording writes the final mix, and `--mic FILE.wav` feeds the microphone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace fs = std::filesystem;

namespace {

// Wipes whatever an earlier run left, so a check that a file exists, or doesn't, speaks only of
// the current test. Asking for the same name twice empties the first folder, so tests that need
// separate files use separate names.
fs::path Scratch(const std::string& name) {
    const fs::path dir = fs::path(QS_TEST_BINARY_DIR) / "app-audio" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The data folder lies inside the test's scratch folder, so settings and sample packs come only
// from what the test puts there.
AppOptions Headless(const fs::path& dir) {
    AppOptions o;
    o.headless = true;
    o.dataDir = dir / "data";
    return o;
}

}  // namespace

TEST(AppAudio, EachVirtualFrameRendersExactlyTheSamplesItAdvanced) {
    App app(Headless(Scratch("frames")));
    auto* engine = app.GetRuntime().Service<engine::AudioEngine>();
    ASSERT_NE(engine, nullptr);
    app.RunFrames(1);  // the first frame runs at time 0
    EXPECT_EQ(engine->FramesRendered(), 0);
    app.RunFrames(7);
    // At 60 virtual frames a second, each one that advances the clock renders 44,100 / 60 = 735
    // sample frames. Eight frames have run, but the first advanced nothing, so seven count: 5,145.
    EXPECT_EQ(engine->FramesRendered(), 7 * 735);
    EXPECT_DOUBLE_EQ(engine->Time(), app.GetRuntime().Time());
}

TEST(AppAudio, RecordWritesTheFinalMixOfTheScreen) {
    const fs::path dir = Scratch("record");
    App app(Headless(dir));
    auto& rt = app.GetRuntime();
    auto* engine = rt.Service<engine::AudioEngine>();
    app.RunFrames(1);
    std::vector<float> tone(2 * 10'000);
    // The values climb from 0 to 0.099 and repeat every 100 samples. They stay far below the
    // master limiter's knee, so the mix can be compared for exact equality. Left takes the even
    // steps and right the odd ones, so swapped channels would fail too.
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.001f * static_cast<float>(i % 100);
    auto& source = rt.CreateObject("Tone").AddComponent<engine::AudioSource>();
    source.SetClip(engine::AudioClip::FromSamples("tone", tone, 2, 44'100));
    const fs::path file = dir / "mix.wav";
    // The empty string means success and anything else is the error text; StopRecording and the
    // WAV writer follow the same rule.
    ASSERT_EQ(app.StartRecording(file.string()), "");
    EXPECT_NE(app.StartRecording(file.string()), "");  // one recording at a time
    // Recording began at this same engine time, so 0.1 s ahead puts the tone 4,410 frames into the
    // file.
    source.PlayScheduled(engine->Time() + 0.1);
    app.RunFrames(60);  // one second
    ASSERT_EQ(app.StopRecording(), "");
    EXPECT_NE(app.StopRecording(), "");

    auto loaded = engine::LoadAudioClip(file);
    ASSERT_TRUE(loaded.clip) << loaded.error;
    EXPECT_EQ(loaded.clip->Channels(), 2);
    EXPECT_EQ(loaded.clip->Rate(), 44'100);
    // 60 frames of 735 samples each. The frame at time 0 ran before the recording started, so all
    // 60 advance the clock.
    EXPECT_EQ(loaded.clip->Frames(), 44'100);
    const auto mix = loaded.clip->Data();
    // 0.1 s of silence, then the tone as it was.
    const std::size_t onset = 2 * 4'410;
    // Data is interleaved, so frame 4,410 starts at index 8,820. The first loop checks that
    // nothing sounds early, the second that gain, order and channels are untouched.
    for (std::size_t i = 0; i < onset; ++i) ASSERT_EQ(mix[i], 0.0f) << i;
    for (std::size_t i = 0; i < tone.size(); ++i) ASSERT_EQ(mix[onset + i], tone[i]) << i;
}

TEST(AppAudio, MicFeedPlaysTheFileIntoTheMicrophone) {
    const fs::path dir = Scratch("mic");
    std::vector<float> voice(24'000);
    // A square wave: 40 samples of 0, then 40 of 0.25. Because it changes over time, a feed that
    // started late or skipped samples would not match.
    for (std::size_t i = 0; i < voice.size(); ++i) voice[i] = 0.25f * static_cast<float>((i / 40) % 2);
    // Float32 keeps the values exact, and recording below at the file's own 48,000 Hz leaves no
    // rate conversion to alter them.
    ASSERT_EQ(engine::WriteWavFile(dir / "voice.wav", voice, 1, 48'000, engine::WavFormat::Float32), "");
    AppOptions options = Headless(dir);
    options.micFeed = dir / "voice.wav";
    App app(options);
    auto* mic = app.GetRuntime().Service<engine::Microphone>();
    ASSERT_NE(mic, nullptr);
    EXPECT_EQ(mic->Caps("").maxRate, 48'000);
    auto clip = mic->Start("", false, 10, 48'000);
    ASSERT_TRUE(clip);
    // Thirty of the 31 frames advance the clock, giving 0.5 s * 48,000 = 24,000 samples, exactly
    // the length of the voice file.
    app.RunFrames(31);  // half a second after the first frame
    EXPECT_EQ(mic->Position(""), 24'000);
    auto data = clip->Data();
    // Only the recorded part is compared; the rest of the take is cut off.
    data.resize(voice.size());
    EXPECT_EQ(data, voice);
}

TEST(AppAudio, WithoutAFeedAHeadlessRunHasNoMicrophone) {
    // As a machine without one: nothing to record from, rather than a silent take.
    App app(Headless(Scratch("silent")));
    auto* mic = app.GetRuntime().Service<engine::Microphone>();
    // The service is present even without a device, so callers learn of the absence from the empty
    // device list and the null clip.
    ASSERT_NE(mic, nullptr);
    EXPECT_TRUE(mic->Devices().empty());
    EXPECT_EQ(mic->Start("", false, 1, 44'100), nullptr);
    app.RunFrames(11);
    EXPECT_EQ(mic->Position(""), 0);
}

TEST(AppAudio, AScriptRecordsTheMixFromRecordToStoprecord) {
    const fs::path dir = Scratch("script");
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the child process reads it.
    std::ofstream(dir / "run.txt") << "wait 0.25\nrecord " << (dir / "out.wav").string()
                                   << "\nwait 0.5\nstoprecord\nquit\n";
    // SDL's dummy drivers let the child process run on a machine with no sound card or display.
    const std::string command = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ") + QS_APP_EXE +
                                " --headless --data " + (dir / "data").string() + " --script " +
                                (dir / "run.txt").string() + " > " + (dir / "stdout.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto loaded = engine::LoadAudioClip(dir / "out.wav");
    ASSERT_TRUE(loaded.clip) << loaded.error;
    // Only the wait between record and stoprecord counts: 0.5 s * 44,100 = 22,050. The 0.25 s
    // before it is not in the file.
    EXPECT_EQ(loaded.clip->Frames(), 22'050);
    EXPECT_EQ(loaded.clip->Channels(), 2);
}

TEST(AppAudio, ARecordIntoAMissingFolderFailsAtOnce) {
    const fs::path dir = Scratch("record-missing");
    App app(Headless(dir));
    app.RunFrames(1);
    // The error must come from the start call, before anything is played, and the missing folder
    // must not be created along the way.
    EXPECT_NE(app.StartRecording((dir / "no such folder" / "mix.wav").string()), "");
    EXPECT_NE(app.StopRecording(), "");  // nothing was started
    EXPECT_FALSE(fs::exists(dir / "no such folder"));
}

TEST(AppAudio, ARecordingStreamsToItsFolderAndAppearsOnlyWhenFinished) {
    const fs::path dir = Scratch("record-stream");
    App app(Headless(dir));
    app.RunFrames(1);
    ASSERT_EQ(app.StartRecording((dir / "mix.wav").string()), "");
    app.RunFrames(30);
    EXPECT_FALSE(fs::exists(dir / "mix.wav"));
    // The samples so far are already in the temporary file beside it, not in memory.
    std::uintmax_t written = 0;
    // Only the start of the temporary name is relied on; rfind with position 0 matches nothing but
    // a prefix. If no such file exists, written stays 0 and the size check fails.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("mix.wav.", 0) == 0) written = e.file_size();
    // Thirty frames were rendered, but 29 are enough, which allows for a last frame not yet
    // written out. That is 29 * 735 * 2 * 4 = 170,520 bytes.
    EXPECT_GE(written, 29u * 735u * 2u * sizeof(float));
    ASSERT_EQ(app.StopRecording(), "");
    auto loaded = engine::LoadAudioClip(dir / "mix.wav");
    ASSERT_TRUE(loaded.clip) << loaded.error;
    EXPECT_EQ(loaded.clip->Frames(), 30 * 735);
}

TEST(AppAudio, AnOverflowedCaptureRingMakesTheRecordingFail) {
    const fs::path dir = Scratch("record-overflow");
    App app(Headless(dir));
    app.RunFrames(1);
    ASSERT_EQ(app.StartRecording((dir / "mix.wav").string()), "");
    // Eight seconds rendered with no frame in between to drain the four-second ring.
    engine::OfflineAudioDevice stall(*app.GetRuntime().Service<engine::AudioEngine>());
    // A second device drives the same engine directly, so 352,800 frames pass through the mix
    // without the app running a frame.
    stall.Render(8 * 44'100, {});
    const std::string error = app.StopRecording();
    // The loss is reported when the recording stops, so a take with a gap never passes for a good
    // one.
    EXPECT_NE(error.find("lost"), std::string::npos) << error;
}

TEST(AppAudio, ARecordingStillRunningAtTheScriptsEndIsWritten) {
    // The script ends once by simply running out and once through quit; both must finish the file.
    // Scratch empties the folder on each pass, so the second cannot load the first one's
    // recording.
    for (const char* ending : {"", "quit\n"}) {
        const fs::path dir = Scratch("script-end");
        std::ofstream(dir / "run.txt") << "wait 0.25\nrecord " << (dir / "out.wav").string() << "\nwait 0.5\n" << ending;
        const std::string command = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ") + QS_APP_EXE +
                                    " --headless --data " + (dir / "data").string() + " --script " +
                                    (dir / "run.txt").string() + " > " + (dir / "stdout.txt").string() + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << ending;
        auto loaded = engine::LoadAudioClip(dir / "out.wav");
        ASSERT_TRUE(loaded.clip) << loaded.error;
        EXPECT_EQ(loaded.clip->Frames(), 22'050);
    }
}

TEST(AppAudio, AUserSampleLongerThanTheSettingIsSkippedWithOneLogLine) {
    const fs::path dir = Scratch("long-sample");
    const fs::path pack = dir / "data" / "Sample Packs" / "Mine";
    fs::create_directories(pack);
    // This sample lasts 3 s and the next one 1 s, on either side of the 2 s limit set below.
    ASSERT_EQ(engine::WriteWavFile(pack / "long_k.wav", std::vector<float>(8000 * 3), 1, 8000, engine::WavFormat::Pcm16), "");
    ASSERT_EQ(engine::WriteWavFile(pack / "short_k.wav", std::vector<float>(8000), 1, 8000, engine::WavFormat::Pcm16), "");
    // The setting must be in the file before the App is built, since the app takes its limit from
    // there.
    engine::Settings(dir / "data" / "settings.txt").SetInt("maxSampleSeconds", 2);
    // Capturing starts before the App exists and is read after it is gone, so start-up and
    // shutdown lines are both included.
    engine::LogCapture log;
    {
        App app(Headless(dir));
        app.RunFrames(60 * 5);  // past the start-up sequence that loads the user packs
    }
    // The limit belongs to the whole process and outlives the App, so it is put back for the tests
    // that follow.
    engine::SetMaxSampleSeconds(engine::kDefaultMaxSampleSeconds);
    int refusals = 0, shortOnes = 0;
    for (const auto& line : log.Lines()) {
        // Each comparison adds 1 for a line that names the file. Exactly one refusal is expected,
        // so a line repeated on every load attempt would fail.
        refusals += line.text.find("long_k.wav") != std::string::npos;
        shortOnes += line.text.find("short_k.wav") != std::string::npos;
    }
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(shortOnes, 0);
    EXPECT_TRUE(log.ContainsPart("longer than the limit of 2 seconds"));
}
