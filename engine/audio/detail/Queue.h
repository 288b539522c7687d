#pragma once
// A bounded single-producer single-consumer ring: one thread pushes, one other thread pops,
// neither waits nor allocates after construction.

#include <atomic>
#include <cstddef>
#include <vector>

namespace engine::audio_detail {

template <class T>
class SpscQueue {
public:
    // Capacity is rounded up to a power of two.
    explicit SpscQueue(std::size_t capacity) {
        std::size_t size = 2;
        while (size < capacity) size *= 2;
        items_.resize(size);
        mask_ = size - 1;
    }

    // Producer. False when full.
    bool Push(const T& item) {
        std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) > mask_) return false;
        items_[tail & mask_] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer. False when empty.
    bool Pop(T& item) {
        std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        item = items_[head & mask_];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    std::size_t Capacity() const { return mask_ + 1; }

private:
    std::vector<T> items_;
    std::size_t mask_ = 0;
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace engine::audio_detail
