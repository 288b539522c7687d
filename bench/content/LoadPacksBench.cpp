// Loading the built-in packs as start-up does (every WAV decoded into float samples), and the
// sample generator's run as the build runs it.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sndfile.h>

#include "engine/platform/DataFolder.h"

namespace fs = std::filesystem;

namespace {

// Samples are interleaved, so a clip holds frames times channels floats.
struct Clip {
    std::string name;
    int channels = 0;
    std::vector<float> samples;
};

// A packs.txt that can't be opened gives an empty list, because the first getline fails;
// LoadAllPacks relies on that to report it.
std::vector<std::string> PackFolders(const fs::path& resources) {
    std::vector<std::string> folders;
    std::ifstream in(resources / "packs.txt");
    for (std::string line; std::getline(in, line);) folders.push_back(line);
    return folders;
}

void LoadAllPacks(benchmark::State& state) {
    fs::path resources = engine::ResourcesFolder();
    std::vector<std::string> folders = PackFolders(resources);
    if (folders.empty()) {
        state.SkipWithError("no packs.txt in the resources folder");
        return;
    }
    size_t frames = 0, files = 0;
    for (auto _ : state) {
        std::vector<Clip> clips;
        // Reset on each pass so that audio_s describes one load, not the sum over the iterations.
        frames = 0;
        for (const std::string& folder : folders) {
            for (const auto& entry : fs::directory_iterator(resources / folder)) {
                SF_INFO info{};
                SNDFILE* f = sf_open(entry.path().c_str(), SFM_READ, &info);
                if (!f) continue;
                // The buffer must have its full size before the read: 22050 stereo frames need
                // 44100 floats.
                Clip clip{entry.path().stem().string(), info.channels,
                          std::vector<float>(static_cast<size_t>(info.frames * info.channels))};
                frames += static_cast<size_t>(sf_readf_float(f, clip.samples.data(), info.frames));
                sf_close(f);
                clips.push_back(std::move(clip));
            }
        }
        files = clips.size();
        benchmark::DoNotOptimize(clips.data());
    }
    state.counters["files"] = static_cast<double>(files);
    // Frames count once whatever the channels, and a rate of 44.1 kHz is assumed: 88200 frames
    // give 2 s.
    state.counters["audio_s"] = static_cast<double>(frames) / 44100.0;
}
BENCHMARK(LoadAllPacks)->Unit(benchmark::kMillisecond);

void RunSampleGenerator(benchmark::State& state) {
    fs::path out = fs::temp_directory_path() / ("qs-bench-samples-" + std::to_string(getpid()));
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            execl(QS_SAMPLEGEN, QS_SAMPLEGEN, out.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves the parent's exit handlers and buffered
            // output alone, and 127 reaches the status check below as a failure.
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the generator failed");
    }
    std::error_code ec;
    fs::remove_all(out, ec);
}
// Wall-clock time, since the work runs in a child process whose CPU time isn't counted as this
// one's.
BENCHMARK(RunSampleGenerator)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
