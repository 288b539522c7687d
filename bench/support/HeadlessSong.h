#pragma once
// What the whole-app benchmarks share: a started headless app in a data folder of its own, a
// song of patterns of one short clip, the process's resident memory.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/App.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Slider.h"
#include "library/Sample.h"
#include "sequencer/KV_Note.h"
#include "sequencer/KV_Pattern.h"
#include "sequencer/Kovra.h"

namespace bench_support {

// The resident memory of this process, in MB.
inline double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A headless app on a fresh data folder `dir`/data (what was in `dir` is removed), run until
// its sequencer has started, as a user finds it after start-up.
inline std::unique_ptr<App> StartedApp(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    AppOptions options;
    options.headless = true;
    options.dataDir = dir / "data";
    auto app = std::make_unique<App>(options);
    Kovra& kv = *app->GetScreen().kv;
    for (int frame = 0; frame < 600 && !kv.running; ++frame) app->RunFrames(1);
    return app;
}

// Makes the song `patterns` patterns long at `tempo`, each pattern eight notes of one short
// clip (every other step, spread over the rows).
inline void FillSong(App& app, int patterns, float tempo) {
    Kovra& kv = *app.GetScreen().kv;
    auto sample = std::make_shared<Sample>(
        engine::AudioClip::FromSamples("beat", std::vector<float>(4'000, 0.3f), 1, 44'100));
    sample->sprite = kv.TypeIcon(0);
    kv.tempoSli->SetValue(tempo);
    for (int k = static_cast<int>(kv.patList.size()); k < patterns; ++k) kv.patList.push_back(&kv.NewPattern());
    kv.arrangeSli->SetMaxValue(static_cast<float>(patterns - 1));
    app.RunFrames(2);
    for (KV_Pattern* P : kv.patList)
        for (int j = 0; j < 16; j += 2)
            P->Note(j % 6, j)->Create(*sample, 1, 0, 1, 0, engine::Color::White(), 1, 1, 25, 0, 0, 0);
}

// The seconds of a song made by FillSong.
inline double SongSeconds(int patterns, float tempo) { return patterns * 16 * 30.0 / tempo; }

// Exports the song and runs frames until the export is done, at most `maxFrames` of them; calls
// `each` after every frame. Returns whether the export ended.
template <class Each>
bool ExportToTheEnd(App& app, int maxFrames, Each each) {
    Kovra& kv = *app.GetScreen().kv;
    kv.Export(false);
    app.RunFrames(2);
    for (int frame = 0; frame < maxFrames && kv.overlay->ActiveSelf(); ++frame) {
        app.RunFrames(1);
        each(frame);
    }
    return !kv.overlay->ActiveSelf();
}

inline bool ExportToTheEnd(App& app, int maxFrames) {
    return ExportToTheEnd(app, maxFrames, [](int) {});
}

}  // namespace bench_support
