// The autotune screen in the real app, headless: a sung take from the microphone is saved as
// "Autotune", loops through the corrector, and its export, measured by the app's own tracker,
// lies on the notes of the chosen key; the export is shared and the take restored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Runtime.h"
#include "engine/dsp/PitchTracker.h"
#include "engine/platform/Share.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "recording/AutotuneRecord.h"
#include "recording/RecordingFile.h"
#include "recording/Template.h"
#include "recording/Velkor.h"
#include "recording/WaveFormDraw.h"
#include "sequencer/KV_Note.h"
#include "support/AppFixture.h"
#include "support/ReadRecording.h"
#include "support/Tones.h"

using testing_support::AppFixture;
using testing_support::HarmonicTone;
using testing_support::HzOf;
using testing_support::NoteOf;

namespace {

// A microphone that plays `voice` as the engine renders, for as long as the test runs.
class TestMic {
public:
    TestMic(AppFixture& f, std::vector<float> voice, int rate)
        : rt_(f.app().GetRuntime()), mic_(engine::MakeFeedCapture(f.audio(), std::move(voice), rate, "Test mic")) {
        rt_.SetService<engine::Microphone>(&mic_);
    }
    ~TestMic() { rt_.SetService<engine::Microphone>(nullptr); }
    engine::Microphone& mic() { return mic_; }

private:
    engine::Runtime& rt_;
    engine::Microphone mic_;
};

class AutotuneApp : public AppFixture {
public:
    AutotuneRecord& at() { return *app().GetScreen().autotuneScreen; }
    Velkor& recorder() { return *app().GetScreen().recorder; }
    std::filesystem::path TakeFile() { return recorder().RecordingsFolder() / "Autotune.wav"; }
    std::string Info() { return at().info->GetText(); }

    void CMajor() {
        Template& t = *app().GetScreen().autotune;
        t.fx.autoKey->SetValue(1);    // C
        t.fx.autoScale->SetValue(1);  // major
    }
    // Records `seconds` of the microphone as the take and runs until it loops.
    void RecordTake(double seconds) {
        at().MicStartStop();
        ASSERT_TRUE(at().isRecording);
        Seconds(seconds);
        at().MicStartStop();
        ASSERT_FALSE(at().isRecording);
        for (int k = 0; k < 240 && !at().isplaying; ++k) Frames(1);
        ASSERT_TRUE(at().isplaying) << "the take never looped";
    }
    // Runs until a replaced take has been reloaded and loops again.
    void UntilLooping() {
        for (int k = 0; k < 240 && Info() != "Looping playback..."; ++k) Frames(1);
        ASSERT_EQ(Info(), "Looping playback...");
    }
    // Presses "Share" and runs until the export has been shared (or a minute has passed).
    void ExportAndShare() {
        const std::size_t before = engine::SharedItems().size();
        at().ShareButton();
        for (int k = 0; k < 3600 && at().ExportRunning(); ++k) Frames(1);
        ASSERT_FALSE(at().ExportRunning()) << "the export never ended";
        ASSERT_EQ(engine::SharedItems().size(), before + 1);
    }
};

// Sung notes off the key by up to half a semitone, each held 0.9 s with a slight vibrato and
// joined by glides of 80 ms, at the output rate.
std::vector<float> SungPhrase(int rate, double& seconds) {
    const std::vector<double> sung = {57.3, 59.6, 61.2, 64.4, 66.5, 62.7, 60.2, 58.4};
    constexpr double kHold = 0.9, kGlide = 0.08;
    auto contour = [&](double time) {
        const double segment = kHold + kGlide;
        const std::size_t k = std::min(static_cast<std::size_t>(time / segment), sung.size() - 1);
        const double into = time - static_cast<double>(k) * segment;
        double note = sung[k];
        if (into > kHold && k + 1 < sung.size()) note += (sung[k + 1] - sung[k]) * (into - kHold) / kGlide;
        note += 0.05 * std::sin(2 * 3.141592653589793 * 5 * time);
        return HzOf(note);
    };
    seconds = static_cast<double>(sung.size()) * (kHold + kGlide);
    return HarmonicTone(contour, seconds, rate, 0.3f, 8, 0.003f);
}

double CentsOffCMajor(double x) {
    double best = 1e9;
    for (int octave = 0; octave < 11; ++octave)
        for (int step : {0, 2, 4, 5, 7, 9, 11}) best = std::min(best, std::fabs(x - (12 * octave + step)) * 100);
    return best;
}

struct KeyShare {
    int voiced = 0;
    int inKey = 0;
};

// The left channel of a recording file, measured record by record by the app's tracker.
KeyShare MeasureInCMajor(const std::filesystem::path& file, int rate) {
    const testkit::Recording w = testkit::ReadRecording(file);
    EXPECT_EQ(w.info.channels, 2);
    EXPECT_EQ(w.info.samplerate, rate);
    std::vector<float> left(w.samples.size() / 2);
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = static_cast<float>(w.samples[2 * i]) / 32768.0f;
    engine::PitchTrackerSettings keep;
    keep.recordPitchRecords = true;
    engine::PitchTracker tracker(keep);
    tracker.SetSampleRate(rate);
    tracker.ProcessBuffer(left.data(), left.size());
    KeyShare share;
    for (const engine::PitchRecord& r : tracker.PitchRecords()) {
        if (r.Pitch <= 0) continue;
        ++share.voiced;
        if (CentsOffCMajor(NoteOf(r.Pitch)) <= 15) ++share.inKey;
    }
    return share;
}

}  // namespace

