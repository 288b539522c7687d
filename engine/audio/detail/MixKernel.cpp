#include "engine/audio/detail/MixKernel.h"

#include "engine/audio/AudioClip.h"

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

// A 16-bit sample's value is x / 32768: the scale goes into the gain, a power of two that leaves
// every product as it would be with the sample scaled first.
inline float Scale(const MixInputOf<float>*) { return 1.0f; }
inline float Scale(const MixInputOf<std::int16_t>*) { return ClipSamples::kPcm16Scale; }

template <int N, class T>
[[gnu::always_inline]] inline void MixSome(const MixInputOf<T>* in, int frames, float* __restrict dst) {
    const T* s[N];
    float g[N][kLane];
    const float scale = Scale(in);
    for (int v = 0; v < N; ++v) {
        s[v] = in[v].samples;
        for (int e = 0; e < kLane; e += 2) {
            g[v][e] = in[v].gainL * scale;
            g[v][e + 1] = in[v].gainR * scale;
        }
    }
    const int values = 2 * frames;
    int j = 0;
    for (; j + kLane <= values; j += kLane) {
        float acc[kLane];
        for (int e = 0; e < kLane; ++e) acc[e] = static_cast<float>(s[0][j + e]) * g[0][e];
        for (int v = 1; v < N; ++v)
            for (int e = 0; e < kLane; ++e) acc[e] += static_cast<float>(s[v][j + e]) * g[v][e];
        for (int e = 0; e < kLane; ++e) dst[j + e] += acc[e];
    }
    for (; j < values; ++j) {
        float acc = static_cast<float>(s[0][j]) * g[0][j & 1];
        for (int v = 1; v < N; ++v) acc += static_cast<float>(s[v][j]) * g[v][j & 1];
        dst[j] += acc;
    }
}

template <class T>
[[gnu::always_inline]] inline void MixAny(const MixInputOf<T>* inputs, int count, int frames, float* dst) {
    switch (count) {
        case 1: MixSome<1>(inputs, frames, dst); break;
        case 2: MixSome<2>(inputs, frames, dst); break;
        case 3: MixSome<3>(inputs, frames, dst); break;
        default: MixSome<kMixBatch>(inputs, frames, dst); break;
    }
}

template <class T>
void MixVoicesBaseline(const MixInputOf<T>* inputs, int count, int frames, float* dst) {
    MixAny(inputs, count, frames, dst);
}

#if QS_MIX_AVX2
// The same loop compiled for AVX2. Chosen by a plain check at first use rather than by an ifunc
// resolver, which runs before the sanitizers' runtimes are up.
template <class T>
[[gnu::target("avx2")]] void MixVoicesAvx2(const MixInputOf<T>* inputs, int count, int frames, float* dst) {
    MixAny(inputs, count, frames, dst);
}
#endif

template <class T>
using MixFunction = void (*)(const MixInputOf<T>*, int, int, float*);

template <class T>
MixFunction<T> Choose() {
#if QS_MIX_AVX2
    if (__builtin_cpu_supports("avx2")) return &MixVoicesAvx2<T>;
#endif
    return &MixVoicesBaseline<T>;
}

template <class T>
bool Variants(const MixInputOf<T>* inputs, int count, int frames, float* baseline, float* avx2) {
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

}  // namespace

void MixVoices(const MixInput* inputs, int count, int frames, float* dst) {
    static const MixFunction<float> chosen = Choose<float>();
    chosen(inputs, count, frames, dst);
}

void MixVoices(const MixInput16* inputs, int count, int frames, float* dst) {
    static const MixFunction<std::int16_t> chosen = Choose<std::int16_t>();
    chosen(inputs, count, frames, dst);
}

bool MixVoicesVariants(const MixInput* inputs, int count, int frames, float* baseline, float* avx2) {
    return Variants(inputs, count, frames, baseline, avx2);
}

bool MixVoicesVariants(const MixInput16* inputs, int count, int frames, float* baseline, float* avx2) {
    return Variants(inputs, count, frames, baseline, avx2);
}

}  // namespace engine::audio_detail
