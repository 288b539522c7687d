#include "engine/audio/detail/MixKernel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/audio/AudioClip.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define QS_MIX_AVX2 1
#include <immintrin.h>
#else
#define QS_MIX_AVX2 0
#endif

namespace engine::audio_detail {

namespace {

// Eight values are four stereo frames: the gains repeat left, right across them, so each step is
// one AVX2 operation (two with SSE) per voice.
constexpr int kLane = 8;
static_assert(kMixBatch == 8, "MixVoices has a case for each batch size");

// A 16-bit sample's value is x / 32768: the scale goes into the gain, a power of two that leaves
// every product as it would be with the sample scaled first.
inline float Scale(const MixInputOf<float>*) { return 1.0f; }
inline float Scale(const MixInputOf<std::int16_t>*) { return ClipSamples::kPcm16Scale; }

// Each loop is built for the baseline and for AVX2, the build chosen by a plain check at first
// use rather than by an ifunc resolver, which runs before the sanitizers' runtimes are up.
#if QS_MIX_AVX2
#define QS_AVX2_BUILD [[gnu::target("avx2")]]
#else
#define QS_AVX2_BUILD
#endif

bool HaveAvx2() {
#if QS_MIX_AVX2
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// The AVX2 build where the processor has it, else the baseline.
template <class F>
F Chosen(F baseline, F avx2) {
    return HaveAvx2() ? avx2 : baseline;
}

// A block's piece of a clip is a couple of kilobytes, too short for the processor's prefetcher to
// get far ahead of before it ends, and every voice's piece starts it over. Each step asks for the
// lines a few steps ahead of where it reads, in the piece or past its end, where the next block
// starts. Further ahead gains nothing on clips that stream from memory and costs clips that sit
// in the caches. A prefetch never faults, so the address may lie beyond the clip; it is formed
// as an integer, never as a pointer past the samples.
constexpr std::uintptr_t kAheadBytes = 384;

template <class T>
[[gnu::always_inline]] inline void PrefetchAhead(const T* s, int j, std::uintptr_t bytes) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(s + j) + kAheadBytes;
    for (std::uintptr_t b = 0; b < bytes; b += 64) __builtin_prefetch(reinterpret_cast<const void*>(at + b));
}

// The baseline build: plain loops that the compiler vectorises. Each sum starts from dst and
// takes the voices one after another, so grouping them changes no rounding.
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
        constexpr int kLineValues = 64 / static_cast<int>(sizeof(T));
        if (j % kLineValues == 0)
            for (int v = 0; v < N; ++v) PrefetchAhead(s[v], j, 64);
        float acc[kLane];
        for (int e = 0; e < kLane; ++e) acc[e] = dst[j + e];
        for (int v = 0; v < N; ++v)
            for (int e = 0; e < kLane; ++e) acc[e] += static_cast<float>(s[v][j + e]) * g[v][e];
        for (int e = 0; e < kLane; ++e) dst[j + e] = acc[e];
    }
    for (; j < values; ++j) {
        float acc = dst[j];
        for (int v = 0; v < N; ++v) acc += static_cast<float>(s[v][j]) * g[v][j & 1];
        dst[j] = acc;
    }
}

template <class T>
void MixVoicesBaseline(const MixInputOf<T>* inputs, int count, int frames, float* dst) {
    switch (count) {
        case 1: MixSome<1>(inputs, frames, dst); break;
        case 2: MixSome<2>(inputs, frames, dst); break;
        case 3: MixSome<3>(inputs, frames, dst); break;
        case 4: MixSome<4>(inputs, frames, dst); break;
        case 5: MixSome<5>(inputs, frames, dst); break;
        case 6: MixSome<6>(inputs, frames, dst); break;
        case 7: MixSome<7>(inputs, frames, dst); break;
        default: MixSome<kMixBatch>(inputs, frames, dst); break;
    }
}

#if QS_MIX_AVX2
// Eight values of a voice as floats: 16-bit samples are widened and converted as they load (the
// scale is in the gain).
QS_AVX2_BUILD inline __m256 Load8(const float* p) { return _mm256_loadu_ps(p); }
QS_AVX2_BUILD inline __m256 Load8(const std::int16_t* p) {
    return _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}

