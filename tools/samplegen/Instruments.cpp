/*
 * Renders drums, percussion, pitched instruments, a sung voice, cymbals and effects into sample
 * buffers. A generator usually sizes a silent buffer, then walks it once, turning the sample index
 * into seconds, running oscillators and noise through filters and multiplying by an envelope.
 * Oscillators, filters and phases are locals that carry state from one sample to the next, so they
 * must be created outside the sample loop and stepped in order. Randomness comes from the caller's
 * Noise, so adding, dropping or reordering draws changes that sound and the ones rendered after
 * it. Reverberation, echo and reversal work on finished buffers, as do the treatments at the end,
 * which edit in place.
 */
#include "tools/samplegen/Instruments.h"

#include <algorithm>
#include <array>

namespace samplegen {
namespace {

// The length must not be negative: the cast to size_t would turn a negative frame count into a
// huge size.
Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(Frames(seconds)), 0.0); }

// Picks the waveform at run time, so Bass, Chord, Pad and Lead can share one loop for the shapes a
// spec may ask for.
double Wave1(Osc& o, Wave w, double hz) {
    switch (w) {
        case Wave::Saw: return o.Saw(hz);
        case Wave::Square: return o.Pulse(hz, 0.5);
        case Wave::Tri: return o.Tri(hz);
        case Wave::Sine: return o.Sine(hz);
    }
    // Reached only by a value outside the four cases, which then plays as silence.
    return 0.0;
}

// Level that rises over `attack`, holds, and falls away over `release` at the end.
double Gate(double t, double length, double attack, double release) {
    // An attack of zero means full level from the first sample, and the test also avoids dividing
    // by zero.
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    // The fall begins at length - release and stays at zero past the end. With length 1.0 and
    // release 0.1, t = 0.95 gives 0.5. If attack and release together exceed the length, the two
    // ramps overlap and full level is never reached.
    double r = release > 0 ? std::clamp((length - t) / release, 0.0, 1.0) : 1.0;
    return a * r;
}

// Oscillators spread evenly in cents around a pitch, each starting at its own phase so that
// stacked voices do not add up into one spike.
std::vector<Osc> Spread(int count, Noise& n) {
    // Only the starting phases are set here, one random draw per oscillator; the pitches come from
    // SpreadCents or the caller's own frequencies.
    std::vector<Osc> oscs;
    for (int i = 0; i < count; ++i) oscs.emplace_back(n.Uniform(0.0, 1.0));
    return oscs;
}
// Maps copy 0 to -cents and the last copy to +cents, in equal steps. Three copies at 12 cents give
// -12, 0 and 12.
double SpreadCents(int i, int count, double cents) {
    // A single copy stays in tune, and the division by count - 1 below never meets zero.
    if (count <= 1) return 0.0;
    return cents * (2.0 * i / (count - 1) - 1.0);
}

// Detuned copies of every note of a chord: one oscillator and one frequency per copy.
struct VoiceStack {
    // Runs parallel to hz: oscillator k plays frequency k. Entries are grouped by note, with the
    // copies of one note side by side.
    std::vector<Osc> oscs;
    std::vector<double> hz;
};
// Creates intervals times copies oscillators, then pushes the same number of frequencies, which
// keeps the two vectors the same length. Two intervals with three copies at 12 cents make six
// entries, offset by -12, 0, 12, -12, 0, 12. Dividing by 100 turns cents into the semitones that
// Semitones takes.
VoiceStack Stack(int root, const std::vector<int>& intervals, int copies, double cents, Noise& n) {
    VoiceStack v{Spread(static_cast<int>(intervals.size()) * copies, n), {}};
    for (int iv : intervals)
        for (int c = 0; c < copies; ++c) v.hz.push_back(NoteHz(root + iv) * Semitones(SpreadCents(c, copies, cents) / 100.0));
    return v;
}

}  // namespace

// ---- drums ----

Buffer Kick(const KickSpec& s, Noise& n) {
    // The longer of the two wins, so a short requested length can't cut off the hold and decay.
    Buffer b = Silence(std::max(s.length, s.hold + s.decay));
    double phase = 0.0;
    Svf clickFilter, tame;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // The pitch drops exponentially towards endHz, and after `sweep` seconds about 37% of the
        // gap is left. From 200 to 50 Hz that is about 105 Hz.
        double hz = s.endHz + (s.startHz - s.endHz) * std::exp(-t / s.sweep);
        // The phase is summed step by step because the pitch moves; sin(kTwoPi * hz * t) with a
        // changing hz would jump to wrong pitches.
        phase += hz / kRate;
        // The harmonic is taken from the same phase, so it stays locked an octave above the body
        // through the whole sweep.
        double body = std::sin(kTwoPi * phase) + s.harmonic * std::sin(2.0 * kTwoPi * phase);
        double env = t < s.hold ? 1.0 : Decay60(t - s.hold, s.decay);
        // The click mixes a noise tick that fades in about a millisecond with a slightly longer
        // sine at 40% of clickHz. That sine has a fixed pitch, so it can use t directly.
        double click = 0.7 * clickFilter.High(n.White(), s.clickHz) * std::exp(-t / 0.0012) +
                       0.3 * std::sin(kTwoPi * s.clickHz * 0.4 * t) * std::exp(-t / 0.003);
        double x = body * env + s.click * click;
        // Drive comes before the low-pass, so the filter also trims the overtones that saturation
        // adds. Zero switches either stage off.
        if (s.drive > 0) x = Saturate(x, s.drive);
        if (s.lowpass > 0) x = tame.Low(x, s.lowpass);
        b[i] = x;
    }
    return b;
}

Buffer Snare(const SnareSpec& s, Noise& n) {
    // The extra 0.02 s leaves a little room after the slower of the two decays.
    Buffer b = Silence(std::max(s.length, std::max(s.noiseDecay, s.toneDecay) + 0.02));
    Osc head1, head2;
    Svf wiresLow, wiresHigh, crack;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // The head starts 30% sharp and settles on toneHz with a 10 ms time constant; both head
        // tones follow it.
        double hz = s.toneHz * (1.0 + 0.3 * std::exp(-t / 0.01));
        double tone = head1.Sine(hz) * Decay60(t, s.toneDecay) +
                      0.5 * head2.Sine(hz * s.toneRatio) * Decay60(t, s.toneDecay * 0.7);
        // A high-pass at noiseLowHz followed by a low-pass at noiseHighHz leaves the band between
        // them, so noiseLowHz should be the smaller.
        double w = wiresHigh.Low(wiresLow.High(n.White(), s.noiseLowHz), s.noiseHighHz);
        // The one-millisecond ramp softens the start of the wires and leaves the first instant to
        // the snap.
        double wires = w * Decay60(t, s.noiseDecay) * std::min(1.0, t / 0.001);
        double snap = crack.High(n.White(), 4000.0) * std::exp(-t / 0.004);
        double x = s.toneLevel * tone + s.noiseLevel * wires + s.snap * snap;
        if (s.drive > 0) x = Saturate(x, s.drive);
        b[i] = x;
    }
    // The room is added after the loop, so the drive distorts the drum but not its reverberation.
    if (s.room > 0) Room(b, 0.35, 0.5, s.room);
    return b;
}

Buffer Hat(const HatSpec& s, Noise& n) {
    // Six square waves at unrelated pitches give the clangy metal; noise gives the hiss.
    static constexpr std::array<double, 6> kMetal{317.0, 437.0, 563.0, 709.0, 877.0, 1013.0};
    Buffer b = Silence(std::max(s.length, s.decay + 0.02));
    // The count must match kMetal, because the loop uses one index for both.
    std::vector<Osc> bank = Spread(6, n);
    Svf band, low1, low2;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double metal = 0.0;
        for (size_t k = 0; k < bank.size(); ++k) metal += bank[k].Pulse(kMetal[k] * s.pitch);
        // `metal` crossfades from pure noise at 0 to pure square waves at 1. Dividing by 6 keeps
        // the sum at the scale of a single wave.
        double src = s.metal * metal / 6.0 + (1.0 - s.metal) * n.White();
        double x = band.Band(src, s.bandHz, 0.9);
        // Two high-passes in a row at the same cutoff make a steeper slope than one, which keeps
        // the low end of the squares out.
        x = low2.High(low1.High(x, s.lowCutHz), s.lowCutHz);
        double env = std::min(1.0, t / s.attack) * Decay60(t, s.decay);
        b[i] = x * env;
    }
    return b;
}

