// Cost of the effect units on stereo 44.1 kHz audio in 512-frame blocks.
//
// "realtime" is the real-time factor: seconds of audio processed per second of CPU time (the
// full strip aims at 200 and more). "core%" is the share of one core that running in real
// time takes (the six FX channels and the autotune together aim under 3 %).

#include <benchmark/benchmark.h>

#include "bench/support/OutsideTools.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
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

// The sequencer pattern's settings for single units, run through a strip so that each unit
// takes the path it takes there (the low-pass and high-pass in one pass). Each figure is the
// strip with only those units on, the rest left out at their neutral values.
const Settings kPatternFilters = {{"lowpassCutoffFreq", 5000}, {"highpassCutoffFreq", 80}};
const Settings kPatternEcho = {{"echoWetMix", 0.3f}, {"echoDelay", 250}, {"echoDecay", 0.4f}};

void BM_StripWith(benchmark::State& state, const Settings& settings) {
    ChannelStrip strip;
    Apply(strip, settings);
    RunUnits(state, {&strip});
}
BENCHMARK_CAPTURE(BM_StripWith, PatternFilters, kPatternFilters)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_StripWith, PatternEcho, kPatternEcho)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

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

// The strip with distortion, low-pass, high-pass, flanger, echo, chorus, reverb and volume on,
// over one 60 s stereo file, beside sox running its own units for the same chain on the same
// file. Counters: "strip_x" and "sox_x" are the real-time factors (seconds of audio per CPU
// second, sox's counted as the CPU time of its process) of the fastest of the passes (on a
// busy machine the others only measure the neighbours), and "strip_over_sox" their ratio.
// Skipped with a message when sox is not installed (scripts/setup-deps installs it).
namespace sox {

constexpr int kSeconds = 60;

std::vector<float> SixtySeconds() {
    // A sequencer row's kind of sound, a little different on each side.
    std::mt19937 gen(9);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const int frames = kSeconds * static_cast<int>(kRate);
    std::vector<float> out(static_cast<std::size_t>(frames) * kChannels);
    for (int i = 0; i < frames; ++i) {
        const double t = i / kRate;
        const double beat = std::fmod(t, 0.5);
        const double hit = std::exp(-beat * 12.0) * std::sin(2 * 3.14159265358979 * 60.0 * beat);
        double tones = 0;
        for (double f : {110.0, 164.8, 220.0, 329.6}) tones += 0.08 * std::sin(2 * 3.14159265358979 * f * t);
        const double v = 0.45 * hit + tones + 0.02 * noise(gen);
        out[static_cast<std::size_t>(i) * 2] = static_cast<float>(0.8 * v);
        out[static_cast<std::size_t>(i) * 2 + 1] = static_cast<float>(0.6 * v + 0.01 * noise(gen));
    }
    return out;
}

// sox's units for our chain, in our order: overdrive, low-pass (Q 1.41), high-pass,
// flanger, echo, two-voice chorus, reverb, gain.
std::vector<std::string> Chain() {
    return {"overdrive", "10", "lowpass", "2500", "1.414q", "highpass", "120", "flanger", "0.5", "4.2", "50", "71",
            "0.3", "echo", "1", "1", "375", "0.45", "chorus", "0.7", "0.9", "40", "0.5", "0.8", "1.2", "-s", "40",
            "0.5", "0.8", "1.2", "-t", "reverb", "50", "50", "100", "gain", "-4"};
}

// The chain over `input`, run without a shell, output discarded.
bool RunSox(const std::string& soxPath, const std::filesystem::path& input) {
    std::vector<std::string> args = {"sox", "-q", input.string(), "-n"};
    for (std::string& unit : Chain()) args.push_back(std::move(unit));
    return bench_support::RunTool(soxPath, std::move(args));
}

}  // namespace sox

