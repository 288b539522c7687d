#!/usr/bin/env python3
"""Writes the genre seed texts, resources/Genres/<genre>.txt, from the grooves below.

The texts are committed; the build only copies them. Edit the grooves here and run
    python3 tools/genretexts/write_genre_texts.py
to write them again.

A genre line is one sequencer row and the tempo it was made at:
    tempo "#" shift ( "#" Type "," note ( "_" note )* )*
with each note step:nudge:pan:level:pitch:roll:rollSpeed:length:tuning:scale:pitchSlider.

One step of the grid is an eighth note at the line's tempo, so a row of 16 steps is two bars of
4/4: beats fall on steps 0, 2, 4, 6 and 8, 10, 12, 14. Sixteenth notes come from rolls (2 hits
per step) or from a row shifted by half a step; a shift of 2/3 of a step swings.

Patterns are written one character per step, bars split by "|": "." is a rest, "x" a full hit
and "1" to "9" a hit at level 0.1 to 0.9.
"""

import math
import os

STEPS = 16
SHIFTS = {0: "0", 0.25: "0.25", 1 / 3: "0.3333333", 0.5: "0.5", 2 / 3: "0.6666667", 0.75: "0.75"}

# Scales by their index in the scale chooser: semitones of one octave.
SCALES = {
    0: None,
    1: [0, 2, 4, 5, 7, 9, 11],   # Major
    2: [0, 2, 3, 5, 7, 8, 10],   # Minor
    3: [0, 2, 3, 5, 7, 8, 11],   # Harmonic Minor
    4: [0, 2, 4, 7, 9],          # Pentatonic Major
    5: [0, 3, 5, 7, 10],         # Pentatonic Minor
    6: [0, 3, 5, 6, 7, 10],      # Minor Blues
    7: [0, 2, 4, 6, 8, 10],      # Whole Tone
}
MAJOR, MINOR, HARMONIC, PENTA_MAJOR, PENTA_MINOR, BLUES, WHOLE = 1, 2, 3, 4, 5, 6, 7


def semitones(scale, slider):
    """The pitch slider's value as semitones, snapped to the scale the way the sequencer does."""
    tones = SCALES[scale]
    if tones is None:
        return slider
    d = int(slider)
    k = len(tones)
    if -2 * k <= d <= 2 * k:
        q = math.floor(d / k)
        return 12 * q + tones[d - k * q]
    return d


def fixed(value, decimals):
    text = f"{value:.{decimals}f}"
    return text[1:] if text.startswith("-") and float(text) == 0 else text


class Note:
    def __init__(self, step, level=1.0, pan=0.0, nudge=0.0, degree=0, scale=0, roll=1, speed=1.0, length=25):
        assert 0 <= step < STEPS
        self.step, self.level, self.pan, self.nudge = step, level, pan, nudge
        self.degree, self.scale, self.roll, self.speed, self.length = degree, scale, roll, speed, length

    def text(self):
        rate = 1.05946 ** semitones(self.scale, self.degree)
        fields = [
            str(self.step), fixed(self.nudge, 3), fixed(self.pan, 1), fixed(self.level, 1), fixed(rate, 3),
            str(self.roll), fixed(self.speed, 1), str(self.length), "0", str(self.scale), fixed(self.degree, 3),
        ]
        return ":".join(fields)


def hits(kind, pattern, pan=0.0, rolls=None, lengths=None, nudges=None, pitches=None, length=25, scale=0):
    """A group of one sample from a step pattern. rolls maps a step to (roll, speed); pitches
    maps a step to a pitch-slider value (semitones unless a scale is given)."""
    steps = pattern.replace("|", "")
    assert len(steps) == STEPS, pattern
    notes = []
    for i, c in enumerate(steps):
        if c == ".":
            continue
        level = 1.0 if c == "x" else int(c) / 10
        roll, speed = (rolls or {}).get(i, (1, 1.0))
        notes.append(Note(i, level, pan, (nudges or {}).get(i, 0.0), (pitches or {}).get(i, 0), scale,
                          roll, speed, (lengths or {}).get(i, length)))
    return (kind, notes)


def tune(kind, scale, notes, pan=0.0):
    """A melodic group: (step, degree, length in half steps, level) in the given scale."""
    return (kind, [Note(s, lv, pan, 0.0, d, scale, 1, 1.0, ln) for s, d, ln, lv in notes])


def line(tempo, shift, *groups):
    parts = [str(tempo), SHIFTS[shift]]
    used = set()
    for kind, notes in groups:
        for n in notes:
            assert n.step not in used, (tempo, kind, n.step)  # one note per cell
            used.add(n.step)
        parts.append(kind + "," + "_".join(n.text() for n in sorted(notes, key=lambda n: n.step)))
    return "#".join(parts)


def each(pattern_step, degrees, length=2, level=0.9):
    """Notes on the given steps, one degree each."""
    return [(s, d, length, level) for s, d in zip(pattern_step, degrees)]


# ---------------------------------------------------------------------------------------------
# House and techno, 118 to 132: four-on-the-floor, claps on two and four, offbeat hats.

