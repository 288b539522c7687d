// Real-time factors of the render path (seconds of audio rendered per second of CPU on one
// thread) and the memory a long offline render needs.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"

namespace {

constexpr int kRate = 44'100;
constexpr int kBuffer = 256;  // the SDL device's default

// A stereo clip of `seconds`, its pitch set by `index`; kept as 16-bit samples when `pcm16`, as a
// 16-bit WAV file loads.
std::shared_ptr<engine::AudioClip> StereoClip(int index, double seconds = 1.0, bool pcm16 = false) {
    std::vector<float> v(static_cast<std::size_t>(seconds * kRate) * 2);
    for (std::size_t f = 0; f < v.size() / 2; ++f) {
        const double t = static_cast<double>(f) / kRate;
        v[2 * f] = static_cast<float>(0.1 * std::sin(2 * 3.14159 * (110 + 7 * index) * t));
        v[2 * f + 1] = static_cast<float>(0.1 * std::sin(2 * 3.14159 * (220 + 5 * index) * t));
    }
    const std::string name = "voice" + std::to_string(index);
    if (!pcm16) return engine::AudioClip::FromSamples(name, std::move(v), 2, kRate);
    std::vector<std::int16_t> shorts(v.size());
    for (std::size_t k = 0; k < v.size(); ++k) shorts[k] = static_cast<std::int16_t>(std::lround(v[k] * 32767.0f));
    return engine::AudioClip::FromPcm16(name, std::move(shorts), 2, kRate);
}

struct Scene {
    engine::Runtime runtime;
    engine::AudioEngine engine{kRate};
    engine::OfflineAudioDevice device{engine, kBuffer};
    std::vector<engine::AudioSource*> sources;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;  // voice i plays clips[i % clips.size()]
    std::vector<std::int64_t> starts;                        // and starts at frame starts[i]