// Four vectors of dst a step, every voice's gains held in a register. Each vector's sum is a chain
// of one addition per voice; four chains side by side keep the adders busy while each waits.
template <int N, class T>
QS_AVX2_BUILD [[gnu::always_inline]] inline void MixSomeAvx2(const MixInputOf<T>* in, int frames, float* dst) {
    const T* s[N];
    __m256 g[N];
    float gl[N], gr[N];
    const float scale = Scale(in);
    for (int v = 0; v < N; ++v) {
        s[v] = in[v].samples;
        gl[v] = in[v].gainL * scale;
        gr[v] = in[v].gainR * scale;
        g[v] = _mm256_setr_ps(gl[v], gr[v], gl[v], gr[v], gl[v], gr[v], gl[v], gr[v]);
    }
    const int values = 2 * frames;
    constexpr int kSteps = 4;
    int j = 0;
    for (; j + kSteps * kLane <= values; j += kSteps * kLane) {
        for (int v = 0; v < N; ++v) PrefetchAhead(s[v], j, kSteps * kLane * sizeof(T));
        __m256 a[kSteps];
        for (int k = 0; k < kSteps; ++k) a[k] = _mm256_loadu_ps(dst + j + k * kLane);
        for (int v = 0; v < N; ++v)
            for (int k = 0; k < kSteps; ++k)
                a[k] = _mm256_add_ps(a[k], _mm256_mul_ps(Load8(s[v] + j + k * kLane), g[v]));
        for (int k = 0; k < kSteps; ++k) _mm256_storeu_ps(dst + j + k * kLane, a[k]);
    }
    for (; j + kLane <= values; j += kLane) {
        __m256 a = _mm256_loadu_ps(dst + j);
        for (int v = 0; v < N; ++v) a = _mm256_add_ps(a, _mm256_mul_ps(Load8(s[v] + j), g[v]));
        _mm256_storeu_ps(dst + j, a);
    }
    for (; j < values; ++j) {
        float acc = dst[j];
        for (int v = 0; v < N; ++v) acc += static_cast<float>(s[v][j]) * ((j & 1) ? gr[v] : gl[v]);
        dst[j] = acc;
    }
}

template <class T>
QS_AVX2_BUILD void MixVoicesAvx2(const MixInputOf<T>* inputs, int count, int frames, float* dst) {
    switch (count) {
        case 1: MixSomeAvx2<1>(inputs, frames, dst); break;
        case 2: MixSomeAvx2<2>(inputs, frames, dst); break;
        case 3: MixSomeAvx2<3>(inputs, frames, dst); break;
        case 4: MixSomeAvx2<4>(inputs, frames, dst); break;
        case 5: MixSomeAvx2<5>(inputs, frames, dst); break;
        case 6: MixSomeAvx2<6>(inputs, frames, dst); break;
        case 7: MixSomeAvx2<7>(inputs, frames, dst); break;
        default: MixSomeAvx2<kMixBatch>(inputs, frames, dst); break;
    }
}
#else
template <class T>
void MixVoicesAvx2(const MixInputOf<T>* inputs, int count, int frames, float* dst) {
    MixVoicesBaseline(inputs, count, frames, dst);
}
#endif

template <class T>
bool Variants(const MixInputOf<T>* inputs, int count, int frames, float* baseline, float* avx2) {
    MixVoicesBaseline(inputs, count, frames, baseline);
    if (!HaveAvx2()) return false;
    MixVoicesAvx2(inputs, count, frames, avx2);
    return true;
}

template <class T>
void CubicStereoBaseline(const T* s, double& pos, double step, int count, float* out) {
    for (int k = 0; k < count; ++k) {
        const auto i = static_cast<std::int64_t>(pos);
        const CubicWeights w = WeightsAt(static_cast<float>(pos - static_cast<double>(i)));
        const T* b = s + (i - 1) * 2;
        const auto at = [b](int j) { return ClipSamples::AsFloat(b[j]); };
        out[2 * k] = Weigh(w, at(0), at(2), at(4), at(6));
        out[2 * k + 1] = Weigh(w, at(1), at(3), at(5), at(7));
        pos += step;
    }
}

#if QS_MIX_AVX2
// A stereo window of four frames is eight consecutive floats: one load, one multiply by the
// weights (each repeated for left and right), and two rounds of pairwise sums that add in the
// order Weigh does. The positions are stepped first, one after another as the baseline steps
// them, and the weights worked out for a chunk at a time. 16-bit windows are converted and scaled
// as they are loaded, as ClipSamples::AsFloat does.
template <class T>
QS_AVX2_BUILD void CubicStereoAvx2(const T* s, double& pos, double step, int count, float* out) {
    constexpr int kChunk = 64;
    // Frame numbers are worked out as 32-bit integers, which every clip short of 2^31 frames fits.
    if (pos + step * count >= 2147483000.0) {
        CubicStereoBaseline(s, pos, step, count, out);
        return;
    }
    alignas(32) double at[kChunk] = {};  // whole chunks are worked out, the tail unused
    alignas(32) std::int32_t first[kChunk];
    alignas(32) float t[kChunk];
    alignas(32) float w[kChunk][4];
    const __m256i pairs = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256 scale = _mm256_set1_ps(ClipSamples::kPcm16Scale);
    for (int done = 0; done < count; done += kChunk) {
        const int n = std::min(kChunk, count - done);
        for (int k = 0; k < n; ++k) {
            at[k] = pos;
            pos += step;
        }
        for (int k = 0; k < kChunk; ++k) {
            const auto i = static_cast<std::int32_t>(at[k]);
            first[k] = i - 1;
            t[k] = static_cast<float>(at[k] - static_cast<double>(i));
        }
        for (int k = 0; k < kChunk; ++k) {
            const CubicWeights c = WeightsAt(t[k]);
            w[k][0] = c.w0;
            w[k][1] = c.w1;
            w[k][2] = c.w2;
            w[k][3] = c.w3;
        }
        float* o = out + 2 * done;
        for (int k = 0; k < n; ++k) {
            const T* window = s + static_cast<std::ptrdiff_t>(first[k]) * 2;
            __m256 y;
            if constexpr (std::is_same_v<T, float>) {
                y = _mm256_loadu_ps(window);
            } else {
                const __m128i shorts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window));
                y = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(shorts)), scale);
            }
            const __m256 weights = _mm256_permutevar8x32_ps(_mm256_castps128_ps256(_mm_load_ps(w[k])), pairs);
            const __m256 p = _mm256_mul_ps(y, weights);
            const __m128 lo = _mm256_castps256_ps128(p), hi = _mm256_extractf128_ps(p, 1);
            const __m128 near = _mm_add_ps(lo, _mm_movehl_ps(lo, lo));  // w0 y0 + w1 y1, left and right
            const __m128 far = _mm_add_ps(hi, _mm_movehl_ps(hi, hi));   // w2 y2 + w3 y3
            _mm_storel_pi(reinterpret_cast<__m64*>(o + 2 * k), _mm_add_ps(near, far));
        }
    }
}
#else
// Never chosen (HaveAvx2 is false): there so that the choice reads the same everywhere.
template <class T>
void CubicStereoAvx2(const T* s, double& pos, double step, int count, float* out) {
    CubicStereoBaseline(s, pos, step, count, out);
}
#endif

