#include "engine/dsp/PitchShifter.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "engine/dsp/Levels.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr double kFadeSeconds = 0.02;
// How long the ratio must stay exactly 1 before the shifter steps out.
constexpr double kUnityHoldSeconds = 0.25;

float RoundToPowerOfTwo(float v) {
    const float e = std::round(std::log2(v));
    return std::exp2(e);
}
float RoundToWhole(float v) { return std::round(v); }

// atan2 to within about 1e-5 radians: an odd polynomial for atan on [0, 1] and the octant
// symmetries; a phase error that small moves a partial by far less than a cent.
float FastAtan2(float y, float x) {
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    const float big = std::max(ax, ay);
    if (big == 0.0f) return 0.0f;
    const float z = std::min(ax, ay) / big;
    const float z2 = z * z;
    float a = z * (0.99997726f +
                   z2 * (-0.33262347f + z2 * (0.19354346f + z2 * (-0.11643287f + z2 * (0.05265332f - 0.01172120f * z2)))));
    if (ay > ax) a = 0.5f * kPi - a;
    if (x < 0.0f) a = kPi - a;
    return y < 0.0f ? -a : a;
}

// The unit vector at an angle in [-pi, pi], to within a few parts in a million: polynomials
// on [-pi/2, pi/2] and the reflection about pi/2.
kiss_fft_cpx FastUnit(float angle) {
    float x = angle;
    float cosSign = 1.0f;
    if (x > 0.5f * kPi) {
        x = kPi - x;
        cosSign = -1.0f;
    } else if (x < -0.5f * kPi) {
        x = -kPi - x;
        cosSign = -1.0f;
    }
    const float x2 = x * x;
    const float sine =
        x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880 - x2 * (1.0f / 39916800))))));
    const float cosine =
        1.0f + x2 * (-0.5f + x2 * (1.0f / 24 + x2 * (-1.0f / 720 + x2 * (1.0f / 40320 - x2 * (1.0f / 3628800)))));
    return kiss_fft_cpx{cosSign * cosine, sine};
}

kiss_fft_cpx Multiply(kiss_fft_cpx a, kiss_fft_cpx b) { return {a.r * b.r - a.i * b.i, a.r * b.i + a.i * b.r}; }

// The whole number nearest to v, for v well inside the range of int (cheaper than std::round,
// which is a library call here).
float Nearest(float v) { return static_cast<float>(static_cast<int>(v < 0.0f ? v - 0.5f : v + 0.5f)); }

// The part of v above the whole number below it, in [0, 1), for |v| well inside the range of
// long long.
float Fraction(double v) {
    const double f = v - static_cast<double>(static_cast<long long>(v));
    return static_cast<float>(f < 0.0 ? f + 1.0 : f);
}

// Angle into [-pi, pi).
float WrapAngle(float a) { return a - 2.0f * kPi * std::floor((a + kPi) / (2.0f * kPi)); }

// Sum of a[i] b[i] in double precision, in four interleaved sums (one long chain of
// additions would wait on each one; n is a multiple of 4).
double Dot(const float* a, const float* b, int n) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    for (int i = 0; i < n; i += 4) {
        s0 += static_cast<double>(a[i]) * b[i];
        s1 += static_cast<double>(a[i + 1]) * b[i + 1];
        s2 += static_cast<double>(a[i + 2]) * b[i + 2];
        s3 += static_cast<double>(a[i + 3]) * b[i + 3];
    }
    return (s0 + s1) + (s2 + s3);
}

// A partial's followed frequency moves this share of the way to the measured one each frame,
// and starts afresh when the two are more than kTrackBins apart.
constexpr float kFollow = 0.5f;
// Below this share of the strongest bin's power a peak needs the two bins on each side
// quieter than itself, as the leakage around a sound's start ripples from bin to bin and
// the smallest rounding would decide which ripples count as partials.
constexpr float kAudible = 1e-6f;
constexpr float kTrackBins = 1.0f;
// Two peaks two bins apart are one lobe when their frequencies are closer than this (in bins).
constexpr float kApartBins = 2.0f;

int SizeIndex(int size) { return std::countr_zero(static_cast<unsigned>(size)) - std::countr_zero(256u); }

// The frequency (in bins) a partial measured at `measuredBin` is shifted from, given the one
// followed last frame (`prior`, negative for none). Within half of kTrackBins the frequency
// follows at kFollow, beyond kTrackBins it jumps, and in between the share grows from one to
// the other, so that a slightly different sound is shifted slightly differently. (The measured
// frequency is never taken a whole turn per hop away, nearer the followed one: a follower that
// started off by a turn would stay locked on a frequency the peak cannot have.)
float FollowedFrequency(float measuredBin, float prior) {
    if (!(prior >= 0.0f)) return measuredBin;
    const float away = std::fabs(measuredBin - prior) / kTrackBins;
    const float share = kFollow + (1.0f - kFollow) * std::clamp(2.0f * away - 1.0f, 0.0f, 1.0f);
    return away <= 1.0f ? prior + share * (measuredBin - prior) : measuredBin;
}

