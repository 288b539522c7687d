#include "engine/audio/MixCapture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <span>

#include "engine/audio/AudioEngine.h"

namespace engine {

// A single-writer single-reader ring of float values written in whole buffers.
struct MixCapture::Ring {
    explicit Ring(std::size_t minValues) {
        std::size_t size = 1024;
        while (size < minValues) size *= 2;
        data.assign(size, 0.0f);
        mask = size - 1;
    }

    // Audio thread. A buffer that does not fit whole is dropped whole: so every frame lost
    // since the last read lies after everything the ring holds (the tail cannot move again
    // before the reader frees room), which is where the reader puts its silence.
    void Write(std::span<const float> values, int channels) {
        if (!enabled.load(std::memory_order_acquire)) return;
        const std::size_t tail = this->tail.load(std::memory_order_relaxed);
        const std::size_t free = data.size() - (tail - head.load(std::memory_order_acquire));
        const std::size_t n = values.size();
        if (n > free) {
            lost.fetch_add(static_cast<std::int64_t>(n / static_cast<std::size_t>(channels)), std::memory_order_release);
            return;
        }
        for (std::size_t k = 0; k < n; ++k) data[(tail + k) & mask] = values[k];
        this->tail.store(tail + n, std::memory_order_release);
    }

    // Main thread.
    std::size_t Read(std::vector<float>& out) {
        const std::size_t head = this->head.load(std::memory_order_relaxed);
        const std::size_t tail = this->tail.load(std::memory_order_acquire);
        // At most two runs: up to the end of the ring, then from its start.
        const std::size_t from = head & mask;
        const std::size_t first = std::min(tail - head, data.size() - from);
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(from),
                   data.begin() + static_cast<std::ptrdiff_t>(from + first));
        out.insert(out.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(tail - head - first));
        this->head.store(tail, std::memory_order_release);
        return tail - head;
    }

    // Main thread: frames lost since the last call. Read after the values: a loss counted here
    // happened while the ring was full, so it follows the values just read.
    std::int64_t TakeLost() {
        const std::int64_t now = lost.load(std::memory_order_acquire);
        const std::int64_t fresh = now - reported;
        reported = now;
        return fresh;
    }
    std::int64_t reported = 0;  // main thread only

    std::vector<float> data;
    std::size_t mask = 0;
    std::atomic<std::size_t> head{0};
    std::atomic<std::size_t> tail{0};
    std::atomic<std::int64_t> lost{0};
    std::atomic<bool> enabled{false};
};

MixCapture::MixCapture(AudioEngine& engine, double ringSeconds) : engine_(engine) {
    const double seconds = std::isfinite(ringSeconds) ? std::clamp(ringSeconds, 0.1, 600.0) : 4.0;
    ring_ = std::make_shared<Ring>(
        static_cast<std::size_t>(seconds * engine.OutputRate()) * static_cast<std::size_t>(engine.Channels()));
}

MixCapture::~MixCapture() { Stop(); }

void MixCapture::Start() {
    if (hook_) return;
    ring_->enabled.store(true, std::memory_order_release);
    // The hook holds the ring, so the ring outlives every call the audio thread may still make.
    hook_ = engine_.AddMixHook([ring = ring_](std::span<const float> mix, int channels) { ring->Write(mix, channels); });
}

void MixCapture::Stop() {
    if (!hook_) return;
    ring_->enabled.store(false, std::memory_order_release);
    engine_.RemoveMixHook(hook_);
    hook_ = 0;
}

std::size_t MixCapture::Drain(std::vector<float>& out) { return ring_->Read(out); }

std::size_t MixCapture::Drain(std::vector<float>& out, std::int64_t& lostAfter) {
    const std::size_t n = ring_->Read(out);
    lostAfter = ring_->TakeLost();
    return n;
}

std::int64_t MixCapture::LostFrames() const { return ring_->lost.load(std::memory_order_relaxed); }

int MixCapture::Channels() const { return engine_.Channels(); }

}  // namespace engine
