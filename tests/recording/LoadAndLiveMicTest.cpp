// The recorder's loaders of files and URLs, and the autotune controller's live microphone, in
// the real app, headless.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/core/Runtime.h"
#include "recording/RecordingFile.h"
#include "recording/Template.h"
#include "recording/Velkor.h"
#include "support/AppFixture.h"

using testing_support::AppFixture;

namespace {

class LoadApp : public AppFixture {
public:
    Velkor& recorder() { return *app().GetScreen().recorder; }
    Template& autotune() { return *app().GetScreen().autotune; }
    // Writes Recordings/<name>.wav, 100 stereo frames.
    void Write(const std::string& name) {
        std::filesystem::create_directories(recorder().RecordingsFolder());
        const std::vector<float> v(200, 0.25f);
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
    engine::Microphone mic(engine::MakeFeedCapture(f.audio(), voice, 44'100, "Test mic"));
    f.app().GetRuntime().SetService<engine::Microphone>(&mic);
    t.setUptMic();
    EXPECT_TRUE(t.aud->Loop());
    EXPECT_FALSE(t.aud->Mute());
    ASSERT_TRUE(t.aud->Clip());
    EXPECT_EQ(t.aud->Clip()->Frames(), 10 * 44'100);
    for (int k = 0; k < 60 && !t.aud->IsPlaying(); ++k) f.Frames(1);
    EXPECT_TRUE(t.aud->IsPlaying());
    EXPECT_TRUE(mic.IsRecording(""));
    t.StopMicrophone();
    EXPECT_FALSE(t.aud->IsPlaying());
    EXPECT_FALSE(mic.IsRecording(""));
    f.app().GetRuntime().SetService<engine::Microphone>(nullptr);
}