Buffer Tom(const TomSpec& s, Noise& n) {
    double length = std::max(s.length, s.decay + 0.02);
    // Ratios of the first modes of a circular drum head.
    static constexpr std::array<double, 3> kModes{1.594, 2.136, 2.296};
    static constexpr std::array<double, 3> kLevels{0.45, 0.3, 0.22};
    Buffer b = Silence(length);
    // Slot 0 is the fundamental and slots 1 to 3 are the head modes, hence the k + 1 below.
    std::array<double, 4> phase{};
    Svf stick;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // `bend` is a fraction of the pitch: 0.5 starts the drum at 1.5 times hz, and the excess
        // dies away with a 40 ms time constant.
        double hz = s.hz * (1.0 + s.bend * std::exp(-t / 0.04));
        phase[0] += hz / kRate;
        double x = std::sin(kTwoPi * phase[0]) * Decay60(t, s.decay);
        if (s.membrane) {
            for (size_t k = 0; k < kModes.size(); ++k) {
                // The modes are driven by the bent pitch, so they glide together with the
                // fundamental and keep their ratios.
                phase[k + 1] += hz * kModes[k] / kRate;
                // Higher modes die sooner: their decay times are 0.45, 0.37 and 0.29 of the
                // drum's.
                x += kLevels[k] * std::sin(kTwoPi * phase[k + 1]) * Decay60(t, s.decay * (0.45 - 0.08 * k));
            }
        }
        x += s.noise * stick.Low(n.White(), 3000.0) * std::exp(-t / 0.015);
        b[i] = x;
    }
    return b;
}

Buffer Clap(const ClapSpec& s, Noise& n) {
    Buffer b = Silence(std::max(s.length, s.bursts * s.spacing + s.tail));
    // Several hands a few milliseconds apart, then the room's answer to the last one.
    std::vector<double> starts;
    double at = 0.0;
    for (int k = 0; k < s.bursts; ++k) {
        starts.push_back(at);
        // Each gap varies by up to 20% either way so the hands don't sound mechanical. With four
        // bursts 10 ms apart, the last one starts between 24 and 36 ms.
        at += s.spacing * n.Uniform(0.8, 1.2);
    }
    Svf band, air;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double env = 0.0;
        for (size_t k = 0; k < starts.size(); ++k) {
            if (t < starts[k]) continue;
            double u = t - starts[k];
            bool last = k + 1 == starts.size();
            // Taking the maximum instead of the sum keeps overlapping bursts from piling up. Only
            // the last burst gets the long tail; the earlier ones fade with a 4.5 ms time constant
            // so that they stay distinct.
            env = std::max(env, last ? Decay60(u, s.tail) : std::exp(-u / 0.0045));
        }
        double w = n.White();
        // Both filters hear the same noise value, so the airy top belongs to the same clap as the
        // band.
        double x = band.Band(w, s.bandHz, s.q) + 0.25 * air.High(w, 5000.0);
        b[i] = x * env;
    }
    if (s.room > 0) Room(b, 0.3, 0.45, s.room);
    return b;
}

// ---- percussion ----

Buffer Woodblock(double hz, double decay, Noise& n) {
    Buffer b = Silence(decay + 0.05);
    Osc a, c;
    Svf click;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double f = hz * (1.0 + 0.08 * std::exp(-t / 0.003));
        // The second tone stands at 2.73 times the first, not a whole multiple, and fades in half
        // the time, which gives a woody knock instead of a clear note.
        b[i] = a.Sine(f) * Decay60(t, decay) + 0.4 * c.Sine(f * 2.73) * Decay60(t, decay * 0.5) +
               0.3 * click.High(n.White(), 3000.0) * std::exp(-t / 0.0008);
    }
    return b;
}

Buffer Cowbell(double hz, double decay, Noise& n) {
    Buffer b = Silence(decay + 0.05);
    std::vector<Osc> o = Spread(2, n);
    Svf band, low;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double x = o[0].Pulse(hz) + o[1].Pulse(hz * 1.504);
        // Both filters read the raw sum of the two pulses, because x is replaced only after the
        // whole right side is worked out.
        x = band.Band(x, hz * 2.0, 1.5) + 0.3 * low.Low(x, hz * 3.0);
        // Sixty percent of the level is a short strike and the rest rings on for `decay`, so the
        // hit stands out from the tail.
        b[i] = x * (0.6 * std::exp(-t / 0.015) + 0.4 * Decay60(t, decay));
    }
    return b;
}

Buffer Rim(double hz, Noise& n) {
    Buffer b = Silence(0.12);
    Osc a, c;
    Svf crack, cut;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double x = a.Sine(hz) * Decay60(t, 0.04) + 0.8 * c.Sine(hz * 0.28) * Decay60(t, 0.05) +
                   0.6 * crack.High(n.White(), 2000.0) * std::exp(-t / 0.002);
        // The high-pass runs over the whole mix, so it also thins the lower tone at 0.28 of hz.
        b[i] = cut.High(x, 300.0);
    }
    return b;
}

Buffer Shaker(double length, double brightHz, Noise& n) {
    Buffer b = Silence(length);
    Svf band;
    double rise = 0.35 * length;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double w = n.White();
        // Cubing pushes small values towards zero and leaves the peaks: 0.1 becomes 0.003 while
        // 0.9 becomes about 2.19.
        w = w * w * w * 3.0;  // beads: sparse, grainy noise
        // The level climbs as a square over the first 35% of the length, then falls. At 0.2 s the
        // peak comes at 0.07 s, and halfway up the level is 0.25.
        double env = t < rise ? (t / rise) * (t / rise) : std::exp(-(t - rise) / (0.2 * length));
        b[i] = band.Band(w, brightHz, 2.0) * env;
    }
    return b;
}

Buffer Conga(double hz, double decay, double slap, Noise& n) {
    Buffer b = Silence(decay + 0.05);
    Osc o;
    Svf hand;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double f = hz * (1.0 + 0.12 * std::exp(-t / 0.015));
        // `slap` scales only the brief noise of the hand; the drum tone keeps its level.
        b[i] = o.Sine(f) * Decay60(t, decay) + slap * hand.Band(n.White(), 1500.0, 1.2) * std::exp(-t / 0.006);
    }
    return b;
}

// Draws nothing from n, so equal arguments give equal samples and later sounds see the same random
// sequence.
Buffer Clave(double hz, Noise& n) {
    Buffer b = Silence(0.12);
    Osc a, c;
    (void)n;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        b[i] = a.Sine(hz) * Decay60(t, 0.09) + 0.15 * c.Sine(hz * 2.7) * Decay60(t, 0.03);
    }
    return b;
}

Buffer Tambourine(double length, Noise& n) {
    static constexpr std::array<double, 5> kJingles{4120.0, 5310.0, 6070.0, 7230.0, 8450.0};
    Buffer b = Silence(length);
    std::vector<Osc> o = Spread(5, n);
    Svf cut;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double metal = 0.0;
        for (size_t k = 0; k < o.size(); ++k) metal += o[k].Sine(kJingles[k]);
        // The jingles are multiplied by noise, which smears their five fixed pitches into bands of
        // hiss around them. The second draw adds plain noise.
        double x = 0.6 * metal / 5.0 * n.White() + 0.4 * n.White();
        // The hit, and the jingles settling a moment later.
        double env = Decay60(t, 0.25 * length) + 0.4 * (t > 0.04 ? Decay60(t - 0.04, 0.5 * length) : 0.0);
        b[i] = cut.High(x, 3500.0) * env;
    }
    return b;
}

