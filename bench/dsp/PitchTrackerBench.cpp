// Cost of the pitch tracker on 44.1 kHz mono input, fed 100 ms at a time (what the autotune
// hands it every frame). Each iteration feeds the next 100 ms of a continuing signal.
//
// The time of an iteration is the CPU time of one 100 ms feed (aim: under 500 us); "realtime"
// is the seconds of input tracked per second of CPU time (aim: over 200). Below it, how often
// the tracker names the played note on sampled instruments, beside aubio.

#include <benchmark/benchmark.h>

#include "bench/support/OutsideTools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <string>
#include <utility>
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

// How often the tracker names the played note on sampled acoustic instruments and a choir,
// beside aubio's yin ("aubiopitch -p yin") on the very same files, scored the same way.
//
// Held notes over each instrument's range are rendered by fluidsynth from the General MIDI
// soundfont (one file per instrument, reverb and chorus off, mixed to mono and normalised to
// -3 dBFS, written as 16-bit PCM so both sides read the same samples). A frame counts when its
// nearest note is the played one; only frames in the middle half of each held note are scored
// (no attack, no release; a frame without pitch counts as wrong). Counters: "ours" and "aubio"
// are the percentages over every instrument, "ours_minus_aubio" their difference in points;
// the per-instrument table goes to standard output.
//
// The rendered files and aubio's answers are cached in the temporary folder under a name made
// from the MIDI bytes, the tools' arguments and the soundfont's size and time, so that a
// second run only tracks. Skipped with a message when fluidsynth, aubiopitch or the soundfont
// is missing (scripts/setup-deps installs them).
namespace instruments {

using bench_support::FindTool;
using bench_support::Waited;

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr int kTicksPerSecond = 960;  // 480 ticks a quarter at the default 120 a minute
constexpr double kHeld = 1.0, kGap = 0.3;

struct Instrument {
    const char* name;
    int program;  // General MIDI, from 0
    int lowNote, highNote, step;
};

// Ranges kept inside each instrument's usual compass and the tracker's 50 .. 1600 Hz. The
// organ is the reed organ: the church organ's mixture stops sound octaves above and below the
// key, so its played note is no longer the one a listener names.
constexpr Instrument kInstruments[] = {
    {"piano", 0, 36, 84, 3},   {"guitar", 24, 40, 76, 3},   {"violin", 40, 55, 88, 3},
    {"cello", 42, 36, 69, 3},  {"flute", 73, 60, 90, 3},    {"clarinet", 71, 50, 86, 3},
    {"trumpet", 56, 54, 82, 3}, {"organ", 20, 36, 84, 4},   {"choir", 52, 48, 79, 3},
};

std::vector<int> NotesOf(const Instrument& in) {
    std::vector<int> notes;
    for (int n = in.lowNote; n <= in.highNote; n += in.step) notes.push_back(n);
    return notes;
}

void PutVarLen(std::string& out, std::uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(v & 0x7f);
    while (v >>= 7) bytes[n++] = static_cast<char>((v & 0x7f) | 0x80);
    while (n > 0) out += bytes[--n];
}

void PutBigEndian(std::string& out, std::uint32_t v, int bytes) {
    for (int k = bytes - 1; k >= 0; --k) out += static_cast<char>((v >> (8 * k)) & 0xff);
}

// A one-track MIDI file: the program, then each note held kHeld seconds with kGap of silence
// after it (an all-notes-off ends each, so no release rings into the next).
std::string MidiFile(const Instrument& in) {
    std::string track;
    PutVarLen(track, 0);
    track += {static_cast<char>(0xc0), static_cast<char>(in.program)};
    for (int note : NotesOf(in)) {
        PutVarLen(track, 0);
        track += {static_cast<char>(0x90), static_cast<char>(note), static_cast<char>(100)};
        PutVarLen(track, static_cast<std::uint32_t>(kHeld * kTicksPerSecond));
        track += {static_cast<char>(0x80), static_cast<char>(note), static_cast<char>(0)};
        PutVarLen(track, static_cast<std::uint32_t>(kGap * kTicksPerSecond));
        track += {static_cast<char>(0xb0), static_cast<char>(123), static_cast<char>(0)};
    }
    PutVarLen(track, 0);
    track += {static_cast<char>(0xff), static_cast<char>(0x2f), static_cast<char>(0)};
    std::string file = "MThd";
    PutBigEndian(file, 6, 4);
    PutBigEndian(file, 0, 2);
    PutBigEndian(file, 1, 2);
    PutBigEndian(file, kTicksPerSecond / 2, 2);
    file += "MTrk";
    PutBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
    return file + track;
}

std::uint64_t Fnv1a(std::uint64_t h, const std::string& bytes) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// The 16-bit PCM samples of a WAV file, mixed to mono; empty when it is not one.
std::vector<float> ReadWavMono(const std::filesystem::path& path, int& rate) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&bytes](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) |
                                          (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    auto u32 = [&u16](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return {};
    int channels = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            channels = static_cast<int>(u16(body + 2));
            rate = static_cast<int>(u32(body + 4));
            bits = static_cast<int>(u16(body + 14));
        } else if (id == "data" && channels > 0 && bits == 16) {
            const std::size_t frames = std::min(size, bytes.size() - body) / (2 * static_cast<std::size_t>(channels));
            std::vector<float> out(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const auto v = static_cast<std::int16_t>(u16(body + (f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)) * 2));
                    sum += static_cast<float>(v) / 32768.0f;
                }
                out[f] = sum / static_cast<float>(channels);
            }
            return out;
        }
        at = body + size + (size & 1);
    }
    return {};
}

