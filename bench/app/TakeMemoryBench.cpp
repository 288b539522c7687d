// What a take of the recording window and a song export cost in memory: the whole app, headless,
// plays a 50-pattern song at 40 bpm (12 s a pattern, 10 minutes in all) with nothing recorded,
// with the recording window's output capture running over it (597 s: the window stops its own
// takes at 598 s), and as the song export (File > Export), which captures it once through. The
// takes stream into their files, so the rows with a take must stay within 20 MB of the row
// without. Measured up to and with the stop that writes the file; the reload of the finished
// file into the window's list afterwards (a clip of the take's size, so that it plays) is not
// the take's cost and is left out. One iteration is one whole run.
//
// Counters:
//   rss_growth_MB  the highest resident memory seen during the run (sampled every virtual second)
//                  less the resident memory just before it
//   peak_MB        that highest resident memory itself
//   realtime_x     seconds of song per second of wall time
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/App.h"
#include "bench/support/HeadlessSong.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "library/Files.h"
#include "recording/Record.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/Kovra.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPatterns = 50;
constexpr int kFps = 60;

using bench_support::ResidentMegabytes;

enum Take { kNothing = 0, kWindowCapture = 1, kSongExport = 2 };

void BM_TakeMemory(benchmark::State& state) {
    const auto take = static_cast<Take>(state.range(0));
    const fs::path dir = fs::path(QS_BENCH_BINARY_DIR) / "take-memory-bench";
    double growth = 0, peak = 0, song = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = bench_support::StartedApp(dir);
        Kovra& kv = *app->GetScreen().kv;
        Record& rec = *app->GetScreen().rec;
        bench_support::FillSong(*app, kPatterns, 40);
        app->RunFrames(2);
        const double before = ResidentMegabytes();
        double high = before;
        state.ResumeTiming();

        if (take == kSongExport) {
            const bool ended = bench_support::ExportToTheEnd(*app, kFps * 700, [&high](int frame) {
                if (frame % kFps == 0) high = std::max(high, ResidentMegabytes());
            });
            if (!ended) state.SkipWithError("the export did not end");
            song = bench_support::SongSeconds(kPatterns, 40);
        } else {
            kv.playChoice = 1;
            kv.PlayPause();
            if (take == kWindowCapture) rec.ListenerStartStop();
            for (int s = 0; s < 597; ++s) {
                app->RunFrames(kFps);
                high = std::max(high, ResidentMegabytes());
            }
            if (take == kWindowCapture) {
                if (!rec.isRecording) state.SkipWithError("the capture stopped early");
                rec.ListenerStartStop();
                high = std::max(high, ResidentMegabytes());
                if (!fs::exists(dir / "data" / "Recordings" / "Audio Recording.wav")) state.SkipWithError("no recording file");
            }
            song = 597;
        }

        state.PauseTiming();
        growth = std::max(growth, high - before);
        peak = std::max(peak, high);
        app.reset();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["rss_growth_MB"] = growth;
    state.counters["peak_MB"] = peak;
    state.counters["realtime_x"] =
        benchmark::Counter(song * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_TakeMemory)
    ->ArgName("take")  // 0 nothing recorded, 1 the window's output capture, 2 the song export
    ->Arg(kNothing)
    ->Arg(kWindowCapture)
    ->Arg(kSongExport)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
