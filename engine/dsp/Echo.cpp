/*
 * Mixes each channel with a delayed copy of itself and feeds input plus decayed copy back into
 * that channel's delay line, which produces the repeats. Process first updates the ramps and the
 * tap, then cuts the block into pieces: single frames while the tap crossfades, chunks once it has
 * settled, with a separate loop for plain stereo at constant levels. These paths share the lines
 * and ramps, so one block can pass from one path to another. Prepare must run first, since without
 * lines Process returns at once.
 */
#include "engine/dsp/Echo.h"

#include <algorithm>
#include <cmath>

#include "engine/dsp/Levels.h"
#include "engine/dsp/WideVectors.h"

namespace engine {

namespace {

// Matches the 5000 ms upper limit of echoDelay; Prepare sizes the lines from it.
constexpr double kMaxDelaySeconds = 5.0;
// Long enough that the crossfade between two repeat positions sounds like a quick move.
constexpr double kDelayFadeSeconds = 0.05;

}  // namespace

std::span<const ParamField<EchoSettings>> EchoSettings::Fields() {
    static constexpr ParamField<EchoSettings> fields[] = {
        {"echoWetMix", 0, 1, &EchoSettings::wetMix},
        {"echoDryMix", 0, 1, &EchoSettings::dryMix},
        {"echoDelay", 10, 5000, &EchoSettings::delay},
        {"echoDecay", 0, 1, &EchoSettings::decay},
    };
    return fields;
}

int EchoProcessor::DelaySamples(float ms) const {
    // At 44100 Hz, 500 ms gives 22050 samples. The minimum of 1 matters because Process cuts its
    // chunks to the delay, and a chunk of 0 frames would never advance its loop.
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(ms) * sampleRate_ / 1000.0)));
}

void EchoProcessor::Prepare(double sampleRate, int, int channels) {
    sampleRate_ = sampleRate;
    lines_.assign(static_cast<std::size_t>(std::max(channels, 0)), DelayLine{});
    for (DelayLine& line : lines_) line.Allocate(SecondsToSamples(kMaxDelaySeconds, sampleRate) + 1);
    const int ramp = SecondsToSamples(kRampSeconds, sampleRate);
    wet_.SetLength(ramp);
    dry_.SetLength(ramp);
    decay_.SetLength(ramp);
    feed_.SetLength(ramp);
    tap_.SetLength(SecondsToSamples(kDelayFadeSeconds, sampleRate));
    fresh_ = true;
}

QS_WIDE_VECTORS void EchoProcessor::Process(const EchoSettings& s, float* io, int frames, int channels) {
    if (lines_.empty()) return;
    const int delay = DelaySamples(s.delay);
    if (fresh_) {
        wet_.Jump(s.wetMix);
        dry_.Jump(s.dryMix);
        decay_.Jump(s.decay);
        feed_.Jump(1.0f);
        tap_.Jump(delay);
        for (DelayLine& line : lines_) line.Clear();
        // idle_ starts out true. Left so, the wake-up branch below would also run and fade in an
        // input that a fresh start takes at full level.
        idle_ = false;
        fresh_ = false;
    }
    wet_.SetTarget(s.wetMix);
    dry_.SetTarget(s.dryMix);
    decay_.SetTarget(s.decay);
    if (wet_.At(0.0f) && dry_.At(1.0f)) {
        // Nothing is written to the lines while bypassed, so their contents go stale; the flag
        // makes the next active block clear them.
        idle_ = true;
        return;
    }
    if (idle_) {
        // Back from the bypass: forget the old repeats and start at the current delay.
        for (DelayLine& line : lines_) line.Clear();
        tap_.Jump(delay);
        feed_.Jump(0.0f);
        feed_.SetTarget(1.0f);
        idle_ = false;
    }
    tap_.SetTarget(delay);
    const int used = std::min(channels, static_cast<int>(lines_.size()));
    // The pieces differ in length, so each branch advances start itself. The tap can settle
    // partway through a block, and the rest then runs in chunks.
    for (int start = 0; start < frames;) {
        float* block = io + static_cast<std::ptrdiff_t>(start) * channels;
        if (!tap_.Settled()) {
            // Crossfading between two repeat positions: one sample at a time.
            RunSample(block, used);
            ++start;
            continue;
        }
        // A chunk no longer than the delay reads only what was written before it.
        const int delay = tap_.From();
        // With a delay of 441 samples, a block of 150 frames runs as 64, 64 and 22.
        const int n = std::min({frames - start, kChunk, delay});
        // Tested for each chunk, as a ramp may settle within the block. The stereo loop reads the
        // levels without advancing them, so all four have to be at rest.
        if (used == 2 && channels == 2 && wet_.Settled() && dry_.Settled() && decay_.Settled() && feed_.Settled()) {
            RunStereoChunk(block, n, delay);
        } else {
            RunChunk(block, n, channels, used, delay);
        }
        start += n;
    }
}