// Frames of (time in seconds, pitch in Hz).
using Track = std::vector<std::pair<double, double>>;

Track ReadAubio(const std::filesystem::path& path) {
    Track track;
    std::ifstream in(path);
    double t = 0, hz = 0;
    while (in >> t >> hz) track.emplace_back(t, hz);
    return track;
}

// The share of frames in the middle half of each held note whose nearest note is the played
// one; `centre` is the time a frame stands for.
struct Score {
    int hits = 0, frames = 0;
    double Percent() const { return frames ? 100.0 * hits / frames : 0; }
};

Score ScoreTrack(const Track& track, const std::vector<int>& notes) {
    Score s;
    for (const auto& [t, hz] : track) {
        const double period = kHeld + kGap;
        const auto k = static_cast<std::size_t>(t / period);
        if (k >= notes.size()) continue;
        const double into = t - static_cast<double>(k) * period;
        if (into < 0.25 * kHeld || into > 0.75 * kHeld) continue;
        ++s.frames;
        if (hz > 0 && std::lround(69 + 12 * std::log2(hz / 440)) == notes[k]) ++s.hits;
    }
    return s;
}

// Our records, each standing for the middle of its first window, fed 100 ms at a time.
Track TrackOurs(const std::vector<float>& signal, int rate) {
    engine::PitchTracker tracker;
    tracker.SetSampleRate(rate);
    Track track;
    const double centre = 0.5 * (tracker.PitchBufSize() + tracker.DetectOverlapSamples()) / rate;
    const double block = static_cast<double>(tracker.SamplesPerPitchBlock()) / rate;
    tracker.PitchDetected = [&](const engine::PitchTracker&, const engine::PitchRecord& r) {
        track.emplace_back(r.RecordIndex * block + centre, r.Pitch);
    };
    const std::size_t feed = static_cast<std::size_t>(rate) / 10;
    for (std::size_t at = 0; at < signal.size(); at += feed) {
        tracker.ProcessBuffer(signal.data() + at, std::min(feed, signal.size() - at));
    }
    return track;
}

// One instrument's normalised file and aubio's answer for it, made unless cached.
struct Prepared {
    std::filesystem::path wav, aubio;
};

}  // namespace instruments

