// Drawing a full screen of widgets into the 1920 x 1080 headless surface: 600 widgets, 200 of
// them texts. Frames are flushed through SDL's software renderer so that the pixels are really
// drawn. Aggregates over repetitions give the median frame time.
#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/core/ObjectCopy.h"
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

// What a window pays each frame to learn whether anything changed: the fingerprint of the
// same screen (no pixels drawn).
void FingerprintUnchangedScreen(benchmark::State& state) {
    Screen s;
    s.Frame();
    for (auto _ : state) benchmark::DoNotOptimize(ScreenFingerprint(s.rt, *s.renderer));
}
BENCHMARK(FingerprintUnchangedScreen)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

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

// Long lists: a scroll view of 30 rows in view (a coloured row with a text and a button), its
// content scrolled by one row every frame. A frame is the runtime's frame (input, updates, the
// scroll view's refresh) and the whole screen drawn and flushed.
//   ScrollListAllRows/N      N real row objects in the content (rows out of view are skipped
//                            by the drawing, but every row is still an object of the screen)
//   ScrollListPooledRows/N   a list of N entries shown by a pool of rows copied from a template
//                            row (CopyObject) and re-filled as they leave the view, as the
//                            file browser's list does: the figure to hold within 1.5 times
//                            of N = 100 for N = 10,000
namespace {

constexpr float kRowHeight = 30;
constexpr float kViewHeight = 900;

struct ListScreen {
    Runtime rt;
    std::unique_ptr<Renderer> renderer;
    ScrollRect* view = nullptr;
    Object* content = nullptr;

    explicit ListScreen(int rows) {
        std::string err;
        renderer = Renderer::CreateHeadless(1920, 1080, err);
        Object& root = MakeCanvas(rt, "Canvas").GetObject();
        view = &MakeScrollView(root, "List", {100, 100, 800, kViewHeight}, kRowHeight * static_cast<float>(rows));
        content = view->Content();
    }
    // A row at the top-anchored position of entry i.
    static void Place(Object& row, int i) {
        row.rect.anchorMin = {0, 1};
        row.rect.anchorMax = {1, 1};
        row.rect.pivot = {0.5f, 1};
        row.rect.sizeDelta = {0, kRowHeight};
        row.rect.anchoredPosition = {0, -kRowHeight * static_cast<float>(i)};
    }
    static void Fill(Object& row, int i) {
        row.GetComponent<Image>()->SetColor(HsvToRgb(static_cast<float>(i % 50) / 50.0f, 0.3f, 0.9f, 1));
        row.FindChild("Label")->GetComponent<Text>()->SetText(Name('E', i));
    }
    Object& MakeRow(int i) {
        Object& row = rt.CreateObject(Name('R', i), content);
        Place(row, i);
        row.AddComponent<Image>();
        MakeText(row, "Label", {8, 0, 500, kRowHeight}, "", 18, Color::Black());
        MakeButton(row, "Open", {700, 2, 80, kRowHeight - 4}, "Open");
        Fill(row, i);
        return row;
    }
    void Frame() {
        rt.RunFrame(TicksPerFrame(60));
        DrawScreen(rt, *renderer, {0.1f, 0.1f, 0.12f, 1});
        SDL_RenderFlush(renderer->Sdl());
    }
};

// Scrolls a little down every frame and wraps around within the first thousand rows.
float NextScroll(int frame, int rows) {
    float span = std::min(1000.0f, static_cast<float>(rows)) * kRowHeight - kViewHeight;
    float y = std::fmod(static_cast<float>(frame) * kRowHeight, std::max(span, 1.0f));
    float full = static_cast<float>(rows) * kRowHeight - kViewHeight;
    return full > 0 ? 1 - y / full : 1;
}

void ScrollListAllRows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ListScreen s(n);
    for (int i = 0; i < n; ++i) s.MakeRow(i);
    s.Frame();
    int frame = 0;
    for (auto _ : state) {
        s.view->SetVerticalNormalizedPosition(NextScroll(++frame, n));
        s.Frame();
    }
}
BENCHMARK(ScrollListAllRows)->Arg(100)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void ScrollListPooledRows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ListScreen s(n);
    // The pool covers the view and one row above and below it.
    const int pool = std::min(n, static_cast<int>(kViewHeight / kRowHeight) + 3);
    Object& tmpl = s.MakeRow(0);
    tmpl.SetActive(false);
    std::vector<Object*> rows;
    for (int i = 0; i < pool; ++i) {
        Object& row = CopyObject(tmpl, s.content);
        row.SetActive(true);
        rows.push_back(&row);
    }
    std::vector<int> shown(static_cast<size_t>(pool), -1);
    // The entries from one above the view on each have a row: entry e in slot e % pool, so
    // only rows whose entry changed are moved and re-filled.
    auto layout = [&] {
        float offset = s.content->rect.anchoredPosition.y;
        int first = std::clamp(static_cast<int>(offset / kRowHeight) - 1, 0, std::max(0, n - pool));
        for (int entry = first; entry < first + pool; ++entry) {
            int slot = entry % pool;
            if (shown[static_cast<size_t>(slot)] == entry) continue;
            shown[static_cast<size_t>(slot)] = entry;
            ListScreen::Place(*rows[static_cast<size_t>(slot)], entry);
            ListScreen::Fill(*rows[static_cast<size_t>(slot)], entry);
        }
    };
    s.view->OnValueChanged().AddListener([&](Vec2) { layout(); });
    layout();
    s.Frame();
    int frame = 0;
    for (auto _ : state) {
        s.view->SetVerticalNormalizedPosition(NextScroll(++frame, n));
        s.Frame();
    }
}
BENCHMARK(ScrollListPooledRows)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
