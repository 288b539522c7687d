// The recording window in the real app, headless, with the microphone playing a WAV file as
// `--mic` does: takes listed and drawn, playback looping between the crop sliders, trim, gain
// and share.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "app/ScriptDriver.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Share.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "library/FileBrowser_Core.h"
#include "library/FileBrowser_UI.h"
#include "recording/Record.h"
#include "recording/RecordingFile.h"
#include "recording/Velkor.h"
#include "recording/WaveFormDraw.h"
#include "support/AppFixture.h"
#include "support/ReadRecording.h"
#include "workspace/AppControls.h"

using testing_support::AppFixture;

namespace {

// Checks the recording window from the user's side: takes are made, listed, drawn, played between
// crop sliders, trimmed and shared. A take goes from the microphone to a file, is loaded back from
// it and only then appears in the list, so the helpers run frames until the window has caught up.
// The sliders count interleaved values, not frames, and much of the arithmetic below converts
// between the two. This rate differs from the 44,100 of the clips listed directly, so a mix-up of
// rates would show.
constexpr int kMicRate = 22'050;

// The app with a microphone that plays a file. The fixture owns the microphone and the runtime
// only points to it, so the constructor sets the service and the destructor clears it.
class WindowApp : public AppFixture {
public:
    WindowApp() {
        // A two-second phrase whose level rises, as a file the microphone plays.
        std::vector<float> phrase(2 * kMicRate);
        // The level rises in a straight line from 0 towards 0.8, so one second in, at k = 22,050,
        // the peaks are near 0.4. Different moments of the phrase therefore have different
        // loudness.
        for (std::size_t k = 0; k < phrase.size(); ++k)
            phrase[k] = 0.8f * static_cast<float>(k) / static_cast<float>(phrase.size()) *
                        std::sin(static_cast<float>(k) * 0.07f);
        phraseFile_ = recorder().dataFolder / "phrase.wav";
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_EQ(recording::WriteRecordingFile(phraseFile_, phrase, 32767.0f, 1, kMicRate), "");
        std::string error;
        mic_ = std::make_unique<engine::Microphone>(engine::MakeFileFeedCapture(audio(), phraseFile_, error));
        app().GetRuntime().SetService<engine::Microphone>(mic_.get());
        // The list of shared items lives outside the app, so items left by an earlier test would
        // otherwise be counted in this one.
        engine::ClearSharedItems();
    }
    // The body runs before the members are destroyed, so the runtime lets go of the microphone
    // while it still exists.
    ~WindowApp() { app().GetRuntime().SetService<engine::Microphone>(nullptr); }