// The unit turn for an angle given in turns, taken into [-pi, pi]. Once a peak in every
// frame: kept inline, as a call there costs a share of the shifter's time.
[[gnu::always_inline]] inline kiss_fft_cpx UnitOfTurns(double turns) {
    const float turn = Fraction(turns);
    return FastUnit(2.0f * kPi * (turn > 0.5f ? turn - 1.0f : turn));
}

// A region's turn when its peak's bin was given one last frame (`before`, of power
// `beforePower`, kept at the frame's centre): that turn, uncentred by `half`, moved on by what
// the shift adds to the partial's advance.
kiss_fft_cpx ContinuedTurn(kiss_fft_cpx before, float beforePower, float half, double gained) {
    const float scale = half / std::sqrt(beforePower);
    return Multiply({before.r * scale, before.i * scale}, UnitOfTurns(gained));
}

// A region's turn at a partial's start: the phase its new bin had last frame (`last`) moved on
// by the new advance, over the peak's own phase (`peak`, of power `peakPower`).
kiss_fft_cpx StartingTurn(kiss_fft_cpx last, double advance, kiss_fft_cpx peak, float peakPower) {
    const float lastPower = last.r * last.r + last.i * last.i;
    const float lastScale = lastPower > 0.0f ? 1.0f / std::sqrt(lastPower) : 0.0f;
    const kiss_fft_cpx lastUnit =
        lastPower > 0.0f ? kiss_fft_cpx{last.r * lastScale, last.i * lastScale} : kiss_fft_cpx{1.0f, 0.0f};
    const float peakScale = 1.0f / std::sqrt(peakPower);
    const kiss_fft_cpx peakBack{peak.r * peakScale, -peak.i * peakScale};
    return Multiply(Multiply(lastUnit, UnitOfTurns(advance)), peakBack);
}

// How far either side of a peak (in bins) its lobe is redrawn at its shifted frequency's exact
// place: beyond, the Hann window's lobe moved by a fraction of a bin changes by less than
// 100 dB under its centre.
constexpr int kLobeBins = 32;
// From this bin up, a partial's mirror image about 0 Hz leaves less than 120 dB of its energy
// astray when it moves the wrong way.
constexpr int kMirrorBins = 64;
// How far the bins on either side of a peak may stray from a lone partial's lobe, relative to
// the peak (summed over the two, real and imaginary parts), before the lobe is left as it was
// moved; the redrawing fades in below.
constexpr float kLobeMisfit = 0.2f;
// Below this misfit the lobe counts as a lone partial's in full (its neighbours' lobes, a few
// bins away, reach its bins a little).
constexpr float kLoneMisfit = 0.05f;

// The Hann window's transform at x bins off a partial at `offset` bins off bin 0, times (-1)^j
// for bin j, relative to its height at its centre. The transform of a windowed partial
// alternates in sign from bin to bin around the frame's centre: times (-1)^j that is gone, and
// what is left is sin(pi offset) / (pi x (x^2 - 1)) with x = j - offset, whose sine is one per
// partial. The limits at x = 0 and x = +-1 are 1 and 1/2 (times the sign).
float CentredLobe(int j, float offset, float sine) {
    const float x = static_cast<float>(j) - offset;
    const float sign = (j & 1) != 0 ? -1.0f : 1.0f;
    if (std::fabs(x) < 1e-4f) return sign;
    const float across = x * x - 1.0f;
    if (std::fabs(across) < 2e-4f) return 0.5f * sign;
    return sine / (kPi * x * across);
}

// CentredLobe at j = -kLobeBins .. kLobeBins, into out[j + kLobeBins]. Away from the partial
// the shape's 1 / (x (x^2 - 1)) is -1/x + 1/(2 (x - 1)) + 1/(2 (x + 1)), so one reciprocal per
// bin serves three bins; the few bins next to the partial, where those terms cancel, are
// taken one by one.
using LobeTable = std::array<float, 2 * kLobeBins + 1>;
void FillLobe(LobeTable& out, float offset, float sine) {
    std::array<float, 2 * kLobeBins + 3> reciprocal;
    for (int t = -kLobeBins - 1; t <= kLobeBins + 1; ++t) {
        const float x = static_cast<float>(t) - offset;
        reciprocal[static_cast<std::size_t>(t + kLobeBins + 1)] = std::fabs(x) > 0.5f ? 1.0f / x : 0.0f;
    }
    const float scale = sine / kPi;
    for (int i = 0; i <= 2 * kLobeBins; ++i) {
        out[static_cast<std::size_t>(i)] =
            scale * (0.5f * (reciprocal[static_cast<std::size_t>(i)] + reciprocal[static_cast<std::size_t>(i + 2)]) -
                     reciprocal[static_cast<std::size_t>(i + 1)]);
    }
    const int near = static_cast<int>(std::floor(offset));
    for (int j = std::max(near - 2, -kLobeBins); j <= std::min(near + 3, kLobeBins); ++j) {
        out[static_cast<std::size_t>(j + kLobeBins)] = CentredLobe(j, offset, sine);
    }
}

}  // namespace

