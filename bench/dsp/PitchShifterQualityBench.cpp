// The pitch shifter's cleanliness, beside rubberband and sox shifting the same file.
//
// "outside_dB" is the share of the output's energy that lies away from where the input's
// partials should land, in dB (lower is cleaner): whatever a shifter smeared, wobbled or added.
// It is read off one transform of 65536 samples (1.49 s, 0.67 Hz a bin) of the steady part,
// from the first second on, under a Kaiser window whose side lobes lie some 150 dB down; a bin
// counts as on target when it lies within the window's main lobe (and one bin more) of a
// target. The "Unshifted" cases score the input itself through the shifter at ratio 1 (which
// leaves it untouched): the floor of the measure, far below anything a shift leaves.
//
// Beside ours, on the same 32-bit float WAV of the input and scored the same way:
//   r3_dB   rubberband's finer engine (rubberband --fine -p <semitones>)
//   sox_dB  sox's pitch effect (sox in.wav out.wav pitch <cents>)
// and "over_r3_dB", ours minus R3's (positive: ours leaves more off target). An anchor whose
// tool is missing (rubberband-cli, sox; scripts/setup-deps installs both) is left out with a
// message in the label. "realtime" is the real-time factor of our mono shift in 512-frame
// blocks: seconds of audio per second of CPU time, from the fastest of the passes.

#include <benchmark/benchmark.h>

#include "bench/support/OutsideTools.h"
#include <kiss_fftr.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "engine/dsp/Dsp.h"

using namespace engine;

namespace {

constexpr double kRate = 44100;
constexpr int kBlock = 512;
constexpr int kSeconds = 4;
constexpr int kMeasureFrom = 44100;
constexpr int kMeasureLength = 65536;
constexpr double kKaiserBeta = 16;

using bench_support::FindTool;
using bench_support::ThreadCpuSeconds;

enum class Signal { Sine440, Tone220, Chord, Triad };

// The input, and the frequencies of its partials.
std::vector<float> MakeSignal(Signal signal, std::vector<double>& partials) {
    std::vector<double> roots;
    int harmonics = 12;
    switch (signal) {
        case Signal::Sine440:
            roots = {440.0};
            harmonics = 1;
            break;
        case Signal::Tone220:
            roots = {220.0};
            break;
        case Signal::Chord:
            roots = {196.0, 246.9, 293.7};  // G major
            break;
        case Signal::Triad:
            roots = {196.0, 246.9, 293.7};
            harmonics = 1;
            break;
    }
    const int frames = kSeconds * static_cast<int>(kRate);
    std::vector<double> sum(static_cast<std::size_t>(frames), 0.0);
    partials.clear();
    for (double root : roots) {
        for (int h = 1; h <= harmonics; ++h) {
            partials.push_back(root * h);
            const double amplitude = 0.3 / static_cast<double>(roots.size()) / h;
            for (int i = 0; i < frames; ++i) {
                sum[static_cast<std::size_t>(i)] += amplitude * std::sin(2 * std::numbers::pi * root * h * i / kRate + h);
            }
        }
    }
    return {sum.begin(), sum.end()};
}

// I0, the modified Bessel function of the first kind, by its series.
double BesselI0(double x) {
    double term = 1, sum = 1;
    for (int k = 1; k < 200 && term > 1e-17 * sum; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

// The share of x[kMeasureFrom, + kMeasureLength)'s energy more than the window's main lobe
// away from every target, in dB. Positive infinity when x is too short.
double OutsideDb(const std::vector<float>& x, const std::vector<double>& targets) {
    constexpr int n = kMeasureLength;
    if (x.size() < static_cast<std::size_t>(kMeasureFrom + n)) return HUGE_VAL;
    std::vector<float> frame(n);
    const double norm = BesselI0(kKaiserBeta);
    for (int i = 0; i < n; ++i) {
        const double r = 2.0 * i / (n - 1) - 1.0;
        const double w = BesselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / norm;
        frame[static_cast<std::size_t>(i)] = static_cast<float>(x[static_cast<std::size_t>(kMeasureFrom + i)] * w);
    }
    std::vector<kiss_fft_cpx> spectrum(n / 2 + 1);
    kiss_fftr_cfg cfg = kiss_fftr_alloc(n, 0, nullptr, nullptr);
    kiss_fftr(cfg, frame.data(), spectrum.data());
    kiss_fftr_free(cfg);
    // The main lobe's half-width: the first zero of the Kaiser window's transform.
    const double lobeBins = std::sqrt(1.0 + (kKaiserBeta / std::numbers::pi) * (kKaiserBeta / std::numbers::pi)) + 1.0;
    const double lobeHz = lobeBins * kRate / n;
    double total = 0, outside = 0;
    for (int k = 1; k <= n / 2; ++k) {
        const double f = k * kRate / n;
        const kiss_fft_cpx v = spectrum[static_cast<std::size_t>(k)];
        const double p = static_cast<double>(v.r) * v.r + static_cast<double>(v.i) * v.i;
        total += p;
        bool near = false;
        for (double t : targets) near = near || std::fabs(f - t) <= lobeHz;
        if (!near) outside += p;
    }
    return 10.0 * std::log10(std::max(outside, 1e-300) / total);
}

// Mono 32-bit float, so that every side reads the same samples with no rounding to 16 bits
// (which alone would leave a floor near -88 dB).
void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 4);
    out.write("RIFF", 4);
    u32(4 + 26 + 12 + 8 + bytes);
    out.write("WAVEfmt ", 8);
    u32(18);
    u16(3);  // IEEE float
    u16(1);
    u32(static_cast<std::uint32_t>(kRate));
    u32(static_cast<std::uint32_t>(kRate) * 4);
    u16(4);
    u16(32);
    u16(0);
    out.write("fact", 4);
    u32(4);
    u32(static_cast<std::uint32_t>(samples.size()));
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes));
}

