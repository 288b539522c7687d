#include "tools/icongen/Icons.h"

#include <cmath>

namespace icongen {
namespace {

constexpr Rgba kInk{46, 52, 64, 255};
constexpr Rgba kRed{229, 72, 77, 255};
constexpr Rgba kGold{242, 183, 5, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr double kStroke = 10.0;

Icon Ink(Shape s) { return {{{std::move(s), kInk}}}; }

// ---- sample types ----

Icon Kick() {
    // A bass drum seen from the front: shell, beater patch and two feet.
    return Ink(Union({Arc({64, 58}, 40, kStroke, 0, 360), Circle({64, 58}, 14),
                      Segment({36, 94}, {24, 114}, kStroke), Segment({92, 94}, {104, 114}, kStroke)}));
}

Icon Snare() {
    // A shallow drum with its wires zigzagging across, and two crossed sticks.
    Shape body = Box({64, 84}, {46, 18}, 6);
    Shape wires = Polyline({{24, 92}, {36, 76}, {48, 92}, {60, 76}, {72, 92}, {84, 76}, {96, 92}, {108, 76}}, 5);
    return Ink(Union({Cut(body, wires), Segment({28, 16}, {70, 58}, 8), Segment({100, 16}, {58, 58}, 8)}));
}

Icon Hat() {
    // Two cymbals closed on a stand.
    return Ink(Union({Ellipse({64, 44}, 48, 7), Circle({64, 38}, 7), Ellipse({64, 60}, 48, 7),
                      Segment({64, 36}, {64, 112}, 8), Segment({42, 114}, {86, 114}, 8)}));
}

Icon Tom() {
    // A deep drum: the head's rim shows as a gap; one stick strikes it.
    Shape shell = Union({Box({64, 80}, {36, 30}, 6), Ellipse({64, 50}, 36, 12)});
    Shape rim = Outline(Ellipse({64, 50}, 30, 7), 5);
    return Ink(Union({Cut(shell, rim), Segment({98, 12}, {72, 42}, 8)}));
}

Icon Clap() {
    // Two palms meeting, and the burst of the clap.
    Shape left = Rotate(Box({50, 78}, {14, 30}, 12), {50, 78}, -22);
    Shape right = Rotate(Box({78, 78}, {14, 30}, 12), {78, 78}, 22);
    return Ink(Union({left, right, Segment({64, 28}, {64, 12}, 7), Segment({44, 34}, {34, 22}, 7),
                      Segment({84, 34}, {94, 22}, 7)}));
}

Icon Perc() {
    // A cowbell with its handle.
    Shape bell = Round(Polygon({{46, 42}, {82, 42}, {94, 104}, {34, 104}}), 4);
    return Ink(Union({bell, Arc({64, 42}, 14, 8, 180, 360)}));
}

Icon Synth() {
    // A few keys of a keyboard.
    Shape frame = Outline(Box({64, 64}, {50, 34}, 8), 8);
    Shape whiteKeys = Union({Segment({39, 64}, {39, 96}, 6), Segment({64, 64}, {64, 96}, 6), Segment({89, 64}, {89, 96}, 6)});
    Shape blackKeys = Union({Box({39, 50}, {7, 18}, 2), Box({64, 50}, {7, 18}, 2), Box({89, 50}, {7, 18}, 2)});
    return Ink(Union({frame, whiteKeys, blackKeys}));
}

Icon Tone() {
    // One and a half periods of a sine wave.
    std::vector<V> wave;
    for (int i = 0; i <= 64; ++i) {
        double x = 16.0 + 96.0 * i / 64.0;
        wave.push_back({x, 64.0 - 30.0 * std::sin(3.0 * 3.14159265358979 * i / 64.0)});
    }
    return Ink(Polyline(std::move(wave), kStroke));
}

Icon Vocal() {
    // A speech bubble holding the bars of a voice level.
    Shape bubble = Outline(Box({64, 54}, {48, 36}, 22), 9);
    Shape tail = Polygon({{38, 82}, {30, 112}, {64, 86}});
    Shape level = Union({Segment({46, 48}, {46, 60}, 8), Segment({64, 40}, {64, 68}, 8), Segment({82, 48}, {82, 60}, 8)});
    return Ink(Union({bubble, tail, level}));
}

Icon Cymbal() {
    // One large cymbal, tilted, on a tripod stand.
    Shape plate = Rotate(Union({Ellipse({64, 46}, 54, 8), Circle({64, 40}, 8)}), {64, 46}, -12);
    return Ink(Union({plate, Segment({64, 48}, {64, 100}, 8), Segment({64, 100}, {40, 116}, 8),
                      Segment({64, 100}, {88, 116}, 8)}));
}

Icon Other() {
    // Sparkles: effects, risers and noises.
    return Ink(Union({Star({56, 70}, 4, 46, 12), Star({98, 30}, 4, 18, 5)}));
}

Icon User() {
    // A person: the user's own samples.
    Shape shoulders = Intersect(Circle({64, 122}, 46), Box({64, 100}, {60, 14}));
    return Ink(Union({Circle({64, 42}, 22), shoulders}));
}

// ---- transport ----

Icon Play() { return Ink(Round(Polygon({{42, 26}, {102, 64}, {42, 102}}), 6)); }
Icon Pause() { return Ink(Union({Box({46, 64}, {12, 38}, 4), Box({82, 64}, {12, 38}, 4)})); }
Icon Stop() { return Ink(Box({64, 64}, {38, 38}, 8)); }
Icon Record() { return {{{Circle({64, 64}, 40), kRed}}}; }
Icon Next() { return Ink(Union({Round(Polygon({{30, 30}, {84, 64}, {30, 98}}), 5), Box({98, 64}, {7, 36}, 3)})); }
Icon Previous() { return Ink(MirrorX(Union({Round(Polygon({{30, 30}, {84, 64}, {30, 98}}), 5), Box({98, 64}, {7, 36}, 3)}))); }

Icon Error() {
    // A red disc with an exclamation mark: no sample chosen, or something failed.
    Shape mark = Union({Segment({64, 30}, {64, 72}, 14), Circle({64, 94}, 8)});
    return {{{Circle({64, 64}, 54), kRed}, {mark, kWhite}}};
}

// ---- file browser ----

Icon Drive() {
    Shape body = Box({64, 64}, {52, 28}, 10);
    Shape marks = Union({Segment({30, 64}, {68, 64}, 6), Circle({92, 64}, 6)});
    return Ink(Cut(body, marks));
}

Shape FolderShape() { return Union({Box({64, 72}, {52, 36}, 8), Box({38, 36}, {26, 12}, 6)}); }

Icon Folder() { return Ink(FolderShape()); }

Shape Page() { return Round(Polygon({{32, 16}, {78, 16}, {96, 34}, {96, 112}, {32, 112}}), 3); }

Icon File() {
    Shape corner = Polygon({{74, 12}, {74, 40}, {102, 40}});
    Shape lines = Union({Segment({46, 60}, {82, 60}, 6), Segment({46, 76}, {82, 76}, 6), Segment({46, 92}, {70, 92}, 6)});
    return Ink(Cut(Cut(Page(), corner), lines));
}

Icon Favourite() { return {{{Round(Star({64, 68}, 5, 54, 22), 3), kGold}}}; }

Icon Search() {
    return Ink(Union({Arc({54, 54}, 30, 11, 0, 360), Segment({78, 78}, {108, 108}, 15)}));
}

// ---- editing and files ----

Shape UndoArrow() {
    Shape head = Round(Polygon({{22, 46}, {48, 24}, {48, 68}}), 3);
    Shape path = Union({Segment({44, 46}, {72, 46}, kStroke), Arc({72, 74}, 28, kStroke, 270, 450),
                        Segment({72, 102}, {42, 102}, kStroke)});
    return Union({head, path});
}

Icon Undo() { return Ink(UndoArrow()); }
Icon Redo() { return Ink(MirrorX(UndoArrow())); }

Icon Save() {
    // A floppy disk: shutter at the top, label below.
    Shape disk = Box({64, 64}, {48, 48}, 8);
    Shape label = Box({64, 88}, {30, 18}, 4);
    Shape shutter = Cut(Box({60, 30}, {26, 14}, 3), Box({74, 30}, {6, 9}, 2));
    return Ink(Cut(Cut(disk, label), shutter));
}

Icon Open() {
    // A folder with its front flap tipped open.
    Shape front = Polygon({{30, 60}, {122, 60}, {100, 108}, {8, 108}});
    Shape back = Union({Box({58, 66}, {46, 34}, 8), Box({34, 34}, {22, 10}, 6)});
    return Ink(Union({Cut(back, Round(front, 6)), Round(front, 1)}));
}

Icon New() {
    Shape plus = Union({Segment({64, 50}, {64, 90}, kStroke), Segment({44, 70}, {84, 70}, kStroke)});
    return Ink(Union({Outline(Page(), 8), plus}));
}

Icon Export() {
    Shape tray = Polyline({{20, 72}, {20, 108}, {108, 108}, {108, 72}}, kStroke);
    Shape arrow = Union({Segment({64, 86}, {64, 22}, kStroke), Polyline({{40, 44}, {64, 20}, {88, 44}}, kStroke)});
    return Ink(Union({tray, arrow}));
}

Icon Mic() {
    return Ink(Union({Box({64, 44}, {18, 32}, 18), Arc({64, 56}, 32, 8, 0, 180), Segment({64, 88}, {64, 110}, 8),
                      Segment({44, 112}, {84, 112}, 8)}));
}

Icon Close() { return Ink(Union({Segment({34, 34}, {94, 94}, 14), Segment({94, 34}, {34, 94}, 14)})); }

Icon Settings() {
    // A gear: eight teeth around a ring.
    std::vector<Shape> parts{Circle({64, 64}, 36)};
    for (int k = 0; k < 8; ++k) parts.push_back(Rotate(Box({64, 22}, {9, 12}, 3), {64, 64}, 45.0 * k));
    return Ink(Cut(Union(std::move(parts)), Circle({64, 64}, 14)));
}

Icon Help() {
    Shape mark = Union({Arc({64, 50}, 16, kStroke, 180, 405), Segment({75, 61}, {64, 72}, kStroke),
                        Segment({64, 72}, {64, 78}, kStroke), Circle({64, 96}, 7)});
    return Ink(Union({Arc({64, 64}, 52, 9, 0, 360), mark}));
}

// ---- the sing-along staff ----
// The staff picture is shown stretched to 600 x 1024 staff units and the note pictures to 96 x
// 192; staff place p (diatonic steps above B1) lies 34 + 32 p units above the staff's bottom, and
// a note picture's head sits 32 units above its own bottom.

double StaffRow(int place) { return 128.0 - (34.0 + 32.0 * place) * 128.0 / 1024.0; }

Icon Staff() {
    // The bass staff (G2 to A3) and the treble staff (E4 to F5), joined at both ends.
    // On white paper, so that it reads on the dark panel, with the gap for middle C.
    constexpr double kLine = 1.1, kLeft = 8, kRight = 120;
    std::vector<Shape> parts;
    for (int place : {5, 7, 9, 11, 13, 17, 19, 21, 23, 25})
        parts.push_back(Segment({kLeft, StaffRow(place)}, {kRight, StaffRow(place)}, kLine));
    for (double x : {kLeft, kRight}) parts.push_back(Segment({x, StaffRow(25)}, {x, StaffRow(5)}, 2.5));
    const double middle = (StaffRow(25) + StaffRow(5)) / 2, half = (StaffRow(5) - StaffRow(25)) / 2;
    Shape paper = Box({64, middle}, {(kRight - kLeft) / 2, half});
    return {{{paper, kWhite}, {Union(std::move(parts)), kInk}}};
}

// A filled head drawn wide and flat, as the picture is shown twice as tall as it is wide.
Shape NoteHead() { return Rotate(Ellipse({84, 106.7}, 26, 9.5), {84, 106.7}, -12); }

Icon Note() { return Ink(Union({NoteHead(), Segment({108, 104}, {108, 12}, 7)})); }

Icon SharpNote() {
    Shape sharp = Union({Segment({24, 84}, {24, 126}, 4), Segment({40, 80}, {40, 122}, 4),
                         Segment({14, 101}, {50, 95}, 6), Segment({14, 113}, {50, 107}, 6)});
    return Ink(Union({NoteHead(), Segment({108, 104}, {108, 12}, 7), sharp}));
}

}  // namespace

std::vector<NamedIcon> AllIcons() {
    return {
        {"Kick", Kick()},       {"Snare", Snare()},       {"Hat", Hat()},           {"Tom", Tom()},
        {"Clap", Clap()},       {"Perc", Perc()},         {"Synth", Synth()},       {"Tone", Tone()},
        {"Vocal", Vocal()},     {"Cymbal", Cymbal()},     {"Other", Other()},       {"User", User()},
        {"Play", Play()},       {"Pause", Pause()},       {"Error", Error()},       {"Drive", Drive()},
        {"Folder", Folder()},   {"File", File()},         {"Favourite", Favourite()}, {"Search", Search()},
        {"Undo", Undo()},       {"Redo", Redo()},         {"Save", Save()},         {"Open", Open()},
        {"New", New()},         {"Export", Export()},     {"Record", Record()},     {"Stop", Stop()},
        {"Mic", Mic()},         {"Close", Close()},       {"Next", Next()},         {"Previous", Previous()},
        {"Settings", Settings()}, {"Help", Help()},
        {"Staff", Staff()},     {"Note", Note()},         {"SharpNote", SharpNote()},
    };
}

}  // namespace icongen
