// The recording window's costs.
//
//   BM_WaveformView600sStereo  the waveform view loading a 600 s stereo take at 44,100 Hz
//                              (52,920,000 values, 10,000 columns): the points, the picture and
//                              the ranges of the three sliders. storage:16 is a take as the
//                              recorder reloads it (16-bit values), storage:32 one held as floats.
//                              Goal: under 150 ms.
//   BM_RecordLoopingFrame      one frame of the app's runtime with the recording window playing
//                              a 600 s stereo take looped between its crop sliders: the window's
//                              frame step (time text, trim button, crop fix-up, loop, position
//                              slider) and the view's. The audio is rendered between frames,
//                              outside the timing. Goal: under 0.1 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "recording/Record.h"
#include "recording/WaveFormDraw.h"

namespace {

constexpr std::int64_t kFrames = 600LL * 44'100;

std::shared_ptr<engine::AudioClip> LongTake(bool pcm16) {
    const auto values = static_cast<std::size_t>(kFrames * 2);
    if (pcm16) {
        std::vector<std::int16_t> v(values);
        for (std::size_t k = 0; k < values; ++k) v[k] = static_cast<std::int16_t>((k * 7919) % 65536 - 32768);
        return engine::AudioClip::FromPcm16("take", std::move(v), 2, 44'100);
    }
    std::vector<float> v(values);
    for (std::size_t k = 0; k < values; ++k) v[k] = static_cast<float>((k * 7919) % 65536) / 32768.0f - 1.0f;
    return engine::AudioClip::FromSamples("take", std::move(v), 2, 44'100);
}

struct Window {
    engine::Runtime rt;
    engine::Object& o = rt.CreateObject("Record");
    engine::Image& image = engine::MakeImage(o, "Record Waveform", {0, 0, 960, 220});
    WaveFormDraw& view = image.GetObject().AddComponent<WaveFormDraw>();
    engine::Slider& play = engine::MakeSlider(o, "Position", {0, 0, 800, 40}, 0, 1, 0);
    engine::Slider& left = engine::MakeSlider(o, "Crop Start", {0, 0, 800, 40}, 0, 1, 0);
    engine::Slider& right = engine::MakeSlider(o, "Crop End", {0, 0, 800, 40}, 0, 1, 1);
    Window() {
        view.image = &image;
        view.playbackSli = &play;
        view.leftcropSli = &left;
        view.rightcropSli = &right;
    }
};

void BM_WaveformView600sStereo(benchmark::State& state) {
    Window w;
    const auto take = LongTake(state.range(0) == 16);
    for (auto _ : state) {
        w.view.StartWaveFormGeneration(take);
        benchmark::DoNotOptimize(w.view.texture.get());
    }
    if (w.view.waveForm.size() != 10'000) state.SkipWithError("not 10,000 points");
}
BENCHMARK(BM_WaveformView600sStereo)->ArgName("storage")->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_RecordLoopingFrame(benchmark::State& state) {
    engine::AudioEngine engine;
    Window w;
    w.rt.SetService<engine::AudioEngine>(&engine);
    Record& rec = w.o.AddComponent<Record>();
    rec.currentAsrc = &w.o.AddComponent<engine::AudioSource>();
    rec.audTime = &engine::MakeText(w.o, "Time", {0, 0, 400, 40}, "");
    rec.info = &engine::MakeText(w.o, "Info", {0, 0, 400, 40}, "");
    rec.recordDropdown = &engine::MakeDropdown(w.o, "Recording List", {0, 0, 400, 40}, {"Recordings"});
    rec.recordDropdown->OnValueChanged().AddListener([&rec](int v) { rec.DropdownChanged(v); });
    rec.trimButton = &engine::MakeImage(w.o, "Trim", {0, 0, 100, 40}).GetObject();
    rec.wfDraw = &w.view;
    rec.leftcropSli = &w.left;
    rec.rightcropSli = &w.right;
    rec.playbackSli = &w.play;
    rec.ClipLoaded(LongTake(true), "take");
    // A loop of a tenth of a second in the middle of the take, so the loop's seek runs often.
    w.left.SetValue(2.0 * 300 * 44'100);
    w.right.SetValue(2.0 * (300 * 44'100 + 4'410));
    rec.currentAsrc->SetTimeSamples(300 * 44'100);
    rec.PlayStopRecording();
    engine::OfflineAudioDevice device(engine, 735);
    std::vector<float> out(735 * 2);
    for (auto _ : state) {
        w.rt.RunFrame(engine::TicksPerFrame(60));
        state.PauseTiming();
        device.Render(735, out);
        state.ResumeTiming();
    }
    if (!rec.isplaying) state.SkipWithError("the playback stopped");
}
BENCHMARK(BM_RecordLoopingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
