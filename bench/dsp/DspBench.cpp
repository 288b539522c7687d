// Cost of the effect units on stereo 44.1 kHz audio in 512-frame blocks.
//
// "realtime" is the real-time factor: seconds of audio processed per second of CPU time (the
// full strip aims at 200 and more). "core%" is the share of one core that running in real
// time takes (the six FX channels and the autotune together aim under 3 %).

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/dsp/Dsp.h"

using namespace engine;

namespace {

constexpr double kRate = 44100;
constexpr int kBlock = 512;
constexpr int kChannels = 2;

using Settings = std::vector<std::pair<std::string, float>>;

// Each unit set to a sound a musician would use.
const Settings kPitch = {{"autoPitch", 1.12f}};
const Settings kDistortion = {{"distortionLevel", 0.4f}};
const Settings kLowPass = {{"lowpassCutoffFreq", 2500}, {"lowpassResonance", 2}};
const Settings kHighPass = {{"highpassCutoffFreq", 120}};
const Settings kFlanger = {{"flangeWetMix", 0.5f}, {"flangeRate", 0.3f}, {"flangeDepth", 0.6f}};
const Settings kEcho = {{"echoWetMix", 0.4f}, {"echoDelay", 375}, {"echoDecay", 0.45f}};
const Settings kChorus = {{"chorusWetMix1", 0.5f}, {"chorusWetMix2", 0.5f}};
const int kHallPreset = 8;
const Settings kVolume = {{"volume", -4}};

void Apply(EffectUnit& unit, const Settings& settings) {
    for (const auto& [name, value] : settings) unit.SetParam(name, value);
}

void ApplyAll(EffectUnit& unit) {
    for (const Settings* s : {&kPitch, &kDistortion, &kLowPass, &kHighPass, &kFlanger, &kEcho, &kChorus, &kVolume}) {
        Apply(unit, *s);
    }
    ApplyReverbPreset(unit, kHallPreset);
}

enum class Input { StereoNoise, PannedTones };

// Independent noise on both sides: the worst case (every bin of every frame a possible
// partial, and nothing shared between the sides). Or what a sequencer row plays: a mono sound
// (a few harmonic tones over a little noise) panned, the same on both sides up to a gain.
std::vector<float> Music(int frames, Input input) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
    std::vector<float> out(static_cast<std::size_t>(frames) * kChannels);
    if (input == Input::StereoNoise) {
        for (float& v : out) v = noise(gen);
        return out;
    }
    for (int i = 0; i < frames; ++i) {
        const double t = i / kRate;
        double v = 0.01 * noise(gen);
        for (double f : {110.0, 220.0, 277.2, 329.6, 440.0, 660.0}) v += 0.05 * std::sin(2 * 3.14159265358979 * f * t);
        out[static_cast<std::size_t>(i) * 2] = static_cast<float>(0.7 * v);
        out[static_cast<std::size_t>(i) * 2 + 1] = static_cast<float>(0.4 * v);
    }
    return out;
}