Buffer Zap(double fromHz, double toHz, double length, Noise& n) {
    Buffer b = Silence(length);
    Osc o;
    (void)n;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // The sweep's time constant is 15% of the length, so most of the fall is over early. From
        // 4000 to 200 Hz in 0.1 s, the pitch is near 1600 Hz after 15 ms.
        double f = toHz + (fromHz - toHz) * std::exp(-t / (length * 0.15));
        b[i] = o.Sine(f) * Decay60(t, length);
    }
    return b;
}

Buffer Triangle(double hz, double decay, Noise& n) {
    static constexpr std::array<double, 4> kRatios{1.0, 2.76, 5.40, 8.93};
    static constexpr std::array<double, 4> kLevels{1.0, 0.5, 0.35, 0.2};
    Buffer b = Silence(decay + 0.05);
    std::vector<Osc> o = Spread(4, n);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double x = 0.0;
        // Higher partials ring for less time: the decay is divided by 1, 1.4, 1.8 and 2.2.
        for (size_t k = 0; k < o.size(); ++k) x += kLevels[k] * o[k].Sine(hz * kRatios[k]) * Decay60(t, decay / (1.0 + 0.4 * k));
        b[i] = x + 0.2 * n.White() * std::exp(-t / 0.001);
    }
    return b;
}

Buffer MetalHit(double hz, double decay, double drive, Noise& n) {
    Buffer b = Silence(decay + 0.05);
    double pc = n.Uniform(0.0, 1.0), pm = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // Frequency modulation by 1.41 times the pitch puts the sidebands off the harmonic series,
        // and this is what makes the hit sound metallic.
        pm += hz * 1.41 / kRate;
        pc += hz / kRate;
        // The depth falls from 3.5 to 0.5, so the hit starts dense and ends close to a sine.
        double index = 3.0 * std::exp(-t / 0.1) + 0.5;
        double x = std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm)) * Decay60(t, decay);
        b[i] = drive > 0 ? Saturate(x, drive) : x;
    }
    return b;
}

Buffer Snap(Noise& n) {
    Buffer b = Silence(0.15);
    Svf band, click;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double w = n.White();
        b[i] = band.Band(w, 2200.0, 3.0) * std::exp(-t / 0.012) + 0.5 * click.High(w, 5000.0) * std::exp(-t / 0.001);
    }
    Room(b, 0.15, 0.4, 0.15);
    return b;
}

// ---- pitched ----

Buffer Bass(int note, const BassSpec& s, Noise& n) {
    Buffer b = Silence(s.length);
    double hz = NoteHz(note);
    // Starting phases are kept within a tenth of a cycle, so repeated notes differ slightly but
    // begin alike.
    Osc o(n.Uniform(0.0, 0.1)), body;
    Svf filter;
    Adsr amp{0.003, s.decay, s.sustain, 0.03, s.length - 0.1};
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // The cutoff falls from cutoffHz towards floorHz, so the note opens bright and closes.
        // `filterDecay` is the time constant and must be above zero.
        double cutoff = s.floorHz + (s.cutoffHz - s.floorHz) * std::exp(-t / s.filterDecay);
        // The sub sine is added after the filter, so its weight doesn't change as the cutoff
        // moves.
        double x = filter.Low(Wave1(o, s.wave, hz), cutoff, s.resonance) + s.sub * body.Sine(hz);
        x *= amp.At(t);
        // Saturation follows the envelope, so the loud start is distorted more than the fading
        // tail.
        b[i] = s.drive > 0 ? Saturate(x, s.drive) : x;
    }
    return b;
}

Buffer Reese(int note, double detuneCents, double cutoffHz, double length, Noise& n) {
    Buffer b = Silence(length);
    double hz = NoteHz(note);
    std::vector<Osc> o = Spread(3, n);
    Osc lfo;
    Svf filter;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double x = 0.0;
        // Three saws at -detuneCents, 0 and +detuneCents drift in and out of phase, and their slow
        // beating is the character of the sound.
        for (int k = 0; k < 3; ++k) x += o[static_cast<size_t>(k)].Saw(hz * Semitones(SpreadCents(k, 3, detuneCents) / 100.0));
        // The cutoff swings between 65% and 135% of cutoffHz, a little slower than once a second.
        double cutoff = cutoffHz * (1.0 + 0.35 * lfo.Sine(0.7));
        b[i] = filter.Low(x / 3.0, cutoff, 1.0) * Gate(t, length, 0.01, 0.1);
    }
    return b;
}

Buffer Sub808(int note, double length, double drive, double punch, Noise& n) {
    Buffer b = Silence(length);
    double hz = NoteHz(note);
    double phase = 0.0;
    (void)n;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // `punch` is a fraction of the pitch: 1.0 starts the note an octave high and drops it with
        // a 30 ms time constant.
        phase += hz * (1.0 + punch * std::exp(-t / 0.03)) / kRate;
        // Full level for the first 50 ms lets the pitch drop land before the long decay starts.
        double env = t < 0.05 ? 1.0 : Decay60(t - 0.05, length);
        double x = std::sin(kTwoPi * phase) * env;
        b[i] = drive > 0 ? Saturate(x, drive) : x;
    }
    return b;
}

Buffer Wobble(int note, double rateHz, double length, Noise& n) {
    Buffer b = Silence(length);
    double hz = NoteHz(note);
    Osc saw(n.Uniform(0.0, 1.0)), square(n.Uniform(0.0, 1.0)), body;
    Svf filter;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double lfo = 0.5 - 0.5 * std::cos(kTwoPi * rateHz * t);  // opens and closes, from closed
        // A power curve makes the sweep even to the ear: it runs from 150 to 2700 Hz and passes
        // about 636 Hz at the halfway point.
        double cutoff = 150.0 * std::pow(18.0, lfo);
        double x = filter.Low(saw.Saw(hz) + 0.6 * square.Pulse(hz * 1.003), cutoff, 3.0) + 0.5 * body.Sine(hz);
        // The gate comes after the saturation, so fading in and out changes the loudness and not
        // the amount of distortion.
        b[i] = Saturate(x, 1.5) * Gate(t, length, 0.005, 0.08);
    }
    return b;
}

Buffer Chord(int root, const ChordSpec& s, Noise& n) {
    Buffer b = Silence(s.length);
    // The spec must give at least one interval and one voice, because the mix below is divided by
    // the number of oscillators.
    VoiceStack v = Stack(root, s.intervals, s.voices, s.detuneCents, n);
    Svf filter;
    Adsr amp{s.attack, s.decay, s.sustain, 0.04, s.length - 0.08};
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double x = 0.0;
        // Sums the copies of all the notes into one signal, so a single filter and a single
        // envelope shape the whole chord.
        for (size_t k = 0; k < v.oscs.size(); ++k) x += Wave1(v.oscs[k], s.wave, v.hz[k]);
        double cutoff = s.floorHz + (s.cutoffHz - s.floorHz) * std::exp(-t / s.filterDecay);
        b[i] = filter.Low(x / static_cast<double>(v.oscs.size()), cutoff, s.resonance) * amp.At(t);
    }
    return b;
}

Buffer Organ(int root, const std::vector<int>& intervals, double percussion, double length, Noise& n) {
    // Drawbars on the harmonics 1, 2, 3, 4, 6 and 8 of each key, a decaying third-harmonic
    // "percussion", a key click and a slow rotary wobble.
    static constexpr std::array<double, 6> kHarmonics{1, 2, 3, 4, 6, 8};
    static constexpr std::array<double, 6> kBars{1.0, 0.8, 0.6, 0.4, 0.3, 0.2};
    Buffer b = Silence(length);
    // One phase per key is enough: the drawbars multiply it by whole numbers and so stay locked to
    // their key.
    std::vector<double> phase(intervals.size(), 0.0);
    for (double& p : phase) p = n.Uniform(0.0, 1.0);
    Osc rotor;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double x = 0.0;
        for (size_t k = 0; k < intervals.size(); ++k) {
            phase[k] += NoteHz(root + intervals[k]) / kRate;
            double p = kTwoPi * phase[k];
            for (size_t h = 0; h < kHarmonics.size(); ++h) x += kBars[h] * std::sin(p * kHarmonics[h]);
            x += percussion * 1.5 * std::sin(p * 3.0) * std::exp(-t / 0.12);
        }
        // Dividing by the number of keys keeps chords and single notes at a similar level, so
        // `intervals` must not be empty. The rotor then moves the level by 8% either way, 6.2
        // times a second.
        x = x / static_cast<double>(intervals.size()) * (1.0 + 0.08 * rotor.Sine(6.2));
        x += 0.15 * n.White() * std::exp(-t / 0.002);
        b[i] = x * Gate(t, length, 0.004, 0.05);
    }
    return b;
}