struct PitchShifterProcessor::Transforms {
    // Plans live in memory we own (kissfft can place its state in a caller's block).
    struct Plan {
        std::vector<std::max_align_t> memory;
        kiss_fftr_cfg cfg = nullptr;
        void Make(int size, bool inverse) {
            std::size_t bytes = 0;
            kiss_fftr_alloc(size, inverse ? 1 : 0, nullptr, &bytes);
            memory.assign(bytes / sizeof(std::max_align_t) + 1, std::max_align_t{});
            bytes = memory.size() * sizeof(std::max_align_t);
            cfg = kiss_fftr_alloc(size, inverse ? 1 : 0, memory.data(), &bytes);
        }
    };
    std::vector<Plan> forward;
    std::vector<Plan> inverse;
    std::vector<kiss_fft_cpx> shifted;  // the frame being built
    // Per channel: the previous frame's analysed and resynthesised spectra, whose phases at
    // the peaks carry each partial's phase from frame to frame.
    std::vector<std::vector<kiss_fft_cpx>> analysed;
    std::vector<std::vector<kiss_fft_cpx>> resynthesised;
    std::vector<kiss_fft_cpx> spectrum;
    // Per channel and analysis bin: the followed frequency (in bins) of the partial whose peak
    // was at or next to the bin in the last frame, -1 where none was; and the turn the bin's
    // region was given, zero where none was. With the next frame's, built as it goes.
    std::vector<std::vector<float>> followed;
    std::vector<std::vector<kiss_fft_cpx>> turns;
    std::vector<float> nextFollowed;
    std::vector<kiss_fft_cpx> nextTurns;
    // Per peak, how its region moved.
    struct Region {
        int lo = 0, hi = -1;  // its bins
        int move = 0;         // by how many bins
        kiss_fft_cpx rotation{1, 0};
        bool moved = true;  // false where the move would leave the spectrum
    };
    std::vector<Region> regions;
    // The lone partials' lobes as measured, as many as there are.
    struct Lone {
        int region = 0;  // the peak's
        float at = 0;    // the partial's place off the peak's bin
        float rest = 0;  // the part of a bin its shifted frequency lies off the move
        float from = 0;  // sin(pi at)
        float to = 0;    // sin(pi (at + rest))
        kiss_fft_cpx own{0, 0};  // its value at the peak, without the window's lobe there
    };
    std::vector<Lone> lones;
};

std::span<const ParamField<PitchShifterSettings>> PitchShifterSettings::Fields() {
    static constexpr ParamField<PitchShifterSettings> fields[] = {
        {"autoPitch", 0.5f, 2, &PitchShifterSettings::pitch},
        {"autoFFT", PitchShifterProcessor::kMinFftSize, PitchShifterProcessor::kMaxFftSize,
         &PitchShifterSettings::fftSize, RoundToPowerOfTwo},
        {"autoOverlap", 1, 32, &PitchShifterSettings::overlap, RoundToWhole},
    };
    return fields;
}

PitchShifterProcessor::PitchShifterProcessor() = default;
PitchShifterProcessor::~PitchShifterProcessor() = default;

void PitchShifterProcessor::Prepare(double sampleRate, int, int channels) {
    sampleRate_ = sampleRate;
    transforms_ = std::make_unique<Transforms>();
    for (int size = kMinFftSize; size <= kMaxFftSize; size *= 2) {
        transforms_->forward.emplace_back().Make(size, false);
        transforms_->inverse.emplace_back().Make(size, true);
    }
    const std::size_t n = kMaxFftSize;
    const std::size_t bins = n / 2 + 1;
    const std::size_t count = static_cast<std::size_t>(std::max(channels, 0));
    transforms_->spectrum.assign(bins, kiss_fft_cpx{0, 0});
    transforms_->shifted.assign(bins, kiss_fft_cpx{0, 0});
    transforms_->analysed.assign(count, std::vector<kiss_fft_cpx>(bins, kiss_fft_cpx{0, 0}));
    transforms_->resynthesised.assign(count, std::vector<kiss_fft_cpx>(bins, kiss_fft_cpx{0, 0}));
    transforms_->followed.assign(count, std::vector<float>(bins, -1.0f));
    transforms_->turns.assign(count, std::vector<kiss_fft_cpx>(bins, kiss_fft_cpx{0, 0}));
    transforms_->nextFollowed.assign(bins, -1.0f);
    transforms_->nextTurns.assign(bins, kiss_fft_cpx{0, 0});
    channels_.assign(count, Channel{});
    for (Channel& ch : channels_) {
        ch.input.assign(n, 0.0f);
        ch.output.assign(n, 0.0f);
    }
    window_.assign(n, 0.0f);
    hopGain_.assign(n, 0.0f);
    expectedAdvance_.assign(bins, 0.0f);
    frame_.assign(n, 0.0f);
    shifted_.assign(n, 0.0f);
    power_.assign(bins, 0.0f);
    peaks_.assign(bins, 0);
    transforms_->regions.assign(bins, Transforms::Region{});
    transforms_->lones.assign(bins, Transforms::Lone{});
    deviations_.assign(bins, 0.0f);
    mix_.SetLength(SecondsToSamples(kFadeSeconds, sampleRate));
    unityHoldSamples_ = SecondsToSamples(kUnityHoldSeconds, sampleRate);
    size_ = 0;
    fresh_ = true;
}

