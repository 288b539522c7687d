// The live window while a full pattern plays (every cell a note, the rows' effects neutral), and
// the melody clock's hook:
//   LiveSwitchFullRow     a choice in a track's dropdown that puts another stored full row (16
//                         notes) into the row: the row cleared and rebuilt, on the main thread
//   LiveStoreSixTracks    the store button with all six tracks selected, each row new to its
//                         track: six row strings taken, compared with what is stored, kept and
//                         blinked
//   LiveFrameEntriesOpen/N  one frame of the whole screen (update and draw, 1920 x 1080 headless
//                         surface) with the live window in front and track 1's dropdown open on
//                         N stored entries; 500 should cost little more than 10
//   MelodyHook            what the melody sequencer does on the audio thread after each buffer
//                         of 256 frames at 120 bpm (a step every 0.25 s), with its counter of
//                         allocations made in the hook (must stay 0)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "app/App.h"
#include "bench/sequencer/BenchApp.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDraw.h"
#include "library/Files.h"
#include "sequencer/KV_Note.h"
#include "sequencer/Kovra.h"
#include "sequencer/LiveDJ.h"
#include "sequencer/MelodySequencer.h"

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;
}  // namespace

// Counts the allocations made while `counting` is set (the melody hook's).
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The app with a full pattern playing and the live window open and on.
struct LiveSet {
    App app;
    Kovra& kv;
    LiveDJ& live;
    int variant = 0;

    LiveSet() : app(BenchAppOptions("qs-bench-live")), kv(*app.GetScreen().kv), live(Live(app)) {
        app.RunFrames(4 * 60);  // the start-up: packs loaded, sequencer running
        for (int i = 0; i < 6; ++i) Fill(i, 0);
        Tap("Dock Live");
        app.RunFrames(60);
        Tap("Live Power");
    }
    static LiveDJ& Live(App& app) { return *app.GetRuntime().Find("Live Window")->GetComponent<LiveDJ>(); }
    void Tap(const std::string& name) {
        if (engine::Object* o = app.Resolve(name)) app.Tap(*o);
    }
    // Row i full of notes; `level` tells row texts apart.
    void Fill(int i, int level) {
        const auto& kits = app.GetScreen().files->packs.front()->samps;
        for (int j = 0; j < 16; ++j) {
            const Sample& s = *kits[static_cast<size_t>((i * 16 + j) % static_cast<int>(kits.size()))];
            kv.NoteAt(i, j)->Create(s, 0.2f + 0.001f * static_cast<float>(level % 700), 0, 1, 0, engine::Color::White(),
                                    1, 1, 4, 0, 0, 0);
        }
    }
    void SelectAll() {
        for (engine::Toggle* t : live.trackTog) t->SetIsOn(true);
    }
};

void LiveSwitchFullRow(benchmark::State& state) {
    LiveSet set;
    set.live.trackTog[0]->SetIsOn(true);
    set.live.SavePattern();
    set.Fill(0, 1);
    set.live.SavePattern();
    engine::Dropdown& entries = *set.live.patternDropdown[0];
    int choice = 0;
    for (auto _ : state) {
        entries.SetValue(choice);
        choice = 1 - choice;
    }
}
BENCHMARK(LiveSwitchFullRow)->Unit(benchmark::kMicrosecond)->Iterations(500)->Repetitions(5)->ReportAggregatesOnly(true);

void LiveStoreSixTracks(benchmark::State& state) {
    LiveSet set;
    set.SelectAll();
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 6; ++i) set.Fill(i, ++k);
        set.app.RunFrames(1);  // the blinks move on
        state.ResumeTiming();
        set.live.SavePattern();
    }
}
BENCHMARK(LiveStoreSixTracks)->Unit(benchmark::kMicrosecond)->Iterations(100)->Repetitions(5)->ReportAggregatesOnly(true);

void LiveFrameEntriesOpen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    LiveSet set;
    // As n stores on track 1 leave it.
    set.live.track[0].clear();
    for (int e = 0; e < n; ++e) {
        set.live.track[0].push_back(set.kv.Pattern2StringRow(0) + std::to_string(e));
        if (e > 0) set.live.patternDropdown[0]->AddOption("P" + std::to_string(e));
    }
    set.live.patternDropdown[0]->Show();
    engine::Renderer& r = *set.app.GetRenderer();
    for (auto _ : state) {
        set.app.RunFrames(1);
        engine::DrawScreen(set.app.GetRuntime(), r, {0.11f, 0.12f, 0.14f, 1});
        SDL_RenderFlush(r.Sdl());
    }
    state.counters["open"] = set.live.patternDropdown[0]->IsExpanded() ? 1 : 0;
}
BENCHMARK(LiveFrameEntriesOpen)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(5)->ReportAggregatesOnly(true);

void MelodyHook(benchmark::State& state) {
    MelodySequencer::Clock clock;
    for (int i = 0; i < 16; ++i) clock.notes.emplace_back(i, 40 + (i * 7) % 46);
    clock.bpm = 120;
    clock.running = true;
    clock.nextEventTime16 = 0.4;
    constexpr double kBuffer = 256.0 / 44'100;
    double now = 0;
    allocations = 0;
    for (auto _ : state) {
        now += kBuffer;
        counting = true;
        MelodySequencer::Advance(clock, now);
        counting = false;
    }
    benchmark::DoNotOptimize(clock.x.load());
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) state.SkipWithError("the melody hook allocated");
}
BENCHMARK(MelodyHook)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
