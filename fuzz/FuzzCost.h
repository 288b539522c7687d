#pragma once
// What one input cost the app: the processor time of this thread and the most heap held at once
// beyond what was held when it began, counted through the sanitizer's allocation hooks. Targets
// that reach the app's cost check both against what the app kept (its patterns, its rows), so
// that an input whose cost grows with what it claims rather than with what is kept is caught.

#include <atomic>
#include <cstddef>
#include <ctime>

#include <sanitizer/allocator_interface.h>

namespace fuzz {

namespace cost_detail {

inline std::atomic<long long> heapNow{0};
inline std::atomic<long long> heapPeak{0};

inline void OnMalloc(const volatile void*, std::size_t size) {
    const long long now = heapNow.fetch_add(static_cast<long long>(size), std::memory_order_relaxed) +
                          static_cast<long long>(size);
    long long peak = heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

inline void OnFree(const volatile void* p) {
    if (!p) return;
    // Called before the block is released, so its size is still known.
    const auto size = __sanitizer_get_allocated_size(const_cast<const void*>(p));
    heapNow.fetch_sub(static_cast<long long>(size), std::memory_order_relaxed);
}

inline double ThreadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace cost_detail

class Cost {
public:
    Cost() {
        static const bool installed = [] {
            __sanitizer_install_malloc_and_free_hooks(cost_detail::OnMalloc, cost_detail::OnFree);
            return true;
        }();
        (void)installed;
        start_ = cost_detail::heapNow.load();
        cost_detail::heapPeak.store(start_);
        cpu_ = cost_detail::ThreadSeconds();
    }
    double Seconds() const { return cost_detail::ThreadSeconds() - cpu_; }
    // The most heap held at once since the start beyond what was held then.
    long long PeakBytes() const { return cost_detail::heapPeak.load() - start_; }

private:
    long long start_ = 0;
    double cpu_ = 0;
};

}  // namespace fuzz