void BM_StripBesideSox(benchmark::State& state) {
    const std::string soxPath = bench_support::FindTool("sox");
    if (soxPath.empty()) {
        state.SkipWithError("sox is not installed: the comparison is skipped (scripts/setup-deps installs it)");
        for (auto _ : state) {
        }
        return;
    }
    std::vector<float> source = sox::SixtySeconds();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("qs-strip-vs-sox-" + std::to_string(::getpid()) + ".wav");
    bench_support::WritePcm16Wav(file, source, kChannels, static_cast<int>(kRate));
    const int frames = static_cast<int>(source.size()) / kChannels;
    double stripSeconds = 1e30, soxSeconds = 1e30;
    std::vector<float> buffer;
    for (auto _ : state) {
        ChannelStrip strip;
        ApplyAll(strip);
        strip.SetParam("autoPitch", 1);  // sox's chain has no pitch shifter
        strip.Prepare(kRate, kBlock, kChannels);
        buffer = source;
        const double t0 = bench_support::ThreadCpuSeconds();
        for (int start = 0; start < frames; start += kBlock) {
            strip.Process(buffer.data() + static_cast<std::size_t>(start) * kChannels, std::min(kBlock, frames - start),
                          kChannels);
        }
        stripSeconds = std::min(stripSeconds, bench_support::ThreadCpuSeconds() - t0);
        benchmark::DoNotOptimize(buffer.data());
        const double c0 = bench_support::ChildrenCpuSeconds();
        if (!sox::RunSox(soxPath, file)) {
            state.SkipWithError("sox failed to run its chain");
            break;
        }
        soxSeconds = std::min(soxSeconds, bench_support::ChildrenCpuSeconds() - c0);
    }
    std::filesystem::remove(file);
    const double audio = sox::kSeconds;
    if (stripSeconds > 0 && soxSeconds > 0 && soxSeconds < 1e30) {
        state.counters["strip_x"] = audio / stripSeconds;
        state.counters["sox_x"] = audio / soxSeconds;
        state.counters["strip_over_sox"] = soxSeconds / stripSeconds;
    }
}
BENCHMARK(BM_StripBesideSox)->Unit(benchmark::kMillisecond)->Iterations(5);

