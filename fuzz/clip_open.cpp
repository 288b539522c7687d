// A tutorial clip of any bytes: the player opens it and shows its first frames without harm, in
// bounded time. It either plays what it decoded (frames of the clip's size, at most
// 4096 x 4096, never from before the start) or says once, in an error line naming the file,
// why it cannot.

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/video/ClipPlayer.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::WriteScratch("clip.webm", fuzz::TextOf(data, size));
    engine::LogCapture log;
    engine::Runtime rt;
    engine::Object& root = rt.CreateObject("Help");
    engine::Image& screen = engine::MakeImage(root, "Clip", {0, 0, 96, 54});
    engine::ClipPlayer& player = screen.GetObject().AddComponent<engine::ClipPlayer>();
    player.clip = file;
    player.screen = &screen;
    player.waitForFrames = true;
    rt.RunFrame(engine::TicksPerFrame(30));
    player.Play();
    // The first frames: a third of a second.
    for (int i = 0; i < 10; ++i) rt.RunFrame(engine::TicksPerFrame(30));

    int errors = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error) {
            ++errors;
            FUZZ_CHECK(line.text.find(file.string()) != std::string::npos, line.text);
        }
    FUZZ_CHECK(errors <= 1, "one line at most");
    if (errors == 1) FUZZ_CHECK(!player.IsPlaying(), "a refused clip does not play");
    if (player.ShownTime() >= 0) {
        FUZZ_CHECK(player.FrameTexture() != nullptr, "a shown frame has its texture");
        FUZZ_CHECK(player.FrameTexture()->Width() <= 4096 && player.FrameTexture()->Height() <= 4096, "size bounded");
        FUZZ_CHECK(player.ShownTime() <= player.Clock(), "no frame before its time");
    }
    return 0;
}