void PitchShifterProcessor::Configure(int size, int overlap) {
    size_ = size;
    overlap_ = overlap;
    hop_ = std::max(1, size / overlap);
    hannWindow_ = overlap > 2;
    // Hann analysis and synthesis windows overlap-add to a constant from three frames per
    // window up; at two the square root of Hann does, and a single frame needs no window.
    for (int i = 0; i < size; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / size);
        window_[static_cast<std::size_t>(i)] =
            static_cast<float>(overlap == 1 ? 1.0 : overlap == 2 ? std::sqrt(hann) : hann);
    }
    // What the frames overlapping each position of a hop add up to, folded into one gain with
    // the inverse transform's factor of `size`.
    for (int j = 0; j < hop_; ++j) {
        double sum = 0;
        for (int p = j; p < size; p += hop_) sum += static_cast<double>(window_[p]) * window_[p];
        hopGain_[static_cast<std::size_t>(j)] = sum > 1e-9 ? static_cast<float>(1.0 / (sum * size)) : 0.0f;
    }
    for (int k = 0; k <= size / 2; ++k) {
        const long long turns = static_cast<long long>(k) * hop_ % size;
        expectedAdvance_[static_cast<std::size_t>(k)] = static_cast<float>(turns) / static_cast<float>(size);
    }
}

void PitchShifterProcessor::Restart() {
    for (Channel& ch : channels_) {
        std::fill(ch.input.begin(), ch.input.end(), 0.0f);
        std::fill(ch.output.begin(), ch.output.end(), 0.0f);
    }
    for (auto& spectrum : transforms_->analysed) std::fill(spectrum.begin(), spectrum.end(), kiss_fft_cpx{0, 0});
    for (auto& spectrum : transforms_->resynthesised) std::fill(spectrum.begin(), spectrum.end(), kiss_fft_cpx{0, 0});
    for (auto& track : transforms_->followed) std::fill(track.begin(), track.end(), -1.0f);
    for (auto& turns : transforms_->turns) std::fill(turns.begin(), turns.end(), kiss_fft_cpx{0, 0});
    // The first frame is taken after one hop, with the rest of its window silent.
    filled_ = size_ - hop_;
    read_ = 0;
    fillRemaining_ = Latency();
    unityHold_ = 0;
}

void PitchShifterProcessor::ShiftFrames(int used, float ratio) {
    const int n = size_;
    const std::size_t bins = static_cast<std::size_t>(n / 2 + 1);
    const std::vector<float>& first = channels_[0].input;
    double firstEnergy = 0;
    for (int c = 0; c < used; ++c) {
        Channel& ch = channels_[static_cast<std::size_t>(c)];
        std::vector<kiss_fft_cpx>& analysed = transforms_->analysed[static_cast<std::size_t>(c)];
        std::vector<kiss_fft_cpx>& resynthesised = transforms_->resynthesised[static_cast<std::size_t>(c)];
        // Alone, a channel only needs to know whether it is silent, which the first sound
        // tells at once.
        double energy = used > 1 ? Dot(ch.input.data(), ch.input.data(), n)
                                 : std::all_of(ch.input.begin(), ch.input.begin() + n, [](float v) { return v == 0.0f; })
                                       ? 0.0
                                       : 1.0;
        double shared = 0;
        if (c == 0) {
            firstEnergy = energy;
        } else {
            shared = Dot(ch.input.data(), first.data(), n);
        }
        if (energy == 0.0) {
            // Silence shifts to silence.
            std::fill(frame_.begin(), frame_.begin() + n, 0.0f);
            std::fill(analysed.begin(), analysed.end(), kiss_fft_cpx{0, 0});
            std::fill(resynthesised.begin(), resynthesised.end(), kiss_fft_cpx{0, 0});
            std::vector<float>& followed = transforms_->followed[static_cast<std::size_t>(c)];
            std::vector<kiss_fft_cpx>& turns = transforms_->turns[static_cast<std::size_t>(c)];
            std::fill(followed.begin(), followed.end(), -1.0f);
            std::fill(turns.begin(), turns.end(), kiss_fft_cpx{0, 0});
        } else if (c > 0 && firstEnergy > 0.0 && energy - shared * shared / firstEnergy <= 1e-10 * energy) {
            // This channel is the first one times a gain (a panned mono sound, or mono on both
            // sides); the shifter scales with its input, so the shifted first channel, times
            // the same gain, is this one shifted, for half the work.
            const float gain = static_cast<float>(shared / firstEnergy);
            for (int i = 0; i < n; ++i) frame_[i] = gain * shifted_[i];
            for (std::size_t k = 0; k < bins; ++k) {
                const kiss_fft_cpx a = transforms_->analysed[0][k];
                const kiss_fft_cpx r = transforms_->resynthesised[0][k];
                analysed[k] = {gain * a.r, gain * a.i};
                resynthesised[k] = {gain * r.r, gain * r.i};
            }
            // The first channel's partials and turns: a gain, negative too, scales the analysed
            // and the shifted spectra alike and leaves the turn from one to the other as it is.
            // (Only the bins of the analysis in use: a new size starts afresh.)
            std::copy_n(transforms_->followed[0].begin(), bins, transforms_->followed[static_cast<std::size_t>(c)].begin());
            std::copy_n(transforms_->turns[0].begin(), bins, transforms_->turns[static_cast<std::size_t>(c)].begin());
        } else {
            ShiftFrame(c, ratio);
            if (c == 0 && used > 1) std::copy(frame_.begin(), frame_.begin() + n, shifted_.begin());
        }
        // Overlap-add: the finished hop moves out, the new frame is added under the window.
        std::copy(ch.output.begin() + hop_, ch.output.begin() + n, ch.output.begin());
        std::fill(ch.output.begin() + (n - hop_), ch.output.begin() + n, 0.0f);
        for (int i = 0; i < n; ++i) ch.output[i] += frame_[i] * window_[i];
    }
    // Only now, as the channels after the first compare themselves with its input.
    for (int c = 0; c < used; ++c) {
        std::vector<float>& input = channels_[static_cast<std::size_t>(c)].input;
        std::copy(input.begin() + hop_, input.begin() + n, input.begin());
    }
}

