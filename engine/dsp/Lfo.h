#pragma once
// A low-frequency oscillator giving a sine and a cosine each sample by turning a unit vector
// (multiplies and adds instead of a call to sin). The samples come in groups of kGroup: each is
// the group's anchor turned by a precomputed multiple of the step, so the samples of a group do
// not wait on one another (a whole group fills a few vector lanes) and only the anchor carries
// on from group to group. The groups are counted from the start, not from the caller's blocks,
// so the sound does not depend on the block size. Its phase carries on when the rate changes,
// so a rate change never makes the modulation jump. Rounding makes the anchor's length drift a
// little each turn; it is put back every 4096 samples (a fixed count, for the same reason).

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/dsp/Levels.h"

namespace engine {

class QuadratureLfo {
public:
    static constexpr int kGroup = 16;

    QuadratureLfo() { cosTurn_.fill(1.0f); }

    void SetRate(float hz, double sampleRate) {
        const double step = static_cast<double>(kTwoPi) * hz / sampleRate;
        if (step == step_) return;
        step_ = step;
        for (int k = 0; k <= kGroup; ++k) {
            cosTurn_[static_cast<std::size_t>(k)] = static_cast<float>(std::cos(step * k));
            sinTurn_[static_cast<std::size_t>(k)] = static_cast<float>(std::sin(step * k));
        }
        // The rest of this group turns from where the oscillator stands now, at the new rate.
        if (at_ == anchorAt_) return;
        anchorCos_ = cos_;
        anchorSin_ = sin_;
        anchorAt_ = at_;
    }
    void Step() {
        ++at_;
        const auto k = static_cast<std::size_t>(at_ - anchorAt_);
        cos_ = anchorCos_ * cosTurn_[k] - anchorSin_ * sinTurn_[k];
        sin_ = anchorSin_ * cosTurn_[k] + anchorCos_ * sinTurn_[k];
        if (at_ == kGroup) NextGroup();
    }
    // The sines and cosines of the next n samples, as n calls of Step and Sin/Cos give them.
    // Inline so that a caller built for wider vectors gets this loop built the same way.
    void Fill(float* sin, float* cos, int n) {
        // Local copies of the turns, which the compiler can see the output does not overlap.
        const std::array<float, kGroup + 1> turnCos = cosTurn_;
        const std::array<float, kGroup + 1> turnSin = sinTurn_;
        // Samples [i, i + count) of the current group.
        auto run = [&](int i, int count) {
            const auto from = static_cast<std::size_t>(at_ - anchorAt_ + 1);
            const float ac = anchorCos_;
            const float as = anchorSin_;
            for (int k = 0; k < count; ++k) {
                const std::size_t t = from + static_cast<std::size_t>(k);
                cos[i + k] = ac * turnCos[t] - as * turnSin[t];
                sin[i + k] = as * turnCos[t] + ac * turnSin[t];
            }
            at_ += count;
            cos_ = cos[i + count - 1];
            sin_ = sin[i + count - 1];
            if (at_ == kGroup) NextGroup();
        };
        int i = 0;
        if (at_ != 0 && n > 0) {
            const int count = std::min(n, kGroup - at_);
            run(i, count);
            i += count;
        }
        for (; n - i >= kGroup; i += kGroup) {
            // A whole group from its start: a fixed count, from the anchor alone. Kept a loop:
            // unrolled, the compiler would turn the samples one by one instead of a vector at a time.
            const float ac = anchorCos_;
            const float as = anchorSin_;
#pragma GCC unroll 1
            for (int k = 0; k < kGroup; ++k) {
                const auto t = static_cast<std::size_t>(k + 1);
                cos[i + k] = ac * turnCos[t] - as * turnSin[t];
                sin[i + k] = as * turnCos[t] + ac * turnSin[t];
            }
            cos_ = cos[i + kGroup - 1];
            sin_ = sin[i + kGroup - 1];
            NextGroup();
        }
        if (i < n) run(i, n - i);
    }
    float Sin() const { return sin_; }
    float Cos() const { return cos_; }
    void Restart() {
        cos_ = anchorCos_ = 1.0f;
        sin_ = anchorSin_ = 0.0f;
        at_ = anchorAt_ = 0;
        groups_ = 0;
    }

private:
    void NextGroup() {
        anchorCos_ = cos_;
        anchorSin_ = sin_;
        at_ = anchorAt_ = 0;
        if (++groups_ == 4096 / kGroup) {
            groups_ = 0;
            const float length = std::sqrt(anchorCos_ * anchorCos_ + anchorSin_ * anchorSin_);
            anchorCos_ /= length;
            anchorSin_ /= length;
        }
    }

    float cos_ = 1.0f;
    float sin_ = 0.0f;
    float anchorCos_ = 1.0f;
    float anchorSin_ = 0.0f;
    int at_ = 0;        // samples into the group
    int anchorAt_ = 0;  // where in the group the anchor stands (0 unless the rate changed)
    int groups_ = 0;
    double step_ = 0.0;
    std::array<float, kGroup + 1> cosTurn_;
    std::array<float, kGroup + 1> sinTurn_{};  // turns by 0 .. kGroup steps
};

}  // namespace engine
