// The sequencer at full load: every one of the 96 cells holds a note with the most roll hits.
//   SchedulerFrame      the main thread's scheduler and fade passes, per frame at 120 bpm
//   SchedulerStepFrame  the same for a frame that schedules a whole step
//   RenderSixStrips     the audio of that pattern through the six channel strips, neutral
//                       (every effect bypassed) and with every row's effects on: a reverb
//                       preset, echo, chorus, low-pass and high-pass
//   LoadBuiltInPacks    the library's loading of all twelve built-in packs
//   DrawWorkArea        one frame of the whole screen while that pattern plays: the top bar,
//                       the three flat windows, the effects window in the 3D scene and the dock
//                       bar, into the 1920 x 1080 headless surface (SDL's software renderer)
//   ArrangementMove/N   one move of the arrangement slider between two patterns in the middle
//                       of a song of N full patterns: the grid repainted, the rows labelled,
//                       the neighbour rule applied. It should not grow with N.
//   NextAtTheEnd        the press of next on the last pattern: a new pattern with its 96 notes,
//                       their sources and their routing made at once (the frame of the press)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/App.h"
#include "bench/sequencer/BenchApp.h"
#include "effects/Effects.h"
#include "engine/audio/AudioMixer.h"
#include "engine/dsp/EffectUnit.h"
#include "engine/dsp/ReverbPresets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDraw.h"
#include "library/Files.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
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

// What a busy song puts on each row's channel: a room (a different one per row), echo,
// chorus and both filters.
void TurnEffectsOn(FullPattern& f) {
    // Each row plays into its group, whose mixer's master holds the row's channel strip.
    const std::vector<engine::AudioMixerGroup*>& rows = f.app.GetScreen().fx->audioMixers;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (engine::EffectUnit* unit : rows[row]->Mixer().Master().Effects()) {
            engine::ApplyReverbPreset(*unit, 1 + static_cast<int>(row) * 4);
            for (const auto& [name, value] : {std::pair<const char*, float>{"echoWetMix", 0.3f},
                                              {"echoDelay", 250}, {"echoDecay", 0.4f}, {"chorusWetMix1", 0.4f},
                                              {"chorusWetMix2", 0.4f}, {"lowpassCutoffFreq", 5000},
                                              {"highpassCutoffFreq", 80}}) {
                unit->SetParam(name, value);
            }
        }
    }
}

void RenderSixStrips(benchmark::State& state, bool effectsOn) {
    FullPattern f;
    if (effectsOn) TurnEffectsOn(f);
    double audioSeconds = 0;
    for (auto _ : state) {
        // One second: the frames run the scheduler, the offline device renders the mix.
        f.app.RunFrames(60);
        audioSeconds += 1;
    }
    state.counters["realtime_x"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(RenderSixStrips, Neutral, false)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(RenderSixStrips, EffectsOn, true)->Unit(benchmark::kMillisecond)->Iterations(200);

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

void DrawWorkArea(benchmark::State& state) {
    FullPattern f;
    engine::Renderer& r = *f.app.GetRenderer();
    for (auto _ : state) {
        state.PauseTiming();
        f.app.RunFrames(1);  // the marker, the step flashes and the play state move on
        state.ResumeTiming();
        engine::DrawScreen(f.app.GetRuntime(), r, {0.11f, 0.12f, 0.14f, 1});
        SDL_RenderFlush(r.Sdl());
    }
}
BENCHMARK(DrawWorkArea)->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(5)->ReportAggregatesOnly(true);
// A song of full patterns (every cell a note, without rolls).
struct Song {
    App app;
    Kovra& kv;

    explicit Song(int patterns) : app(BenchAppOptions("qs-bench-song")), kv(*app.GetScreen().kv) {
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
BENCHMARK(ArrangementMove)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true);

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
BENCHMARK(NextAtTheEnd)->Unit(benchmark::kMicrosecond)->Iterations(100)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
