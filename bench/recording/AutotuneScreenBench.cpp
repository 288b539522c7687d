// The autotune screen's costs.
//
//   BM_AutotuneScreenFrame  one frame of the autotune screen while a 60 s take loops between its
//                           crop sliders through the autotune mixer (its channel strip on, the
//                           pitch shifter correcting): the play-head text, the crop fix-up, the
//                           loop and the play head that follows. Each iteration renders one frame
//                           of audio (not timed: the audio thread's work) and runs the frame.
//                           corrector 0: the screen alone (aim: under 0.1 ms); corrector 1: with
//                           the live corrector's frame as a user runs it (its own cost is
//                           BM_AutotuneFrame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/dsp/ChannelStrip.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "recording/AutotuneRecord.h"
#include "recording/Template.h"

namespace {

constexpr int kRate = 44'100;

std::shared_ptr<engine::AudioClip> Take(double seconds) {
    std::vector<float> v(static_cast<std::size_t>(kRate * seconds));
    double phase = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 196 * std::exp2((std::floor(t * 2) * 0.6) / 12);
        v[i] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * phase) + 0.06 * std::sin(4 * std::numbers::pi * phase));
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
    return engine::AudioClip::FromSamples("Autotune", std::move(v), 1, kRate);
}

void BM_AutotuneScreenFrame(benchmark::State& state) {
    const bool corrector = state.range(0) != 0;
    engine::Runtime runtime;
    engine::AudioEngine audio(kRate);
    engine::OfflineAudioDevice device(audio, 256);
    runtime.SetService<engine::AudioEngine>(&audio);
    engine::AudioMixer& mixer = audio.CreateMixer("Autotune");
    mixer.Master().AddEffect<engine::ChannelStrip>();
    engine::Object& object = runtime.CreateObject("Autotune");
    engine::AudioSource& aud = object.AddComponent<engine::AudioSource>();
    aud.SetOutputGroup(&mixer.Master());
    if (corrector) {
        Template& autotune = object.AddComponent<Template>();
        autotune.mix = &mixer;
        autotune.aud = &aud;
    }
    engine::Object& screen = runtime.CreateObject("Screen");
    AutotuneRecord& at = screen.AddComponent<AutotuneRecord>();
    at.currentAsrc = &aud;
    at.info = &engine::MakeText(screen, "Info", {0, 0, 400, 40}, "");
    at.time = &engine::MakeText(screen, "Time", {0, 40, 400, 40}, "");
    at.playbackSli = &engine::MakeSlider(screen, "Position", {0, 80, 400, 30}, 0, 1, 0, true);
    at.leftcropSli = &engine::MakeSlider(screen, "Crop Start", {0, 120, 400, 30}, 0, 1, 0, true);
    at.rightcropSli = &engine::MakeSlider(screen, "Crop End", {0, 160, 400, 30}, 0, 1, 1, true);
    at.trimButton = &runtime.CreateObject("Trim");
    const std::shared_ptr<engine::AudioClip> take = Take(60);
    const double values = static_cast<double>(take->Frames());
    for (engine::Slider* s : {at.playbackSli, at.leftcropSli, at.rightcropSli}) s->SetMaxValue(values);
    // A loop of two seconds in the middle, so that the loop jump runs every 120 frames.
    at.leftcropSli->SetValue(20.0 * kRate);
    at.rightcropSli->SetValue(22.0 * kRate);
    const engine::Ticks frame = engine::TicksPerFrame(60);
    runtime.RunFrame(frame);
    at.ClipLoaded(take, "Autotune");
    for (int warm = 0; warm < 10; ++warm) {
        device.Render(kRate / 60);
        runtime.RunFrame(frame);
    }
    if (!at.isplaying) state.SkipWithError("the take does not loop");
    for (auto _ : state) {
        state.PauseTiming();
        device.Render(kRate / 60);
        state.ResumeTiming();
        runtime.RunFrame(frame);
    }
}
BENCHMARK(BM_AutotuneScreenFrame)->ArgName("corrector")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
