/*
 * Bends each sample along a curve whose drive follows a ramped level. Process leaves the block
 * alone at level 0, uses one drive for the whole block once the level has settled, and works out a
 * new drive for each frame while it moves. Prepare has to come first, because Process does nothing
 * while the channel count is 0.
 */
#include "engine/dsp/Distortion.h"

#include <algorithm>
#include <cmath>

#include "engine/dsp/Levels.h"

namespace engine {

std::span<const ParamField<DistortionSettings>> DistortionSettings::Fields() {
    static constexpr ParamField<DistortionSettings> fields[] = {
        {"distortionLevel", 0, 1, &DistortionSettings::level},
    };
    return fields;
}

float DistortionDrive(float level) {
    // Level 1 would divide by zero; 0.99 is already a gain of about 46 dB for quiet signals.
    float d = std::min(level, 0.99f);
    // Level 0.5 gives 2 * 0.5 / 0.5 = 2, and the cap of 0.99 gives 198.
    return 2.0f * d / (1.0f - d);
}

// With k = 2, an input of 0.5 becomes 1.5 / 2 = 0.75, while 1 stays 1.
float DistortionCurve(float x, float k) { return (1.0f + k) * x / (1.0f + k * std::fabs(x)); }

void DistortionProcessor::Prepare(double sampleRate, int, int channels) {
    level_.SetLength(SecondsToSamples(kRampSeconds, sampleRate));
    channels_ = channels;
    fresh_ = true;
}

void DistortionProcessor::Process(const DistortionSettings& settings, float* io, int frames, int channels) {
    if (channels_ == 0) return;
    if (fresh_) {
        level_.Jump(settings.level);
        fresh_ = false;
    }
    level_.SetTarget(settings.level);
    if (level_.At(0.0f)) return;
    const int used = std::min(channels, channels_);
    if (level_.Settled()) {
        const float k = DistortionDrive(level_.Value());
        if (used == channels) {
            // With no channel to skip, the interleaved block is one flat run of samples.
            const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(frames) * channels;
            for (std::ptrdiff_t i = 0; i < n; ++i) io[i] = DistortionCurve(io[i], k);
            return;
        }
        for (int i = 0; i < frames; ++i) {
            float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
            for (int c = 0; c < used; ++c) frame[c] = DistortionCurve(frame[c], k);
        }
        return;
    }
    for (int i = 0; i < frames; ++i) {
        // One ramp step per frame, so its channels share the same drive.
        const float k = DistortionDrive(level_.Next());
        float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
        for (int c = 0; c < used; ++c) frame[c] = DistortionCurve(frame[c], k);
    }
}

}  // namespace engine