def house_techno():
    return [
        line(124, 0, hits("Kick", "x.x.x.x.|x.x.x.x.")),
        line(126, 0, hits("Kick", "x.x.x.x.|x.x.x6x.")),
        line(128, 0, hits("Kick", "x.x.x.x.|x.x.x.x."), hits("Other", "........|.......5", length=4)),
        line(124, 0, hits("Clap", "..x...x.|..x...x.")),
        line(122, 0, hits("Snare", "..x...x.|..x...x."), hits("Clap", "........|.......6")),
        line(125, 0, hits("Hat", ".x.x.x.x|.x.x.x.x", length=2)),
        line(128, 0, hits("Hat", "x6x6x6x6|x6x6x6x6", rolls={i: (2, 1.0) for i in range(16)})),
        line(130, 0.5, hits("Hat", "6.6.6.6.|6.6.6.7.")),
        line(124, 0, hits("Hat", "5.5.5.5.|5.5.5.5.", pan=-0.3), hits("Hat", ".8.8.8.8|.8.8.8.x", pan=0.2, length=2)),
        line(126, 0, hits("Perc", "...7..7.|.7..7...", pan=0.3)),
        line(122, 0, hits("Perc", "5454545454545456", pan=-0.4)),
        line(120, 0, hits("Perc", "x..7..8.|..7..8..", pan=0.2, pitches={0: 0, 3: 5, 6: 7, 10: 5, 13: 7})),
        line(125, 0, hits("Tom", "........|....8776", pitches={12: 7, 13: 5, 14: 3, 15: 0})),
        line(128, 0, hits("Cymbal", "x.......|........")),
        line(130, 0, hits("Cymbal", ".5.5.5.5|.5.5.5.5", pan=0.3)),
        line(124, 0, hits("Other", "6.......|........")),
        line(127, 0, hits("Vocal", ".......6|.......7", pan=-0.2)),
        line(126, 0.5, hits("Vocal", "...6....|...6..5.", length=3)),
        line(129, 0, hits("Clap", "..x...x.|..x...x.", rolls={14: (4, 1.0)})),
        line(132, 0, hits("Snare", "......x.|......x.")),
        line(124, 0, hits("Kick", "x.x.x.x.|x.x.x.x."), tune("Synth", MINOR, each([1, 3, 5, 7, 9, 11, 13, 15], [0, 0, 0, 2, 0, 0, 4, 3], 1))),
        line(124, 0, tune("Synth", MINOR, each([1, 3, 5, 7, 9, 11, 13, 15], [0, 0, 0, 0, -2, -2, -3, -3], 1))),
        line(126, 0, tune("Synth", MINOR, each(range(16), [0, 0, 7, 0, 3, 0, 5, 7, 0, 0, 10, 0, 3, 5, 3, 2], 1, 0.8))),
        line(126, 0.5, tune("Synth", MINOR, each([0, 2, 5, 8, 10, 13], [7, 4, 3, 7, 4, 2], 1, 0.6))),
        line(122, 0, tune("Synth", MINOR, [(3, 0, 2, 0.9), (6, 0, 2, 0.8), (11, -2, 2, 0.9), (14, -2, 2, 0.8)])),
        line(120, 0, tune("Tone", MINOR, [(0, 0, 16, 0.7), (8, -2, 16, 0.7)])),
        line(125, 0, tune("Tone", MINOR, each([0, 2, 3, 6, 8, 10, 11, 14], [4, 3, 2, 0, 4, 3, 2, -1], 2, 0.8))),
        line(128, 0, tune("Synth", MAJOR, [(0, 0, 3, 0.9), (3, 0, 3, 0.8), (6, 3, 3, 0.9), (8, 4, 3, 0.9), (11, 4, 3, 0.8), (14, 3, 2, 0.8)])),
        line(124, 0, tune("Tone", MINOR, each(range(0, 16, 2), [0, 2, 4, 7, 4, 2, 0, -3], 2, 0.7))),
        line(130, 0, tune("Synth", MINOR, each([0, 3, 4, 7, 8, 11, 12, 15], [0, 7, 0, 5, 0, 7, 0, 3], 1, 0.9))),
        line(124, 0.5, tune("Tone", MINOR, each(range(0, 16, 2), [7, 4, 7, 4, 7, 3, 7, 3], 1, 0.5))),
        line(122, 0.25, tune("Tone", MINOR, [(0, 0, 25, 0.5), (8, 3, 25, 0.5)])),
        line(126, 2 / 3, tune("Synth", MINOR, each([1, 5, 9, 13], [0, 0, -2, -3], 1, 0.6))),
    ]


# Hip hop, 82 to 98: boom bap with a lazy snare, swung hats, sparse basslines.

def hiphop():
    late = 0.012  # a snare that sits just behind the beat
    return [
        line(90, 0, hits("Kick", "x......7|..x.....")),
        line(88, 0, hits("Kick", "x.....8.|.7x....."), hits("Snare", "....x...|....x...", nudges={4: late, 12: late})),
        line(92, 0, hits("Kick", "x..7....|x.x..6..")),
        line(86, 0, hits("Snare", "....x...|....x...", nudges={4: late, 12: late})),
        line(94, 0, hits("Snare", "....x..3|....x.4.", nudges={4: 0.01, 12: 0.01})),
        line(90, 0, hits("Clap", "....x...|....x...")),
        line(88, 0, hits("Hat", "x6x6x6x6|x6x6x6x6", nudges={i: 0.035 for i in range(1, 16, 2)})),
        line(92, 0, hits("Hat", "x5x5x5x5|x5x5x5x5", pan=0.2)),
        line(84, 2 / 3, hits("Hat", "5.5.5.5.|5.5.5.5.")),
        line(96, 0, hits("Hat", "7.7.7.7.|7.7.7.7x", rolls={15: (2, 1.0)})),
        line(90, 0, hits("Perc", "..6...6.|..6.6...", pan=-0.3)),
        line(86, 0, hits("Perc", ".......6|...5...6", pan=0.4)),
        line(92, 0, hits("Tom", "........|..8..7.6", pitches={10: 0, 13: -3, 15: -5})),
        line(88, 0, hits("Cymbal", "x.......|........")),
        line(90, 0, hits("Vocal", "...7....|...6....")),
        line(94, 0, hits("Vocal", "x.......|........")),
        line(84, 0, hits("Other", "x.......|........")),
        line(96, 0, hits("Kick", "x.....x.|..x..x..")),
        line(82, 0, hits("Snare", "....x...|....x..5", nudges={4: 0.018, 12: 0.018})),
        line(98, 0, hits("Hat", "x.x.x.x.|x.x.x.x.", pan=-0.2), hits("Hat", ".4.4.4.4|.4.4.4.4", pan=0.2)),
        line(90, 0, tune("Synth", PENTA_MINOR, [(0, 0, 6, 0.9), (6, 0, 2, 0.7), (7, 2, 4, 0.8), (10, -1, 6, 0.9)])),
        line(88, 0, tune("Synth", BLUES, [(0, 0, 4, 0.9), (3, 0, 2, 0.7), (8, 3, 4, 0.9), (11, 2, 2, 0.8), (14, 1, 2, 0.8)])),
        line(92, 0, tune("Synth", MINOR, [(0, 0, 8, 0.8), (8, -2, 8, 0.8)])),
        line(86, 0, tune("Tone", PENTA_MINOR, [(0, 4, 4, 0.7), (4, 3, 4, 0.7), (8, 2, 4, 0.7), (12, 1, 4, 0.7)])),
        line(90, 0, tune("Tone", MINOR, [(0, 0, 25, 0.6), (8, -3, 25, 0.6)])),
        line(94, 0, tune("Tone", BLUES, each([2, 3, 6, 10, 11, 14], [6, 5, 3, 6, 5, 4], 2, 0.7))),
        line(84, 0, tune("Synth", PENTA_MINOR, each([0, 3, 5, 8, 11, 13], [0, 0, 1, 0, 0, -1], 2, 0.9))),
        line(96, 2 / 3, tune("Tone", PENTA_MINOR, each([1, 5, 9, 13], [5, 4, 3, 2], 2, 0.5))),
        line(90, 0.25, tune("Tone", MINOR, [(0, 2, 25, 0.5), (8, 0, 25, 0.5)])),
        line(88, 2 / 3, tune("Synth", PENTA_MINOR, each([3, 11], [0, -1], 2, 0.7))),
        line(92, 0.5, tune("Synth", MINOR, each([1, 7, 9], [0, 2, 0], 2, 0.8))),
    ]


# Trap, 130 to 150: half-time snares on the third beat, 808s that glide, rolling hats.

