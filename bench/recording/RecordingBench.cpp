// The recorder's costs.
//
//   BM_WriteTenMinuteCapture  writing a 10-minute stereo capture at 44,100 Hz (52.9 million
//                             16-bit values, 106 MB) as a recording file: the header, the data
//                             and the atomic rename. Counter MB_per_s: file megabytes a second.
//   BM_MixBuffer              one 256-frame buffer of the final mix rendered by the engine
//                             (one looping source playing), without the recorder (hooks 0),
//                             with the recorder's level hook (1), and with the level hook and a
//                             running output capture (2). The difference between the rows is
//                             what the recorder's hooks cost the audio thread per buffer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "recording/RecordingFile.h"
#include "recording/Velkor.h"

namespace fs = std::filesystem;

namespace {

void BM_WriteTenMinuteCapture(benchmark::State& state) {
    const fs::path dir = fs::path(QS_BENCH_BINARY_DIR) / "write-bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::size_t values = 600ull * 44'100 * 2;
    std::vector<std::int16_t> capture(values);
    for (std::size_t k = 0; k < values; ++k) capture[k] = static_cast<std::int16_t>((k * 7919) % 65536 - 32768);
    for (auto _ : state) {
        const std::string error = recording::WriteRecordingFile(dir / "Capture.wav", capture, 2, 44'100);
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(values * 2 + 44) / 1e6 *
                                                        static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    fs::remove_all(dir);
}
BENCHMARK(BM_WriteTenMinuteCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MixBuffer(benchmark::State& state) {
    const int hooks = static_cast<int>(state.range(0));
    engine::AudioEngine engine;
    engine::Runtime rt;
    rt.SetService<engine::AudioEngine>(&engine);
    auto* source = &rt.CreateObject("Tone").AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClip::FromSamples("tone", std::vector<float>(44'100, 0.25f), 1, 44'100));
    source->SetLoop(true);
    source->Play();
    Velkor* recorder = nullptr;
    if (hooks >= 1) {
        recorder = &rt.CreateObject("Velkor").AddComponent<Velkor>();
        recorder->dataFolder = fs::path(QS_BENCH_BINARY_DIR) / "hook-bench";
    }
    if (hooks >= 2) recorder->StartAudioListenerRecording();
    engine::OfflineAudioDevice device(engine, 256);
    std::vector<float> out(256 * 2);
    device.Render(256, out);  // the commands above reach the audio thread
    std::int64_t n = 0;
    for (auto _ : state) {
        device.Render(256, out);
        benchmark::DoNotOptimize(out.data());
        // The main thread's part, outside the timing: the frame's drain, and the captured
        // values let go so that memory stays flat.
        if (++n % 64 == 0) {
            state.PauseTiming();
            rt.RunFrame(engine::TicksPerFrame(60));
            if (recorder) recorder->dataQ.clear();  // already empty: the drain writes to the file
            state.ResumeTiming();
        }
    }
    if (recorder && recorder->LostFrames() > 0) state.SkipWithError("the capture lost frames");
}
BENCHMARK(BM_MixBuffer)->ArgName("hooks")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