Buffer Piano(int root, const std::vector<int>& intervals, double length, double brightness, Noise& n) {
    Buffer b = Silence(length);
    constexpr int kPartials = 12;
    constexpr double kStiffness = 0.0004;  // strings stretch their upper partials a little
    struct Partial {
        double hz, level, t60, phase;
    };
    std::vector<Partial> partials;
    for (int iv : intervals) {
        double f = NoteHz(root + iv);
        for (int string = 0; string < 2; ++string) {  // two strings a hair apart beat slowly
            // The strings sit 1.5 cents either side of the note. At 440 Hz they differ by about
            // 0.76 Hz, which is one slow beat every 1.3 s.
            double detune = Semitones(string == 0 ? -0.015 : 0.015);
            for (int k = 1; k <= kPartials; ++k) {
                // The square root grows with k, so upper partials run sharp: the second barely
                // moves, and the twelfth is about 2.8% high.
                double hz = f * detune * k * std::sqrt(1.0 + kStiffness * k * k);
                // Partials near half the sample rate would fold back as false tones. Frequencies
                // rise with k, so the first one over the limit ends the series for this string.
                if (hz > 0.45 * kRate) break;
                // Brightness flattens the fall in level: the second partial is at 0.41 for
                // brightness 1 and 0.64 for brightness 2. It must be above zero. Decay times run
                // from length / 1.35 for the first partial down to length / 5.2 for the twelfth.
                partials.push_back({hz, std::pow(static_cast<double>(k), -1.3 / brightness), length / (1.0 + 0.35 * k),
                                    n.Uniform(0.0, 1.0)});
            }
        }
    }
    Svf hammer;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double x = 0.0;
        // The reference matters: each partial's phase must be stored back for the next sample.
        for (Partial& p : partials) {
            p.phase += p.hz / kRate;
            x += p.level * std::sin(kTwoPi * p.phase) * Decay60(t, p.t60);
        }
        x /= static_cast<double>(intervals.size());
        x += 0.3 * hammer.Band(n.White(), 2500.0, 1.0) * std::exp(-t / 0.004);
        b[i] = x * Gate(t, length, 0.001, 0.08);
    }
    return b;
}

Buffer ElectricPiano(int note, double length, double bark, Noise& n) {
    Buffer b = Silence(length);
    double hz = NoteHz(note);
    double pc = 0.0, pm = n.Uniform(0.0, 1.0), pt = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        pc += hz / kRate;
        // The modulator runs at the carrier's own pitch, so it adds only harmonic overtones. Its
        // random start varies the tone from note to note.
        pm += hz / kRate;
        pt += hz * 14.0 / kRate;
        // `bark` adds depth at the strike only. The index starts at 1.4 + bark and settles at 0.2,
        // where the tone is nearly a sine.
        double index = (1.2 + bark) * std::exp(-t / 0.25) + 0.2;
        double tine = 0.8 * std::exp(-t / 0.02) * std::sin(kTwoPi * pt);
        // The tine, 14 times the pitch, bends the carrier's phase instead of being added to the
        // output, and it is gone within a few hundredths of a second.
        double x = std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm) + tine);
        b[i] = x * Decay60(t, length) * Gate(t, length, 0.001, 0.06);
    }
    return b;
}

Buffer Pluck(int note, double brightness, double decay, Noise& n) {
    // A plucked string: a burst of noise circulating in a delay line one period long, losing a
    // little of its top on every pass.
    double length = decay + 0.05;
    Buffer b = Silence(length);
    double period = kRate / NoteHz(note);
    // The reads below reach back to period - 0.5 samples, and the four extra slots leave room for
    // that.
    DelayLine line(static_cast<int>(period) + 4);
    // A note passes through the line NoteHz * decay times in `decay` seconds, so this factor
    // brings it to a thousandth, or -60 dB, by then. At 100 Hz and 1 s that is 100 passes at about
    // 0.933 each. The averaging below makes high tones fade faster still.
    double loss = std::pow(0.001, 1.0 / (NoteHz(note) * decay));
    OnePole pick;
    int burst = static_cast<int>(period);
    double pickHz = 800.0 + brightness * 9000.0;
    for (size_t i = 0; i < b.size(); ++i) {
        // Noise enters for one period only, just enough to fill the line; after that the loop
        // feeds itself. Brightness 0 to 1 moves the pick's cutoff from 800 to 9800 Hz.
        double excite = static_cast<int>(i) < burst ? pick.Low(n.White(), pickHz) : 0.0;
        // Averaging two neighbours delays by half a sample; read half a sample sooner.
        double d = period - 1.5;
        // The two reads average to a delay of period - 1. The missing sample comes from the order:
        // the line is read before the new value is pushed, so its newest entry is already one
        // sample old. Swapping the two steps would detune the string.
        double y = excite + loss * 0.5 * (line.Read(d) + line.Read(d + 1.0));
        line.Push(y);
        b[i] = y;
    }
    return b;
}

Buffer Hoover(int note, double length, Noise& n) {
    Buffer b = Silence(length);
    double hz = NoteHz(note);
    std::vector<Osc> o = Spread(5, n);
    Osc vib;
    Svf filter;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // Swoops up into the note, then wobbles.
        double bend = -5.0 * std::exp(-t / 0.03) + 0.12 * vib.Sine(5.5) * std::min(1.0, t / 0.3);
        // The bend starts five semitones flat and closes with a 30 ms time constant, while the
        // vibrato grows over the first 0.3 s so the swoop stays clear.
        double f = hz * Semitones(bend);
        double x = 0.0;
        for (int k = 0; k < 4; ++k) {
            // Each pulse width moves between 0.1 and 0.9 at its own rate, from 0.8 to 1.7 Hz, so
            // the four layers never thicken and thin in step.
            double w = 0.5 + 0.4 * std::sin(kTwoPi * (0.8 + 0.3 * k) * t);
            x += o[static_cast<size_t>(k)].Pulse(f * Semitones(SpreadCents(k, 4, 22.0) / 100.0), w);
        }
        x += 0.5 * o[4].Saw(f * 2.0);
        // 4.5 is the sum of the weights: four pulses at 1 and the octave saw at 0.5.
        b[i] = filter.Low(x / 4.5, 5000.0, 0.8) * Gate(t, length, 0.005, 0.08);
    }
    return b;
}

Buffer Brass(int root, const std::vector<int>& intervals, double length, Noise& n) {
    Buffer b = Silence(length);
    std::vector<Osc> o = Spread(static_cast<int>(intervals.size() * 2), n);
    Svf filter;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double x = 0.0;
        for (size_t k = 0; k < intervals.size(); ++k) {
            double hz = NoteHz(root + intervals[k]);
            // Each note owns the oscillators 2k and 2k + 1, tuned 6 cents below and above it.
            x += o[2 * k].Saw(hz * Semitones(-0.06)) + o[2 * k + 1].Saw(hz * Semitones(0.06));
        }
        // The lips open: the filter climbs quickly, then settles.
        double cutoff = t < 0.06 ? 600.0 + 2900.0 * t / 0.06 : 2000.0 + 1500.0 * std::exp(-(t - 0.06) / 0.1);
        // The cutoff rises from 600 to 3500 Hz in 60 ms, and the settling curve starts at the same
        // 3500 Hz, so the two pieces join without a jump. The divisor needs at least one interval.
        b[i] = filter.Low(x / static_cast<double>(2 * intervals.size()), cutoff, 0.8) * Gate(t, length, 0.03, 0.08);
    }
    return b;
}

