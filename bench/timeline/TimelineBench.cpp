// The clip timeline as a musician fills it: a 600 s timeline with 1,000 clips, 250 a channel,
// in the real app (headless).
//
//   BM_TimelinePlay      one play: the four scheduling passes over 1,000 clips
//   BM_TimelineDrop      one drop on a full channel: lift, the rules, the sort, the history entry
//   BM_TimelineFrame/N   one frame of the app with N clips on the timeline (0: an empty one)
//   BM_TimelineDrawnFrame/N  the same frame with the timeline window open and the screen drawn
//                        into the 1920 x 1080 headless surface (SDL's software renderer)
//   BM_TimelineClipMemory  the heap taken by one clip object, its audio aside (bytes_per_clip)
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "app/App.h"
#include "engine/render/Renderer.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Runtime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDraw.h"
#include "sequencer/BenchApp.h"
#include "timeline/Timeline.h"
#include "workspace/WindowController.h"

namespace {

constexpr int kClipFrames = 44'100;  // one second each

struct FullTimeline {
    App app;
    editmanager* edit;
    UndoManager* undo;
    std::shared_ptr<engine::AudioClip> audio = engine::AudioClip::FromSamples(
        "bench", std::vector<float>(kClipFrames, 0.25f), 1, 44'100);

    explicit FullTimeline(int clips) : app(BenchAppOptions("qs-bench-timeline")) {
        app.RunFrames(120);
        engine::Runtime& rt = app.GetRuntime();
        edit = rt.FindWithTag("edit")->GetComponent<editmanager>();
        undo = rt.FindWithTag("UndoManager")->GetComponent<UndoManager>();
        edit->timer->SetText("600");
        edit->newTimelineStarter();
        for (int i = 0; i < clips; ++i) {
            ClipData* c = timeline::NewClip(*edit, audio);
            // Two seconds apart, the clips of a channel one after another.
            const int k = 1 + i % 4;
            const int start = (i / 4) * 2 * 44'100;
            c->putBackAtPos(start + c->startOffset, k);
        }
        app.RunFrames(2);
    }
};

void BM_TimelinePlay(benchmark::State& state) {
    FullTimeline t(1'000);
    for (auto _ : state) {
        t.edit->playpause();
        state.PauseTiming();
        t.edit->playpause();
        t.app.RunFrames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TimelinePlay)->Unit(benchmark::kMillisecond);

void BM_TimelineDrop(benchmark::State& state) {
    FullTimeline t(1'000);
    // A clip of channel 2 dropped back and forth between two free seconds in the middle of it.
    ClipData* c = timeline::ClipOf(t.edit->channel2Mang->clips[125]);
    engine::Object& mgr = *t.edit->channelManager1;
    const double T = static_cast<double>(t.edit->Length());
    bool there = false;
    for (auto _ : state) {
        c->releaser();
        engine::Object& o = c->GetObject();
        o.rect.anchorMin = o.rect.anchorMax = mgr.rect.pivot;
        o.rect.pivot = {0.5f, 0.5f};
        // From its own place to the free second after it and back.
        const double start = c->startPos + (there ? -44'100 : 44'100);
        o.rect.anchoredPosition = {static_cast<float>(start / T * 1000.0 - 500.0), 12.5f};
        c->falseHandleRatio = 0;
        c->putBack();
        there = !there;
    }
    state.counters["history"] = static_cast<double>(t.undo->globalUndo.size());
}
BENCHMARK(BM_TimelineDrop)->Unit(benchmark::kMicrosecond);

void BM_TimelineFrame(benchmark::State& state) {
    FullTimeline t(static_cast<int>(state.range(0)));
    for (auto _ : state) t.app.RunFrames(1);
}
BENCHMARK(BM_TimelineFrame)->Arg(0)->Arg(1'000)->Unit(benchmark::kMicrosecond);

void BM_TimelineDrawnFrame(benchmark::State& state) {
    FullTimeline t(static_cast<int>(state.range(0)));
    t.app.GetRuntime().Find("Timeline Window")->GetComponent<WindowController>()->DockButton();
    t.app.RunFrames(90);  // the window slides in
    engine::Renderer& r = *t.app.GetRenderer();
    for (auto _ : state) {
        t.app.RunFrames(1);
        engine::DrawScreen(t.app.GetRuntime(), r, {0.11f, 0.12f, 0.14f, 1});
        SDL_RenderFlush(r.Sdl());
    }
}
BENCHMARK(BM_TimelineDrawnFrame)->Arg(0)->Arg(1'000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TimelineClipMemory(benchmark::State& state) {
    FullTimeline t(0);
    double perClip = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 100; ++i) {
            ClipData* c = timeline::NewClip(*t.edit, t.audio);
            c->putBackAtPos(i * 2 * 44'100 + c->startOffset, 1);
        }
        perClip = static_cast<double>(mallinfo2().uordblks - before) / 100.0;
        state.PauseTiming();
        for (auto& w : t.edit->channel1Mang->clips) t.app.GetRuntime().Destroy(w.Get());
        t.edit->channel1Mang->clips.clear();
        t.app.RunFrames(1);
        state.ResumeTiming();
    }
    state.counters["bytes_per_clip"] = perClip;
}
BENCHMARK(BM_TimelineClipMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
