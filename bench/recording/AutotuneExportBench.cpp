// What an autotune export of the longest take costs in memory: the whole app, headless, with a
// 599 s take (the microphone's limit on the autotune screen; mono, 44,100 Hz) looping through the
// corrector in C major. Row export 0 loops the take for as long as an export runs and exports
// nothing (the figure to compare with); row export 1 presses Share: the take plays once through
// the corrector while the recorder captures the mix into "Autotune.wav" (2 channels, 106 MB), the
// file is reloaded and shared and the take restored. One iteration is one whole run.
//
// Counters:
//   rss_growth_MB  the highest resident memory during the run (the kernel's high-water mark,
//                  reset just before it) less the resident memory just before it (aim: at most
//                  the file's 106 MB)
//   rss_after_MB   the resident memory two seconds after the share, less the same start
//   file_MB        the size of the exported file
//   realtime_x     seconds of take per second of wall time
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <numbers>

#include <malloc.h>
#include <unistd.h>

#include "app/App.h"
#include "bench/support/HeadlessSong.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Dropdown.h"
#include "recording/AutotuneRecord.h"
#include "recording/Template.h"
#include "sequencer/Kovra.h"
#include "shell/GlobalControls.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFps = 60;
constexpr int kRate = 44'100;
constexpr int kTakeSeconds = 599;

// The highest resident memory since the last ResetPeak (the kernel's high-water mark, so that
// a peak inside one frame counts too).
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

using bench_support::ResidentMegabytes;

// A sung line a little off the key: a note every half second.
std::shared_ptr<engine::AudioClip> Take() {
    std::vector<float> v(static_cast<std::size_t>(kRate) * kTakeSeconds);
    double phase = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 196 * std::exp2((std::fmod(std::floor(t * 2), 12.0) + 0.3) / 12);
        v[i] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * phase) + 0.06 * std::sin(4 * std::numbers::pi * phase));
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
    return engine::AudioClip::FromSamples("Autotune", std::move(v), 1, kRate);
}

void BM_AutotuneExportMemory(benchmark::State& state) {
    const bool exporting = state.range(0) != 0;
    const fs::path dir = fs::path(QS_BENCH_BINARY_DIR) / "autotune-export-bench";
    double growth = 0, after = 0, fileMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = bench_support::StartedApp(dir);
        app->GetScreen().gc->Stop();
        AutotuneRecord& at = *app->GetScreen().autotuneScreen;
        Template& corrector = *app->GetScreen().autotune;
        corrector.fx.autoKey->SetValue(1);
        corrector.fx.autoScale->SetValue(1);
        at.ClipLoaded(Take(), "Autotune");
        app->RunFrames(10);
        ::malloc_trim(0);
        const double before = ResidentMegabytes();
        ResetPeak();
        double high = before;
        state.ResumeTiming();

        if (exporting) {
            at.ShareButton();
            for (int frame = 0; frame < kFps * (kTakeSeconds + 30) && at.ExportRunning(); ++frame) {
                app->RunFrames(1);
                high = std::max(high, ResidentMegabytes());
            }
            high = std::max(high, ResidentMegabytes());
            if (at.ExportRunning()) state.SkipWithError("the export did not end");
        } else {
            for (int s = 0; s < kTakeSeconds + 3; ++s) {
                app->RunFrames(kFps);
                high = std::max(high, ResidentMegabytes());
            }
        }
        high = std::max(high, PeakMegabytes());
        app->RunFrames(2 * kFps);
        ::malloc_trim(0);
        const double rest = ResidentMegabytes();

        state.PauseTiming();
        growth = std::max(growth, high - before);
        after = std::max(after, rest - before);
        std::error_code ec;
        const auto size = fs::file_size(dir / "data" / "Recordings" / "Autotune.wav", ec);
        fileMb = ec ? 0 : static_cast<double>(size) / 1e6;
        app.reset();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["rss_growth_MB"] = growth;
    state.counters["rss_after_MB"] = after;
    state.counters["file_MB"] = fileMb;
    state.counters["realtime_x"] =
        benchmark::Counter(kTakeSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_AutotuneExportMemory)
    ->ArgName("export")  // 0 the take loops, nothing exported; 1 Share exports it
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