TEST(AutotuneScreen, AnExportedTakeLiesInTheKeyIsSharedAndASecondExportCorrectsTheTakeAgain) {
    AutotuneApp f;
    f.CMajor();
    const int rate = f.audio().OutputRate();
    double seconds = 0;
    TestMic mic(f, SungPhrase(rate, seconds), rate);
    engine::ClearSharedItems();
    f.RecordTake(seconds);
    EXPECT_EQ(f.Info(), "Looping playback...");
    EXPECT_TRUE(f.at().shareButton->ActiveSelf());
    EXPECT_EQ(f.at().tracklength, std::floor(seconds));  // whole seconds
    const std::shared_ptr<engine::AudioClip> take = f.at().currentAsrc->Clip();
    ASSERT_TRUE(take);
    EXPECT_EQ(take->Name(), "Autotune");
    EXPECT_EQ(take->Channels(), 1);
    // The view's sliders run over the take's values, the crop end at the far end.
    EXPECT_EQ(f.at().rightcropSli->PreciseMaxValue(), static_cast<double>(take->Frames()));
    EXPECT_EQ(f.at().rightcropSli->PreciseValue(), static_cast<double>(take->Frames()));
    // The view draws the take: frames x channels / resolution columns, shown on its image.
    ASSERT_TRUE(f.at().wfDraw);
    ASSERT_TRUE(f.at().wfDraw->texture);
    EXPECT_EQ(f.at().wfDraw->resolution, rate / WaveFormDraw::kPointsPerSecond);
    EXPECT_EQ(f.at().wfDraw->texture->Width(), take->Frames() * take->Channels() / f.at().wfDraw->resolution);
    EXPECT_EQ(f.at().wfDraw->texture->Height(), waveform::kRows);
    const engine::Image* view = f.at().wfDraw->GetObject().GetComponent<engine::Image>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetObject().Name(), "Autotune Waveform");
    ASSERT_TRUE(view->GetPicture());
    EXPECT_EQ(view->GetPicture()->GetTexture(), f.at().wfDraw->texture);

    for (int round = 1; round <= 2; ++round) {
        ASSERT_NO_FATAL_FAILURE(f.ExportAndShare()) << round;
        const KeyShare share = MeasureInCMajor(f.TakeFile(), rate);
        ASSERT_GT(share.voiced, 150) << round;
        EXPECT_GE(share.inKey, 0.9 * share.voiced)
            << round << ": " << share.inKey << " of " << share.voiced << " voiced records in C major";
        const engine::SharedItem item = engine::SharedItems().back();
        EXPECT_EQ(item.request.file, f.TakeFile()) << round;
        EXPECT_EQ(item.request.mimeType, "audio/wav") << round;
        EXPECT_EQ(item.request.text, "Made with Quorlan Sorvane") << round;
        EXPECT_EQ(f.Info(), "Share WAV") << round;
        EXPECT_EQ(f.at().time->GetText(), "") << round;
        EXPECT_FALSE(f.at().popUp->ActiveSelf()) << round;
        // The take in memory is back on the source, looping again, so the next export plays
        // the take (not the file just written over it) through the corrector.
        EXPECT_EQ(f.at().currentAsrc->Clip(), take) << round;
        EXPECT_TRUE(f.at().currentAsrc->Loop()) << round;
    }
    EXPECT_EQ(engine::SharedItems().size(), 2u);
}

