// The twin sequencer against the screen's sequencer, each on the same full pattern (all 96 cells
// with the most roll hits), the other one stopped:
//   TwinPass/0, /1      one scheduler pass that plans a whole step, of `Kovra` (0) and of the
//                       twin (1), with its fade pass; the twin's clock driver writes `time`
//                       outside the timed part, as the screen does before its pass; both
//                       see the clock at the same point and plan a whole step every pass
//   PatternMemory/0, /1 the heap that one more pattern (its 96 notes and their sources) takes,
//                       made by `Kovra` (0) and by the twin (1)
#include <benchmark/benchmark.h>

#include <malloc.h>

#include "app/App.h"
#include "engine/audio/AudioEngine.h"
#include "bench/sequencer/BenchApp.h"
#include "library/Files.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/Kovra.h"
#include "tests/support/TwinScreen.h"

namespace {

struct BothSequencers {
    App app;
    Kovra& kv;
    testing_support::TwinScreen screen;
    Zuv_Kovra& twin;

    BothSequencers()
        : app(BenchAppOptions("qs-bench-twin")), kv(*app.GetScreen().kv),
          screen(kv, *app.GetScreen().canvas, true), twin(*screen.twin) {
        app.RunFrames(4 * 60);  // the start-up: packs loaded, both started
        const auto& kits = app.GetScreen().files->packs.front()->samps;
        for (KovraBase* s : {static_cast<KovraBase*>(&kv), static_cast<KovraBase*>(&twin)})
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 16; ++j) {
                    const Sample& smp = *kits[static_cast<size_t>((i * 16 + j) % static_cast<int>(kits.size()))];
                    s->NoteAt(i, j)->Create(smp, 0.8f, 0, 1, 0, engine::Color::White(), 8, 1, 4, 0, 0, 0);
                }
    }
    KovraBase& Pick(int which) { return which == 0 ? static_cast<KovraBase&>(kv) : twin; }
};

void TwinPass(benchmark::State& state) {
    BothSequencers b;
    const int which = static_cast<int>(state.range(0));
    KovraBase& s = b.Pick(which);
    b.Pick(1 - which).running = false;
    if (!s.running) s.PlayPause();
    for (auto _ : state) {
        state.PauseTiming();
        b.app.RunFrames(1);
        // Both passes see the clock as it is now: Kovra reads it, the twin's driver writes it.
        const double now = b.app.GetAudio().Time();
        if (which == 1) b.twin.time = now;
        s.nextEventTime16 = now;
        state.ResumeTiming();
        if (which == 0) b.kv.SchedulerTick();
        else b.twin.SchedulerTick();
        s.FadeTick();
    }
}
BENCHMARK(TwinPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true);

std::size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void PatternMemory(benchmark::State& state) {
    BothSequencers b;
    KovraBase& s = b.Pick(static_cast<int>(state.range(0)));
    constexpr int kPatterns = 50;
    double heap = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        for (int k = 0; k < kPatterns; ++k) s.patList.push_back(&s.NewPattern());
        heap = static_cast<double>(HeapInUse() - before);
    }
    state.counters["bytes_per_pattern"] = heap / kPatterns;
}
BENCHMARK(PatternMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
