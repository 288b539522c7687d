// The pitch shifter: partials move by the ratio, the duration stays, and a ratio that changes
// every frame is followed smoothly.
#include <gtest/gtest.h>

#include <kiss_fftr.h>

#include <cmath>

#include "DspTestUtil.h"
#include "engine/dsp/PitchShifter.h"

using namespace engine;
using namespace dsptest;

namespace {

const double kSemitone = std::pow(2.0, 1.0 / 12.0);

std::vector<float> Shift(const std::vector<float>& in, float ratio, int fftSize = 4096, int overlap = 4,
                         int channels = 1) {
    PitchShifter shifter;
    shifter.SetParam("autoPitch", ratio);
    shifter.SetParam("autoFFT", static_cast<float>(fftSize));
    shifter.SetParam("autoOverlap", static_cast<float>(overlap));
    shifter.Prepare(kRate, kBlock, channels);
    std::vector<float> out = in;
    RunBlocks(shifter, out, channels);
    return out;
}

// The share of x[from, from + 65536)'s energy, in dB, lying more than 0.6 % (and 3 Hz) away
// from every target frequency: what a shifter smeared or added.
double EnergyOffTargets(const std::vector<float>& x, std::size_t from, const std::vector<double>& targets) {
    constexpr int n = 65536;
    kiss_fftr_cfg cfg = kiss_fftr_alloc(n, 0, nullptr, nullptr);
    std::vector<float> frame(n);
    std::vector<kiss_fft_cpx> spectrum(n / 2 + 1);
    for (std::size_t i = 0; i < n; ++i) {
        frame[i] = x[from + i] * static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / n));
    }
    kiss_fftr(cfg, frame.data(), spectrum.data());
    kiss_fftr_free(cfg);
    double total = 0, outside = 0;
    for (std::size_t k = 1; k <= n / 2; ++k) {
        const double f = static_cast<double>(k) * kRate / n;
        const double p = static_cast<double>(spectrum[k].r) * spectrum[k].r + static_cast<double>(spectrum[k].i) * spectrum[k].i;
        total += p;
        const bool near = std::any_of(targets.begin(), targets.end(),
                                      [f](double t) { return std::fabs(f - t) <= std::max(3.0, 0.006 * t); });
        if (!near) outside += p;
    }
    return 10.0 * std::log10(outside / total);
}

// The same share under a Kaiser window (beta 16, side lobes some 150 dB down) with each target
// given the window's main lobe and a bin: it reads below -120 dB on an unshifted tone, where
// the Hann window above leaks at -50 to -60 dB and hides what a shift adds to a pure tone.
double ResidueOffTargets(const std::vector<float>& x, std::size_t from, const std::vector<double>& targets) {
    constexpr int n = 65536;
    constexpr double beta = 16;
    auto i0 = [](double v) {
        double term = 1, sum = 1;
        for (int k = 1; k < 200 && term > 1e-17 * sum; ++k) {
            term *= (v / (2 * k)) * (v / (2 * k));
            sum += term;
        }
        return sum;
    };
    kiss_fftr_cfg cfg = kiss_fftr_alloc(n, 0, nullptr, nullptr);
    std::vector<float> frame(n);
    std::vector<kiss_fft_cpx> spectrum(n / 2 + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const double r = 2.0 * static_cast<double>(i) / (n - 1) - 1.0;
        frame[i] = x[from + i] * static_cast<float>(i0(beta * std::sqrt(std::max(0.0, 1.0 - r * r))) / i0(beta));
    }
    kiss_fftr(cfg, frame.data(), spectrum.data());
    kiss_fftr_free(cfg);
    const double lobeHz = (std::sqrt(1.0 + beta * beta / (std::numbers::pi * std::numbers::pi)) + 1.0) * kRate / n;
    double total = 0, outside = 0;
    for (std::size_t k = 1; k <= n / 2; ++k) {
        const double f = static_cast<double>(k) * kRate / n;
        const double p = static_cast<double>(spectrum[k].r) * spectrum[k].r + static_cast<double>(spectrum[k].i) * spectrum[k].i;
        total += p;
        const bool near = std::any_of(targets.begin(), targets.end(), [f, lobeHz](double t) { return std::fabs(f - t) <= lobeHz; });
        if (!near) outside += p;
    }
    return 10.0 * std::log10(std::max(outside, 1e-300) / total);
}

}  // namespace