void BM_TrackerOnInstrumentsBesideAubio(benchmark::State& state) {
    using namespace instruments;
    const std::string fluidsynth = FindTool("fluidsynth"), aubio = FindTool("aubiopitch");
    if (fluidsynth.empty() || aubio.empty() || !std::filesystem::exists(kSoundFont)) {
        state.SkipWithError("fluidsynth, aubiopitch or the FluidR3 GM soundfont is missing: the comparison is "
                            "skipped (scripts/setup-deps installs fluidsynth, fluid-soundfont-gm and aubio-tools)");
        for (auto _ : state) {
        }
        return;
    }
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "qs-pitch-instruments";
    std::filesystem::create_directories(cache);
    const auto fontTime = std::filesystem::last_write_time(kSoundFont).time_since_epoch().count();
    const std::string fontId = std::to_string(std::filesystem::file_size(kSoundFont)) + ":" + std::to_string(fontTime);
    const std::vector<std::string> renderArgs = {"-ni", "-R", "0", "-C", "0", "-r", "44100"};
    const std::vector<std::string> aubioArgs = {"-p", "yin"};

    constexpr std::size_t kCount = std::size(kInstruments);
    std::vector<Prepared> files(kCount);
    for (auto _ : state) {
        // Render what is missing, four processes at a time, then normalise.
        std::vector<std::size_t> toRender;
        for (std::size_t i = 0; i < kCount; ++i) {
            std::string id = MidiFile(kInstruments[i]) + fontId;
            for (const std::string& a : renderArgs) id += " " + a;
            const std::string key = std::string(kInstruments[i].name) + "-" + Hex(Fnv1a(14695981039346656037ull, id));
            files[i].wav = cache / (key + ".wav");
            std::string aubioId = key;
            for (const std::string& a : aubioArgs) aubioId += " " + a;
            files[i].aubio = cache / (key + "-" + Hex(Fnv1a(14695981039346656037ull, aubioId)) + ".yin.txt");
            if (!std::filesystem::exists(files[i].wav)) toRender.push_back(i);
        }
        const std::string tag = std::to_string(::getpid());
        for (std::size_t start = 0; start < toRender.size(); start += 4) {
            std::vector<std::pair<std::size_t, pid_t>> running;
            for (std::size_t j = start; j < std::min(toRender.size(), start + 4); ++j) {
                const std::size_t i = toRender[j];
                const std::filesystem::path mid = cache / (files[i].wav.stem().string() + "." + tag + ".mid");
                std::ofstream(mid, std::ios::binary) << MidiFile(kInstruments[i]);
                std::vector<std::string> args = {"fluidsynth"};
                args.insert(args.end(), renderArgs.begin(), renderArgs.end());
                args.insert(args.end(), {"-F", files[i].wav.string() + "." + tag + ".raw.wav", kSoundFont, mid.string()});
                running.emplace_back(i, bench_support::SpawnTool(fluidsynth, args));
            }
            for (const auto& [i, pid] : running) {
                const bool ok = Waited(pid);
                std::filesystem::remove(cache / (files[i].wav.stem().string() + "." + tag + ".mid"));
                const std::filesystem::path raw = files[i].wav.string() + "." + tag + ".raw.wav";
                int rate = 0;
                std::vector<float> mono = ok ? ReadWavMono(raw, rate) : std::vector<float>{};
                std::filesystem::remove(raw);
                if (mono.empty() || rate != 44'100) {
                    state.SkipWithError("fluidsynth did not render the notes");
                    return;
                }
                float peak = 0;
                for (float v : mono) peak = std::max(peak, std::fabs(v));
                const float gain = peak > 0 ? static_cast<float>(std::pow(10.0, -3.0 / 20)) / peak : 1.0f;
                for (float& v : mono) v *= gain;
                const std::filesystem::path part = files[i].wav.string() + "." + tag;
                std::vector<float> written = mono;
                bench_support::WritePcm16Wav(part, written, 1, rate);
                std::filesystem::rename(part, files[i].wav);
            }
        }
        // aubio's answers that are missing, four at a time.
        std::vector<std::size_t> toAsk;
        for (std::size_t i = 0; i < kCount; ++i)
            if (!std::filesystem::exists(files[i].aubio)) toAsk.push_back(i);
        for (std::size_t start = 0; start < toAsk.size(); start += 4) {
            std::vector<std::pair<std::size_t, pid_t>> running;
            for (std::size_t j = start; j < std::min(toAsk.size(), start + 4); ++j) {
                const std::size_t i = toAsk[j];
                std::vector<std::string> args = {"aubiopitch"};
                args.insert(args.end(), aubioArgs.begin(), aubioArgs.end());
                args.insert(args.end(), {"-i", files[i].wav.string()});
                running.emplace_back(i, bench_support::SpawnTool(aubio, args, files[i].aubio.string() + "." + tag));
            }
            for (const auto& [i, pid] : running) {
                const std::filesystem::path part = files[i].aubio.string() + "." + tag;
                if (!Waited(pid)) {
                    std::filesystem::remove(part);
                    state.SkipWithError("aubiopitch failed on the rendered notes");
                    return;
                }
                std::filesystem::rename(part, files[i].aubio);
            }
        }
        // Score both sides.
        Score oursAll, aubioAll;
        std::printf("%-9s %7s %7s %7s\n", "", "ours", "aubio", "diff");
        for (std::size_t i = 0; i < kCount; ++i) {
            int rate = 0;
            const std::vector<float> mono = ReadWavMono(files[i].wav, rate);
            const std::vector<int> notes = NotesOf(kInstruments[i]);
            const Score ours = ScoreTrack(TrackOurs(mono, rate), notes);
            const Score theirs = ScoreTrack(ReadAubio(files[i].aubio), notes);
            oursAll.hits += ours.hits;
            oursAll.frames += ours.frames;
            aubioAll.hits += theirs.hits;
            aubioAll.frames += theirs.frames;
            std::printf("%-9s %6.1f%% %6.1f%% %+7.1f\n", kInstruments[i].name, ours.Percent(), theirs.Percent(),
                        ours.Percent() - theirs.Percent());
        }
        std::printf("%-9s %6.1f%% %6.1f%% %+7.1f\n", "all", oursAll.Percent(), aubioAll.Percent(),
                    oursAll.Percent() - aubioAll.Percent());
        state.counters["ours"] = oursAll.Percent();
        state.counters["aubio"] = aubioAll.Percent();
        state.counters["ours_minus_aubio"] = oursAll.Percent() - aubioAll.Percent();
    }
}
BENCHMARK(BM_TrackerOnInstrumentsBesideAubio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
