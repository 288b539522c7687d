#pragma once
// A ring of values addressed by absolute position: the values written so far are numbered from
// 0 on, and the ring holds the newest Capacity() of them. A read names the absolute position of
// its first value and fails, copying nothing, unless the whole range is still held.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class CircularBuffer {
public:
    // Allocates; the ring then holds nothing and its next value is number 0.
    void Allocate(int capacity) {
        bufSize_ = std::max(capacity, 1);
        buffer_.assign(static_cast<std::size_t>(bufSize_), T{});
        begBufOffset_ = 0;
        availBuf_ = 0;
        startPos_ = 0;
    }

    int Capacity() const { return bufSize_; }
    // Absolute position of the oldest value held, and how many are held.
    std::int64_t StartPosition() const { return startPos_; }
    int Available() const { return availBuf_; }

    // Appends min(count, capacity) values after the newest; when the ring is full the oldest
    // are overwritten. Returns the number written.
    int WriteBuffer(const T* values, int count) {
        const int n = std::clamp(count, 0, bufSize_);
        for (int k = 0; k < n; ++k) {
            int at = begBufOffset_ + availBuf_;
            if (at >= bufSize_) at -= bufSize_;
            buffer_[static_cast<std::size_t>(at)] = values[k];
            if (availBuf_ < bufSize_) {
                ++availBuf_;
            } else {
                begBufOffset_ = begBufOffset_ + 1 == bufSize_ ? 0 : begBufOffset_ + 1;
                ++startPos_;
            }
        }
        return n;
    }

    // Copies the values of positions startRead .. startRead + readCount - 1 into out[0 ..].
    bool ReadBuffer(T* out, std::int64_t startRead, int readCount) const {
        if (readCount < 0 || startRead < startPos_ || startRead + readCount > startPos_ + availBuf_) return false;
        int at = begBufOffset_ + static_cast<int>(startRead - startPos_);
        if (at >= bufSize_) at -= bufSize_;
        const int first = std::min(readCount, bufSize_ - at);
        std::copy_n(buffer_.begin() + at, first, out);
        std::copy_n(buffer_.begin(), readCount - first, out + first);
        return true;
    }

private:
    int bufSize_ = 0;
    int begBufOffset_ = 0;  // array index of the oldest value
    int availBuf_ = 0;
    std::int64_t startPos_ = 0;
    std::vector<T> buffer_;
};

}  // namespace engine