// Runs the units over a second of audio per iteration, in blocks, refreshing the input each
// time so that no unit settles into processing silence.
void RunUnits(benchmark::State& state, const std::vector<EffectUnit*>& units, Input input = Input::StereoNoise) {
    const int frames = static_cast<int>(kRate);
    const std::vector<float> source = Music(frames, input);
    std::vector<float> buffer(source.size());
    for (EffectUnit* u : units) u->Prepare(kRate, kBlock, kChannels);
    for (auto _ : state) {
        for (EffectUnit* u : units) {
            buffer = source;
            for (int start = 0; start < frames; start += kBlock) {
                u->Process(buffer.data() + static_cast<std::size_t>(start) * kChannels, std::min(kBlock, frames - start),
                           kChannels);
            }
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    const double audioSeconds = static_cast<double>(state.iterations()) * frames / kRate;
    state.counters["realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
    state.counters["core%"] = benchmark::Counter(audioSeconds / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StripEveryUnitActive(benchmark::State& state, Input input) {
    ChannelStrip strip;
    ApplyAll(strip);
    RunUnits(state, {&strip}, input);
}
BENCHMARK_CAPTURE(BM_StripEveryUnitActive, StereoNoise, Input::StereoNoise)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_StripEveryUnitActive, PannedTones, Input::PannedTones)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// Everything but the pitch shifter (which on the FX channels stays at ratio 1).
void BM_StripEveryUnitButThePitchShifter(benchmark::State& state) {
    ChannelStrip strip;
    ApplyAll(strip);
    strip.SetParam("autoPitch", 1);
    RunUnits(state, {&strip});
}
BENCHMARK(BM_StripEveryUnitButThePitchShifter)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_StripNeutral(benchmark::State& state) {
    ChannelStrip strip;
    RunUnits(state, {&strip});
}
BENCHMARK(BM_StripNeutral)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

template <class Unit>
std::unique_ptr<EffectUnit> Make() {
    return std::make_unique<Unit>();
}

void BM_Unit(benchmark::State& state, std::unique_ptr<EffectUnit> (*make)(), Settings settings, int preset,
             Input input) {
    std::unique_ptr<EffectUnit> unit = make();
    Apply(*unit, settings);
    if (preset >= 0) ApplyReverbPreset(*unit, preset);
    RunUnits(state, {unit.get()}, input);
}
#define QS_UNIT_BENCH(name, unit, settings, preset, input) \
    BENCHMARK_CAPTURE(BM_Unit, name, Make<unit>, settings, preset, input)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()
QS_UNIT_BENCH(PitchShifter, PitchShifter, kPitch, -1, Input::StereoNoise);
QS_UNIT_BENCH(PitchShifterPannedTones, PitchShifter, kPitch, -1, Input::PannedTones);
QS_UNIT_BENCH(Distortion, Distortion, kDistortion, -1, Input::StereoNoise);
QS_UNIT_BENCH(LowPass, LowPass, kLowPass, -1, Input::StereoNoise);
QS_UNIT_BENCH(HighPass, HighPass, kHighPass, -1, Input::StereoNoise);
QS_UNIT_BENCH(Flanger, Flanger, kFlanger, -1, Input::StereoNoise);
QS_UNIT_BENCH(Echo, Echo, kEcho, -1, Input::StereoNoise);
QS_UNIT_BENCH(Chorus, Chorus, kChorus, -1, Input::StereoNoise);
QS_UNIT_BENCH(Reverb, Reverb, Settings{}, kHallPreset, Input::StereoNoise);
QS_UNIT_BENCH(Volume, Volume, kVolume, -1, Input::StereoNoise);

// The six FX channels of the sequencer at their fresh settings, and the autotune channel with
// its pitch shifter running.
void BM_SixChannelsAndTheAutotune(benchmark::State& state) {
    std::vector<std::unique_ptr<ChannelStrip>> strips;
    std::vector<EffectUnit*> units;
    for (int i = 0; i < 7; ++i) {
        strips.push_back(std::make_unique<ChannelStrip>());
        units.push_back(strips.back().get());
    }
    Apply(*strips.back(), kPitch);
    RunUnits(state, units, Input::PannedTones);
}
BENCHMARK(BM_SixChannelsAndTheAutotune)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same with a reverb preset and a filter on every FX channel: a busier song.
void BM_SixBusyChannelsAndTheAutotune(benchmark::State& state) {
    std::vector<std::unique_ptr<ChannelStrip>> strips;
    std::vector<EffectUnit*> units;
    for (int i = 0; i < 7; ++i) {
        strips.push_back(std::make_unique<ChannelStrip>());
        units.push_back(strips.back().get());
        if (i < 6) {
            ApplyReverbPreset(*strips.back(), 1 + i * 4);
            Apply(*strips.back(), kLowPass);
        }
    }
    Apply(*strips.back(), kPitch);
    RunUnits(state, units, Input::PannedTones);
}
BENCHMARK(BM_SixBusyChannelsAndTheAutotune)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
