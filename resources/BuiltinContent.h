#pragma once
// The built-in content that ships in the resources folder, and the names the app finds it by.
//
//   <resources>/packs.txt            the pack folders, one per line, in the pack chooser's order
//   <resources>/<pack folder>/*.wav  one folder per built-in sample pack (44,100 Hz, 16-bit mono)
//   <resources>/Genres/<genre>.txt   one seed text of genre lines per genre
//   <resources>/Icons/<name>.png     the type icons and the other pictures
//
// Sample files are named <name>_<type letter>.wav. Names are letters and digits only, and no
// name repeats within a type across the packs, so a clip name and its type find one sample.
// Pitched samples (synths, tones, sung vocals) end their name in the note they sound, written as
// a letter, "s" for a sharp, and the octave ("BassC2": C two octaves below middle C, 65.41 Hz;
// middle C is C4); names holding "Chord" sound a chord on that root. Every note is a C, so the
// scales of the sequencer play them in C whatever pack they come from.

#include <array>
#include <string_view>

namespace content {

struct BuiltinPack {
    std::string_view folder;  // resource folder
    std::string_view shown;   // the pack's name in the chooser
};

// Pack 0 is the default pack; the other eleven follow it in this order.
inline constexpr std::array<BuiltinPack, 12> kBuiltinPacks{{
    {"DefaultPack", "Default Pack"},
    {"Analog Kit", "Analog Kit"},
    {"Electro Kit", "Electro Kit"},
    {"LoFi Kit", "LoFi Kit"},
    {"Trap Kit", "Trap Kit"},
    {"Jungle Kit", "Jungle Kit"},
    {"House Kit", "House Kit"},
    {"Techno Kit", "Techno Kit"},
    {"Dub Kit", "Dub Kit"},
    {"Garage Kit", "Garage Kit"},
    {"Acoustic Kit", "Acoustic Kit"},
    {"Rave Kit", "Rave Kit"},
}};

// The sample types in chooser order: a type's index is its place here. "User" stays last: it
// takes every sample whose file name names no type.
struct SampleType {
    std::string_view name;    // its icon's name and its name in pattern texts
    std::string_view option;  // the chooser's option for its list
    char letter;              // the letter after "_" in a sample file's name ("User" has none)
};
inline constexpr auto kSampleTypeTable = std::to_array<SampleType>({
    {"Kick", "Kicks", 'k'},
    {"Snare", "Snares", 's'},
    {"Hat", "Hats", 'h'},
    {"Tom", "Toms", 't'},
    {"Clap", "Claps", 'c'},
    {"Perc", "Percs", 'p'},
    {"Synth", "Synths", 'n'},
    {"Tone", "Tones", 'e'},
    {"Vocal", "Vocals", 'v'},
    {"Cymbal", "Cymbals", 'y'},
    {"Other", "Others", 'o'},
    {"User", "User's", 0},
});
// The type of the samples whose file name names no type.
inline constexpr int kUserType = static_cast<int>(kSampleTypeTable.size()) - 1;

// The row of a type name in the table; the last ("User") for a name it does not have.
constexpr size_t SampleTypeRow(std::string_view name) {
    for (size_t t = 0; t < kSampleTypeTable.size(); ++t)
        if (kSampleTypeTable[t].name == name) return t;
    return kSampleTypeTable.size() - 1;
}

// The type names alone, and the file-name letters of all but "User", in the table's order.
inline constexpr std::array<std::string_view, kSampleTypeTable.size()> kSampleTypes = [] {
    std::array<std::string_view, kSampleTypeTable.size()> names{};
    for (size_t t = 0; t < names.size(); ++t) names[t] = kSampleTypeTable[t].name;
    return names;
}();
inline constexpr std::array<char, kSampleTypeTable.size() - 1> kTypeLetterChars = [] {
    std::array<char, kSampleTypeTable.size() - 1> letters{};
    for (size_t t = 0; t < letters.size(); ++t) letters[t] = kSampleTypeTable[t].letter;
    return letters;
}();
inline constexpr std::string_view kTypeLetters{kTypeLetterChars.data(), kTypeLetterChars.size()};

// The genres with a seed text, in the genre chooser's order.
inline constexpr std::array<std::string_view, 13> kGenres{
    "House-Techno", "HipHop", "Trap", "Drum & Bass", "IDM", "Juke-Footwork", "Downtempo",
    "Dub-Dubstep", "Garage", "Moombahton", "Trance", "Hardcore", "Other-None"};

// Pictures besides the twelve type icons: transport, the missing-sample picture, the file
// browser, the windows' buttons and the sing-along staff with its notes.
inline constexpr std::array<std::string_view, 25> kPictures{
    "Play", "Pause", "Error", "Drive", "Folder", "File", "Favourite", "Search",
    "Undo", "Redo", "Save", "Open", "New", "Export", "Record", "Stop",
    "Mic", "Close", "Next", "Previous", "Settings", "Help", "Staff", "Note", "SharpNote"};

}  // namespace content
