// A headless song export of ten minutes: the whole app plays a 50-pattern song at 40 bpm (12 s a
// pattern) once through while the recording window captures it, then writes the recording file.
// One iteration is the whole export, from Kovra::Export to the hidden overlay.
//
// Counters:
//   song_s      seconds of song exported
//   realtime_x  seconds of song per second of wall time
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/App.h"
#include "bench/support/HeadlessSong.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "library/Files.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/Kovra.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPatterns = 50;

void BM_SongExport(benchmark::State& state) {
    const fs::path dir = fs::path(QS_BENCH_BINARY_DIR) / "export-bench";
    double song = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = bench_support::StartedApp(dir);
        bench_support::FillSong(*app, kPatterns, 40);
        state.ResumeTiming();

        if (!bench_support::ExportToTheEnd(*app, 60 * 700)) state.SkipWithError("the export did not end");
        if (!fs::exists(dir / "data" / "Recordings" / "Kovra40.wav")) state.SkipWithError("no recording file");

        state.PauseTiming();
        song = bench_support::SongSeconds(kPatterns, 40);
        app.reset();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["song_s"] = song;
    state.counters["realtime_x"] = benchmark::Counter(song * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_SongExport)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
