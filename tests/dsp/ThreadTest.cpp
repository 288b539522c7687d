// Settings change on the main thread while the audio thread renders.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include "DspTestUtil.h"
#include "engine/dsp/ChannelStrip.h"
#include "engine/dsp/ReverbPresets.h"

using namespace engine;
using namespace dsptest;

// One thread calls Process in a loop while this one calls SetParam, GetParam and ApplyReverbPreset
// on the same strip. The output must stay finite throughout.
TEST(ChannelStripThreads, ParametersSetWhileTheAudioThreadRendersArriveSafely) {
    ChannelStrip strip;
    strip.Prepare(kRate, kBlock, 2);
    std::atomic<bool> done{false};
    std::atomic<bool> finite{true};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> buffer = Noise(2 * kBlock, 7);
        const std::vector<float> source = buffer;
        while (!done.load()) {
            // Process overwrites the buffer, so each block starts again from the same noise
            // instead of from processed sound.
            buffer = source;
            strip.Process(buffer.data(), kBlock, 2);
            for (float v : buffer) {
                if (!std::isfinite(v)) finite = false;
            }
            blocks.fetch_add(1);
        }
    });
    std::mt19937 gen(3);
    const std::vector<ParamInfo>& params = strip.Params();
    for (int round = 0; round < 3000; ++round) {
        const ParamInfo& p = params[static_cast<std::size_t>(round) % params.size()];
        std::uniform_real_distribution<float> value(p.min, p.max);
        strip.SetParam(p.name, value(gen));
        // Every hundredth round writes a whole preset, 30 times in all; the modulo wraps the
        // number back to 0 after the last preset.
        if (round % 100 == 0) ApplyReverbPreset(strip, round / 100 % kReverbPresetCount);
        (void)strip.GetParam(p.name);
        if (round % 50 == 0) std::this_thread::yield();
    }
    // Let the audio thread render at least a few blocks with the last settings.
    const int seen = blocks.load();
    while (blocks.load() < seen + 4) std::this_thread::yield();
    done = true;
    audio.join();
    EXPECT_TRUE(finite.load());
}
