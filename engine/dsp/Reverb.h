#pragma once
// Environmental reverb: the sound of a room in millibel levels, as games and music tools
// describe rooms. A room filter shapes what enters the room (shelves reaching roomHF at
// hfReference and roomLF at lfReference); early
// reflections are a pattern of sixteen discrete taps (eight per side) after reflectionsDelay;
// the late tail is an eight-line feedback delay network, fed through allpass diffusers, whose
// lines lose exactly enough per pass for the tail to fall 60 dB in decayTime, and whose
// high frequencies (at hfReference) fall in decayTime * decayHFRatio.
//
// Levels: dryLevel is the direct sound; room scales the whole room effect; reflections and
// reverb scale the early and late parts on top of room. -10000 mB is silence, 0 unity.

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/Filters.h"
#include "engine/dsp/ProcessorUnit.h"
#include "engine/dsp/Ramp.h"

namespace engine {

struct ReverbSettings {
    float dryLevel = 0;             // mB, -10000 .. 0
    float room = -10000;            // mB, -10000 .. 0
    float roomHF = -10000;          // mB at hfReference, -10000 .. 0
    float roomLF = -10000;          // mB at lfReference, -10000 .. 0
    float decayTime = 1;            // s, 0.1 .. 20
    float decayHFRatio = 0.5f;      // 0.1 .. 2
    float reflections = -10000;     // mB, -10000 .. 1000
    float reflectionsDelay = 0.02f; // s, 0 .. 0.3
    float reverb = -10000;          // mB, -10000 .. 2000
    float reverbDelay = 0.01f;      // s after the first reflection, 0 .. 0.1
    float hfReference = 5000;       // Hz, 20 .. 20000
    float lfReference = 250;        // Hz, 20 .. 1000
    float diffusion = 0;            // %, 0 .. 100
    float density = 100;            // %, 0 .. 100

    bool WetSilent() const { return room <= -10000.0f || (reflections <= -10000.0f && reverb <= -10000.0f); }
    bool IsNeutral() const { return dryLevel == 0.0f && WetSilent(); }
    static std::span<const ParamField<ReverbSettings>> Fields();
};

class ReverbProcessor {
public:
    static constexpr int kLines = 8;
    static constexpr int kTaps = 8;
    static constexpr int kDiffusers = 4;
    // The most samples processed as one chunk while the room stands still.
    static constexpr int kChunk = 128;

    void Prepare(double sampleRate, int maxFrames, int channels);
    void Process(const ReverbSettings& settings, float* io, int frames, int channels);
    void Reset() { fresh_ = true; }

private:
    // The early reflection taps of both sides, in samples from the start of the pre-delay.
    struct Reflections {
        std::array<std::array<int, kTaps>, 2> delay{};
        friend bool operator==(const Reflections&, const Reflections&) = default;
    };
    // The part of the settings that shapes the room (everything but the levels).
    struct Shape {
        float roomHF = 0, roomLF = 0, decayTime = 0, decayHFRatio = 0, reflectionsDelay = 0, reverbDelay = 0;
        float hfReference = 0, lfReference = 0, diffusion = 0, density = 0;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    // Each tail line's loss per pass: a gain for the low end and a high shelf that takes the
    // highs down further (or less far, for ratios above 1). Single precision is enough for a
    // shelf this far from 0 Hz; the lines are laid side by side so that the eight filters run
    // as vector operations. Direct form I (past inputs and outputs as the state) takes a jump
    // of its coefficients, at a change of room, without a thump.
    using Lines = std::array<std::array<float, kChunk>, kLines>;  // a chunk of each line
    struct Damping {
        std::array<float, kLines> b0{}, b1{}, b2{}, a1{}, a2{}, x1{}, x2{}, y1{}, y2{};
        void Set(int line, const BiquadCoefficients& k);
        void Clear();
        // One sample of every line.
        void Run(const float* in, float* out);
        // n samples of every line, calling alongside.Step(i) for each sample i: another
        // recursion given to run beside this one, so that the processor overlaps the two. Each
        // group of samples [i, i + count) is opened by alongside.Begin() and closed by
        // alongside.End(i, count), where that recursion can check the group and redo it.
        template <class Alongside>
        void Run(const std::array<const float*, kLines>& in, Lines& out, int n, Alongside alongside);
        float Filter(int l, float x, float& px1, float& px2, float& py1, float& py2) const {
            // The last output's term comes last: it is the only one that has to wait for the
            // step before, so the chain from one step to the next is one multiply and one add.
            // (The chunk form works out the inputs' terms first, in this order.)
            const float terms = b0[l] * x + b1[l] * px1 + b2[l] * px2;
            float y = terms - a2[l] * py2 - a1[l] * py1;
            // Everything that circulates in the tail passes here, so this keeps it all out of
            // the subnormal range.
            y = std::fabs(y) < 1e-20f ? 0.0f : y;
            px2 = px1;
            px1 = x;
            py2 = py1;
            py1 = y;
            return y;
        }
    };

