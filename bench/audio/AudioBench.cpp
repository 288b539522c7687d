// Real-time factors of the render path (seconds of audio rendered per second of CPU on one
// thread) and the memory a long offline render needs.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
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
        std::vector<std::shared_ptr<engine::AudioClip>> clips;
        for (int c = 0; c < distinctClips; ++c) clips.push_back(StereoClip(c, seconds, pcm16));
        for (int i = 0; i < voices; ++i) {
            auto& s = runtime.CreateObject("Voice").AddComponent<engine::AudioSource>();
            s.SetClip(clips[static_cast<std::size_t>(i % distinctClips)]);
            s.SetTimeSamples((i * 9973) % clips[static_cast<std::size_t>(i % distinctClips)]->Frames());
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

// Every voice streams a clip of its own: 64 one-second stereo clips, 22 MB read per second of
// audio, more than the caches hold.
void BM_Voices64Rate1(benchmark::State& state) { RunRealTime(state, 64, false, 0); }
// The same from 16-bit clips, as 16-bit WAV files load: half the bytes to read.
void BM_Voices64Rate1Pcm16(benchmark::State& state) { RunRealTime(state, 64, false, 0, 0, 1.0, true); }
void BM_Voices64RandomRatesPcm16(benchmark::State& state) { RunRealTime(state, 64, true, 0, 0, 1.0, true); }
void BM_Voices64RandomRates(benchmark::State& state) { RunRealTime(state, 64, true, 0); }
void BM_Voices96SixGroups(benchmark::State& state) { RunRealTime(state, 96, false, 6); }
// The sequencer's case: a kit of 16 half-second samples shared by 64 voices.
void BM_Voices64Rate1Kit16(benchmark::State& state) { RunRealTime(state, 64, false, 0, 16, 0.5); }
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

BENCHMARK(BM_Voices64Rate1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Voices64Rate1Pcm16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Voices64RandomRatesPcm16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Voices64RandomRates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Voices96SixGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Voices64Rate1Kit16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Voices64RandomRatesKit16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoicesSeparateClips)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoicesSharedKit)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Offline60sPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
