/*
 * Generates and shapes sound one sample at a time, then builds whole-buffer effects from the same
 * parts. Oscillators, filters and delay lines carry state from call to call, so each signal needs
 * its own object and one call per sample. The buffer effects create fresh objects, start from
 * silence and work in place, except Resample, which returns a new buffer. Echo and Room lengthen
 * the buffer first so that their tails have somewhere to ring.
 */
#include "tools/samplegen/Dsp.h"

#include <algorithm>

namespace samplegen {
namespace {

// Correction around a jump of a sawtooth-like wave at phase 0 (t is the phase, dt the step).
double Blep(double t, double dt) {
    // Just after the jump the correction climbs from -1 to 0, and in the step before it from 0 to
    // 1. A saw at phase 0 is -1 - (-1) = 0, the middle of its jump. A zero step matches neither
    // case, so nothing divides by it.
    if (t < dt) {
        double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

}  // namespace

std::uint64_t SeedOf(std::string_view text) {
    // FNV-1a: the same text always gives the same seed.
    std::uint64_t h = 1469598103934665603ull;
    // Reading bytes as unsigned gives the same seed whether or not plain char is signed.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Returns the phase before the step, so the first sample sits at the starting phase. The step is
// kept for Blep, and its limit of 0.5 is half the sample rate; 441 Hz steps by 0.01.
double Osc::Advance(double hz) {
    double t = phase_;
    step_ = std::clamp(hz / kRate, 0.0, 0.5);
    phase_ += step_;
    if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    return t;
}

double Osc::Tri(double hz) {
    double t = Advance(hz);
    // Starts at 0 and rises, like a sine.
    if (t < 0.25) return 4.0 * t;
    if (t < 0.75) return 2.0 - 4.0 * t;
    return 4.0 * t - 4.0;
}

double Osc::Saw(double hz) {
    double t = Advance(hz);
    return 2.0 * t - 1.0 - Blep(t, step_);
}

double Osc::Pulse(double hz, double width) {
    double t = Advance(hz);
    width = std::clamp(width, 0.02, 0.98);
    double v = t < width ? 1.0 : -1.0;
    // Phase counted from the falling edge: with width 0.25, t = 0.25 gives t2 = 0. The rising edge
    // adds its correction and the falling one subtracts it.
    double t2 = t + 1.0 - width;
    t2 -= std::floor(t2);
    return v + Blep(t, step_) - Blep(t2, step_);
}

// The tangent makes the cutoff land on hz, and the clamp keeps it short of half the rate, where
// the tangent blows up. Low, Band and High each advance the state, so take several outputs of one
// sample from a single Run.
Svf::Out Svf::Run(double x, double hz, double q) {
    double g = std::tan(kPi * std::clamp(hz, 10.0, 0.49 * kRate) / kRate);
    double k = 1.0 / std::max(q, 0.05);
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = x - ic2_;
    double v1 = a1 * ic1_ + a2 * v3;
    double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
}

double OnePole::Low(double x, double hz) {
    // The share of the gap closed per sample, between 0 and 1, so the output never overshoots; at
    // 1000 Hz it is about 0.133.
    double a = 1.0 - std::exp(-kTwoPi * std::clamp(hz, 1.0, 0.49 * kRate) / kRate);
    y_ += a * (x - y_);
    return y_;
}

double Resonator::Run(double x, double hz, double bandwidth) {
    double r = std::exp(-kPi * bandwidth / kRate);
    double b = 2.0 * r * std::cos(kTwoPi * hz / kRate);
    double c = -r * r;
    // Makes the three weights sum to 1, so a constant input settles at its own level. Bandwidth
    // must be positive for the ringing to die away.
    double a = 1.0 - b - c;
    double y = a * x + b * y1_ + c * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void DelayLine::Push(double x) {
    data_[write_] = x;
    write_ = (write_ + 1) % data_.size();
}

// A delay of 0 is the newest sample, so callers that read before they push ask for one less. In a
// ring of 10 with write_ at 2, a delay of 2.5 gives -1.5, wrapped to 8.5: halfway between slots 8
// and 9.
double DelayLine::Read(double delaySamples) const {
    double n = static_cast<double>(data_.size());
    double d = std::clamp(delaySamples, 0.0, n - 2.0);
    double pos = static_cast<double>(write_) - 1.0 - d;
    while (pos < 0) pos += n;
    size_t i0 = static_cast<size_t>(pos);
    double frac = pos - static_cast<double>(i0);
    size_t i1 = (i0 + 1) % data_.size();
    // pos counts forward in time, so i1 is the newer sample.
    return data_[i0] * (1.0 - frac) + data_[i1] * frac;
}

double Adsr::At(double t) const {
    auto held = [this](double u) {
        if (u < attack) return u / attack;
        return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
    };
    if (t < 0) return 0.0;
    if (t < releaseAt) return held(t);
    // Release fades from the level reached at that moment, so letting go halfway up the attack
    // starts from 0.5 without a jump.
    return held(releaseAt) * std::exp(-(t - releaseAt) / release);
}

double Saturate(double x, double drive) {
    if (drive <= 1e-6) return x;
    // Output stays within 1 / drive, so a drive of 4 limits it to 0.25.
    return std::tanh(x * drive) / drive;
}

// At drive 1 an input of 1 gives 1; at drive 2 it has folded back to 0.
double Fold(double x, double drive) { return std::sin(x * drive * 0.5 * kPi); }

void Scale(Buffer& b, double gain) {
    for (double& x : b) x *= gain;
}

double Peak(const Buffer& b) {
    double peak = 0.0;
    for (double x : b) peak = std::max(peak, std::abs(x));
    return peak;
}

void Normalize(Buffer& b) {
    double peak = Peak(b);
    if (peak > 0.0) Scale(b, 1.0 / peak);
}

void LowPass(Buffer& b, double hz, double q) {
    Svf f;
    for (double& x : b) x = f.Low(x, hz, q);
}

void HighPass(Buffer& b, double hz, double q) {
    Svf f;
    for (double& x : b) x = f.High(x, hz, q);
}

void MixInto(Buffer& into, const Buffer& from, double gain, int offset) {
    // Grows the target when needed: 50 samples at offset 80 make a buffer of 100 into 130.
    size_t need = static_cast<size_t>(std::max(0, offset)) + from.size();
    if (into.size() < need) into.resize(need, 0.0);
    for (size_t i = 0; i < from.size(); ++i) into[static_cast<size_t>(offset) + i] += gain * from[i];
}

void Crush(Buffer& b, int bits, int hold) {
    double peak = Peak(b);
    if (peak <= 0.0) return;
    // Levels are relative to the peak, so quiet sounds are crushed as coarsely as loud ones; 4
    // bits give 8 steps each side of zero.
    double steps = std::pow(2.0, bits - 1);
    double held = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % static_cast<size_t>(std::max(1, hold)) == 0) held = std::round(b[i] / peak * steps) / steps * peak;
        b[i] = held;
    }
    // Smooth the stair steps of the hold a little, as a converter's output filter would.
    OnePole smooth;
    double cutoff = 0.45 * kRate / std::max(1, hold);
    for (double& x : b) x = smooth.Low(x, cutoff);
}

void Echo(Buffer& b, double seconds, double feedback, double mix, double toneHz) {
    // Repeats until the echo has dropped by 60 dB: feedback 0.5 needs 10, which at 0.25 s makes a
    // tail of 2.5 s.
    int repeats = static_cast<int>(std::ceil(std::log(0.001) / std::log(std::clamp(feedback, 0.05, 0.95))));
    double tail = std::min(3.0, repeats * seconds);
    b.resize(b.size() + static_cast<size_t>(Frames(tail)), 0.0);
    DelayLine line(Frames(seconds) + 4);
    OnePole tone;
    double delay = seconds * kRate;
    for (double& x : b) {
        double echoed = line.Read(delay - 1.0);
        // The filter sits inside the loop, so later repeats get duller. Push comes before x is
        // changed, which keeps the mixed echo out of the line.
        line.Push(x + tone.Low(echoed, toneHz) * feedback);
        x += mix * echoed;
    }
}

void Room(Buffer& b, double size, double damping, double mix) {
    b.resize(b.size() + static_cast<size_t>(Frames(0.2 + 2.0 * size)), 0.0);
    const int combLengths[4] = {1031, 1153, 1277, 1399};
    const int allpassLengths[2] = {347, 113};
    // Size and damping are meant to run from 0 to 1: the scale then stays at most 1, so the delays
    // fit their lines, and feedback at most 0.96, so the tail dies out.
    double scale = 0.35 + 0.65 * size;
    double feedback = 0.72 + 0.24 * size;
    struct Comb {
        DelayLine line;
        OnePole damp;
        double delay;
    };
    std::vector<Comb> combs;
    for (int n : combLengths) combs.push_back({DelayLine(n + 4), OnePole(), n * scale});
    std::vector<DelayLine> allpasses;
    for (int n : allpassLengths) allpasses.emplace_back(n + 4);
    double dampHz = 12000.0 - 10000.0 * damping;
    for (double& x : b) {
        double wet = 0.0;
        for (Comb& c : combs) {
            double y = c.line.Read(c.delay - 1.0);
            c.line.Push(x + feedback * c.damp.Low(y, dampHz));
            wet += y;
        }
        wet *= 0.25;
        for (size_t i = 0; i < allpasses.size(); ++i) {
            double d = allpassLengths[i] * scale;
            double delayed = allpasses[i].Read(d - 1.0);
            // An allpass blurs the combs' echoes without colouring them, provided both 0.5 factors
            // stay equal.
            double v = wet + 0.5 * delayed;
            allpasses[i].Push(v);
            wet = delayed - 0.5 * v;
        }
        x += mix * wet;
    }
}

void Reverse(Buffer& b) { std::reverse(b.begin(), b.end()); }

Buffer Resample(const Buffer& b, double rate) {
    if (b.empty() || rate <= 0.0) return b;
    // Keeps the last read position inside the input: 5 samples at rate 2 give 3, read at 0, 2 and
    // 4.
    size_t n = static_cast<size_t>(static_cast<double>(b.size() - 1) / rate) + 1;
    Buffer out(n);
    for (size_t i = 0; i < n; ++i) {
        double pos = static_cast<double>(i) * rate;
        size_t i0 = static_cast<size_t>(pos);
        size_t i1 = std::min(i0 + 1, b.size() - 1);
        double frac = pos - static_cast<double>(i0);
        out[i] = b[i0] * (1.0 - frac) + b[i1] * frac;
    }
    return out;
}

}  // namespace samplegen