void EchoProcessor::RunChunk(float* block, int n, int channels, int used, int delay) {
    Scratch& w = scratch_;
    // The levels are laid out once per chunk, so every channel gets the same level at frame i;
    // stepping the ramps inside the channel loop would advance them once per channel.
    wet_.Fill(w.wet.data(), n);
    dry_.Fill(w.dry.data(), n);
    decay_.Fill(w.decay.data(), n);
    feed_.Fill(w.feed.data(), n);
    for (int c = 0; c < used; ++c) {
        DelayLine& line = lines_[static_cast<std::size_t>(c)];
        line.ReadBlock(delay, w.repeat.data(), n);
        unsigned over = 0;
        for (int i = 0; i < n; ++i) {
            float& v = block[static_cast<std::ptrdiff_t>(i) * channels + c];
            // Copied because v is a reference into the block and is overwritten with the output
            // below.
            const float x = v;
            const float repeat = w.repeat[i];
            const float fed = w.feed[i] * x + w.decay[i] * repeat;
            over |= BeyondFullScale(fed);
            w.write[i] = FlushDenormal(fed);
            v = w.dry[i] * x + w.wet[i] * repeat;
        }
        LimitChunk(w.write.data(), n, over != 0);
        line.WriteBlock(w.write.data(), n);
    }
}

void EchoProcessor::RunStereoChunk(float* block, int n, int delay) {
    // The levels are constants, and both sides go through one loop over the frames as they lie.
    Scratch& w = scratch_;
    const float wet = wet_.Value(), dry = dry_.Value(), decay = decay_.Value(), feed = feed_.Value();
    DelayLine &leftLine = lines_[0], &rightLine = lines_[1];
    // The repeats straight from the lines where they lie in one run (almost always).
    const float* leftRepeats = leftLine.Straight(delay, n);
    // Without a direct pointer the run is copied to scratch. Each side has its own buffer, as the
    // loop reads both at once.
    if (leftRepeats == nullptr) {
        leftLine.ReadBlock(delay, w.repeat.data(), n);
        leftRepeats = w.repeat.data();
    }
    const float* rightRepeats = rightLine.Straight(delay, n);
    if (rightRepeats == nullptr) {
        rightLine.ReadBlock(delay, w.repeat2.data(), n);
        rightRepeats = w.repeat2.data();
    }
    unsigned over = 0;
    for (int i = 0; i < n; ++i) {
        float* frame = block + static_cast<std::ptrdiff_t>(i) * 2;
        const float left = frame[0], right = frame[1];
        const float leftRepeat = leftRepeats[i], rightRepeat = rightRepeats[i];
        const float leftFed = feed * left + decay * leftRepeat;
        const float rightFed = feed * right + decay * rightRepeat;
        over |= BeyondFullScale(leftFed) | BeyondFullScale(rightFed);
        w.write[i] = FlushDenormal(leftFed);
        w.write2[i] = FlushDenormal(rightFed);
        frame[0] = dry * left + wet * leftRepeat;
        frame[1] = dry * right + wet * rightRepeat;
    }
    // The flag covers both sides, so an excess on either one is reported for both.
    LimitChunk(w.write.data(), n, over != 0);
    LimitChunk(w.write2.data(), n, over != 0);
    // Written only after the loop, because the repeat pointers may still refer to the lines' own
    // memory.
    leftLine.WriteBlock(w.write.data(), n);
    rightLine.WriteBlock(w.write2.data(), n);
}

void EchoProcessor::RunSample(float* frame, int used) {
    const float wet = wet_.Next();
    const float dry = dry_.Next();
    const float decay = decay_.Next();
    const float feed = feed_.Next();
    // Stepped once per frame, outside the channel loop, so all channels read from the same point
    // of the crossfade.
    tap_.Step();
    for (int c = 0; c < used; ++c) {
        DelayLine& line = lines_[static_cast<std::size_t>(c)];
        const float x = frame[c];
        const float repeat = ReadFaded(line, tap_);
        // The limit applies to what circulates, not to the output mix below.
        line.Write(FlushDenormal(LimitFeedback(feed * x + decay * repeat)));
        frame[c] = dry * x + wet * repeat;
    }
}

}  // namespace engine
