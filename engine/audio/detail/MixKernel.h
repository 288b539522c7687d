#pragma once
// Adds several voices' stereo frames into one buffer in one pass: the buffer is read and written
// once for up to kMixBatch voices instead of once per voice. Built for AVX2 and for the baseline
// instruction set; the first call picks the one the processor runs.

#include <cstdint>

namespace engine::audio_detail {

inline constexpr int kMixBatch = 4;

// One voice's interleaved stereo samples, floats or 16-bit integers (which stand for x / 32768,
// converted as they are read).
template <class T>
struct MixInputOf {
    const T* samples;
    float gainL, gainR;
};
using MixInput = MixInputOf<float>;
using MixInput16 = MixInputOf<std::int16_t>;

// dst[2k] += sum of samples[2k] * gainL, dst[2k + 1] += sum of samples[2k + 1] * gainR, for
// `count` (1 to kMixBatch) inputs over `frames` frames. The voices are summed first, then added
// to dst; a single voice gives exactly dst + samples * gain.
void MixVoices(const MixInput* inputs, int count, int frames, float* dst);
void MixVoices(const MixInput16* inputs, int count, int frames, float* dst);

// Runs the baseline build into `baseline` and, where the processor has AVX2, the AVX2 build into
// `avx2`; false when there is no AVX2 build to run. For tests.
bool MixVoicesVariants(const MixInput* inputs, int count, int frames, float* baseline, float* avx2);
bool MixVoicesVariants(const MixInput16* inputs, int count, int frames, float* baseline, float* avx2);

}  // namespace engine::audio_detail