Buffer Chip(int note, double duty, const std::vector<int>& arpeggio, double length, Noise& n) {
    Buffer b = Silence(length);
    Osc o;
    (void)n;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        size_t step = static_cast<size_t>(t * 30.0);  // one arpeggio note per video frame
        // The pattern repeats: with three entries, t = 0.11 s gives step 3, which is entry 0
        // again. An empty list holds the plain note and avoids a modulo by zero.
        int iv = arpeggio.empty() ? 0 : arpeggio[step % arpeggio.size()];
        // One oscillator plays the whole arpeggio, so its phase carries on across note changes.
        double x = o.Pulse(NoteHz(note + iv), duty);
        // Sixteen volume steps, as an old sound chip has.
        double env = std::round(15.0 * Decay60(t, length * 1.2) * Gate(t, length, 0.0, 0.03)) / 15.0;
        // The envelope is rounded to fifteenths, so the fade moves in audible steps: a level of
        // 0.5 becomes 8/15, about 0.53.
        b[i] = x * env;
    }
    return b;
}

Buffer Pad(int note, const PadSpec& s, Noise& n) {
    Buffer b = Silence(s.length);
    VoiceStack v = Stack(note, s.intervals, s.voices, s.detuneCents, n);
    Osc vib, sweep;
    Svf filter;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // One bend factor is shared by the whole stack, so the voices waver together and keep
        // their detuning. The vibrato is in semitones and reaches full depth after half a second.
        double bend = Semitones(s.vibrato * vib.Sine(5.0) * std::min(1.0, t / 0.5));
        double x = 0.0;
        for (size_t k = 0; k < v.oscs.size(); ++k) x += Wave1(v.oscs[k], s.wave, v.hz[k] * bend);
        double cutoff = s.cutoffHz * (1.0 + 0.25 * sweep.Sine(0.4));
        b[i] = filter.Low(x / static_cast<double>(v.oscs.size()), cutoff, 0.8) * Gate(t, s.length, s.attack, s.release);
    }
    return b;
}

Buffer SineTone(int note, double length, double vibrato, double harmonics, Noise& n) {
    Buffer b = Silence(length);
    double hz = NoteHz(note);
    double phase = 0.0;
    Osc vib;
    (void)n;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // Vibrato alters the step of the phase, not the phase itself, so the tone stays
        // continuous. The harmonics below are read from the same phase and follow it.
        phase += hz * Semitones(vibrato * vib.Sine(5.0) * std::min(1.0, t / 0.4)) / kRate;
        double p = kTwoPi * phase;
        double x = std::sin(p) + harmonics * (0.3 * std::sin(2 * p) + 0.15 * std::sin(3 * p));
        b[i] = x * Gate(t, length, 0.01, 0.2);
    }
    return b;
}

Buffer Lead(int note, Wave wave, double length, double vibrato, double cutoffHz, Noise& n) {
    Buffer b = Silence(length);
    double hz = NoteHz(note);
    Osc o(n.Uniform(0.0, 1.0)), o2(n.Uniform(0.0, 1.0)), vib;
    Svf filter;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // The vibrato waits 0.2 s and is full at 0.5 s, so short notes stay straight.
        double f = hz * Semitones(vibrato * vib.Sine(5.5) * std::clamp((t - 0.2) / 0.3, 0.0, 1.0));
        double x = Wave1(o, wave, f) + 0.5 * Wave1(o2, wave, f * Semitones(0.08));
        // The filter opens at 2.5 times cutoffHz and falls back to it, which gives the note its
        // bite.
        double cutoff = cutoffHz * (1.0 + 1.5 * std::exp(-t / 0.08));
        b[i] = filter.Low(x, cutoff, 1.0) * Gate(t, length, 0.005, 0.1);
    }
    return b;
}

Buffer FmBell(int note, int ratio, double index, double decay, Noise& n) {
    Buffer b = Silence(decay + 0.05);
    double hz = NoteHz(note);
    double pc = 0.0, pm = n.Uniform(0.0, 1.0);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        pc += hz / kRate;
        // A whole-number ratio keeps the sidebands on multiples of the note, so the bell sounds in
        // tune.
        pm += hz * ratio / kRate;
        // The depth fades faster than the level: at the end of the decay about 4% of it is left,
        // so the tail is almost a pure sine.
        double depth = index * std::exp(-t / (0.3 * decay));
        b[i] = std::sin(kTwoPi * pc + depth * std::sin(kTwoPi * pm)) * Decay60(t, decay);
    }
    return b;
}

Buffer Marimba(int note, double decay, Noise& n) {
    // A tuned bar: its overtones are cut to stand near 4 and 10 times the fundamental.
    static constexpr std::array<double, 3> kRatios{1.0, 3.99, 10.1};
    static constexpr std::array<double, 3> kLevels{1.0, 0.35, 0.1};
    Buffer b = Silence(decay + 0.05);
    double hz = NoteHz(note);
    // These start at the default phase and not at random ones, so the bars of every note begin in
    // the same way.
    std::vector<Osc> o(3);
    Svf mallet;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double x = 0.0;
        // The overtones die quickly, at decay / 3.5 and decay / 6, and leave the fundamental to
        // ring alone.
        for (size_t k = 0; k < o.size(); ++k) x += kLevels[k] * o[k].Sine(hz * kRatios[k]) * Decay60(t, decay / (1.0 + 2.5 * k));
        b[i] = x + 0.1 * mallet.Low(n.White(), 2000.0) * std::exp(-t / 0.003);
    }
    return b;
}

Buffer Kalimba(int note, double decay, Noise& n) {
    Buffer b = Silence(decay + 0.05);
    double hz = NoteHz(note);
    Osc a, h, tine;
    Svf thumb;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // The high tine has a fixed 80 ms decay, so a longer note lengthens the body but not the
        // plucked edge.
        double x = a.Sine(hz) * Decay60(t, decay) + 0.12 * h.Sine(2.0 * hz) * Decay60(t, 0.4 * decay) +
                   0.25 * tine.Sine(hz * 5.9) * Decay60(t, 0.08);
        b[i] = x + 0.15 * thumb.Band(n.White(), 1200.0, 1.0) * std::exp(-t / 0.002);
    }
    return b;
}

Buffer Flute(int note, double length, double breath, Noise& n) {
    Buffer b = Silence(length);
    double hz = NoteHz(note);
    double phase = 0.0;
    Osc vib;
    Svf air;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        phase += hz * Semitones(0.15 * vib.Sine(5.0) * std::clamp((t - 0.2) / 0.4, 0.0, 1.0)) / kRate;
        double p = kTwoPi * phase;
        double x = std::sin(p) + 0.2 * std::sin(2 * p) + 0.08 * std::sin(3 * p);
        // The breath is centred an octave above the note, and its level moves between 0.2 and 1.0
        // of `breath` in time with the tone, which binds the noise to the note.
        x += breath * air.Band(n.White(), hz * 2.0, 3.0) * (0.6 + 0.4 * std::sin(p));
        b[i] = x * Gate(t, length, 0.06, 0.15);
    }
    return b;
}

Buffer Strings(int note, double length, Noise& n) {
    Buffer b = Silence(length);
    double hz = NoteHz(note);
    constexpr int kPlayers = 5;
    std::vector<Osc> o = Spread(kPlayers, n);
    std::vector<Osc> vib = Spread(kPlayers, n);
    std::vector<double> rates;
    // Each player gets a vibrato rate as well as a phase, so the five never settle into a common
    // wobble.
    for (int k = 0; k < kPlayers; ++k) rates.push_back(n.Uniform(4.6, 5.8));
    Svf filter, cut;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double x = 0.0;
        for (size_t k = 0; k < o.size(); ++k) {
            // The vibrato of up to 6 cents rides on a fixed place within 8 cents either side of
            // the note.
            double cents = SpreadCents(static_cast<int>(k), kPlayers, 8.0) + 6.0 * vib[k].Sine(rates[k]);
            x += o[k].Saw(hz * Semitones(cents / 100.0));
        }
        x = cut.High(filter.Low(x / kPlayers, 3500.0, 0.7), 120.0);
        b[i] = x * Gate(t, length, 0.15, 0.3);
    }
    return b;
}

