// Captures longer than the recording window's ten-minute limit, on a small screen of the
// recorder and its window alone (the whole app would take minutes to render this much).
#include <gtest/gtest.h>

#include <sndfile.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioPump.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "recording/Record.h"
#include "recording/RecordingFile.h"
#include "recording/Velkor.h"
#include "support/AppFixture.h"
#include "workspace/AppControls.h"

namespace {

constexpr int kRate = 44'100;
constexpr int kFps = 10;

// The status line, without the rest of the application controller.
class StatusOnly : public AppControls {
public:
    void Play() override {}
    void Stop(bool) override {}
    void Open(const std::string&) override {}
};

class RecorderScreen {
public:
    RecorderScreen() {
        rt.SetService<engine::AudioEngine>(&engine);
        rt.CreateObject("Audio").AddComponent<engine::AudioPump>();
        recorder = &rt.CreateObject("Velkor").AddComponent<Velkor>();
        recorder->dataFolder = testing_support::FreshDataFolder();
        rec = &rt.CreateObject("Record").AddComponent<Record>();
        rec->recorder = recorder;
        rec->gc = &rt.CreateObject("Controls").AddComponent<StatusOnly>();
        rec->info = &rt.CreateObject("Info").AddComponent<engine::Text>();
        // A steady tone, so that the capture has no leading silence to cut.
        source = &rt.CreateObject("Tone").AddComponent<engine::AudioSource>();
        source->SetClip(engine::AudioClip::FromSamples("tone", std::vector<float>(2 * kRate, 0.25f), 1, kRate));
        source->SetLoop(true);
        source->Play();
        Seconds(0.2);
    }
    ~RecorderScreen() { std::filesystem::remove_all(recorder->dataFolder); }

    void Seconds(double s) {
        for (int k = 0; k < static_cast<int>(s * kFps); ++k) {
            rt.RunFrame(engine::TicksPerFrame(kFps));
            device.RenderUntil(engine.FrameAt(rt.Time()));
        }
    }
    SF_INFO Info(const std::string& name) {
        SF_INFO info{};
        if (SNDFILE* f = sf_open((recorder->RecordingsFolder() / (name + ".wav")).c_str(), SFM_READ, &info)) sf_close(f);
        return info;
    }

    // Runs frames until the window lists `count` clips.
    void UntilListed(std::size_t count) {
        for (int k = 0; k < 100 && rec->myClips.size() < count; ++k) {
            engine.WaitForLoads();  // the loader threads decode on the wall clock
            Seconds(0.1);
        }
    }

    engine::AudioEngine engine;
    engine::OfflineAudioDevice device{engine, 1024};
    engine::Runtime rt;
    Velkor* recorder = nullptr;
    Record* rec = nullptr;
    engine::AudioSource* source = nullptr;
};

}  // namespace

TEST(LongCapture, ASongExportsCaptureRunsPastTenMinutesAndIsSavedWhole) {
    RecorderScreen s;
    s.rec->noTimeLimit = true;  // as the song export starts it
    s.rec->ListenerStartStop();
    const std::int64_t start = s.engine.FramesRendered();
    s.Seconds(620);
    ASSERT_TRUE(s.rec->isRecording);
    const std::int64_t captured = s.engine.FramesRendered() - start;
    s.rec->ListenerStopAndName("Long Song");
    EXPECT_EQ(s.recorder->LostFrames(), 0);
    const SF_INFO info = s.Info("Long Song");
    EXPECT_EQ(info.channels, 2);
    // Every frame rendered while the capture ran, to within the one buffer in which it started.
    EXPECT_NEAR(static_cast<double>(info.frames), static_cast<double>(captured), 1024);
    EXPECT_GT(info.frames, 620 * kRate - 1024);
    // The last frame holds the tone like the first.
    SF_INFO again{};
    SNDFILE* f = sf_open((s.recorder->RecordingsFolder() / "Long Song.wav").c_str(), SFM_READ, &again);
    ASSERT_TRUE(f);
    short frame[2] = {0, 0};
    sf_seek(f, again.frames - 1, SEEK_SET);
    sf_readf_short(f, frame, 1);
    sf_close(f);
    EXPECT_EQ(frame[0], recording::ToPcm16(0.25f * 32767.0f * 0.65f));
    EXPECT_FALSE(s.rec->noTimeLimit);
    // The app's own recording is listed and plays, however far past the sample limit it runs.
    s.UntilListed(1);
    ASSERT_EQ(s.rec->myClips.size(), 1u);
    EXPECT_EQ(s.rec->myClips[0]->Name(), "Long Song");
    EXPECT_EQ(s.rec->myClips[0]->Frames(), info.frames);
    EXPECT_GT(s.rec->myClips[0]->Length(), engine::MaxSampleSeconds());
}