// The steps are separate for reading; the compiler gets them back as one body.
[[gnu::flatten]] void PitchShifterProcessor::ShiftFrame(int channel, float ratio) {
    const int peakCount = FindPeaks(channel);
    MoveRegions(channel, peakCount, ratio);
    HandOn(channel);
}

int PitchShifterProcessor::FindPeaks(int channel) {
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    const int n = size_;
    const int bins = n / 2 + 1;
    kiss_fft_cpx* spectrum = transforms_->spectrum.data();
    const kiss_fft_cpx* analysed = transforms_->analysed[static_cast<std::size_t>(channel)].data();

    for (int i = 0; i < n; ++i) frame_[i] = ch.input[i] * window_[i];
    kiss_fftr(transforms_->forward[static_cast<std::size_t>(SizeIndex(n))].cfg, frame_.data(), spectrum);

    // The partials: bins louder than their two neighbours, above a floor 120 dB under the
    // strongest (below that is rounding noise, not sound). A weaker partial two or three bins
    // from a stronger one is a peak of its own: counted in with the stronger one's lobe, it
    // would move by that one's bin and phase, which in a chord (where partials of different
    // notes come that close) smears it whenever the stronger one swells.
    float strongest = 0;
    for (int k = 0; k < bins; ++k) {
        power_[k] = spectrum[k].r * spectrum[k].r + spectrum[k].i * spectrum[k].i;
        strongest = std::max(strongest, power_[k]);
    }
    const float floor = strongest * 1e-12f;
    const float audible = strongest * kAudible;
    int peakCount = 0;
    for (int k = 2; k + 2 < bins; ++k) {
        const float p = power_[k];
        // Written without branches: whether a bin is a peak is a coin toss for noise, which
        // branch prediction handles badly.
        const int peak = int(p > floor) & int(p > power_[k - 1]) & int(p >= power_[k + 1]) &
                         ((int(p > power_[k - 2]) & int(p >= power_[k + 2])) | int(p > audible));
        peaks_[peakCount] = k;
        peakCount += peak;
    }
    // Each peak's true frequency, from its phase advance since the last frame (the angle of
    // this frame's bin times the conjugate of the last one's), as turns per hop off the bin's
    // own advance. Two peaks two bins apart whose frequencies are closer than kApartBins
    // are one lobe, of partials too close to resolve, with a dip of their beat between them:
    // they move as one, with the louder, as they do in the frames without the dip.
    const float binsPerTurn = static_cast<float>(n) / static_cast<float>(hop_);
    int kept = 0;
    for (int p = 0; p < peakCount; ++p) {
        const int peak = peaks_[p];
        const kiss_fft_cpx x = spectrum[peak];
        const kiss_fft_cpx was = analysed[peak];
        const float moved = FastAtan2(x.i * was.r - x.r * was.i, x.r * was.r + x.i * was.i);
        const float deviation = WrapAngle(moved - 2.0f * kPi * expectedAdvance_[peak]) / (2.0f * kPi);
        if (kept > 0 && peak - peaks_[kept - 1] == 2 &&
            std::fabs(static_cast<float>(peak) + deviation * binsPerTurn - (static_cast<float>(peaks_[kept - 1]) +
                                                                          deviations_[kept - 1] * binsPerTurn)) <
                kApartBins) {
            if (power_[peak] > power_[peaks_[kept - 1]]) {
                peaks_[kept - 1] = peak;
                deviations_[kept - 1] = deviation;
            }
            continue;
        }
        peaks_[kept] = peak;
        deviations_[kept] = deviation;
        ++kept;
    }
    return kept;
}

