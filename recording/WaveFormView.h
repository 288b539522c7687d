#pragma once
// What a recording screen asks of its waveform view: load a clip into it. Loading draws the
// clip's picture and sets the ranges of the screen's play-head and crop sliders to the clip's
// interleaved values (0 to frames x channels), the crop end at the far end.

#include <memory>

namespace engine {
class AudioClip;
}  // namespace engine

class WaveFormView {
public:
    virtual ~WaveFormView() = default;
    virtual void StartWaveFormGeneration(const std::shared_ptr<engine::AudioClip>& clip) = 0;
};