def trap():
    return [
        line(140, 0, hits("Kick", "x.....x.|..x.....")),
        line(142, 0, hits("Kick", "x......x|.x..x...")),
        line(136, 0, hits("Snare", "....x...|....x...")),
        line(140, 0, hits("Clap", "....x...|....x...")),
        line(144, 0, hits("Snare", "....x...|....x..7", rolls={15: (3, 1.0)})),
        line(140, 0, hits("Hat", "x7x7x7x7|x7x7x7x7", rolls={3: (3, 1.0), 11: (2, 1.0), 14: (4, 1.0), 15: (4, 1.0)})),
        line(138, 0, hits("Hat", "x6x6x6x6|x6x6x6x6", rolls={i: (2, 1.0) for i in range(16)})),
        line(146, 0, hits("Hat", "x7x7x7x.|x7x7x...", rolls={6: (3, 2.0), 12: (4, 2.0)})),
        line(150, 0, hits("Hat", "8.8.8.8.|8.8.8.8.", pan=0.3, rolls={2: (3, 1.0), 10: (3, 1.0)})),
        line(134, 0, hits("Hat", "......x.|........", length=4)),
        line(140, 0, hits("Perc", "...6....|...6..6.", pan=-0.4)),
        line(142, 0, hits("Perc", ".6......|.6...6..", pan=0.4, pitches={1: 0, 9: 3, 13: 5})),
        line(140, 0, hits("Tom", "........|.....876", pitches={13: 5, 14: 2, 15: 0})),
        line(136, 0, hits("Cymbal", "x.......|........")),
        line(140, 0, hits("Vocal", ".......7|........")),
        line(144, 0, hits("Vocal", "x.......|....6...")),
        line(140, 0, hits("Other", "x.......|........")),
        line(138, 0, hits("Clap", "....x...|....x..."), hits("Snare", "........|......6.")),
        line(148, 0, hits("Kick", "x..x....|x.....x.")),
        line(140, 0, tune("Synth", PENTA_MINOR, [(0, 0, 25, 1.0), (6, 0, 4, 0.9), (10, -2, 6, 0.9)])),
        line(142, 0, tune("Synth", PENTA_MINOR, [(0, 0, 6, 1.0), (7, 0, 2, 0.8), (8, 2, 4, 0.9), (14, -1, 4, 0.9)])),
        line(136, 0, tune("Synth", MINOR, [(0, 0, 10, 1.0), (10, 5, 6, 0.9)])),
        line(140, 0, tune("Tone", HARMONIC, each([0, 2, 3, 4, 6, 8, 10, 11, 12, 14], [7, 6, 5, 4, 3, 7, 6, 5, 4, 2], 2, 0.7))),
        line(144, 0, tune("Tone", PENTA_MINOR, [(0, 5, 8, 0.6), (8, 4, 8, 0.6)])),
        line(138, 0, tune("Tone", MINOR, each([0, 3, 6, 8, 11, 14], [4, 3, 2, 4, 3, 0], 3, 0.7))),
        line(146, 0, tune("Synth", PENTA_MINOR, [(0, 0, 25, 1.0), (5, 3, 3, 0.9), (8, 0, 6, 1.0), (14, 4, 3, 0.9)])),
        line(132, 0, tune("Tone", MINOR, [(0, 7, 4, 0.6), (4, 5, 4, 0.6), (8, 4, 4, 0.6), (12, 2, 4, 0.6)])),
        line(140, 0.5, tune("Tone", PENTA_MINOR, each(range(0, 16, 2), [4, 3, 2, 0, 4, 3, 2, 1], 1, 0.5))),
        line(142, 1 / 3, tune("Tone", MINOR, each([0, 1, 2, 8, 9, 10], [4, 3, 2, 4, 3, 0], 1, 0.6))),
        line(138, 0.5, tune("Synth", PENTA_MINOR, [(3, 0, 4, 0.9), (11, -1, 4, 0.9)])),
        line(136, 0.25, tune("Tone", MINOR, [(0, 2, 25, 0.4), (8, 0, 25, 0.4)])),
    ]


# Drum and bass, 165 to 178: two-step kicks, snares on two and four, rolling hats, reese bass.

def drum_and_bass():
    return [
        line(174, 0, hits("Kick", "x....x..|x....x..")),
        line(172, 0, hits("Kick", "x.......|..x..x..")),
        line(176, 0, hits("Snare", "..x...x.|..x...x.")),
        line(170, 0, hits("Snare", "..x...x.|..x..3x.", rolls={13: (2, 1.0)})),
        line(174, 0.5, hits("Snare", ".....3..|...3....")),
        line(174, 0, hits("Hat", "x5x5x5x5|x5x5x5x5", rolls={i: (2, 1.0) for i in range(1, 16, 2)})),
        line(178, 0, hits("Hat", "7.7.7.7.|7.7.7.7.", pan=0.2)),
        line(168, 0.5, hits("Hat", "5.5.5.5.|5.5.5.5.", pan=-0.3)),
        line(174, 0, hits("Perc", ".6..6...|.6..6.6.", pan=0.4)),
        line(172, 0, hits("Perc", "x..x..x.|..x..x..", pan=-0.3, pitches={0: 0, 3: 4, 6: 7, 10: 4, 13: 0})),
        line(174, 0, hits("Tom", "........|....8.76", pitches={12: 5, 14: 2, 15: 0})),
        line(175, 0, hits("Cymbal", "x.......|........")),
        line(174, 0, hits("Cymbal", "6.6.6.6.|6.6.6.6.", pan=0.3)),
        line(170, 0, hits("Vocal", "x.......|........")),
        line(176, 0, hits("Other", "6.......|........")),
        line(174, 0, hits("Kick", "x.......|x....x.."), hits("Snare", "..x...x.|..x...x.")),
        line(165, 0, hits("Clap", "..x.....|..x.....")),
        line(172, 0, hits("Snare", "..x...x.|..x...x.", rolls={14: (4, 1.0)}), hits("Hat", "x.......|........")),
        line(174, 0, tune("Synth", MINOR, [(0, 0, 12, 1.0), (6, -2, 4, 0.9), (8, 0, 6, 1.0), (12, 3, 8, 0.9)])),
        line(172, 0, tune("Synth", MINOR, [(0, 0, 25, 1.0), (8, -3, 16, 0.9)])),
        line(176, 0, tune("Synth", PENTA_MINOR, each([0, 3, 5, 8, 11, 13], [0, 0, 2, 0, 3, 1], 3, 0.9))),
        line(174, 0, tune("Tone", MINOR, [(0, 0, 25, 0.6), (8, 2, 25, 0.6)])),
        line(170, 0, tune("Tone", MINOR, each([0, 2, 4, 6, 8, 10, 12, 14], [7, 4, 2, 4, 7, 9, 7, 4], 2, 0.6))),
        line(168, 0, tune("Tone", HARMONIC, [(0, 4, 6, 0.7), (6, 3, 2, 0.6), (8, 2, 6, 0.7), (14, 1, 2, 0.6)])),
        line(174, 0.5, tune("Synth", MINOR, [(1, 0, 2, 0.8), (4, 0, 2, 0.7), (9, 3, 2, 0.8), (12, 2, 2, 0.7)])),
        line(178, 0, tune("Synth", MINOR, [(0, 0, 8, 1.0), (8, 5, 4, 0.9), (12, 4, 4, 0.9)])),
        line(174, 0.5, tune("Tone", MINOR, each(range(0, 16, 2), [7, 9, 7, 4, 7, 9, 11, 9], 1, 0.5))),
        line(170, 0.25, tune("Tone", MINOR, [(0, 4, 25, 0.4), (8, 2, 25, 0.4)])),
        line(176, 0.25, tune("Synth", MINOR, [(0, 0, 16, 0.9), (8, -2, 16, 0.9)])),
    ]


