// The waveform panel and the clip commands as a musician uses them, in the real app (headless):
//
//   BM_PanelLoad600sStereo     loading a 600 s stereo clip into the panel (52,920,000 values,
//                              read once): the points, the 72,000-column picture, the sliders
//   BM_Thumbnail600sStereo     the thumbnail of the same clip (4,096 columns at most)
//   BM_Paste1000Copies/shared  1,000 pastes of one 10 s stereo recording, each copy sharing the
//                              audio and the thumbnail of its source (what the app does):
//                              heap growth in MB (grown_MB) and the time of the 1,000 pastes
//   BM_Paste1000Copies/own     the same when every copy draws a thumbnail of its own (the
//                              figure the shared picture is measured against)
//   BM_DragImportFrame         one app frame while a new clip is dragged down from the panel
//                              over a timeline of 1,000 clips (the pass, the ghost, the follow)
//   BM_DragImportPass          the controller's drag-import pass of that frame alone
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

#include "app/App.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "sequencer/BenchApp.h"
#include "timeline/Timeline.h"
#include "workspace/WindowController.h"

namespace {

std::shared_ptr<engine::AudioClip> Stereo(const char* name, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * 44'100);
    std::vector<float> v(frames * 2);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>((i * 7919) % 2001) / 2000.0f - 0.5f;
    return engine::AudioClip::FromSamples(name, std::move(v), 2, 44'100);
}

struct Screen {
    App app;
    editmanager* edit;
    UndoManager* undo;
    explicit Screen(int clips = 0) : app(BenchAppOptions("qs-bench-panel")) {
        app.RunFrames(120);
        engine::Runtime& rt = app.GetRuntime();
        edit = rt.FindWithTag("edit")->GetComponent<editmanager>();
        undo = rt.FindWithTag("UndoManager")->GetComponent<UndoManager>();
        edit->timer->SetText("600");
        edit->newTimelineStarter();
        auto one = engine::AudioClip::FromSamples("bench", std::vector<float>(44'100, 0.25f), 1, 44'100);
        for (int i = 0; i < clips; ++i) {
            ClipData* c = timeline::NewClip(*edit, one);
            c->putBackAtPos((i / 4) * 2 * 44'100 + c->startOffset, 1 + i % 4);
        }
        app.RunFrames(2);
    }
};

void BM_PanelLoad600sStereo(benchmark::State& state) {
    Screen s;
    auto clip = Stereo("long", 600);
    for (auto _ : state) {
        s.edit->waver->okStart(clip);
        benchmark::DoNotOptimize(s.edit->waver->texture.get());
    }
    state.counters["columns"] = s.edit->waver->texture->Width();
}
BENCHMARK(BM_PanelLoad600sStereo)->Unit(benchmark::kMillisecond);

void BM_Thumbnail600sStereo(benchmark::State& state) {
    Screen s;
    auto clip = Stereo("long", 600);
    std::shared_ptr<engine::Texture> thumb;
    for (auto _ : state) thumb = s.edit->waver->GetWaveformTex(clip);
    state.counters["columns"] = thumb->Width();
}
BENCHMARK(BM_Thumbnail600sStereo)->Unit(benchmark::kMillisecond);

void BM_Paste1000Copies(benchmark::State& state) {
    const bool own = state.range(0) == 1;
    state.SetLabel(own ? "own thumbnail" : "shared");
    double grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Screen>();
        editmanager& e = *s->edit;
        auto take = Stereo("take", 10);
        ClipData* source = timeline::NewClip(e, take);
        source->Body()->SetPicture(std::make_shared<engine::Picture>(e.waver->GetWaveformTex(take)));
        source->putBackAtPos(source->startOffset, 1);
        e.copyLastSelClip();
        engine::Toggle* toggles[] = {e.tog1, e.tog2, e.tog3, e.tog4};
        const std::size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        for (int i = 0; i < 1'000; ++i) {
            // 55 copies end to end fill a channel; then the next channel from the start (after
            // the fourth, copies lie over copies: 240 fit on a 600 s timeline).
            if (i % 55 == 0) {
                toggles[(i / 55) % 4]->SetIsOn(true);
                e.mainTime->SetValueWithoutNotify(0);
            }
            e.pasteLastSelClip();
            if (own)
                if (ClipData* c = timeline::ClipOf(e.clip))
                    c->Body()->SetPicture(std::make_shared<engine::Picture>(e.waver->GetWaveformTex(take)));
        }
        state.PauseTiming();
        grown = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
        s.reset();
        state.ResumeTiming();
    }
    state.counters["grown_MB"] = grown;
}
BENCHMARK(BM_Paste1000Copies)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

struct Dragging {
    Screen s{1'000};
    engine::UiInput& in = s.app.GetInput();
    engine::Vec2 p;
    Dragging() {
        s.app.GetRuntime().Find("Timeline Window")->GetComponent<WindowController>()->DockButton();
        s.app.RunFrames(90);
        s.edit->waver->okStart(Stereo("take", 10));
        p = *engine::UiInput::ScreenCenterOf(*s.app.GetRuntime().Find("Drag Area"));
        in.PointerDown(engine::kMousePointer, p);
        s.app.RunFrames(1);
        p.y -= 60;
        in.PointerMove(engine::kMousePointer, p);
        s.app.RunFrames(1);
    }
    ~Dragging() {
        in.PointerUp(engine::kMousePointer, p);
        s.app.RunFrames(1);
    }
    void Move() {
        p.x += (static_cast<int>(p.x) % 2 == 0) ? 1.0f : -1.0f;
        in.PointerMove(engine::kMousePointer, p);
    }
};

void BM_DragImportFrame(benchmark::State& state) {
    Dragging d;
    for (auto _ : state) {
        d.Move();
        d.s.app.RunFrames(1);
    }
    state.counters["attached"] = d.s.edit->didAttach ? 1 : 0;
}
BENCHMARK(BM_DragImportFrame)->Unit(benchmark::kMicrosecond);

void BM_DragImportPass(benchmark::State& state) {
    Dragging d;
    d.s.app.RunFrames(1);
    for (auto _ : state) d.s.edit->DragImportPass();
    state.counters["attached"] = d.s.edit->didAttach ? 1 : 0;
}
BENCHMARK(BM_DragImportPass)->Unit(benchmark::kMicrosecond);

}  // namespace
