// Cost of the pitch tracker on 44.1 kHz mono input, fed 100 ms at a time (what the autotune
// hands it every frame). Each iteration feeds the next 100 ms of a continuing signal.
//
// The time of an iteration is the CPU time of one 100 ms feed (aim: under 500 us); "realtime"
// is the seconds of input tracked per second of CPU time (aim: over 200).

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/dsp/PitchTracker.h"

namespace {

constexpr int kRate = 44'100;
constexpr int kFeed = 4'410;

enum class Input { Voice, Noise, Silence };

// Ten seconds: a voice-like tone (six harmonics, vibrato, a little breath noise) moving over
// an octave, or noise, or silence.
std::vector<float> Signal(Input input) {
    std::vector<float> out(static_cast<std::size_t>(kRate) * 10);
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> white(-1, 1);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (input == Input::Noise) {
            out[i] = 0.3f * white(gen);
        } else if (input == Input::Voice) {
            const double hz = 160 * std::exp2(std::floor(t * 2) / 12 + 0.004 * std::sin(2 * std::numbers::pi * 5 * t));
            double v = 0;
            for (int k = 1; k <= 6; ++k) v += std::sin(2 * std::numbers::pi * k * phase) / k;
            out[i] = static_cast<float>(0.12 * v) + 0.003f * white(gen);
            phase += hz / kRate;
            phase -= std::floor(phase);
        }
    }
    return out;
}

void BM_PitchTracker100ms(benchmark::State& state) {
    const std::vector<float> signal = Signal(static_cast<Input>(state.range(0)));
    engine::PitchTracker tracker;
    tracker.SetSampleRate(kRate);
    std::size_t at = 0;
    for (auto _ : state) {
        tracker.ProcessBuffer(signal.data() + at, kFeed);
        benchmark::DoNotOptimize(tracker.CurrentPitchRecord());
        at = at + 2 * kFeed > signal.size() ? 0 : at + kFeed;
    }
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.1, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PitchTracker100ms)->ArgName("voice0_noise1_silence2")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
