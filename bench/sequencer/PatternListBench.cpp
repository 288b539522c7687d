// The pattern list as a user drives it, on songs whose every pattern is full (96 notes).
//   ArrangementMove/N  one move of the arrangement slider between two patterns in the middle of
//                      a song of N patterns: the grid repainted, the rows labelled, the
//                      neighbour rule applied. It should not grow with N.
//   NextAtTheEnd       the press of next on the last pattern: a new pattern with its 96 notes,
//                      their sources and their routing made at once (the frame of the press)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "library/Files.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/Kovra.h"
#include "shell/GlobalControls.h"

namespace {

struct Song {
    App app;
    Kovra& kv;

    static AppOptions Options() {
        ::setenv("QUORLAN_RESOURCES_DIR", QS_BENCH_RESOURCES_DIR, 1);
        engine::Log::SetEcho(false);
        AppOptions o;
        o.headless = true;
        o.dataDir = std::filesystem::temp_directory_path() / ("qs-bench-patterns-" + std::to_string(::getpid()));
        return o;
    }

    explicit Song(int patterns) : app(Options()), kv(*app.GetScreen().kv) {
        app.RunFrames(4 * 60);  // the start-up: packs loaded, sequencer running
        const auto& kits = app.GetScreen().files->packs.front()->samps;
        for (int k = 1; k < patterns; ++k) kv.patList.push_back(&kv.NewPattern());
        kv.arrangeSli->SetMaxValue(static_cast<float>(patterns - 1));
        for (KV_Pattern* P : kv.patList)
            for (int i = 0; i < P->Rows(); ++i)
                for (int j = 0; j < 16; ++j) {
                    const Sample& s = *kits[static_cast<size_t>((i * 16 + j) % static_cast<int>(kits.size()))];
                    P->Note(i, j)->Create(s, 0.8f, 0, 1, 0, engine::Color::White(), 1, 1, 4, 0, 0, 0);
                }
    }
};

void ArrangementMove(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Song song(n);
    const float a = static_cast<float>(n / 2 - 1), b = static_cast<float>(n / 2);
    bool flip = false;
    for (auto _ : state) {
        song.kv.arrangeSli->SetValue(flip ? a : b);
        flip = !flip;
    }
}
BENCHMARK(ArrangementMove)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void NextAtTheEnd(benchmark::State& state) {
    Song song(2);
    song.kv.arrangeSli->SetValue(1);
    for (auto _ : state) {
        song.kv.NextPattern();
        state.PauseTiming();
        song.app.RunFrames(30);  // the switch 0.4 s later
        song.kv.DeletePattern();
        song.app.RunFrames(2);
        song.app.GetScreen().gc->undoStack.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(NextAtTheEnd)->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace
