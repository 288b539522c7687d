// The recorder's loaders of files and URLs, and the autotune controller's live microphone, in
// the real app, headless.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "recording/BasicAudio.h"
#include "recording/RecordingFile.h"
#include "recording/Template.h"
#include "recording/Velkor.h"
#include "support/AppFixture.h"

using testing_support::AppFixture;

namespace {

// Drives the recorder's loaders, the live microphone and a demo panel through whole frames of the
// app, and checks what reaches their callbacks, sources and text lines. Loading and playback
// finish some frames after the call that starts them, so the tests run frames before they look at
// a result. The microphone tests lend the runtime a capture fed from a vector and take it back
// before that object goes out of scope. Files go to the recorder's own recordings folder.
class LoadApp : public AppFixture {
public:
    Velkor& recorder() { return *app().GetScreen().recorder; }
    Template& autotune() { return *app().GetScreen().autotune; }
    // Writes Recordings/<name>.wav, 100 stereo frames.
    void Write(const std::string& name) {
        std::filesystem::create_directories(recorder().RecordingsFolder());
        const std::vector<float> v(200, 0.25f);
        // The 200 values are interleaved stereo, hence 100 frames, the length the loader test
        // expects back. An empty string is the writer's sign of success. A failed ASSERT leaves
        // only this helper, not the test that called it.
        ASSERT_EQ(recording::WriteRecordingFile(recorder().RecordingsFolder() / (name + ".wav"), v, 32767.0f, 2,
                                                44'100),
                  "");
    }
};

}  // namespace

TEST(RecorderLoads, AFileLoadsForItsThreeTypesOnlyAndAUrlLoadsWhenItCan) {
    LoadApp f;
    f.Write("Take");
    struct Case {
        const char* type;
        bool loads;
    };
    for (const Case& c : {Case{"wav", true}, Case{"flac", false}, Case{"WAV", false}}) {
        std::vector<std::string> got;
        // A "flac" or "WAV" request never reaches the loader, whatever the file.
        f.recorder().GetAudioClipFromFile("Take", [&got](auto clip, const std::string& name) {
            EXPECT_EQ(clip->Frames(), 100);
            got.push_back(name);
        }, c.type);
        f.Frames(5);
        // The callback is the only thing that fills the list, so an empty list after five frames
        // means that it never ran. For "wav" it must have run exactly once, with the name as it
        // was asked for.
        EXPECT_EQ(got, c.loads ? std::vector<std::string>{"Take"} : std::vector<std::string>{}) << c.type;
    }

    struct UrlCase {
        std::string url;
        bool loads;
    };
    const std::string file = (f.recorder().RecordingsFolder() / "Take.wav").string();
    for (const UrlCase& c : {UrlCase{"file://" + file, true}, UrlCase{file, true},
                             UrlCase{"file://" + file + ".missing", false}}) {
        std::vector<std::string> got;
        f.recorder().StartRoutine(f.recorder().GetAudioClipFromURL(c.url, [&got](auto clip, const std::string& url) {
            ASSERT_TRUE(clip);
            got.push_back(url);
        }));
        f.Frames(5);
        EXPECT_EQ(got, c.loads ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
    }
}

TEST(LiveMicrophone, TheControllerPlaysTheMicrophoneOnceItsFirstSoundArrivesAndStopsIt) {
    LoadApp f;
    Template& t = f.autotune();
    t.GetMicCaps();  // headless without a microphone: any rate, so the default
    EXPECT_EQ(t.maxFreq, 44'100);
    EXPECT_EQ(t.minFreq, 0);

    std::vector<float> voice(44'100, 0.3f);
    // Declared after the app, so it is destroyed before the app. The runtime holds only a pointer
    // to it, which is why the service is set back to null at the end of the test.
    engine::Microphone mic(engine::MakeFeedCapture(f.audio(), voice, 44'100, "Test mic"));
    f.app().GetRuntime().SetService<engine::Microphone>(&mic);
    t.setUptMic();
    EXPECT_TRUE(t.aud->Loop());
    EXPECT_FALSE(t.aud->Mute());
    ASSERT_TRUE(t.aud->Clip());
    EXPECT_EQ(t.aud->Clip()->Frames(), 10 * 44'100);
    // Playback waits for the first captured sound, so it is not expected right after the setup.
    // The loop gives it up to 60 frames and ends early once the source plays.
    for (int k = 0; k < 60 && !t.aud->IsPlaying(); ++k) f.Frames(1);
    EXPECT_TRUE(t.aud->IsPlaying());
    EXPECT_TRUE(mic.IsRecording(""));
    t.StopMicrophone();
    EXPECT_FALSE(t.aud->IsPlaying());
    EXPECT_FALSE(mic.IsRecording(""));
    f.app().GetRuntime().SetService<engine::Microphone>(nullptr);
}

TEST(DemoPanel, RecordsExportsListsAndPlaysWithItsOwnNamesAndTexts) {
    LoadApp f;
    std::vector<float> voice(44'100, 0.3f);
    engine::Microphone mic(engine::MakeFeedCapture(f.audio(), voice, 44'100, "Test mic"));
    f.app().GetRuntime().SetService<engine::Microphone>(&mic);
    engine::Object& o = f.app().GetRuntime().CreateObject("Demo");
    BasicAudio& demo = o.AddComponent<BasicAudio>();
    demo.recorder = &f.recorder();
    demo.info = &engine::MakeText(o, "Info", {0, 0, 100, 20}, "");
    demo.playback = &o.AddComponent<engine::AudioSource>();
    engine::Object& loopObject = f.app().GetRuntime().CreateObject("Loop");
    demo.jungleLoop = &loopObject.AddComponent<engine::AudioSource>();
    demo.jungleLoop->SetClip(testing_support::BlockClip("loop", 4'410, 0.2f));
    demo.recordDropdown = &engine::MakeDropdown(o, "List", {0, 0, 100, 20}, {"Clips"});
    // Passes changes of the list on to the panel, so that a newly listed take selected there also
    // reaches DropdownChanged.
    demo.recordDropdown->OnValueChanged().AddListener([&demo](int v) { demo.DropdownChanged(v); });
    for (auto& e : demo.example) e = &f.app().GetRuntime().CreateObject("Example");
    // An earlier run's take of the same name stays.
    std::filesystem::create_directories(f.recorder().RecordingsFolder());
    std::ofstream(f.recorder().RecordingsFolder() / "micRecording0.wav") << "an earlier take";

    demo.MicStartStop();
    EXPECT_EQ(demo.info->GetText(), "mic recording...");
    f.Seconds(0.5);
    demo.MicStartStop();
    EXPECT_EQ(demo.info->GetText(), "done");
    for (int k = 0; k < 60 && demo.myClips.empty(); ++k) f.Frames(1);
    ASSERT_EQ(demo.myClips.size(), 1u);
    // The counter starts at 0 and gives "micRecording0", which the file written above already
    // holds, so the take gets the next free name instead of replacing it.
    EXPECT_EQ(demo.myClips[0]->Name(), "micRecording0 (1)");
    EXPECT_EQ(demo.info->GetText(), "clip loaded");
    // Option 0 is the heading "Clips", so the clip at index 0 of myClips is option 1.
    EXPECT_EQ(demo.recordDropdown->Value(), 1);
    EXPECT_EQ(demo.playback->Clip(), demo.myClips[0]);

    demo.ListenerStartStop();
    EXPECT_EQ(demo.info->GetText(), "audio recording...");
    f.Seconds(0.3);
    demo.ListenerStartStop();
    for (int k = 0; k < 60 && demo.myClips.size() < 2; ++k) f.Frames(1);
    ASSERT_EQ(demo.myClips.size(), 2u);
    EXPECT_EQ(demo.myClips[1]->Name(), "audioListener0");

    demo.ExportToWavFile();
    EXPECT_EQ(demo.info->GetText(), "export done");
    for (int k = 0; k < 60 && demo.myClips.size() < 3; ++k) f.Frames(1);
    ASSERT_EQ(demo.myClips.size(), 3u);
    EXPECT_EQ(demo.myClips[2]->Name(), "exportClip0");
    // One number counts the three recordings together, while each kind also has its own counter
    // for its names. That is why each name above ends in 0 although the total reaches 3.
    EXPECT_EQ(demo.recordNum, 3);
    EXPECT_EQ(demo.recordDropdown->Value(), 3);
    EXPECT_EQ((std::vector<int>{demo.micRecordNum, demo.audioListenerRecordNum, demo.exportClipRecordNum}),
              (std::vector<int>{1, 1, 1}));

    // Halves of the playback clip.
    const std::int64_t frames = demo.playback->Clip()->Frames();
    const std::int64_t half = frames / 2;
    demo.TrimEndOfClip();
    EXPECT_EQ(demo.playback->Clip()->Frames(), half);
    demo.TrimFrontOfClip();  // a middle inside a frame drops that frame too
    // The part dropped is rounded up. If 5 frames are left after the first trim, (5 + 1) / 2 = 3
    // go and 2 stay; if 4 are left, 2 go and 2 stay.
    EXPECT_EQ(demo.playback->Clip()->Frames(), half - (half + 1) / 2);

    demo.PlayStopRecording();
    EXPECT_EQ(demo.info->GetText(), "playing recording");
    demo.PlayStopRecording();
    EXPECT_EQ(demo.info->GetText(), "stopped recording");
    demo.PlayPause();
    EXPECT_EQ(demo.info->GetText(), "playing");
    EXPECT_TRUE(demo.jungleLoop->IsPlaying());
    demo.PlayPause();
    EXPECT_EQ(demo.info->GetText(), "paused");
    demo.ChangeExample(1);
    EXPECT_EQ(demo.info->GetText(), "example: 1");
    EXPECT_EQ((std::vector<bool>{demo.example[0]->ActiveSelf(), demo.example[1]->ActiveSelf(), demo.example[2]->ActiveSelf()}),
              (std::vector<bool>{false, true, false}));
    demo.PitchChange(1.5f);
    EXPECT_EQ(demo.info->GetText(), "pitch: 1.5");
    EXPECT_EQ(demo.jungleLoop->Pitch(), 1.5f);
    demo.OutputVolumeChange(0.25f);
    EXPECT_EQ(demo.info->GetText(), "volume: 0.25");
    EXPECT_EQ(f.recorder().outputVol, 0.25f);
    // The microphone is a local of this test and goes away before the app does, so the runtime
    // must let go of it here.
    f.app().GetRuntime().SetService<engine::Microphone>(nullptr);
}