# IDM, 90 to 170: broken, shifting patterns, ghost notes, triplet rolls, odd scales.

def idm():
    return [
        line(120, 0, hits("Kick", "x..x...x|..x.x..."), hits("Snare", ".....x..|......3x")),
        line(132, 0, hits("Kick", "x.....x.|...x..x.")),
        line(96, 0.25, hits("Kick", "x...x...|...x....")),
        line(140, 0, hits("Snare", "...x..x.|.x....x.", rolls={6: (3, 1.0)})),
        line(110, 1 / 3, hits("Snare", "..3...x.|.3....x3")),
        line(126, 0, hits("Hat", "x5x6x4x7|x5x3x6x9", rolls={3: (3, 1.0), 7: (4, 1.0), 12: (3, 2.0)})),
        line(150, 0.75, hits("Hat", "6..6..6.|.6..6..6")),
        line(104, 0, hits("Hat", "4.4.4.4.|4.4.4.4.", pan=-0.6), hits("Hat", ".6.6.6.6|.6.6.6.6", pan=0.6)),
        line(118, 0, hits("Perc", "x..6.6..|7..5..6.", pan=0.5, pitches={0: 0, 3: 7, 5: 12, 8: -5, 11: 3, 14: 10})),
        line(160, 0, hits("Perc", "6.6.6..6|.6.66...", rolls={10: (4, 1.0), 11: (2, 2.0)})),
        line(98, 0, hits("Tom", "x..7..6.|.5..4...", pitches={0: 12, 3: 7, 6: 3, 9: 0, 12: -5})),
        line(136, 0, hits("Cymbal", "...5....|.....5..")),
        line(124, 0.5, hits("Clap", "......x.|...x....")),
        line(112, 0, hits("Vocal", "x.....4.|..4.....", pitches={0: 0, 6: 7, 10: -5})),
        line(142, 0, hits("Other", "x.......|....6...")),
        line(90, 0, hits("Other", "4.4.4.4.|........", rolls={0: (4, 2.0)})),
        line(128, 0, hits("Kick", "x..x..x.|.x..x..."), hits("Perc", ".x.....x|x.....x.", pan=-0.4)),
        line(146, 0, hits("Snare", "....x...|....x..."), hits("Hat", "6666.666|6666.666", rolls={i: (3, 1.0) for i in range(0, 16, 4) if i % 8 != 4})),
        line(120, 0, tune("Synth", WHOLE, each([0, 3, 5, 6, 9, 11, 12, 15], [0, 3, 1, 4, 2, 5, 3, 6], 2, 0.8))),
        line(108, 0, tune("Tone", WHOLE, [(0, 0, 25, 0.6), (6, 4, 25, 0.5), (11, 2, 25, 0.5)])),
        line(132, 1 / 3, tune("Tone", MINOR, each([0, 2, 4, 5, 7, 8, 10, 13], [7, 9, 4, 2, 7, 11, 9, 0], 1, 0.6))),
        line(96, 0, tune("Synth", HARMONIC, [(0, 0, 5, 0.9), (5, -1, 3, 0.8), (8, -3, 5, 0.9), (13, -2, 3, 0.8)])),
        line(140, 0, tune("Tone", PENTA_MAJOR, each(range(16), [0, 2, 4, 7, 9, 7, 4, 2, 0, 3, 5, 8, 5, 3, 1, 0], 1, 0.5))),
        line(116, 0, tune("Synth", MINOR, [(0, 0, 25, 0.9), (4, 7, 2, 0.7), (7, 6, 2, 0.6), (12, 4, 4, 0.7)])),
        line(150, 0.5, tune("Synth", WHOLE, each([1, 4, 6, 10, 14], [5, 2, 0, -3, -1], 2, 0.7))),
        line(100, 0, tune("Tone", HARMONIC, [(0, 7, 12, 0.5), (12, 6, 4, 0.5)])),
        line(124, 0.75, tune("Tone", WHOLE, each([0, 5, 7, 10, 13], [6, 3, 8, 1, 4], 1, 0.5))),
        line(110, 2 / 3, tune("Synth", HARMONIC, each([2, 6, 7, 12], [0, -1, 2, -3], 2, 0.7))),
    ]


# Juke and footwork, 155 to 165: triplet-rolled kicks and snares, stabbed vocals, 808 bass.

def juke_footwork():
    return [
        line(160, 0, hits("Kick", "x..x..x.|x..x..x.")),
        line(160, 0, hits("Kick", "x.....x.|..x..x..", rolls={6: (3, 2.0), 13: (2, 1.0)})),
        line(158, 0, hits("Snare", "....x...|....x...")),
        line(162, 0, hits("Clap", "..x...x.|..x...x.")),
        line(160, 0, hits("Clap", "....x...|....x..x", rolls={15: (3, 1.0)})),
        line(160, 0, hits("Hat", "x.x.x.x.|x.x.x.x.", rolls={i: (3, 2.0) for i in range(0, 16, 2)})),
        line(156, 0, hits("Hat", ".7.7.7.7|.7.7.7.7")),
        line(164, 0.5, hits("Hat", "5.5.5.5.|5.5.5.5.", pan=0.3)),
        line(160, 0, hits("Perc", "x..x..x.|.x..x...", pan=-0.3)),
        line(160, 0, hits("Perc", "..6..6..|6..6..6.", pan=0.4, rolls={8: (3, 1.0)})),
        line(158, 0, hits("Tom", "x..x..x.|........", pitches={0: 0, 3: 3, 6: 7})),
        line(160, 0, hits("Vocal", "x..x..x.|x..x....")),
        line(162, 0, hits("Vocal", "x.....x.|..x.....", rolls={0: (3, 2.0)})),
        line(160, 0, hits("Vocal", "....x...|....x.x.", pitches={4: 0, 12: 3, 14: 5})),
        line(160, 0, hits("Cymbal", "x.......|........")),
        line(156, 0, hits("Other", "x.......|........")),
        line(160, 0, hits("Kick", "x..x..x.|x..x..x."), hits("Clap", "........|.......6")),
        line(164, 0, hits("Snare", "..x..x..|..x..x.x", rolls={15: (4, 1.0)})),
        line(160, 0, tune("Synth", MINOR, [(0, 0, 6, 1.0), (3, 0, 4, 0.9), (6, 0, 6, 1.0), (12, -2, 4, 0.9)])),
        line(160, 0, tune("Synth", PENTA_MINOR, [(0, 0, 25, 1.0), (9, 2, 3, 0.9), (12, 1, 6, 0.9)])),
        line(158, 0, tune("Tone", MINOR, each([0, 3, 6, 8, 11, 14], [4, 4, 2, 4, 4, 0], 3, 0.7))),
        line(162, 0, tune("Tone", PENTA_MINOR, [(0, 5, 12, 0.6), (12, 3, 4, 0.6)])),
        line(160, 1 / 3, tune("Synth", MINOR, each([0, 2, 5, 8, 10, 13], [7, 7, 5, 4, 4, 2], 2, 0.7))),
        line(156, 0, tune("Tone", HARMONIC, each([0, 3, 6, 9, 12], [0, 2, 4, 6, 7], 3, 0.6))),
        line(164, 0, tune("Synth", MINOR, [(0, 0, 4, 1.0), (4, 0, 4, 0.9), (8, 3, 4, 1.0), (12, 2, 4, 0.9)])),
        line(160, 0.5, tune("Tone", MINOR, each([0, 3, 6, 8, 11, 14], [7, 7, 7, 5, 5, 4], 1, 0.5))),
        line(158, 1 / 3, tune("Tone", PENTA_MINOR, each([0, 1, 2, 8, 9, 10], [5, 4, 3, 5, 4, 2], 1, 0.5))),
        line(162, 0.5, tune("Synth", MINOR, [(2, 0, 3, 0.9), (5, 0, 3, 0.9), (10, 3, 3, 0.9)])),
    ]


