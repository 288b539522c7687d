#include "sequencer/PatternText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/NumberText.h"
#include "resources/BuiltinContent.h"

namespace pattern_text {
namespace {

using engine::FormatFixed;
using engine::FormatGeneral;

// The pieces of a text between separators, one at a time and without copies, so that a reader
// can stop early and pay only for what it looked at.
class Pieces {
public:
    Pieces(std::string_view text, char separator) : rest_(text), separator_(separator) {}
    bool Next(std::string_view& piece) {
        if (done_) return false;
        const size_t at = rest_.find(separator_);
        if (at == std::string_view::npos) {
            piece = rest_;
            done_ = true;
        } else {
            piece = rest_.substr(0, at);
            rest_.remove_prefix(at + 1);
        }
        return true;
    }
    bool Done() const { return done_; }

private:
    std::string_view rest_;
    char separator_;
    bool done_ = false;
};

std::string Quote(std::string_view s) {
    constexpr size_t kMax = 40;
    std::string t(s.substr(0, kMax));
    if (s.size() > kMax) t += "...";
    return "\"" + t + "\"";
}

float SnapRollSpeed(double v) {
    // The three speeds the controls offer; anything else goes to the nearest of them.
    const float speeds[] = {0.5f, 1.0f, 2.0f};
    float best = 1.0f;
    double bestDist = 1e300;
    for (float s : speeds) {
        double d = std::fabs(v - s);
        if (d < bestDist) {
            bestDist = d;
            best = s;
        }
    }
    return best;
}

// A number that a float holds; anything larger would be converted with undefined behaviour.
constexpr double kMaxLineTempo = 100000;

bool FitsFloat(double v) { return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max(); }

// Holds a value to a note control's range; a value outside it is noted among the problems, since
// the control could never have made it (a nudge of a million seconds never sounds).
float HoldTo(double v, float lo, float hi, const char* what, std::vector<std::string>& problems) {
    if (v >= lo && v <= hi) return static_cast<float>(v);
    const float held = v < lo ? lo : hi;
    problems.push_back(std::string(what) + " " + engine::FormatGeneral(v) + " is outside " + engine::FormatGeneral(lo) +
                       " to " + engine::FormatGeneral(hi) + "; set to " + engine::FormatGeneral(held));
    return held;
}

// Reads one note entry; returns false with a reason for a field that is not a number or a step
// outside the grid. Values held to their controls' ranges are noted in `problems`.
bool ReadEntry(std::string_view text, NoteEntry& e, std::string& why, std::vector<std::string>& problems) {
    const size_t total = static_cast<size_t>(std::count(text.begin(), text.end(), ':')) + 1;
    if (total < 5) {
        why = "note " + Quote(text) + " has " + std::to_string(total) + " fields";
        return false;
    }
    // Every field must be a number; only the first 11 carry values.
    double v[11] = {};
    size_t count = 0;
    Pieces fields(text, ':');
    for (std::string_view field; fields.Next(field); ++count) {
        auto n = engine::ParseDecimal(field);
        if (!n) {
            why = "note " + Quote(text) + ": field " + std::to_string(count) + " is not a number";
            return false;
        }
        if (!FitsFloat(*n)) {
            why = "note " + Quote(text) + ": field " + std::to_string(count) + " is out of range";
            return false;
        }
        if (count < 11) v[count] = *n;
    }
    if (v[0] != std::floor(v[0]) || v[0] < 0 || v[0] > 15) {
        why = "note " + Quote(text) + ": step " + Quote(text.substr(0, text.find(':'))) + " is not 0 to 15";
        return false;
    }
    e = NoteEntry{};
    // Any count other than 5, 8 or 11 only paints a cell; a huge one stays huge as an int.
    e.fields = static_cast<int>(std::min<size_t>(count, 1000000));
    e.step = static_cast<int>(v[0]);
    e.nudge = HoldTo(v[1], kNudgeMin, kNudgeMax, "nudge", problems);
    e.pan = static_cast<float>(std::clamp(v[2], -1.0, 1.0));
    e.level = static_cast<float>(std::clamp(v[3], 0.0, 1.0));
    // A rate of zero or below would stop or reverse playback; keep it audible.
    e.rate = static_cast<float>(std::clamp(v[4], 0.001, 1000.0));
    if (e.fields >= 8) {
        e.roll = static_cast<float>(std::clamp(v[5], 1.0, 1000.0));
        e.rollSpeed = SnapRollSpeed(v[6]);
        e.length = HoldTo(v[7], kLengthMin, kLengthMax, "length", problems);
    }
    if (e.fields >= 11) {
        e.tuning = static_cast<int>(std::clamp(std::trunc(v[8]), 0.0, 2.0));
        e.scale = static_cast<int>(std::clamp(std::trunc(v[9]), 0.0, 7.0));
        e.pitchSli = static_cast<float>(std::clamp(v[10], -1000.0, 1000.0));
    }
    return true;
}

// How the groups of a text are read. Pattern strings are written by the app, so a group that
// does not read (a note field that is no number, a key without "$", a group without notes) means
// the text is damaged: the whole text is refused rather than opened without those notes. Genre
// lines (hand-editable seeds) drop only the bad note or group, know their heads by type, and stop
// at what a row can hold.
struct GroupRules {
    bool genre = false;
    GroupHead head = GroupHead::Sample;
};

bool KnownType(std::string_view type) {
    return std::find(content::kSampleTypes.begin(), content::kSampleTypes.end(), type) != content::kSampleTypes.end();
}

// Reads the groups of a row text (the pieces after the shift). False: a pattern-string group
// that does not read, so the whole text is refused.
bool ReadGroups(Pieces& parts, Row& row, std::vector<std::string>& problems, GroupRules rules) {
    size_t looked = 0;
    for (std::string_view part; parts.Next(part);) {
        if (rules.genre && looked++ == kMaxLineGroups) {
            problems.push_back("the line has more than " + std::to_string(kMaxLineGroups) +
                               " sample groups; the rest are skipped");
            break;
        }
        size_t comma = part.find(',');
        if (comma == std::string_view::npos) {
            problems.push_back("sample group " + Quote(part) + " has no notes" + (rules.genre ? "; skipped" : ""));
            if (!rules.genre) return false;
            continue;
        }
        Group group;
        group.key = std::string(part.substr(0, comma));
        if (rules.head == GroupHead::Type) {
            if (!KnownType(group.key)) {
                problems.push_back("sample type " + Quote(group.key) + " is unknown; group skipped");
                continue;
            }
        } else {
            std::string clip, type;
            if (!SplitKey(group.key, clip, type)) {
                problems.push_back("sample key " + Quote(group.key) + " has no \"$\"" + (rules.genre ? "; group skipped" : ""));
                if (!rules.genre) return false;
                continue;
            }
        }
        Pieces entries(part.substr(comma + 1), '_');
        size_t read = 0;
        for (std::string_view entryText; entries.Next(entryText);) {
            if (rules.genre && read++ == kMaxGroupEntries) {
                problems.push_back("sample group " + Quote(group.key) + " has more than 16 notes; the rest are skipped");
                break;
            }
            NoteEntry e;
            std::string why;
            if (!ReadEntry(entryText, e, why, problems)) {
                if (rules.genre) {
                    problems.push_back(why + "; skipped");
                    continue;
                }
                problems.push_back(why);
                return false;
            }
            if (rules.genre && !e.MakesNote()) {
                problems.push_back("note " + Quote(entryText) + " has " + std::to_string(e.fields) + " fields; skipped");
                continue;
            }
            group.entries.push_back(e);
        }
        if (rules.genre && group.entries.empty()) {
            problems.push_back("sample group " + Quote(group.key) + " has no readable note; skipped");
            continue;
        }
        row.groups.push_back(std::move(group));
    }
    return true;
}

// The shift part of a row text; nothing (with the reason) when it does not read.
std::optional<float> ReadShift(std::string_view text, std::vector<std::string>& problems) {
    auto shift = engine::ParseDecimal(text);
    if (!shift || !FitsFloat(*shift)) {
        problems.push_back("row shift " + Quote(text) + (shift ? " is out of range" : " is not a number"));
        return std::nullopt;
    }
    return HoldTo(*shift, kShiftMin, kShiftMax, "row shift", problems);
}

std::string WriteEntryWith(const NoteEntry& e, int panLevelDecimals) {
    std::string s = std::to_string(e.step);
    s += ":" + FormatFixed(e.nudge, 3);
    s += ":" + FormatFixed(e.pan, panLevelDecimals);
    s += ":" + FormatFixed(e.level, panLevelDecimals);
    s += ":" + FormatFixed(e.rate, 3);
    s += ":" + FormatFixed(e.roll, 0);
    s += ":" + FormatFixed(e.rollSpeed, 1);
    s += ":" + FormatFixed(e.length, 0);
    s += ":" + std::to_string(e.tuning);
    s += ":" + std::to_string(e.scale);
    s += ":" + FormatFixed(e.pitchSli, 3);
    return s;
}

std::string WriteRowWith(const Row& row, std::string (*entry)(const NoteEntry&)) {
    std::string s = FormatGeneral(row.shift);
    for (const Group& g : row.groups) {
        s += "#" + g.key + ",";
        for (size_t k = 0; k < g.entries.size(); ++k) {
            if (k) s += "_";
            s += entry(g.entries[k]);
        }
    }
    return s;
}

}  // namespace

bool SplitKey(std::string_view key, std::string& clipName, std::string& typeName) {
    size_t d = key.find('$');
    if (d == std::string_view::npos) return false;
    clipName = std::string(key.substr(0, d));
    std::string_view rest = key.substr(d + 1);
    typeName = std::string(rest.substr(0, rest.find('$')));
    return true;
}

std::string WriteEntry(const NoteEntry& e) { return WriteEntryWith(e, 3); }
std::string WriteGenreEntry(const NoteEntry& e) { return WriteEntryWith(e, 1); }
std::string WriteRow(const Row& row) { return WriteRowWith(row, WriteEntry); }
std::string WriteGenreRow(const Row& row) { return WriteRowWith(row, WriteGenreEntry); }

std::string WritePattern(const std::vector<Row>& rows, float tempo) {
    std::string s;
    for (const Row& r : rows) s += WriteRow(r) + "]";
    s += FormatFixed(tempo, 0);
    return s;
}

float WholeTempo(float tempo) {
    return static_cast<float>(engine::ParseDecimal(FormatFixed(tempo, 0)).value_or(tempo));
}

RowRead ReadRow(std::string_view rowText) {
    RowRead out;
    Pieces parts(rowText, '#');
    std::string_view shiftText;
    parts.Next(shiftText);
    auto shift = ReadShift(shiftText, out.problems);
    if (!shift) return out;
    Row row;
    row.shift = *shift;
    if (!ReadGroups(parts, row, out.problems, {})) return out;
    out.row = std::move(row);
    return out;
}

GenreLineRead ReadGenreLine(std::string_view text, GroupHead head) {
    GenreLineRead out;
    if (text.empty()) {
        out.problems.push_back("empty line");
        return out;
    }
    Pieces parts(text, '#');
    std::string_view tempoText, shiftText;
    parts.Next(tempoText);
    if (!parts.Next(shiftText)) {
        out.problems.push_back("line " + Quote(text) + " has no row shift");
        return out;
    }
    auto tempo = engine::ParseDecimal(tempoText);
    // Held as a float: a tempo so small that it is zero there is no tempo. Nor is one far
    // beyond any sequencer's: past a few million a float cannot hold the seven digits a line
    // is written with, so the line would not read back as it was written.
    if (!tempo || !FitsFloat(*tempo) || !(static_cast<float>(*tempo) > 0) || *tempo > kMaxLineTempo) {
        out.problems.push_back("tempo " + Quote(tempoText) + " is not a tempo");
        return out;
    }
    auto shift = ReadShift(shiftText, out.problems);
    if (!shift) return out;
    GenreLine line;
    line.tempo = static_cast<float>(*tempo);
    line.row.shift = *shift;
    ReadGroups(parts, line.row, out.problems, {true, head});
    out.line = std::move(line);
    return out;
}

PatternRead ReadPattern(std::string_view text, int rowCount) {
    PatternRead out;
    auto parts = engine::SplitText(text, ']');
    if (static_cast<int>(parts.size()) != rowCount + 1) {
        out.problems.push_back("pattern text has " + std::to_string(parts.size() - 1) + " rows, expected " +
                               std::to_string(rowCount));
        return out;
    }
    Pattern p;
    for (int i = 0; i < rowCount; ++i) {
        RowRead r = ReadRow(parts[static_cast<size_t>(i)]);
        for (auto& why : r.problems) out.problems.push_back("row " + std::to_string(i) + ": " + why);
        if (!r.row) return out;  // a row that does not read breaks the frame
        p.rows.push_back(std::move(*r.row));
    }
    if (auto t = engine::ParseDecimal(parts.back()); t && FitsFloat(*t)) {
        p.tempo = static_cast<float>(*t);
    } else if (t) {
        out.problems.push_back("tempo " + Quote(parts.back()) + " is out of range; the tempo is left alone");
    } else {
        out.problems.push_back("tempo " + Quote(parts.back()) + " is not a number; the tempo is left alone");
    }
    out.pattern = std::move(p);
    return out;
}

}  // namespace pattern_text
