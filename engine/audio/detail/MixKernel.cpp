#include "engine/audio/detail/MixKernel.h"

namespace engine::audio_detail {

namespace {

// Eight values are four stereo frames: the gains repeat left, right across them, so each step is
// one AVX2 operation (two with SSE) per voice.
constexpr int kLane = 8;
static_assert(kMixBatch == 4, "MixVoices has a case for each batch size");

template <int N>
[[gnu::always_inline]] inline void MixSome(const MixInput* in, int frames, float* __restrict dst) {
    const float* s[N];
    float g[N][kLane];
    for (int v = 0; v < N; ++v) {
        s[v] = in[v].samples;
        for (int e = 0; e < kLane; e += 2) {
            g[v][e] = in[v].gainL;
            g[v][e + 1] = in[v].gainR;
        }
    }
    const int values = 2 * frames;
    int j = 0;
    for (; j + kLane <= values; j += kLane) {
        float acc[kLane];
        for (int e = 0; e < kLane; ++e) acc[e] = s[0][j + e] * g[0][e];
        for (int v = 1; v < N; ++v)
            for (int e = 0; e < kLane; ++e) acc[e] += s[v][j + e] * g[v][e];
        for (int e = 0; e < kLane; ++e) dst[j + e] += acc[e];
    }
    for (; j < values; ++j) {
        float acc = s[0][j] * g[0][j & 1];
        for (int v = 1; v < N; ++v) acc += s[v][j] * g[v][j & 1];
        dst[j] += acc;
    }
}

}  // namespace

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void MixVoices(const MixInput* inputs, int count, int frames, float* dst) {
    switch (count) {
        case 1: MixSome<1>(inputs, frames, dst); break;
        case 2: MixSome<2>(inputs, frames, dst); break;
        case 3: MixSome<3>(inputs, frames, dst); break;
        default: MixSome<kMixBatch>(inputs, frames, dst); break;
    }
}

}  // namespace engine::audio_detail
