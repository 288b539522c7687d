// A headless song export of ten minutes: the whole app plays a 50-pattern song at 40 bpm (12 s a
// pattern) once through while the recording window captures it, then writes the recording file.
// One iteration is the whole export, from Kovra::Export to the hidden overlay.
//
// Counters:
//   song_s      seconds of song exported
//   realtime_x  seconds of song per second of wall time
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/App.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "library/Files.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/Kovra.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPatterns = 50;

void BM_SongExport(benchmark::State& state) {
    const fs::path dir = fs::path(QS_BENCH_BINARY_DIR) / "export-bench";
    double song = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        AppOptions options;
        options.headless = true;
        options.dataDir = dir / "data";
        auto app = std::make_unique<App>(options);
        Kovra& kv = *app->GetScreen().kv;
        for (int frame = 0; frame < 600 && !kv.running; ++frame) app->RunFrames(1);
        auto sample = std::make_shared<Sample>(engine::AudioClip::FromSamples(
            "beat", std::vector<float>(4'000, 0.3f), 1, 44'100));
        sample->sprite = kv.TypeIcon(0);
        kv.tempoSli->SetValue(40);
        for (int k = 1; k < kPatterns; ++k)
            kv.patList.push_back(&kv.GetRuntime().CreateObject("Pattern " + std::to_string(k + 1)).AddComponent<KV_Pattern>());
        kv.arrangeSli->SetMaxValue(kPatterns - 1);
        app->RunFrames(2);
        for (KV_Pattern* P : kv.patList)
            for (int j = 0; j < 16; j += 2)
                P->Note(j % 6, j)->Create(*sample, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
        state.ResumeTiming();

        kv.Export(false);
        app->RunFrames(2);
        for (int frame = 0; frame < 60 * 700 && kv.overlay->ActiveSelf(); ++frame) app->RunFrames(1);
        if (kv.overlay->ActiveSelf()) state.SkipWithError("the export did not end");
        if (!fs::exists(dir / "data" / "Recordings" / "Kovra40.wav")) state.SkipWithError("no recording file");

        state.PauseTiming();
        song = kPatterns * 12.0;
        app.reset();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["song_s"] = song;
    state.counters["realtime_x"] = benchmark::Counter(song * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_SongExport)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