// ---- voice ----

namespace {

struct Formants {
    // Three resonances of the mouth in Hz with their bandwidths, also in Hz. FormantsOf fills the
    // struct by position, so the order of the fields must not change.
    double f1, f2, f3, b1, b2, b3;
    double voiced, noise;  // source levels
};

// Formants of a man's voice; the voice scales them for a woman's.
Formants FormantsOf(Phone p) {
    switch (p) {
        case Phone::A: return {730, 1090, 2440, 80, 90, 120, 1, 0};
        case Phone::E: return {530, 1840, 2480, 60, 100, 120, 1, 0};
        case Phone::I: return {270, 2290, 3010, 50, 100, 140, 1, 0};
        case Phone::O: return {450, 800, 2620, 70, 80, 120, 1, 0};
        case Phone::U: return {300, 870, 2240, 60, 80, 120, 1, 0};
        case Phone::Uh: return {640, 1190, 2390, 80, 90, 120, 1, 0};
        case Phone::Ae: return {660, 1720, 2410, 80, 100, 120, 1, 0};
        case Phone::Ih: return {390, 1990, 2550, 60, 100, 120, 1, 0};
        case Phone::Schwa: return {500, 1500, 2500, 70, 100, 120, 1, 0};
        case Phone::W: return {250, 600, 2200, 60, 80, 120, 0.6, 0};
        case Phone::Y: return {260, 2350, 3100, 50, 100, 140, 0.7, 0};
        case Phone::M: return {250, 1100, 2200, 60, 200, 250, 0.35, 0};
        case Phone::H: return {0, 0, 0, 200, 200, 200, 0, 0.7};  // takes the next vowel's shape
        // These zeros are placeholders: OneVoice puts a neighbour's shape in their place and makes
        // the hiss of the four fricatives separately.
        case Phone::S: return {0, 0, 0, 0, 0, 0, 0, 0.5};
        case Phone::Sh: return {0, 0, 0, 0, 0, 0, 0, 0.6};
        case Phone::T: return {0, 0, 0, 0, 0, 0, 0, 0.9};
        case Phone::K: return {0, 0, 0, 0, 0, 0, 0, 0.9};
    }
    return {500, 1500, 2500, 70, 100, 120, 1, 0};
}

// A consonant made by the tongue and teeth alone, with no shape of the mouth behind it.
bool Fricative(Phone p) { return p == Phone::S || p == Phone::Sh || p == Phone::T || p == Phone::K; }

// Builds one singer in three steps: lay out the phones on a time line, render a voiced and a hiss
// track side by side, then balance and mix them. At least one phone is needed, because shape 0 is
// read even before the first middle is reached.
Buffer OneVoice(const VoiceSpec& s, double detune, double formantScale, Noise& n) {
    // Each phone holds its shape around its middle; the shapes glide into one another.
    std::vector<Formants> shapes;
    std::vector<double> starts, centres;
    double total = 0.0;
    for (size_t k = 0; k < s.phones.size(); ++k) {
        Formants f = FormantsOf(s.phones[k].phone);
        if (s.phones[k].phone == Phone::H) {
            // Breath through a mouth already shaped for the vowel that follows.
            Formants next = k + 1 < s.phones.size() ? FormantsOf(s.phones[k + 1].phone) : FormantsOf(Phone::Schwa);
            // The doubled bandwidths blur the resonances for the breath, and the voiced level of
            // zero leaves only noise as the source.
            f = {next.f1, next.f2, next.f3, next.b1 * 2, next.b2 * 2, next.b3 * 2, 0.0, f.noise};
        }
        shapes.push_back(f);
        starts.push_back(total);
        // Phones of 0.1 and 0.3 s start at 0 and 0.1 and have their middles at 0.05 and 0.25.
        // Starts place the hiss; middles drive the glides.
        centres.push_back(total + 0.5 * s.phones[k].seconds);
        total += s.phones[k].seconds;
    }
    // A fricative keeps the mouth of its neighbour, so the vowels around it glide unbroken.
    for (size_t k = 0; k < shapes.size(); ++k) {
        if (!Fricative(s.phones[k].phone)) continue;
        // Working from left to right lets a run of fricatives after a vowel pass that vowel's
        // shape along. An opening fricative has nothing before it and looks ahead instead.
        size_t from = k > 0 ? k - 1 : std::min(k + 1, shapes.size() - 1);
        Formants keep = shapes[from];
        // Both source levels are zero, so the voice fades out towards the consonant's middle while
        // the mouth keeps its shape.
        shapes[k] = {keep.f1, keep.f2, keep.f3, keep.b1, keep.b2, keep.b3, 0.0, 0.0};
    }

    // The tracks are kept apart so that their levels can be compared at the end. The extra 0.05 s
    // lets the resonators ring out.
    Buffer voiced = Silence(total + 0.05);
    Buffer hiss = Silence(total + 0.05);
    Osc glottis(n.Uniform(0.0, 1.0)), vib;
    OnePole tilt, radiate;
    std::array<Resonator, 5> tract;
    Svf fricFilter;
    double drift = 0.0;
    for (size_t i = 0; i < voiced.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        size_t k = 0;
        while (k + 1 < centres.size() && t > centres[k + 1]) ++k;
        Formants f = shapes[k];
        if (k + 1 < centres.size() && t > centres[k]) {
            double u = (t - centres[k]) / (centres[k + 1] - centres[k]);
            const Formants& g = shapes[k + 1];
            auto mix = [u](double a, double c) { return a + (c - a) * u; };
            f = {mix(f.f1, g.f1), mix(f.f2, g.f2), mix(f.f3, g.f3), mix(f.b1, g.b1),
                 mix(f.b2, g.b2), mix(f.b3, g.b3), mix(f.voiced, g.voiced), mix(f.noise, g.noise)};
        }

        // A leaky sum of noise: each step forgets a thousandth of the past, so the pitch wanders
        // without running away. The result is in semitones.
        drift = 0.999 * drift + 0.002 * n.White();  // the slow wander of a real voice
        double note = s.startNote + (s.endNote - s.startNote) * std::clamp(t / total, 0.0, 1.0);
        double hz = NoteHz(note) * Semitones(s.vibrato * vib.Sine(5.6) * std::min(1.0, t / 0.25) + drift) * detune;

        // Glottal pulses: a sawtooth rolled off by 6 dB per octave above the voice, a breath
        // that puffs with each pulse, and aspiration for an "h".
        double glottal = tilt.Low(glottis.Saw(hz), hz * 1.5 * s.brightness);
        // The glottis has already been stepped above, so its phase keeps moving and the puffs of
        // breath go on even in a whisper.
        if (s.whisper) glottal = 0.5 * n.White();
        double puff = 0.5 + 0.5 * std::cos(kTwoPi * glottis.Phase());
        double source = f.voiced * (glottal + s.breath * n.White() * puff) + f.noise * n.White();
        double fs = formantScale;
        // The resonators run in series, each shaping the output of the one before. Formant
        // frequencies scale with the size of the singer; bandwidths don't. The last two are fixed
        // and don't follow the phones.
        double x = tract[0].Run(source, f.f1 * fs, f.b1);
        x = tract[1].Run(x, f.f2 * fs, f.b2);
        x = tract[2].Run(x, f.f3 * fs, f.b3);
        x = tract[3].Run(x, 3400.0 * fs, 250.0);
        x = tract[4].Run(x, 4300.0 * fs, 300.0);
        voiced[i] = x - radiate.Low(x, 100.0);  // lips radiate the top more than the bottom

        // The hiss goes by phone starts, not middles, so consonants switch on and off sharply
        // while the vowels glide.
        size_t seg = 0;
        while (seg + 1 < starts.size() && t >= starts[seg + 1]) ++seg;
        switch (s.phones[seg].phone) {
            case Phone::S: hiss[i] = fricFilter.High(n.White(), 5000.0); break;
            case Phone::Sh: hiss[i] = fricFilter.Band(n.White(), 2800.0, 1.2); break;
            // The burst is timed from the start of its own phone, so a longer T adds silence after
            // it and not more noise.
            case Phone::T: hiss[i] = fricFilter.High(n.White(), 3500.0) * std::exp(-(t - starts[seg]) / 0.015); break;
            case Phone::K: hiss[i] = fricFilter.Band(n.White(), 1700.0, 1.5) * std::exp(-(t - starts[seg]) / 0.015); break;
            default: break;
        }
    }
    // The hiss of a consonant sits well below the vowels, as in speech.
    auto rms = [](const Buffer& b) {
        double sum = 0.0;
        for (double x : b) sum += x * x;
        return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, b.size())));
    };
    double vr = rms(voiced), hr = rms(hiss);
    // Scales the hiss so its overall level is a quarter of the voiced track's: levels of 0.2 and
    // 0.1 give a gain of 0.5. The test avoids dividing by zero when there is no hiss.
    if (hr > 0 && vr > 0) MixInto(voiced, hiss, 0.25 * vr / hr);
    return voiced;
}

}  // namespace