# Downtempo, 75 to 105: soft kicks, brushed snares, shakers, warm chords and long pads.

def downtempo():
    return [
        line(90, 0, hits("Kick", "x......6|..x....."), hits("Snare", "....7...|....7...")),
        line(85, 0, hits("Kick", "x.......|x.x.....")),
        line(96, 0, hits("Kick", "x..6....|x.....6.")),
        line(88, 0, hits("Snare", "....7...|....7...", nudges={4: 0.015, 12: 0.015})),
        line(80, 0, hits("Clap", "....6...|....6...")),
        line(92, 0, hits("Hat", "5.4.5.4.|5.4.5.4.")),
        line(84, 2 / 3, hits("Hat", "3.3.3.3.|3.3.3.3.", pan=0.3)),
        line(100, 0, hits("Hat", "x5x5x5x5|x5x5x5x5", pan=-0.2, rolls={7: (2, 1.0), 15: (2, 1.0)})),
        line(94, 0, hits("Perc", "4545454545454545", pan=0.4)),
        line(86, 0, hits("Perc", "..5...5.|..5.5...", pan=-0.4, pitches={2: 0, 6: 5, 10: 0, 12: 7})),
        line(90, 0, hits("Tom", "........|.....765", pitches={13: 5, 14: 3, 15: 0})),
        line(78, 0, hits("Cymbal", "x.......|........")),
        line(98, 0, hits("Cymbal", "5.5.5.5.|5.5.5.5.", pan=0.3)),
        line(82, 0, hits("Vocal", "x.......|........")),
        line(104, 0, hits("Other", "5.......|........")),
        line(75, 0, hits("Other", "4.......|4.......")),
        line(92, 0, hits("Snare", "....6...|....6.3.", nudges={14: 0.02}), hits("Hat", "4.......|4.......")),
        line(90, 0, tune("Synth", MINOR, [(0, 0, 8, 0.8), (8, -2, 8, 0.8)])),
        line(85, 0, tune("Synth", MINOR, [(0, 0, 4, 0.9), (5, 2, 3, 0.8), (8, -3, 4, 0.9), (13, -1, 3, 0.8)])),
        line(96, 0, tune("Tone", MINOR, [(0, 0, 25, 0.5), (8, 2, 25, 0.5)])),
        line(88, 0, tune("Tone", PENTA_MINOR, each([0, 2, 4, 6, 8, 10, 12, 14], [0, 1, 2, 3, 4, 3, 2, 1], 2, 0.6))),
        line(80, 0, tune("Tone", MAJOR, [(0, 4, 8, 0.6), (8, 3, 4, 0.6), (12, 2, 4, 0.6)])),
        line(100, 0, tune("Synth", PENTA_MINOR, each([0, 3, 6, 8, 11, 14], [0, 2, 1, 0, 3, 2], 3, 0.8))),
        line(92, 1 / 3, tune("Tone", MINOR, each([1, 4, 9, 12], [7, 5, 4, 2], 3, 0.4))),
        line(84, 0, tune("Synth", MINOR, [(0, 0, 25, 0.9)])),
        line(86, 2 / 3, tune("Synth", MINOR, each([3, 7, 11, 15], [0, 2, -2, -1], 2, 0.6))),
        line(90, 0.25, tune("Tone", MINOR, [(0, 2, 25, 0.5), (6, 4, 25, 0.4), (8, 0, 25, 0.5)])),
        line(94, 0.5, tune("Tone", PENTA_MINOR, each([0, 4, 8, 12], [4, 3, 2, 1], 2, 0.4))),
    ]


# Dub and dubstep: one-drop dub at 70 to 90, half-time dubstep at 138 to 142 with wobbles.

def dub_dubstep():
    return [
        line(140, 0, hits("Kick", "x.......|..x....."), hits("Snare", "....x...|....x...")),
        line(140, 0, hits("Kick", "x.....x.|........")),
        line(142, 0, hits("Snare", "....x...|....x...")),
        line(138, 0, hits("Clap", "....x...|....x..6")),
        line(140, 0, hits("Hat", "x6x6x6x6|x6x6x6x6", rolls={7: (3, 1.0)})),
        line(140, 0.5, hits("Hat", "5.5.5.5.|5.5.5.5.", pan=0.3)),
        line(140, 0, hits("Perc", "..6...6.|.6..6...", pan=-0.4)),
        line(140, 0, hits("Cymbal", "x.......|........")),
        line(140, 0, hits("Other", "x.......|........")),
        line(142, 0, hits("Vocal", "......6.|........")),
        line(76, 0, hits("Kick", "....x...|....x...")),  # the one drop: the kick waits for beat three
        line(74, 0, hits("Snare", "....9...|....9..3")),
        line(80, 0, hits("Hat", ".6.6.6.6|.6.6.6.6")),
        line(78, 2 / 3, hits("Hat", "4.4.4.4.|4.4.4.4.", pan=0.2)),
        line(82, 0, hits("Perc", "...6...6|...6...6", pan=0.4)),
        line(76, 0, hits("Tom", "........|....7.65", pitches={12: 5, 14: 3, 15: 0})),
        line(72, 0, hits("Vocal", "x.......|........")),
        line(86, 0, hits("Other", "6.......|....5...")),
        line(140, 0, tune("Synth", MINOR, [(0, 0, 6, 1.0), (6, 0, 2, 0.9), (8, -2, 4, 1.0), (12, 0, 4, 0.9)])),
        line(140, 0, tune("Synth", MINOR, [(0, 0, 25, 1.0), (10, -3, 6, 0.9)])),
        line(142, 0, tune("Tone", HARMONIC, [(0, 7, 8, 0.6), (8, 6, 4, 0.6), (12, 4, 4, 0.6)])),
        line(76, 0, tune("Synth", MINOR, [(0, 0, 3, 0.9), (3, 0, 1, 0.7), (4, 2, 3, 0.8), (8, -3, 3, 0.9), (11, -2, 1, 0.7), (12, -1, 3, 0.8)])),
        line(78, 0, tune("Synth", MINOR, each([1, 3, 5, 7, 9, 11, 13, 15], [0, 0, 0, 0, -3, -3, -3, -3], 1, 0.7))),
        line(74, 0, tune("Tone", MINOR, [(0, 4, 6, 0.6), (6, 3, 2, 0.5), (8, 2, 8, 0.6)])),
        line(140, 0.5, tune("Tone", MINOR, each([0, 3, 8, 11], [4, 2, 4, 0], 2, 0.5))),
        line(80, 0, tune("Tone", MINOR, [(0, 0, 25, 0.5)])),
        line(76, 0.5, tune("Synth", MINOR, each([1, 5, 9, 13], [0, 0, -3, -3], 1, 0.6))),
        line(78, 0.25, tune("Tone", MINOR, [(0, 4, 4, 0.6), (4, 5, 2, 0.5), (6, 4, 2, 0.5), (8, 2, 8, 0.6)])),
        line(140, 2 / 3, tune("Synth", HARMONIC, each([3, 11], [0, -1], 4, 0.8))),
    ]


