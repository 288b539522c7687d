// Generation as the generate button runs it, within one frame, on the built-in packs and the
// seeded genre files ("GenData" filled at start-up):
//   GenerateMixedGenre    "Mixed Genre", all six rows, drawn rows varied: a genre file read
//                         and checked for every row, the similarity tests, the sample draws
//   GenerateSelectedRows  one genre, the selected-rows path (1500 draws allowed per row)
//                         for all six rows, without variation
//   TrainPattern          training a full pattern that is already in the file (six rows read
//                         back and found), the usual second tap of the train button
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/App.h"
#include "bench/sequencer/BenchApp.h"
#include "engine/ui/Toggle.h"
#include "sequencer/Kovra.h"

namespace {

struct GenreApp {
    App app;
    Kovra& kv;

    GenreApp() : app(BenchAppOptions("qs-genre-bench")), kv(*app.GetScreen().kv) { app.RunFrames(4 * 60); }
    ~GenreApp() { std::filesystem::remove_all(app.DataFolder()); }
};

void GenerateMixedGenre(benchmark::State& state) {
    GenreApp g;
    g.kv.augmentation->SetIsOn(true);
    for (auto _ : state) g.kv.GenerateButton();
}
BENCHMARK(GenerateMixedGenre)->Unit(benchmark::kMillisecond)->Iterations(100);

void GenerateSelectedRows(benchmark::State& state) {
    GenreApp g;
    g.kv.currentGenre = "Hardcore";
    g.kv.selectedRows->SetIsOn(true);
    for (engine::Toggle* t : g.kv.rowSel) t->SetIsOn(true);
    for (auto _ : state) g.kv.GenerateButton();
}
BENCHMARK(GenerateSelectedRows)->Unit(benchmark::kMillisecond)->Iterations(100);

void TrainPattern(benchmark::State& state) {
    GenreApp g;
    g.kv.currentGenre = "Trap";
    g.kv.GenerateButton();
    g.kv.SaveGenPattern("Trap");
    for (auto _ : state) g.kv.SaveGenPattern("Trap");
}
BENCHMARK(TrainPattern)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
