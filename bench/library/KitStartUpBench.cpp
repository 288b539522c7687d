// Start-up with a large library of drum kits in "Sample Packs", against the plainest way to read
// the same files: libsndfile decoding them one after another in one thread.
//
// The corpus is generated once per process in the temporary folder: 14 kit folders of 84 or 85
// WAV files each (1,178 in all), drum hits of realistic lengths (closed hats of a tenth of a
// second up to crashes of several seconds), mixed 16 and 24 bits, mono and stereo, 44.1 and
// 48 kHz, each kit with its description and read-me beside the sounds. Half the kits name their
// files by the type rule ("Kick 3_k.wav"), the others freely, with names that several kits share
// ("Snare 2.wav"), as downloaded kits do.
//
// Every measurement runs in a process of its own (forked, nothing of the app in this one), so
// that memory figures are that process's own. Three rounds of the three processes run in turn;
// each figure is the least of its three.
//   anchor_s       one thread decoding every file with libsndfile into 16-bit samples (what the
//                  library keeps of them), wall time
//   anchor_MB      the resident memory that decode added (peak minus the memory before it)
//   sample_MB      bytes of the decoded samples
//   ours_s         the wall time that the kits add to the app's headless start-up: the frames
//                  from the one that starts the user packs' loads to the one in which the last
//                  sample is in its pack, minus the same frames of a start-up without kits
//   ours_MB        the peak resident memory that the kits add to the start-up (peak of the run
//                  with kits minus peak of the run without, over the same frames)
//   time_ratio     ours_s / anchor_s
//   mem_ratio      ours_MB / anchor_MB
//   ours_sample_MB bytes of the samples in the app's user packs after start-up
//   over_samples_MB  ours_MB - sample_MB: what start-up keeps or needs beyond the samples
#include <benchmark/benchmark.h>

#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "library/Files.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// ---- the corpus -------------------------------------------------------------------------------

struct Instrument {
    const char* name;  // as a free name
    char letter;       // the type letter of the type rule
    int count;         // files of it in a kit of 84
    double shortest;   // seconds
    double longest;
    double tone;       // Hz of the body; 0 for noise only
};

constexpr Instrument kInstruments[] = {
    {"Kick", 'k', 10, 0.35, 0.9, 55},  {"Snare", 's', 12, 0.25, 0.7, 190}, {"Closed Hat", 'h', 10, 0.06, 0.25, 0},
    {"Open Hat", 'h', 6, 0.6, 1.6, 0}, {"Tom", 't', 12, 0.45, 1.3, 110},   {"Clap", 'c', 6, 0.25, 0.6, 0},
    {"Perc", 'p', 14, 0.1, 0.7, 640},  {"Crash", 'y', 5, 2.0, 4.5, 0},     {"Ride", 'y', 4, 1.5, 3.5, 0},
    {"Shaker", 'o', 5, 0.15, 0.4, 0},
};
constexpr int kKits = 14;
constexpr int kFilesPerKit = 84;  // the two last kits have one more: 1,178 in all
constexpr int kRounds = 3;

struct Rng {
    std::uint64_t s;
    std::uint64_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
};

// A decaying hit: a falling tone under noise, with an envelope that lasts the whole file.
void WriteHit(const fs::path& file, const Instrument& in, double seconds, int bits, int channels, int rate, Rng& rng) {
    const auto frames = static_cast<std::int64_t>(seconds * rate);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (bits == 16 ? SF_FORMAT_PCM_16 : SF_FORMAT_PCM_24);
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f) return;
    std::vector<float> block(4096 * static_cast<std::size_t>(channels));
    const double decay = std::exp(std::log(1e-4) / static_cast<double>(frames));
    double env = 0.8, c = 1, s = 0;
    const double w = 2 * M_PI * (in.tone > 0 ? in.tone : 1) / rate;
    const double cw = std::cos(w), sw = std::sin(w);
    for (std::int64_t at = 0; at < frames;) {
        const std::int64_t n = std::min<std::int64_t>(4096, frames - at);
        for (std::int64_t k = 0; k < n; ++k) {
            const double nc = c * cw - s * sw;
            s = c * sw + s * cw;
            c = nc;
            const double noise = rng.Unit() * 2 - 1;
            const double v = env * (in.tone > 0 ? 0.7 * s + 0.3 * noise : noise);
            env *= decay;
            for (int ch = 0; ch < channels; ++ch)
                block[static_cast<std::size_t>(k * channels + ch)] = static_cast<float>(v * (ch ? 0.9 : 1.0));
        }
        sf_writef_float(f, block.data(), n);
        at += n;
    }
    sf_close(f);
}