# UK garage and two-step, 128 to 138: skipping kicks, shuffled hats, organ bass, chord stabs.

def garage():
    return [
        line(132, 0, hits("Kick", "x.....x.|...x....")),
        line(134, 0, hits("Kick", "x......x|..x.....")),
        line(130, 0, hits("Snare", "..x...x.|..x...x.")),
        line(132, 0, hits("Clap", "..x...x.|..x...x.")),
        line(136, 0, hits("Snare", "..x...x.|..x..4x.", nudges={13: 0.01})),
        line(132, 2 / 3, hits("Hat", "6.6.6.6.|6.6.6.6.")),
        line(130, 0, hits("Hat", ".x.x.x.x|.x.x.x.x", length=2)),
        line(134, 0, hits("Hat", "x4x4x4x4|x4x4x4x4", nudges={i: 0.03 for i in range(1, 16, 2)})),
        line(132, 2 / 3, hits("Perc", "5...5...|5.5.5...", pan=0.4)),
        line(128, 0, hits("Perc", "...6..6.|...6....", pan=-0.3)),
        line(132, 0, hits("Tom", "........|.....7.6", pitches={13: 3, 15: 0})),
        line(130, 0, hits("Cymbal", "x.......|........")),
        line(136, 0, hits("Vocal", "...6....|......6.", pitches={3: 0, 14: 2})),
        line(132, 0, hits("Vocal", "x.......|...5....")),
        line(134, 0, hits("Other", "6.......|........")),
        line(138, 0, hits("Kick", "x....x..|...x...."), hits("Snare", "..x...x.|..x...x.")),
        line(132, 0, tune("Synth", MINOR, [(0, 0, 3, 1.0), (3, 0, 2, 0.8), (6, 2, 3, 0.9), (9, -2, 3, 0.9), (12, 0, 2, 0.8), (14, 3, 2, 0.8)])),
        line(130, 0, tune("Synth", MINOR, [(0, 0, 6, 0.9), (6, -1, 2, 0.8), (8, -3, 6, 0.9), (14, -2, 2, 0.8)])),
        line(134, 0, tune("Synth", MINOR, [(3, 0, 2, 0.9), (7, 0, 2, 0.8), (11, -2, 2, 0.9), (14, -2, 2, 0.8)])),
        line(132, 0, tune("Tone", MINOR, [(0, 4, 4, 0.7), (4, 2, 4, 0.6), (8, 3, 6, 0.7), (14, 2, 2, 0.6)])),
        line(136, 2 / 3, tune("Tone", PENTA_MINOR, each([0, 2, 5, 8, 10, 13], [5, 4, 3, 5, 4, 2], 1, 0.5))),
        line(128, 0, tune("Tone", MINOR, [(0, 0, 25, 0.5), (8, -2, 25, 0.5)])),
        line(132, 0.5, tune("Synth", MINOR, each([1, 5, 9, 13], [0, 0, 2, 3], 1, 0.7))),
        line(130, 0, tune("Synth", MAJOR, [(0, 0, 4, 0.9), (4, 1, 4, 0.8), (8, 3, 4, 0.9), (12, 4, 4, 0.8)])),
        line(132, 0.25, tune("Tone", MINOR, [(0, 2, 25, 0.5), (8, 0, 25, 0.5)])),
        line(134, 2 / 3, tune("Synth", MINOR, each([1, 5, 9, 13], [0, 2, -2, 0], 1, 0.7))),
    ]


# Moombahton, 106 to 114: the dembow pattern under a house kick, toms and snaps, brassy leads.

