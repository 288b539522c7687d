// The tutorial clip player: the frame it shows at its clock, play and pause through the
// button, the end of a clip, and clips it must refuse.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/ClipPlayer.h"
#include "engine/video/VideoDecoder.h"
#include "shell/MediaUX.h"
#include "shell/TutorialClip.h"
#include "video/ClipFixture.h"

namespace fs = std::filesystem;
using engine::ClipPlayer;
using engine::Ticks;

namespace {

// The path joins the random seed and the running test's name, so differently named tests don't
// share a directory. It can only be built inside a test body, because current_test_info() is null
// when no test runs.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("qs-clip-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of a run that never reached the destructor go first, so that a test starts
        // with an empty directory.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// A player with its button, as the help window wires them.
struct Rig {
    // The runtime comes first because members are initialised in declaration order and the
    // references below bind to objects made from it. It is also destroyed last.
    engine::Runtime rt;
    engine::Object& root = rt.CreateObject("Help");
    engine::Image& screen = engine::MakeImage(root, "Clip", {0, 0, 64, 36});
    ClipPlayer& player = screen.GetObject().AddComponent<ClipPlayer>();
    TutorialClip control{player};
    engine::Text& label = engine::MakeText(root, "Play Label", {0, 40, 40, 40}, "\u25B6");
    engine::Slider& bar = engine::MakeSlider(root, "Position", {50, 40, 200, 20}, 0, 1, 0);
    MediaUX& button = root.AddComponent<MediaUX>();

    explicit Rig(const fs::path& clip) {
        player.clip = clip;
        player.screen = &screen;
        player.positionBar = &bar;
        player.waitForFrames = true;
        bar.GetObject().SetActive(false);
        button.ctrl = &control;
        button.playButtonText = &label;
        button.playbackSlider = &bar.GetObject();
        // One frame runs only after all the pointers are set, so a test's first press meets a rig
        // that is wired and has already been stepped.
        rt.RunFrame(engine::TicksPerFrame(60));
    }
    void Run(double seconds) { rt.RunFor(engine::SecondsToTicks(seconds)); }
};

// A function that returns a value can't use ASSERT_ macros, so a failed Open is only recorded
// here. The caller's ASSERT on the number of frames is what stops the test.
std::vector<engine::VideoFrame> DecodeAll(const fs::path& clip) {
    engine::VideoDecoder decoder;
    std::string error;
    EXPECT_TRUE(decoder.Open(clip, error)) << error;
    std::vector<engine::VideoFrame> frames;
    // Any step other than Frame ends the loop, be it the end of the clip or a failure. The check
    // of the error text after the loop tells the two apart.
    for (;;) {
        engine::VideoFrame f;
        if (decoder.Next(f, error) != engine::VideoDecoder::Step::Frame) break;
        frames.push_back(std::move(f));
    }
    EXPECT_TRUE(error.empty()) << error;
    return frames;
}

}  // namespace

TEST(ClipPlayer, ShowsTheClipsFrameDueAtItsClock) {
    TempDir dir;
    const fs::path clip = dir.path / "count.webm";
    ASSERT_EQ(cliptest::WriteClip(clip, 64, 36, 10, 20), "");
    // The reference pictures are decoded from the file itself instead of being taken from
    // FrameColour, so a colour changed by the encoding doesn't matter and the comparison below can
    // be exact.
    const auto frames = DecodeAll(clip);
    ASSERT_EQ(frames.size(), 20u);

    Rig rig(clip);
    rig.button.PlayPause();
    ASSERT_TRUE(rig.player.IsPlaying());
    int checked = 0;
    // The clip lasts 20 / 10 = 2 seconds, about 120 steps. The limit of 400 ends the loop if the
    // player never stops, and the AtEnd check then reports it.
    for (int n = 0; n < 400 && rig.player.IsPlaying(); ++n) {
        rig.rt.RunFrame(engine::TicksPerFrame(60));
        // The step just run may be the one that ends the clip, and the picture is compared only
        // while it plays.
        if (!rig.player.IsPlaying()) break;
        const auto shown = rig.player.FrameTexture()->Pixels32();
        int which = -1;
        for (size_t k = 0; k < frames.size(); ++k)
            if (std::equal(shown.begin(), shown.end(), frames[k].pixels.begin(), frames[k].pixels.end()))
                which = static_cast<int>(k);
        // At 0.25 s this gives floor(2.5) = 2, and the tolerance below then accepts frames 1 to 3.
        const int due = static_cast<int>(std::floor(engine::TicksToSeconds(rig.player.Clock()) * 10));
        ASSERT_NE(which, -1) << "at " << engine::TicksToSeconds(rig.player.Clock()) << " s";
        EXPECT_LE(std::abs(which - due), 1) << "at " << engine::TicksToSeconds(rig.player.Clock()) << " s";
        ++checked;
    }
    // Without this count the test would also pass if playback ended after a few steps with hardly
    // a picture compared.
    EXPECT_GT(checked, 100);  // two seconds at 60 frames a second
    EXPECT_TRUE(rig.player.AtEnd());
    EXPECT_NEAR(rig.bar.Value(), 1.0, 1e-9);
}

