// Generation as the generate button runs it, within one frame, on the built-in packs and the
// seeded genre files ("GenData" filled at start-up):
//   GenerateMixedGenre    "Mixed Genre", all six rows, drawn rows varied: a genre file read
//                         and checked for every row, the similarity tests, the sample draws
//   GenerateSelectedRows  one genre, the selected-rows path (1500 draws allowed per row)
//                         for all six rows, without variation
//   TrainPattern          training a full pattern that is already in the file (six rows read
//                         back and found), the usual second tap of the train button
//   GenerateFromLongLine  one Generate tap (all six rows, drawn rows varied) on a genre file of
//                         six ordinary lines and one line written far longer than a row holds:
//                         /0 a group of 1,000,000 notes (a 40 MB line), /1 100,000 groups of one
//                         note. A row holds 16 steps, so the tap should cost what the six kept
//                         rows cost, plus reading the file: aim under 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/App.h"
#include "bench/sequencer/BenchApp.h"
#include "engine/core/AtomicFile.h"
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

void GenerateFromLongLine(benchmark::State& state) {
    GenreApp g;
    const std::string note = ":0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000";
    std::string text;
    for (int k = 0; k < 6; ++k) text += "120#0#Snare," + std::to_string(k) + note + "\n";
    std::string line = "120#0";
    if (state.range(0) == 0) {
        line += "#Kick,";
        for (int k = 0; k < 1000000; ++k) line += (k ? "_" : "") + std::to_string(k % 16) + note;
    } else {
        for (int k = 0; k < 100000; ++k) line += "#Hat," + std::to_string(k % 16) + note;
    }
    text += line + "\n";
    const std::filesystem::path file = g.app.DataFolder() / "GenData" / "Trap.txt";
    if (!engine::WriteFileAtomically(file, text).empty()) state.SkipWithError("cannot write the genre file");
    g.kv.currentGenre = "Trap";
    g.kv.augmentation->SetIsOn(true);
    for (auto _ : state) g.kv.GenerateButton();
    state.counters["file_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
}
BENCHMARK(GenerateFromLongLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
