// The recorder and the recording window in the real app, headless: captures of the final mix
// written as recording files, heard sample for sample against the mix itself.
#include <gtest/gtest.h>

#include <fstream>

#include "app/ScriptDriver.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "recording/Record.h"
#include "recording/RecordingFile.h"
#include "recording/Velkor.h"
#include "sequencer/KV_Note.h"
#include "support/AppFixture.h"
#include "support/ReadRecording.h"

using testing_support::AppFixture;
using testing_support::BlockClip;

namespace {

constexpr int kRate = 44'100;
constexpr float kGain = 32767.0f * 0.65f;

class RecorderApp : public AppFixture {
public:
    RecorderApp() = default;
    explicit RecorderApp(const std::filesystem::path& data) : AppFixture(Packs::None, data) {}
    Record& rec() { return *app().GetScreen().rec; }
    Velkor& recorder() { return *app().GetScreen().recorder; }
    std::filesystem::path Recordings() { return recorder().RecordingsFolder(); }

    void Put(const SampleRef& s, int row, int step, float pan = 0) {
        kv().NoteAt(row, step)->Create(*s, 1, pan, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    }
    // Runs frames until the window lists `count` clips (the reload takes a few frames).
    void UntilListed(std::size_t count) {
        for (int k = 0; k < 120 && rec().myClips.size() < count; ++k) Frames(1);
    }
    // The first frame of the reference mix with a value above the silence threshold, scaled.
    std::size_t FirstSoundFrame() {
        const auto& m = Mix();
        for (std::size_t k = 0; k < m.size(); ++k)
            if (std::fabs(m[k] * kGain) > recording::kSilence) return k / 2;
        return m.size() / 2;
    }
};

}  // namespace

TEST(Recorder, AnExportCaptureStartsAtTheFirstOnsetAndMatchesTheMix) {
    RecorderApp f;
    SampleRef blip = f.AddSample(BlockClip("blip", 300, 0.5f), 0);
    for (int j = 0; j < 16; ++j) f.Put(blip, 0, j);
    f.StartRecording();
    f.rec().ListenerStartStop();
    ASSERT_TRUE(f.rec().isRecording);
    EXPECT_EQ(f.rec().info->GetText(), "Audio recording...");
    EXPECT_FALSE(f.rec().micButton->ActiveSelf());
    f.kv().PlayPause();
    f.Seconds(3);
    f.rec().ListenerStopAndName("Take");
    EXPECT_FALSE(f.rec().isRecording);
    EXPECT_EQ(f.rec().info->GetText(), "Done.");
    EXPECT_TRUE(f.rec().micButton->ActiveSelf());
    f.UntilListed(1);

    const testkit::Recording w = testkit::ReadRecording(f.Recordings() / "Take.wav");
    ASSERT_EQ(w.info.channels, 2);
    ASSERT_EQ(w.info.samplerate, kRate);
    ASSERT_EQ(w.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // The leading silence is gone: the first frame is the first onset, and every later step
    // lands exactly 11,025 frames after the one before.
    ASSERT_GT(w.info.frames, 11'025 * 10);
    for (int step = 0; step < 10; ++step) {
        const std::size_t frame = static_cast<std::size_t>(step) * 11'025;
        EXPECT_NE(w.samples[frame * 2], 0) << step;
        if (frame > 0) {
            EXPECT_EQ(w.samples[(frame - 1) * 2], 0) << step;
        }
    }
    // Sample for sample, the file is the mix times 32767 times the gain, from its first sound.
    const auto& mix = f.Mix();
    const std::size_t from = f.FirstSoundFrame() * 2;
    ASSERT_LE(from + w.samples.size(), mix.size());
    for (std::size_t k = 0; k < w.samples.size(); ++k)
        ASSERT_EQ(w.samples[k], recording::ToPcm16(mix[from + k] * kGain)) << k;

    // The window lists the clip and selects it.
    ASSERT_EQ(f.rec().myClips.size(), 1u);
    EXPECT_EQ(f.rec().myClips[0]->Name(), "Take");
    EXPECT_EQ(f.rec().recordDropdown->OptionText(1), "Take");
    EXPECT_EQ(f.rec().recordDropdown->Value(), 1);
    EXPECT_EQ(f.rec().info->GetText(), "Clip loaded.");
    EXPECT_EQ(f.rec().currentAsrc->Clip(), f.rec().myClips[0]);
}

TEST(Recorder, TheLeadingSilenceEndsAtTheFrameOfTheFirstSoundOfEitherSignOrSide) {
    struct Case {
        float value, pan;
    };
    // A negative first value and a sound that starts on the right only both end the silence;
    // the cut falls before the whole frame, so left stays left.
    for (const Case& c : {Case{-0.5f, 0}, Case{0.5f, 1}, Case{-0.25f, 1}}) {
        RecorderApp f;
        f.Put(f.AddSample(BlockClip("blip", 300, c.value), 0), 0, 0, c.pan);
        f.StartRecording();
        f.rec().ListenerStartStop();
        f.kv().PlayPause();
        f.Seconds(1);
        f.rec().ListenerStopAndName("Cut");
        const testkit::Recording w = testkit::ReadRecording(f.Recordings() / "Cut.wav");
        ASSERT_GE(w.samples.size(), 2u) << c.value << " " << c.pan;
        const std::size_t from = f.FirstSoundFrame() * 2;
        EXPECT_EQ(w.samples[0], recording::ToPcm16(f.Mix()[from] * kGain)) << c.value << " " << c.pan;
        EXPECT_EQ(w.samples[1], recording::ToPcm16(f.Mix()[from + 1] * kGain)) << c.value << " " << c.pan;
        EXPECT_NE(w.samples[1], 0);
        if (c.pan == 1) {
            EXPECT_EQ(w.samples[0], 0);
        }
    }
}

TEST(Recorder, TheCaptureButtonStopsTheTransportAndNamesFreely) {
    RecorderApp f;
    f.Put(f.AddSample(BlockClip("blip", 300, 0.5f), 0), 0, 0);
    std::size_t listed = 0;
    for (const char* expected : {"Audio Recording", "Audio Recording (1)", "Audio Recording (2)"}) {
        f.kv().PlayPause();
        f.rec().ListenerStartStop();
        f.Seconds(0.5);
        f.rec().ListenerStartStop();
        EXPECT_FALSE(f.kv().running);
        EXPECT_TRUE(std::filesystem::exists(f.Recordings() / (std::string(expected) + ".wav"))) << expected;
        f.UntilListed(++listed);
    }
    // Without the leading-silence cut the capture keeps its start: 0.4 s before the first step.
    const testkit::Recording w = testkit::ReadRecording(f.Recordings() / "Audio Recording.wav");
    ASSERT_GT(w.samples.size(), 2u * 17'000);
    EXPECT_EQ(w.samples[0], 0);
    EXPECT_EQ(f.rec().recordNum, 3);
    EXPECT_EQ(f.rec().recordDropdown->OptionCount(), 4);
}

TEST(Recorder, ARefusedStartLeavesTheWindowIdle) {
    RecorderApp f;
    ASSERT_TRUE(f.recorder().StartAudioListenerRecording());
    f.rec().info->SetText("before");
    f.rec().ListenerStartStop();
    EXPECT_FALSE(f.rec().isRecording);
    EXPECT_EQ(f.rec().info->GetText(), "before");
    EXPECT_TRUE(f.rec().micButton->ActiveSelf());
    EXPECT_TRUE(f.rec().playButton->ActiveSelf());
    // The stop of the export does nothing while the window records nothing.
    f.rec().ListenerStopAndName("Nothing");
    EXPECT_FALSE(std::filesystem::exists(f.Recordings() / "Nothing.wav"));
    // A microphone recording may run beside the capture; a second one is refused.
    engine::Microphone mic(engine::MakeFeedCapture(f.audio(), {}, 0, "Test mic"));
    f.app().GetRuntime().SetService<engine::Microphone>(&mic);
    EXPECT_TRUE(f.recorder().StartMicRecording(5));
    EXPECT_FALSE(f.recorder().StartMicRecording(5));
    // A stop without a name changes nothing; the capture goes on and is saved later.
    EXPECT_FALSE(f.recorder().StopAudioListenerRecording("", nullptr, nullptr));
    EXPECT_TRUE(f.recorder().audioListenerActive);
    f.Seconds(0.1);
    EXPECT_TRUE(f.recorder().StopAudioListenerRecording("Later", nullptr, nullptr));
    EXPECT_TRUE(std::filesystem::exists(f.Recordings() / "Later.wav"));
    // A name that would leave the folder is refused, and the recorder is idle again.
    EXPECT_TRUE(f.recorder().StartAudioListenerRecording());
    EXPECT_FALSE(f.recorder().StopAudioListenerRecording("../Outside", nullptr, nullptr));
    EXPECT_FALSE(f.recorder().audioListenerActive);
    EXPECT_FALSE(std::filesystem::exists(f.Recordings().parent_path() / "Outside.wav"));
    f.app().GetRuntime().SetService<engine::Microphone>(nullptr);
}

TEST(Recorder, SilenceIsJudgedByMagnitude) {
    RecorderApp f;
    f.Frames(2);
    EXPECT_TRUE(f.recorder().ThereIsSilence());
    // A sound of only negative values is sound.
    f.Put(f.AddSample(BlockClip("low", kRate, -0.5f), 0), 0, 0);
    f.kv().PlayPause();
    f.Seconds(0.6);
    EXPECT_FALSE(f.recorder().ThereIsSilence());
}

TEST(Recorder, AMicrophoneRecordingIsWrittenMonoAtTheMicrophonesRate) {
    RecorderApp f;
    std::vector<float> voice(16'000);
    for (std::size_t k = 0; k < voice.size(); ++k) voice[k] = 0.5f * std::sin(static_cast<float>(k) * 0.05f);
    engine::Microphone mic(engine::MakeFeedCapture(f.audio(), voice, 16'000, "Test mic"));
    f.app().GetRuntime().SetService<engine::Microphone>(&mic);
    f.rec().MicStartStop();
    ASSERT_TRUE(f.rec().isRecording);
    EXPECT_EQ(f.rec().info->GetText(), "Mic recording...");
    EXPECT_FALSE(f.rec().recordButton->ActiveSelf());
    // The output capture's button is hidden; its operation leaves the microphone alone.
    f.rec().ListenerStartStop();
    EXPECT_TRUE(f.rec().isRecording);
    f.Seconds(1.5);
    EXPECT_EQ(Record::TimeText(f.rec().MicTime()), "0:02");
    f.rec().MicStartStop();
    f.UntilListed(1);
    f.app().GetRuntime().SetService<engine::Microphone>(nullptr);

    const testkit::Recording w = testkit::ReadRecording(f.Recordings() / "Mic Recording.wav");
    ASSERT_EQ(w.info.channels, 1);
    EXPECT_EQ(w.info.samplerate, 16'000);
    ASSERT_GE(w.samples.size(), voice.size());
    for (std::size_t k = 0; k < voice.size(); ++k) ASSERT_EQ(w.samples[k], recording::ToPcm16(voice[k] * kGain)) << k;
    EXPECT_EQ(f.rec().myClips.size(), 1u);
    EXPECT_EQ(f.rec().myClips[0]->Name(), "Mic Recording");
}

TEST(Recorder, AnExportedClipKeepsItsChannelsAndRateAndIsNotScaledByTheGain) {
    RecorderApp f;
    std::vector<float> six(6 * 10);
    for (std::size_t k = 0; k < six.size(); ++k) six[k] = static_cast<float>(k % 6) * 0.1f;
    auto clip = engine::AudioClip::FromSamples("six", six, 6, 22'050);
    ASSERT_TRUE(f.recorder().ExportClip("Six", clip, nullptr, nullptr));
    const testkit::Recording w = testkit::ReadRecording(f.Recordings() / "Six.wav");
    EXPECT_EQ(w.info.channels, 6);
    EXPECT_EQ(w.info.samplerate, 22'050);
    ASSERT_EQ(w.samples.size(), six.size());
    for (std::size_t k = 0; k < six.size(); ++k) EXPECT_EQ(w.samples[k], recording::ToPcm16(six[k] * 32767.0f)) << k;
}

TEST(RecordWindow, TimeTextsRoundTheSecondsToTwoDigits) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "0:00"}, Case{130.4, "2:10"}, Case{119.7, "2:00"}, Case{59.5, "1:00"}, Case{-3, "0:00"}, Case{59.4, "0:59"}, Case{605, "10:05"}})
        EXPECT_EQ(Record::TimeText(c.seconds), c.text) << c.seconds;
}

TEST(Recorder, AFailedSaveSaysSoAndTheNextTakeIsStillListedAndChosen) {
    RecorderApp f;
    // "Recordings" is a file: nothing can be written into it.
    std::filesystem::remove_all(f.Recordings());
    std::ofstream(f.Recordings()) << "in the way";
    f.rec().ListenerStartStop();
    f.Seconds(0.2);
    f.rec().ListenerStartStop();
    EXPECT_FALSE(f.rec().isRecording);
    EXPECT_EQ(f.rec().info->GetText(), "Cannot save the recording (see the log).");
    EXPECT_FALSE(f.recorder().audioListenerActive);

    std::filesystem::remove(f.Recordings());
    f.rec().ListenerStartStop();
    f.Seconds(0.2);
    f.rec().ListenerStartStop();
    f.UntilListed(1);
    ASSERT_EQ(f.rec().myClips.size(), 1u);
    EXPECT_EQ(f.rec().recordDropdown->Value(), 1);
    EXPECT_EQ(f.rec().currentAsrc->Clip(), f.rec().myClips[0]);
}

TEST(RecordWindow, TheWindowsButtonsRecordTheMixFromTheScreen) {
    RecorderApp f;
    f.Put(f.AddSample(BlockClip("blip", 300, 0.5f), 0), 0, 0);
    f.kv().PlayPause();
    ScriptDriver driver(f.app());
    // The window starts hidden below the screen; the transport bar's button shows it.
    ASSERT_EQ(driver.RunText("tap \"Dock Record\"\nwait 1\ntap \"Record Output\"\nwait 1\n"
                             "tap \"Record Output\"\nwait 0.5\n"),
              0);
    EXPECT_TRUE(std::filesystem::exists(f.Recordings() / "Audio Recording.wav"));
    EXPECT_FALSE(f.kv().running);
    EXPECT_EQ(f.rec().recordDropdown->OptionText(1), "Audio Recording");
    EXPECT_EQ(f.gc().activeWindow, "Record");
}

TEST(RecordWindow, WithoutAMicrophoneRecordMicSaysSoAndSavesNothing) {
    // A headless run without `--mic` has no microphone, as a machine without one.
    RecorderApp f;
    ScriptDriver driver(f.app());
    ASSERT_EQ(driver.RunText("tap \"Dock Record\"\nwait 1\ntap \"Record Mic\"\nwait 1\n"), 0);
    EXPECT_FALSE(f.rec().isRecording);
    EXPECT_EQ(f.rec().info->GetText(), "No microphone found");
    EXPECT_EQ(f.gc().statusText, "No microphone found");
    EXPECT_TRUE(f.gc().statusIsError);
    f.rec().MicStartStop();  // a second tap: still nothing to record from
    EXPECT_FALSE(f.rec().isRecording);
    EXPECT_TRUE(std::filesystem::is_empty(f.Recordings()));
}

TEST(Recorder, QuittingFinishesAnOpenTakeUnderItsNameWithACorrectHeaderAndNoTemporary) {
    struct Case {
        const char* what;
        const char* file;
    };
    for (const Case& c : {Case{"capture", "Audio Recording"}, Case{"export", "Kovra120"}, Case{"mic", "Mic Recording"}}) {
        const std::filesystem::path data = testing_support::FreshDataFolder();
        std::vector<float> voice(44'100, 0.25f);
        {
            auto f = std::make_unique<RecorderApp>(data);
            engine::Microphone mic(engine::MakeFeedCapture(f->audio(), voice, 44'100, "Test mic"));
            f->app().GetRuntime().SetService<engine::Microphone>(&mic);
            f->Put(f->AddSample(BlockClip("blip", 300, 0.5f), 0), 0, 0);
            const std::string what = c.what;
            if (what == "capture") {
                f->kv().PlayPause();
                f->rec().ListenerStartStop();
            }
            if (what == "export") f->kv().Export(false);
            if (what == "mic") f->rec().MicStartStop();
            f->Seconds(2);
            ASSERT_TRUE(f->rec().isRecording) << c.what;
            // The app quits with the take open (the microphone outlives it, as the app's does).
            f.reset();
        }
        const std::filesystem::path file = data / "Recordings" / (std::string(c.file) + ".wav");
        const testkit::Recording w = testkit::ReadRecording(file);
        ASSERT_GT(w.info.frames, 0) << c.what;
        const std::uintmax_t frameBytes = 2u * static_cast<std::uintmax_t>(w.info.channels);
        EXPECT_EQ(std::filesystem::file_size(file), 44 + static_cast<std::uintmax_t>(w.info.frames) * frameBytes) << c.what;
        EXPECT_NE(std::count_if(w.samples.begin(), w.samples.end(), [](short v) { return v != 0; }), 0) << c.what;
        for (const auto& entry : std::filesystem::directory_iterator(data / "Recordings"))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}

TEST(RecordWindow, NoFreeNameIsTheAutotuneScreensOwnFile) {
    RecorderApp f;
    struct Case {
        std::vector<std::string> onDisk;
        std::string input, free;
    };
    const std::vector<Case> cases = {
        {{}, "Autotune", "Autotune (1)"},
        {{}, "autoTUNE", "autoTUNE (1)"},  // the same file where letter case is ignored
        {{"Autotune"}, "Autotune", "Autotune (1)"},
        {{"Autotune (1)"}, "Autotune", "Autotune (2)"},
        {{}, "Autotune (1)", "Autotune (1)"},
        {{}, "Autotune Take", "Autotune Take"},
        {{"Mic Recording"}, "Mic Recording", "Mic Recording (1)"},
    };
    std::filesystem::create_directories(f.Recordings());
    for (const Case& c : cases) {
        for (const auto& e : std::filesystem::directory_iterator(f.Recordings())) std::filesystem::remove(e.path());
        for (const std::string& name : c.onDisk) std::ofstream(f.Recordings() / (name + ".wav")) << "x";
        EXPECT_EQ(Record::CheckFileName(c.input), c.free) << c.input << " with " << c.onDisk.size() << " on disk";
    }
    for (const auto& e : std::filesystem::directory_iterator(f.Recordings())) std::filesystem::remove(e.path());

    // A song export named "Autotune" is saved beside the autotune screen's file, not as it.
    SampleRef blip = f.AddSample(BlockClip("blip", 300, 0.5f), 0);
    for (int j = 0; j < 16; j += 4) f.Put(blip, 0, j);
    f.rec().ListenerStartStop();
    ASSERT_TRUE(f.rec().isRecording);
    f.kv().PlayPause();
    f.Seconds(1);
    f.rec().ListenerStopAndName("Autotune");
    f.UntilListed(1);
    EXPECT_TRUE(std::filesystem::exists(f.Recordings() / "Autotune (1).wav"));
    EXPECT_FALSE(std::filesystem::exists(f.Recordings() / "Autotune.wav"));
    ASSERT_EQ(f.rec().myClips.size(), 1u);
    EXPECT_EQ(f.rec().myClips[0]->Name(), "Autotune (1)");
}