TEST(ClipPlayer, PlaysPausesAndAPressAfterTheEndPlaysAgain) {
    TempDir dir;
    const fs::path clip = dir.path / "short.webm";
    // Five frames at 10 a second make a clip of half a second, so the pause at 0.2 s falls well
    // inside it.
    ASSERT_EQ(cliptest::WriteClip(clip, 64, 36, 10, 5), "");
    Rig rig(clip);

    rig.button.PlayPause();  // play
    EXPECT_EQ(rig.label.GetText(), "");
    EXPECT_TRUE(rig.bar.GetObject().ActiveSelf());
    rig.Run(0.2);
    const Ticks at = rig.player.Clock();
    // The tolerance is a little more than one step of 1/60 s, about 0.017 s.
    EXPECT_NEAR(engine::TicksToSeconds(at), 0.2, 0.02);

    rig.button.PlayPause();  // pause: the clock holds
    EXPECT_EQ(rig.label.GetText(), "\u25B6");
    EXPECT_FALSE(rig.player.IsPlaying());
    rig.Run(0.5);
    EXPECT_EQ(rig.player.Clock(), at);

    rig.button.PlayPause();  // on from there to the end
    EXPECT_TRUE(rig.player.IsPlaying());
    // About 0.3 s of the clip is left, so one second is enough to reach the end.
    rig.Run(1.0);
    EXPECT_FALSE(rig.player.IsPlaying());
    EXPECT_TRUE(rig.player.AtEnd());
    EXPECT_NEAR(rig.bar.Value(), 1.0, 1e-9);

    rig.button.PlayPause();  // a press after the end: only the label
    EXPECT_EQ(rig.label.GetText(), "\u25B6");
    EXPECT_FALSE(rig.player.IsPlaying());

    rig.button.PlayPause();  // the next one plays it from the start
    EXPECT_EQ(rig.label.GetText(), "");
    EXPECT_TRUE(rig.player.IsPlaying());
    rig.Run(0.1);
    // A clock that had gone on from the end would read about 0.5 s, so a value under 0.2 shows
    // that it was set back.
    EXPECT_LT(engine::TicksToSeconds(rig.player.Clock()), 0.2);
}

namespace {

// Keeps the first `share` of the bytes, rounded down: 1001 bytes at 0.5 leave 500.
void Truncate(const fs::path& file, double share) {
    fs::resize_file(file, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(file)) * share));
}

// Replaces the bytes between two shares of the file and keeps its length, as long as `to` is at
// most 1. With 0 and 0.1, a file of 1000 bytes has bytes 0 to 99 replaced.
void Overwrite(const fs::path& file, double from, double to) {
    // Opening for both reading and writing keeps the existing content; std::ios::out alone would
    // empty the file before its size is taken.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    const auto size = static_cast<double>(fs::file_size(file));
    const auto begin = static_cast<std::streamoff>(size * from), end = static_cast<std::streamoff>(size * to);
    f.seekp(begin);
    // Each byte depends only on its position (0, 131, 6, ...), so the damage is the same in every
    // run.
    for (std::streamoff i = begin; i < end; ++i) f.put(static_cast<char>((i * 131) & 0xFF));
}

}  // namespace

TEST(ClipPlayer, RefusesBadClipsWithOneLineNamingThem) {
    using Make = std::function<void(const fs::path&)>;
    // A failing ASSERT leaves only this lambda, not the test, so the steps after good(f) would
    // still run.
    const auto good = [](const fs::path& f) { ASSERT_EQ(cliptest::WriteClip(f, 64, 36, 10, 20), ""); };
    const struct {
        const char* name;
        Make make;
        const char* reason;
    } cases[] = {
        {"missing.webm", [](const fs::path&) {}, "no such file"},
        {"truncated.webm", [&](const fs::path& f) { good(f), Truncate(f, 0.5); }, "cut short"},
        {"corrupt-header.webm", [&](const fs::path& f) { good(f), Overwrite(f, 0, 0.1); }, "not a WebM clip"},
        {"not-a-clip.webm", [](const fs::path& f) { std::ofstream(f) << "a text, not a clip\n"; }, "not a WebM clip"},
        {"huge.webm",
         [](const fs::path& f) { ASSERT_EQ(cliptest::WriteClip(f, 4098, 16, 10, 2, engine::WebmWriter::Codec::VP8), ""); },
         "4098 x 16, more than 4096 x 4096"},
        {"long.webm",
         [](const fs::path& f) {
             // At 1 frame a second the frame numbers are seconds: the second frame stands at 601
             // s, just over the 600 allowed. The frame count of 0 is ignored because the numbers
             // are given.
             ASSERT_EQ(cliptest::WriteClip(f, 16, 16, 1, 0, engine::WebmWriter::Codec::VP8, {0, 601}), "");
         },
         "more than 10 minutes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets the same path, since the test's name is the same, but the directory is
        // removed at the end of each round.
        TempDir dir;
        const fs::path clip = dir.path / c.name;
        c.make(clip);
        // The capture starts before the rig is built, so a message logged during the wiring or the
        // first frame counts too.
        engine::LogCapture log;
        Rig rig(clip);
        rig.button.PlayPause();
        // Three seconds leave time for a late refusal, and also for a player that repeats its
        // message, which the count of exactly one would catch.
        rig.Run(3);
        int lines = 0;
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Error && line.text.find(c.name) != std::string::npos) {
                ++lines;
                EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
            }
        EXPECT_EQ(lines, 1);
        EXPECT_FALSE(rig.player.IsPlaying());
        // The button still works: the label shows the press.
        EXPECT_EQ(rig.label.GetText(), "");
        rig.button.PlayPause();
        EXPECT_EQ(rig.label.GetText(), "\u25B6");
    }
}