TEST(PitchShifter, A440UpOneSemitoneIsA466WithinTwoCents) {
    struct Case {
        double ratio;
        int fftSize;
        int overlap;
    };
    for (const Case& c : {Case{kSemitone, 4096, 4}, Case{kSemitone, 2048, 8}, Case{kSemitone, 8192, 4},
                          Case{1.0 / kSemitone, 4096, 4}, Case{2.0, 4096, 4}, Case{0.5, 4096, 4}, Case{1.5, 1024, 4}}) {
        const std::vector<float> out = Shift(Sine(440, 3 * 44100), static_cast<float>(c.ratio), c.fftSize, c.overlap);
        const double expected = 440.0 * c.ratio;
        const double measured = PeakFrequency(out, 44100, 65536, expected - 20, expected + 20);
        EXPECT_NEAR(Cents(measured, expected), 0.0, 2.0)
            << "ratio " << c.ratio << " fft " << c.fftSize << "/" << c.overlap << ": " << measured << " Hz";
        // The level is kept too.
        EXPECT_NEAR(Db(Rms(out, 44100, 3 * 44100) / Rms(Sine(440, 44100))), 0.0, 1.0) << "ratio " << c.ratio;
    }
}

TEST(PitchShifter, AToneBurstKeepsItsDurationAndArrivesAfterTheLatency) {
    // Half a second of tone in two seconds of silence.
    std::vector<float> in(2 * 44100, 0.0f);
    const std::vector<float> tone = Sine(440, 22050);
    std::copy(tone.begin(), tone.end(), in.begin() + 22050);
    for (float ratio : {1.25f, 0.8f}) {
        PitchShifter shifter;
        shifter.SetParam("autoPitch", ratio);
        shifter.Prepare(kRate, kBlock, 1);
        std::vector<float> out = in;
        RunBlocks(shifter, out, 1);
        const int latency = shifter.Core().Latency();
        EXPECT_EQ(latency, 4095);
        // Where the output is above a quarter of the tone's level, in 10 ms windows.
        int first = -1, last = -1;
        for (int w = 0; w + 441 <= static_cast<int>(out.size()); w += 441) {
            if (Rms(out, w, w + 441) > 0.25 * 0.354) {
                if (first < 0) first = w;
                last = w + 441;
            }
        }
        // A window (4096 samples) smears each edge by a little under half of itself.
        EXPECT_NEAR(first, 22050 + latency, 2100) << ratio;
        EXPECT_NEAR(last, 44100 + latency, 2100) << ratio;
        EXPECT_NEAR(last - first, 22050, 1500) << ratio;
    }
}

TEST(PitchShifter, ARatioChangingEveryFrameIsFollowedWithoutClicks) {
    // The autotune writes a new ratio 60 times a second: here a glide from 1 up to 1.5 over
    // two seconds, then two seconds held.
    PitchShifter shifter;
    shifter.Prepare(kRate, kBlock, 1);
    const int frame = 735;
    std::vector<float> buffer = Sine(220, 4 * 44100);
    const int glideFrames = 2 * 44100 / frame;
    for (int start = 0, n = 0; start < static_cast<int>(buffer.size()); start += frame, ++n) {
        const float ratio = 1.0f + 0.5f * std::min(1.0f, static_cast<float>(n) / glideFrames);
        shifter.SetParam("autoPitch", ratio);
        shifter.Process(buffer.data() + start, std::min(frame, static_cast<int>(buffer.size()) - start), 1);
    }
    // A 330 Hz sine of amplitude 0.5 moves at most 0.0235 a sample; a click moves far more.
    const float natural = static_cast<float>(0.5 * 2 * std::numbers::pi * 330 / kRate);
    EXPECT_LT(MaxStep(buffer, 0, buffer.size()), 1.3f * natural);
    // Half-way through the glide the pitch is about half-way up (within the latency).
    const double middle = PeakFrequency(buffer, 44100 - 4096, 8192, 220, 340);
    EXPECT_NEAR(middle, 220 * 1.25, 12.0);
    EXPECT_NEAR(Cents(PeakFrequency(buffer, 3 * 44100 - 16384, 32768, 300, 360), 330), 0.0, 2.0);
}

