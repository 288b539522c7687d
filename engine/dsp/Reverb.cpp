#include "engine/dsp/Reverb.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "engine/dsp/Levels.h"
#include "engine/dsp/WideVectors.h"

namespace engine {

namespace {

// Tail line lengths for a large room at full density, in ms. No two share a common factor
// in samples worth hearing, so their echoes do not pile up into a pitch.
constexpr std::array<float, ReverbProcessor::kLines> kLineMs = {31.3f, 37.9f, 41.7f, 47.3f, 53.1f, 59.9f, 67.1f, 73.7f};
// Short, so that the diffusers' own delay (taken off the late delay) stays small.
constexpr std::array<float, ReverbProcessor::kDiffusers> kDiffuserMs = {1.1f, 1.7f, 2.9f, 4.3f};
constexpr float kMaxDiffusion = 0.7f;

// Early reflections, in ms after reflectionsDelay, for a large room; smaller rooms bring
// them closer together.
constexpr std::array<std::array<float, ReverbProcessor::kTaps>, 2> kTapMs = {{
    {0.0f, 3.7f, 6.1f, 9.8f, 13.3f, 17.9f, 22.6f, 28.4f},
    {1.9f, 4.8f, 7.7f, 11.2f, 15.4f, 19.8f, 25.1f, 30.6f},
}};
constexpr std::array<std::array<float, ReverbProcessor::kTaps>, 2> kTapSign = {{
    {1, -1, 1, 1, -1, 1, -1, 1},
    {1, 1, -1, 1, -1, -1, 1, -1},
}};

// Signs with which the tail is fed and read on each side. The two read patterns are
// orthogonal, so the sides come out uncorrelated, and neither is orthogonal to the feed, so
// both hear the sound as it enters.
constexpr std::array<float, ReverbProcessor::kLines> kInSign = {1, -1, 1, 1, -1, 1, -1, -1};
constexpr std::array<std::array<float, ReverbProcessor::kLines>, 2> kOutSign = {{
    {1, -1, 1, 1, -1, -1, 1, 1},
    {1, 1, 1, -1, -1, 1, -1, 1},
}};

constexpr double kMaxPreDelaySeconds = 0.3 + 0.1 + 0.035;
constexpr double kGeometryFadeSeconds = 0.05;
constexpr double kLineGlideSeconds = 0.1;
// Sets the tail's loudness at reverb 0 mB (see LateNormal).
constexpr float kLateLevel = 1.0f;

// Small rooms are short rooms: the size of the room follows the decay time, from 40 % of the
// large room at 0.17 s to all of it from about 2.2 s.
float SizeScale(float decayTime) { return std::clamp(0.35f + 0.3f * decayTime, 0.4f, 1.0f); }
// Lower density means fewer, shorter paths: a grainier tail.
float DensityScale(float density) { return 0.3f + 0.7f * density / 100.0f; }

// Shelves with their corner an octave inside the reference frequency: a second-order shelf
// has then reached nearly all of its gain at the reference, while a band two octaves away
// keeps nearly all of its level.
constexpr double kShelfQ = 0.70710678;
BiquadCoefficients HighShelf(double sampleRate, double reference, double gainDb) {
    return DesignBiquad(FilterKind::HighShelf, sampleRate, reference / 2.0, kShelfQ, gainDb);
}
BiquadCoefficients LowShelf(double sampleRate, double reference, double gainDb) {
    return DesignBiquad(FilterKind::LowShelf, sampleRate, reference * 2.0, kShelfQ, gainDb);
}

float LateNormal(const ReverbSettings& s) {
    // The tail's energy is the sum of its passes through the lines, 1 / (1 - g^2) times the
    // first for a loss g per pass; this makes the whole tail's energy the reverb level,
    // whatever its length. (The network's output taps read an eighth of its energy.)
    const double meanLineSeconds = 0.0515 * SizeScale(s.decayTime) * DensityScale(s.density);
    const double g = std::pow(10.0, -3.0 * meanLineSeconds / s.decayTime);
    return kLateLevel * static_cast<float>(std::sqrt(ReverbProcessor::kLines * (1.0 - g * g)));
}

// y = H x for the 8 x 8 Hadamard matrix (entries +-1), in three rounds of sums and differences;
// x(l) gives the l-th input.
template <class Input>
void Hadamard(Input x, float* y) {
    const float a0 = x(0) + x(1), a1 = x(0) - x(1), a2 = x(2) + x(3), a3 = x(2) - x(3);
    const float a4 = x(4) + x(5), a5 = x(4) - x(5), a6 = x(6) + x(7), a7 = x(6) - x(7);
    const float b0 = a0 + a2, b1 = a1 + a3, b2 = a0 - a2, b3 = a1 - a3;
    const float b4 = a4 + a6, b5 = a5 + a7, b6 = a4 - a6, b7 = a5 - a7;
    y[0] = b0 + b4;
    y[1] = b1 + b5;
    y[2] = b2 + b6;
    y[3] = b3 + b7;
    y[4] = b0 - b4;
    y[5] = b1 - b5;
    y[6] = b2 - b6;
    y[7] = b3 - b7;
}

// The tail's mix of the damped lines (a scaled Hadamard matrix: lossless) with the diffused
// input, into each line's feed y0..y7, and the two sides' taps of the feed.
inline void MixAndFeed(const std::array<std::array<float, ReverbProcessor::kChunk>, ReverbProcessor::kLines>& x,
                       const float* __restrict in, float* __restrict y0, float* __restrict y1, float* __restrict y2,
                       float* __restrict y3, float* __restrict y4, float* __restrict y5, float* __restrict y6,
                       float* __restrict y7, float* __restrict tail0, float* __restrict tail1, int n) {
    const float mixScale = 1.0f / std::sqrt(static_cast<float>(ReverbProcessor::kLines));
    const float* __restrict x0 = x[0].data();
    const float* __restrict x1 = x[1].data();
    const float* __restrict x2 = x[2].data();
    const float* __restrict x3 = x[3].data();
    const float* __restrict x4 = x[4].data();
    const float* __restrict x5 = x[5].data();
    const float* __restrict x6 = x[6].data();
    const float* __restrict x7 = x[7].data();
    for (int i = 0; i < n; ++i) {
        const float line[ReverbProcessor::kLines] = {x0[i], x1[i], x2[i], x3[i], x4[i], x5[i], x6[i], x7[i]};
        float mix[ReverbProcessor::kLines];
        Hadamard([&line](int l) { return line[l]; }, mix);
        float feed[ReverbProcessor::kLines];
        float t0 = 0, t1 = 0;
        for (int l = 0; l < ReverbProcessor::kLines; ++l) {
            feed[l] = mixScale * (mix[l] + kInSign[l] * in[i]);
            t0 += kOutSign[0][l] * feed[l];
            t1 += kOutSign[1][l] * feed[l];
        }
        y0[i] = feed[0];
        y1[i] = feed[1];
        y2[i] = feed[2];
        y3[i] = feed[3];
        y4[i] = feed[4];
        y5[i] = feed[5];
        y6[i] = feed[6];
        y7[i] = feed[7];
        tail0[i] = t0;
        tail1[i] = t1;
    }
}

// One allpass diffuser over m samples whose delayed samples are all at hand: `in` passes
// through it in place, and what goes into its line is left in `write`.
inline void Diffuse(float* __restrict in, const float* __restrict delayed, const float* __restrict gain,
                    float* __restrict write, int m) {
    for (int i = 0; i < m; ++i) {
        const float g = gain[i];
        const float v = in[i] + g * delayed[i];
        write[i] = std::fabs(v) < 1e-20f ? 0.0f : v;
        in[i] = delayed[i] - g * write[i];
    }
}

}  // namespace

void ReverbProcessor::Damping::Set(int line, const BiquadCoefficients& k) {
    const std::size_t l = static_cast<std::size_t>(line);
    b0[l] = static_cast<float>(k.b0);
    b1[l] = static_cast<float>(k.b1);
    b2[l] = static_cast<float>(k.b2);
    a1[l] = static_cast<float>(k.a1);
    a2[l] = static_cast<float>(k.a2);
}

void ReverbProcessor::Damping::Clear() {
    x1.fill(0.0f);
    x2.fill(0.0f);
    y1.fill(0.0f);
    y2.fill(0.0f);
}

void ReverbProcessor::Damping::Run(const float* in, float* out) {
    for (int l = 0; l < kLines; ++l) out[l] = Filter(l, in[l], x1[l], x2[l], y1[l], y2[l]);
}

namespace {

// The eight lines side by side: one lane each.
using Eight = float __attribute__((vector_size(32)));
using EightBits = int __attribute__((vector_size(32)));
using EightUnsigned = unsigned __attribute__((vector_size(32)));

// r[k][j] becomes r[j][k]: eight samples of each of the eight lines become eight steps of all
// the lines, and back.
inline void Transpose(Eight (&r)[8]) {
    Eight t[8], u[8];
    for (int k = 0; k < 8; k += 2) {
        t[k] = __builtin_shufflevector(r[k], r[k + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        t[k + 1] = __builtin_shufflevector(r[k], r[k + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }
    for (int k = 0; k < 8; k += 4) {
        u[k] = __builtin_shufflevector(t[k], t[k + 2], 0, 1, 8, 9, 4, 5, 12, 13);
        u[k + 1] = __builtin_shufflevector(t[k], t[k + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        u[k + 2] = __builtin_shufflevector(t[k + 1], t[k + 3], 0, 1, 8, 9, 4, 5, 12, 13);
        u[k + 3] = __builtin_shufflevector(t[k + 1], t[k + 3], 2, 3, 10, 11, 6, 7, 14, 15);
    }
    for (int k = 0; k < 4; ++k) {
        r[k] = __builtin_shufflevector(u[k], u[k + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        r[k + 4] = __builtin_shufflevector(u[k], u[k + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

}  // namespace

template <class Alongside>
void ReverbProcessor::Damping::Run(const std::array<const float*, kLines>& in, Lines& out, int n, Alongside alongside) {
    // The eight filters as the lanes of one vector, their state held in registers for the whole
    // chunk: each step depends on the one before, so only running the lines together makes this
    // go faster. Lane by lane the arithmetic is Filter's. Eight samples at a time are turned
    // from eight runs of line samples into eight steps of all the lines, and back.
    //
    // The inputs' terms of a step do not wait on the step before: they are worked out for the
    // eight steps of a group at once, beside the recursion, which leaves the processor idle
    // between one step and the next otherwise.
    //
    // Filter flushes an output under 1e-20 to zero before it is fed back. While sound
    // circulates that never happens, so each group of eight steps runs without the flush
    // (keeping it off the chain from one step to the next) and runs again with it, from the
    // same state, in a group where some output needed it: the result is the same.
    static_assert(kLines == 8);
    auto load = [](const std::array<float, kLines>& a, Eight& v) { std::memcpy(&v, a.data(), sizeof v); };
    auto store = [](std::array<float, kLines>& a, const Eight& v) { std::memcpy(a.data(), &v, sizeof v); };
    Eight kb0, kb1, kb2, ka1, ka2, sx1, sx2, sy1, sy2;
    load(b0, kb0);
    load(b1, kb1);
    load(b2, kb2);
    load(a1, ka1);
    load(a2, ka2);
    load(x1, sx1);
    load(x2, sx2);
    load(y1, sy1);
    load(y2, sy2);
    const EightBits magnitude = EightBits{} + 0x7fffffff;
    const EightBits tiny = EightBits{} + std::bit_cast<int>(1e-20f);
    // One step of every line, with Filter's flush or without it.
    auto step = [&](const Eight& terms, Eight& y, bool flush) {
        y = terms - ka2 * sy2 - ka1 * sy1;
        if (flush) {
            EightBits bits;
            std::memcpy(&bits, &y, sizeof bits);
            bits = (bits & magnitude) < tiny ? EightBits{} : bits;
            std::memcpy(&y, &bits, sizeof bits);
        }
        sy2 = sy1;
        sy1 = y;
    };
    // A group's inputs turned into steps, and their terms (in Filter's order, each step's from
    // its input and the two before); sx1 and sx2 move on to the group's last two inputs.
    auto termsOf = [&](int i, Eight (&v)[8]) {
#pragma GCC unroll 8
        for (int l = 0; l < kLines; ++l) std::memcpy(&v[l], in[static_cast<std::size_t>(l)] + i, sizeof(Eight));
        Transpose(v);
        const Eight last1 = v[7], last2 = v[6];
#pragma GCC unroll 8
        for (int k = 7; k >= 0; --k) {
            const Eight back1 = k >= 1 ? v[k - 1] : sx1;
            const Eight back2 = k >= 2 ? v[k - 2] : k == 1 ? sx1 : sx2;
            v[k] = kb0 * v[k] + kb1 * back1 + kb2 * back2;
        }
        sx1 = last1;
        sx2 = last2;
    };
    const int groups = n / 8;
    for (int g = 0; g < groups; ++g) {
        const int i = 8 * g;
        Eight v[8];
        termsOf(i, v);
        const Eight py1 = sy1, py2 = sy2;
        Eight y[8];
        // The smallest magnitude less one (as unsigned numbers, so that a zero comes out the
        // largest): under 1e-20 less one only where some output needed the flush.
        EightUnsigned least = EightUnsigned{} - 1u;
        alongside.Begin();
        for (int k = 0; k < 8; ++k) {
            step(v[k], y[k], false);
            EightUnsigned bits;
            std::memcpy(&bits, &y[k], sizeof bits);
            bits = (bits & 0x7fffffffu) - 1u;
            least = bits < least ? bits : least;
            alongside.Step(i + k);
        }
        alongside.End(i, 8);
        const EightBits needs = least < static_cast<unsigned>(std::bit_cast<int>(1e-20f)) - 1u;
        std::uint64_t words[4];
        std::memcpy(words, &needs, sizeof words);
        if ((words[0] | words[1] | words[2] | words[3]) != 0) {
            sy1 = py1;
            sy2 = py2;
            for (int k = 0; k < 8; ++k) step(v[k], y[k], true);
        }
        Transpose(y);
#pragma GCC unroll 8
        for (int l = 0; l < kLines; ++l) std::memcpy(out[static_cast<std::size_t>(l)].data() + i, &y[l], sizeof(Eight));
    }
    for (int i = 8 * groups; i < n; ++i) {
        Eight x, y;
        for (int l = 0; l < kLines; ++l) x[l] = in[static_cast<std::size_t>(l)][i];
        const Eight terms = kb0 * x + kb1 * sx1 + kb2 * sx2;
        sx2 = sx1;
        sx1 = x;
        step(terms, y, true);
        for (int l = 0; l < kLines; ++l) out[static_cast<std::size_t>(l)][static_cast<std::size_t>(i)] = y[l];
        alongside.Begin();
        alongside.Step(i);
        alongside.End(i, 1);
    }
    store(x1, sx1);
    store(x2, sx2);
    store(y1, sy1);
    store(y2, sy2);
}

std::span<const ParamField<ReverbSettings>> ReverbSettings::Fields() {
    static constexpr ParamField<ReverbSettings> fields[] = {
        {"reverbDryLevel", -10000, 0, &ReverbSettings::dryLevel},
        {"reverbRoom", -10000, 0, &ReverbSettings::room},
        {"reverbRoomHF", -10000, 0, &ReverbSettings::roomHF},
        {"reverbRoomLF", -10000, 0, &ReverbSettings::roomLF},
        {"reverbDecayTime", 0.1f, 20, &ReverbSettings::decayTime},
        {"reverbDecayHFRatio", 0.1f, 2, &ReverbSettings::decayHFRatio},
        {"reverbReflections", -10000, 1000, &ReverbSettings::reflections},
        {"reverbReflectDelay", 0, 0.3f, &ReverbSettings::reflectionsDelay},
        {"reverbReverb", -10000, 2000, &ReverbSettings::reverb},
        {"reverbDelay", 0, 0.1f, &ReverbSettings::reverbDelay},
        {"reverbHFReferance", 20, 20000, &ReverbSettings::hfReference},
        {"reverbLFReferance", 20, 1000, &ReverbSettings::lfReference},
        {"reverbDiffusion", 0, 100, &ReverbSettings::diffusion},
        {"reverbDensity", 0, 100, &ReverbSettings::density},
    };
    return fields;
}

void ReverbProcessor::Prepare(double sampleRate, int, int channels) {
    sampleRate_ = sampleRate;
    channels_ = std::max(channels, 0);
    preDelay_.Allocate(SecondsToSamples(kMaxPreDelaySeconds, sampleRate) + 2 + kChunk);
    for (int k = 0; k < kDiffusers; ++k) {
        diffuserDelay_[k] = std::max(1, SecondsToSamples(kDiffuserMs[k] / 1000.0, sampleRate));
        diffusers_[k].Allocate(diffuserDelay_[k]);
    }
    for (int i = 0; i < kLines; ++i) {
        lines_[i].Allocate(SecondsToSamples(kLineMs[i] / 1000.0, sampleRate) + 4);
        lineLength_[i].SetLength(SecondsToSamples(kLineGlideSeconds, sampleRate));
    }
    for (int side = 0; side < 2; ++side) {
        float energy = 0;
        for (int t = 0; t < kTaps; ++t) {
            // Later reflections are weaker.
            tapGain_[side][t] = kTapSign[side][t] / (1.0f + 0.12f * static_cast<float>(t));
            energy += tapGain_[side][t] * tapGain_[side][t];
        }
        for (float& g : tapGain_[side]) g /= std::sqrt(energy);
    }
    const int fade = SecondsToSamples(kGeometryFadeSeconds, sampleRate);
    reflections_.SetLength(fade);
    lateTap_.SetLength(fade);
    const int ramp = SecondsToSamples(kRampSeconds, sampleRate);
    diffusion_.SetLength(ramp);
    dry_.SetLength(ramp);
    early_.SetLength(ramp);
    late_.SetLength(ramp);
    feed_.SetLength(ramp);
    fresh_ = true;
}

void ReverbProcessor::ClearState() {
    preDelay_.Clear();
    for (DelayLine& d : diffusers_) d.Clear();
    for (DelayLine& l : lines_) l.Clear();
    damping_.Clear();
    roomHFState_ = roomLFState_ = RoomShelf{};
}

void ReverbProcessor::ApplyShape(const Shape& s, bool jump) {
    useRoomHF_ = s.roomHF != 0.0f;
    useRoomLF_ = s.roomLF != 0.0f;
    roomHF_ = HighShelf(sampleRate_, s.hfReference, s.roomHF / 100.0);
    roomLF_ = LowShelf(sampleRate_, s.lfReference, s.roomLF / 100.0);

    const float size = SizeScale(s.decayTime);
    const float scale = size * DensityScale(s.density);
    for (int i = 0; i < kLines; ++i) {
        const float length =
            std::max(2.0f, std::round(kLineMs[i] / 1000.0f * scale * static_cast<float>(sampleRate_)));
        if (jump) {
            lineLength_[i].Jump(length);
        } else {
            lineLength_[i].SetTarget(length);
        }
        // Loss per pass for a fall of 60 dB in decayTime (low end) and in decayTime * ratio
        // at the high reference.
        const double seconds = length / sampleRate_;
        const double lowDb = -60.0 * seconds / s.decayTime;
        const double highDb = -60.0 * seconds / (s.decayTime * s.decayHFRatio);
        // The shelf never overshoots its gain, so with the highs lasting longer than the lows
        // (a ratio above 1) the loop still loses something at every frequency. A cut deeper
        // than 30 dB a pass would reach down into the low end it should leave alone; the highs
        // are gone after two passes anyway.
        BiquadCoefficients k = HighShelf(sampleRate_, s.hfReference, std::max(highDb - lowDb, -30.0));
        const double gLow = std::pow(10.0, lowDb / 20.0);
        k.b0 *= gLow;
        k.b1 *= gLow;
        k.b2 *= gLow;
        damping_.Set(i, k);
    }

    Reflections taps;
    const float preDelay = s.reflectionsDelay * static_cast<float>(sampleRate_);
    for (int side = 0; side < 2; ++side) {
        for (int t = 0; t < kTaps; ++t) {
            taps.delay[side][t] =
                1 + static_cast<int>(std::lround(preDelay + kTapMs[side][t] / 1000.0f * size * static_cast<float>(sampleRate_)));
        }
    }
    // The tail starts reverbDelay after the first reflection; the diffusers spread its start
    // over their delay, of which the first half counts as part of reverbDelay.
    int diffuserDelay = 0;
    for (int d : diffuserDelay_) diffuserDelay += d / 2;
    const int lateDelay =
        std::max(1, 1 + SecondsToSamples(static_cast<double>(s.reflectionsDelay) + s.reverbDelay, sampleRate_) - diffuserDelay);
    const float diffusion = kMaxDiffusion * s.diffusion / 100.0f;
    if (jump) {
        reflections_.Jump(taps);
        lateTap_.Jump(lateDelay);
        diffusion_.Jump(diffusion);
    } else {
        reflections_.SetTarget(taps);
        lateTap_.SetTarget(lateDelay);
        diffusion_.SetTarget(diffusion);
    }
    shape_ = s;
}

void ReverbProcessor::RunDry(float* io, int frames, int channels, int used) {
    for (int i = 0; i < frames; ++i) {
        const float g = dry_.Next();
        float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
        for (int c = 0; c < used; ++c) frame[c] *= g;
    }
}

void ReverbProcessor::Process(const ReverbSettings& s, float* io, int frames, int channels) {
    if (channels_ == 0) return;
    const Shape shape{s.roomHF,      s.roomLF,      s.decayTime,   s.decayHFRatio, s.reflectionsDelay,
                      s.reverbDelay, s.hfReference, s.lfReference, s.diffusion,    s.density};
    // The levels' gains, worked out again only when a setting they depend on changed.
    const Levels levels{s.dryLevel, s.room, s.reflections, s.reverb, s.decayTime, s.density};
    if (!(levels == levels_)) {
        const float room = MillibelsToGain(s.room);
        dryGain_ = MillibelsToGain(s.dryLevel);
        earlyGain_ = room * MillibelsToGain(s.reflections);
        lateGain_ = room * MillibelsToGain(s.reverb) * LateNormal(s);
        levels_ = levels;
    }
    const float dryTarget = dryGain_, earlyTarget = earlyGain_, lateTarget = lateGain_;
    if (fresh_) {
        dry_.Jump(dryTarget);
        early_.Jump(earlyTarget);
        late_.Jump(lateTarget);
        feed_.Jump(1.0f);
        ClearState();
        ApplyShape(shape, true);
        wetIdle_ = false;
        fresh_ = false;
    }
    dry_.SetTarget(dryTarget);
    early_.SetTarget(earlyTarget);
    late_.SetTarget(lateTarget);
    const int used = std::min(channels, channels_);
    if (early_.At(0.0f) && late_.At(0.0f)) {
        // The room is silent: at most a change of the direct level is left.
        wetIdle_ = true;
        if (!dry_.At(1.0f)) RunDry(io, frames, channels, used);
        return;
    }
    if (wetIdle_) {
        ClearState();
        ApplyShape(shape, true);
        feed_.Jump(0.0f);
        feed_.SetTarget(1.0f);
        wetIdle_ = false;
    } else if (!(shape == shape_)) {
        ApplyShape(shape, false);
    }

    // Blocks of a few dozen samples while the room stands still (the usual case), one sample
    // at a time while a change of room glides or crossfades. Both do the same arithmetic on
    // every sample, so the sound does not depend on where the one gives way to the other.
    for (int start = 0; start < frames;) {
        float* block = io + static_cast<std::ptrdiff_t>(start) * channels;
        const int left = frames - start;
        int n = 0;
        if (Steady()) {
            n = std::min(left, ChunkLength());
            RunChunk(block, n, channels, used);
        } else {
            n = std::min(left, kChunk);
            RunSamples(block, n, channels, used);
        }
        start += n;
    }
}

bool ReverbProcessor::Steady() const {
    if (!reflections_.Settled() || !lateTap_.Settled()) return false;
    for (const Ramp& length : lineLength_) {
        if (!length.Settled()) return false;
    }
    return true;
}

int ReverbProcessor::ChunkLength() const {
    // A chunk reads each tail line only where it was written before the chunk began.
    int n = kChunk;
    for (const Ramp& length : lineLength_) n = std::min(n, static_cast<int>(length.Value()));
    return n;
}

QS_WIDE_VECTORS void ReverbProcessor::RunChunk(float* io, int n, int channels, int used) {
    Scratch& w = scratch_;
    const float inScale = 1.0f / static_cast<float>(used);
    const float mixScale = 1.0f / std::sqrt(static_cast<float>(kLines));
    dry_.Fill(w.dry.data(), n);
    early_.Fill(w.early.data(), n);
    late_.Fill(w.late.data(), n);
    diffusion_.Fill(w.diffusion.data(), n);
    feed_.Fill(w.feedIn.data(), n);
    if (channels == 2 && used == 2) {
        for (int i = 0; i < n; ++i) {
            float x = 0;
            x += io[2 * i];
            x += io[2 * i + 1];
            x *= inScale * w.feedIn[i];
            w.input[i] = x;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
            float x = 0;
            for (int c = 0; c < used; ++c) x += frame[c];
            x *= inScale * w.feedIn[i];
            w.input[i] = x;
        }
    }

    // The tail lines are read for the whole chunk first (they were written at least a line
    // length ago; in place where the chunk lies in one run) and damped sample by sample with
    // the eight lines side by side; the room filter, another recursion, runs beside the damping.
    std::array<const float*, kLines> lineOut;
    for (int l = 0; l < kLines; ++l) {
        const int length = static_cast<int>(lineLength_[l].Value());
        lineOut[l] = lines_[l].Straight(length, n);
        if (!lineOut[l]) {
            lines_[l].ReadBlock(length, w.feed[l].data(), n);
            lineOut[l] = w.feed[l].data();
        }
    }
    // The room filter's first shelf runs its recursion beside the damping, its state in locals
    // so that it stays in registers; a second shelf (both are on only when both room levels
    // are set) runs after it.
    RoomShelf* first = useRoomHF_ ? &roomHFState_ : useRoomLF_ ? &roomLFState_ : nullptr;
    const BiquadCoefficients& firstK = useRoomHF_ ? roomHF_ : roomLF_;
    float* input = w.input.data();
    if (first) {
        const BiquadCoefficients k = firstK;
        RoomShelf shelf = *first;
        // The shelf's inputs' terms, as Run works them out, beside the recursion too. Like the
        // damping, a group of steps runs without Recur's flush (a branch in every step) and
        // runs again with it, from the same state, where the flush may have had something to
        // do: where an output of the group, or the last one before it, lies under 1e-20 but is
        // not zero (the flush needs two outputs in a row under 1e-20 and not both zero). The
        // result is the same; silence, all zeros, runs once.
        struct Beside {
            const BiquadCoefficients& k;
            RoomShelf& shelf;
            float* input;
            RoomShelf before;
            double least = 1.0;  // the smallest magnitude, zeros left out
            std::array<float, 8> x{};
            void Note(double v) {
                const double magnitude = std::fabs(v);
                least = std::min(least, magnitude == 0.0 ? 1.0 : magnitude);
            }
            void Begin() {
                before = shelf;
                least = 1.0;
                Note(shelf.s.y1);
            }
            void Step(int i) {
                const float in = input[i];
                x[static_cast<std::size_t>(i & 7)] = in;
                const double terms = k.b0 * in + k.b1 * shelf.s.x1 + k.b2 * shelf.s.x2;
                shelf.s.x2 = shelf.s.x1;
                shelf.s.x1 = in;
                const double out = terms - k.a2 * shelf.s.y2 - k.a1 * shelf.s.y1;
                Note(out);
                shelf.s.y2 = shelf.s.y1;
                shelf.s.y1 = out;
                input[i] = static_cast<float>(out);
            }
            void End(int i, int count) {
                if (least >= 1e-20) return;
                shelf = before;
                for (int j = i; j < i + count; ++j) input[j] = shelf.Run(k, x[static_cast<std::size_t>(j & 7)]);
            }
        };
        damping_.Run(lineOut, w.damped, n, Beside{k, shelf, input, shelf});
        *first = shelf;
    } else {
        struct Nothing {
            void Begin() {}
            void Step(int) {}
            void End(int, int) {}
        };
        damping_.Run(lineOut, w.damped, n, Nothing{});
    }
    if (useRoomHF_ && useRoomLF_) {
        for (int i = 0; i < n; ++i) input[i] = roomLFState_.Run(roomLF_, input[i]);
    }
    preDelay_.WriteBlock(w.input.data(), n);

    // Early reflections. The whole chunk is in the pre-delay already, so a tap `d` samples
    // back from sample i is n - 1 further back from the end of the chunk. Where every tap's
    // samples lie in one run, the taps are summed in one pass (in the same order).
    for (int k = 0; k < 2; ++k) {
        float* side = w.side[k].data();
        const float* from[kTaps];
        bool straight = true;
        for (int t = 0; t < kTaps && straight; ++t) {
            from[t] = preDelay_.Straight(reflections_.From().delay[k][t] + n - 1, n);
            straight = from[t] != nullptr;
        }
        if (straight) {
            const std::array<float, kTaps>& gain = tapGain_[k];
            for (int i = 0; i < n; ++i) {
                float sum = 0;
                for (int t = 0; t < kTaps; ++t) sum += gain[t] * from[t][i];
                side[i] = sum;
            }
            continue;
        }
        std::fill(side, side + n, 0.0f);
        for (int t = 0; t < kTaps; ++t) {
            const float gain = tapGain_[k][t];
            preDelay_.Visit(reflections_.From().delay[k][t] + n - 1, n, [side, gain](const float* from, int offset, int count) {
                float* to = side + offset;
                for (int i = 0; i < count; ++i) to[i] += gain * from[i];
            });
        }
    }

    // Into the tail through the diffusers, each over the chunk in pieces no longer than its
    // delay (what it reads back is then all from before the piece).
    float* in = w.input.data();
    preDelay_.ReadBlock(lateTap_.From() + n - 1, in, n);
    for (int k = 0; k < kDiffusers; ++k) {
        const int d = diffuserDelay_[k];
        for (int p = 0; p < n; p += d) {
            const int m = std::min(d, n - p);
            const float* delayed = diffusers_[k].Straight(d, m);
            if (!delayed) {
                diffusers_[k].ReadBlock(d, w.read.data(), m);
                delayed = w.read.data();
            }
            // What goes into the line is written in place where the piece's writes lie in one run.
            float* write = diffusers_[k].StraightWrite(m);
            Diffuse(in + p, delayed, w.diffusion.data() + p, write ? write : w.write.data(), m);
            if (write) {
                diffusers_[k].Advance(m);
            } else {
                diffusers_[k].WriteBlock(w.write.data(), m);
            }
        }
    }

    // The mix, the feed back into the lines and the two sides' taps have no loop within a
    // chunk: they run across the chunk's samples, a vector of samples at a time.
    // Each line is fed in place where the chunk's writes lie in one run.
    std::array<float*, kLines> feed;
    for (int l = 0; l < kLines; ++l) {
        feed[l] = lines_[l].StraightWrite(n);
        if (!feed[l]) feed[l] = w.feed[l].data();
    }
    MixAndFeed(w.damped, in, feed[0], feed[1], feed[2], feed[3], feed[4], feed[5], feed[6], feed[7], w.tail[0].data(),
               w.tail[1].data(), n);
    for (int l = 0; l < kLines; ++l) {
        if (feed[l] == w.feed[l].data()) {
            lines_[l].WriteBlock(w.feed[l].data(), n);
        } else {
            lines_[l].Advance(n);
        }
    }

    auto wet = [&w, mixScale](int k, int i, float dry) {
        return w.dry[i] * dry + w.early[i] * w.side[k][i] + w.late[i] * mixScale * w.tail[k][i];
    };
    if (channels == 2 && used == 2) {
        for (int i = 0; i < n; ++i) {
            io[2 * i] = wet(0, i, io[2 * i]);
            io[2 * i + 1] = wet(1, i, io[2 * i + 1]);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
        for (int c = 0; c < used; ++c) frame[c] = wet(c & 1, i, frame[c]);
    }
}

void ReverbProcessor::RunSamples(float* io, int frames, int channels, int used) {
    // Whole line lengths for the block, unless a change of room is still gliding them.
    bool gliding = false;
    int lengths[kLines];
    for (int l = 0; l < kLines; ++l) {
        gliding = gliding || !lineLength_[l].Settled();
        lengths[l] = static_cast<int>(lineLength_[l].Value());
    }
    const float inScale = 1.0f / static_cast<float>(used);
    const float mixScale = 1.0f / std::sqrt(static_cast<float>(kLines));
    for (int i = 0; i < frames; ++i) {
        float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
        const float dry = dry_.Next();
        const float early = early_.Next();
        const float late = late_.Next();

        float x = 0;
        for (int c = 0; c < used; ++c) x += frame[c];
        x *= inScale * feed_.Next();
        if (useRoomHF_) x = roomHFState_.Run(roomHF_, x);
        if (useRoomLF_) x = roomLFState_.Run(roomLF_, x);
        preDelay_.Write(x);

        // Early reflections.
        reflections_.Step();
        float side[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const auto& from = reflections_.From().delay[k];
            float sum = 0;
            for (int t = 0; t < kTaps; ++t) sum += tapGain_[k][t] * preDelay_.Read(from[t]);
            if (reflections_.Mix() != 0.0f) {
                const auto& to = reflections_.To().delay[k];
                float next = 0;
                for (int t = 0; t < kTaps; ++t) next += tapGain_[k][t] * preDelay_.Read(to[t]);
                sum += (next - sum) * reflections_.Mix();
            }
            side[k] = sum;
        }

        // Into the tail through the diffusers (allpasses: they smear, but colour nothing).
        lateTap_.Step();
        float in = ReadFaded(preDelay_, lateTap_);
        const float g = diffusion_.Next();
        for (int k = 0; k < kDiffusers; ++k) {
            const float delayed = diffusers_[k].Read(diffuserDelay_[k]);
            const float w = FlushDenormal(in + g * delayed);
            diffusers_[k].Write(w);
            in = delayed - g * w;
        }

        // The tail: read, damp, mix (a scaled Hadamard matrix: lossless), feed back.
        float raw[kLines];
        if (gliding) {
            for (int l = 0; l < kLines; ++l) {
                Ramp& length = lineLength_[l];
                raw[l] = length.Settled() ? lines_[l].Read(static_cast<int>(length.Value()))
                                          : lines_[l].ReadFraction(length.Next());
            }
        } else {
            for (int l = 0; l < kLines; ++l) raw[l] = lines_[l].Read(lengths[l]);
        }
        float out[kLines];
        damping_.Run(raw, out);
        float mix[kLines];
        Hadamard([&out](int l) { return out[l]; }, mix);
        // The sides are read where the lines are fed, so the tail starts as soon as the
        // sound enters it, not one line length later.
        float tail[2] = {0, 0};
        for (int l = 0; l < kLines; ++l) {
            const float feed = mixScale * (mix[l] + kInSign[l] * in);
            lines_[l].Write(feed);
            tail[0] += kOutSign[0][l] * feed;
            tail[1] += kOutSign[1][l] * feed;
        }

        for (int c = 0; c < used; ++c) {
            const int k = c & 1;
            frame[c] = dry * frame[c] + early * side[k] + late * mixScale * tail[k];
        }
    }
}

}  // namespace engine