// Layers the ensemble, then fades, drives and places it in a room, in that order.
Buffer Voice(const VoiceSpec& s, Noise& n) {
    Buffer b;
    for (int v = 0; v < s.ensemble; ++v) {
        double detune = Semitones(SpreadCents(v, s.ensemble, 9.0) / 100.0);
        // Singers differ in mouth size as well as pitch. With three, the formants scale by 0.97, 1
        // and 1.03 and the detuning is -9, 0 and 9 cents; a single singer gets neither offset.
        double formant = s.formantScale * (1.0 + 0.03 * SpreadCents(v, s.ensemble, 1.0));
        MixInto(b, OneVoice(s, detune, formant, n), 1.0 / s.ensemble);
    }
    double length = Seconds(static_cast<int>(b.size()));
    // OneVoice adds 0.05 s after the last phone, so taking it off here makes the fade end with the
    // words and silences what follows.
    for (size_t i = 0; i < b.size(); ++i) b[i] *= Gate(Seconds(static_cast<int>(i)), length - 0.05, 0.015, 0.06);
    if (s.drive > 0) {
        // Scaling to the peak first makes `drive` mean the same for a loud and a quiet voice; a
        // silent buffer is left alone.
        double peak = Peak(b);
        if (peak > 0)
            for (double& x : b) x = Saturate(x / peak, s.drive);
    }
    if (s.room > 0) Room(b, 0.3, 0.5, s.room);
    return b;
}

// ---- cymbals ----

Buffer Cymbal(const CymbalSpec& s, Noise& n) {
    Buffer b = Silence(std::max(s.length, s.swell + s.decay));
    constexpr int kPlates = 18;
    std::vector<Osc> plate = Spread(kPlates, n);
    std::vector<double> hz;
    // Plates are scattered evenly by pitch, not by Hz, from 340 to 8160 Hz before brightness. The
    // random draw makes each cymbal its own.
    for (int k = 0; k < kPlates; ++k) hz.push_back(340.0 * s.brightness * std::pow(24.0, n.Uniform(0.0, 1.0)));
    static constexpr std::array<double, 4> kPing{3150.0, 4380.0, 5210.0, 6720.0};
    static constexpr std::array<double, 3> kBell{720.0, 1080.0, 1460.0};
    // Seven oscillators: the first four serve kPing and the last three kBell, which is why the
    // bell loop starts at index 4.
    std::vector<Osc> ping = Spread(7, n);
    Svf low1, low2, top;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double metal = 0.0;
        for (size_t k = 0; k < plate.size(); ++k) metal += plate[k].Pulse(hz[k]);
        double src = 0.7 * metal / kPlates + 0.3 * n.White();
        double x = low2.High(low1.High(src, 2500.0 * s.brightness), 2500.0 * s.brightness);
        // The top closes as the cymbal rings: with darken at 1 the cutoff slides from 16000
        // towards 6000 Hz.
        x = top.Low(x, 16000.0 - s.darken * 10000.0 * (1.0 - std::exp(-t / 0.6)), 0.7);
        double u = t - s.swell;
        double env;
        // Reached only while t is before the end of the swell, so a swell of zero never divides by
        // zero and starts straight at the strike.
        if (u < 0) env = (t / s.swell) * (t / s.swell);
        else env = 0.5 * std::exp(-u / 0.05) + 0.5 * Decay60(u, s.decay);
        x *= env;
        if (s.ping > 0) {
            double p = 0.0;
            for (size_t k = 0; k < kPing.size(); ++k) p += ping[k].Sine(kPing[k] * s.brightness);
            for (size_t k = 0; k < kBell.size(); ++k) p += 0.7 * ping[4 + k].Sine(kBell[k] * s.brightness) * Decay60(t, s.decay * 0.8);
            // The stick tone is added after the envelope and decays from the start of the buffer,
            // so a swell doesn't delay it.
            x += s.ping * 0.15 * p * Decay60(t, s.decay * 0.6);
        }
        // The gain of 4 brings the thin filtered signal up into the range where saturation bites.
        b[i] = s.drive > 0 ? Saturate(x * 4.0, s.drive) : x;
    }
    return b;
}

// ---- effects and noises ----

Buffer Riser(double length, bool down, double toneNote, Noise& n) {
    Buffer b = Silence(length);
    Svf band;
    Osc saw;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double u = t / length;
        // Rises from 200 towards 9000 Hz by equal ratios, while the tone below climbs one octave
        // over the same time.
        double cutoff = 200.0 * std::pow(45.0, u);
        double tone = saw.Saw(NoteHz(toneNote) * std::pow(2.0, u));
        b[i] = (band.Band(n.White(), cutoff, 3.0) + 0.15 * tone) * u * u;
    }
    // Reversing the finished rise gives a fall that starts at its loudest and brightest.
    if (down) Reverse(b);
    return b;
}

Buffer Impact(double length, Noise& n) {
    Buffer b = Silence(length);
    double phase = 0.0;
    Svf dust;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // The boom sinks from 60 towards 35 Hz, and summing the phase keeps that glide smooth.
        phase += (35.0 + 25.0 * std::exp(-t / 0.3)) / kRate;
        b[i] = std::sin(kTwoPi * phase) * Decay60(t, 0.8 * length) + 0.6 * dust.Low(n.White(), 3000.0) * std::exp(-t / 0.08);
    }
    Room(b, 0.8, 0.5, 0.35);
    return b;
}

Buffer Laser(double fromHz, double toHz, double length, Noise& n) {
    Buffer b = Silence(length);
    Osc o;
    (void)n;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // The exponent runs from 1 towards 0, so the pitch slides by ratio from fromHz to toHz;
        // both must be above zero. From 3200 to 200 Hz it is near 555 Hz a quarter of the way
        // through.
        double f = toHz * std::pow(fromHz / toHz, std::exp(-t / (0.25 * length)));
        b[i] = o.Pulse(f, 0.3) * Decay60(t, length);
    }
    Echo(b, 0.09, 0.45, 0.4, 4000.0);
    return b;
}

Buffer Siren(double baseHz, double rateHz, double length, Noise& n) {
    Buffer b = Silence(length);
    Osc o;
    Svf tone;
    (void)n;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double cycle = t * rateHz - std::floor(t * rateHz);  // each cycle sweeps up, then drops
        // Within a cycle the pitch climbs to 1.9 times the base. At 2 cycles a second, t = 0.75 is
        // halfway up, or 1.45 times the base.
        double f = baseHz * (1.0 + 0.9 * cycle);
        b[i] = tone.Low(o.Pulse(f), 3500.0) * Gate(t, length, 0.01, 0.05);
    }
    Echo(b, 0.28, 0.55, 0.5, 2500.0);
    return b;
}