template <class T>
bool CubicVariants(const T* s, double pos, double step, int count, float* baseline, float* avx2) {
    double at = pos;
    CubicStereoBaseline(s, at, step, count, baseline);
    if (!HaveAvx2()) return false;
    at = pos;
    CubicStereoAvx2(s, at, step, count, avx2);
    return true;
}

}  // namespace

void CubicStereo(const float* s, double& pos, double step, int count, float* out) {
    static const auto chosen = Chosen(&CubicStereoBaseline<float>, &CubicStereoAvx2<float>);
    chosen(s, pos, step, count, out);
}

void CubicStereo(const std::int16_t* s, double& pos, double step, int count, float* out) {
    static const auto chosen = Chosen(&CubicStereoBaseline<std::int16_t>, &CubicStereoAvx2<std::int16_t>);
    chosen(s, pos, step, count, out);
}

bool CubicStereoVariants(const float* s, double pos, double step, int count, float* baseline, float* avx2) {
    return CubicVariants(s, pos, step, count, baseline, avx2);
}

bool CubicStereoVariants(const std::int16_t* s, double pos, double step, int count, float* baseline, float* avx2) {
    return CubicVariants(s, pos, step, count, baseline, avx2);
}

void MixVoices(const MixInput* inputs, int count, int frames, float* dst) {
    static const auto chosen = Chosen(&MixVoicesBaseline<float>, &MixVoicesAvx2<float>);
    chosen(inputs, count, frames, dst);
}

void MixVoices(const MixInput16* inputs, int count, int frames, float* dst) {
    static const auto chosen = Chosen(&MixVoicesBaseline<std::int16_t>, &MixVoicesAvx2<std::int16_t>);
    chosen(inputs, count, frames, dst);
}

namespace {

// Plain loops that the compiler vectorises.
void AddBaseline(float* dst, const float* src, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) dst[k] += src[k];
}
QS_AVX2_BUILD void AddAvx2(float* dst, const float* src, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) dst[k] += src[k];
}
template <class T>
void SpreadBaseline(const T* s, int count, float* out) {
    for (int k = 0; k < count; ++k) out[2 * k] = out[2 * k + 1] = ClipSamples::AsFloat(s[k]);
}
template <class T>
QS_AVX2_BUILD void SpreadAvx2(const T* s, int count, float* out) {
    for (int k = 0; k < count; ++k) out[2 * k] = out[2 * k + 1] = ClipSamples::AsFloat(s[k]);
}

}  // namespace

void AddInto(float* dst, const float* src, std::size_t n) {
    static const auto chosen = Chosen(&AddBaseline, &AddAvx2);
    chosen(dst, src, n);
}

void MonoToStereo(const float* s, int count, float* out) {
    static const auto chosen = Chosen(&SpreadBaseline<float>, &SpreadAvx2<float>);
    chosen(s, count, out);
}

void MonoToStereo(const std::int16_t* s, int count, float* out) {
    static const auto chosen = Chosen(&SpreadBaseline<std::int16_t>, &SpreadAvx2<std::int16_t>);
    chosen(s, count, out);
}

bool MixVoicesVariants(const MixInput* inputs, int count, int frames, float* baseline, float* avx2) {
    return Variants(inputs, count, frames, baseline, avx2);
}

bool MixVoicesVariants(const MixInput16* inputs, int count, int frames, float* baseline, float* avx2) {
    return Variants(inputs, count, frames, baseline, avx2);
}

}  // namespace engine::audio_detail