    void ApplyShape(const Shape& shape, bool jump);
    void ClearState();
    void RunDry(float* io, int frames, int channels, int used);
    // No glide or crossfade under way: the room can be run a chunk at a time.
    bool Steady() const;
    int ChunkLength() const;
    void RunChunk(float* io, int n, int channels, int used);
    void RunSamples(float* io, int frames, int channels, int used);

    // Working space of one chunk, each stage's results for all its samples.
    struct Scratch {
        std::array<float, kChunk> dry{}, early{}, late{}, diffusion{}, feedIn{}, input{}, read{}, write{};
        std::array<std::array<float, kChunk>, 2> side{}, tail{};
        Lines damped{}, feed{};
    };
    Scratch scratch_;

    double sampleRate_ = 44100;
    int channels_ = 0;

    DelayLine preDelay_;
    Crossfade<Reflections> reflections_;
    std::array<float, kTaps> tapGain_[2]{};
    Crossfade<int> lateTap_;
    std::array<DelayLine, kDiffusers> diffusers_;
    std::array<int, kDiffusers> diffuserDelay_{};
    Ramp diffusion_;
    std::array<DelayLine, kLines> lines_;
    std::array<Ramp, kLines> lineLength_;
    Damping damping_;

    // Room filter on the way in; each shelf is left out at 0 mB. It runs as a biquad does,
    // with the last output's term added last (see Damping::Filter).
    struct RoomShelf {
        BiquadState s;
        float Run(const BiquadCoefficients& k, float x) {
            const double y = Recur(k, k.b0 * x + k.b1 * s.x1 + k.b2 * s.x2);
            s.x2 = s.x1;
            s.x1 = x;
            return static_cast<float>(y);
        }
        // The recursion on the inputs' terms worked out beforehand.
        double Recur(const BiquadCoefficients& k, double terms) {
            double y = terms - k.a2 * s.y2 - k.a1 * s.y1;
            if (std::fabs(y) < 1e-20 && std::fabs(s.y1) < 1e-20) y = s.y1 = 0;
            s.y2 = s.y1;
            s.y1 = y;
            return y;
        }
    };
    BiquadCoefficients roomHF_, roomLF_;
    RoomShelf roomHFState_, roomLFState_;
    bool useRoomHF_ = false, useRoomLF_ = false;

    // The settings the three levels' gains were worked out from (NaN at first: no gains yet).
    struct Levels {
        float dryLevel = NAN, room = NAN, reflections = NAN, reverb = NAN, decayTime = NAN, density = NAN;
        friend bool operator==(const Levels&, const Levels&) = default;
    };
    Levels levels_;
    float dryGain_ = 1, earlyGain_ = 0, lateGain_ = 0;
    Ramp dry_, early_, late_;
    Ramp feed_;  // fades the room's input in after a bypass, so its echoes start softly
    Shape shape_;
    bool fresh_ = true;
    bool wetIdle_ = true;
};

using Reverb = ProcessorUnit<ReverbSettings, ReverbProcessor>;

}  // namespace engine
