#pragma once
// A value that moves in a straight line to its target over a fixed number of samples. Gains,
// cutoffs and delay times go through one so that a parameter jump never clicks; once it has
// arrived it holds the target exactly, so a unit can tell that it has reached a neutral value.

#include <algorithm>

namespace engine {

// How long a parameter change takes to arrive: short enough to feel immediate, long enough
// that a jump in gain or cutoff is heard as a quick move and not as a click.
inline constexpr double kRampSeconds = 0.02;

class Ramp {
public:
    // The time a change takes, in samples (at least one).
    void SetLength(int samples) { length_ = std::max(1, samples); }

    // Lands on `value` at once (a fresh start, where there is nothing to click against).
    void Jump(float value) {
        value_ = target_ = value;
        remaining_ = 0;
    }

    // Starts a new ramp from wherever the value is now.
    void SetTarget(float target) {
        if (target == target_) return;
        target_ = target;
        remaining_ = length_;
        step_ = (target_ - value_) / static_cast<float>(length_);
    }

    // The value for the next sample.
    float Next() {
        if (remaining_ > 0) {
            value_ += step_;
            if (--remaining_ == 0) value_ = target_;
        }
        return value_;
    }

    // The values for the next n samples, as n calls of Next give them (a settled ramp
    // without a call per sample).
    void Fill(float* to, int n) {
        if (remaining_ == 0) {
            std::fill_n(to, n, value_);
            return;
        }
        for (int i = 0; i < n; ++i) to[i] = Next();
    }

    // Moves `samples` samples on at once (for values updated at a lower rate than the audio).
    float Advance(int samples) {
        if (remaining_ > 0) {
            if (samples >= remaining_) {
                value_ = target_;
                remaining_ = 0;
            } else {
                value_ += step_ * static_cast<float>(samples);
                remaining_ -= samples;
            }
        }
        return value_;
    }

    float Value() const { return value_; }
    bool Settled() const { return remaining_ == 0; }
    // Settled on exactly `value`.
    bool At(float value) const { return remaining_ == 0 && value_ == value; }

private:
    float value_ = 0;
    float target_ = 0;
    float step_ = 0;
    int remaining_ = 0;
    int length_ = 1;
};

}  // namespace engine