    Record& rec() { return *app().GetScreen().rec; }
    Velkor& recorder() { return *app().GetScreen().recorder; }
    std::filesystem::path Recordings() { return recorder().RecordingsFolder(); }
    // Runs frames until `done` holds (a reload takes a few frames).
    template <class F>
    bool Until(F done) {
        // At most 240 frames, so a condition that never comes true fails the test instead of
        // hanging it. The condition is asked once more after the loop, which counts a success in
        // the very last frame.
        for (int k = 0; k < 240 && !done(); ++k) Frames(1);
        return done();
    }
    // A microphone take of about `seconds`, listed.
    void MicTake(double seconds) {
        const std::size_t before = rec().myClips.size();
        rec().MicStartStop();
        ASSERT_TRUE(rec().isRecording);
        Seconds(seconds);
        rec().MicStartStop();
        // A failed ASSERT ends only this helper. A caller that depends on the take must check for
        // that itself, as the test of the failed save does with ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(Until([&] { return rec().myClips.size() > before || rec().info->GetText() == "Clip loaded."; }));
        Frames(2);
    }
    // A stereo clip listed as a saved take under `name` (its file written first).
    void ListedTake(const std::string& name, std::int64_t frames) {
        std::vector<float> v(static_cast<std::size_t>(frames * 2));
        // The left channel is positive and the right one negative, each a ramp that starts again
        // every 100 frames. Frame 50 holds 0.25 and -0.125, so swapped channels or a cut shifted
        // by one value would change the samples.
        for (std::size_t k = 0; k < v.size(); ++k) v[k] = (k % 2 ? -0.25f : 0.5f) * static_cast<float>((k / 2) % 100) / 100;
        auto clip = engine::AudioClip::FromSamples(name, v, 2, 44'100);
        // The clip goes through the recorder and straight to ClipLoaded, without a start or stop
        // of the window, so it is listed without being counted as a take.
        ASSERT_TRUE(recorder().ExportClip(name, clip, [this](auto c, const std::string& n) { rec().ClipLoaded(c, n); },
                                          nullptr));
        ASSERT_TRUE(Until([&] { return rec().info->GetText() == "Clip loaded."; }));
        Frames(2);
    }

private:
    std::filesystem::path phraseFile_;
    std::unique_ptr<engine::Microphone> mic_;
};

}  // namespace

TEST(RecordWindow, TwoMicTakesAreBothListedDrawnAndMeasuredInInterleavedValues) {
    WindowApp f;
    ScriptDriver driver(f.app());
    ASSERT_EQ(driver.RunText("tap \"Dock Record\"\nwait 1\n"
                             "tap \"Record Mic\"\nwait 1\ntap \"Record Mic\"\nwait 0.5\n"
                             "tap \"Record Mic\"\nwait 0.5\ntap \"Record Mic\"\nwait 0.5\n"),
              0);
    EXPECT_TRUE(std::filesystem::exists(f.Recordings() / "Mic Recording.wav"));
    EXPECT_TRUE(std::filesystem::exists(f.Recordings() / "Mic Recording (1).wav"));
    // The heading is option 0 and the two takes follow it, so the newest take is option 2.
    ASSERT_EQ(f.rec().recordDropdown->OptionCount(), 3);
    EXPECT_EQ(f.rec().recordDropdown->OptionText(1), "Mic Recording");
    EXPECT_EQ(f.rec().recordDropdown->OptionText(2), "Mic Recording (1)");
    EXPECT_EQ(f.rec().recordDropdown->Value(), 2);

    // The view draws the chosen take: frames x channels / resolution columns, 100 rows.
    const auto clip = f.rec().ChosenClip();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Rate(), kMicRate);
    const std::int64_t values = clip->Frames() * clip->Channels();
    ASSERT_TRUE(f.rec().wfDraw->texture);
    // Whole-number division: 22,050 / 60 gives 367 values for each column. A mono take of half a
    // second has 11,025 values and so is 30 columns wide.
    EXPECT_EQ(f.rec().wfDraw->resolution, kMicRate / 60);
    EXPECT_EQ(f.rec().wfDraw->texture->Width(), values / f.rec().wfDraw->resolution);
    EXPECT_EQ(f.rec().wfDraw->texture->Height(), 100);
    for (engine::Slider* s : {f.rec().leftcropSli, f.rec().rightcropSli, f.rec().playbackSli}) {
        EXPECT_EQ(s->PreciseMinValue(), 0);
        EXPECT_EQ(s->PreciseMaxValue(), static_cast<double>(values));
    }
    EXPECT_EQ(f.rec().rightcropSli->PreciseValue(), static_cast<double>(values));
    EXPECT_EQ(f.rec().audTime->GetText(), "00:00 / 0:01");
    EXPECT_FALSE(f.rec().trimButton->ActiveSelf()) << "the whole take is kept";
}

