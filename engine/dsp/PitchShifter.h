#pragma once
// Pitch shifter: a short-time Fourier (phase vocoder) shifter that moves every partial by the
// pitch ratio and keeps the duration. Frames of fftSize samples are taken every
// fftSize / overlap samples (the hop) under a Hann window. Each peak of the spectrum is a
// partial; its true frequency comes from its phase advance since the previous frame. The bins
// around the peak move together to the bin of ratio times its frequency, keeping their shape
// and their phases relative to the peak (phase locking). From frame to frame the peak keeps
// its measured phase advance and gains (ratio - 1) times its frequency, followed smoothly, so
// that partials too close to resolve, which beat inside one peak, are not shaken by the
// swings of its measured frequency. Moved by whole bins, a lone partial's lobe would sit a
// fraction of a bin off its new frequency (a faint wobble at the hop rate around a pure tone):
// under the Hann window its shape is known, so it is redrawn at its exact place, with its
// mirror image about 0 Hz for low partials. The ratio is read every frame, so the autotune can
// change it continuously.
//
// At ratio 1 the shifter is left out and its input passes untouched. While it runs, its output
// is its input delayed by Latency() samples (shifted); engaging or leaving it crossfades with
// the dry sound. It leaves only after the ratio has stayed exactly 1 for a moment, so an
// autotune that touches 1 in passing does not toggle it.

#include <memory>
#include <span>
#include <vector>

#include "engine/dsp/ProcessorUnit.h"
#include "engine/dsp/Ramp.h"

namespace engine {

struct PitchShifterSettings {
    float pitch = 1;       // ratio, 0.5 .. 2
    float fftSize = 4096;  // 256 .. 8192, a power of two
    float overlap = 4;     // frames per fftSize, 1 .. 32, whole

    bool IsNeutral() const { return pitch == 1.0f; }
    static std::span<const ParamField<PitchShifterSettings>> Fields();
};

class PitchShifterProcessor {
public:
    static constexpr int kMinFftSize = 256;
    static constexpr int kMaxFftSize = 8192;

    PitchShifterProcessor();
    ~PitchShifterProcessor();
    PitchShifterProcessor(const PitchShifterProcessor&) = delete;
    PitchShifterProcessor& operator=(const PitchShifterProcessor&) = delete;

    void Prepare(double sampleRate, int maxFrames, int channels);
    void Process(const PitchShifterSettings& settings, float* io, int frames, int channels);
    void Reset() { fresh_ = true; }

    // Delay of the shifted sound behind the input, in samples, for the analysis in use.
    int Latency() const { return size_ - 1; }
    bool Running() const { return stage_ != Stage::Bypassed; }

private:
    enum class Stage { Bypassed, Filling, Running, Leaving };
    struct Transforms;  // the kissfft plans of every size and the spectra of each channel
    struct Channel {
        std::vector<float> input;   // the last fftSize samples
        std::vector<float> output;  // overlap-add of the resynthesised frames
    };

    void Configure(int size, int overlap);
    void Restart();
    // One hop: every channel's frame shifted and added to its output.
    void ShiftFrames(int used, float ratio);
    // The shifted frame of one channel, into frame_ (before the synthesis window), in three
    // steps:
    //   FindPeaks    the windowed frame's spectrum and its partials: each peak's bin (peaks_)
    //                and its measured phase advance off its bin's (deviations_); returns how
    //                many
    //   MoveRegions  each peak's region of bins, to the quietest bin before the next peak,
    //                moved to its shifted place and turned to carry the partial's phase on;
    //                then (RedrawLobes) each lone partial's lobe taken out where the regions
    //                moved it and drawn whole at the exact place of its shifted frequency
    //   HandOn       this frame's spectra, followed frequencies and turns kept for the next
    //                frame; the shifted spectrum back into samples
    void ShiftFrame(int channel, float ratio);
    int FindPeaks(int channel);
    void MoveRegions(int channel, int peakCount, float ratio);
    void RedrawLobes(int peakCount, int loneCount);
    void HandOn(int channel);

    double sampleRate_ = 44100;
    std::vector<Channel> channels_;
    std::unique_ptr<Transforms> transforms_;
    int size_ = 4096;
    int overlap_ = 4;
    int hop_ = 1024;
    bool hannWindow_ = true;  // the analysis window is Hann (from three frames a window up)

    // Per analysis setting: the window, the overlap-add gain per position in a hop, and each
    // bin's expected phase advance over one hop (in turns, whole turns removed).
    std::vector<float> window_;
    std::vector<float> hopGain_;
    std::vector<float> expectedAdvance_;
    // Scratch for one frame.
    std::vector<float> frame_;
    std::vector<float> shifted_;  // the first channel's shifted frame, for channels that follow it
    std::vector<float> power_;
    std::vector<int> peaks_;
    std::vector<float> deviations_;  // per peak: its phase advance off its bin's, in turns

    int filled_ = 0;  // samples in each channel's input
    int read_ = 0;    // read position in each channel's output, within the current hop
    int fillRemaining_ = 0;
    int unityHold_ = 0;
    int unityHoldSamples_ = 0;
    float ratio_ = 1;
    Stage stage_ = Stage::Bypassed;
    Ramp mix_;  // 0 dry, 1 shifted
    bool fresh_ = true;
};

using PitchShifter = ProcessorUnit<PitchShifterSettings, PitchShifterProcessor>;

}  // namespace engine
