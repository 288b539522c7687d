#pragma once
// Small array helpers of the pitch tracker's kind: clearing, filling and copying ranges of
// sample arrays. Ranges that reach past an array are cut to it; nothing is written outside.

#include <algorithm>
#include <cstddef>
#include <span>

namespace engine::extensions {

inline void Clear(std::span<float> values) { std::fill(values.begin(), values.end(), 0.0f); }
inline void Clear(std::span<double> values) { std::fill(values.begin(), values.end(), 0.0); }
// Values start .. start + count - 1.
inline void Clear(std::span<float> values, std::size_t start, std::size_t count) {
    if (start >= values.size()) return;
    Clear(values.subspan(start, std::min(count, values.size() - start)));
}
inline void Fill(std::span<double> values, double value) { std::fill(values.begin(), values.end(), value); }

// Copies `length` values from `from` at fromStart to `to` at toStart, as far as both arrays
// reach; `from` and `to` may be the same array with overlapping ranges. Returns the count copied.
template <class T>
std::size_t Copy(std::span<const T> from, std::span<T> to, std::size_t fromStart, std::size_t toStart,
                 std::size_t length) {
    if (fromStart >= from.size() || toStart >= to.size()) return 0;
    const std::size_t n = std::min({length, from.size() - fromStart, to.size() - toStart});
    // std::copy_n would misread an overlap that runs forward; memmove's rule holds for both.
    const T* src = from.data() + fromStart;
    T* dst = to.data() + toStart;
    if (dst <= src) std::copy(src, src + n, dst);
    else std::copy_backward(src, src + n, dst + n);
    return n;
}

}  // namespace engine::extensions
