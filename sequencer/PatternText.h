#pragma once
// The text form of a pattern and of one row, parsed into plain records and written back.
//
// Pattern string: the row texts of every row, each followed by "]", then the tempo.
// Row text: the row's shift, then one group per sample: "#", the sample key ("clip$Type"),
// ",", and the row's notes of that sample in step order joined by "_". A note entry has 11
// fields joined by ":" (step, nudge, pan, level, rate, roll, roll speed, length, tuning, scale,
// pitch-slider value); older texts have 8 or 5.
//
// Genre line: the tempo, "#", then a row text whose group heads are the sample type alone
// ("#Kick,") and whose note entries carry pan and level with one decimal. The row info of a live
// row has the same form, with the head "clip$Type" when it names its samples.
//
// Texts come from files the user opens, so reading checks everything before anything is
// used: a broken frame or a group that does not read rejects the whole pattern or row text
// (opening it without those notes would lose them at the next save), values are clamped to
// their ranges.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pattern_text {

// The note controls' ranges, which a text's nudge (seconds) and length (steps; 25 rings out) are
// held to. A row shift is a fraction of a step; one above 0.98 plays as a half (the row label
// rule), so a text's shift is held to 0 to 1.
inline constexpr float kNudgeMin = -0.1f, kNudgeMax = 0.1f;
inline constexpr float kLengthMin = 1, kLengthMax = 25;
inline constexpr float kShiftMin = 0, kShiftMax = 1;

struct NoteEntry {
    int step = 0;
    float nudge = 0;
    float pan = 0;
    float level = 1;
    float rate = 1;
    float roll = 1;
    float rollSpeed = 1;
    float length = 25;
    int tuning = 0;
    int scale = 0;
    float pitchSli = 0;
    // How many fields the entry had: 11, 8 and 5 make notes; any other count (5 or more)
    // only paints its cell.
    int fields = 11;
    bool MakesNote() const { return fields == 11 || fields == 8 || fields == 5; }
};

struct Group {
    std::string key;  // "clip$Type"
    std::vector<NoteEntry> entries;
};

struct Row {
    float shift = 0;
    std::vector<Group> groups;
};

struct Pattern {
    std::vector<Row> rows;
    std::optional<float> tempo;  // nothing when the tempo text does not parse
};

// --- writing ---------------------------------------------------------------------------------
std::string WriteEntry(const NoteEntry& e);
std::string WriteRow(const Row& row);
std::string WritePattern(const std::vector<Row>& rows, float tempo);
// The whole tempo that a pattern string written with `tempo` carries (100.6 gives 101).
float WholeTempo(float tempo);

// --- reading ---------------------------------------------------------------------------------
struct PatternRead {
    std::optional<Pattern> pattern;  // nothing: the text was rejected as a whole
    std::vector<std::string> problems;
};
// `rowCount`: the rows of the grid; a text with another number of rows is rejected.
PatternRead ReadPattern(std::string_view text, int rowCount);

struct RowRead {
    std::optional<Row> row;
    std::vector<std::string> problems;
};
RowRead ReadRow(std::string_view rowText);

// --- genre lines -----------------------------------------------------------------------------
// What a group head holds: the sample type alone (genre files, row info for generation) or the
// sample key "clip$Type" (row info that names its samples).
enum class GroupHead { Type, Sample };

// A group holds at most one note per step, so a longer one is cut to this many entries; and a
// row of 16 steps has at most 16 sample groups, so a genre line is cut to this many groups. The
// reader looks no further than that, so a line costs what it keeps, however long it is written.
inline constexpr size_t kMaxGroupEntries = 16;
inline constexpr size_t kMaxLineGroups = 16;
// The app writes a genre line of a full row in about 1 KB; a file's line is read no further than
// this, so that a line of millions of notes costs no more than one a row could hold.
inline constexpr size_t kMaxGenreLineBytes = 64 * 1024;

struct GenreLine {
    float tempo = 120;
    Row row;  // group keys as the head form gives them
};

// A note entry with pan and level to one decimal.
std::string WriteGenreEntry(const NoteEntry& e);
// The row part of a genre line: the shift, then each group's head (its key as given), ",", and
// its notes joined by "_". The caller puts the tempo text and "#" in front.
std::string WriteGenreRow(const Row& row);

struct GenreLineRead {
    std::optional<GenreLine> line;  // nothing: the line cannot be used at all
    std::vector<std::string> problems;
};
// Reads one genre line (or row info). Lines are outside input: a line without a readable tempo or
// shift is rejected; a group with an unknown type (type heads) or without notes is dropped; a
// note that does not read, has a step outside 0 to 15 or a field count other than 5, 8 or 11 is
// dropped; a group is cut after its first 16 notes and a line after its first 16 groups (what is
// cut is not read). Each of these is named in `problems`.
GenreLineRead ReadGenreLine(std::string_view text, GroupHead head = GroupHead::Type);

// The sample key's two pieces; false when the key has no "$".
bool SplitKey(std::string_view key, std::string& clipName, std::string& typeName);

}  // namespace pattern_text