void PitchShifterProcessor::MoveRegions(int channel, int peakCount, float ratio) {
    const int n = size_;
    const int bins = n / 2 + 1;
    const kiss_fft_cpx* spectrum = transforms_->spectrum.data();
    kiss_fft_cpx* shifted = transforms_->shifted.data();
    const kiss_fft_cpx* resynthesised = transforms_->resynthesised[static_cast<std::size_t>(channel)].data();
    const std::vector<float>& followed = transforms_->followed[static_cast<std::size_t>(channel)];
    std::vector<float>& nextFollowed = transforms_->nextFollowed;
    const std::vector<kiss_fft_cpx>& turns = transforms_->turns[static_cast<std::size_t>(channel)];
    std::vector<kiss_fft_cpx>& nextTurns = transforms_->nextTurns;

    std::fill(shifted, shifted + bins, kiss_fft_cpx{0, 0});
    std::fill(nextFollowed.begin(), nextFollowed.begin() + bins, -1.0f);
    std::fill(nextTurns.begin(), nextTurns.begin() + bins, kiss_fft_cpx{0, 0});
    const float binsPerTurn = static_cast<float>(n) / static_cast<float>(hop_);
    const double hopTurnsPerBin = static_cast<double>(hop_) / n;
    int lo = 0;
    int loneCount = 0;
    for (int p = 0; p < peakCount; ++p) {
        const int peak = peaks_[p];
        // The peak's region runs to the quietest bin before the next peak.
        int hi = bins - 1;
        if (p + 1 < peakCount) {
            hi = peak;
            for (int k = peak + 1; k < peaks_[p + 1]; ++k) {
                if (power_[k] < power_[hi]) hi = k;
            }
        }

        // The measured advance over the hop, in turns.
        const kiss_fft_cpx x = spectrum[peak];
        const float deviation = deviations_[p];
        const double measured = peak * hopTurnsPerBin + deviation;

        // The frequency the shift adds to: the measured one, followed smoothly from frame to
        // frame. Two partials closer than the window resolves make one peak whose measured
        // frequency swings with their beat (and can slip a turn near the beat's null); a
        // shift that followed every swing would shake both partials by (ratio - 1) times it.
        // The measured advance itself is kept as it is, as a whole turn more or less in it
        // changes no phase. A partial further off its followed frequency than kTrackBins is a
        // new one.
        const float measuredBin = static_cast<float>(peak) + deviation * binsPerTurn;
        const float frequency = FollowedFrequency(measuredBin, followed[static_cast<std::size_t>(peak)]);
        for (int k = std::max(0, peak - 1); k <= std::min(bins - 1, peak + 1); ++k) {
            nextFollowed[static_cast<std::size_t>(k)] = frequency;
        }
        const double gained = (ratio - 1.0) * frequency * hopTurnsPerBin;

        // The region moves by the whole number of bins nearest to what the shift adds to the
        // followed frequency, which, unlike the peak's bin, does not hop within a lobe from
        // frame to frame. The turn that takes its bins to their new ones is the one the peak's
        // bin was given last frame (whichever region held it), moved on by what the shift adds
        // to the partial's advance: so the partial keeps its measured phase from frame to
        // frame and gains (ratio - 1) times its frequency. Carried by analysis bin, the turn
        // does not depend on which bin of a lobe is the peak this time nor on what neighbouring
        // lobes leave at the new bin. It is kept as the turn at the frame's centre, where
        // moving a frame's spectrum by one bin adds half a turn. At a start, the peak takes the
        // phase its new bin had last frame, moved on by the new frequency.
        const int target = peak + static_cast<int>(Nearest((ratio - 1.0f) * frequency));
        if (target >= 0 && target < bins) {
            const int move = target - peak;
            const float half = move % 2 == 0 ? 1.0f : -1.0f;
            const kiss_fft_cpx before = turns[static_cast<std::size_t>(peak)];
            const float beforePower = before.r * before.r + before.i * before.i;
            kiss_fft_cpx rotation;
            if (beforePower > 0.0f)
                rotation = ContinuedTurn(before, beforePower, half, gained);
            else
                rotation = StartingTurn(resynthesised[target], measured + gained, x, power_[peak]);
            const kiss_fft_cpx centred{half * rotation.r, half * rotation.i};
            for (int k = lo; k <= hi; ++k) nextTurns[static_cast<std::size_t>(k)] = centred;
            const float c = rotation.r;
            const float s = rotation.i;
            for (int k = std::max(lo, -move); k <= hi && k + move < bins; ++k) {
                const kiss_fft_cpx from = spectrum[k];
                kiss_fft_cpx& y = shifted[k + move];
                y.r += from.r * c - from.i * s;
                y.i += from.r * s + from.i * c;
            }
            // Moved by whole bins the lobe lies a fraction of a bin (`rest`) off the frequency
            // its phase now advances at: each frame's partial runs at a slightly wrong
            // frequency about its centre, and the frames overlap-add to a tone wobbling at the
            // hop rate. Under a Hann window a partial's lobe has a known shape, so a lone
            // partial's lobe is redrawn at its exact place once every region has moved
            // (RedrawLobes). That shape is a lone partial's: where the peak's neighbours say
            // otherwise (partials too close to resolve) the redrawing fades out, as it would
            // move what is not there.
            transforms_->regions[static_cast<std::size_t>(p)] = Transforms::Region{lo, hi, move, rotation, true};
            const float rest = (ratio - 1.0f) * frequency - static_cast<float>(move);
            // The neighbours' values over the peak's: a lone partial's are real (the part off
            // the real line is told first, without a division, and tells most peaks of noise),
            // and follow its lobe. A peak more than a bin off its partial is no lone partial's.
            const float peakPower = power_[peak];
            const kiss_fft_cpx below = spectrum[peak - 1];
            const kiss_fft_cpx above = spectrum[peak + 1];
            const float offLine = std::fabs(below.i * x.r - below.r * x.i) + std::fabs(above.i * x.r - above.r * x.i);
            const float at = deviation * binsPerTurn;  // the partial's place off the peak's bin
            if (hannWindow_ && rest != 0.0f && offLine < kLobeMisfit * peakPower && std::fabs(at) < 1.0f) {
                const float from = std::sin(kPi * at);
                const float centre = CentredLobe(0, at, from);
                const float misfit =
                    (offLine + std::fabs(below.r * x.r + below.i * x.i - peakPower * CentredLobe(-1, at, from) / centre) +
                     std::fabs(above.r * x.r + above.i * x.i - peakPower * CentredLobe(1, at, from) / centre)) /
                    peakPower;
                const float trust = std::min(1.0f, (kLobeMisfit - misfit) / (kLobeMisfit - kLoneMisfit));
                if (trust > 0.0f) {
                    // Near 0 Hz the partial's value at the peak is told apart from its mirror
                    // image's there.
                    const float image = peak < kMirrorBins ? CentredLobe(0, -static_cast<float>(2 * peak) - at, -from) : 0.0f;
                    const float scale = trust / (centre * centre - image * image);
                    transforms_->lones[static_cast<std::size_t>(loneCount++)] = Transforms::Lone{
                        p, at, rest, from, std::sin(kPi * (at + rest)),
                        {scale * (x.r * (centre - image)), scale * (x.i * (centre + image))}};
                }
            }
        } else {
            transforms_->regions[static_cast<std::size_t>(p)] = Transforms::Region{lo, hi, 0, {0, 0}, false};
        }
        lo = hi + 1;
    }
    RedrawLobes(peakCount, loneCount);
}