Buffer Vinyl(double length, Noise& n) {
    Buffer b = Silence(length);
    Svf hissFilter, rumbleFilter, clickFilter;
    double click = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // A chance of one in kRate / 30 per sample gives about 30 clicks a second, with random
        // strength and sign.
        if (n.Below(kRate / 30) == 0) click = n.Uniform(0.3, 1.0) * (n.Below(2) ? 1.0 : -1.0);
        double crackle = clickFilter.High(click, 1500.0);
        // Each click shrinks to 60% per sample, so after five samples it is below a tenth.
        click *= 0.6;
        double hiss = 0.06 * hissFilter.Band(n.White(), 6000.0, 0.7);
        double rumble = 0.25 * rumbleFilter.Low(n.White(), 40.0);
        b[i] = (crackle + hiss + rumble) * Gate(t, length, 0.05, 0.2);
    }
    return b;
}

Buffer NoiseSweep(double length, double fromHz, double toHz, Noise& n) {
    Buffer b = Silence(length);
    Svf filter;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double u = t / length;
        // Moves by equal ratios, so the midpoint is the geometric mean: 200 to 3200 Hz passes 800
        // Hz halfway. Both ends must be above zero.
        double cutoff = fromHz * std::pow(toHz / fromHz, u);
        b[i] = filter.Low(n.White(), cutoff, 2.0) * std::sin(kPi * u);
    }
    return b;
}

Buffer Glitch(double length, Noise& n) {
    Buffer b;
    // Sixteen slices, each a different little event; some repeat the slice before.
    int slices = 16;
    double slice = length / slices;
    Buffer last;
    for (int s = 0; s < slices; ++s) {
        int kind = n.Below(5);
        Buffer part;
        // With nothing to repeat yet, kind 0 falls through to the final branch and the first slice
        // is silent.
        if (kind == 0 && !last.empty()) {
            part = last;
        } else if (kind == 1) {
            part = Zap(n.Uniform(2000.0, 6000.0), n.Uniform(100.0, 400.0), slice, n);
        } else if (kind == 2) {
            part = Silence(slice);
            for (double& x : part) x = n.White() * 0.6;
            Crush(part, 3, 8);
        } else if (kind == 3) {
            part = FmBell(n.Below(3) * 12 + 72, 3, 4.0, slice, n);
        } else {
            part = Silence(slice * 0.5);
        }
        // The bell runs past its slice and the silence fills only half of one; resizing cuts or
        // pads them so the sixteen slices stay on an even grid.
        part.resize(static_cast<size_t>(Frames(slice)), 0.0);
        // Every slice starts and ends at zero, so the cuts stay crisp without clicking.
        size_t edge = std::min<size_t>(44, part.size() / 4);
        for (size_t i = 0; i < edge; ++i) {
            double g = static_cast<double>(i) / static_cast<double>(edge);
            part[i] *= g;
            part[part.size() - 1 - i] *= g;
        }
        b.insert(b.end(), part.begin(), part.end());
        last = part;
    }
    return b;
}

Buffer AirHorn(int note, int blasts, Noise& n) {
    Buffer b;
    for (int k = 0; k < blasts; ++k) {
        double len = k + 1 == blasts ? 0.5 : 0.13;
        Buffer blast = Brass(note, {0, 7, 12, 16}, len, n);
        for (size_t i = 0; i < blast.size(); ++i) blast[i] = Saturate(blast[i] * 3.0, 2.0);
        // Later blasts begin 0.04 s after the current end of b, and the last one is held longer
        // than the others.
        MixInto(b, blast, 1.0, static_cast<int>(b.size()) + (k == 0 ? 0 : Frames(0.04)));
    }
    Room(b, 0.4, 0.4, 0.2);
    return b;
}

Buffer TapeStop(int root, double length, Noise& n) {
    Buffer b = Silence(length);
    std::vector<Osc> o = Spread(3, n);
    static constexpr std::array<int, 3> kChord{0, 3, 7};
    Svf filter;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double u = t / length;
        double speed = std::max(0.0, 1.0 - u * u);  // the reels slow to a halt
        double x = 0.0;
        for (size_t k = 0; k < o.size(); ++k) x += o[k].Saw(NoteHz(root + kChord[k]) * speed);
        // One speed value drives pitch, cutoff and level together. Halfway through it is 0.75, and
        // it reaches zero at the end.
        b[i] = filter.Low(x / 3.0, 200.0 + 5000.0 * speed, 0.7) * speed;
    }
    return b;
}

Buffer Scratch(double length, Noise& n) {
    // A record pushed back and forth under the needle: a short sung "ah" read at a position
    // that swings, so its pitch and direction follow the hand.
    VoiceSpec ah{.phones = {{Phone::A, 0.6}}, .startNote = 50, .endNote = 50, .brightness = 1.4, .room = 0};
    Buffer record = Voice(ah, n);
    Buffer b = Silence(length);
    double span = 0.18 * kRate;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        double rate = 3.0 + 2.0 * std::sin(kTwoPi * 0.7 * t);
        // The needle swings between 0.1 and 0.28 s into the record, well inside the 0.6 s vowel.
        double pos = 0.1 * kRate + span * (0.5 - 0.5 * std::cos(kTwoPi * rate * t));
        // Stopping two short of the size keeps p0 + 1, which the interpolation reads, within the
        // record.
        size_t p0 = std::min(static_cast<size_t>(pos), record.size() - 2);
        double frac = pos - static_cast<double>(p0);
        double speed = std::abs(std::sin(kTwoPi * rate * t));  // the fader opens while it moves
        b[i] = (record[p0] * (1.0 - frac) + record[p0 + 1] * frac) * speed * Gate(t, length, 0.005, 0.05);
    }
    return b;
}

Buffer Rumble(double length, Noise& n) {
    Buffer b = Silence(length);
    Svf low;
    Osc sub;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Seconds(static_cast<int>(i));
        // Half a sine wave over the length makes the rumble swell and fade with its loudest point
        // in the middle.
        double swell = std::sin(kPi * t / length);
        b[i] = (low.Low(n.White(), 80.0, 1.2) * 3.0 + 0.5 * sub.Sine(45.0)) * swell;
    }
    Room(b, 0.9, 0.7, 0.3);
    return b;
}

// ---- pack treatments ----

void Vintage(Buffer& b, double warmth) {
    double peak = Peak(b);
    if (peak <= 0) return;
    Svf top;
    double drive = 1.0 + 2.0 * warmth;
    // Scaling to the peak makes the colour independent of the input level, and that level is not
    // restored afterwards. Warmth from 0 to 1 raises the drive from 1 to 3 and lowers the cutoff
    // from 15000 to 9000 Hz.
    for (double& x : b) x = top.Low(Saturate(x / peak, drive), 15000.0 - 6000.0 * warmth);
}

void LoFi(Buffer& b, int bits, int hold, double toneHz, Noise& n) {
    double peak = Peak(b);
    if (peak <= 0) return;
    Svf tone, body;
    for (double& x : b) x = body.High(tone.Low(Saturate(x / peak, 1.5), toneHz), 60.0);
    // Crushing comes after the filters so they don't smooth its steps, and before the dust so the
    // clicks and hiss aren't crushed as well.
    Crush(b, bits, hold);
    // A little dust on the record.
    double click = 0.0;
    for (double& x : b) {
        if (n.Below(kRate / 12) == 0) click = n.Uniform(0.02, 0.06) * (n.Below(2) ? 1.0 : -1.0);
        x += click + 0.004 * n.White();
        click *= 0.5;
    }
}

void Crunch(Buffer& b, double drive, double toneHz) {
    double peak = Peak(b);
    if (peak <= 0) return;
    Svf tone;
    // The filter comes last to soften the edges that the drive adds.
    for (double& x : b) x = tone.Low(Saturate(x / peak, drive), toneHz);
}

void DubSpace(Buffer& b, double seconds, double feedback, double mix) {
    // The echo comes first, so its repeats are also heard in the room.
    Echo(b, seconds, feedback, mix, 2200.0);
    Room(b, 0.5, 0.6, 0.15);
}

}  // namespace samplegen
