// The song export of a short and of a long song with the same patterns: the speed should not
// fall with the song's length. Each pattern of the song holds eight notes of one short clip, at
// 240 bpm (2 s a pattern), and the whole app exports it once through. One iteration is the whole
// export, from Kovra::Export to the hidden overlay.
//
// Counters:
//   song_s      seconds of song exported
//   realtime_x  seconds of song per second of wall time
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

constexpr float kTempo = 240;

void LongSongExport(benchmark::State& state) {
    const int patterns = static_cast<int>(state.range(0));
    const fs::path dir = fs::path(QS_BENCH_BINARY_DIR) / ("long-export-bench-" + std::to_string(patterns));
    const std::string file = "Kovra" + std::to_string(static_cast<int>(kTempo)) + ".wav";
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
        kv.tempoSli->SetValue(kTempo);
        for (int k = 1; k < patterns; ++k) kv.patList.push_back(&kv.NewPattern());
        kv.arrangeSli->SetMaxValue(static_cast<float>(patterns - 1));
        app->RunFrames(2);
        for (KV_Pattern* P : kv.patList)
            for (int j = 0; j < 16; j += 2)
                P->Note(j % 6, j)->Create(*sample, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
        state.ResumeTiming();

        kv.Export(false);
        app->RunFrames(2);
        for (int frame = 0; frame < 60 * (3 * patterns + 60) && kv.overlay->ActiveSelf(); ++frame) app->RunFrames(1);
        if (kv.overlay->ActiveSelf()) state.SkipWithError("the export did not end");
        if (!fs::exists(dir / "data" / "Recordings" / file)) state.SkipWithError("no recording file");

        state.PauseTiming();
        song = patterns * 16 * 30.0 / kTempo;
        app.reset();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["song_s"] = song;
    state.counters["realtime_x"] = benchmark::Counter(song * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(LongSongExport)->Arg(16)->Arg(150)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();
