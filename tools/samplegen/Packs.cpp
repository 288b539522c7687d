/*
 * Builds the catalogue of built-in sample packs as data: a pack is a name, a list of entries and
 * an optional treatment for its sounds. An entry holds a sample name, a one-letter group and a
 * lambda that makes the raw sound, so building the catalogue synthesises nothing; sound is made
 * when a lambda is called with a noise generator. The lambdas fill in an instrument's spec or pass
 * plain arguments, and some then route the buffer through the small helpers at the top, which turn
 * in-place effects into expressions that nest. BuiltinPacks collects the packs in a fixed order.
 */
#include "tools/samplegen/Packs.h"

#include "tools/samplegen/Instruments.h"

namespace samplegen {
namespace {

// MIDI notes of the Cs the pitched samples sound (middle C is C4).
constexpr int C1 = 24, C2 = 36, C3 = 48, C4 = 60, C5 = 72;

// Scales the formants only; pitch is given separately as notes. The two are therefore free to
// cross: TrapWoo uses this value while rising to note 64, above the 62 where the default pack's
// woman's Hey starts.
constexpr double kMan = 1.0;
// Moves the formants up by 18 percent, so a resonance at 500 Hz would sit at 590 Hz. The note
// being sung stays where it is, because Said and Sung pass the scale and the pitch in different
// fields.
constexpr double kWoman = 1.18;

using P = Phone;
using Words = std::vector<PhoneTime>;

// The words of the vocal shots, as phones and their lengths in seconds.
Words Hey() { return {{P::H, 0.08}, {P::E, 0.12}, {P::I, 0.16}}; }
// The vowel opens from E to Ae and then relaxes into Schwa, so the word trails off instead of
// stopping on a bright vowel. The phones add up to 0.06 + 0.12 + 0.18 + 0.1 = 0.46 s.
Words Yeah() { return {{P::Y, 0.06}, {P::E, 0.12}, {P::Ae, 0.18}, {P::Schwa, 0.1}}; }
// Phone has no entry for a gliding vowel, so the closing "oh" is spelled as a long O followed by a
// short U. Without the U the word would stay on one mouth shape.
Words Ho() { return {{P::H, 0.07}, {P::O, 0.22}, {P::U, 0.08}}; }
// The function and the enumerator share a name without clashing, because Phone is an enum class
// and its value has to be written P::Uh.
Words Uh() { return {{P::Uh, 0.25}}; }
Words Wow() { return {{P::W, 0.07}, {P::A, 0.22}, {P::U, 0.12}}; }
// Nearly all of its 0.4 s is the open O; the 0.05 s of U merely closes it.
Words Oh() { return {{P::O, 0.35}, {P::U, 0.05}}; }
// Ends on the O itself, with no closing U as in Ho, Oh and Go, so the vowel is cut rather than
// rounded off.
Words Yo() { return {{P::Y, 0.05}, {P::O, 0.3}}; }
// Phone has no G, so the word starts with K, made in the same place in the mouth. At 0.03 s it is
// brief enough to act as an attack; a longer K would be heard more plainly as a K.
Words Go() { return {{P::K, 0.03}, {P::O, 0.28}, {P::U, 0.05}}; }
// The longest vowel among these words, 0.4 s, which leaves room for the rising pitch that both
// kits using it ask for: 55 to 64 in the trap kit and 64 to 70 in the garage kit.
Words Woo() { return {{P::W, 0.08}, {P::U, 0.4}}; }
// A gliding vowel built from two steady ones, with the weight on the second: 0.12 s of O, then
// 0.18 s of I.
Words Oi() { return {{P::O, 0.12}, {P::I, 0.18}}; }
// The shortest word here, 0.06 + 0.18 = 0.24 s, with no closing phone, so it works as a quick
// shout.
Words Hah() { return {{P::H, 0.06}, {P::A, 0.18}}; }
// Ends on S, which is hiss rather than a pitched sound, so the falling pitch given to Said is
// heard mainly in the Y and E, the first 0.23 s of 0.38 s.
Words Yes() { return {{P::Y, 0.05}, {P::E, 0.18}, {P::S, 0.15}}; }
Words Say() { return {{P::S, 0.12}, {P::E, 0.14}, {P::I, 0.14}}; }
// Spoken only as a whisper, by WhisperHush in the techno kit. More than half of its 0.52 s is the
// closing Sh, which needs no pitch.
Words Hush() { return {{P::H, 0.1}, {P::Uh, 0.12}, {P::Sh, 0.3}}; }
// T gets 0.03 s, like the K in Go: a stop consonant is a short burst, and the vowel carries the
// rest of the word.
Words Two() { return {{P::T, 0.03}, {P::U, 0.3}}; }

// A spoken or shouted word, its pitch falling or rising from one note to another.
Buffer Said(Words w, double from, double to, double voice, double brightness, double drive, Noise& n,
            int ensemble = 1) {
    // Designated initialisers must follow the order in which VoiceSpec declares its fields, so a
    // new field goes in at its declared place. Vibrato and whisper are left out and keep their
    // defaults, which gives a spoken word a plain line from one note to the other. For example 50
    // to 45, the default pack's Yeah, falls five semitones, from about 147 Hz to 110 Hz; equal
    // notes give a flat, robotic monotone. RaveHey is the one caller that passes an ensemble, of
    // three voices.
    return Voice({.phones = std::move(w), .startNote = from, .endNote = to, .formantScale = voice,
                  .breath = 0.08, .brightness = brightness, .drive = drive, .ensemble = ensemble, .room = 0.12},
                 n);
}

// A vowel sung on one note, with a light vibrato.
Buffer Sung(Phone vowel, int note, double voice, double seconds, int ensemble, Noise& n) {
    // The casts are needed because turning an int variable into a double inside braces is a
    // narrowing conversion, which does not compile; literals such as 200 in the kits pass because
    // their values are constants that fit. The same note at both ends keeps the pitch level apart
    // from the vibrato of 0.12 semitones. The phone list has a single entry, so its length is the
    // whole of `seconds`, and any Phone is accepted: HumMmmC3 passes the consonant M.
    return Voice({.phones = {{vowel, seconds}}, .startNote = static_cast<double>(note),
                  .endNote = static_cast<double>(note), .vibrato = 0.12, .formantScale = voice,
                  .breath = 0.06, .ensemble = ensemble, .room = 0.2},
                 n);
}

// Two sounds at chosen levels, each measured from its own peak.
Buffer Layer(Buffer a, Buffer b, double gainB) {
    // Both sounds have to be normalised before they are mixed. The raw instruments come out at
    // whatever level their specs produce, so without this step gainB would mean something
    // different for each pair and would shift whenever a spec is tuned.
    Normalize(a);
    // The second sound gets the same treatment, so gainB is a plain ratio of peaks: with 0.5, as
    // in LaserSnare, the zap peaks at half the level of the snare.
    Normalize(b);
    // The first sound stays at full level and receives the second. The sum is not normalised again
    // here: if both peaks fall on the same frame with the same sign, a gain of 0.5 gives up to 1.5
    // times the peak of one sound alone.
    MixInto(a, b, gainB);
    return a;
}

// DubSpace changes its buffer in place, which cannot be written inside a call. Taking the sound by
// value and handing it back allows an entry to wrap an instrument in one expression, as in
// Echoed(Rim(1600, n), 0.375, 0.55, 0.5). The caller's own buffer, if it has one, is left as it
// was. The other one-effect helpers below follow the same pattern.
Buffer Echoed(Buffer b, double seconds, double feedback, double mix) {
    DubSpace(b, seconds, feedback, mix);
    return b;
}

// The filter frequency belongs with the drive, since distortion adds overtones above the sound
// that went in. The callers choose it to suit the source: 3000 Hz for the garage organ bass, 6000
// Hz for the techno toms and 14000 Hz for HardHat, which would lose its character with a low
// setting.
Buffer Crunched(Buffer b, double drive, double toneHz) {
    Crunch(b, drive, toneHz);
    return b;
}

// Fixes Room's third argument at 0.5 and leaves the callers just size and mix, so mind the order:
// the mix is third here but fourth in Room. RumbleKick needs another value in the fixed place and
// calls Room directly.
Buffer Roomy(Buffer b, double size, double mix) {
    Room(b, size, 0.5, mix);
    return b;
}

// Turns the finished sound around, so whatever the instrument put at the end comes first. A cymbal
// that dies away becomes a swell ending at its loudest point, as in ReverseCrash. Effects meant to
// run forwards in time have to be applied after this step, not before it.
Buffer Reversed(Buffer b) {
    Reverse(b);
    return b;
}

// Takes the top off a finished sound when the instrument has no filter setting of its own. Pluck
// has none, so UprightBassC2 uses this to keep the body of the string below about 1200 Hz and
// soften its bright attack.
Buffer Filtered(Buffer b, double lowPassHz) {
    LowPass(b, lowPassHz);
    return b;
}

// Clean, all-round sounds: the kit a new project starts with.
PackDef DefaultPack() {
    // The letter in an entry sets its group: k kicks, s snares, h hats, t toms, c claps, p
    // percussion, n and e pitched sounds, v voices, y cymbals and o effects. Every pack below
    // keeps this order and has at least three entries for each letter. Specs name only what
    // differs from the defaults, so changing a default in Instruments.h changes many samples at
    // once; Clap({}, n) and Cymbal({}, n) are nothing but defaults. SawChordC4 sounds notes 60,
    // 63, 67 and 70, with two detuned copies of each. The closing {} attaches no treatment.
    return {"DefaultPack",
            {
                {"PunchKick", 'k', [](Noise& n) { return Kick({.startHz = 200, .endHz = 52, .sweep = 0.03, .decay = 0.45, .click = 0.4}, n); }},
                {"DeepKick", 'k', [](Noise& n) { return Kick({.startHz = 160, .endHz = 45, .sweep = 0.04, .hold = 0.05, .decay = 0.9, .click = 0.2}, n); }},
                {"TightKick", 'k', [](Noise& n) { return Kick({.startHz = 260, .endHz = 60, .sweep = 0.02, .decay = 0.25, .click = 0.5, .clickHz = 5000}, n); }},
                {"BoomKick", 'k', [](Noise& n) { return Kick({.startHz = 120, .endHz = 42, .sweep = 0.05, .hold = 0.1, .decay = 1.4, .click = 0.1, .drive = 1.5}, n); }},

                {"CrispSnare", 's', [](Noise& n) { return Snare({.toneHz = 200, .noiseDecay = 0.22, .snap = 0.5}, n); }},
                {"FatSnare", 's', [](Noise& n) { return Snare({.toneHz = 170, .toneDecay = 0.2, .noiseDecay = 0.35, .room = 0.12}, n); }},
                {"TightSnare", 's', [](Noise& n) { return Snare({.toneHz = 240, .noiseDecay = 0.14, .noiseLowHz = 2000, .length = 0.3}, n); }},
                {"RoomSnare", 's', [](Noise& n) { return Snare({.toneHz = 190, .noiseDecay = 0.25, .room = 0.3}, n); }},

                {"ClosedHat", 'h', [](Noise& n) { return Hat({.decay = 0.06}, n); }},
                {"TickHat", 'h', [](Noise& n) { return Hat({.decay = 0.035, .metal = 0.3, .bandHz = 11000}, n); }},
                {"OpenHat", 'h', [](Noise& n) { return Hat({.decay = 0.5}, n); }},
                {"PedalHat", 'h', [](Noise& n) { return Hat({.decay = 0.09, .metal = 0.8, .bandHz = 8000, .attack = 0.003}, n); }},

                {"FloorTom", 't', [](Noise& n) { return Tom({.hz = 70, .decay = 0.7}, n); }},
                {"LowTom", 't', [](Noise& n) { return Tom({.hz = 90}, n); }},
                {"MidTom", 't', [](Noise& n) { return Tom({.hz = 130, .decay = 0.45}, n); }},
                {"HighTom", 't', [](Noise& n) { return Tom({.hz = 180, .decay = 0.4}, n); }},

                {"Clap", 'c', [](Noise& n) { return Clap({}, n); }},
                {"TightClap", 'c', [](Noise& n) { return Clap({.bursts = 3, .spacing = 0.007, .tail = 0.15, .room = 0.05}, n); }},
                {"BigClap", 'c', [](Noise& n) { return Clap({.bursts = 5, .tail = 0.4, .room = 0.35}, n); }},
                {"FingerSnap", 'c', [](Noise& n) { return Snap(n); }},

                {"Cowbell", 'p', [](Noise& n) { return Cowbell(560, 0.35, n); }},
                {"Woodblock", 'p', [](Noise& n) { return Woodblock(900, 0.06, n); }},
                {"Shaker", 'p', [](Noise& n) { return Shaker(0.18, 7000, n); }},
                {"Rimshot", 'p', [](Noise& n) { return Rim(1700, n); }},
                {"Conga", 'p', [](Noise& n) { return Conga(280, 0.3, 0.3, n); }},

                {"PluckBassC2", 'n', [](Noise& n) { return Bass(C2, {.cutoffHz = 2000, .floorHz = 200, .decay = 0.3, .sustain = 0.2, .length = 0.6}, n); }},
                {"SubBassC1", 'n', [](Noise& n) { return Sub808(C1, 1.2, 0.0, 0.2, n); }},
                {"SawChordC4", 'n', [](Noise& n) { return Chord(C4, {}, n); }},
                {"PluckC4", 'n', [](Noise& n) { return Pluck(C4, 0.6, 1.2, n); }},

                {"PureSineC4", 'e', [](Noise& n) { return SineTone(C4, 1.5, 0.0, 0.0, n); }},
                {"SoftPadC3", 'e', [](Noise& n) { return Pad(C3, {.wave = Wave::Tri, .cutoffHz = 3000}, n); }},
                {"BellC5", 'e', [](Noise& n) { return FmBell(C5, 2, 2.0, 1.8, n); }},
                {"MarimbaC4", 'e', [](Noise& n) { return Marimba(C4, 1.0, n); }},

                {"Hey", 'v', [](Noise& n) { return Said(Hey(), 62, 58, kWoman, 1.6, 0.0, n); }},
                {"Yeah", 'v', [](Noise& n) { return Said(Yeah(), 50, 45, kMan, 1.4, 0.0, n); }},
                {"AahC4", 'v', [](Noise& n) { return Sung(P::A, C4, kWoman, 1.2, 1, n); }},
                {"OohC3", 'v', [](Noise& n) { return Sung(P::U, C3, kMan, 1.2, 1, n); }},
                {"Wow", 'v', [](Noise& n) { return Said(Wow(), 51, 47, kMan, 1.4, 0.0, n); }},

                {"Crash", 'y', [](Noise& n) { return Cymbal({}, n); }},
                {"Ride", 'y', [](Noise& n) { return Cymbal({.decay = 2.6, .darken = 0.3, .ping = 1.0}, n); }},
                {"Splash", 'y', [](Noise& n) { return Cymbal({.decay = 0.9, .brightness = 1.3}, n); }},
                {"China", 'y', [](Noise& n) { return Cymbal({.decay = 1.6, .brightness = 0.9, .drive = 2.5}, n); }},

                {"Riser", 'o', [](Noise& n) { return Riser(2.0, false, C3, n); }},
                {"Downer", 'o', [](Noise& n) { return Riser(1.5, true, C3, n); }},
                {"Impact", 'o', [](Noise& n) { return Impact(2.0, n); }},
                {"Laser", 'o', [](Noise& n) { return Laser(3000, 150, 0.5, n); }},
            },
            {}};
}

// Warm vintage drum-machine tones: round sine kicks, hissy snares, square-bank hats.
PackDef AnalogKit() {
    // The bends are fractions of the pitch: 0.6 starts the 80 Hz tom at 128 Hz, the 120 Hz one at
    // 192 Hz and the 170 Hz one at 272 Hz, so all three fall by the same musical distance.
    // AnalogSnare's ratio of 1.5 puts its second mode at 270 Hz. RoboHey starts and ends on 48,
    // which removes the speech melody. The treatment ignores the group letter and the noise
    // generator, so it is the same for every sound; its warmth of 0.35 is the strongest of the
    // three kits that use Vintage.
    return {"Analog Kit",
            {
                {"AnalogKick", 'k', [](Noise& n) { return Kick({.startHz = 170, .endHz = 48, .sweep = 0.04, .decay = 0.5, .click = 0.25}, n); }},
                {"LongBoomKick", 'k', [](Noise& n) { return Kick({.startHz = 110, .endHz = 40, .sweep = 0.06, .hold = 0.15, .decay = 1.8, .click = 0.05}, n); }},
                {"KnockKick", 'k', [](Noise& n) { return Kick({.startHz = 300, .endHz = 65, .sweep = 0.015, .decay = 0.2, .click = 0.6, .harmonic = 0.2}, n); }},

                {"AnalogSnare", 's', [](Noise& n) { return Snare({.toneHz = 180, .toneRatio = 1.5, .noiseDecay = 0.25, .noiseLowHz = 1000, .noiseHighHz = 7000, .snap = 0.2}, n); }},
                {"NoisySnare", 's', [](Noise& n) { return Snare({.toneLevel = 0.3, .noiseLevel = 1.0, .noiseDecay = 0.4}, n); }},
                {"SnappySnare", 's', [](Noise& n) { return Snare({.toneHz = 230, .noiseDecay = 0.18, .snap = 0.7}, n); }},

                {"AnalogHat", 'h', [](Noise& n) { return Hat({.decay = 0.05, .metal = 0.85}, n); }},
                {"AnalogOpenHat", 'h', [](Noise& n) { return Hat({.decay = 0.45, .metal = 0.85}, n); }},
                {"ShortHat", 'h', [](Noise& n) { return Hat({.decay = 0.03, .metal = 0.9, .pitch = 1.2}, n); }},

                {"AnalogTomLow", 't', [](Noise& n) { return Tom({.hz = 80, .bend = 0.6, .decay = 0.6}, n); }},
                {"AnalogTomMid", 't', [](Noise& n) { return Tom({.hz = 120, .bend = 0.6, .decay = 0.5}, n); }},
                {"AnalogTomHigh", 't', [](Noise& n) { return Tom({.hz = 170, .bend = 0.6, .decay = 0.4}, n); }},

                {"AnalogClap", 'c', [](Noise& n) { return Clap({.spacing = 0.011, .bandHz = 1000, .q = 1.2, .tail = 0.3, .room = 0.1}, n); }},
                {"DryClap", 'c', [](Noise& n) { return Clap({.tail = 0.18, .room = 0.0}, n); }},
                {"WideClap", 'c', [](Noise& n) { return Clap({.bursts = 5, .spacing = 0.014, .tail = 0.35, .room = 0.25}, n); }},

                {"AnalogCowbell", 'p', [](Noise& n) { return Cowbell(540, 0.3, n); }},
                {"AnalogClave", 'p', [](Noise& n) { return Clave(2500, n); }},
                {"AnalogConga", 'p', [](Noise& n) { return Conga(240, 0.25, 0.3, n); }},
                {"AnalogRim", 'p', [](Noise& n) { return Rim(1800, n); }},

                {"AnalogBassC2", 'n', [](Noise& n) { return Bass(C2, {.cutoffHz = 1800, .floorHz = 250, .resonance = 2.0, .decay = 0.35, .sustain = 0.4, .length = 0.7}, n); }},
                {"SquareBassC2", 'n', [](Noise& n) { return Bass(C2, {.wave = Wave::Square, .cutoffHz = 1200, .floorHz = 200}, n); }},
                {"AnalogStabChordC4", 'n', [](Noise& n) { return Chord(C4, {.intervals = {0, 3, 7}, .cutoffHz = 3500}, n); }},

                {"AnalogLeadC4", 'e', [](Noise& n) { return Lead(C4, Wave::Saw, 1.2, 0.15, 1800, n); }},
                {"AnalogPadC3", 'e', [](Noise& n) { return Pad(C3, {.intervals = {0, 12}}, n); }},
                {"AnalogPulseC4", 'e', [](Noise& n) { return Lead(C4, Wave::Square, 1.0, 0.0, 2500, n); }},

                {"RoboHey", 'v', [](Noise& n) { return Said(Hey(), 48, 48, kMan, 2.5, 2.0, n); }},
                {"AnalogAahC3", 'v', [](Noise& n) { return Sung(P::A, C3, kMan, 1.2, 1, n); }},
                {"HoShout", 'v', [](Noise& n) { return Said(Ho(), 53, 49, kMan, 1.8, 1.5, n); }},

                {"AnalogCrash", 'y', [](Noise& n) { return Cymbal({.decay = 2.0, .brightness = 1.1}, n); }},
                {"AnalogRide", 'y', [](Noise& n) { return Cymbal({.decay = 2.5, .darken = 0.3, .ping = 0.8}, n); }},
                {"ShortCrash", 'y', [](Noise& n) { return Cymbal({.decay = 0.9}, n); }},

                {"AnalogZap", 'o', [](Noise& n) { return Zap(3000, 80, 0.4, n); }},
                {"AnalogRiser", 'o', [](Noise& n) { return Riser(2.0, false, C3, n); }},
                {"AnalogSweep", 'o', [](Noise& n) { return NoiseSweep(1.5, 200, 9000, n); }},
            },
            [](Buffer& b, char, Noise&) { Vintage(b, 0.35); }};
}

// Punchy, zappy machine funk with robot voices and chip-style blips.
PackDef ElectroKit() {
    // The four robot words all hold note 45, or 110 Hz, and rely on high brightness and drive for
    // their tone. A bend of 1.0 starts a tom an octave up, 200 Hz for SynthTomLow, while 2.0
    // starts ZapTom at three times its pitch, 660 Hz. BlipPerc passes 84 as a number because the
    // named notes stop at C5, which is 72. ChipLeadC4 passes an empty arpeggio, so Chip has to
    // accept an empty list. Crushing is done in single entries, which leaves the remaining sounds
    // untouched.
    return {"Electro Kit",
            {
                {"ElectroKick", 'k', [](Noise& n) { return Kick({.startHz = 200, .endHz = 50, .sweep = 0.03, .decay = 0.6, .click = 0.3, .drive = 2.0}, n); }},
                {"ZapKick", 'k', [](Noise& n) { return Kick({.startHz = 500, .endHz = 52, .sweep = 0.012, .decay = 0.45, .click = 0.1}, n); }},
                {"BitKick", 'k', [](Noise& n) {
                     // The kick needs a named buffer because Crush works in place and has no
                     // returning helper like Crunched. The same shape appears in the other crushed
                     // entries.
                     Buffer b = Kick({.startHz = 220, .endHz = 55, .sweep = 0.025, .decay = 0.35, .click = 0.3}, n);
                     // Crushing comes after the whole kick is built, so it roughens the click, the
                     // pitch fall and the decaying body alike.
                     Crush(b, 6, 3);
                     return b;
                 }},

                {"ElectroSnare", 's', [](Noise& n) { return Snare({.toneHz = 210, .noiseDecay = 0.2, .snap = 0.5, .drive = 2.0}, n); }},
                {"GatedSnare", 's', [](Noise& n) {
                     // A large room share, 0.45, and a long noise decay are asked for on purpose:
                     // there has to be plenty of sound left at the point where the next step cuts,
                     // or the gate would not be heard.
                     Buffer b = Snare({.toneHz = 190, .noiseDecay = 0.4, .room = 0.45}, n);
                     // Frames turns seconds into a frame count, and the cast matches the size type
                     // of resize. The default snare length of 0.45 s is longer than 0.26 s, so
                     // this shortens the sound. If the spec were given a length below 0.26 s,
                     // resize would add silence instead of cutting. The lambda itself applies no
                     // fade, so the buffer leaves here with an abrupt end.
                     b.resize(static_cast<size_t>(Frames(0.26)));  // the room cut off hard, then faded
                     return b;
                 }},
                {"LaserSnare", 's', [](Noise& n) { return Layer(Snare({.toneHz = 220, .noiseDecay = 0.2}, n), Zap(2500, 200, 0.15, n), 0.5); }},

                {"ElectroHat", 'h', [](Noise& n) { return Hat({.decay = 0.045, .metal = 0.7, .bandHz = 10500}, n); }},
                {"ElectroOpenHat", 'h', [](Noise& n) { return Hat({.decay = 0.35, .metal = 0.7}, n); }},
                {"ChipHat", 'h', [](Noise& n) {
                     // A metal share of 0.0 leaves plain noise with none of the square bank, so
                     // the crushed result has no pitch of its own.
                     Buffer b = Hat({.decay = 0.05, .metal = 0.0}, n);
                     // This has to come before the two filters. Filtering first would leave the
                     // low residue of the crushing in the finished hat.
                     Crush(b, 4, 4);
                     // The cut at 5000 Hz lies below the hat's own band, which is centred on 9500
                     // Hz by default, so it removes the residue and keeps most of the hat.
                     HighPass(b, 5000);
                     // A second pass doubles the attenuation in decibels at every frequency:
                     // whatever one pass lowers by 12 dB ends up 24 dB down. Both passes should
                     // keep the same frequency if the cut is moved.
                     HighPass(b, 5000);  // the crushing folds some hiss down; take it out again
                     return b;
                 }},

                {"SynthTomLow", 't', [](Noise& n) { return Tom({.hz = 100, .bend = 1.0, .decay = 0.4, .noise = 0.0}, n); }},
                {"SynthTomHigh", 't', [](Noise& n) { return Tom({.hz = 160, .bend = 1.0, .decay = 0.35, .noise = 0.0}, n); }},
                {"ZapTom", 't', [](Noise& n) { return Tom({.hz = 220, .bend = 2.0, .decay = 0.3, .noise = 0.05}, n); }},

                {"ElectroClap", 'c', [](Noise& n) { return Clap({.spacing = 0.009, .bandHz = 1400, .q = 2.0, .tail = 0.2, .room = 0.05}, n); }},
                {"RoboClap", 'c', [](Noise& n) {
                     // The room is set to 0.0 so that Crush works on the dry bursts alone; a
                     // reverb tail would be crushed along with them and turn into a long gritty
                     // smear.
                     Buffer b = Clap({.bursts = 3, .tail = 0.2, .room = 0.0}, n);
                     // The coarseness is chosen per sound: BitKick, ChipHat, RoboClap and the
                     // techno kit's GrittyHat each pass their own pair of numbers.
                     Crush(b, 5, 6);
                     return b;
                 }},
                {"ReverbClap", 'c', [](Noise& n) { return Clap({.tail = 0.22, .room = 0.5}, n); }},

                {"ElectroCowbell", 'p', [](Noise& n) { return Cowbell(800, 0.2, n); }},
                {"BlipPerc", 'p', [](Noise& n) { return FmBell(84, 2, 3.0, 0.12, n); }},
                {"LaserPerc", 'p', [](Noise& n) { return Zap(4000, 400, 0.15, n); }},
                {"ElectroClave", 'p', [](Noise& n) { return Clave(3200, n); }},

                {"ElectroBassC2", 'n', [](Noise& n) { return Bass(C2, {.wave = Wave::Square, .cutoffHz = 2500, .floorHz = 300, .resonance = 3.0, .drive = 2.0}, n); }},
                {"ChipArpChordC4", 'n', [](Noise& n) { return Chip(C4, 0.25, {0, 3, 7, 12}, 0.6, n); }},
                {"ElectroStabChordC4", 'n', [](Noise& n) { return Chord(C4, {.wave = Wave::Square, .voices = 1, .cutoffHz = 5000, .decay = 0.2}, n); }},
                {"ZapBassC1", 'n', [](Noise& n) { return Bass(C1, {.cutoffHz = 800, .floorHz = 150, .sub = 0.6, .length = 0.5}, n); }},

                {"ChipLeadC4", 'e', [](Noise& n) { return Chip(C4, 0.5, {}, 0.8, n); }},
                {"ElectroLeadC5", 'e', [](Noise& n) { return Lead(C5, Wave::Square, 1.0, 0.2, 3000, n); }},
                {"GlassBellC5", 'e', [](Noise& n) { return FmBell(C5, 3, 2.5, 1.5, n); }},

                {"RoboYeah", 'v', [](Noise& n) { return Said(Yeah(), 45, 45, kMan, 2.5, 3.0, n); }},
                {"RoboGo", 'v', [](Noise& n) { return Said(Go(), 45, 45, kMan, 2.5, 3.0, n); }},
                {"RoboSay", 'v', [](Noise& n) { return Said(Say(), 45, 45, kMan, 2.5, 3.0, n); }},
                {"RoboTwo", 'v', [](Noise& n) { return Said(Two(), 45, 45, kMan, 2.5, 3.0, n); }},

                {"ElectroCrash", 'y', [](Noise& n) { return Cymbal({.decay = 1.6, .brightness = 1.2}, n); }},
                {"ElectroRide", 'y', [](Noise& n) { return Cymbal({.decay = 2.0, .ping = 1.0}, n); }},
                {"TrashCymbal", 'y', [](Noise& n) { return Cymbal({.decay = 1.3, .drive = 3.0}, n); }},

                {"ElectroLaser", 'o', [](Noise& n) { return Laser(3000, 150, 0.6, n); }},
                {"ElectroGlitch", 'o', [](Noise& n) { return Glitch(1.0, n); }},
                {"ElectroRiser", 'o', [](Noise& n) { return Riser(1.5, false, C4, n); }},
            },
            {}};
}

// Dusty boom-bap: soft kicks, cracking snares, worn keys, vinyl crackle.
PackDef LoFiKit() {
    // Single sounds are kept fairly plain because the treatment at the end supplies the wear. It
    // reduces to 12 bits, or 4096 levels, and is the one pack treatment that passes the noise
    // generator on, so its parameter is named here while the others leave it unnamed. It covers
    // the effects and voices too, so VinylCrackle is treated like the drums. DustyTomLow and
    // DustyTomHigh switch on the drum-head modes; TapeTom does not. DustyUh falls from 48 to 45,
    // about 131 Hz to 110 Hz.
    return {"LoFi Kit",
            {
                {"DustyKick", 'k', [](Noise& n) { return Kick({.startHz = 140, .endHz = 50, .sweep = 0.04, .decay = 0.4, .click = 0.15, .harmonic = 0.3}, n); }},
                {"ThumpKick", 'k', [](Noise& n) { return Kick({.startHz = 120, .endHz = 45, .hold = 0.03, .decay = 0.6, .click = 0.05}, n); }},
                {"BoomBapKick", 'k', [](Noise& n) { return Kick({.startHz = 180, .endHz = 55, .decay = 0.35, .click = 0.4, .clickHz = 2000}, n); }},

                {"DustySnare", 's', [](Noise& n) { return Snare({.toneHz = 180, .noiseDecay = 0.25, .room = 0.2}, n); }},
                {"CrackSnare", 's', [](Noise& n) { return Snare({.noiseDecay = 0.15, .noiseLowHz = 2500, .snap = 0.8}, n); }},
                {"SoftSnare", 's', [](Noise& n) { return Snare({.toneLevel = 0.8, .noiseLevel = 0.5, .noiseHighHz = 5000}, n); }},

                {"DustyHat", 'h', [](Noise& n) { return Hat({.decay = 0.05, .metal = 0.4, .bandHz = 8000}, n); }},
                {"HalfOpenHat", 'h', [](Noise& n) { return Hat({.decay = 0.2, .metal = 0.5}, n); }},
                {"BrushHat", 'h', [](Noise& n) { return Hat({.decay = 0.12, .metal = 0.1, .attack = 0.01}, n); }},

                {"DustyTomLow", 't', [](Noise& n) { return Tom({.hz = 95, .membrane = true}, n); }},
                {"DustyTomHigh", 't', [](Noise& n) { return Tom({.hz = 150, .decay = 0.4, .membrane = true}, n); }},
                {"TapeTom", 't', [](Noise& n) { return Tom({.hz = 120, .bend = 0.3}, n); }},

                {"DustyClap", 'c', [](Noise& n) { return Clap({.tail = 0.22}, n); }},
                {"LayerClap", 'c', [](Noise& n) { return Clap({.bursts = 5, .spacing = 0.012, .tail = 0.3}, n); }},
                {"LoFiSnap", 'c', [](Noise& n) { return Snap(n); }},

                {"DustyRim", 'p', [](Noise& n) { return Rim(1500, n); }},
                {"DustyShaker", 'p', [](Noise& n) { return Shaker(0.2, 5000, n); }},
                {"DustyWoodblock", 'p', [](Noise& n) { return Woodblock(700, 0.08, n); }},
                {"DustyTambourine", 'p', [](Noise& n) { return Tambourine(0.35, n); }},

                {"DustyPianoChordC4", 'n', [](Noise& n) { return Piano(C4, {0, 3, 7, 10}, 1.8, 0.8, n); }},
                {"WarmBassC2", 'n', [](Noise& n) { return Bass(C2, {.wave = Wave::Tri, .cutoffHz = 800, .floorHz = 400, .decay = 0.6, .sustain = 0.5}, n); }},
                {"DustyPluckC3", 'n', [](Noise& n) { return Pluck(C3, 0.4, 1.0, n); }},

                {"DustyKeysC4", 'e', [](Noise& n) { return ElectricPiano(C4, 1.8, 0.3, n); }},
                {"DustyFluteC5", 'e', [](Noise& n) { return Flute(C5, 1.5, 0.2, n); }},
                {"DustyPadC3", 'e', [](Noise& n) { return Pad(C3, {.wave = Wave::Tri, .cutoffHz = 1500, .length = 2.5}, n); }},

                {"DustyUh", 'v', [](Noise& n) { return Said(Uh(), 48, 45, kMan, 1.0, 0.0, n); }},
                {"DustyOohC4", 'v', [](Noise& n) { return Sung(P::U, C4, kWoman, 1.0, 1, n); }},
                {"DustyYo", 'v', [](Noise& n) { return Said(Yo(), 50, 46, kMan, 1.3, 0.0, n); }},

                {"DustyRide", 'y', [](Noise& n) { return Cymbal({.decay = 2.2, .darken = 0.8, .ping = 0.6}, n); }},
                {"DustyCrash", 'y', [](Noise& n) { return Cymbal({.decay = 1.8, .brightness = 0.8}, n); }},
                {"SizzleCymbal", 'y', [](Noise& n) { return Cymbal({.decay = 2.5, .brightness = 1.3, .darken = 0.2}, n); }},

                {"VinylCrackle", 'o', [](Noise& n) { return Vinyl(2.5, n); }},
                {"TapeStop", 'o', [](Noise& n) { return TapeStop(C3, 1.0, n); }},
                {"DustyScratch", 'o', [](Noise& n) { return Scratch(0.8, n); }},
            },
            [](Buffer& b, char, Noise& n) { LoFi(b, 12, 2, 7000, n); }};
}

// Hard, crisp kicks and snares, long tuned 808s, fast hats.
PackDef TrapKit() {
    // Sub808 takes length, drive and punch as bare doubles, so swapped arguments would still
    // compile: Trap808C1 is 2.2 s long with drive 2.0 and punch 0.6, while Trap808C2, an octave
    // higher, is shorter and harder. The two notes are about 32.7 Hz and 65.4 Hz. TrapRiser and
    // TrapDown share one instrument and one note, and the bool picks the direction. TrapRimSnare
    // raises the drum-head tone to 330 Hz, which puts its second mode near 535 Hz. TrapWoo climbs
    // nine semitones, about 196 Hz to 330 Hz.
    return {"Trap Kit",
            {
                {"TrapKick", 'k', [](Noise& n) { return Kick({.startHz = 220, .endHz = 50, .sweep = 0.025, .decay = 0.35, .click = 0.45, .clickHz = 4500}, n); }},
                {"LongTrapKick", 'k', [](Noise& n) { return Kick({.startHz = 120, .endHz = 44, .hold = 0.1, .decay = 2.2, .click = 0.3, .drive = 1.2}, n); }},
                {"HardTrapKick", 'k', [](Noise& n) { return Kick({.startHz = 280, .endHz = 55, .decay = 0.3, .click = 0.6, .drive = 3.0}, n); }},

                {"TrapSnare", 's', [](Noise& n) { return Snare({.toneHz = 220, .noiseDecay = 0.22, .noiseLowHz = 1800, .snap = 0.6, .room = 0.08}, n); }},
                {"TrapRimSnare", 's', [](Noise& n) { return Snare({.toneHz = 330, .toneDecay = 0.08, .noiseDecay = 0.1}, n); }},
                {"BigTrapSnare", 's', [](Noise& n) { return Snare({.noiseDecay = 0.3, .drive = 1.5, .room = 0.3}, n); }},

                {"TrapHat", 'h', [](Noise& n) { return Hat({.decay = 0.04, .metal = 0.5, .bandHz = 11000, .lowCutHz = 7500}, n); }},
                {"TrapOpenHat", 'h', [](Noise& n) { return Hat({.decay = 0.3, .metal = 0.5, .bandHz = 11000}, n); }},
                {"TrapTickHat", 'h', [](Noise& n) { return Hat({.decay = 0.025, .metal = 0.2}, n); }},

                {"TrapTomLow", 't', [](Noise& n) { return Tom({.hz = 70, .bend = 0.3, .decay = 0.8}, n); }},
                {"TrapTomMid", 't', [](Noise& n) { return Tom({.hz = 110, .bend = 0.3, .decay = 0.6}, n); }},
                {"TrapTomHigh", 't', [](Noise& n) { return Tom({.hz = 150, .bend = 0.3, .decay = 0.5}, n); }},

                {"TrapClap", 'c', [](Noise& n) { return Clap({.spacing = 0.008, .bandHz = 1300, .q = 1.5, .tail = 0.22, .room = 0.2}, n); }},
                {"StackClap", 'c', [](Noise& n) { return Clap({.bursts = 6, .spacing = 0.006, .bandHz = 1600}, n); }},
                {"TrapSnap", 'c', [](Noise& n) { return Snap(n); }},

                {"TrapRim", 'p', [](Noise& n) { return Rim(2000, n); }},
                {"TrapCowbell", 'p', [](Noise& n) { return Cowbell(620, 0.5, n); }},
                {"TrapShaker", 'p', [](Noise& n) { return Shaker(0.12, 8000, n); }},

                {"Trap808C1", 'n', [](Noise& n) { return Sub808(C1, 2.2, 2.0, 0.6, n); }},
                {"Trap808C2", 'n', [](Noise& n) { return Sub808(C2, 1.5, 3.0, 0.8, n); }},
                {"TrapPluckC4", 'n', [](Noise& n) { return Pluck(C4, 0.7, 0.8, n); }},
                {"TrapPianoChordC3", 'n', [](Noise& n) { return Piano(C3, {0, 3, 7}, 2.0, 0.6, n); }},

                {"TrapBellC5", 'e', [](Noise& n) { return FmBell(C5, 4, 1.5, 2.0, n); }},
                {"TrapFluteC5", 'e', [](Noise& n) { return Flute(C5, 1.2, 0.35, n); }},
                {"TrapPadC4", 'e', [](Noise& n) { return Pad(C4, {.intervals = {0, 12}, .cutoffHz = 1800}, n); }},

                {"TrapHey", 'v', [](Noise& n) { return Said(Hey(), 50, 46, kMan, 1.8, 1.5, n); }},
                {"TrapYeah", 'v', [](Noise& n) { return Said(Yeah(), 52, 47, kMan, 1.8, 2.0, n); }},
                {"TrapWoo", 'v', [](Noise& n) { return Said(Woo(), 55, 64, kMan, 1.6, 0.0, n); }},

                {"TrapCrash", 'y', [](Noise& n) { return Cymbal({.decay = 2.5}, n); }},
                {"TrapRide", 'y', [](Noise& n) { return Cymbal({.decay = 2.2, .brightness = 1.1, .ping = 0.9}, n); }},
                {"TrapSplash", 'y', [](Noise& n) { return Cymbal({.decay = 0.8, .brightness = 1.3}, n); }},

                {"TrapRiser", 'o', [](Noise& n) { return Riser(2.5, false, C2, n); }},
                {"TrapImpact", 'o', [](Noise& n) { return Impact(2.0, n); }},
                {"TrapDown", 'o', [](Noise& n) { return Riser(1.5, true, C2, n); }},
            },
            {}};
}

// Breakbeat drums with ring and room, reese basses, ragga shouts.
PackDef JungleKit() {
    // Reese takes its detune in cents, then a cutoff and a length. Two tones 18 cents apart at
    // 32.7 Hz beat about once in three seconds, and 25 cents at 65.4 Hz about once a second, so
    // the higher bass moves faster for two reasons. JungleBongo is a Conga with a higher pitch and
    // a shorter decay. JungleRewind reverses a tape stop, so the sound speeds up instead of
    // slowing down. JungleAahC4 gets a room on top of the one Sung already adds, before the pack's
    // Vintage treatment at 0.25.
    return {"Jungle Kit",
            {
                {"JungleKick", 'k', [](Noise& n) { return Kick({.startHz = 150, .endHz = 55, .decay = 0.35, .click = 0.4, .harmonic = 0.35}, n); }},
                {"BreakKick", 'k', [](Noise& n) { return Kick({.startHz = 170, .endHz = 60, .decay = 0.25, .click = 0.6, .harmonic = 0.5}, n); }},
                {"RollerKick", 'k', [](Noise& n) { return Kick({.startHz = 100, .endHz = 45, .hold = 0.05, .decay = 0.8, .click = 0.2}, n); }},

                {"JungleSnare", 's', [](Noise& n) { return Snare({.toneHz = 250, .toneRatio = 1.7, .toneDecay = 0.12, .noiseDecay = 0.2, .snap = 0.6, .room = 0.15}, n); }},
                {"BreakSnare", 's', [](Noise& n) { return Snare({.toneHz = 200, .noiseDecay = 0.25, .drive = 1.5, .room = 0.25}, n); }},
                {"GhostSnare", 's', [](Noise& n) { return Snare({.toneLevel = 0.5, .noiseLevel = 0.4, .noiseDecay = 0.1, .length = 0.2}, n); }},

                {"BreakHat", 'h', [](Noise& n) { return Hat({.decay = 0.06, .metal = 0.3}, n); }},
                {"JungleOpenHat", 'h', [](Noise& n) { return Hat({.decay = 0.4, .metal = 0.35}, n); }},
                {"RattleHat", 'h', [](Noise& n) { return Hat({.decay = 0.09, .metal = 0.5, .attack = 0.002}, n); }},

                {"JungleTomLow", 't', [](Noise& n) { return Tom({.hz = 90, .membrane = true}, n); }},
                {"JungleTomMid", 't', [](Noise& n) { return Tom({.hz = 120, .decay = 0.45, .membrane = true}, n); }},
                {"JungleTomHigh", 't', [](Noise& n) { return Tom({.hz = 150, .decay = 0.4, .membrane = true}, n); }},

                {"JungleClap", 'c', [](Noise& n) { return Clap({.room = 0.3}, n); }},
                {"BreakClap", 'c', [](Noise& n) { return Clap({.bursts = 3, .spacing = 0.013, .bandHz = 900, .q = 1.0, .tail = 0.2}, n); }},
                {"RaggaClap", 'c', [](Noise& n) { return Clap({.bursts = 5, .bandHz = 1500, .room = 0.2}, n); }},

                {"JungleBongo", 'p', [](Noise& n) { return Conga(400, 0.15, 0.4, n); }},
                {"JungleConga", 'p', [](Noise& n) { return Conga(260, 0.25, 0.3, n); }},
                {"JungleTimbale", 'p', [](Noise& n) { return MetalHit(600, 0.3, 0.0, n); }},
                {"JungleShaker", 'p', [](Noise& n) { return Shaker(0.15, 6500, n); }},

                {"ReeseC1", 'n', [](Noise& n) { return Reese(C1, 18, 900, 1.5, n); }},
                {"ReeseC2", 'n', [](Noise& n) { return Reese(C2, 25, 1400, 1.2, n); }},
                {"JungleStabChordC4", 'n', [](Noise& n) { return Chord(C4, {.cutoffHz = 3000, .decay = 0.4}, n); }},

                {"JunglePadC3", 'e', [](Noise& n) { return Pad(C3, {.intervals = {0, 12}, .attack = 0.5, .cutoffHz = 1200, .length = 3.0}, n); }},
                {"JungleBellC5", 'e', [](Noise& n) { return FmBell(C5, 1, 1.2, 1.2, n); }},
                {"JungleStringsC4", 'e', [](Noise& n) { return Strings(C4, 2.5, n); }},

                {"JungleHo", 'v', [](Noise& n) { return Said(Ho(), 52, 48, kMan, 1.6, 1.0, n); }},
                {"JungleHah", 'v', [](Noise& n) { return Said(Hah(), 55, 50, kMan, 1.8, 1.0, n); }},
                {"JungleYeah", 'v', [](Noise& n) { return Said(Yeah(), 53, 48, kMan, 1.5, 0.5, n); }},
                {"JungleAahC4", 'v', [](Noise& n) { return Roomy(Sung(P::A, C4, kWoman, 1.4, 1, n), 0.6, 0.3); }},

                {"JungleRide", 'y', [](Noise& n) { return Cymbal({.decay = 2.8, .darken = 0.4, .ping = 1.0}, n); }},
                {"JungleCrash", 'y', [](Noise& n) { return Cymbal({.decay = 2.2}, n); }},
                {"BreakCymbal", 'y', [](Noise& n) { return Cymbal({.decay = 1.2, .brightness = 0.9, .drive = 1.2}, n); }},

                {"JungleRiser", 'o', [](Noise& n) { return NoiseSweep(2.0, 200, 9000, n); }},
                {"JungleRewind", 'o', [](Noise& n) { return Reversed(TapeStop(C3, 1.2, n)); }},
                {"JungleImpact", 'o', [](Noise& n) { return Impact(1.8, n); }},
            },
            [](Buffer& b, char, Noise&) { Vintage(b, 0.25); }};
}

// Club drums with a clicky kick, big claps, organ and piano chords, disco strings.
PackDef HouseKit() {
    // HousePianoChordC4 adds 14 semitones to the minor seventh chord, giving notes 60, 63, 67, 70
    // and 74. HouseOrganBassC2 passes {0} to get a single note from an instrument made for chords.
    // HouseSweep falls because its first frequency, 8000 Hz, is above the second, 200 Hz;
    // NoiseSweep has no separate direction flag. HouseOohC4 asks for three singers. HouseClapSnare
    // keeps the clap at 0.7 of the snare's peak. The warmth of 0.15 is the lightest of the kits
    // that use Vintage.
    return {"House Kit",
            {
                {"HouseKick", 'k', [](Noise& n) { return Kick({.startHz = 190, .endHz = 52, .sweep = 0.03, .decay = 0.45, .click = 0.45, .clickHz = 4000, .drive = 1.2}, n); }},
                {"DeepHouseKick", 'k', [](Noise& n) { return Kick({.startHz = 140, .endHz = 48, .sweep = 0.04, .decay = 0.6, .click = 0.2}, n); }},
                {"ClubKick", 'k', [](Noise& n) { return Kick({.startHz = 230, .endHz = 55, .sweep = 0.02, .decay = 0.4, .click = 0.55, .drive = 1.8, .lowpass = 9000}, n); }},

                {"HouseSnare", 's', [](Noise& n) { return Snare({.toneHz = 190, .noiseDecay = 0.3, .noiseLowHz = 1200, .snap = 0.4, .room = 0.1}, n); }},
                {"TightHouseSnare", 's', [](Noise& n) { return Snare({.toneHz = 230, .noiseDecay = 0.15}, n); }},
                {"HouseClapSnare", 's', [](Noise& n) { return Layer(Snare({.toneHz = 200, .noiseDecay = 0.2}, n), Clap({.room = 0.1}, n), 0.7); }},

                {"HouseHat", 'h', [](Noise& n) { return Hat({.decay = 0.05, .bandHz = 10000}, n); }},
                {"HouseOpenHat", 'h', [](Noise& n) { return Hat({.decay = 0.35}, n); }},
                {"HouseShuffleHat", 'h', [](Noise& n) { return Hat({.decay = 0.08, .metal = 0.4}, n); }},

                {"HouseTomLow", 't', [](Noise& n) { return Tom({.hz = 95, .bend = 0.5, .decay = 0.45, .noise = 0.2}, n); }},
                {"HouseTomMid", 't', [](Noise& n) { return Tom({.hz = 135, .bend = 0.5, .decay = 0.4, .noise = 0.2}, n); }},
                {"HouseTomHigh", 't', [](Noise& n) { return Tom({.hz = 185, .bend = 0.5, .decay = 0.35, .noise = 0.2}, n); }},

                {"HouseClap", 'c', [](Noise& n) { return Clap({.spacing = 0.01, .bandHz = 1200, .q = 1.3, .tail = 0.28, .room = 0.18}, n); }},
                {"HouseClapWide", 'c', [](Noise& n) { return Clap({.bursts = 5, .tail = 0.3, .room = 0.35}, n); }},
                {"HouseSnap", 'c', [](Noise& n) { return Roomy(Snap(n), 0.4, 0.2); }},

                {"HouseShaker", 'p', [](Noise& n) { return Shaker(0.16, 7500, n); }},
                {"HouseRim", 'p', [](Noise& n) { return Rim(1700, n); }},
                {"HouseConga", 'p', [](Noise& n) { return Conga(300, 0.25, 0.25, n); }},
                {"HouseTambourine", 'p', [](Noise& n) { return Tambourine(0.35, n); }},

                {"HouseOrganBassC2", 'n', [](Noise& n) { return Organ(C2, {0}, 0.6, 0.6, n); }},
                {"HouseOrganChordC4", 'n', [](Noise& n) { return Organ(C4, {0, 3, 7, 10}, 0.8, 0.8, n); }},
                {"HousePianoChordC4", 'n', [](Noise& n) { return Piano(C4, {0, 3, 7, 10, 14}, 1.6, 1.1, n); }},

                {"HouseKeysC4", 'e', [](Noise& n) { return ElectricPiano(C4, 2.0, 0.6, n); }},
                {"HouseStringsC4", 'e', [](Noise& n) { return Strings(C4, 2.5, n); }},
                {"HousePadC3", 'e', [](Noise& n) { return Pad(C3, {.wave = Wave::Sine, .voices = 4, .attack = 0.4, .length = 2.5}, n); }},

                {"HouseHey", 'v', [](Noise& n) { return Said(Hey(), 64, 60, kWoman, 1.5, 0.0, n); }},
                {"HouseOohC4", 'v', [](Noise& n) { return Sung(P::U, C4, kWoman, 1.4, 3, n); }},
                {"HouseYeah", 'v', [](Noise& n) { return Said(Yeah(), 65, 60, kWoman, 1.4, 0.0, n); }},

                {"HouseCrash", 'y', [](Noise& n) { return Cymbal({.decay = 2.0}, n); }},
                {"HouseRide", 'y', [](Noise& n) { return Cymbal({.decay = 2.4, .brightness = 1.1, .ping = 0.7}, n); }},
                {"HouseSplash", 'y', [](Noise& n) { return Cymbal({.decay = 0.9, .brightness = 1.2}, n); }},

                {"HouseRiser", 'o', [](Noise& n) { return Riser(2.0, false, C3, n); }},
                {"HouseSweep", 'o', [](Noise& n) { return NoiseSweep(1.5, 8000, 200, n); }},
                {"HouseImpact", 'o', [](Noise& n) { return Impact(1.5, n); }},
            },
            [](Buffer& b, char, Noise&) { Vintage(b, 0.15); }};
}

// Driven kicks with rumble, metal, acid lines and dub chords.
PackDef TechnoKit() {
    // The driven kicks name a lowpass together with their drive, and the harder one has the lower
    // cutoff: 7000 Hz for drive 2.5, 5000 Hz for 5.0. RumbleKick, with drive 1.5, leaves the
    // filter off. The acid basses raise the resonance to 8 and 10 against a default of 1.2, and
    // the cutoff falling from 3000 to 300 Hz makes that peak audible as a sweep. WhisperHush calls
    // Voice directly, because Said has no way to ask for a whisper, and gives no notes since a
    // whisper has no pitch.
    return {"Techno Kit",
            {
                {"TechnoKick", 'k', [](Noise& n) { return Kick({.startHz = 200, .endHz = 50, .sweep = 0.025, .decay = 0.5, .click = 0.4, .drive = 2.5, .lowpass = 7000}, n); }},
                {"RumbleKick", 'k', [](Noise& n) {
                     // The kick is made once and kept in a named buffer, because it is needed
                     // twice: as the dry hit and as the source of its own tail.
                     Buffer kick = Kick({.startHz = 190, .endHz = 48, .decay = 0.45, .click = 0.35, .drive = 1.5}, n);
                     // The tail starts as a copy rather than a second call to Kick, so that it
                     // follows exactly this hit, click included. The copy has to be taken before
                     // Room and LowPass change it, and the original stays dry.
                     Buffer tail = kick;
                     // A mix of 1.0 is far above the 0.3 or less used for Room elsewhere in the
                     // packs. The dry hit is not needed in this copy, since Layer adds the
                     // untouched kick back.
                     Room(tail, 0.7, 0.8, 1.0);
                     // Filtering after the room takes the click and the hiss out of the whole tail
                     // and leaves the rumble below about 250 Hz. On the dry kick the same filter
                     // would remove the attack.
                     LowPass(tail, 250);
                     // Layer normalises the tail after the filter has taken much of it away, so it
                     // still peaks at 0.6 of the kick. Changing the room or the cutoff alters the
                     // tail's character but not its peak level against the kick.
                     return Layer(kick, tail, 0.6);
                 }},
                {"IndustrialKick", 'k', [](Noise& n) { return Kick({.startHz = 300, .endHz = 55, .sweep = 0.015, .decay = 0.35, .click = 0.7, .drive = 5.0, .lowpass = 5000}, n); }},

                {"TechnoSnare", 's', [](Noise& n) { return Snare({.toneHz = 200, .noiseDecay = 0.25, .drive = 2.5}, n); }},
                {"MetalSnare", 's', [](Noise& n) { return Layer(Snare({.toneHz = 210, .noiseDecay = 0.2}, n), MetalHit(520, 0.2, 1.0, n), 0.5); }},
                {"ShortTechnoSnare", 's', [](Noise& n) { return Snare({.noiseDecay = 0.1, .drive = 1.5, .length = 0.2}, n); }},

                {"TechnoHat", 'h', [](Noise& n) { return Hat({.decay = 0.04, .metal = 0.8, .bandHz = 9000}, n); }},
                {"TechnoOpenHat", 'h', [](Noise& n) { return Hat({.decay = 0.3, .metal = 0.8}, n); }},
                {"GrittyHat", 'h', [](Noise& n) {
                     // The crushed counterpart of the kit's cleaner hats: the metal share stays at
                     // its default value of 0.6, so both the squares and the noise are roughened.
                     Buffer b = Hat({.decay = 0.06, .metal = 0.6}, n);
                     // No high pass follows as it does in ChipHat, so any low residue of the
                     // crushing stays in the sound as part of its grit.
                     Crush(b, 5, 2);
                     return b;
                 }},

                {"TechnoTomLow", 't', [](Noise& n) { return Crunched(Tom({.hz = 80, .bend = 0.8, .decay = 0.4}, n), 3.0, 6000); }},
                {"TechnoTomMid", 't', [](Noise& n) { return Crunched(Tom({.hz = 110, .bend = 0.8, .decay = 0.35}, n), 3.0, 6000); }},
                {"TechnoTomHigh", 't', [](Noise& n) { return Crunched(Tom({.hz = 140, .bend = 0.8, .decay = 0.3}, n), 3.0, 6000); }},

                {"TechnoClap", 'c', [](Noise& n) { return Clap({.spacing = 0.01, .tail = 0.3, .room = 0.3}, n); }},
                {"IndustrialClap", 'c', [](Noise& n) { return Crunched(Clap({.bursts = 5, .tail = 0.25}, n), 4.0, 6000); }},
                {"DryTechnoClap", 'c', [](Noise& n) { return Clap({.bursts = 3, .spacing = 0.008, .tail = 0.12, .room = 0.0}, n); }},

                {"TechnoRim", 'p', [](Noise& n) { return Rim(1900, n); }},
                {"TechnoMetal", 'p', [](Noise& n) { return MetalHit(440, 0.4, 2.0, n); }},
                {"TechnoClick", 'p', [](Noise& n) { return Zap(8000, 1000, 0.04, n); }},
                {"TechnoCowbell", 'p', [](Noise& n) { return Crunched(Cowbell(590, 0.25, n), 2.0, 8000); }},

                {"AcidC2", 'n', [](Noise& n) { return Bass(C2, {.cutoffHz = 3000, .floorHz = 300, .filterDecay = 0.15, .resonance = 8.0, .decay = 0.4, .sustain = 0.5, .drive = 2.0, .length = 0.5}, n); }},
                {"AcidC3", 'n', [](Noise& n) { return Bass(C3, {.cutoffHz = 4500, .floorHz = 400, .filterDecay = 0.1, .resonance = 10.0, .decay = 0.3, .sustain = 0.4, .drive = 2.5, .length = 0.4}, n); }},
                {"DubTechnoChordC3", 'n', [](Noise& n) { return Echoed(Chord(C3, {.intervals = {0, 3, 7}, .cutoffHz = 2500, .floorHz = 500, .decay = 0.25}, n), 0.33, 0.55, 0.5); }},

                {"TechnoDroneC2", 'e', [](Noise& n) { return Pad(C2, {.attack = 0.5, .cutoffHz = 900, .length = 3.0}, n); }},
                {"TechnoPulseC4", 'e', [](Noise& n) { return Lead(C4, Wave::Square, 1.0, 0.0, 1500, n); }},
                {"TechnoBellC5", 'e', [](Noise& n) { return FmBell(C5, 3, 3.0, 1.0, n); }},

                {"WhisperHush", 'v', [](Noise& n) { return Voice({.phones = Hush(), .formantScale = kMan, .breath = 0.0, .room = 0.3, .whisper = true}, n); }},
                {"TechnoOh", 'v', [](Noise& n) { return Said(Oh(), 43, 41, kMan, 1.2, 2.0, n); }},
                {"TechnoYes", 'v', [](Noise& n) { return Said(Yes(), 47, 44, kMan, 1.2, 0.0, n); }},

                {"TechnoRide", 'y', [](Noise& n) { return Cymbal({.decay = 1.8, .brightness = 1.2, .ping = 1.0}, n); }},
                {"TechnoCrash", 'y', [](Noise& n) { return Cymbal({.decay = 2.0, .drive = 1.5}, n); }},
                {"MetalCymbal", 'y', [](Noise& n) { return Cymbal({.decay = 1.5, .brightness = 0.8, .drive = 2.5}, n); }},

                {"TechnoRumble", 'o', [](Noise& n) { return Rumble(2.0, n); }},
                {"TechnoSweep", 'o', [](Noise& n) { return NoiseSweep(2.0, 100, 12000, n); }},
                {"ReverseCrash", 'o', [](Noise& n) { return Reversed(Cymbal({.decay = 1.8}, n)); }},
            },
            {}};
}

// Deep round drums thrown into tape echo, sub and wobble basses, sirens.
PackDef DubKit() {
    // Echo is added entry by entry instead of as a pack treatment, which would also put it on the
    // kicks, basses and drones that are left dry here. The organ in SkankChordC4 is 0.18 s long
    // and its echo time is 0.375 s, so the first repeat starts about 0.2 s after the chord's own
    // length has run out. Wobble takes rate before length: 3 swings a second for 2 s make six
    // swings. Siren uses the same order, so DubSirenHigh runs 6 × 1.5 = 9 cycles.
    return {"Dub Kit",
            {
                {"DubKick", 'k', [](Noise& n) { return Kick({.startHz = 120, .endHz = 45, .hold = 0.04, .decay = 0.7, .click = 0.15, .harmonic = 0.25}, n); }},
                {"RoundKick", 'k', [](Noise& n) { return Kick({.startHz = 150, .endHz = 50, .decay = 0.5, .click = 0.1}, n); }},
                {"StepperKick", 'k', [](Noise& n) { return Kick({.startHz = 180, .endHz = 55, .decay = 0.4, .click = 0.3}, n); }},

                {"DubSnare", 's', [](Noise& n) { return Echoed(Snare({.toneHz = 200, .noiseDecay = 0.2}, n), 0.375, 0.5, 0.5); }},
                {"RimDubSnare", 's', [](Noise& n) { return Echoed(Snare({.toneHz = 400, .toneDecay = 0.07, .noiseDecay = 0.08}, n), 0.25, 0.45, 0.45); }},
                {"DubstepSnare", 's', [](Noise& n) { return Snare({.toneHz = 180, .noiseDecay = 0.35, .drive = 1.5, .room = 0.3}, n); }},

                {"DubHat", 'h', [](Noise& n) { return Echoed(Hat({.decay = 0.06}, n), 0.125, 0.4, 0.35); }},
                {"DubOpenHat", 'h', [](Noise& n) { return Hat({.decay = 0.35, .metal = 0.5}, n); }},
                {"SkankHat", 'h', [](Noise& n) { return Hat({.decay = 0.1, .metal = 0.3}, n); }},

                {"DubTomLow", 't', [](Noise& n) { return Echoed(Tom({.hz = 75, .decay = 0.6}, n), 0.375, 0.5, 0.4); }},
                {"DubTomHigh", 't', [](Noise& n) { return Echoed(Tom({.hz = 130, .decay = 0.4}, n), 0.375, 0.5, 0.4); }},
                {"SynthDubTom", 't', [](Noise& n) { return Echoed(Tom({.hz = 100, .bend = 1.2, .decay = 0.4, .noise = 0.0}, n), 0.25, 0.55, 0.45); }},

                {"DubClap", 'c', [](Noise& n) { return Echoed(Clap({}, n), 0.375, 0.5, 0.45); }},
                {"DubstepClap", 'c', [](Noise& n) { return Clap({.bursts = 5, .tail = 0.35, .room = 0.3}, n); }},
                {"EchoSnap", 'c', [](Noise& n) { return Echoed(Snap(n), 0.25, 0.5, 0.5); }},

                {"DubRim", 'p', [](Noise& n) { return Echoed(Rim(1600, n), 0.375, 0.55, 0.5); }},
                {"DubShaker", 'p', [](Noise& n) { return Shaker(0.2, 6000, n); }},
                {"DubWoodblock", 'p', [](Noise& n) { return Echoed(Woodblock(800, 0.07, n), 0.25, 0.5, 0.45); }},

                {"DubSubC1", 'n', [](Noise& n) { return Sub808(C1, 1.5, 0.3, 0.1, n); }},
                {"WobbleC1", 'n', [](Noise& n) { return Wobble(C1, 3.0, 2.0, n); }},
                {"SkankChordC4", 'n', [](Noise& n) { return Echoed(Organ(C4, {0, 3, 7}, 0.3, 0.18, n), 0.375, 0.5, 0.4); }},

                {"DubMelodicaC4", 'e', [](Noise& n) { return Echoed(Lead(C4, Wave::Square, 1.0, 0.1, 1800, n), 0.375, 0.45, 0.35); }},
                {"DubDroneC2", 'e', [](Noise& n) { return Pad(C2, {.wave = Wave::Square, .attack = 0.6, .cutoffHz = 700, .length = 3.0}, n); }},
                {"DubBellC5", 'e', [](Noise& n) { return Echoed(FmBell(C5, 2, 1.5, 1.0, n), 0.375, 0.5, 0.4); }},

                {"DubHo", 'v', [](Noise& n) { return Echoed(Said(Ho(), 50, 47, kMan, 1.5, 0.5, n), 0.375, 0.55, 0.5); }},
                {"DubYeah", 'v', [](Noise& n) { return Echoed(Said(Yeah(), 51, 46, kMan, 1.4, 0.0, n), 0.375, 0.55, 0.5); }},
                {"DubOhC3", 'v', [](Noise& n) { return Echoed(Sung(P::O, C3, kMan, 1.0, 1, n), 0.5, 0.5, 0.4); }},

                {"DubCrash", 'y', [](Noise& n) { return Echoed(Cymbal({.decay = 1.5, .brightness = 0.9}, n), 0.375, 0.4, 0.3); }},
                {"DubRide", 'y', [](Noise& n) { return Cymbal({.decay = 2.4, .darken = 0.6, .ping = 0.8}, n); }},
                {"DubSplash", 'y', [](Noise& n) { return Cymbal({.decay = 0.8, .brightness = 1.1}, n); }},

                {"DubSiren", 'o', [](Noise& n) { return Siren(600, 2.5, 2.5, n); }},
                {"DubSirenHigh", 'o', [](Noise& n) { return Siren(900, 6.0, 1.5, n); }},
                {"DubEchoZap", 'o', [](Noise& n) { return Echoed(Laser(2000, 100, 0.5, n), 0.375, 0.6, 0.5); }},
            },
            {}};
}

// Two-step garage: crisp shuffling drums, organ basses, nine-chord stabs, chopped voices.
PackDef GarageKit() {
    // The 14 in GarageStabChordC4 is the ninth: from root 60 the chord sounds 60, 63, 67, 70 and
    // 74, and the default two copies per note make ten voices. GarageYeahChop, from 62 to 66, is
    // the one Yeah in the packs whose pitch rises; the others fall or stay level. ShakerHat is an
    // ordinary Hat whose attack of 0.006 s is twelve times the default, which blurs the hit into a
    // shake. GarageSnapClap puts the snap at 0.6 of the clap's peak.
    return {"Garage Kit",
            {
                {"GarageKick", 'k', [](Noise& n) { return Kick({.startHz = 200, .endHz = 52, .decay = 0.4, .click = 0.45, .drive = 1.2}, n); }},
                {"TwoStepKick", 'k', [](Noise& n) { return Kick({.startHz = 170, .endHz = 50, .decay = 0.3, .click = 0.5, .clickHz = 5000}, n); }},
                {"SubGarageKick", 'k', [](Noise& n) { return Kick({.startHz = 130, .endHz = 45, .hold = 0.05, .decay = 0.8, .click = 0.2}, n); }},

                {"GarageSnare", 's', [](Noise& n) { return Snare({.toneHz = 220, .noiseDecay = 0.2, .snap = 0.6, .room = 0.12}, n); }},
                {"GarageRimSnare", 's', [](Noise& n) { return Snare({.toneHz = 380, .toneDecay = 0.06, .noiseDecay = 0.07, .length = 0.18}, n); }},
                {"ShuffleSnare", 's', [](Noise& n) { return Snare({.toneLevel = 0.4, .noiseDecay = 0.15, .noiseLowHz = 2500}, n); }},

                {"GarageHat", 'h', [](Noise& n) { return Hat({.decay = 0.04, .metal = 0.55, .bandHz = 11000}, n); }},
                {"GarageOpenHat", 'h', [](Noise& n) { return Hat({.decay = 0.25, .metal = 0.55}, n); }},
                {"ShakerHat", 'h', [](Noise& n) { return Hat({.decay = 0.06, .metal = 0.1, .attack = 0.006}, n); }},

                {"GarageTomLow", 't', [](Noise& n) { return Tom({.hz = 110, .bend = 0.5, .decay = 0.35}, n); }},
                {"GarageTomMid", 't', [](Noise& n) { return Tom({.hz = 140, .bend = 0.5, .decay = 0.3}, n); }},
                {"GarageTomHigh", 't', [](Noise& n) { return Tom({.hz = 170, .bend = 0.5, .decay = 0.3}, n); }},

                {"GarageClap", 'c', [](Noise& n) { return Clap({.bursts = 3, .spacing = 0.007, .bandHz = 1500, .tail = 0.18, .room = 0.12}, n); }},
                {"GarageSnapClap", 'c', [](Noise& n) { return Layer(Clap({.bursts = 3, .tail = 0.15}, n), Snap(n), 0.6); }},
                {"GarageWideClap", 'c', [](Noise& n) { return Clap({.bursts = 5, .room = 0.25}, n); }},

                {"GarageRim", 'p', [](Noise& n) { return Rim(2100, n); }},
                {"GarageShaker", 'p', [](Noise& n) { return Shaker(0.1, 8500, n); }},
                {"GarageBongo", 'p', [](Noise& n) { return Conga(420, 0.12, 0.3, n); }},

                {"GarageOrganBassC2", 'n', [](Noise& n) { return Crunched(Organ(C2, {0}, 0.3, 0.5, n), 1.5, 3000); }},
                {"GarageBassC2", 'n', [](Noise& n) { return Bass(C2, {.wave = Wave::Tri, .cutoffHz = 1500, .floorHz = 600, .decay = 0.4, .sustain = 0.6, .length = 0.6}, n); }},
                {"GarageStabChordC4", 'n', [](Noise& n) { return Chord(C4, {.intervals = {0, 3, 7, 10, 14}, .cutoffHz = 5000, .decay = 0.25}, n); }},

                {"GarageKeysC4", 'e', [](Noise& n) { return ElectricPiano(C4, 1.5, 0.4, n); }},
                {"GarageBellC5", 'e', [](Noise& n) { return FmBell(C5, 1, 2.0, 1.0, n); }},
                {"GaragePadC4", 'e', [](Noise& n) { return Pad(C4, {.intervals = {0, 12}, .cutoffHz = 2000}, n); }},

                {"GarageOohC4", 'v', [](Noise& n) { return Sung(P::U, C4, kWoman, 0.8, 1, n); }},
                {"GarageYeahChop", 'v', [](Noise& n) { return Said(Yeah(), 62, 66, kWoman, 1.5, 0.0, n); }},
                {"GarageWoo", 'v', [](Noise& n) { return Said(Woo(), 64, 70, kWoman, 1.4, 0.0, n); }},

                {"GarageCrash", 'y', [](Noise& n) { return Cymbal({.decay = 1.6, .brightness = 1.2}, n); }},
                {"GarageRide", 'y', [](Noise& n) { return Cymbal({.decay = 2.0, .ping = 0.9}, n); }},
                {"GarageSplash", 'y', [](Noise& n) { return Cymbal({.decay = 0.7, .brightness = 1.3}, n); }},

                {"GarageRiser", 'o', [](Noise& n) { return Riser(1.8, false, C4, n); }},
                {"GarageRewind", 'o', [](Noise& n) { return Scratch(1.2, n); }},
                {"GarageSweep", 'o', [](Noise& n) { return NoiseSweep(1.2, 300, 10000, n); }},
            },
            {}};
}

// Drums and instruments modelled on real ones, played in a small room.
PackDef AcousticKit() {
    // The letter is chosen by the sound's role, not by the instrument behind it: CrossStick is a
    // Rim filed with the snares, RainStick a two-second Shaker filed with the effects. The toms
    // bend by just 0.15, so the 85 Hz one starts near 98 Hz, and all use the drum-head modes. The
    // piano chord is major here, {0, 4, 7}. ChoirOohC4 has four singers, and MalletSwell reaches
    // its peak after 1.2 s. The closing Room comes on top of a sound's own room, so RoomKick and
    // AcousticSnare pass through two.
    return {"Acoustic Kit",
            {
                {"AcousticKick", 'k', [](Noise& n) { return Kick({.startHz = 90, .endHz = 55, .sweep = 0.02, .decay = 0.35, .click = 0.7, .clickHz = 2500, .harmonic = 0.4}, n); }},
                {"FeltKick", 'k', [](Noise& n) { return Kick({.startHz = 100, .endHz = 52, .sweep = 0.02, .decay = 0.4, .click = 0.3, .clickHz = 1500, .harmonic = 0.3}, n); }},
                {"RoomKick", 'k', [](Noise& n) { return Roomy(Kick({.startHz = 110, .endHz = 50, .decay = 0.4, .click = 0.5, .harmonic = 0.3}, n), 0.5, 0.3); }},

                {"AcousticSnare", 's', [](Noise& n) { return Snare({.toneHz = 185, .toneRatio = 1.59, .noiseDecay = 0.3, .noiseLowHz = 900, .noiseHighHz = 10000, .snap = 0.5, .room = 0.2}, n); }},
                {"BrushSnare", 's', [](Noise& n) { return Snare({.toneLevel = 0.1, .noiseLevel = 1.0, .noiseDecay = 0.35, .noiseLowHz = 2000, .snap = 0.0}, n); }},
                {"CrossStick", 's', [](Noise& n) { return Rim(1400, n); }},

                {"AcousticHat", 'h', [](Noise& n) { return Hat({.decay = 0.07, .metal = 0.35, .bandHz = 8500, .lowCutHz = 5500, .attack = 0.001}, n); }},
                {"AcousticOpenHat", 'h', [](Noise& n) { return Hat({.decay = 0.6, .metal = 0.35, .lowCutHz = 5500}, n); }},
                {"FootHat", 'h', [](Noise& n) { return Hat({.decay = 0.05, .metal = 0.5, .bandHz = 6000, .attack = 0.004}, n); }},

                {"AcousticTomLow", 't', [](Noise& n) { return Tom({.hz = 85, .bend = 0.15, .decay = 0.7, .membrane = true}, n); }},
                {"AcousticTomMid", 't', [](Noise& n) { return Tom({.hz = 120, .bend = 0.15, .decay = 0.6, .membrane = true}, n); }},
                {"AcousticTomHigh", 't', [](Noise& n) { return Tom({.hz = 165, .bend = 0.15, .decay = 0.5, .membrane = true}, n); }},

                {"HandClap", 'c', [](Noise& n) { return Clap({.bursts = 2, .spacing = 0.005, .bandHz = 1000, .q = 1.0, .tail = 0.12, .room = 0.2}, n); }},
                {"GroupClap", 'c', [](Noise& n) { return Clap({.bursts = 6, .spacing = 0.015, .tail = 0.25, .room = 0.3}, n); }},
                {"AcousticSnap", 'c', [](Noise& n) { return Snap(n); }},

                {"AcousticConga", 'p', [](Noise& n) { return Conga(230, 0.35, 0.35, n); }},
                {"AcousticBongo", 'p', [](Noise& n) { return Conga(380, 0.18, 0.4, n); }},
                {"AcousticShaker", 'p', [](Noise& n) { return Shaker(0.2, 6000, n); }},
                {"AcousticTriangle", 'p', [](Noise& n) { return Triangle(1400, 1.5, n); }},
                {"AcousticClave", 'p', [](Noise& n) { return Clave(2200, n); }},

                {"NylonPluckC3", 'n', [](Noise& n) { return Pluck(C3, 0.3, 1.5, n); }},
                {"UprightBassC2", 'n', [](Noise& n) { return Filtered(Pluck(C2, 0.15, 1.2, n), 1200); }},
                {"GrandPianoChordC4", 'n', [](Noise& n) { return Piano(C4, {0, 4, 7}, 2.5, 1.0, n); }},

                {"MarimbaC3", 'e', [](Noise& n) { return Marimba(C3, 1.2, n); }},
                {"KalimbaC5", 'e', [](Noise& n) { return Kalimba(C5, 1.2, n); }},
                {"AcousticFluteC5", 'e', [](Noise& n) { return Flute(C5, 1.8, 0.3, n); }},
                {"GrandPianoC4", 'e', [](Noise& n) { return Piano(C4, {0}, 2.5, 1.0, n); }},

                {"AcousticAahC3", 'v', [](Noise& n) { return Sung(P::A, C3, kMan, 1.4, 1, n); }},
                {"ChoirOohC4", 'v', [](Noise& n) { return Sung(P::U, C4, kWoman, 1.6, 4, n); }},
                {"HumMmmC3", 'v', [](Noise& n) { return Sung(P::M, C3, kMan, 1.0, 1, n); }},

                {"AcousticCrash", 'y', [](Noise& n) { return Cymbal({.decay = 2.8, .brightness = 0.9}, n); }},
                {"AcousticRide", 'y', [](Noise& n) { return Cymbal({.decay = 3.0, .brightness = 0.9, .darken = 0.4, .ping = 1.0}, n); }},
                {"AcousticSplash", 'y', [](Noise& n) { return Cymbal({.decay = 1.0, .brightness = 1.2}, n); }},
                {"MalletSwell", 'y', [](Noise& n) { return Cymbal({.decay = 2.5, .brightness = 0.9, .swell = 1.2}, n); }},

                {"RainStick", 'o', [](Noise& n) { return Shaker(2.0, 4500, n); }},
                {"Wind", 'o', [](Noise& n) { return NoiseSweep(3.0, 300, 2500, n); }},
                {"Thunder", 'o', [](Noise& n) { return Rumble(2.5, n); }},
            },
            [](Buffer& b, char, Noise&) { Room(b, 0.25, 0.5, 0.12); }};
}

// Hardcore and trance: distorted kicks, hoovers, supersaws, rave pianos, horns.
PackDef RaveKit() {
    // The supersaw sounds get their width from many copies: SupersawChordC4 has three notes with
    // seven voices each, 21 in all. SupersawLeadC4 is a Pad whose attack is cut from 0.25 s to
    // 0.01 s so that it can be played as a lead. GabberKick pairs the highest drive in the packs,
    // 12, with a 4500 Hz lowpass. RavePianoChordC4 doubles the root an octave up, giving 60, 64,
    // 67 and 72. Distortion is set for each sound, so no treatment is attached and the bells, pads
    // and cymbals are spared it.
    return {"Rave Kit",
            {
                {"GabberKick", 'k', [](Noise& n) { return Kick({.startHz = 350, .endHz = 60, .sweep = 0.03, .decay = 0.5, .click = 0.2, .drive = 12.0, .lowpass = 4500}, n); }},
                {"RaveKick", 'k', [](Noise& n) { return Kick({.startHz = 220, .endHz = 52, .decay = 0.4, .drive = 3.0}, n); }},
                {"HardstyleKick", 'k', [](Noise& n) { return Kick({.startHz = 250, .endHz = 50, .sweep = 0.06, .decay = 0.5, .drive = 8.0, .lowpass = 6000}, n); }},

                {"RaveSnare", 's', [](Noise& n) { return Snare({.toneHz = 210, .noiseDecay = 0.25, .drive = 3.0, .room = 0.15}, n); }},
                {"BigRaveSnare", 's', [](Noise& n) { return Snare({.noiseDecay = 0.35, .room = 0.4}, n); }},
                {"HardSnare", 's', [](Noise& n) { return Snare({.noiseDecay = 0.2, .drive = 6.0}, n); }},

                {"RaveHat", 'h', [](Noise& n) { return Hat({.decay = 0.05}, n); }},
                {"RaveOpenHat", 'h', [](Noise& n) { return Hat({.decay = 0.4}, n); }},
                {"HardHat", 'h', [](Noise& n) { return Crunched(Hat({.decay = 0.05, .metal = 0.7}, n), 3.0, 14000); }},

                {"RaveTomLow", 't', [](Noise& n) { return Tom({.hz = 90, .bend = 1.2, .decay = 0.4}, n); }},
                {"RaveTomMid", 't', [](Noise& n) { return Tom({.hz = 120, .bend = 1.2, .decay = 0.35}, n); }},
                {"RaveTomHigh", 't', [](Noise& n) { return Tom({.hz = 160, .bend = 1.2, .decay = 0.3}, n); }},

                {"RaveClap", 'c', [](Noise& n) { return Clap({.spacing = 0.01, .room = 0.3}, n); }},
                {"HardClap", 'c', [](Noise& n) { return Crunched(Clap({.bursts = 4, .tail = 0.2}, n), 3.0, 9000); }},
                {"RaveSnapClap", 'c', [](Noise& n) { return Layer(Clap({.bursts = 4, .room = 0.2}, n), Snap(n), 0.5); }},

                {"RaveCowbell", 'p', [](Noise& n) { return Crunched(Cowbell(700, 0.3, n), 2.5, 9000); }},
                {"RaveZap", 'p', [](Noise& n) { return Zap(5000, 200, 0.2, n); }},
                {"RaveMetal", 'p', [](Noise& n) { return MetalHit(330, 0.5, 3.0, n); }},

                {"HooverC3", 'n', [](Noise& n) { return Hoover(C3, 1.2, n); }},
                {"SupersawChordC4", 'n', [](Noise& n) { return Chord(C4, {.intervals = {0, 3, 7}, .voices = 7, .detuneCents = 25, .cutoffHz = 8000, .floorHz = 4000, .decay = 0.5, .sustain = 0.3, .length = 1.0}, n); }},
                {"RavePianoChordC4", 'n', [](Noise& n) { return Piano(C4, {0, 4, 7, 12}, 1.5, 1.4, n); }},

                {"SupersawLeadC4", 'e', [](Noise& n) { return Pad(C4, {.voices = 7, .detuneCents = 30, .attack = 0.01, .release = 0.2, .cutoffHz = 6000, .length = 1.5}, n); }},
                {"RaveBellC5", 'e', [](Noise& n) { return FmBell(C5, 1, 3.0, 1.4, n); }},
                {"RaveLeadC5", 'e', [](Noise& n) { return Lead(C5, Wave::Square, 1.2, 0.3, 4000, n); }},

                {"RaveOi", 'v', [](Noise& n) { return Said(Oi(), 52, 50, kMan, 2.0, 3.0, n); }},
                {"RaveHey", 'v', [](Noise& n) { return Said(Hey(), 54, 50, kMan, 2.0, 1.5, n, 3); }},
                {"RaveYeah", 'v', [](Noise& n) { return Said(Yeah(), 57, 52, kMan, 2.0, 2.0, n); }},

                {"RaveCrash", 'y', [](Noise& n) { return Cymbal({.decay = 2.2, .brightness = 1.3}, n); }},
                {"RaveRide", 'y', [](Noise& n) { return Cymbal({.decay = 2.0, .brightness = 1.2, .ping = 0.8}, n); }},
                {"RaveChina", 'y', [](Noise& n) { return Cymbal({.decay = 1.5, .drive = 3.0}, n); }},

                {"RaveAirHorn", 'o', [](Noise& n) { return AirHorn(C4, 3, n); }},
                {"RaveRiser", 'o', [](Noise& n) { return Riser(3.0, false, C3, n); }},
                {"RaveSiren", 'o', [](Noise& n) { return Siren(800, 1.2, 2.0, n); }},
                {"RaveLaser", 'o', [](Noise& n) { return Laser(5000, 200, 0.7, n); }},
            },
            {}};
}

}  // namespace

// Each call builds the whole list afresh and gives it to the caller, so a caller may change its
// copy without touching anything shared. It stays cheap in sound terms, as no lambda is run. The
// pack functions are local to this source, which makes this list the only way out: a new kit has
// to be added here as well as written above.
std::vector<PackDef> BuiltinPacks() {
    std::vector<PackDef> packs;
    // The order of these calls is the order of the packs in the result. The starting kit goes
    // first, so a new pack placed ahead of it would change what a caller finds at index 0.
    packs.push_back(DefaultPack());
    packs.push_back(AnalogKit());
    packs.push_back(ElectroKit());
    packs.push_back(LoFiKit());
    packs.push_back(TrapKit());
    packs.push_back(JungleKit());
    packs.push_back(HouseKit());
    packs.push_back(TechnoKit());
    packs.push_back(DubKit());
    packs.push_back(GarageKit());
    packs.push_back(AcousticKit());
    packs.push_back(RaveKit());
    return packs;
}

}  // namespace samplegen
