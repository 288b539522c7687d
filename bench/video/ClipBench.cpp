// A 960 x 540 tutorial clip at 30 frames a second, played into an Image on the 1920 x 1080
// canvas and drawn each frame, as the help window plays it.
//
// ClipFrameOnMainThread: the main thread's CPU time for one frame of the clip: the player's
// update (taking the due frame from the queue and copying it into the texture) and the
// drawing of the screen with the new picture uploaded. Waiting for the decoding thread is not
// counted (it costs the main thread nothing). Goal: under 4 ms. Counter rss_growth_kB: how much
// the process's resident memory grew from the clip's first second to its end (flat: ~0).
//
// ClipDecodeOnWorker: the decoding thread's work a frame (VP9 decode and conversion to RGBA),
// for comparison; it runs beside the main thread.
#include <time.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"
#include "engine/video/ClipPlayer.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/WebmWriter.h"

using namespace engine;

namespace {

constexpr int kW = 960, kH = 540, kFps = 30, kSeconds = 10;

// A clip with moving content, made once per run.
const std::filesystem::path& Clip() {
    static const std::filesystem::path file = [] {
        auto f = std::filesystem::temp_directory_path() / ("qs-bench-clip-" + std::to_string(::getpid()) + ".webm");
        WebmWriter w;
        std::string error;
        if (!w.Open(f, kW, kH, kFps, WebmWriter::Codec::VP9, error)) throw std::runtime_error(error);
        std::vector<std::uint8_t> px(static_cast<size_t>(kW) * kH * 4);
        for (int i = 0; i < kFps * kSeconds; ++i) {
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    std::uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
                    const bool box = std::abs(x - (i * 7) % kW) < 80 && std::abs(y - 270) < 80;
                    p[0] = box ? 250 : static_cast<std::uint8_t>((x + i * 3) & 0xFF);
                    p[1] = box ? 230 : static_cast<std::uint8_t>((y * 2 + i) & 0xFF);
                    p[2] = static_cast<std::uint8_t>(((x ^ y) + i) & 0xFF);
                    p[3] = 255;
                }
            if (!w.Add(px.data(), kW * 4, error)) throw std::runtime_error(error);
        }
        if (!w.Finish(error)) throw std::runtime_error(error);
        std::atexit([] { std::filesystem::remove(Clip()); });
        return f;
    }();
    return file;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void ClipFrameOnMainThread(benchmark::State& state) {
    const auto& file = Clip();
    Runtime rt;
    std::string err;
    auto renderer = Renderer::CreateHeadless(1920, 1080, err);
    if (!renderer) {
        state.SkipWithError(err.c_str());
        return;
    }
    Object& root = MakeCanvas(rt, "Canvas").GetObject();
    Image& screen = MakeImage(root, "Clip", {480, 270, kW, kH});
    ClipPlayer& player = screen.GetObject().AddComponent<ClipPlayer>();
    player.clip = file;
    player.screen = &screen;
    player.waitForFrames = true;  // every iteration is a new frame of the clip
    rt.RunFrame(TicksPerFrame(kFps));
    player.Play();
    long firstSecondKb = 0, peakKb = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!player.IsPlaying()) {
            state.PauseTiming();
            player.Stop();
            player.Play();
            frames = 0;
            state.ResumeTiming();
        }
        const double start = ThreadSeconds();
        rt.RunFrame(TicksPerFrame(kFps));
        DrawScreen(rt, *renderer);
        state.SetIterationTime(ThreadSeconds() - start);
        if (++frames == kFps) firstSecondKb = ResidentKb();
        if (frames > kFps) peakKb = std::max(peakKb, ResidentKb());
    }
    state.counters["rss_growth_kB"] = firstSecondKb > 0 && peakKb > 0 ? static_cast<double>(peakKb - firstSecondKb) : 0;
}
// Whole plays of the clip (300 frames each), so that the memory counter spans its length.
BENCHMARK(ClipFrameOnMainThread)->UseManualTime()->Iterations(kFps * kSeconds * 2)->Unit(benchmark::kMillisecond);

void ClipDecodeOnWorker(benchmark::State& state) {
    const auto& file = Clip();
    auto decoder = std::make_unique<VideoDecoder>();
    std::string error;
    if (!decoder->Open(file, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    VideoFrame frame;
    for (auto _ : state) {
        if (decoder->Next(frame, error) != VideoDecoder::Step::Frame) {
            state.PauseTiming();
            decoder = std::make_unique<VideoDecoder>();
            decoder->Open(file, error);
            decoder->Next(frame, error);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(ClipDecodeOnWorker)->Unit(benchmark::kMillisecond);

}  // namespace
