#pragma once
// Biquads side by side, one in each lane of a double vector, for loops that run several
// independent filters at once (the two sides of a stereo filter, filters in series a few
// samples apart, the pitch tracker's bands). Lane by lane the arithmetic is BiquadState::Run's,
// in the same order (a double vector operation rounds each lane as the scalar one does), so a
// sample comes out the same to the bit whichever path runs it.

#include <array>
#include <cstdint>

#include "engine/dsp/Filters.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

template <int N>
struct BiquadLaneTypes;
template <>
struct BiquadLaneTypes<2> {
    using Doubles = double __attribute__((vector_size(16)));
    using Floats = float __attribute__((vector_size(8)));
    using Bits = std::uint64_t __attribute__((vector_size(16)));
};
template <>
struct BiquadLaneTypes<4> {
    using Doubles = double __attribute__((vector_size(32)));
    using Floats = float __attribute__((vector_size(16)));
    using Bits = std::uint64_t __attribute__((vector_size(32)));
};

// N filters, one in each lane.
template <int N>
struct BiquadLanes {
    using Doubles = typename BiquadLaneTypes<N>::Doubles;
    using Floats = typename BiquadLaneTypes<N>::Floats;
    using Bits = typename BiquadLaneTypes<N>::Bits;

    Doubles b0, b1, b2, a1, a2;
    Doubles x1, x2, y1, y2;

    BiquadLanes() = default;
    BiquadLanes(const std::array<const BiquadCoefficients*, N>& k, const std::array<const BiquadState*, N>& s) {
        for (int i = 0; i < N; ++i) {
            b0[i] = k[i]->b0;
            b1[i] = k[i]->b1;
            b2[i] = k[i]->b2;
            a1[i] = k[i]->a1;
            a2[i] = k[i]->a2;
            x1[i] = s[i]->x1;
            x2[i] = s[i]->x2;
            y1[i] = s[i]->y1;
            y2[i] = s[i]->y2;
        }
    }

    void Store(const std::array<BiquadState*, N>& s) const {
        for (int i = 0; i < N; ++i) *s[i] = BiquadState{x1[i], x2[i], y1[i], y2[i]};
    }

    static bool AnyLane(const Bits& mask) {
#if defined(__SSE2__)
        if constexpr (N == 4) {
            const BiquadLaneTypes<2>::Bits half =
                __builtin_shufflevector(mask, mask, 0, 1) | __builtin_shufflevector(mask, mask, 2, 3);
            return _mm_movemask_pd(reinterpret_cast<__m128d>(half)) != 0;
        } else {
            return _mm_movemask_pd(reinterpret_cast<__m128d>(mask)) != 0;
        }
#else
        bool any = false;
        for (int i = 0; i < N; ++i) any |= mask[i] != 0;
        return any;
#endif
    }

    // Filters the lanes of `v` (one sample each) in place. (Vectors go by reference: a wide
    // one by value would not pass the same way in the plain and the wide build.)
    void Run(Doubles& v) {
        constexpr std::uint64_t kNoSign = ~(std::uint64_t{1} << 63);
        const Doubles x = v;
        Doubles y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The flush of a died-away output, lane by lane. The new output alone is tested first:
        // it is that small only in silence, so that the sound pays one comparison for it.
        const Bits small = reinterpret_cast<Doubles>(reinterpret_cast<Bits>(y) & kNoSign) < 1e-20;
        if (AnyLane(small)) {
            const Bits died = small & (reinterpret_cast<Doubles>(reinterpret_cast<Bits>(y1) & kNoSign) < 1e-20);
            y = reinterpret_cast<Doubles>(reinterpret_cast<Bits>(y) & ~died);
            y1 = reinterpret_cast<Doubles>(reinterpret_cast<Bits>(y1) & ~died);
        }
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        v = y;
    }
};

}  // namespace engine
