// The song export of a short and of a long song with the same patterns: the speed should not
// fall with the song's length. Each pattern of the song holds eight notes of one short clip, at
// 240 bpm (2 s a pattern), and the whole app exports it once through. One iteration is the whole
// export, from Kovra::Export to the hidden overlay.
//
// Counters:
//   song_s      seconds of song exported
//   realtime_x  seconds of song per second of wall time
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

constexpr float kTempo = 240;

void LongSongExport(benchmark::State& state) {
    const int patterns = static_cast<int>(state.range(0));
    const fs::path dir = fs::path(QS_BENCH_BINARY_DIR) / ("long-export-bench-" + std::to_string(patterns));
    const std::string file = "Kovra" + std::to_string(static_cast<int>(kTempo)) + ".wav";
    double song = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = bench_support::StartedApp(dir);
        bench_support::FillSong(*app, patterns, kTempo);
        state.ResumeTiming();

        if (!bench_support::ExportToTheEnd(*app, 60 * (3 * patterns + 60))) state.SkipWithError("the export did not end");
        if (!fs::exists(dir / "data" / "Recordings" / file)) state.SkipWithError("no recording file");

        state.PauseTiming();
        song = bench_support::SongSeconds(patterns, kTempo);
        app.reset();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["song_s"] = song;
    state.counters["realtime_x"] = benchmark::Counter(song * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(LongSongExport)->Arg(16)->Arg(150)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();
