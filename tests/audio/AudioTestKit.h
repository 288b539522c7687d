#pragma once
// A small stage for audio tests: a runtime with an audio engine service and an offline device,
// plus clips and helpers to read the rendered output.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"

namespace audiotest {

constexpr int kRate = 44'100;

struct Stage {
    engine::Runtime runtime;
    engine::AudioEngine engine;
    engine::OfflineAudioDevice device;

    explicit Stage(int bufferFrames = 256, int rate = kRate) : engine(rate), device(engine, bufferFrames) {
        runtime.SetService<engine::AudioEngine>(&engine);
    }

    engine::AudioSource& Source(std::shared_ptr<engine::AudioClip> clip, const std::string& name = "Source") {
        auto& source = runtime.CreateObject(name).AddComponent<engine::AudioSource>();
        source.SetClip(std::move(clip));
        return source;
    }

    std::vector<float> Render(std::int64_t frames) { return device.Render(frames); }
};

// `frames` frames of a constant value.
inline std::shared_ptr<engine::AudioClip> Constant(std::int64_t frames, float value = 1.0f, int channels = 1,
                                                   int rate = kRate) {
    return engine::AudioClip::FromSamples("constant",
                                          std::vector<float>(static_cast<std::size_t>(frames * channels), value),
                                          channels, rate);
}

// Frame k holds (k + 1) / frames on every channel: the value tells which frame of the clip sounds.
inline std::shared_ptr<engine::AudioClip> Ramp(std::int64_t frames, int channels = 1, int rate = kRate) {
    std::vector<float> v(static_cast<std::size_t>(frames * channels));
    for (std::int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            v[static_cast<std::size_t>(f * channels + c)] = static_cast<float>(f + 1) / static_cast<float>(frames);
    return engine::AudioClip::FromSamples("ramp", std::move(v), channels, rate);
}

// A sine of `cycles` whole cycles over `frames` frames. Tests that compare the output sample
// by sample with the clip keep the amplitude under the master limiter's knee (-1 dBFS).
inline std::shared_ptr<engine::AudioClip> Sine(std::int64_t frames, double cycles, int channels = 1, int rate = kRate,
                                               double amplitude = 1.0) {
    std::vector<float> v(static_cast<std::size_t>(frames * channels));
    for (std::int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            v[static_cast<std::size_t>(f * channels + c)] =
                static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * cycles * static_cast<double>(f) / frames));
    return engine::AudioClip::FromSamples("sine", std::move(v), channels, rate);
}

// The same samples as a 16-bit clip (each rounded to the nearest 16-bit step).
inline std::shared_ptr<engine::AudioClip> Pcm16Copy(const engine::AudioClip& clip) {
    std::vector<std::int16_t> v;
    for (float x : clip.Data())
        v.push_back(static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 32767.0f / 32768) * 32768)));
    return engine::AudioClip::FromPcm16(clip.Name(), std::move(v), clip.Channels(), clip.Rate());
}

// One channel of interleaved stereo.
inline std::vector<float> Channel(const std::vector<float>& stereo, int channel) {
    std::vector<float> out(stereo.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i + static_cast<std::size_t>(channel)];
    return out;
}

// The first and last frames where either channel is not zero; -1 when all is silent.
inline std::int64_t FirstSound(const std::vector<float>& stereo) {
    for (std::size_t i = 0; i < stereo.size(); ++i)
        if (stereo[i] != 0.0f) return static_cast<std::int64_t>(i / 2);
    return -1;
}
inline std::int64_t LastSound(const std::vector<float>& stereo) {
    for (std::size_t i = stereo.size(); i-- > 0;)
        if (stereo[i] != 0.0f) return static_cast<std::int64_t>(i / 2);
    return -1;
}

inline bool Silent(const std::vector<float>& stereo) { return FirstSound(stereo) < 0; }

// A source playing a ramp of 10,000 frames that has sounded its first 300: the value heard tells
// which frame of the clip sounds.
class PlayingRamp : public ::testing::Test {
protected:
    static constexpr std::int64_t kFrames = 10'000;
    void SetUp() override {
        source.Play();
        stage.Render(300);
    }
    // The frame of the clip (counted from 1) that sounds next.
    float NextFrame() { return Channel(stage.Render(1), 0)[0] * kFrames; }

    Stage stage{100};
    engine::AudioSource& source = stage.Source(Ramp(kFrames));
};

// Multiplies the signal by "gain" and adds "offset": a minimal unit for the chain tests.
class GainUnit : public engine::EffectUnit {
public:
    explicit GainUnit(std::string prefix = "") {
        params_ = {{prefix + "gain", 0.0f, 4.0f, 1.0f}, {prefix + "offset", -1.0f, 1.0f, 0.0f}};
    }
    const std::vector<engine::ParamInfo>& Params() const override { return params_; }
    bool SetParam(std::string_view name, float value) override {
        for (std::size_t i = 0; i < params_.size(); ++i)
            if (params_[i].name == name) {
                values_[i].store(std::clamp(value, params_[i].min, params_[i].max));
                return true;
            }
        return false;
    }
    std::optional<float> GetParam(std::string_view name) const override {
        for (std::size_t i = 0; i < params_.size(); ++i)
            if (params_[i].name == name) return values_[i].load();
        return std::nullopt;
    }
    void Prepare(double sampleRate, int maxFrames, int channels) override {
        preparedRate = sampleRate;
        preparedFrames = maxFrames;
        preparedChannels = channels;
    }
    void Process(float* interleaved, int frames, int channels) override {
        const float g = values_[0].load(), o = values_[1].load();
        for (int i = 0; i < frames * channels; ++i) interleaved[i] = interleaved[i] * g + o;
    }

    double preparedRate = 0;
    int preparedFrames = 0;
    int preparedChannels = 0;

private:
    std::vector<engine::ParamInfo> params_;
    std::atomic<float> values_[2] = {1.0f, 0.0f};
};

}  // namespace audiotest