void PitchShifterProcessor::RedrawLobes(int peakCount, int loneCount) {
    const int bins = size_ / 2 + 1;
    kiss_fft_cpx* shifted = transforms_->shifted.data();
    const std::vector<Transforms::Region>& regions = transforms_->regions;
    for (int l = 0; l < loneCount; ++l) {
        const Transforms::Lone& lone = transforms_->lones[static_cast<std::size_t>(l)];
        const int p = lone.region;
        const Transforms::Region& home = regions[static_cast<std::size_t>(p)];
        const int peak = peaks_[p];
        // A low partial's lobe leans on its mirror image about 0 Hz, which a move takes the
        // wrong way (up when the partial goes up): near 0 Hz both are redrawn, the image
        // with the conjugate turn.
        const bool mirror = peak < kMirrorBins;
        const float at = lone.at;
        const float moved = at + lone.rest;
        const float mirrorFrom = -static_cast<float>(2 * peak) - at;
        const float mirrorTo = -static_cast<float>(2 * (peak + home.move)) - moved;
        const kiss_fft_cpx own = lone.own;
        const kiss_fft_cpx wanted = Multiply(own, home.rotation);
        // The lobe as measured and as wanted, and their mirror images (the image's conjugate
        // turn taken apart below), by bin off the peak.
        LobeTable was, now, wasImage, nowImage;
        FillLobe(was, at, lone.from);
        FillLobe(now, moved, lone.to);
        if (mirror) {
            FillLobe(wasImage, mirrorFrom, -lone.from);
            FillLobe(nowImage, mirrorTo, -lone.to);
        } else {
            wasImage.fill(0.0f);
            nowImage.fill(0.0f);
        }
        // The lobe's bins as measured went with whichever regions held them (its own and its
        // neighbours'), each by that region's move and turn: they are taken out there, and
        // the lobe is drawn whole at its exact place, with its own region's move and turn.
        // Below bin 0 it only reaches bins a move up leaves empty.
        const int first = std::max(peak - kLobeBins, -home.move);
        const int last = std::min(peak + kLobeBins, bins - 1 - std::max(home.move, 0));
        for (int k = first; k <= last; ++k) {
            const std::size_t j = static_cast<std::size_t>(k - peak + kLobeBins);
            const float main = now[j];
            const float image = nowImage[j];
            kiss_fft_cpx& y = shifted[k + home.move];
            y.r += (main + image) * wanted.r;
            y.i += (main - image) * wanted.i;
        }
        // What the regions moved, region by region from the one holding the first bin.
        int q = p;
        const int from = std::max(peak - kLobeBins, 0);
        const int to = std::min(peak + kLobeBins, bins - 1);
        while (q > 0 && regions[static_cast<std::size_t>(q)].lo > from) --q;
        for (; q < peakCount && regions[static_cast<std::size_t>(q)].lo <= to; ++q) {
            const Transforms::Region& holder = regions[static_cast<std::size_t>(q)];
            if (!holder.moved) continue;
            const int start = std::max({from, holder.lo, -holder.move});
            const int end = std::min({to, holder.hi, bins - 1 - holder.move});
            const kiss_fft_cpx turn = holder.rotation;
            for (int k = start; k <= end; ++k) {
                const std::size_t j = static_cast<std::size_t>(k - peak + kLobeBins);
                const kiss_fft_cpx m = Multiply({(was[j] + wasImage[j]) * own.r, (was[j] - wasImage[j]) * own.i}, turn);
                kiss_fft_cpx& y = shifted[k + holder.move];
                y.r -= m.r;
                y.i -= m.i;
            }
        }
    }
}

