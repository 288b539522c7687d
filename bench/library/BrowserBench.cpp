// The file browser as a user meets it, in the headless app (its whole screen drawn every frame):
//
// BM_ListFolder/N      OpenFolder on a folder of N empty files: the listing, the sort and the
//                      pooled rows. Counters: rows (row objects that exist), entries, held_kb
//                      (heap the listing keeps, over that of an empty folder's listing).
// BM_ScrollFrame/N     one app frame (input, update, drawing) while the list scrolls 8 units,
//                      in a folder of N files: compare 10000 with 100.
// BM_Search            a search for "ake_1" over 100,000 files in 100 folders, to the end, on
//                      the worker (hits taken on this thread as they come).
// BM_FindSameTree      `find DIR -iname '*ake_1*'` on the same tree, the tool a user would pick.
// BM_FramesWhileSearch app frames while the search of BM_Search runs in the window: the time
//                      per frame, and max_frame_ms, the longest frame of the run.
// BM_ThumbnailMainThread  the main thread's share of one thumbnail of a 1024 x 768 PNG (200
//                      different files): the poll that finds it done and makes the texture.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/App.h"
#include "app/Screen.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollRect.h"
#include "library/FileBrowser_Core.h"
#include "library/FileBrowser_Search.h"
#include "library/FileBrowser_UI.h"
#include "library/Thread_Search.h"
#include "library/Thread_Thumbnails.h"
#include "library/VirtualView.h"

namespace fs = std::filesystem;

namespace {

fs::path Scratch(const std::string& name) { return fs::path(QS_BENCH_BINARY_DIR) / name; }

App& TheApp() {
    static std::unique_ptr<App> app = [] {
        ::setenv("QUORLAN_RESOURCES_DIR", QS_BENCH_RESOURCES_DIR, 1);
        engine::Log::SetEcho(false);
        AppOptions o;
        o.headless = true;
        o.dataDir = Scratch("browser-data");
        fs::remove_all(*o.dataDir);
        auto a = std::make_unique<App>(o);
        a->RunFrames(4 * 60);
        return a;
    }();
    return *app;
}

fs::path FlatFolder(int n) {
    const fs::path dir = Scratch("flat-" + std::to_string(n));
    if (fs::exists(dir / "ready")) return dir;
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int k = 0; k < n; ++k) std::ofstream(dir / ("sample " + std::to_string(k) + ".wav"));
    std::ofstream(dir / "ready");
    return dir;
}

fs::path BigTree() {
    const fs::path root = Scratch("tree-100k");
    if (fs::exists(root / "ready")) return root;
    fs::remove_all(root);
    for (int d = 0; d < 100; ++d) {
        const fs::path dir = root / ("Folder " + std::to_string(d));
        fs::create_directories(dir);
        for (int k = 0; k < 1000; ++k) std::ofstream(dir / ("Take_" + std::to_string(k) + ".wav"));
    }
    std::ofstream(root / "ready");
    return root;
}

void BM_ListFolder(benchmark::State& state) {
    App& app = TheApp();
    const std::string dir = FlatFolder(static_cast<int>(state.range(0))).string();
    FileBrowser_Core& core = *app.GetScreen().browser;
    FileBrowser_UI& ui = *app.GetScreen().browserUI;
    for (auto _ : state) {
        core.OpenFolder(dir);
        benchmark::DoNotOptimize(ui._tContent.data());
    }
    app.RunFrames(1);  // the old rows go at the end of a frame
    state.counters["rows"] = static_cast<double>(ui._tVirtualView->_tView.size());
    state.counters["entries"] = static_cast<double>(ui._tContent.size());
    const fs::path empty = Scratch("flat-empty");
    fs::create_directories(empty);
    core.OpenFolder(empty.string());
    app.RunFrames(1);
    const double before = static_cast<double>(mallinfo2().uordblks);
    core.OpenFolder(dir);
    app.RunFrames(1);
    state.counters["held_kb"] = (static_cast<double>(mallinfo2().uordblks) - before) / 1024;
}
BENCHMARK(BM_ListFolder)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScrollFrame(benchmark::State& state) {
    App& app = TheApp();
    FileBrowser_UI& ui = *app.GetScreen().browserUI;
    app.GetScreen().browser->OpenFolder(FlatFolder(static_cast<int>(state.range(0))).string());
    engine::ScrollRect& list = *ui._tVirtualView->_tScrollRect;
    app.RunFrames(2);
    // The same scroll in both folders: 8 units a frame over the first 3,000 units (a hundred
    // rows), then back to the top.
    const float range = list.Content()->rect.sizeDelta.y - list.Viewport()->LocalRect().h;
    float offset = 0;
    for (auto _ : state) {
        offset += 8;
        if (offset > 3000 || offset > range) offset = 0;
        list.SetVerticalNormalizedPosition(1 - offset / range);
        app.RunFrames(1);
    }
}
BENCHMARK(BM_ScrollFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Search(benchmark::State& state) {
    const std::string root = BigTree().string();
    size_t hits = 0;
    for (auto _ : state) {
        Thread_Search job(root, "ake_1");
        job.Start();
        hits = 0;
        while (!job.Update()) hits += job.GetLastResults().size();
        hits += job.GetLastResults().size();
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindSameTree(benchmark::State& state) {
    const std::string command = "find '" + BigTree().string() + "' -iname '*ake_1*'";
    size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        FILE* pipe = ::popen(command.c_str(), "r");
        char line[4096];
        while (pipe && std::fgets(line, sizeof line, pipe)) ++hits;
        if (pipe) ::pclose(pipe);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_FindSameTree)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FramesWhileSearch(benchmark::State& state) {
    App& app = TheApp();
    FileBrowser_UI& ui = *app.GetScreen().browserUI;
    FileBrowser_Search& search = *ui.GetObject().GetComponent<FileBrowser_Search>();
    app.GetScreen().browser->OpenFolder(BigTree().string());
    double longest = 0;
    for (auto _ : state) {
        if (!search.Running()) {
            state.PauseTiming();
            app.GetScreen().browser->OpenFolder(BigTree().string());
            search.StartSearch("ake_1");
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        app.RunFrames(1);
        longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    search.Cancel();
    state.counters["max_frame_ms"] = longest;
}
BENCHMARK(BM_FramesWhileSearch)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_ThumbnailMainThread(benchmark::State& state) {
    const fs::path dir = Scratch("pictures");
    if (!fs::exists(dir / "ready")) {
        fs::create_directories(dir);
        for (int k = 0; k < 200; ++k) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, static_cast<Uint8>(k), 90, 200, 255));
            IMG_SavePNG(s, (dir / ("photo " + std::to_string(k) + ".png")).string().c_str());
            SDL_FreeSurface(s);
        }
        std::ofstream(dir / "ready");
    }
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Thread_Thumbnails job(dir / ("photo " + std::to_string(k++ % 200) + ".png"), 128);
        job.Start();
        job.Join();
        state.ResumeTiming();
        benchmark::DoNotOptimize(job.Update());
        state.PauseTiming();
        if (!job._tResult) state.SkipWithError(job.error.c_str());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThumbnailMainThread)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
