// Microphone capture from a headless feed: the feed comes back in the clip as the clock runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "AudioTestKit.h"
#include "engine/core/Log.h"

using namespace audiotest;
using engine::Microphone;

namespace {

// A slow sine that starts at 0 and hardly changes from one sample to the next. Its period of about
// 628 frames is not a whole number, so a stretch read from the wrong place gives different values.
std::vector<float> Voice(std::size_t frames) {
    std::vector<float> v(frames);
    for (std::size_t i = 0; i < frames; ++i) v[i] = 0.5f * static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
    return v;
}

// Shortens a copy of the samples; the clip itself keeps its length.
std::vector<float> Head(const std::shared_ptr<engine::AudioClip>& clip, std::size_t n) {
    auto d = clip->Data();
    d.resize(n);
    return d;
}

}  // namespace

TEST(Microphone, AFeedComesBackInTheClipAsTheClockRuns) {
    Stage stage(256);
    const auto voice = Voice(30'000);
    Microphone mic(engine::MakeFeedCapture(stage.engine, voice, kRate, "Feed"));
    EXPECT_EQ(mic.Devices(), std::vector<std::string>{"Feed"});
    EXPECT_EQ(mic.DefaultDevice(), "Feed");
    // A feed with a rate of its own reports it as both limits. The empty name stands for the
    // default device.
    EXPECT_EQ(mic.Caps("").minRate, kRate);
    EXPECT_EQ(mic.Caps("").maxRate, kRate);
    // The arguments after the device are looping, length in seconds and rate. The clip has its
    // full length from the start and is filled as rendering goes on.
    auto clip = mic.Start("", false, 2, kRate);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Frames(), 2 * kRate);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Rate(), kRate);
    EXPECT_TRUE(mic.IsRecording(""));
    EXPECT_EQ(mic.Position(""), 0);
    // Rendering is what moves the feed: at equal rates, 10,000 rendered frames bring 10,000
    // captured ones.
    stage.Render(10'000);
    EXPECT_EQ(mic.Position("Feed"), 10'000);
    stage.Render(30'000);
    EXPECT_EQ(mic.Position(""), 40'000);
    // The feed, then the silence after it.
    auto expected = voice;
    // The feed has 30,000 frames, so the last 10,000 are expected to be zeros.
    expected.resize(40'000, 0.0f);
    EXPECT_EQ(Head(clip, 40'000), expected);
    mic.End("");
    EXPECT_FALSE(mic.IsRecording(""));
    // Ending a capture by hand puts the position back to 0, unlike one that stops at its full
    // length, as in the next test.
    EXPECT_EQ(mic.Position(""), 0);
    stage.engine.Update();
}

TEST(Microphone, ACaptureThatReachesItsLengthStopsAndKeepsItsPosition) {
    Stage stage(1000);
    Microphone mic(engine::MakeFeedCapture(stage.engine, Voice(100'000), kRate, "Feed"));
    auto clip = mic.Start("Feed", false, 1, kRate);
    // Three seconds go by for a clip of one second; the feed still has samples to give, so it is
    // the clip's length that ends the capture.
    stage.Render(3 * kRate);
    EXPECT_FALSE(mic.IsRecording(""));
    EXPECT_EQ(mic.Position(""), kRate);
    auto expected = Voice(100'000);
    expected.resize(kRate);
    EXPECT_EQ(clip->Data(), expected);
}

TEST(Microphone, ALoopingCaptureWrapsToTheStartOfItsClip) {
    Stage stage(1000);
    const auto voice = Voice(100'000);
    Microphone mic(engine::MakeFeedCapture(stage.engine, voice, kRate, "Feed"));
    auto clip = mic.Start("", true, 1, kRate);
    // The clip holds 44,100 frames, so the last 500 of these 44,600 go over its beginning.
    stage.Render(kRate + 500);
    EXPECT_TRUE(mic.IsRecording(""));
    EXPECT_EQ(mic.Position(""), 500);
    const auto data = clip->Data();
    // Feed frame 44,100 has replaced frame 0. The two differ clearly, about 0.46 against 0, so a
    // missing wrap would show.
    EXPECT_EQ(data[0], voice[static_cast<std::size_t>(kRate)]);
    EXPECT_EQ(data[499], voice[static_cast<std::size_t>(kRate) + 499]);
    // The first frame past the new ones still comes from the first pass.
    EXPECT_EQ(data[500], voice[500]);
}

TEST(Microphone, CapturesAtTheRateAskedFor) {
    // A 44.1 kHz feed captured at 22.05 kHz: half as many frames, every other feed sample.
    Stage stage(256);
    const auto voice = Voice(20'000);
    Microphone mic(engine::MakeFeedCapture(stage.engine, voice, kRate, "Feed"));
    auto clip = mic.Start("", false, 2, 22'050);
    stage.Render(kRate);
    EXPECT_EQ(mic.Position(""), 22'050);
    const auto data = clip->Data();
    // The feed of 20,000 frames lasts for 10,000 captured ones; stopping at 9,000 keeps clear of
    // its end.
    for (std::size_t i = 0; i < 9'000; ++i) ASSERT_NEAR(data[i], voice[2 * i], 1e-6f) << i;
}

TEST(Microphone, ASilentFeedTakesAnyRateAndRecordsSilence) {
    Stage stage(256);
    // An empty feed with rate 0 has no rate of its own, which shows in the limits of 0 below.
    Microphone mic(engine::MakeFeedCapture(stage.engine, {}, 0, "Silence"));
    EXPECT_EQ(mic.Caps("").minRate, 0);
    EXPECT_EQ(mic.Caps("").maxRate, 0);
    auto clip = mic.Start("", false, 1, 16'000);
    // Half a second is 22,050 rendered frames but 8,000 captured ones at 16,000 Hz.
    stage.Render(kRate / 2);
    EXPECT_EQ(mic.Position(""), 8'000);
    EXPECT_EQ(clip->Data(), std::vector<float>(16'000, 0.0f));
}

TEST(Microphone, BadStartsAreRefusedWithALogLine) {
    // The capture of the log has to exist before the calls whose lines it should hold.
    engine::LogCapture log;
    Stage stage;
    Microphone mic(engine::MakeFeedCapture(stage.engine, {}, 0, "Silence"));
    // A length of zero seconds, a rate of zero and an unknown device each give a null clip.
    EXPECT_EQ(mic.Start("", false, 0, kRate), nullptr);
    EXPECT_EQ(mic.Start("", false, 10, 0), nullptr);
    EXPECT_EQ(mic.Start("Nobody", false, 10, kRate), nullptr);
    EXPECT_TRUE(log.ContainsPart("no microphone named \"Nobody\""));
    EXPECT_FALSE(mic.IsRecording(""));
}

TEST(Microphone, StartingAgainEndsTheFirstCapture) {
    Stage stage(256);
    Microphone mic(engine::MakeFeedCapture(stage.engine, Voice(50'000), kRate, "Feed"));
    auto first = mic.Start("", false, 2, kRate);
    stage.Render(1000);
    auto second = mic.Start("", false, 2, kRate);
    ASSERT_NE(first, second);
    stage.Render(1000);
    // The position belongs to the second capture and counts from its start, so it is 1000 and not
    // 2000.
    EXPECT_EQ(mic.Position(""), 1000);
    const auto firstData = first->Data();
    // Had the first capture gone on, frame 1500 would hold about 0.33 from the feed.
    EXPECT_EQ(firstData[1500], 0.0f);  // nothing more arrived in the first clip
}

TEST(Microphone, AFileFeedIsMixedDownToMono) {
    Stage stage(256);
    const auto path = std::filesystem::path(QS_TEST_BINARY_DIR) / "mic-feed.wav";
    std::vector<float> stereo;
    // The mean of 0.25 and 0.75 is exactly 0.5, so the mono result can be tested for equality, and
    // taking just one channel would be noticed.
    for (int i = 0; i < 1000; ++i) stereo.insert(stereo.end(), {0.25f, 0.75f});
    ASSERT_EQ(engine::WriteWavFile(path, stereo, 2, 48'000, engine::WavFormat::Float32), "");
    std::string error;
    auto backend = engine::MakeFileFeedCapture(stage.engine, path, error);
    ASSERT_TRUE(backend) << error;
    Microphone mic(std::move(backend));
    EXPECT_EQ(mic.Caps("").maxRate, 48'000);
    auto clip = mic.Start("", false, 1, 48'000);
    // A tenth of a second is 4,410 rendered frames and 4,800 captured ones at the file's rate.
    stage.Render(kRate / 10);
    EXPECT_EQ(mic.Position(""), 4800);
    const auto data = clip->Data();
    EXPECT_EQ(data[0], 0.5f);
    EXPECT_EQ(data[999], 0.5f);
    // The file has 1,000 frames; after them comes silence, not the file again.
    EXPECT_EQ(data[1000], 0.0f);

    // Failure gives a null backend, and the reason goes into the string passed in.
    EXPECT_EQ(engine::MakeFileFeedCapture(stage.engine, path.parent_path() / "missing.wav", error), nullptr);
    EXPECT_NE(error.find("missing.wav"), std::string::npos);
}

TEST(Microphone, SdlCaptureListsDevicesWithoutFailing) {
    // The headless test environment may have no capture device at all; listing must still work.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Microphone mic(engine::MakeSdlCapture());
    const auto devices = mic.Devices();
    const std::string def = mic.DefaultDevice();
    // A default name is required only when at least one device is listed.
    if (!devices.empty()) {
        EXPECT_FALSE(def.empty());
    }
    EXPECT_EQ(mic.Caps("").minRate, 0);
}