struct Corpus {
    fs::path root;
    fs::path kitsData;   // a data folder whose "Sample Packs" holds the kits
    fs::path plainData;  // a data folder without kits
    std::vector<fs::path> files;

    ~Corpus() {
        std::error_code ec;
        if (!root.empty()) fs::remove_all(root, ec);
    }
};

const Corpus& TheCorpus() {
    static Corpus corpus = [] {
        Corpus c;
        c.root = fs::temp_directory_path() / ("qs-kit-startup-" + std::to_string(::getpid()));
        c.kitsData = c.root / "kits";
        c.plainData = c.root / "plain";
        fs::remove_all(c.root);
        fs::create_directories(c.plainData / "Sample Packs");
        Rng rng{0x9E3779B97F4A7C15ull};
        for (int kit = 0; kit < kKits; ++kit) {
            char kitName[32];
            std::snprintf(kitName, sizeof kitName, "Kit %02d", kit + 1);
            const fs::path folder = c.kitsData / "Sample Packs" / kitName;
            fs::create_directories(folder);
            std::ofstream(folder / "drumkit.xml") << "<drumkit_info><name>" << kitName << "</name></drumkit_info>\n";
            std::ofstream(folder / "README.txt") << "Recorded in a small room.\n";
            // Each kit records at one rate and depth; its hats and cymbals in stereo.
            const int rate = kit % 3 == 2 ? 48'000 : 44'100;
            const int bits = kit % 2 ? 24 : 16;
            const bool typeRule = kit % 2 == 0;
            int made = 0;
            const int want = kFilesPerKit + (kit >= kKits - 2 ? 1 : 0);
            for (const Instrument& in : kInstruments) {
                const int count = in.count + (made + in.count == kFilesPerKit && want > kFilesPerKit ? 1 : 0);
                for (int k = 0; k < count; ++k, ++made) {
                    const double seconds = in.shortest + (in.longest - in.shortest) * rng.Unit();
                    const int channels = in.tone > 0 && rng.Unit() < 0.6 ? 1 : 2;
                    char name[64];
                    if (typeRule)
                        std::snprintf(name, sizeof name, "%s %d_%c.wav", in.name, k + 1, in.letter);
                    else
                        std::snprintf(name, sizeof name, "%s %d.wav", in.name, k + 1);
                    const fs::path file = folder / name;
                    WriteHit(file, in, seconds, bits, channels, rate, rng);
                    c.files.push_back(file);
                }
            }
        }
        return c;
    }();
    return corpus;
}

// ---- measuring in a child process -------------------------------------------------------------

double StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + std::string_view(key).size(), nullptr);
    return 0;
}

// Resets the peak so that VmHWM counts from now on.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Runs `body` in a forked child and returns the doubles it reports (empty when it failed).
template <class Body>
std::vector<double> InChild(Body body) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::vector<double> out = body();
        const auto bytes = static_cast<ssize_t>(out.size() * sizeof(double));
        const bool ok = ::write(fds[1], out.data(), static_cast<std::size_t>(bytes)) == bytes;
        ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    std::vector<double> out;
    double v = 0;
    while (::read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) out.push_back(v);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return out;
}

// {seconds, added MB, sample MB}
std::vector<double> DecodeInOneThread(const std::vector<fs::path>& files) {
    ResetPeak();
    const double before = StatusKb("VmRSS:");
    const auto start = Clock::now();
    std::vector<std::vector<std::int16_t>> clips;
    clips.reserve(files.size());
    double bytes = 0;
    for (const fs::path& file : files) {
        SF_INFO info{};
        SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
        if (!f) continue;
        std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames * info.channels));
        sf_readf_short(f, samples.data(), info.frames);
        sf_close(f);
        bytes += static_cast<double>(samples.size() * sizeof(std::int16_t));
        clips.push_back(std::move(samples));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double peak = StatusKb("VmHWM:");
    benchmark::DoNotOptimize(clips.data());
    return {seconds, (peak - before) / 1024.0, bytes / (1024.0 * 1024.0)};
}

std::size_t UserSamples(App& app) {
    const auto& packs = app.GetScreen().files->packs;
    std::size_t n = 0;
    for (std::size_t k = Files::kFirstUserPack; k < packs.size(); ++k) n += packs[k]->samps.size();
    return n;
}

