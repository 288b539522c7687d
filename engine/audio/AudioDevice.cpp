/*
 * Pulls sound out of an AudioEngine on the calling thread, either a requested number of frames or
 * as many as a clock says are due. Both ways end in one loop that cuts the request into buffers
 * and has the engine render them in turn. Position is read back from the engine's own frame count,
 * so a later call continues from what was really rendered.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"

namespace engine {

OfflineAudioDevice::OfflineAudioDevice(AudioEngine& engine, int bufferFrames) : AudioOutputDevice(engine) {
    SetBufferFrames(bufferFrames);
}

void OfflineAudioDevice::SetBufferFrames(int frames) {
    bufferFrames_ = std::max(1, frames);
    // Holds exactly one buffer, so it must be resized together with bufferFrames_: dropped renders
    // write each piece at its start.
    scratch_.assign(static_cast<std::size_t>(bufferFrames_) * AudioEngine::kChannels, 0.0f);
}

void OfflineAudioDevice::Render(std::int64_t frames, std::span<float> out) {
    if (frames <= 0) return;
    const auto channels = static_cast<std::size_t>(AudioEngine::kChannels);
    if (!out.empty() && out.size() < static_cast<std::size_t>(frames) * channels) {
        Log::Error("Offline render of " + std::to_string(frames) + " frames into a buffer of " +
                   std::to_string(out.size()) + " values: rendering what fits");
        frames = static_cast<std::int64_t>(out.size() / channels);
    }
    for (std::int64_t done = 0; done < frames;) {
        // With 256-frame buffers, 600 frames go out as 256, 256 and 88.
        const int n = static_cast<int>(std::min<std::int64_t>(bufferFrames_, frames - done));
        float* dst = out.empty() ? scratch_.data() : out.data() + static_cast<std::size_t>(done) * channels;
        Engine().Render(dst, n);
        done += n;
    }
}

std::vector<float> OfflineAudioDevice::Render(std::int64_t frames) {
    std::vector<float> out(static_cast<std::size_t>(std::max<std::int64_t>(0, frames)) * AudioEngine::kChannels);
    Render(frames, out);
    return out;
}

void OfflineAudioDevice::RenderUntil(std::int64_t clockFrame) {
    // A clockFrame already passed gives a negative count, which Render ignores.
    Render(clockFrame - Engine().FramesRendered(), {});
}

SilentAudioDevice::SilentAudioDevice(AudioEngine& engine, Clock clock)
    : AudioOutputDevice(engine), offline_(engine), clock_(std::move(clock)) {
    if (!clock_)
        clock_ = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    start_ = clock_();
    startFrame_ = engine.FramesRendered();
}

void SilentAudioDevice::Follow() {
    const double rate = Engine().OutputRate();
    // Measured from the start rather than summed per call, so rounding errors do not add up.
    const std::int64_t target = startFrame_ + std::llround((clock_() - start_) * rate);
    const std::int64_t behind = target - Engine().FramesRendered();
    // At 44100 Hz this is 11025 frames: when 15000 are due, startFrame_ drops by 3975 and 11025
    // are rendered.
    const auto most = static_cast<std::int64_t>(kMaxCatchUpSeconds * rate);
    // What a stall skipped is dropped from the schedule, not rendered in one go.
    if (behind > most) startFrame_ -= behind - most;
    if (behind > 0) offline_.Render(std::min(behind, most), {});
}

}  // namespace engine