// A whole pattern as the sequencer plays it: six rows of 16 steps at 120 bpm (kick, snare,
// closed and open hats, toms, a clap), with rolls (a step struck three or four times), each row
// rendered to a ready stereo stem, 8 s of it. Ours: six channel strips with the strip above's
// units on (every unit but the pitch shifter), one per stem, and the mix of their outputs into
// one stereo bus, run here in 512-frame blocks (the strips and the mix as the mixer runs them,
// without the sequencer's voices, which are the same for both sides). Sox: the same chain on
// each of the six stems (six runs, each writing its result), then one run mixing the six
// results (sox -m). Counters: "ours_x" and "sox_x" the real-time factors of the fastest passes
// (CPU time, sox's as its processes' CPU time), "sox_over_ours" how many times our CPU time
// sox takes; and where the strips' time goes: "flanger_pct", "reverb_pct", "chorus_pct" and
// "filters_pct" (the low-pass and high-pass pair) are the time of six strips with only that
// unit on, less that of six neutral strips, as a share of the six full strips' time.
// Skipped with a message when sox is not installed.
namespace pattern {

constexpr int kSeconds = 8;
constexpr int kRows = 6;
constexpr int kSteps = 16;
constexpr double kStepSeconds = 60.0 / 120.0 / 4.0;  // sixteenth notes at 120 bpm

struct Row {
    const char* name;
    std::vector<int> hits;   // steps struck once
    std::vector<int> rolls;  // steps struck as a roll
    int strokes;             // strokes of a roll within its step
    float pan;               // 0 left .. 1 right
};

const Row kPattern[kRows] = {
    {"kick", {0, 4, 8, 10, 12}, {}, 0, 0.5f},
    {"snare", {4, 12}, {15}, 4, 0.45f},
    {"closed hat", {0, 2, 4, 6, 8, 10, 12}, {7, 14}, 3, 0.65f},
    {"open hat", {2, 10}, {}, 0, 0.35f},
    {"toms", {}, {13, 14}, 4, 0.25f},
    {"clap", {6, 11}, {3}, 3, 0.75f},
};

// One stroke of a row's sound at time t after it (seconds), noise from `gen`.
double Stroke(int row, double t, std::mt19937& gen) {
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    constexpr double kTwoPiD = 2 * 3.14159265358979;
    switch (row) {
        case 0: return 0.9 * std::exp(-t * 9) * std::sin(kTwoPiD * (50 * t + 60 * (1 - std::exp(-t * 30)) / 30));
        case 1: return std::exp(-t * 18) * (0.4 * std::sin(kTwoPiD * 185 * t) + 0.4 * noise(gen));
        case 2: return 0.3 * std::exp(-t * 60) * noise(gen);
        case 3: return 0.25 * std::exp(-t * 8) * noise(gen);
        case 4: return 0.7 * std::exp(-t * 7) * std::sin(kTwoPiD * 110 * t * (1 - 0.2 * t));
        default: return 0.5 * std::exp(-t * 25) * noise(gen) * (1 + std::sin(kTwoPiD * 1100 * t));
    }
}

// A row's stem: its strokes over the whole length, the pattern repeated, panned.
std::vector<float> Stem(int row) {
    std::mt19937 gen(static_cast<unsigned>(17 + row));
    const int frames = kSeconds * static_cast<int>(kRate);
    std::vector<double> mono(static_cast<std::size_t>(frames), 0.0);
    const Row& r = kPattern[row];
    auto strike = [&](double at) {
        const int from = static_cast<int>(at * kRate);
        const int length = std::min(frames - from, static_cast<int>(0.6 * kRate));
        for (int i = 0; i < length; ++i) mono[static_cast<std::size_t>(from + i)] += Stroke(row, i / kRate, gen);
    };
    const double bar = kSteps * kStepSeconds;
    for (double start = 0; start < kSeconds; start += bar) {
        for (int step : r.hits) strike(start + step * kStepSeconds);
        for (int step : r.rolls) {
            for (int k = 0; k < r.strokes; ++k) strike(start + (step + static_cast<double>(k) / r.strokes) * kStepSeconds);
        }
    }
    std::vector<float> out(static_cast<std::size_t>(frames) * kChannels);
    for (int i = 0; i < frames; ++i) {
        const double v = std::clamp(mono[static_cast<std::size_t>(i)], -1.0, 1.0);
        out[static_cast<std::size_t>(i) * 2] = static_cast<float>(v * (1 - r.pan) * 1.4);
        out[static_cast<std::size_t>(i) * 2 + 1] = static_cast<float>(v * r.pan * 1.4);
    }
    return out;
}

// sox's chain of BM_StripBesideSox on each stem into its own result, then the mix of the six.
bool RunSox(const std::string& soxPath, const std::vector<std::filesystem::path>& stems,
            const std::vector<std::filesystem::path>& results) {
    for (std::size_t i = 0; i < stems.size(); ++i) {
        std::vector<std::string> args = {"sox", "-q", "-V1", stems[i].string(), results[i].string()};
        for (std::string& unit : sox::Chain()) args.push_back(std::move(unit));
        if (!bench_support::RunTool(soxPath, std::move(args))) return false;
    }
    std::vector<std::string> mix = {"sox", "-q", "-V1", "-m"};
    for (const std::filesystem::path& r : results) mix.push_back(r.string());
    mix.push_back("-n");
    return bench_support::RunTool(soxPath, std::move(mix));
}

// CPU seconds of six strips (set up by `setUp`) over the six stems, and their mix.
double RunStrips(const std::vector<std::vector<float>>& stems, const std::function<void(ChannelStrip&)>& setUp,
                 std::vector<float>& bus) {
    std::vector<std::unique_ptr<ChannelStrip>> strips;
    for (int r = 0; r < kRows; ++r) {
        strips.push_back(std::make_unique<ChannelStrip>());
        setUp(*strips.back());
        strips.back()->Prepare(kRate, kBlock, kChannels);
    }
    const int frames = static_cast<int>(stems[0].size()) / kChannels;
    bus.assign(stems[0].size(), 0.0f);
    std::vector<float> block(static_cast<std::size_t>(kBlock) * kChannels);
    const double t0 = bench_support::ThreadCpuSeconds();
    for (int start = 0; start < frames; start += kBlock) {
        const int n = std::min(kBlock, frames - start);
        const std::size_t at = static_cast<std::size_t>(start) * kChannels;
        const std::size_t count = static_cast<std::size_t>(n) * kChannels;
        for (int r = 0; r < kRows; ++r) {
            std::copy_n(stems[static_cast<std::size_t>(r)].data() + at, count, block.data());
            strips[static_cast<std::size_t>(r)]->Process(block.data(), n, kChannels);
            for (std::size_t i = 0; i < count; ++i) bus[at + i] += block[i];
        }
    }
    const double seconds = bench_support::ThreadCpuSeconds() - t0;
    benchmark::DoNotOptimize(bus.data());
    return seconds;
}

void FullChain(ChannelStrip& strip) {
    ApplyAll(strip);
    strip.SetParam("autoPitch", 1);  // sox's chain has no pitch shifter
}

}  // namespace pattern