TEST(PitchShifter, AChordsClosePartialsStayCleanShiftedDownAndUp) {
    // G major of three tones of twelve harmonics: partials of different notes come within a
    // bin or two of each other (and a shift down crowds them further), and pairs within one
    // bin beat. Smeared, they spread energy between the partials' new places.
    // The partials' phases differ from case to case: how a chord's close partials beat,
    // and so what the shifter meets at its start, depends on them.
    struct Case {
        double semitones;
        int phases;
        double limitDb;
    };
    for (const Case& c : {Case{-5, 0, -38}, Case{2, 0, -42}, Case{-5, 4, -38}, Case{-5, 6, -38}}) {
        const double ratio = std::pow(2.0, c.semitones / 12.0);
        std::vector<float> in(3 * 44100, 0.0f);
        std::vector<double> targets;
        for (double root : {196.0, 246.9, 293.7}) {
            for (int h = 1; h <= 12; ++h) {
                targets.push_back(root * h * ratio);
                const double phase = h + c.phases * (0.37 * h + 1.3 * root);
                for (std::size_t i = 0; i < in.size(); ++i) {
                    in[i] += static_cast<float>(0.1 / h * std::sin(2 * std::numbers::pi * root * h * static_cast<double>(i) / kRate + phase));
                }
            }
        }
        const std::vector<float> out = Shift(in, static_cast<float>(ratio));
        EXPECT_LT(EnergyOffTargets(out, 44100, targets), c.limitDb) << c.semitones << " semitones, phases " << c.phases;
    }
}

TEST(PitchShifter, LoneTonesLandingBetweenBinsStayPure) {
    // A shift moves a partial by a fraction of a bin as well as by whole ones (440 Hz down five
    // semitones lands a quarter of a bin off at 4096 samples): left there, each frame's partial
    // runs a little off its frequency about the frame's centre, and the frames add up to a tone
    // wobbling at the hop rate, heard as a faint buzz around a pure tone.
    struct Case {
        std::vector<double> roots;
        int harmonics;
        double semitones;
        int fftSize;
        int overlap;
        double limitDb;
    };
    // The lowest tones lean on their mirror images about 0 Hz; twelve harmonics 20 bins apart,
    // and a triad of pure tones 4 to 5 bins apart, reach into each other's bins.
    for (const Case& c : {Case{{440}, 1, -5, 4096, 4, -110}, Case{{440}, 1, 2, 4096, 4, -110},
                          Case{{220}, 1, -5, 4096, 4, -110}, Case{{330}, 1, -3, 2048, 8, -100},
                          Case{{110}, 1, -5, 4096, 4, -100}, Case{{110}, 1, 2, 4096, 4, -100},
                          Case{{220}, 12, -5, 4096, 4, -98}, Case{{220}, 12, 2, 4096, 4, -98},
                          Case{{196, 246.9, 293.7}, 1, -5, 4096, 4, -68}}) {
        const double ratio = std::pow(2.0, c.semitones / 12.0);
        std::vector<float> in(3 * 44100, 0.0f);
        std::vector<double> targets;
        for (double root : c.roots) {
            for (int h = 1; h <= c.harmonics; ++h) {
                targets.push_back(root * h * ratio);
                const double amplitude = 0.3 / static_cast<double>(c.roots.size()) / h;
                for (std::size_t i = 0; i < in.size(); ++i) {
                    in[i] += static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * root * h * static_cast<double>(i) / kRate + h));
                }
            }
        }
        const std::vector<float> out = Shift(in, static_cast<float>(ratio), c.fftSize, c.overlap);
        const double residue = ResidueOffTargets(out, 44100, targets);
        EXPECT_LT(residue, c.limitDb) << c.roots.size() << " tones from " << c.roots[0] << " Hz, " << c.harmonics
                                      << " harmonics, " << c.semitones << " semitones, fft " << c.fftSize << "/"
                                      << c.overlap;
    }
    // The unshifted tone, which the shifter leaves untouched, for the measure's own floor.
    EXPECT_LT(ResidueOffTargets(Sine(440, 3 * 44100), 44100, {440.0}), -120.0);
}