TEST(LongCapture, AStalledFrameLoopLeavesSilenceInPlaceAndTheWindowSaysHowMuchWasLost) {
    // The window's own capture and the song export's alike.
    for (const bool exporting : {false, true}) {
        RecorderScreen s;
        s.rec->noTimeLimit = exporting;
        s.rec->ListenerStartStop();
        const std::int64_t start = s.engine.FramesRendered();
        s.Seconds(2);
        // The frame loop stalls for 15 s while the sound card goes on: more than the capture's
        // ring holds.
        const std::int64_t stallAt = s.engine.FramesRendered() - start;
        s.device.RenderUntil(s.engine.FramesRendered() + 15 * kRate);
        s.Seconds(15.5);
        s.Seconds(2);
        const std::int64_t captured = s.engine.FramesRendered() - start;
        if (exporting) {
            s.rec->ListenerStopAndName("Song");
        } else {
            s.rec->ListenerStartStop();
        }
        const std::int64_t lost = s.recorder->LostFrames();
        ASSERT_GT(lost, 2 * kRate) << exporting;
        const std::string said = "The recording lost " + engine::FormatFixed(static_cast<double>(lost) / kRate, 1) +
                                 " s of sound (the app was too busy)";
        EXPECT_EQ(s.rec->info->GetText(), said);
        EXPECT_EQ(s.rec->gc->statusText, said);
        EXPECT_TRUE(s.rec->gc->statusIsError);

        // The file keeps every frame's time: as long as the capture ran, with one run of silence
        // exactly as long as what was lost, after the frames that reached the ring.
        const std::string name = exporting ? "Song" : "Audio Recording";
        SF_INFO info{};
        SNDFILE* f = sf_open((s.recorder->RecordingsFolder() / (name + ".wav")).c_str(), SFM_READ, &info);
        ASSERT_TRUE(f) << name;
        std::vector<short> v(static_cast<std::size_t>(info.frames) * 2);
        sf_readf_short(f, v.data(), info.frames);
        sf_close(f);
        EXPECT_NEAR(static_cast<double>(info.frames), static_cast<double>(captured), 1024) << name;
        std::int64_t firstZero = -1, zeros = 0;
        for (std::int64_t k = 0; k < info.frames; ++k) {
            if (v[static_cast<std::size_t>(k) * 2] != 0) continue;
            if (firstZero < 0) firstZero = k;
            ++zeros;
        }
        EXPECT_EQ(zeros, lost) << name;
        ASSERT_GE(firstZero, stallAt) << name;
        for (std::int64_t k = firstZero; k < firstZero + lost; ++k) ASSERT_EQ(v[static_cast<std::size_t>(k) * 2], 0) << k;
    }
}

TEST(LongCapture, TheWindowsOwnCaptureStopsItselfAt598Seconds) {
    RecorderScreen s;
    s.rec->ListenerStartStop();
    s.Seconds(597.9);
    EXPECT_TRUE(s.rec->isRecording);
    s.Seconds(0.2);
    EXPECT_FALSE(s.rec->isRecording);
    const SF_INFO info = s.Info("Audio Recording");
    EXPECT_NEAR(static_cast<double>(info.frames) / kRate, 598.0, 0.2);
}