TEST(RecordWindow, PlaybackLoopsBetweenTheCropSlidersAndThePositionSliderFollows) {
    WindowApp f;
    f.ListedTake("Loop", 44'100);  // one second, stereo
    Record& r = f.rec();
    r.leftcropSli->SetValue(2 * 10'000);   // frame 10,000
    r.rightcropSli->SetValue(2 * 20'000);  // frame 20,000
    f.Frames(1);
    EXPECT_TRUE(r.trimButton->ActiveSelf());
    r.currentAsrc->SetTimeSamples(10'000);
    r.PlayStopRecording();
    ASSERT_TRUE(r.isplaying);
    int wraps = 0;
    std::int64_t last = 10'000;
    for (int k = 0; k < 120; ++k) {
        f.Frames(1);
        const std::int64_t at = r.currentAsrc->TimeSamples();
        // Playback only moves forward between wraps, so a position lower than the last one marks a
        // jump back to the left slider.
        if (at < last) ++wraps;
        last = at;
        // Never before the left slider, and past the right one by at most one frame of play.
        ASSERT_GE(at, 10'000) << k;
        ASSERT_LE(at, 20'000 + 44'100 / 60 + 1) << k;
        // The slider shows where the frame found the playback, before this frame's audio.
        EXPECT_NEAR(r.playbackSli->PreciseValue(), static_cast<double>(at * 2), 2.0 * (44'100 / 60 + 1)) << k;
    }
    // One loop is 10,000 frames, about 14 steps of 735, so 120 steps hold about 8 wraps. Asking
    // for 4 leaves room for timing.
    EXPECT_GE(wraps, 4) << "two seconds of a 0.23 s loop";

    // The take's end restarts at the left slider too (in the frame after the end, which the
    // audio reached after the frame's step).
    r.leftcropSli->SetValue(2 * 30'000);
    // The right slider now sits on the last value of the clip, so the playback runs out of sound
    // instead of passing a slider.
    r.rightcropSli->SetValue(2 * 44'100);
    f.Frames(1);
    bool restarted = false;
    // Read again after the sliders have moved. Getting from the old loop to the new one is a move
    // forward, so the first drop in position that the loop sees is the restart.
    last = r.currentAsrc->TimeSamples();
    for (int k = 0; k < 120 && !restarted; ++k) {
        f.Frames(1);
        const std::int64_t at = r.currentAsrc->TimeSamples();
        if (at < last) {
            restarted = true;
            // The first drop may only show that the clip has ended. One more frame lets the window
            // put the playback at the left slider before the bounds are checked.
            f.Frames(1);
            EXPECT_GE(r.currentAsrc->TimeSamples(), 30'000);
            EXPECT_LE(r.currentAsrc->TimeSamples(), 30'000 + 44'100 / 60 + 1);
        }
        last = at;
    }
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(r.isplaying);

    // Crossed sliders: the left one comes back to the right one.
    r.leftcropSli->SetValue(2 * 40'000);
    r.rightcropSli->SetValue(2 * 35'000);
    // The crossing is checked after a frame has run, with the right slider as the one that holds:
    // 80,000 on the left comes down to 70,000.
    f.Frames(1);
    EXPECT_EQ(r.leftcropSli->PreciseValue(), 2 * 35'000);
    EXPECT_EQ(r.rightcropSli->PreciseValue(), 2 * 35'000);
}

TEST(RecordWindow, DraggingThePositionPausesAndMovesThePlayback) {
    WindowApp f;
    f.ListedTake("Drag", 44'100 * 3);
    Record& r = f.rec();
    r.PlayStopRecording();
    f.Frames(5);
    // Set by code (as the frame does) the position slider moves nothing.
    r.playbackSli->SetValue(2 * 100'000);
    EXPECT_TRUE(r.currentAsrc->IsPlaying());
    // The odd value 176,401 is the second channel of frame 88,200. Halving it in whole numbers
    // gives 88,200 frames, which is exactly 2 s at 44,100.
    r.playbackSli->SetValueByUser(2 * 88'200 + 1);  // 2 s, inside a frame
    EXPECT_FALSE(r.PlayBackTouchering);
    EXPECT_FALSE(r.isplaying);
    EXPECT_EQ(r.info->GetText(), "Stopped playback.");
    EXPECT_EQ(r.currentAsrc->TimeSamples(), 88'200);
    EXPECT_EQ(r.audTime->GetText(), "0:02 / 0:03");
    f.Frames(3);
    // The odd value must survive. Were the slider still following the playback, it would be set
    // back to 2 * 88,200.
    EXPECT_EQ(r.playbackSli->PreciseValue(), 2 * 88'200 + 1) << "the slider stays where the user left it";
}

TEST(RecordWindow, TrimReplacesTheFileWithTheWholeFramesBetweenTheSlidersAndKeepsOneEntry) {
    WindowApp f;
    f.ListedTake("Take", 30'000);
    Record& r = f.rec();
    // A copy, because the trim replaces the chosen clip and the old samples are still needed for
    // the comparison.
    const std::vector<float> before = r.ChosenClip()->Data();
    r.leftcropSli->SetValue(1'001);   // inside frame 500: the cut starts at frame 501
    r.rightcropSli->SetValue(30'001);  // frame 15,000 is the first one left out
    // The left edge rounds up and the right edge rounds down to whole frames. 1,001 gives frame
    // 501 and 30,001 gives frame 15,000, so frames 501 to 14,999 stay, 14,499 of them.
    f.Frames(1);
    ASSERT_TRUE(r.trimButton->ActiveSelf());
    ScriptDriver driver(f.app());
    ASSERT_EQ(driver.RunText("tap \"Dock Record\"\nwait 1\ntap \"Trim\"\nwait 0.5\n"), 0);
    EXPECT_EQ(r.info->GetText(), "Clip loaded.");

    const testkit::Recording w = testkit::ReadRecording(f.Recordings() / "Take.wav");
    ASSERT_EQ(w.info.channels, 2);
    ASSERT_EQ(w.info.frames, 15'000 - 501);
    // The file must match the old samples from value 1,002 on, at full scale. The recording gain
    // is not applied again, so trimming does not make a take quieter.
    for (std::size_t k = 0; k < w.samples.size(); ++k)
        ASSERT_EQ(w.samples[k], recording::ToPcm16(before[k + 2 * 501] * 32767.0f)) << k;
    EXPECT_EQ(r.recordDropdown->OptionCount(), 2);
    EXPECT_EQ(r.recordDropdown->OptionText(1), "Take");
    ASSERT_EQ(r.myClips.size(), 1u);
    EXPECT_EQ(r.myClips[0]->Frames(), 15'000 - 501);
    EXPECT_EQ(r.rightcropSli->PreciseMaxValue(), 2.0 * (15'000 - 501)) << "the view shows the trimmed take";
    EXPECT_FALSE(std::filesystem::exists(f.Recordings() / "Take (1).wav"));
}

TEST(RecordWindow, AnEmptyTrimIsRefusedAndTheFileStaysWhole) {
    WindowApp f;
    Record& r = f.rec();
    r.TrimClip();  // nothing chosen
    EXPECT_TRUE(f.gc().statusIsError);
    EXPECT_EQ(f.gc().statusText, "Choose a recording to trim");
    f.ListedTake("Take", 1'000);
    struct Case {
        double left, right;
    };
    // Equal sliders, and a range inside one frame.
    for (const Case& c : {Case{400, 400}, Case{401, 402}}) {
        // The right slider is set first so that the left one never passes it. In the second case,
        // a left value of 401 against the old right value of 400 would cross them.
        r.rightcropSli->SetValue(c.right);
        r.leftcropSli->SetValue(c.left);
        // 400 and 400 both mean frame 200. For 401 and 402 the left edge rounds up to frame 201
        // and the right edge is frame 201 too, so no whole frame lies between them.
        r.TrimClip();
        f.Frames(3);
        EXPECT_EQ(f.gc().statusText, "Nothing lies between the crop sliders to keep") << c.left;
        EXPECT_EQ(testkit::ReadRecording(f.Recordings() / "Take.wav").info.frames, 1'000) << c.left;
    }
}

TEST(RecordWindow, ATakeAtHalfGainHoldsHalfTheValuesOfOneAtFullGain) {
    WindowApp f;
    ScriptDriver driver(f.app());
    ASSERT_EQ(driver.RunText("tap \"Dock Record\"\nwait 1\nset \"Recording Gain\" 1\n"), 0);
    EXPECT_EQ(f.recorder().outputVol, 1.0f);
    EXPECT_EQ(f.rec().info->GetText(), "Volume: 1");
    f.MicTake(0.8);
    ASSERT_EQ(driver.RunText("set \"Recording Gain\" 0.5\n"), 0);
    EXPECT_EQ(f.rec().info->GetText(), "Volume: 0.5");
    f.MicTake(0.8);
    const auto full = testkit::ReadRecording(f.Recordings() / "Mic Recording.wav").samples;
    const auto half = testkit::ReadRecording(f.Recordings() / "Mic Recording (1).wav").samples;
    const std::size_t n = std::min(full.size(), half.size());
    ASSERT_GT(n, static_cast<std::size_t>(kMicRate / 2));
    int loud = 0;
    for (std::size_t k = 0; k < n; ++k) {
        // Samples are compared index by index, which needs both takes to begin at the same point
        // of the phrase. The tolerance of 1 is for rounding: half of 1,001 is 500.5, which no
        // 16-bit sample can hold.
        ASSERT_NEAR(half[k], full[k] / 2.0, 1.0) << k;
        // Two silent takes would pass the comparison as well, since half of 0 is 0. Counting loud
        // samples rules that out.
        if (std::abs(full[k]) > 1000) ++loud;
    }
    EXPECT_GT(loud, 100) << "the takes hold sound";
}

TEST(RecordWindow, TheVolumeTextShowsEveryValueAndOnlyZeroToOneSetsTheGain) {
    WindowApp f;
    struct Case {
        float input;
        const char* text;
        float gain;
    };
    // The order matters, since each refused value must leave the gain of the case before it. 1.5
    // and -0.1 are shown in the text, but the gain stays at the 0.5 set first.
    const std::vector<Case> cases = {
        {0.5f, "Volume: 0.5", 0.5f}, {1.5f, "Volume: 1.5", 0.5f}, {-0.1f, "Volume: -0.1", 0.5f},
        {0.0f, "Volume: 0", 0.0f},   {1.0f, "Volume: 1", 1.0f},   {0.65f, "Volume: 0.65", 0.65f},
    };
    for (const Case& c : cases) {
        f.rec().OutputVolumeChange(c.input);
        EXPECT_EQ(f.rec().info->GetText(), c.text);
        EXPECT_EQ(f.recorder().outputVol, c.gain) << c.input;
    }
}

TEST(RecordWindow, ShareHandsTheChosenTakesFileOverWithItsTypeAndText) {
    WindowApp f;
    ScriptDriver driver(f.app());
    ASSERT_EQ(driver.RunText("tap \"Dock Record\"\nwait 1\ntap \"Share\"\n"), 0);
    // With no take chosen, nothing may be handed over, and the user reads the reason in the status
    // line.
    EXPECT_TRUE(engine::SharedItems().empty());
    EXPECT_EQ(f.gc().statusText, "No recording to share");
    f.MicTake(0.5);
    ASSERT_EQ(driver.RunText("tap \"Share\"\n"), 0);
    const auto items = engine::SharedItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].request.file, f.Recordings() / "Mic Recording.wav");
    EXPECT_EQ(items[0].request.mimeType, "audio/wav");
    EXPECT_EQ(items[0].request.text, "Made with Quorlan Sorvane");
}

TEST(RecordWindow, OnlyTheUsersChoiceInTheListStopsARunningTake) {
    WindowApp f;
    Record& r = f.rec();
    // A take is saved, and a new one starts before the first has been reloaded and listed.
    r.MicStartStop();
    f.Seconds(0.3);
    r.MicStartStop();
    // No frame runs between this start and the stop above it, so the first take cannot have been
    // listed yet when the second begins.
    r.MicStartStop();
    ASSERT_TRUE(r.isRecording);
    ASSERT_TRUE(f.Until([&] { return r.myClips.size() == 1; }));
    f.Frames(2);
    EXPECT_TRUE(r.isRecording) << "the listing of the first take leaves the second running";
    EXPECT_EQ(r.recordDropdown->Value(), 1);
    EXPECT_FALSE(r.playButton->ActiveSelf()) << "no playback while the take runs";
    // The user's choice ends it, and it is saved and listed.
    r.recordDropdown->SetValueByUser(0);
    EXPECT_FALSE(r.isRecording);
    ASSERT_TRUE(f.Until([&] { return r.myClips.size() == 2; }));
    EXPECT_TRUE(std::filesystem::exists(f.Recordings() / "Mic Recording (1).wav"));
}

// The list chooses the recording just listed, not the option numbered by the count of stops:
// clips listed by other writers are not counted, and a stop whose save failed is.
TEST(RecordWindow, TheRecordingJustListedIsChosenPlayedAndDrawnWhateverTheStopsCounted) {
    WindowApp f;
    Record& r = f.rec();
    // Checks that the list, the playback source, the drawing and the slider range agree on the
    // same clip. Its assertions leave only the lambda, so the test goes on to the next step after
    // a failure.
    auto expectShown = [&](const std::string& name, std::int64_t frames, const char* when) {
        const int last = r.recordDropdown->OptionCount() - 1;
        EXPECT_EQ(r.recordDropdown->Value(), last) << when;
        ASSERT_EQ(r.recordDropdown->OptionText(last), name) << when;
        const std::shared_ptr<engine::AudioClip> clip = r.ChosenClip();
        ASSERT_TRUE(clip) << when;
        EXPECT_EQ(clip->Frames(), frames) << when;
        EXPECT_EQ(r.currentAsrc->Clip(), clip) << when;
        ASSERT_TRUE(r.wfDraw->texture) << when;
        EXPECT_EQ(r.wfDraw->texture->Width(), clip->Frames() * clip->Channels() / r.wfDraw->resolution) << when;
        EXPECT_EQ(r.rightcropSli->PreciseMaxValue(), static_cast<double>(clip->Frames() * clip->Channels())) << when;
    };

    // A stop whose save fails ("Recordings" became a file), then a take, then its trim.
    r.ListenerStartStop();
    ASSERT_TRUE(r.isRecording);
    f.Seconds(0.2);
    std::filesystem::remove_all(f.Recordings());
    // A plain file now has the folder's name, so the recording cannot be written below it. It is
    // removed again before the next take, which has to succeed.
    std::ofstream(f.Recordings()) << "in the way";
    r.ListenerStartStop();
    ASSERT_EQ(r.info->GetText(), "Cannot save the recording (see the log).");
    ASSERT_EQ(r.recordNum, 1) << "the failed stop is counted";
    std::filesystem::remove(f.Recordings());
    ASSERT_NO_FATAL_FAILURE(f.MicTake(0.5));
    ASSERT_EQ(r.myClips.size(), 1u);
    expectShown("Mic Recording", r.myClips[0]->Frames(), "a take after a failed save");
    // This take has one channel, so slider values are frames here: 3,000 - 1,000 leaves 2,000
    // frames. A stereo clip would keep 1,000.
    r.leftcropSli->SetValue(1'000);
    r.rightcropSli->SetValue(3'000);
    r.TrimClip();
    ASSERT_TRUE(f.Until([&] { return r.myClips.size() == 1 && r.myClips[0]->Frames() == 2'000; }));
    f.Frames(2);
    expectShown("Mic Recording", 2'000, "the take trimmed");

    // Clips other writers list (as the waveform panel does with its exports) count no stop.
    f.ListedTake("Export", 6'000);
    expectShown("Export", 6'000, "listed by another writer");
    f.ListedTake("Export 2", 7'000);
    expectShown("Export 2", 7'000, "listed by another writer again");
}

TEST(RecordWindow, ASavedTakeShowsUpInTheFileBrowsersFolder) {
    WindowApp f;
    FileBrowser_Core* browser = f.app().GetScreen().browser;
    FileBrowser_UI* ui = f.app().GetScreen().browserUI;
    ASSERT_TRUE(browser && ui);
    // The folder is opened before the take exists and is not opened again, so the new file must
    // reach the list by itself.
    browser->OpenFolder(f.Recordings().string());
    auto files = [ui] {
        std::vector<std::string> names;
        // Only rows of files count, so rows of other kinds do not disturb the comparison.
        for (const auto& row : ui->_tContent)
            if (row._eType == FileBrowser_UI::ButtonType::File) names.push_back(row._sLabel);
        return names;
    };
    ASSERT_TRUE(files().empty());
    f.MicTake(0.3);
    EXPECT_EQ(files(), std::vector<std::string>{"Mic Recording.wav"});
}