void PitchShifterProcessor::HandOn(int channel) {
    // The scratch spectra become the channel's last ones, and the last ones scratch for the
    // next frame, which writes them afresh.
    const std::size_t c = static_cast<std::size_t>(channel);
    transforms_->analysed[c].swap(transforms_->spectrum);
    transforms_->resynthesised[c].swap(transforms_->shifted);
    transforms_->followed[c].swap(transforms_->nextFollowed);
    transforms_->turns[c].swap(transforms_->nextTurns);
    kiss_fftri(transforms_->inverse[static_cast<std::size_t>(SizeIndex(size_))].cfg, transforms_->resynthesised[c].data(),
               frame_.data());
}

void PitchShifterProcessor::Process(const PitchShifterSettings& s, float* io, int frames, int channels) {
    if (channels_.empty()) return;
    // Settings can come straight from code as well as through the named parameters.
    const int size = static_cast<int>(std::bit_floor(static_cast<unsigned>(
        std::clamp(static_cast<int>(s.fftSize), kMinFftSize, kMaxFftSize))));
    const int overlap = std::clamp(static_cast<int>(s.overlap), 1, 32);
    const bool unity = s.IsNeutral();
    if (fresh_) {
        Configure(size, overlap);
        Restart();
        stage_ = unity ? Stage::Bypassed : Stage::Running;
        mix_.Jump(unity ? 0.0f : 1.0f);
        fresh_ = false;
    }
    const bool reconfigure = size != size_ || overlap != overlap_;
    ratio_ = s.pitch;

    switch (stage_) {
        case Stage::Bypassed:
            if (reconfigure) Configure(size, overlap);
            if (unity) return;
            Restart();
            stage_ = Stage::Filling;
            break;
        case Stage::Filling:
        case Stage::Running:
            unityHold_ = unity ? unityHold_ + frames : 0;
            if (reconfigure || unityHold_ >= unityHoldSamples_) {
                stage_ = Stage::Leaving;
                mix_.SetTarget(0.0f);
            }
            break;
        case Stage::Leaving:
            if (!unity && !reconfigure) {
                stage_ = Stage::Running;
                unityHold_ = 0;
                mix_.SetTarget(1.0f);
            }
            break;
    }

    const int used = std::min(channels, static_cast<int>(channels_.size()));
    for (int i = 0; i < frames; ++i) {
        float* frame = io + static_cast<std::ptrdiff_t>(i) * channels;
        if (stage_ == Stage::Bypassed) {
            // Left during this block; a setting that changed takes effect at the next one.
            return;
        }
        for (int c = 0; c < used; ++c) channels_[c].input[filled_] = frame[c];
        if (++filled_ == size_) {
            ShiftFrames(used, ratio_);
            filled_ = size_ - hop_;
            read_ = 0;
        }
        const float gain = hopGain_[read_];
        const float m = mix_.Next();
        for (int c = 0; c < used; ++c) {
            const float dry = frame[c];
            const float wet = channels_[c].output[read_] * gain;
            frame[c] = dry + m * (wet - dry);
        }
        ++read_;

        if (stage_ == Stage::Filling && --fillRemaining_ <= 0) {
            // The shifted sound has arrived: fade over to it.
            stage_ = Stage::Running;
            mix_.SetTarget(1.0f);
        } else if (stage_ == Stage::Leaving && mix_.At(0.0f)) {
            stage_ = Stage::Bypassed;
        }
    }
}

}  // namespace engine
