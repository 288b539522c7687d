#include "engine/audio/detail/MixKernel.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define QS_MIX_AVX2 1
#else
#define QS_MIX_AVX2 0
#endif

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

[[gnu::always_inline]] inline void MixAny(const MixInput* inputs, int count, int frames, float* dst) {
    switch (count) {
        case 1: MixSome<1>(inputs, frames, dst); break;
        case 2: MixSome<2>(inputs, frames, dst); break;
        case 3: MixSome<3>(inputs, frames, dst); break;
        default: MixSome<kMixBatch>(inputs, frames, dst); break;
    }
}

void MixVoicesBaseline(const MixInput* inputs, int count, int frames, float* dst) {
    MixAny(inputs, count, frames, dst);
}

#if QS_MIX_AVX2
// The same loop compiled for AVX2. Chosen by a plain check at first use rather than by an ifunc
// resolver, which runs before the sanitizers' runtimes are up.
[[gnu::target("avx2")]] void MixVoicesAvx2(const MixInput* inputs, int count, int frames, float* dst) {
    MixAny(inputs, count, frames, dst);
}
#endif

using MixFunction = void (*)(const MixInput*, int, int, float*);

MixFunction Choose() {
#if QS_MIX_AVX2
    if (__builtin_cpu_supports("avx2")) return &MixVoicesAvx2;
#endif
    return &MixVoicesBaseline;
}

}  // namespace

void MixVoices(const MixInput* inputs, int count, int frames, float* dst) {
    static const MixFunction chosen = Choose();
    chosen(inputs, count, frames, dst);
}

bool MixVoicesVariants(const MixInput* inputs, int count, int frames, float* baseline, float* avx2) {
    MixVoicesBaseline(inputs, count, frames, baseline);
#if QS_MIX_AVX2
    if (__builtin_cpu_supports("avx2")) {
        MixVoicesAvx2(inputs, count, frames, avx2);
        return true;
    }
#endif
    (void)avx2;
    return false;
}

}  // namespace engine::audio_detail
