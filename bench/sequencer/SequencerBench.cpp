// The sequencer at full load: every one of the 96 cells holds a note with the most roll hits.
//   SchedulerFrame      the main thread's scheduler and fade passes, per frame at 120 bpm
//   SchedulerStepFrame  the same for a frame that schedules a whole step
//   RenderSixStrips     the audio of that pattern through the six channel strips
//   LoadBuiltInPacks    the library's loading of all twelve built-in packs
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "app/App.h"
#include "bench/sequencer/BenchApp.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "library/Files.h"
#include "sequencer/KV_Note.h"
#include "sequencer/Kovra.h"
#include "shell/GlobalControls.h"

namespace {

struct FullPattern {
    App app;
    Kovra& kv;
    Files& files;

    FullPattern() : app(BenchAppOptions("qs-bench")), kv(*app.GetScreen().kv), files(*app.GetScreen().files) {
        app.RunFrames(4 * 60);  // the start-up: packs loaded, sequencer running
        const auto& kits = files.packs.front()->samps;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 16; ++j) {
                const Sample& s = *kits[static_cast<size_t>((i * 16 + j) % static_cast<int>(kits.size()))];
                kv.NoteAt(i, j)->Create(s, 0.8f, 0, 1, 0, engine::Color::White(), 8, 1, 4, 0, 0, 0);
            }
    }
};

void SchedulerFrame(benchmark::State& state) {
    FullPattern f;
    for (auto _ : state) {
        state.PauseTiming();
        f.app.RunFrames(1);  // advances the clock and renders its audio
        state.ResumeTiming();
        f.kv.SchedulerTick();
        f.kv.FadeTick();
    }
}
BENCHMARK(SchedulerFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);

// The heaviest frame: one that schedules a step of 6 notes with 7 roll hits each (every frame
// here, where a real tempo schedules one every 15 frames or so).
void SchedulerStepFrame(benchmark::State& state) {
    FullPattern f;
    for (auto _ : state) {
        state.PauseTiming();
        f.app.RunFrames(1);
        f.kv.nextEventTime16 = f.kv.time;
        state.ResumeTiming();
        f.kv.SchedulerTick();
        f.kv.FadeTick();
    }
}
BENCHMARK(SchedulerStepFrame)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true);

void RenderSixStrips(benchmark::State& state) {
    FullPattern f;
    double audioSeconds = 0;
    for (auto _ : state) {
        // One second: the frames run the scheduler, the offline device renders the mix.
        f.app.RunFrames(60);
        audioSeconds += 1;
    }
    state.counters["realtime_x"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(RenderSixStrips)->Unit(benchmark::kMillisecond)->Iterations(10);

void LoadBuiltInPacks(benchmark::State& state) {
    FullPattern f;
    for (auto _ : state) {
        Files& files = f.files;
        files.packs.clear();
        for (int t = 0; t < 12; ++t) files.TypeList(t).clear();
        for (const char* pack : {"DefaultPack", "Analog Kit", "Electro Kit", "LoFi Kit", "Trap Kit", "Jungle Kit",
                                 "House Kit", "Techno Kit", "Dub Kit", "Garage Kit", "Acoustic Kit", "Rave Kit"})
            files.Asset2Folder(pack);
        benchmark::DoNotOptimize(files.packs.size());
    }
}
BENCHMARK(LoadBuiltInPacks)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
