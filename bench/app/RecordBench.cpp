// A headless run of the whole app over ten minutes of its virtual clock, with and without the
// script's `record` of the final mix. Each iteration is one whole run.
//
// Counters:
//   rss_growth_MB  the highest resident memory seen during the run (sampled every virtual
//                  second) less the resident memory just before it; with `record` it shows what
//                  the recording costs in memory, which must stay flat: the mix streams to disk
//   realtime_x     seconds of the app's audio per second of wall time
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/App.h"
#include "bench/support/HeadlessSong.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFps = 60;

using bench_support::ResidentMegabytes;

void BM_HeadlessRun(benchmark::State& state) {
    const bool record = state.range(0) != 0;
    const int seconds = static_cast<int>(state.range(1));
    const fs::path dir = fs::path(QS_BENCH_BINARY_DIR) / "record-bench";
    double growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        AppOptions options;
        options.headless = true;
        options.dataDir = dir / "data";
        auto app = std::make_unique<App>(options);
        app->RunFrames(1);
        const double before = ResidentMegabytes();
        double peak = before;
        state.ResumeTiming();
        if (record && !app->StartRecording((dir / "take.wav").string()).empty()) state.SkipWithError("record failed");
        for (int s = 0; s < seconds; ++s) {
            app->RunFrames(kFps);
            peak = std::max(peak, ResidentMegabytes());
        }
        if (record && !app->StopRecording().empty()) state.SkipWithError("stoprecord failed");
        state.PauseTiming();
        growth = std::max(growth, peak - before);
        app.reset();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["rss_growth_MB"] = growth;
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(seconds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_HeadlessRun)
    ->ArgNames({"record", "seconds"})
    ->Args({0, 600})
    ->Args({1, 600})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
