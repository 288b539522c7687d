// Drawing a full screen of widgets into the 1920 x 1080 headless surface: 600 widgets, 200 of
// them texts. Frames are flushed through SDL's software renderer so that the pixels are really
// drawn. Aggregates over repetitions give the median frame time.
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace {

// Built by appending: GCC 12 warns falsely on `"T" + std::to_string(i)` in optimized builds.
std::string Name(char prefix, int i) {
    std::string s(1, prefix);
    s += std::to_string(i);
    return s;
}

struct Screen {
    Runtime rt;
    std::unique_ptr<Renderer> renderer;
    std::vector<Text*> texts;

    Screen() {
        std::string err;
        renderer = Renderer::CreateHeadless(1920, 1080, err);
        Object& root = MakeCanvas(rt, "Canvas").GetObject();
        // A grid of 20 columns by 30 rows of 96 x 36 cells, one widget per cell.
        int n = 0;
        auto cell = [&](int i) {
            int col = i % 20, row = i / 20;
            return Rect{static_cast<float>(col) * 96 + 2, static_cast<float>(row) * 36 + 2, 92, 32};
        };
        for (int i = 0; i < 200; ++i, ++n) {
            std::string label = i % 4 == 0 ? "P<color=red>" : "Step ";
            label += std::to_string(i);
            if (i % 4 == 0) label += "</color>";
            Text& t = MakeText(root, Name('T', i), cell(n), label, 18, Color::White());
            t.SetAlignment(TextAnchor::MiddleCenter);
            texts.push_back(&t);
        }
        for (int i = 0; i < 200; ++i, ++n) MakeImage(root, Name('I', i), cell(n), HsvToRgb(i * 0.01f, 0.5f, 0.9f, 0.8f));
        for (int i = 0; i < 50; ++i, ++n) {
            Image& img = MakeImage(root, Name('B', i), cell(n), {0.8f, 0.8f, 0.85f, 1});
            img.GetObject().AddComponent<Button>();
        }
        for (int i = 0; i < 50; ++i, ++n) MakeToggle(root, Name('G', i), cell(n), "", i % 2 == 0);
        for (int i = 0; i < 50; ++i, ++n) MakeSlider(root, Name('S', i), cell(n), 0, 1, i / 50.0f);
        for (int i = 0; i < 50; ++i, ++n)
            MakeScrollbar(root, Name('R', i), cell(n), SlideDirection::LeftToRight).SetSize(0.3f);
        rt.RunFrame(TicksPerFrame(60));
    }
    void Frame() {
        DrawScreen(rt, *renderer, {0.1f, 0.1f, 0.12f, 1});
        SDL_RenderFlush(renderer->Sdl());
    }
};

void DrawUnchangedScreen(benchmark::State& state) {
    Screen s;
    s.Frame();  // lays the texts out once
    for (auto _ : state) s.Frame();
    state.counters["texts cached"] = static_cast<double>(s.renderer->CachedTextCount());
}
BENCHMARK(DrawUnchangedScreen)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Ten of the texts change every frame (time read-outs, counters).
void DrawScreenWithChangingTexts(benchmark::State& state) {
    Screen s;
    s.Frame();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < 10; ++i) s.texts[static_cast<size_t>(i) * 20]->SetText("0:" + std::to_string(frame % 6000));
        s.Frame();
    }
}
BENCHMARK(DrawScreenWithChangingTexts)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The first frame: every text laid out and rasterized.
void DrawFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Screen s;
        state.ResumeTiming();
        s.Frame();
    }
}
BENCHMARK(DrawFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void HitTestScreen(benchmark::State& state) {
    Screen s;
    UiInput input(s.rt);
    float x = 0;
    for (auto _ : state) {
        x = x > 1900 ? 0 : x + 7.3f;
        benchmark::DoNotOptimize(input.HitTest({x, 540}));
    }
}
BENCHMARK(HitTestScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
