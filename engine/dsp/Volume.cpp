/*
 * Scales interleaved samples in place by a gain that glides towards the decibel setting. Prepare
 * must come first: until it has set a channel count, Process returns without touching the audio.
 * Prepare and Reset mark the state fresh, so the next block starts right at its target gain and
 * only later changes of the setting are ramped.
 */
#include "engine/dsp/Volume.h"

#include <algorithm>

#include "engine/dsp/Levels.h"

namespace engine {

std::span<const ParamField<VolumeSettings>> VolumeSettings::Fields() {
    static constexpr ParamField<VolumeSettings> fields[] = {
        {"volume", -80, 20, &VolumeSettings::volume},
    };
    return fields;
}

void VolumeProcessor::Prepare(double sampleRate, int, int channels) {
    gain_.SetLength(SecondsToSamples(kRampSeconds, sampleRate));
    channels_ = channels;
    fresh_ = true;
}

void VolumeProcessor::Process(const VolumeSettings& settings, float* io, int frames, int channels) {
    if (channels_ == 0) return;
    float target = settings.IsNeutral() ? 1.0f : DecibelsToGain(settings.volume);
    if (fresh_) {
        gain_.Jump(target);
        fresh_ = false;
    }
    gain_.SetTarget(target);
    if (gain_.At(1.0f)) return;
    // Channels beyond the prepared count pass through unscaled: with 2 prepared and 6 given, each
    // frame steps by 6 samples but only the first 2 change.
    const int used = std::min(channels, channels_);
    if (gain_.Settled()) {
        const float g = gain_.Value();
        if (used == channels) {
            const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(frames) * channels;
            for (std::ptrdiff_t i = 0; i < n; ++i) io[i] *= g;
            return;
        }
        for (int i = 0; i < frames; ++i) {
            float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
            for (int c = 0; c < used; ++c) frame[c] *= g;
        }
        return;
    }
    // The ramp advances once per frame, not per sample, so the channels of a frame share one gain.
    for (int i = 0; i < frames; ++i) {
        float g = gain_.Next();
        float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
        for (int c = 0; c < used; ++c) frame[c] *= g;
    }
}

}  // namespace engine