    // `voices` looping stereo voices playing `distinctClips` clips of `seconds`; random rates in
    // 0.5 .. 2 when asked; spread over `groups` groups of one mixer (none: to the listener).
    Scene(int voices, bool randomRates, int groups, int distinctClips = 0, double seconds = 1.0, bool pcm16 = false) {
        runtime.SetService<engine::AudioEngine>(&engine);
        std::vector<engine::AudioMixerGroup*> rows;
        if (groups > 0) {
            auto& mixer = engine.CreateMixer("Rows");
            for (int g = 0; g < groups; ++g) rows.push_back(&mixer.CreateGroup("Row" + std::to_string(g)));
        }
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> rate(0.5f, 2.0f);
        if (distinctClips <= 0) distinctClips = voices;
        for (int c = 0; c < distinctClips; ++c) clips.push_back(StereoClip(c, seconds, pcm16));
        for (int i = 0; i < voices; ++i) {
            auto& s = runtime.CreateObject("Voice").AddComponent<engine::AudioSource>();
            s.SetClip(clips[static_cast<std::size_t>(i % distinctClips)]);
            starts.push_back((i * 9973) % clips[static_cast<std::size_t>(i % distinctClips)]->Frames());
            s.SetTimeSamples(starts.back());
            s.SetLoop(true);
            s.SetVolume(0.5f);
            if (randomRates) s.SetPitch(rate(rng));
            if (!rows.empty()) s.SetOutputGroup(rows[static_cast<std::size_t>(i % groups)]);
            s.Play();
            sources.push_back(&s);
        }
        device.Render(kRate / 10, {});  // warm up
    }
};

void RunRealTime(benchmark::State& state, int voices, bool randomRates, int groups, int distinctClips = 0,
                 double seconds = 1.0, bool pcm16 = false) {
    Scene scene(voices, randomRates, groups, distinctClips, seconds, pcm16);
    std::vector<float> out(static_cast<std::size_t>(kRate) * 2);
    for (auto _ : state) {
        scene.device.Render(kRate, out);  // one second of audio
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of audio per second of CPU.
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The anchors: what plain loops make of the scene's voices (rate 1, looping, one gain), over the
// same clips from the same start frames. The compiler vectorises them for the baseline
// instruction set. Where a voice's clip ends, a loop starts it over (the same bytes are read),
// with none of a mixer's bookkeeping: no events, glides, groups or limiter.
struct PlainMix {
    std::vector<const float*> samples;  // per voice, interleaved stereo
    std::vector<std::int64_t> frames;
    std::vector<std::int64_t> position;
    float gain = 0.5f;  // the scene's volume at centre pan
    std::vector<float> buffer = std::vector<float>(kBuffer * 2);
    std::vector<float> second = std::vector<float>(kRate * 2);

    explicit PlainMix(const Scene& scene) {
        for (std::size_t i = 0; i < scene.starts.size(); ++i) {
            const auto& clip = scene.clips[i % scene.clips.size()];
            samples.push_back(clip->SharedSamples()->Values());
            frames.push_back(clip->Frames());
            position.push_back(scene.starts[i]);
        }
    }
    std::size_t Voices() const { return samples.size(); }

    // Frames that voices first .. first + count - 1 can all take from `done` on (at most `left`),
    // starting over any clip that has run out.
    std::int64_t Run(std::size_t first, std::size_t count, std::int64_t left) {
        for (std::size_t u = first; u < first + count; ++u) {
            if (position[u] >= frames[u]) position[u] = 0;
            left = std::min(left, frames[u] - position[u]);
        }
        return left;
    }
    const float* At(std::size_t v) const { return samples[v] + 2 * position[v]; }

    // One second of audio into a one-second buffer, each voice added on a pass of its own
    // through the whole second: the plainest mix there is.
    void OneVoiceAtATime() {
        float* __restrict o = second.data();
        std::fill_n(o, 2 * kRate, 0.0f);
        for (std::size_t v = 0; v < Voices(); ++v)
            for (std::int64_t done = 0; done < kRate;) {
                const std::int64_t n = Run(v, 1, kRate - done);
                const float* a = At(v);
                float* od = o + 2 * done;
                for (std::int64_t j = 0; j < 2 * n; ++j) od[j] += a[j] * gain;
                position[v] += n;
                done += n;
            }
        benchmark::DoNotOptimize(o);
    }

    // The same, four voices summed on each pass: each voice's clip is read as one long stream,
    // four streams side by side, and the buffer a quarter as often.
    void FourVoicesAtATime() {
        float* __restrict o = second.data();
        std::fill_n(o, 2 * kRate, 0.0f);
        for (std::size_t v = 0; v + 4 <= Voices(); v += 4)
            for (std::int64_t done = 0; done < kRate;) {
                const std::int64_t n = Run(v, 4, kRate - done);
                const float *a = At(v), *b = At(v + 1), *c = At(v + 2), *d = At(v + 3);
                float* od = o + 2 * done;
                for (std::int64_t j = 0; j < 2 * n; ++j)
                    od[j] += a[j] * gain + b[j] * gain + c[j] * gain + d[j] * gain;
                for (std::size_t u = v; u < v + 4; ++u) position[u] += n;
                done += n;
            }
        benchmark::DoNotOptimize(o);
    }

    // Four voices a pass as above, but buffer by buffer of the device's size as a real-time mix
    // must go: every buffer reads a short piece of each of the 64 clips.
    void FourVoicesPerBuffer() {
        for (int done = 0; done < kRate; done += kBuffer) {
            const int n = std::min(kBuffer, kRate - done);
            float* __restrict o = buffer.data();
            std::fill_n(o, 2 * n, 0.0f);
            for (std::size_t v = 0; v + 4 <= Voices(); v += 4) {
                // A voice that would run past its clip's end starts the clip over instead.
                for (std::size_t u = v; u < v + 4; ++u)
                    if (position[u] + n > frames[u]) position[u] = 0;
                const float *a = At(v), *b = At(v + 1), *c = At(v + 2), *d = At(v + 3);
                for (int j = 0; j < 2 * n; ++j) o[j] += a[j] * gain + b[j] * gain + c[j] * gain + d[j] * gain;
                for (std::size_t u = v; u < v + 4; ++u) position[u] += n;
            }
            benchmark::DoNotOptimize(o);
        }
    }

    // One second of every voice's bytes read straight through, eight clips side by side (one
    // stream at a time leaves the memory idle between misses), doing nothing with them but
    // adding them up as integers: what the memory delivers, the floor under any mix.
    std::uint64_t ReadBytes() {
        constexpr std::size_t kStreams = 8;
        std::uint64_t sum = 0;
        for (std::size_t v = 0; v + kStreams <= Voices(); v += kStreams)
            for (std::int64_t done = 0; done < kRate;) {
                const std::int64_t n = Run(v, kStreams, kRate - done);
                const float* f[kStreams];
                for (std::size_t u = 0; u < kStreams; ++u) f[u] = At(v + u);
                for (std::int64_t k = 0; k < 2 * n; k += 2)  // one stereo frame a word
                    for (std::size_t u = 0; u < kStreams; ++u) {
                        std::uint64_t word;
                        std::memcpy(&word, f[u] + k, sizeof word);
                        sum += word;
                    }
                for (std::size_t u = v; u < v + kStreams; ++u) position[u] += n;
                done += n;
            }
        return sum;
    }
};

// The scene's mixer beside plain loops over the same data, in turn within every iteration so
// that all of them meet the same machine. The benchmark's own time is the mixer's; realtime_x and
// each anchor's *_x are seconds of audio per CPU second, and over_<anchor> is the mixer's figure
// over the anchor's (above 1: the mixer is the faster).
struct Anchor {
    const char* name;
    void (*run)(PlainMix&);
    double seconds = 0;
};

void RunAgainstPlainLoops(benchmark::State& state, int distinctClips, double seconds, std::vector<Anchor> anchors) {
    Scene scene(64, false, 0, distinctClips, seconds);
    PlainMix plain(scene);
    std::vector<float> out(static_cast<std::size_t>(kRate) * 2);
    double ours = 0;
    for (auto _ : state) {
        double t = ThreadSeconds();
        scene.device.Render(kRate, out);
        benchmark::DoNotOptimize(out.data());
        const double mixer = ThreadSeconds() - t;
        ours += mixer;
        state.SetIterationTime(mixer);
        for (Anchor& a : anchors) {
            t = ThreadSeconds();
            a.run(plain);
            a.seconds += ThreadSeconds() - t;
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["realtime_x"] = n / ours;
    for (const Anchor& a : anchors) {
        state.counters[std::string(a.name) + "_x"] = n / a.seconds;
        state.counters[std::string("over_") + a.name] = a.seconds / ours;
    }
}

void PlainLoop(PlainMix& p) { p.FourVoicesAtATime(); }
void BufferLoop(PlainMix& p) { p.FourVoicesPerBuffer(); }
void ByteRead(PlainMix& p) { benchmark::DoNotOptimize(p.ReadBytes()); }
void OneVoiceLoop(PlainMix& p) { p.OneVoiceAtATime(); }

// Every voice streams a clip of its own: 64 one-second stereo clips, 21.5 MB read per second of
// audio, more than a core's caches hold. Anchors: the plain four-voice loop and the straight
// read of the same bytes; and the four-voice loop buffer by buffer, which shows what the short
// pieces a real-time mix reads cost.
void BM_Voices64Rate1(benchmark::State& state) {
    RunAgainstPlainLoops(state, 0, 1.0,
                         {{"plain_loop", PlainLoop}, {"byte_read", ByteRead}, {"buffer_loop", BufferLoop}});
}
// The same from 16-bit clips, as 16-bit WAV files load: half the bytes to read.
void BM_Voices64Rate1Pcm16(benchmark::State& state) { RunRealTime(state, 64, false, 0, 0, 1.0, true); }
void BM_Voices64RandomRatesPcm16(benchmark::State& state) { RunRealTime(state, 64, true, 0, 0, 1.0, true); }
void BM_Voices64RandomRates(benchmark::State& state) { RunRealTime(state, 64, true, 0); }
void BM_Voices96SixGroups(benchmark::State& state) { RunRealTime(state, 96, false, 6); }
// The sequencer's case: a kit of 16 half-second samples (2.7 MB) shared by 64 voices, held in
// the caches, so the cost is the instructions per voice and frame. Anchors: the plain one-voice
// loop, and the four-voice one.
void BM_Voices64Rate1Kit16(benchmark::State& state) {
    RunAgainstPlainLoops(state, 16, 0.5, {{"one_voice_loop", OneVoiceLoop}, {"plain_loop", PlainLoop}});
}
void BM_Voices64RandomRatesKit16(benchmark::State& state) { RunRealTime(state, 64, true, 0, 16, 0.5); }

// Cost per voice as the voice count grows: rate-1 stereo voices, each on a clip of its own
// (`distinct` = voices) or on a shared kit of 16 half-second samples. voice_x is seconds of
// audio per CPU second times the voice count: flat across the counts means flat cost per voice.
// clips_MB is the sample data the voices stream through, to set against the caches: clips of
// their own outgrow the last-level cache somewhere past 32 voices, and from there the cost per
// voice is that of reading memory.
void RunVoiceScaling(benchmark::State& state, bool kit) {
    const int voices = static_cast<int>(state.range(0));
    const int clips = kit ? 16 : voices;
    const double seconds = kit ? 0.5 : 1.0;
    Scene scene(voices, false, 0, clips, seconds);
    std::vector<float> out(static_cast<std::size_t>(kRate) * 2);
    for (auto _ : state) {
        scene.device.Render(kRate, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["voice_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * voices, benchmark::Counter::kIsRate);
    state.counters["clips_MB"] = clips * seconds * kRate * 2 * sizeof(float) / (1024.0 * 1024.0);
}
void BM_VoicesSeparateClips(benchmark::State& state) { RunVoiceScaling(state, false); }
void BM_VoicesSharedKit(benchmark::State& state) { RunVoiceScaling(state, true); }

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// 60 s of 64 voices rendered offline into a recording of the whole mix, as an export does.
void BM_Offline60sPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        const long before = PeakRssKb();
        Scene scene(64, true, 6);
        const long withScene = PeakRssKb();
        engine::MixCapture capture(scene.engine, 1.0);
        std::vector<float> recording;
        capture.Start();
        for (int frame = 0; frame < 60 * 60; ++frame) {  // 60 s of 60 Hz frames
            scene.device.Render(kRate / 60, {});
            capture.Drain(recording);
            scene.engine.Update();
        }
        capture.Stop();
        benchmark::DoNotOptimize(recording.data());
        state.counters["peak_rss_MB"] = static_cast<double>(PeakRssKb()) / 1024.0;
        state.counters["scene_MB"] = static_cast<double>(withScene - before) / 1024.0;
        state.counters["render_growth_MB"] = static_cast<double>(PeakRssKb() - withScene) / 1024.0;
        state.counters["recording_MB"] =
            static_cast<double>(recording.capacity() * sizeof(float)) / (1024.0 * 1024.0);
    }
}

}  // namespace

BENCHMARK(BM_Voices64Rate1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Voices64Rate1Pcm16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Voices64RandomRatesPcm16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Voices64RandomRates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Voices96SixGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Voices64Rate1Kit16)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Voices64RandomRatesKit16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoicesSeparateClips)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoicesSharedKit)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Offline60sPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