void BM_PatternBesideSox(benchmark::State& state) {
    const std::string soxPath = bench_support::FindTool("sox");
    if (soxPath.empty()) {
        state.SkipWithError("sox is not installed: the comparison is skipped (scripts/setup-deps installs it)");
        for (auto _ : state) {
        }
        return;
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qs-pattern-vs-sox-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::vector<float>> stems;
    std::vector<std::filesystem::path> stemFiles, resultFiles;
    for (int r = 0; r < pattern::kRows; ++r) {
        stems.push_back(pattern::Stem(r));
        stemFiles.push_back(dir / ("stem" + std::to_string(r) + ".wav"));
        resultFiles.push_back(dir / ("result" + std::to_string(r) + ".wav"));
        bench_support::WritePcm16Wav(stemFiles.back(), stems.back(), kChannels, static_cast<int>(kRate));  // (and rounds ours to the same samples)
    }
    double ours = 1e30, soxSeconds = 1e30;
    std::vector<float> bus;
    for (auto _ : state) {
        ours = std::min(ours, pattern::RunStrips(stems, pattern::FullChain, bus));
        const double c0 = bench_support::ChildrenCpuSeconds();
        if (!pattern::RunSox(soxPath, stemFiles, resultFiles)) {
            state.SkipWithError("sox failed to run its chains");
            break;
        }
        soxSeconds = std::min(soxSeconds, bench_support::ChildrenCpuSeconds() - c0);
    }
    std::filesystem::remove_all(dir);
    if (ours <= 0 || soxSeconds >= 1e30) return;
    state.counters["ours_x"] = pattern::kSeconds / ours;
    state.counters["sox_x"] = pattern::kSeconds / soxSeconds;
    state.counters["sox_over_ours"] = soxSeconds / ours;
    // Where the strips' time goes, from strips with one unit on (the fastest of two passes each).
    auto alone = [&](const std::function<void(ChannelStrip&)>& setUp) {
        return std::min(pattern::RunStrips(stems, setUp, bus), pattern::RunStrips(stems, setUp, bus));
    };
    const double neutral = alone([](ChannelStrip&) {});
    const double full = alone(pattern::FullChain);
    auto share = [&](const char* name, const std::function<void(ChannelStrip&)>& setUp) {
        state.counters[name] = 100.0 * std::max(0.0, alone(setUp) - neutral) / full;
    };
    share("flanger_pct", [](ChannelStrip& s) { Apply(s, kFlanger); });
    share("reverb_pct", [](ChannelStrip& s) { ApplyReverbPreset(s, kHallPreset); });
    share("chorus_pct", [](ChannelStrip& s) { Apply(s, kChorus); });
    share("filters_pct", [](ChannelStrip& s) {
        Apply(s, kLowPass);
        Apply(s, kHighPass);
    });
}
BENCHMARK(BM_PatternBesideSox)->Unit(benchmark::kMillisecond)->Iterations(3);