def moombahton():
    dembow = "...x..x.|...x..x."
    return [
        line(110, 0, hits("Kick", "x.x.x.x.|x.x.x.x.")),
        line(108, 0, hits("Snare", dembow)),
        line(110, 0.5, hits("Snare", "..x..x..|..x..x..")),
        line(112, 0, hits("Clap", "..x...x.|..x...x.")),
        line(110, 0, hits("Clap", dembow)),
        line(110, 0, hits("Hat", ".x.x.x.x|.x.x.x.x")),
        line(106, 0, hits("Hat", "x6x6x6x6|x6x6x6x6", rolls={7: (2, 1.0), 15: (2, 1.0)})),
        line(114, 0.5, hits("Hat", "5.5.5.5.|5.5.5.5.", pan=0.3)),
        line(110, 0, hits("Perc", "x..x..x.|..x.x...", pan=-0.3, pitches={0: 0, 3: 5, 6: 7, 10: 5, 12: 0})),
        line(108, 0, hits("Perc", ".5.5.5.5|.5.5.5.5", pan=0.4)),
        line(110, 0, hits("Tom", "x..7..8.|x..7..8.", pitches={0: 0, 3: 5, 6: 7, 8: 0, 11: 5, 14: 7})),
        line(112, 0, hits("Cymbal", "x.......|........")),
        line(110, 0, hits("Vocal", "x.......|......7.")),
        line(110, 0, hits("Other", "x.......|........")),
        line(108, 0, hits("Kick", "x.......|x......."), hits("Snare", dembow)),
        line(110, 0, tune("Synth", MINOR, [(0, 0, 3, 1.0), (3, 0, 2, 0.9), (6, 0, 2, 0.9), (8, -3, 3, 1.0), (11, -3, 2, 0.9), (14, -2, 2, 0.9)])),
        line(112, 0, tune("Synth", PENTA_MAJOR, [(0, 0, 4, 0.9), (3, 2, 2, 0.8), (6, 3, 2, 0.8), (8, 4, 4, 0.9), (12, 3, 4, 0.8)])),
        line(110, 0, tune("Tone", MINOR, each([0, 3, 6, 8, 11, 14], [7, 7, 4, 5, 5, 2], 2, 0.7))),
        line(106, 0, tune("Tone", MINOR, [(0, 0, 25, 0.5), (8, -2, 25, 0.5)])),
        line(114, 0, tune("Synth", MINOR, [(3, 0, 2, 0.9), (6, 2, 2, 0.8), (11, -1, 2, 0.9), (14, 0, 2, 0.8)])),
        line(110, 0.5, tune("Tone", PENTA_MAJOR, each([1, 4, 9, 12], [4, 3, 2, 0], 2, 0.5))),
        line(108, 0, tune("Synth", MINOR, [(0, 0, 8, 1.0), (8, 3, 6, 0.9), (14, 2, 2, 0.8)])),
        line(112, 0, tune("Tone", HARMONIC, each([0, 2, 3, 6, 8, 10, 11, 14], [4, 3, 2, 1, 0, 1, 2, 4], 2, 0.6))),
        line(110, 0, hits("Snare", dembow, pan=0.2), hits("Hat", "x.......|x.......")),
        line(110, 0.5, tune("Synth", MINOR, each([1, 5, 9, 13], [0, 0, -3, -2], 1, 0.7))),
        line(108, 0.25, tune("Tone", MINOR, [(0, 4, 25, 0.4), (8, 2, 25, 0.4)])),
        line(112, 0.25, tune("Synth", PENTA_MAJOR, [(0, 4, 2, 0.8), (3, 4, 2, 0.7), (6, 3, 2, 0.8)])),
    ]


# Trance, 134 to 142: driving kicks, offbeat basses, rolling sixteenths, arpeggios and pads.

def trance():
    return [
        line(138, 0, hits("Kick", "x.x.x.x.|x.x.x.x.")),
        line(140, 0, hits("Kick", "x.x.x.x.|x.x.xxxx", rolls={12: (2, 1.0), 13: (2, 1.0), 14: (4, 1.0), 15: (4, 1.0)})),
        line(138, 0, hits("Clap", "..x...x.|..x...x.")),
        line(136, 0, hits("Snare", "........|x.x.x.x.", rolls={8: (2, 1.0), 10: (2, 1.0), 12: (4, 1.0), 14: (4, 1.0)})),
        line(138, 0, hits("Hat", ".x.x.x.x|.x.x.x.x", length=2)),
        line(140, 0, hits("Hat", "x5x5x5x5|x5x5x5x5", rolls={i: (2, 1.0) for i in range(16)})),
        line(142, 0.5, hits("Hat", "4.4.4.4.|4.4.4.4.", pan=-0.2)),
        line(138, 0, hits("Perc", "..5..5..|..5..5.5", pan=0.4)),
        line(136, 0, hits("Tom", "........|x.x.x.xx", pitches={8: 0, 10: 2, 12: 4, 14: 5, 15: 7})),
        line(138, 0, hits("Cymbal", "x.......|........")),
        line(140, 0, hits("Cymbal", ".5.5.5.5|.5.5.5.5", pan=0.3)),
        line(138, 0, hits("Other", "x.......|........")),
        line(134, 0, hits("Other", "........|x.......")),
        line(140, 0, hits("Vocal", "x.......|........")),
        line(138, 0, hits("Kick", "x.x.x.x.|x.x.x..."), hits("Clap", "........|......x.")),
        line(138, 0, tune("Synth", MINOR, each([1, 3, 5, 7, 9, 11, 13, 15], [0, 0, 0, 0, -2, -2, -3, -3], 1))),
        line(138, 0.5, tune("Synth", MINOR, each(range(0, 16, 2), [0, 0, 0, 0, -2, -2, -3, -3], 1, 0.7))),
        line(140, 0, tune("Tone", HARMONIC, each(range(16), [0, 2, 4, 7, 4, 2, 0, 2, -1, 2, 4, 6, 4, 2, -1, 2], 1, 0.7))),
        line(136, 0, tune("Tone", MINOR, [(0, 7, 6, 0.7), (6, 6, 2, 0.6), (8, 4, 6, 0.7), (14, 2, 2, 0.6)])),
        line(138, 0, tune("Tone", MINOR, [(0, 0, 25, 0.5), (8, -2, 25, 0.5)])),
        line(140, 0, tune("Synth", MINOR, [(0, 0, 4, 0.9), (3, 0, 3, 0.8), (6, 2, 3, 0.9), (8, -2, 4, 0.9), (11, -2, 3, 0.8), (14, -1, 2, 0.8)])),
        line(142, 0, tune("Synth", HARMONIC, each(range(0, 16, 2), [4, 2, 0, 2, 4, 6, 4, 7], 2, 0.8))),
        line(134, 0.5, tune("Tone", MINOR, each([0, 4, 8, 12], [9, 7, 11, 9], 2, 0.5))),
        line(138, 0, tune("Tone", MINOR, each(range(0, 16, 2), [0, 4, 7, 4, -2, 2, 5, 2], 2, 0.6))),
        line(138, 0.25, tune("Tone", MINOR, [(0, 4, 25, 0.4), (8, 2, 25, 0.4)])),
        line(140, 0.25, tune("Synth", MINOR, each([0, 3, 6, 8, 11, 14], [7, 4, 2, 7, 4, 0], 1, 0.6))),
    ]


# Hardcore, 160 to 200: distorted kicks on every beat, offbeat hats, hoovers, rave stabs.

