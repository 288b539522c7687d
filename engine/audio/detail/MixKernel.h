#pragma once
// The render loop's inner kernels: adding several voices' stereo frames into one buffer in one
// pass (the buffer is read and written once for up to kMixBatch voices instead of once per
// voice), and interpolating a stereo clip at a rate other than the output's. Built for AVX2 and
// for the baseline instruction set; the first call picks the one the processor runs.

#include <cstddef>
#include <cstdint>

namespace engine::audio_detail {

inline constexpr int kMixBatch = 8;

// One voice's interleaved stereo samples, floats or 16-bit integers (which stand for x / 32768,
// converted as they are read).
template <class T>
struct MixInputOf {
    const T* samples;
    float gainL, gainR;
};
using MixInput = MixInputOf<float>;
using MixInput16 = MixInputOf<std::int16_t>;

// dst[2k] += samples[2k] * gainL, dst[2k + 1] += samples[2k + 1] * gainR for each of `count` (1 to
// kMixBatch) inputs in turn, over `frames` frames: every sum is rounded as it would be with the
// voices added into dst one after another, each product rounded first (no fused multiply-add), so
// grouping voices never changes a sample.
void MixVoices(const MixInput* inputs, int count, int frames, float* dst);
void MixVoices(const MixInput16* inputs, int count, int frames, float* dst);

// out[2k] = out[2k + 1] = s[k] as a float, for `count` frames of a mono clip.
void MonoToStereo(const float* s, int count, float* out);
void MonoToStereo(const std::int16_t* s, int count, float* out);

// dst[k] += src[k] for n values: a group's block into the group it feeds.
void AddInto(float* dst, const float* src, std::size_t n);

// Runs the baseline build into `baseline` and, where the processor has AVX2, the AVX2 build into
// `avx2`; false when there is no AVX2 build to run. For tests.
bool MixVoicesVariants(const MixInput* inputs, int count, int frames, float* baseline, float* avx2);
bool MixVoicesVariants(const MixInput16* inputs, int count, int frames, float* baseline, float* avx2);

// The weights of a 4-point cubic (Catmull-Rom) through the frames before, at, after and two after
// a position, at fraction t in [0, 1) between the middle two; at t = 0 it is the frame itself.
struct CubicWeights {
    float w0, w1, w2, w3;
};
inline CubicWeights WeightsAt(float t) {
    const float t2 = t * t, t3 = t2 * t;
    return {0.5f * (2.0f * t2 - t3 - t), 0.5f * (3.0f * t3 - 5.0f * t2) + 1.0f, 0.5f * (4.0f * t2 + t - 3.0f * t3),
            0.5f * (t3 - t2)};
}
inline float Weigh(const CubicWeights& w, float y0, float y1, float y2, float y3) {
    return (w.w0 * y0 + w.w1 * y1) + (w.w2 * y2 + w.w3 * y3);
}

// Interpolates `count` frames of an interleaved stereo clip `s` (floats, or 16-bit samples that
// stand for x / 32768) at `pos`, `pos` + `step`, ... into `out`, leaving `pos` after the last;
// every window (the frame before `pos` to two after) must lie inside the clip. Both builds give
// the same values, bit for bit.
void CubicStereo(const float* s, double& pos, double step, int count, float* out);
void CubicStereo(const std::int16_t* s, double& pos, double step, int count, float* out);
// Both builds from the same `pos`, as MixVoicesVariants. For tests.
bool CubicStereoVariants(const float* s, double pos, double step, int count, float* baseline, float* avx2);
bool CubicStereoVariants(const std::int16_t* s, double pos, double step, int count, float* baseline, float* avx2);

}  // namespace engine::audio_detail
