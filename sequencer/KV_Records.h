#pragma once
// The scheduler's plain records: one event planned on the audio clock, and one source being
// faded out.

#include "engine/core/Weak.h"

namespace engine {
class AudioSource;
}

// One event the scheduler has planned. `p` is the index of the pattern that was current when
// it was made; `i` and `j` mean row and step (or row and roll source, for roll ends; 0 and step
// for marker moves).
struct KV_TimeEvent {
    double time = 0;
    int p = 0;
    int i = 0;
    int j = 0;
    // Made with the values in the order time, row, column, pattern.
    static KV_TimeEvent Make(double time, int row, int column, int pattern) { return {time, pattern, row, column}; }
};

// One source being faded out at the fixed rate; once stopped it gets `returnVol` back.
struct KV_Fade {
    engine::Weak<engine::AudioSource> asrc;
    float returnVol = 1;
};
