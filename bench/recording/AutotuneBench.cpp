// Cost of the live autotune controller per frame: reading the latest 100 ms its source played,
// tracking the pitch in it and writing the ratio (to the nearest semitone), on a voice-like tone
// at 44.1 kHz and 60 frames a second. Each iteration renders one frame of audio (not timed: the
// audio thread's work) and then runs the frame, whose only work is the controller's.
//
// The time of an iteration is the CPU time of the controller and tracker in one frame (aim:
// under 500 us).

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/dsp/ChannelStrip.h"
#include "recording/Template.h"

namespace {

constexpr int kRate = 44'100;

std::shared_ptr<engine::AudioClip> Voice() {
    std::vector<float> v(static_cast<std::size_t>(kRate) * 4);
    double phase = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 200 * std::exp2((std::floor(t * 3) * 0.7) / 12 + 0.004 * std::sin(2 * std::numbers::pi * 5 * t));
        double s = 0;
        for (int k = 1; k <= 6; ++k) s += std::sin(2 * std::numbers::pi * k * phase) / k;
        v[i] = static_cast<float>(0.12 * s);
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
    return engine::AudioClip::FromSamples("voice", std::move(v), 1, kRate);
}

void BM_AutotuneFrame(benchmark::State& state) {
    engine::Runtime runtime;
    engine::AudioEngine audio(kRate);
    engine::OfflineAudioDevice device(audio, 256);
    runtime.SetService<engine::AudioEngine>(&audio);
    engine::AudioMixer& mixer = audio.CreateMixer("Autotune");
    mixer.Master().AddEffect<engine::ChannelStrip>();
    engine::Object& object = runtime.CreateObject("Autotune");
    engine::AudioSource& aud = object.AddComponent<engine::AudioSource>();
    aud.SetOutputGroup(&mixer.Master());
    aud.SetClip(Voice());
    aud.SetLoop(true);
    Template& autotune = object.AddComponent<Template>();
    autotune.mix = &mixer;
    autotune.aud = &aud;
    aud.Play();
    const engine::Ticks frame = engine::TicksPerFrame(60);
    for (int warm = 0; warm < 10; ++warm) {
        device.Render(kRate / 60);
        runtime.RunFrame(frame);
    }
    for (auto _ : state) {
        state.PauseTiming();
        device.Render(kRate / 60);
        state.ResumeTiming();
        runtime.RunFrame(frame);
    }
}
BENCHMARK(BM_AutotuneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
