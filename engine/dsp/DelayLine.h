#pragma once
// A circular delay line, and settings (delays, sets of taps) that change by crossfading.

#include <algorithm>
#include <vector>

namespace engine {

class DelayLine {
public:
    // Room for delays up to `maxDelay` samples (allocates; call from Prepare only).
    void Allocate(int maxDelay);
    void Clear();

    // The sample written `delay` writes ago (1 is the latest), 1 <= delay <= maxDelay.
    float Read(int delay) const { return buffer_[static_cast<unsigned>(write_ - delay) & mask_]; }
    // Linear interpolation between whole delays, 1 <= delay <= maxDelay - 1.
    float ReadFraction(float delay) const {
        int whole = static_cast<int>(delay);
        float frac = delay - static_cast<float>(whole);
        float a = Read(whole);
        return a + (Read(whole + 1) - a) * frac;
    }
    void Write(float v) {
        buffer_[write_ & mask_] = v;
        ++write_;
    }

    // Block forms for loops that work a block at a time. ReadBlock gives into out[0, n) what
    // Read(delay) gives now and after each of the next n - 1 writes; unless those writes are
    // made first (WriteBlock), that needs n <= delay. Visit hands the same samples to
    // f(samples, offset, count) as at most two straight runs, without copying.
    template <class F>
    void Visit(int delay, int n, F&& f) const {
        const unsigned pos = (write_ - static_cast<unsigned>(delay)) & mask_;
        const int first = static_cast<int>(std::min<unsigned>(static_cast<unsigned>(n), mask_ + 1 - pos));
        f(buffer_.data() + pos, 0, first);
        if (first < n) f(buffer_.data(), first, n - first);
    }
    // What Read(delay) will give after `ahead` more writes, for a loop that reads a block's
    // taps before it writes the block (delay > ahead: the sample is there already).
    float ReadAhead(int delay, int ahead) const {
        return buffer_[(write_ + static_cast<unsigned>(ahead) - static_cast<unsigned>(delay)) & mask_];
    }

    // The samples Visit(delay, n) would hand over, when they lie in one straight run (else null).
    const float* Straight(int delay, int n) const {
        const unsigned pos = (write_ - static_cast<unsigned>(delay)) & mask_;
        return static_cast<unsigned>(n) <= mask_ + 1 - pos ? buffer_.data() + pos : nullptr;
    }
    void ReadBlock(int delay, float* out, int n) const {
        Visit(delay, n, [out](const float* from, int offset, int count) {
            for (int i = 0; i < count; ++i) out[offset + i] = from[i];
        });
    }
    // Where the next n writes go, when they lie in one straight run (else null), for a loop
    // that writes them in place; Advance(n) then counts them as written.
    float* StraightWrite(int n) {
        const unsigned pos = write_ & mask_;
        return static_cast<unsigned>(n) <= mask_ + 1 - pos ? buffer_.data() + pos : nullptr;
    }
    void Advance(int n) { write_ += static_cast<unsigned>(n); }
    void WriteBlock(const float* in, int n) {
        const unsigned pos = write_ & mask_;
        const int first = static_cast<int>(std::min<unsigned>(static_cast<unsigned>(n), mask_ + 1 - pos));
        float* to = buffer_.data() + pos;
        for (int i = 0; i < first; ++i) to[i] = in[i];
        for (int i = first; i < n; ++i) buffer_[static_cast<std::size_t>(i - first)] = in[i];
        write_ += static_cast<unsigned>(n);
    }

private:
    std::vector<float> buffer_;
    unsigned mask_ = 0;
    unsigned write_ = 0;
};

// A setting that moves from one value to the next by crossfading: for `int` a delay in whole
// samples, for a struct a set of taps. Gliding a delay instead would bend the pitch of
// everything in the line (a tape-speed effect), and jumping would click. A change asked for
// during a fade starts when that fade ends. Several lines (one per channel) share one fade.
template <class T>
class Crossfade {
public:
    void SetLength(int samples) { length_ = samples < 1 ? 1 : samples; }
    void Jump(const T& value) {
        from_ = to_ = target_ = value;
        progress_ = 0;
        mix_ = 0.0f;
        pending_ = false;
    }
    void SetTarget(const T& value) {
        if (value == target_) return;
        target_ = value;
        pending_ = true;
    }

    // Moves one sample on; From, To and Mix then describe this sample.
    void Step() {
        if (progress_ == 0) {
            if (!pending_) return;
            pending_ = false;
            if (target_ == from_) return;
            to_ = target_;
        }
        if (++progress_ >= length_) {
            from_ = to_;
            progress_ = 0;
            mix_ = 0.0f;
            pending_ = !(target_ == from_);
            return;
        }
        mix_ = static_cast<float>(progress_) / static_cast<float>(length_);
    }
    // No fade under way and none waiting: Step would change nothing.
    bool Settled() const { return progress_ == 0 && !pending_; }
    const T& From() const { return from_; }
    const T& To() const { return to_; }
    // The weight of To (0 when no fade is under way).
    float Mix() const { return mix_; }

private:
    T from_{};
    T to_{};
    T target_{};
    int progress_ = 0;
    int length_ = 1;
    float mix_ = 0.0f;
    bool pending_ = false;  // the target may differ from where the fade stands
};

// Reads `line` at the delay a crossfading tap gives for this sample.
inline float ReadFaded(const DelayLine& line, const Crossfade<int>& tap) {
    const float a = line.Read(tap.From());
    if (tap.Mix() == 0.0f) return a;
    return a + (line.Read(tap.To()) - a) * tap.Mix();
}

}  // namespace engine
