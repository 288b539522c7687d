#pragma once
// A low-frequency oscillator giving a sine and a cosine each sample by turning a unit vector a
// small angle (two multiplies and adds instead of a call to sin). Its phase carries on when the
// rate changes, so a rate change never makes the modulation jump. Rounding makes the vector's
// length drift a little each turn; it is put back every 4096 samples (a fixed count, so the
// sound does not depend on the block size).

#include <cmath>

#include "engine/dsp/Levels.h"

namespace engine {

class QuadratureLfo {
public:
    void SetRate(float hz, double sampleRate) {
        const double step = static_cast<double>(kTwoPi) * hz / sampleRate;
        cosStep_ = static_cast<float>(std::cos(step));
        sinStep_ = static_cast<float>(std::sin(step));
    }
    void Step() {
        const float c = cos_ * cosStep_ - sin_ * sinStep_;
        sin_ = sin_ * cosStep_ + cos_ * sinStep_;
        cos_ = c;
        if (++steps_ == 4096) {
            steps_ = 0;
            const float length = std::sqrt(cos_ * cos_ + sin_ * sin_);
            cos_ /= length;
            sin_ /= length;
        }
    }
    float Sin() const { return sin_; }
    float Cos() const { return cos_; }
    void Restart() {
        cos_ = 1.0f;
        sin_ = 0.0f;
        steps_ = 0;
    }

private:
    float cos_ = 1.0f;
    float sin_ = 0.0f;
    float cosStep_ = 1.0f;
    float sinStep_ = 0.0f;
    int steps_ = 0;
};

}  // namespace engine