TEST(PitchShifter, AGlidingToneIsShiftedAsItGlides) {
    // 330 Hz up to 495 Hz over three seconds, shifted down a fourth: the shifted pitch follows
    // the glide, not a moment behind it.
    const double ratio = 0.75;
    std::vector<float> in(3 * 44100);
    double phase = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = static_cast<float>(0.5 * std::sin(phase));
        phase += 2 * std::numbers::pi * (330.0 + 165.0 * static_cast<double>(i) / static_cast<double>(in.size())) / kRate;
    }
    const std::vector<float> out = Shift(in, static_cast<float>(ratio));
    for (double second : {1.0, 2.0}) {
        // The input's frequency at that moment, which comes out one latency (4095 samples) later.
        const double expected = ratio * (330.0 + 165.0 * second / 3.0);
        const std::size_t centre = static_cast<std::size_t>(second * kRate) + 4095;
        const double measured = PeakFrequency(out, centre - 2048, 4096, expected - 20, expected + 20);
        EXPECT_NEAR(Cents(measured, expected), 0.0, 10.0) << second << " s: " << measured << " Hz";
    }
}

TEST(PitchShifter, StereoChannelsAreShiftedAlikeAndMonoWorksInAStereoUnit) {
    const std::vector<float> stereo = Shift(Sine(300, 44100, 0.5f, 2), 1.2f, 4096, 4, 2);
    EXPECT_EQ(Channel(stereo, 2, 0), Channel(stereo, 2, 1));
    // Mono fed to a unit prepared for stereo gives the same as a mono unit.
    PitchShifter shifter;
    shifter.SetParam("autoPitch", 1.2f);
    shifter.Prepare(kRate, kBlock, 2);
    std::vector<float> mono = Sine(300, 44100);
    RunBlocks(shifter, mono, 1);
    EXPECT_EQ(mono, Channel(stereo, 2, 0));
}

TEST(PitchShifter, APannedMonoSoundComesOutShiftedAsEachSideWouldBeAlone) {
    // Both sides carry the same sound at different gains; the stereo unit shifts one side and
    // scales it for the other, which must sound exactly like shifting each side on its own.
    const std::vector<float> tone = Sine(330, 44100);
    std::vector<float> left = tone, right = tone, stereo(2 * tone.size());
    for (std::size_t i = 0; i < tone.size(); ++i) {
        left[i] *= 0.7f;
        right[i] *= 0.4f;
        stereo[2 * i] = left[i];
        stereo[2 * i + 1] = right[i];
    }
    const std::vector<float> shifted = Shift(stereo, 1.3f, 2048, 4, 2);
    const std::vector<float> leftAlone = Shift(left, 1.3f, 2048, 4, 1);
    const std::vector<float> rightAlone = Shift(right, 1.3f, 2048, 4, 1);
    const std::vector<float> l = Channel(shifted, 2, 0), r = Channel(shifted, 2, 1);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        ASSERT_NEAR(l[i], leftAlone[i], 1e-5f) << i;
        ASSERT_NEAR(r[i], rightAlone[i], 1e-5f) << i;
    }
}

TEST(PitchShifter, BackAtRatioOneItStepsOutAndPassesTheInputUntouched) {
    PitchShifter shifter;
    shifter.SetParam("autoPitch", 1.5f);
    shifter.Prepare(kRate, kBlock, 1);
    std::vector<float> warm = Noise(44100, 2);
    RunBlocks(shifter, warm, 1);
    ASSERT_TRUE(shifter.Core().Running());
    shifter.SetParam("autoPitch", 1.0f);
    std::vector<float> settle = Noise(22050, 3);
    RunBlocks(shifter, settle, 1);
    EXPECT_FALSE(shifter.Core().Running());
    std::vector<float> in = Noise(44100, 4);
    std::vector<float> out = in;
    RunBlocks(shifter, out, 1);
    EXPECT_EQ(out, in);
}

TEST(PitchShifter, AnalysisSizeIsAPowerOfTwoAndOverlapAWholeNumber) {
    struct Case {
        const char* name;
        float set;
        float expected;
    };
    PitchShifter shifter;
    for (const Case& c : {Case{"autoFFT", 3000, 4096}, Case{"autoFFT", 2800, 2048}, Case{"autoFFT", 100, 256},
                          Case{"autoFFT", 100000, 8192}, Case{"autoFFT", 1024, 1024}, Case{"autoOverlap", 2.6f, 3},
                          Case{"autoOverlap", 0, 1}, Case{"autoOverlap", 64, 32}, Case{"autoPitch", 3, 2},
                          Case{"autoPitch", 0.1f, 0.5f}}) {
        ASSERT_TRUE(shifter.SetParam(c.name, c.set));
        EXPECT_EQ(shifter.GetParam(c.name), c.expected) << c.name << " " << c.set;
    }
}
