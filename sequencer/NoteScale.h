#pragma once
// Plays the audio source on its own object up a ladder of 72 semitones, one rung every 0.5 s,
// from the clip's own rate to about 60 times it.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}

class NoteScale : public engine::Component {
public:
    static constexpr int kRungs = 72;
    static constexpr double kRungSeconds = 0.5;

    // The rate ratio of one semitone.
    float scale = 1.0594631f;
    // The source on this object, taken at start.
    engine::AudioSource* sound = nullptr;

    // Plays the source at `scale` to the power i (the engine holds the rate to 0 .. 64).
    void playPitch(int i);
    // The ladder: rates 1.0594631 to the power 0 .. 71, each played from the clip's start, 0.5 s
    // apart. Two ladders started one after the other interleave on the source.
    engine::Routine PlayScale();

protected:
    void Start() override;
};
