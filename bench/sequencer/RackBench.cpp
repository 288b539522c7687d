// The effects rack's main-thread work on the running app (all six channels with effects on):
//   RackChannelSwitch   a switch of the current channel: every per-channel control read back
//                       from the new channel's mixer into its slider
//   RackSnapshot        the undo text of a reset or the random effect, taken and applied again
//                       to the current channel (every control set, the mixer written)
//   RackProjectSection  the project file's FX section written from the six channels and read
//                       back into them
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "bench/sequencer/BenchApp.h"
#include "effects/Effects.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

namespace {

struct RackApp {
    App app;
    Effects& fx;

    RackApp() : app(BenchAppOptions("qs-bench-rack")), fx(*app.GetScreen().fx) {
        app.RunFrames(4 * 60);  // the start-up: packs loaded, sequencer running
        // Every channel with its own settings, so that each read-back moves the sliders.
        for (int row = 0; row < 6; ++row) {
            fx.channelChoice->SetValue(row);
            fx.distSlider->SetValue(0.1f * static_cast<float>(row + 1));
            fx.lowCutoffSlider->SetValue(2000.0f + 500.0f * static_cast<float>(row));
            fx.echoWetSlider->SetValue(0.3f);
            fx.echoDelaySlider->SetValue(100.0f + 50.0f * static_cast<float>(row));
            fx.chorusWetSlider->SetValue(0.2f);
            fx.volumeSlider->SetValue(-3.0f * static_cast<float>(row));
            fx.reverbDropDown->SetValue(row + 1);
        }
    }
};

void RackChannelSwitch(benchmark::State& state) {
    RackApp rack;
    Effects& fx = rack.fx;
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % 6;
        fx.channelChoice->SetValue(row);
        benchmark::DoNotOptimize(fx.distSlider->Value());
    }
}
BENCHMARK(RackChannelSwitch)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true);

void RackSnapshot(benchmark::State& state) {
    RackApp rack;
    Effects& fx = rack.fx;
    fx.channelChoice->SetValue(2);
    const std::string a = fx.UndoSnapshot();
    fx.channelChoice->SetValue(4);
    const std::string b = fx.UndoSnapshot();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        fx.String2Effects(flip ? a : b);
        benchmark::DoNotOptimize(fx.UndoSnapshot());
    }
}
BENCHMARK(RackSnapshot)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true);

void RackProjectSection(benchmark::State& state) {
    RackApp rack;
    Effects& fx = rack.fx;
    for (auto _ : state) {
        std::vector<std::string> lines = fx.SaveProject();
        lines.erase(lines.begin());  // the header
        fx.OpenProject(lines);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(RackProjectSection)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
