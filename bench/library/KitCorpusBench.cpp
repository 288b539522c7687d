// Start-up with a user's library of real drum kits: the fourteen kits of Debian's
// `hydrogen-drumkits` package (about 750 WAV, AIFF and FLAC files, 220 MB on disk, with their
// drumkit.xml, read-me and song files) as user packs. The kits are read where the package
// installs them (or from $QS_DRUMKITS_DIR): each kit folder is linked into the data folder's
// "Sample Packs", nothing is copied. Without the package the benchmark is skipped with a
// message; it is not needed to build or test.
//
// BM_StartUp runs the app itself, headless (`--headless --script`), as a user would: the
// script waits 3.5 s of virtual time (the start-up hands over at 3 s; headless loads complete
// in step, so every kit is loaded by then) and quits. `kits` 0 is the app alone.
//   wall_s       wall time of the whole run, from exec to exit
//   peak_rss_MB  the run's peak resident memory (the child's ru_maxrss)
// BM_SampleMemory starts the app in this process on the same data and adds up what its samples
// take:
//   samples      samples in the library after start-up
//   sample_MB    bytes of sample storage of every sample of every pack
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "engine/audio/AudioClip.h"
#include "library/Files.h"

namespace fs = std::filesystem;

namespace {

fs::path Corpus() {
    const char* dir = std::getenv("QS_DRUMKITS_DIR");
    return dir ? fs::path(dir) : fs::path("/usr/share/hydrogen/data/drumkits");
}

bool HaveCorpus(benchmark::State& state) {
    std::error_code ec;
    if (fs::is_directory(Corpus(), ec) && !fs::is_empty(Corpus(), ec)) return true;
    state.SkipWithError(("no drum kits at " + Corpus().string() +
                         ": install Debian's hydrogen-drumkits package (or set QS_DRUMKITS_DIR) to run this benchmark")
                            .c_str());
    return false;
}

// A data folder whose "Sample Packs" links every kit of the corpus (none for `kits` false).
fs::path DataFolder(bool kits) {
    const fs::path data = fs::path(QS_BENCH_BINARY_DIR) / (kits ? "corpus-data" : "plain-data");
    fs::remove_all(data);
    fs::create_directories(data / "Sample Packs");
    if (kits)
        for (const auto& kit : fs::directory_iterator(Corpus()))
            if (kit.is_directory()) fs::create_directory_symlink(kit.path(), data / "Sample Packs" / kit.path().filename());
    std::ofstream(data / "startup.txt") << "wait 3.5\nquit\n";
    return data;
}

void BM_StartUp(benchmark::State& state) {
    const bool kits = state.range(0) != 0;
    if (kits && !HaveCorpus(state)) return;
    const fs::path data = DataFolder(kits);
    double wall = 0, peak = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string dataArg = data.string(), script = (data / "startup.txt").string();
            ::execl(QS_APP_EXE, QS_APP_EXE, "--headless", "--data", dataArg.c_str(), "--script", script.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peak = std::max(peak, static_cast<double>(usage.ru_maxrss) / 1024.0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the app's run failed");
        state.SetIterationTime(wall);
    }
    state.counters["wall_s"] = wall;
    state.counters["peak_rss_MB"] = peak;
    fs::remove_all(data);
}
BENCHMARK(BM_StartUp)->ArgName("kits")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

void BM_SampleMemory(benchmark::State& state) {
    if (!HaveCorpus(state)) return;
    const fs::path data = DataFolder(true);
    std::size_t bytes = 0, samples = 0;
    for (auto _ : state) {
        AppOptions options;
        options.headless = true;
        options.dataDir = data;
        App app(options);
        app.RunFrames(static_cast<int>(3.5 * 60));
        bytes = samples = 0;
        for (const auto& pack : app.GetScreen().files->packs)
            for (const SampleRef& s : pack->samps) {
                bytes += s && s->clip ? s->clip->SampleBytes() : 0;
                ++samples;
            }
    }
    state.counters["samples"] = static_cast<double>(samples);
    state.counters["sample_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    fs::remove_all(data);
}
BENCHMARK(BM_SampleMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
