// A long song costs what its playing pattern costs. The songs here are opened from a project file
// through the app, as a user opens one: N patterns, all empty but the first, which holds a note
// in every cell (without rolls) and plays on a loop.
//   PlayLongSong/N        60 s of play (3,600 frames of the headless app: the scheduler, the
//                         engine's upkeep and the audio through the six channel strips, effects
//                         on). The time should not grow with N.
//   OpenAndQuitLongSong/N the open of an N-pattern project file (until its patterns are filled)
//                         and the quit of the app, from a started app; should grow no faster
//                         than N.
//   EmptyPatternMemory/N  the heap an open of N empty patterns takes (counters: heap_MB for all
//                         of them, bytes_per_pattern) and the process's peak resident size.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/App.h"
#include "bench/sequencer/BenchApp.h"
#include "effects/Effects.h"
#include "engine/audio/AudioMixer.h"
#include "engine/dsp/EffectUnit.h"
#include "engine/dsp/ReverbPresets.h"
#include "library/Files.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/Kovra.h"
#include "shell/GlobalControls.h"

namespace {

// A project file of `patterns` empty patterns and the six channel strips at their defaults.
std::string LongProject(int patterns) {
    const std::string channel =
        "20000.00,1.00,10.00,1.00,0.00,1.00,0.01,0.000,0.00,1.00,500.000,0.00,0.00,1.00,0.03,40.000,0.800,0.03";
    std::string text = "KV-" + std::to_string(patterns) + "\n";
    for (int k = 0; k < patterns; ++k) text += "0]0]0]0]0]0]120\n";
    text += "FX-6\n";
    for (int row = 0; row < 6; ++row) text += "0.00," + channel + ",0,0.00,1.000\n";
    text += "120\n";
    return text;
}

std::size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

double PeakResidentMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// A started app with an N-pattern project file written in its projects folder.
struct LongSong {
    std::unique_ptr<App> app;
    std::filesystem::path folder;
    std::filesystem::path file;

    explicit LongSong(int patterns)
        : app(std::make_unique<App>(BenchAppOptions("qs-bench-long"))), folder(app->DataFolder()) {
        app->RunFrames(4 * 60);  // the start-up: packs loaded, sequencer running
        file = app->GetScreen().gc->ProjectPath("long");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << LongProject(patterns);
    }
    ~LongSong() {
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    Kovra& kv() const { return *app->GetScreen().kv; }

    // The open as the file browser starts it, run until the patterns are filled.
    void Open() {
        app->GetScreen().gc->Open(file.string());
        app->RunFrames(150);
    }

    void FillFirstPattern() {
        const auto& kits = app->GetScreen().files->packs.front()->samps;
        KV_Pattern& first = *kv().patList.front();
        for (int i = 0; i < first.Rows(); ++i)
            for (int j = 0; j < 16; ++j) {
                const Sample& s = *kits[static_cast<size_t>((i * 16 + j) % static_cast<int>(kits.size()))];
                first.Note(i, j)->Create(s, 0.8f, 0, 1, 0, engine::Color::White(), 1, 1, 4, 0, 0, 0);
            }
    }

    void EffectsOn() {
        const auto& rows = app->GetScreen().fx->audioMixers;
        for (std::size_t row = 0; row < rows.size(); ++row)
            for (engine::EffectUnit* unit : rows[row]->Mixer().Master().Effects()) {
                engine::ApplyReverbPreset(*unit, 1 + static_cast<int>(row) * 4);
                unit->SetParam("echoWetMix", 0.3f);
                unit->SetParam("chorusWetMix1", 0.4f);
                unit->SetParam("lowpassCutoffFreq", 5000);
                unit->SetParam("highpassCutoffFreq", 80);
            }
    }
};

void PlayLongSong(benchmark::State& state) {
    LongSong song(static_cast<int>(state.range(0)));
    song.Open();
    song.FillFirstPattern();
    song.EffectsOn();
    song.kv().playChoice = 0;  // the first pattern on a loop
    if (!song.kv().running) song.kv().PlayPause();
    for (auto _ : state) song.app->RunFrames(60 * 60);
    if (static_cast<int>(song.kv().patList.size()) < state.range(0)) state.SkipWithError("the project did not open");
}
BENCHMARK(PlayLongSong)->Arg(1)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

void OpenAndQuitLongSong(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        LongSong song(n);
        state.ResumeTiming();
        song.Open();
        if (static_cast<int>(song.kv().patList.size()) < n) state.SkipWithError("the project did not open");
        song.app.reset();  // the quit
    }
}
BENCHMARK(OpenAndQuitLongSong)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void EmptyPatternMemory(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double heap = 0;
    for (auto _ : state) {
        LongSong song(n);
        const std::size_t before = HeapInUse();
        song.Open();
        heap = static_cast<double>(HeapInUse() - before);
        if (static_cast<int>(song.kv().patList.size()) < n) state.SkipWithError("the project did not open");
    }
    state.counters["heap_MB"] = heap / (1024.0 * 1024.0);
    state.counters["bytes_per_pattern"] = heap / n;
    state.counters["peak_resident_MB"] = PeakResidentMB();
}
BENCHMARK(EmptyPatternMemory)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
