/*
 * Sizes and silences the ring behind the delay line.
 */
#include "engine/dsp/DelayLine.h"

#include <algorithm>

namespace engine {

void DelayLine::Allocate(int maxDelay) {
    // A power of two lets mask_ wrap positions: maxDelay 127 needs 129, so 256.
    unsigned size = 1;
    while (size < static_cast<unsigned>(std::max(maxDelay, 1)) + 2u) size <<= 1;
    buffer_.assign(size, 0.0f);
    mask_ = size - 1;
    write_ = 0;
}

// write_ can stay, since every delay now reads zero.
void DelayLine::Clear() { std::fill(buffer_.begin(), buffer_.end(), 0.0f); }

}  // namespace engine