def hardcore():
    return [
        line(180, 0, hits("Kick", "x.x.x.x.|x.x.x.x.")),
        line(190, 0, hits("Kick", "x.x.x.x.|x.x.x.xx", rolls={15: (2, 1.0)})),
        line(170, 0, hits("Kick", "x.x.x.x.|x.x.x.x."), hits("Other", "........|.......6")),
        line(175, 0, hits("Clap", "..x...x.|..x...x.")),
        line(180, 0, hits("Snare", "..x...x.|..x...x.", rolls={14: (4, 1.0)})),
        line(172, 0, hits("Snare", "........|x.x.x.x.", rolls={8: (2, 1.0), 10: (2, 1.0), 12: (4, 1.0), 14: (4, 1.0)})),
        line(180, 0, hits("Hat", ".x.x.x.x|.x.x.x.x")),
        line(185, 0, hits("Hat", "x6x6x6x6|x6x6x6x6", rolls={7: (2, 1.0), 15: (2, 1.0)})),
        line(176, 0.5, hits("Hat", "5.5.5.5.|5.5.5.5.", pan=0.3)),
        line(180, 0, hits("Perc", "...6...6|...6..66", pan=-0.3)),
        line(178, 0, hits("Tom", "........|x.x.xxxx", pitches={8: 0, 10: 3, 12: 5, 13: 7, 14: 10, 15: 12})),
        line(180, 0, hits("Cymbal", "x.......|........")),
        line(165, 0, hits("Vocal", "x.......|x.......")),
        line(195, 0, hits("Vocal", "......x.|......x.")),
        line(180, 0, hits("Other", "x.......|........")),
        line(160, 0, hits("Kick", "x..x..x.|x..x..x."), hits("Hat", ".x...x..|.x...x..")),
        line(180, 0, tune("Synth", HARMONIC, [(0, 0, 4, 1.0), (4, 0, 2, 0.9), (6, 2, 2, 0.9), (8, -1, 4, 1.0), (12, -3, 4, 0.9)])),
        line(175, 0, tune("Synth", MAJOR, each([0, 2, 3, 6, 8, 10, 11, 14], [0, 4, 2, 0, 3, 5, 4, 2], 2, 0.9))),
        line(180, 0, tune("Synth", MINOR, [(0, 0, 25, 1.0), (8, -2, 25, 1.0)])),
        line(185, 0, tune("Tone", HARMONIC, each(range(16), [0, 4, 7, 4, 0, 4, 7, 4, -1, 4, 6, 4, -1, 4, 6, 4], 1, 0.7))),
        line(170, 0, tune("Tone", MAJOR, [(0, 4, 4, 0.7), (4, 5, 4, 0.7), (8, 6, 4, 0.7), (12, 7, 4, 0.7)])),
        line(190, 0.5, tune("Synth", MINOR, each([0, 2, 4, 6, 8, 10, 12, 14], [0, 0, 0, 0, -2, -2, -3, -3], 1, 0.7))),
        line(180, 0, tune("Tone", MINOR, [(0, 0, 25, 0.5), (8, 2, 25, 0.5)])),
        line(200, 0, tune("Synth", HARMONIC, each([0, 3, 6, 8, 11, 14], [7, 7, 6, 4, 4, 2], 2, 0.9))),
        line(180, 0.5, tune("Tone", MAJOR, each(range(0, 16, 2), [7, 4, 2, 4, 7, 5, 4, 2], 1, 0.5))),
        line(175, 0.25, tune("Tone", MINOR, [(0, 4, 25, 0.4), (8, 5, 25, 0.4)])),
        line(185, 0.25, tune("Synth", HARMONIC, [(0, 0, 3, 0.9), (3, 0, 3, 0.8), (6, -1, 2, 0.8)])),
    ]


# Everything else, 60 to 180: waltzes, polyrhythms, sparse ballads and odd meters in 16 steps.

def other_none():
    return [
        line(120, 0, hits("Kick", "x..x..x.|x..x..x.")),  # three, three, two
        line(96, 0, hits("Kick", "x.....x.....x...")),  # three over two across the row
        line(150, 0, hits("Kick", "x..x..x..x..x..x")),
        line(72, 0, hits("Snare", "....x...|....x...")),
        line(132, 1 / 3, hits("Snare", "..x..x..|x..x..x.")),
        line(100, 0, hits("Clap", "...x...x|...x...x")),
        line(120, 0, hits("Hat", "x5x5x5x5|x5x5x5x5")),
        line(80, 2 / 3, hits("Hat", "4.4.4.4.|4.4.4.4.")),
        line(144, 0, hits("Hat", "x.xx.xx.|xx.xx.x.", pan=0.3)),
        line(108, 0, hits("Perc", "x.x..x.x|.x.x..x.", pan=-0.4)),
        line(90, 0, hits("Perc", "x..x..x.|..x..x..", pitches={0: 0, 3: 4, 6: 7, 10: 4, 13: 0})),
        line(64, 0, hits("Tom", "x...x...|x.x.x...", pitches={0: 0, 4: 3, 8: 5, 10: 7, 12: 12})),
        line(110, 0, hits("Cymbal", "x.......|........")),
        line(126, 0, hits("Vocal", "x...x...|x...x...")),
        line(60, 0, hits("Other", "x.......|........")),
        line(180, 0, hits("Other", "x.x.x.x.|........", rolls={6: (4, 2.0)})),
        line(100, 0, hits("Kick", "x.....x.|........"), hits("Snare", "...x....|...x..x.")),
        line(120, 0, tune("Synth", MAJOR, each(range(0, 16, 2), [0, 2, 4, 5, 7, 5, 4, 2], 2, 0.8))),
        line(84, 0, tune("Tone", PENTA_MAJOR, [(0, 0, 25, 0.6), (6, 2, 25, 0.6), (12, 4, 25, 0.6)])),
        line(140, 0, tune("Synth", MINOR, each([0, 3, 6, 8, 11, 14], [0, 2, 4, 0, 2, 4], 2, 0.8))),
        line(96, 0, tune("Tone", MAJOR, each([0, 4, 6, 8, 12, 14], [4, 3, 2, 4, 5, 4], 2, 0.7))),
        line(66, 0, tune("Tone", MINOR, [(0, 0, 16, 0.5), (8, 3, 16, 0.5)])),
        line(170, 0.5, tune("Synth", WHOLE, each([0, 3, 6, 9, 12, 15], [0, 1, 2, 3, 4, 5], 1, 0.6))),
        line(112, 0, tune("Synth", BLUES, [(0, 0, 3, 0.9), (3, 2, 3, 0.8), (6, 3, 2, 0.8), (8, 4, 3, 0.9), (12, 3, 2, 0.8), (14, 1, 2, 0.8)])),
        line(76, 1 / 3, tune("Tone", HARMONIC, each([0, 4, 8, 12], [0, -1, -3, -2], 4, 0.5))),
        line(104, 0.5, tune("Tone", PENTA_MAJOR, each([0, 3, 6, 9, 12], [0, 2, 4, 2, 0], 1, 0.5))),
        line(92, 2 / 3, tune("Synth", BLUES, each([1, 5, 9, 13], [0, 3, 2, 0], 2, 0.7))),
    ]


GENRES = {
    "House-Techno": house_techno,
    "HipHop": hiphop,
    "Trap": trap,
    "Drum & Bass": drum_and_bass,
    "IDM": idm,
    "Juke-Footwork": juke_footwork,
    "Downtempo": downtempo,
    "Dub-Dubstep": dub_dubstep,
    "Garage": garage,
    "Moombahton": moombahton,
    "Trance": trance,
    "Hardcore": hardcore,
    "Other-None": other_none,
}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "Genres")
    os.makedirs(folder, exist_ok=True)
    for genre, make in GENRES.items():
        lines = make()
        seen = set()
        for l in lines:
            key = l[l.index("#"):]
            assert key not in seen, (genre, l)  # training would take it for a repeat
            seen.add(key)
        with open(os.path.join(folder, genre + ".txt"), "w", encoding="utf-8", newline="\n") as f:
            f.write("".join(l + "\n" for l in lines))
        print(f"{genre}: {len(lines)} lines")


if __name__ == "__main__":
    main()