// The first channel of a WAV file of 16-, 24- or 32-bit PCM or 32-bit float; empty when it is
// none of those.
std::vector<float> ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&bytes](std::size_t at) {
        std::uint16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    auto u32 = [&bytes](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return {};
    int format = 0, channels = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size() && std::memcmp(bytes.data() + at, "data", 4) != 0) break;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            format = u16(body);
            channels = u16(body + 2);
            bits = u16(body + 14);
            if (format == 0xFFFE && size >= 26) format = u16(body + 24);  // the sub-format's tag
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            if (channels <= 0 || bits % 8 != 0 || bits == 0) return {};
            const std::size_t width = static_cast<std::size_t>(bits / 8);
            const std::size_t frameBytes = width * static_cast<std::size_t>(channels);
            const std::size_t frames = std::min(size, bytes.size() - body) / frameBytes;
            std::vector<float> out(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                const char* p = bytes.data() + body + i * frameBytes;
                if (format == 3 && bits == 32) {
                    std::memcpy(&out[i], p, 4);
                } else if (format == 1 && (bits == 16 || bits == 24 || bits == 32)) {
                    std::int32_t v = 0;
                    std::memcpy(reinterpret_cast<char*>(&v) + (4 - width), p, width);  // little-endian, top-aligned
                    out[i] = static_cast<float>(v / 2147483648.0);
                } else {
                    return {};
                }
            }
            return out;
        }
        at = body + size + (size & 1);
    }
    return {};
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

void BM_PitchShifterQuality(benchmark::State& state, Signal signal, double semitones) {
    const float ratio = static_cast<float>(std::pow(2.0, semitones / 12.0));
    std::vector<double> targets;
    const std::vector<float> input = MakeSignal(signal, targets);
    for (double& t : targets) t *= ratio;
    const int frames = static_cast<int>(input.size());

    std::vector<float> output;
    double fastest = 1e30;
    for (auto _ : state) {
        PitchShifter shifter;
        shifter.SetParam("autoPitch", ratio);
        shifter.Prepare(kRate, kBlock, 1);
        output = input;
        const double t0 = ThreadCpuSeconds();
        for (int start = 0; start < frames; start += kBlock) {
            shifter.Process(output.data() + start, std::min(kBlock, frames - start), 1);
        }
        fastest = std::min(fastest, ThreadCpuSeconds() - t0);
        benchmark::DoNotOptimize(output.data());
    }
    state.counters["outside_dB"] = OutsideDb(output, targets);
    if (semitones == 0) return;  // the floor: nothing is shifted, so no anchor either
    state.counters["realtime"] = frames / kRate / fastest;

    const std::string stem = (std::filesystem::temp_directory_path() /
                              ("qs-pitch-quality-" + std::to_string(::getpid()) + "-" + std::to_string(state.thread_index())))
                                 .string();
    const std::filesystem::path in = stem + "-in.wav", out = stem + "-out.wav";
    WriteWav(in, input);
    std::string missing;
    double r3 = HUGE_VAL;
    auto score = [&](const std::string& tool, std::vector<std::string> args, const char* counter) {
        std::filesystem::remove(out);
        const double dB = bench_support::RunTool(tool, std::move(args)) ? OutsideDb(ReadWav(out), targets) : HUGE_VAL;
        if (std::isfinite(dB)) {
            state.counters[counter] = dB;
        } else {
            missing += std::string(counter) + " failed; ";
        }
        return dB;
    };
    const std::string rubberband = FindTool("rubberband");
    if (rubberband.empty()) {
        missing += "rubberband not installed (rubberband-cli): r3 left out; ";
    } else {
        r3 = score(rubberband, {"rubberband", "--fine", "-p", Number(semitones), in.string(), out.string()}, "r3_dB");
    }
    const std::string sox = FindTool("sox");
    if (sox.empty()) {
        missing += "sox not installed: sox left out; ";
    } else {
        score(sox, {"sox", "-q", in.string(), out.string(), "pitch", Number(semitones * 100)}, "sox_dB");
    }
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    if (std::isfinite(r3)) state.counters["over_r3_dB"] = state.counters["outside_dB"] - r3;
    if (!missing.empty()) state.SetLabel(missing);
}

#define QUALITY(name, signal, semitones) \
    BENCHMARK_CAPTURE(BM_PitchShifterQuality, name, signal, semitones)->Unit(benchmark::kMillisecond)->Iterations(3)

QUALITY(UnshiftedSine440, Signal::Sine440, 0.0);
QUALITY(UnshiftedTone220, Signal::Tone220, 0.0);
QUALITY(UnshiftedChord, Signal::Chord, 0.0);
QUALITY(UnshiftedTriad, Signal::Triad, 0.0);
QUALITY(Down5Sine440, Signal::Sine440, -5.0);
QUALITY(Up2Sine440, Signal::Sine440, 2.0);
QUALITY(Down5Tone220, Signal::Tone220, -5.0);
QUALITY(Up2Tone220, Signal::Tone220, 2.0);
QUALITY(Down5Chord, Signal::Chord, -5.0);
QUALITY(Up2Chord, Signal::Chord, 2.0);
QUALITY(Down5Triad, Signal::Triad, -5.0);

}  // namespace