// Runs the app's start-up frame by frame. With `untilSamples` > 0 it runs until that many user
// samples are loaded and reports {first frame of the span, last frame, span seconds, peak MB,
// sample MB}; else it runs to frame `last` and reports {seconds of frames first to last, peak
// MB}. The span's first frame also decodes the built-in packs, in both runs alike.
std::vector<double> StartUp(const fs::path& data, std::size_t untilSamples, int first, int last) {
    ::setenv("QUORLAN_RESOURCES_DIR", QS_BENCH_RESOURCES_DIR, 1);
    engine::Log::SetEcho(false);
    ResetPeak();
    AppOptions o;
    o.headless = true;
    o.dataDir = data;
    App app(o);
    const int frameLimit = 20 * 60;
    std::vector<double> frameSeconds;
    for (int frame = 0; frame < frameLimit; ++frame) {
        const std::size_t packsBefore = app.GetScreen().files->packs.size();
        const auto start = Clock::now();
        app.RunFrames(1);
        frameSeconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (untilSamples > 0) {
            // The frame that adds the user packs starts their loads.
            if (first < 0 && app.GetScreen().files->packs.size() > static_cast<std::size_t>(Files::kFirstUserPack) &&
                packsBefore <= static_cast<std::size_t>(Files::kFirstUserPack))
                first = frame;
            if (UserSamples(app) >= untilSamples) {
                last = frame;
                break;
            }
        } else if (frame >= last) {
            break;
        }
    }
    if (first < 0 || last < first) return {};
    double span = 0;
    for (int f = first; f <= last && f < static_cast<int>(frameSeconds.size()); ++f) span += frameSeconds[static_cast<std::size_t>(f)];
    const double peakMb = StatusKb("VmHWM:") / 1024.0;
    if (untilSamples == 0) return {span, peakMb};
    double bytes = 0;
    const auto& packs = app.GetScreen().files->packs;
    for (std::size_t k = Files::kFirstUserPack; k < packs.size(); ++k)
        for (const SampleRef& s : packs[k]->samps) bytes += s && s->clip ? static_cast<double>(s->clip->SampleBytes()) : 0;
    return {static_cast<double>(first), static_cast<double>(last), span, peakMb, bytes / (1024.0 * 1024.0)};
}

void BM_KitStartUp(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    if (corpus.files.empty()) {
        state.SkipWithError("the kit corpus could not be written");
        return;
    }
    double anchorS = 0, anchorMb = 0, sampleMb = 0, oursS = 0, oursMb = 0, oursSampleMb = 0;
    for (auto _ : state) {
        // Three rounds, each the start-up with kits, the anchor, then the start-up without kits,
        // so that all see the same page cache and the machine's swings reach all alike; every
        // figure is the least of its three.
        double kitsS = 1e9, plainS = 1e9, kitsMb = 1e9, plainMb = 1e9;
        anchorS = anchorMb = 1e9;
        for (int round = 0; round < kRounds; ++round) {
            const std::vector<double> kits = InChild([&] { return StartUp(corpus.kitsData, corpus.files.size(), -1, -1); });
            const std::vector<double> anchor = InChild([&] { return DecodeInOneThread(corpus.files); });
            if (kits.size() != 5 || anchor.size() != 3) {
                state.SkipWithError("a measuring process failed");
                return;
            }
            const int first = static_cast<int>(kits[0]), last = static_cast<int>(kits[1]);
            const std::vector<double> plain = InChild([&] { return StartUp(corpus.plainData, 0, first, last); });
            if (plain.size() != 2) {
                state.SkipWithError("the start-up without kits failed");
                return;
            }
            anchorS = std::min(anchorS, anchor[0]);
            anchorMb = std::min(anchorMb, anchor[1]);
            sampleMb = anchor[2];
            kitsS = std::min(kitsS, kits[2]);
            kitsMb = std::min(kitsMb, kits[3]);
            oursSampleMb = kits[4];
            plainS = std::min(plainS, plain[0]);
            plainMb = std::min(plainMb, plain[1]);
        }
        oursS = kitsS - plainS;
        oursMb = kitsMb - plainMb;
        state.SetIterationTime(std::max(oursS, 0.0));
    }
    state.counters["files"] = static_cast<double>(corpus.files.size());
    state.counters["anchor_s"] = anchorS;
    state.counters["anchor_MB"] = anchorMb;
    state.counters["sample_MB"] = sampleMb;
    state.counters["ours_s"] = oursS;
    state.counters["ours_MB"] = oursMb;
    state.counters["ours_sample_MB"] = oursSampleMb;
    state.counters["time_ratio"] = oursS / anchorS;
    state.counters["mem_ratio"] = oursMb / anchorMb;
    state.counters["over_samples_MB"] = oursMb - sampleMb;
}
BENCHMARK(BM_KitStartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