TEST(AutotuneScreen, TwoTapsOnRecordWithinHalfASecondActOnce) {
    AutotuneApp f;
    TestMic mic(f, std::vector<float>(44'100 * 5, 0.2f), f.audio().OutputRate());
    f.at().MicStartStop();
    ASSERT_TRUE(f.at().isRecording);
    EXPECT_EQ(f.at().micRecordButton->GetComponentInChildren<engine::Text>()->GetText(), "Stop");
    EXPECT_FALSE(f.at().playRecordingButton->ActiveSelf());
    f.Seconds(0.4);
    f.at().MicStartStop();  // inside the lock: ignored
    EXPECT_TRUE(f.at().isRecording);
    EXPECT_TRUE(f.recorder().micActive);
    f.Seconds(0.2);
    f.at().MicStartStop();
    EXPECT_FALSE(f.at().isRecording);
    EXPECT_EQ(f.Info(), "Done.");
    EXPECT_EQ(f.at().micRecordButton->GetComponentInChildren<engine::Text>()->GetText(), "REC");
    EXPECT_TRUE(f.at().playRecordingButton->ActiveSelf());
    EXPECT_TRUE(std::filesystem::exists(f.TakeFile()));
}

TEST(AutotuneScreen, TrimRemoveSilenceAndGainReplaceTheTakeAndSayWhatTheyDid) {
    AutotuneApp f;
    const int rate = f.audio().OutputRate();
    // Half a second of silence, a second of tone, half a second of silence.
    std::vector<float> voice(static_cast<std::size_t>(rate) * 2, 0.0f);
    for (std::size_t k = static_cast<std::size_t>(rate) / 2; k < static_cast<std::size_t>(rate) * 3 / 2; ++k)
        voice[k] = 0.4f * std::sin(static_cast<float>(k) * 0.06f);
    TestMic mic(f, voice, rate);
    f.RecordTake(2.2);
    const std::int64_t frames = f.at().currentAsrc->Clip()->Frames();

    // Silence off both ends: the take keeps only the tone's frames, under its name.
    f.at().RemoveSilenceFromEnds();
    EXPECT_EQ(f.Info(), "Trimmed & replaced file");
    ASSERT_NO_FATAL_FAILURE(f.UntilLooping());
    ASSERT_LT(f.at().currentAsrc->Clip()->Frames(), frames);
    const std::int64_t tone = f.at().currentAsrc->Clip()->Frames();
    EXPECT_LE(tone, rate + 1);
    EXPECT_GE(tone, rate - 2);
    EXPECT_EQ(testkit::ReadRecording(f.TakeFile()).info.frames, tone);

    // The crop sliders: the trim button shows while the range is narrower than the take, and
    // Trim keeps exactly that range.
    f.Frames(1);
    EXPECT_FALSE(f.at().trimButton->ActiveSelf());
    f.at().leftcropSli->SetValue(1000);
    f.at().rightcropSli->SetValue(5000);
    f.Frames(1);
    EXPECT_TRUE(f.at().trimButton->ActiveSelf());
    f.at().TrimClip();
    EXPECT_EQ(f.Info(), "Trimmed & replaced file");
    ASSERT_NO_FATAL_FAILURE(f.UntilLooping());
    EXPECT_EQ(f.at().currentAsrc->Clip()->Frames(), 4000);
    EXPECT_EQ(testkit::ReadRecording(f.TakeFile()).info.frames, 4000);

    // An empty range is refused and replaces nothing.
    f.at().leftcropSli->SetValue(3000);
    f.at().rightcropSli->SetValue(3000);
    f.at().TrimClip();
    EXPECT_EQ(f.gc().statusText, "Nothing to keep: the crop start is at or past its end");
    EXPECT_EQ(testkit::ReadRecording(f.TakeFile()).info.frames, 4000);

    // The gain: two decimals in the text; outside 0..1 only the text.
    struct Case {
        float input;
        const char* text;
        float gain;
    };
    for (const Case& c : {Case{0.333f, "Volume: 0.33", 0.333f}, Case{1.5f, "Volume: 1.50", 0.333f},
                          Case{0.65f, "Volume: 0.65", 0.65f}}) {
        f.at().OutputVolumeChange(c.input);
        EXPECT_EQ(f.Info(), c.text);
        EXPECT_FLOAT_EQ(f.recorder().outputVol, c.gain) << c.text;
    }
}

TEST(AutotuneScreen, AnExportThatCannotBeWrittenPutsTheTakeBackAndSaysSo) {
    AutotuneApp f;
    const int rate = f.audio().OutputRate();
    TestMic mic(f, HarmonicTone([](double) { return 220.0; }, 1.5, rate), rate);
    f.RecordTake(1.2);
    const std::shared_ptr<engine::AudioClip> take = f.at().currentAsrc->Clip();
    // Something that is not a file stands where the export goes.
    std::filesystem::remove(f.TakeFile());
    std::filesystem::create_directory(f.TakeFile());
    engine::ClearSharedItems();
    f.at().ShareButton();
    for (int k = 0; k < 600 && f.at().ExportRunning(); ++k) f.Frames(1);
    EXPECT_FALSE(f.at().ExportRunning());
    EXPECT_TRUE(engine::SharedItems().empty());
    EXPECT_EQ(f.Info(), "Cannot export the recording (see the log).");
    EXPECT_EQ(f.gc().statusText, "Cannot export the recording (see the log).");
    EXPECT_FALSE(f.at().popUp->ActiveSelf());
    EXPECT_EQ(f.at().currentAsrc->Clip(), take);
    EXPECT_TRUE(f.at().currentAsrc->Loop());
}

TEST(AutotuneScreen, WithNothingOnTheSourceThereIsNothingToShare) {
    AutotuneApp f;
    engine::ClearSharedItems();
    f.at().Export();
    EXPECT_EQ(f.Info(), "No recording to share");
    f.at().Share();
    EXPECT_EQ(f.Info(), "No recording to share");
    EXPECT_TRUE(engine::SharedItems().empty());
    EXPECT_FALSE(f.at().popUp->ActiveSelf());
}

TEST(AutotuneScreen, AnExportEndsAtTheTakesLengthAndThreeSecondsWhenTheMixNeverFallsSilent) {
    AutotuneApp f;
    const int rate = f.audio().OutputRate();
    TestMic mic(f, HarmonicTone([](double) { return 262.0; }, 2.5, rate), rate);
    f.RecordTake(2.0);
    // The sequencer plays a long note on every step meanwhile, so the mix is never silent.
    SampleRef drone = f.AddSample(testing_support::BlockClip("drone", rate, 0.2f), 0);
    for (int j = 0; j < 16; ++j)
        f.kv().NoteAt(0, j)->Create(*drone, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
    f.kv().PlayPause();
    f.Seconds(0.5);
    engine::ClearSharedItems();
    const double start = f.app().GetRuntime().Time();
    f.at().ShareButton();
    for (int k = 0; k < 1200 && f.at().ExportRunning(); ++k) f.Frames(1);
    EXPECT_FALSE(f.at().ExportRunning());
    ASSERT_EQ(engine::SharedItems().size(), 1u);
    // 1.5 s before the take plays, its 2 s, the 3 s allowed after it and the 1 s before the stop.
    EXPECT_NEAR(f.app().GetRuntime().Time() - start, 1.5 + 2.0 + 3.0 + 1.0, 0.1);
    EXPECT_FALSE(f.at().popUp->ActiveSelf());
}
