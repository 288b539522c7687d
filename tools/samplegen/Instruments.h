#pragma once
// The instruments of the sample generator, one function per kind of sound. Each takes a small
// spec (all fields have musical defaults, so a pack names only what it changes) and returns the
// raw sound; Finish() in Wav.h turns it into a sample.

#include <vector>

#include "tools/samplegen/Dsp.h"

namespace samplegen {

// ---- drums ----

struct KickSpec {
    double startHz = 180.0;  // pitch at the hit
    double endHz = 50.0;     // pitch the body settles to
    double sweep = 0.035;    // time constant of the pitch fall, s
    double hold = 0.0;       // time at full level before the body decays, s
    double decay = 0.55;     // body falls 60 dB in this time, s
    double click = 0.35;     // level of the beater click
    double clickHz = 3500.0;
    double harmonic = 0.0;   // second harmonic, for a rounder, woodier body
    double drive = 0.0;      // saturation; large values give a distorted, hard kick
    double lowpass = 0.0;    // tames a driven kick; 0 = off
    double length = 0.7;
};
Buffer Kick(const KickSpec& s, Noise& n);

struct SnareSpec {
    double toneHz = 190.0;    // first drum-head mode
    double toneRatio = 1.62;  // second mode above the first
    double toneDecay = 0.16;
    double toneLevel = 0.6;
    double noiseLevel = 0.8;
    double noiseDecay = 0.28;  // the snare wires
    double noiseLowHz = 1400.0;
    double noiseHighHz = 9000.0;
    double snap = 0.4;  // very short bright crack at the hit
    double drive = 0.0;
    double room = 0.0;  // mix of a small room
    double length = 0.45;
};
Buffer Snare(const SnareSpec& s, Noise& n);

struct HatSpec {
    double decay = 0.07;   // 0.04 to 0.12 closed, 0.4 to 1.0 open
    double metal = 0.6;    // metallic square bank against plain noise
    double pitch = 1.0;    // scales the metal bank
    double bandHz = 9500.0;
    double lowCutHz = 6500.0;
    double length = 0.15;
    double attack = 0.0005;
};
Buffer Hat(const HatSpec& s, Noise& n);

struct TomSpec {
    double hz = 120.0;
    double bend = 0.45;  // starts this much above its pitch
    double decay = 0.5;
    double noise = 0.15;
    bool membrane = false;  // adds the modes of a real drum head
    double length = 0.7;
};
Buffer Tom(const TomSpec& s, Noise& n);

struct ClapSpec {
    int bursts = 4;
    double spacing = 0.010;
    double bandHz = 1200.0;
    double q = 1.4;
    double tail = 0.25;
    double room = 0.15;
    double length = 0.5;
};
Buffer Clap(const ClapSpec& s, Noise& n);

// ---- percussion ----
Buffer Woodblock(double hz, double decay, Noise& n);
Buffer Cowbell(double hz, double decay, Noise& n);
Buffer Rim(double hz, Noise& n);
Buffer Shaker(double length, double brightHz, Noise& n);
Buffer Conga(double hz, double decay, double slap, Noise& n);
Buffer Clave(double hz, Noise& n);
Buffer Tambourine(double length, Noise& n);
Buffer Zap(double fromHz, double toHz, double length, Noise& n);
Buffer Triangle(double hz, double decay, Noise& n);
Buffer MetalHit(double hz, double decay, double drive, Noise& n);
Buffer Snap(Noise& n);  // finger snap

// ---- pitched: every function takes the MIDI note it sounds (60 = middle C) ----

enum class Wave { Saw, Square, Tri, Sine };

struct BassSpec {
    Wave wave = Wave::Saw;
    double cutoffHz = 3000.0;  // filter at the hit
    double floorHz = 300.0;    // filter it falls to
    double filterDecay = 0.12;
    double resonance = 1.2;
    double decay = 0.5;  // time constant of the level
    double sustain = 0.3;
    double sub = 0.3;  // sine one octave down
    double drive = 0.0;
    double length = 0.8;
};
Buffer Bass(int note, const BassSpec& s, Noise& n);
Buffer Reese(int note, double detuneCents, double cutoffHz, double length, Noise& n);
Buffer Sub808(int note, double length, double drive, double punch, Noise& n);
Buffer Wobble(int note, double rateHz, double length, Noise& n);  // a bass whose filter swings

struct ChordSpec {
    std::vector<int> intervals{0, 3, 7, 10};  // semitones above the root
    Wave wave = Wave::Saw;
    int voices = 2;          // detuned copies per note
    double detuneCents = 9.0;
    double cutoffHz = 4000.0;
    double floorHz = 700.0;
    double filterDecay = 0.15;
    double resonance = 0.9;
    double attack = 0.003;
    double decay = 0.35;
    double sustain = 0.0;
    double length = 0.7;
};
Buffer Chord(int root, const ChordSpec& s, Noise& n);
Buffer Organ(int root, const std::vector<int>& intervals, double percussion, double length, Noise& n);
Buffer Piano(int root, const std::vector<int>& intervals, double length, double brightness, Noise& n);
Buffer ElectricPiano(int note, double length, double bark, Noise& n);
Buffer Pluck(int note, double brightness, double decay, Noise& n);
Buffer Hoover(int note, double length, Noise& n);
Buffer Brass(int root, const std::vector<int>& intervals, double length, Noise& n);
Buffer Chip(int note, double duty, const std::vector<int>& arpeggio, double length, Noise& n);

struct PadSpec {
    Wave wave = Wave::Saw;
    std::vector<int> intervals{0};
    int voices = 3;
    double detuneCents = 12.0;
    double attack = 0.25;
    double release = 0.4;
    double cutoffHz = 2200.0;
    double vibrato = 0.0;  // depth in semitones
    double length = 2.0;
};
Buffer Pad(int note, const PadSpec& s, Noise& n);
Buffer SineTone(int note, double length, double vibrato, double harmonics, Noise& n);
Buffer Lead(int note, Wave wave, double length, double vibrato, double cutoffHz, Noise& n);
Buffer FmBell(int note, int ratio, double index, double decay, Noise& n);
Buffer Marimba(int note, double decay, Noise& n);
Buffer Kalimba(int note, double decay, Noise& n);
Buffer Flute(int note, double length, double breath, Noise& n);
Buffer Strings(int note, double length, Noise& n);

// ---- voice ----

// One sound of a word: a vowel, a glide or a consonant, held for `seconds`.
enum class Phone { A, E, I, O, U, Uh, Ae, Ih, Schwa, W, Y, M, H, S, Sh, T, K };
struct PhoneTime {
    Phone phone;
    double seconds;
};
struct VoiceSpec {
    std::vector<PhoneTime> phones;
    double startNote = 48.0;  // pitch contour from start to end, MIDI notes
    double endNote = 48.0;
    double vibrato = 0.0;     // semitones
    double formantScale = 1.0;  // 1 a man's voice, about 1.18 a woman's
    double breath = 0.05;
    double brightness = 1.0;  // source tilt; higher when shouted
    double drive = 0.0;
    int ensemble = 1;  // voices singing together
    double room = 0.1;
    bool whisper = false;  // breath only, no pitch
};
Buffer Voice(const VoiceSpec& s, Noise& n);

// ---- cymbals ----

struct CymbalSpec {
    double decay = 2.2;
    double brightness = 1.0;  // scales the partials
    double darken = 0.6;      // how much the top falls away as it rings
    double ping = 0.0;        // a ride's stick ping and bell
    double drive = 0.0;       // a china's trash
    double length = 2.5;
    double swell = 0.0;       // seconds of a mallet swell before the peak
};
Buffer Cymbal(const CymbalSpec& s, Noise& n);

// ---- effects and noises ----
Buffer Riser(double length, bool down, double toneNote, Noise& n);
Buffer Impact(double length, Noise& n);
Buffer Laser(double fromHz, double toHz, double length, Noise& n);
Buffer Siren(double baseHz, double rateHz, double length, Noise& n);
Buffer Vinyl(double length, Noise& n);
Buffer NoiseSweep(double length, double fromHz, double toHz, Noise& n);
Buffer Glitch(double length, Noise& n);
Buffer AirHorn(int note, int blasts, Noise& n);
Buffer TapeStop(int root, double length, Noise& n);
Buffer Scratch(double length, Noise& n);
Buffer Rumble(double length, Noise& n);

// ---- whole-sound treatments that give a pack its character ----
void Vintage(Buffer& b, double warmth);             // soft tape saturation and a gentle top roll-off
void LoFi(Buffer& b, int bits, int hold, double toneHz, Noise& n);  // crushed, dusty, narrow
void Crunch(Buffer& b, double drive, double toneHz);  // hard drive, then a filter to tame it
void DubSpace(Buffer& b, double seconds, double feedback, double mix);  // tape echo and a room

}  // namespace samplegen
