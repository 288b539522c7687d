// The genre seed texts: every line in the exact genre-line grammar (tempo, shift, then groups
// of a sample type and its eleven-field notes), written as each genre is played, and rich enough
// for every kind of row the generator asks for.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/NumberText.h"
#include "resources/BuiltinContent.h"
#include "sequencer/Kovra.h"
#include "sequencer/PatternText.h"
#include "tests/content/ContentFiles.h"

using namespace contenttest;
namespace fs = std::filesystem;

namespace {

// An empty text gives one empty part, and neighbouring or trailing separators give empty parts, so
// the result has one part more than there are separators. Callers rely on this when they take part
// 0 without checking the size.
std::vector<std::string> Split(std::string_view text, char at) {
    std::vector<std::string> parts{""};
    for (char c : text) {
        if (c == at) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// The shift is compared as text, not as a number, so "0.50" is refused although "0.5" is allowed.
const std::set<std::string> kShifts{"0", "0.25", "0.3333333", "0.5", "0.6666667", "0.75"};

// Semitones of a pitch-slider value in a scale, as the sequencer snaps them.
double ScaleSemitones(int scale, double slider) {
    // The position in this table is the scale number. Row 0 is empty because scale 0 returns
    // before the lookup, and a scale above 7 would read past the end.
    static const std::vector<std::vector<int>> kScales{
        {}, {0, 2, 4, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 8, 10}, {0, 2, 3, 5, 7, 8, 11},
        {0, 2, 4, 7, 9}, {0, 3, 5, 7, 10}, {0, 3, 5, 6, 7, 10}, {0, 2, 4, 6, 8, 10}};
    if (scale == 0) return slider;
    const std::vector<int>& tones = kScales[static_cast<size_t>(scale)];
    int d = static_cast<int>(slider), k = static_cast<int>(tones.size());
    // More than two octaves of scale degrees from the root, the value counts as plain semitones.
    // With the five tones of scale 4, a slider at 10 still gives 24 semitones as degree 10, while
    // 11 gives 11.
    if (d < -2 * k || d > 2 * k) return d;
    // Rounding down, not towards zero, keeps the tone index from 0 to k - 1 for negative degrees.
    // In scale 2 a slider at -1 gives octave -1 and tone 6, so -12 + 10 = -2 semitones; plain
    // integer division would give octave 0 and index -1.
    int q = static_cast<int>(std::floor(static_cast<double>(d) / k));
    return 12 * q + tones[static_cast<size_t>(d - k * q)];
}

// The playback rate a note's tuning, scale and pitch-slider value give.
double RateOf(const pattern_text::NoteEntry& n) {
    // Tuning 2 uses the slider with its fraction and ignores the scale. The other tunings drop the
    // fraction first, so 2.700 counts as 2 there.
    if (n.tuning == 2) return std::pow(1.05946, n.pitchSli);
    double s = ScaleSemitones(n.scale, std::trunc(n.pitchSli));
    if (n.tuning == 0) return std::pow(1.05946, s);
    static const double kJust[13] = {1, 1.0417, 1.125, 1.2, 1.25, 1.3333, 1.4063, 1.5, 1.6, 1.6667, 1.8, 1.875, 2};
    double factor = 1;
    // The semitones are moved into the range of the ratio table and the octave goes into the
    // factor. For -2 the factor is 0.5 and the index 10, so the rate is 0.5 * 1.8 = 0.9. At the
    // top, 24 becomes factor 2 and index 12, so the rate is 4; this is why the table has a
    // thirteenth entry.
    if (s > 11) factor = 2, s -= 12;
    else if (s > -1) factor = 1;
    else if (s > -13) factor = 0.5, s += 12;
    else factor = 0.25, s += 24;
    return s == std::trunc(s) && s >= 0 && s <= 12 ? factor * kJust[static_cast<int>(s)] : factor;
}

// A seed line as the app reads it (the sequencer's genre-line reader), held to the seeds' own
// stricter rules: only the six row delays, no user samples, full eleven-field notes within the
// controls' ranges, in step order and one per cell, pitches that their tuning gives, and every
// number written exactly as training writes it (the line reads back to itself).
std::optional<pattern_text::GenreLine> ParseGenreLine(const std::string& text, std::string& error) {
    // On failure the result is empty and error holds the first rule broken; on success error keeps
    // whatever the caller had in it. A single problem reported by the reader is enough to refuse
    // the line, even if it could still make a line out of the rest.
    pattern_text::GenreLineRead read = pattern_text::ReadGenreLine(text);
    if (!read.line || !read.problems.empty()) {
        error = "the reader finds: " + (read.problems.empty() ? std::string("nothing usable") : read.problems.front());
        return std::nullopt;
    }
    const pattern_text::GenreLine& line = *read.line;
    std::vector<std::string> parts = Split(text, '#');
    if (!kShifts.count(parts[1])) {
        error = "the shift is one of the six row delays: " + parts[1];
        return std::nullopt;
    }
    // The set of cells spans all groups, while the last step starts again with each group. A Kick
    // on step 8 followed by a Snare on step 4 is therefore fine, but a Kick and a Snare both on
    // step 0 are not.
    std::set<int> cells;
    for (const pattern_text::Group& g : line.row.groups) {
        if (g.key == "User") {
            error = "a group is a sample type other than User: " + g.key;
            return std::nullopt;
        }
        int last = -1;
        for (const pattern_text::NoteEntry& n : g.entries) {
            if (n.fields != 11) {
                error = "a note has 11 fields, not " + std::to_string(n.fields);
                return std::nullopt;
            }
            if (n.roll > 8 || std::abs(n.pitchSli) > 24) {
                error = "a field is out of its control's range";
                return std::nullopt;
            }
            // The rate is written with three decimals, so it may be off by half of the last digit,
            // plus a little for floating-point error. Three semitones give 1.05946^3 = 1.1892,
            // which the text holds as 1.189.
            if (std::abs(n.rate - RateOf(n)) > 0.0005 + 1e-6) {
                error = "the pitch is not what tuning, scale and pitch slider give";
                return std::nullopt;
            }
            if (n.step <= last || !cells.insert(n.step).second) {
                error = "notes run in step order, one per cell: " + g.key;
                return std::nullopt;
            }
            last = n.step;
        }
    }
    // Rebuilding the line from the parsed values and comparing texts catches spellings that parse
    // to the right number, such as a tempo of "120.0" that comes back as "120". It runs last so
    // that a line breaking a more specific rule gets that rule's message.
    if (engine::FormatFixed(line.tempo, 0) + "#" + pattern_text::WriteGenreRow(line.row) != text) {
        error = "a field is not in its number format (the line does not read back to itself)";
        return std::nullopt;
    }
    return line;
}

// Parts 0 and 1 are the tempo and the shift, so the groups start at part 2, and a group's type
// ends at its first comma. A line such as "120#0" has no groups and gives an empty list.
std::vector<std::string> TypesOf(const std::string& line) {
    std::vector<std::string> parts = Split(line, '#'), types;
    for (size_t i = 2; i < parts.size(); ++i) types.push_back(Split(parts[i], ',')[0]);
    return types;
}

// The generator's type filter: 0 takes every line, 1 only lines without synths or tones,
// 2 only lines made of synths and tones.
bool Passes(const std::string& line, int filter) {
    // One group is enough to refuse a line, so a line with both a Kick and a Synth passes filter 0
    // only.
    for (const std::string& t : TypesOf(line)) {
        bool melodic = t == "Synth" || t == "Tone";
        if (filter == 1 && melodic) return false;
        if (filter == 2 && !melodic) return false;
    }
    return true;
}

fs::path GenreFile(std::string_view genre) { return Resources() / "Genres" / (std::string(genre) + ".txt"); }

std::vector<std::string> LinesOf(std::string_view genre) {
    std::vector<std::string> lines;
    std::istringstream in(ReadBytes(GenreFile(genre)));
    // The line feed that ends the last line adds no empty line here, but an empty line inside the
    // text would be kept.
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace

TEST(GenreLineGrammar, AcceptsWellFormedLinesAndNamesWhatIsWrongWithOthers) {
    const std::string good = "120#0#Kick,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000_8:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000";
    std::string error;
    ASSERT_TRUE(ParseGenreLine(good, error)) << error;
    struct Case {
        const char* line;
        const char* why;
    };
    // Each reason is a piece of the expected message. "tempo", "unknown", "0 to 15" and "length"
    // occur only in the sequencer reader's own wording, so rewording its problems means changing
    // this table too.
    const Case bad[] = {
        {"120.0#0#Kick,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000", "number format"},
        {"fast#0#Kick,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000", "tempo"},
        {"120#0.2#Kick,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000", "shift"},
        {"120#0#User,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000", "group"},
        {"120#0#kick1$Kick,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000", "unknown"},
        {"120#0#Kick,0:0.000:0.0:1.0:1.000", "11 fields"},
        {"120#0#Kick,0:0.00:0.0:1.0:1.000:1:1.0:25:0:0:0.000", "number format"},
        {"120#0#Kick,0:0.000:0.0:1.00:1.000:1:1.0:25:0:0:0.000", "number format"},
        {"120#0#Kick,0:0.000:-0.0:1.0:1.000:1:1.0:25:0:0:0.000", "number format"},
        {"120#0#Kick,16:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000", "0 to 15"},
        {"120#0#Kick,0:0.000:0.0:1.0:1.000:1:1.5:25:0:0:0.000", "number format"},
        {"120#0#Kick,0:0.000:0.0:1.0:1.000:1:1.0:30:0:0:0.000", "length"},
        {"120#0#Synth,0:0.000:0.0:1.0:1.000:1:1.0:25:0:2:2.000", "pitch"},
        {"120#0#Kick,8:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000_0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000", "step order"},
        {"120#0#Kick,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000#Snare,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000", "one per cell"},
    };
    for (const Case& c : bad) {
        // Without this, a message left from the line before could match the reason looked for.
        error.clear();
        EXPECT_FALSE(ParseGenreLine(c.line, error)) << c.line;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.line << ": " << error;
    }
    // Minor, degree 2 is a minor third: three semitones up.
    EXPECT_TRUE(ParseGenreLine("120#0#Synth,0:0.000:0.0:1.0:1.189:1:1.0:25:0:2:2.000", error)) << error;
}

TEST(GenreTexts, OneTextPerGenreNamedExactlyAsTheChooserShowsIt) {
    std::set<std::string> files, expected;
    for (const auto& e : fs::directory_iterator(Resources() / "Genres")) files.insert(e.path().filename().string());
    for (std::string_view g : content::kGenres) expected.insert(std::string(g) + ".txt");
    // Comparing whole sets fails both for a genre without a text and for a stray file in the
    // folder.
    EXPECT_EQ(files, expected);
    // The build copies the committed texts unchanged.
    for (std::string_view g : content::kGenres)
        EXPECT_EQ(ReadBytes(GenreFile(g)), ReadBytes(fs::path(QS_TEST_SOURCE_DIR) / ".." / "resources" / "Genres" /
                                                      (std::string(g) + ".txt")))
            << g;
}

TEST(GenreTexts, AreUtf8WithLineFeedsAndNoByteOrderMark) {
    for (std::string_view g : content::kGenres) {
        std::string text = ReadBytes(GenreFile(g));
        SCOPED_TRACE(std::string(g));
        // This has to stop the test, because taking the last character of an empty string below is
        // undefined.
        ASSERT_FALSE(text.empty());
        EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF"));
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_EQ(text.back(), '\n');
        EXPECT_EQ(text.find("\n\n"), std::string::npos) << "no empty lines";
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c == '\n' || (c >= 32 && c < 127); }))
            << "plain text, so valid UTF-8";
    }
}

TEST(GenreTexts, EveryLineParsesAndEachGenreHasMoreThanEnoughLines) {
    for (std::string_view g : content::kGenres) {
        std::vector<std::string> lines = LinesOf(g);
        EXPECT_GE(lines.size(), 24u) << g << ": generation needs 6, and variety more";
        std::set<std::string> withoutTempo;
        for (const std::string& l : lines) {
            std::string error;
            EXPECT_TRUE(ParseGenreLine(l, error)) << g << ": " << error << "\n  in " << l;
            // Training skips a row whose line without tempo is already there; seeds never repeat.
            EXPECT_TRUE(withoutTempo.insert(l.substr(l.find('#'))).second) << g << " repeats " << l;
        }
    }
}

TEST(GenreTexts, TemposLieInEachGenresPlayingRange) {
    const std::map<std::string_view, std::pair<int, int>> kRange{
        {"House-Techno", {118, 132}}, {"HipHop", {80, 100}},      {"Trap", {130, 150}},
        {"Drum & Bass", {165, 178}},  {"IDM", {90, 170}},         {"Juke-Footwork", {155, 165}},
        {"Downtempo", {75, 105}},     {"Dub-Dubstep", {70, 145}}, {"Garage", {128, 138}},
        {"Moombahton", {106, 114}},   {"Trance", {134, 142}},     {"Hardcore", {160, 200}},
        {"Other-None", {60, 180}},
    };
    for (std::string_view g : content::kGenres) {
        // A genre without an entry in the table makes this lookup throw, so a new genre needs its
        // tempo range added above. Both ends of a range are allowed.
        auto [lo, hi] = kRange.at(g);
        for (const std::string& l : LinesOf(g)) {
            std::string error;
            auto line = ParseGenreLine(l, error);
            ASSERT_TRUE(line) << error;
            EXPECT_GE(line->tempo, lo) << g << ": " << l;
            EXPECT_LE(line->tempo, hi) << g << ": " << l;
        }
    }
}

TEST(GenreTexts, EveryGenreUsesEveryTypeOfSample) {
    for (std::string_view g : content::kGenres) {
        std::set<std::string> used;
        for (const std::string& l : LinesOf(g))
            for (const std::string& t : TypesOf(l)) used.insert(t);
        // The last entry of the type list is left out. Writing the bound as t + 1 also avoids the
        // wrap-around that size() - 1 would have on an empty list.
        for (size_t t = 0; t + 1 < content::kSampleTypes.size(); ++t)
            EXPECT_TRUE(used.count(std::string(content::kSampleTypes[t]))) << g << " has no " << content::kSampleTypes[t];
    }
}

TEST(GenreTexts, SixRowsThatDoNotRepeatEachOtherExistForEveryTypeFilter) {
    // Generation fills six rows, each with a line that passes the type filter (any line, drums
    // only, or synths and tones only) and is not similar to the rows above it.
    for (std::string_view g : content::kGenres) {
        for (int filter : {0, 1, 2}) {
            // Lines are taken greedily in file order: a line joins if it is similar to none of
            // those already taken. Reaching six proves that six such rows exist; falling short
            // proves only that this order did not find them, so moving lines within a text can
            // change the result.
            std::vector<std::string> rows;
            for (const std::string& l : LinesOf(g)) {
                if (!Passes(l, filter)) continue;
                if (std::none_of(rows.begin(), rows.end(), [&](const std::string& r) { return Kovra::Rows2Similar(l, r); })) rows.push_back(l);
            }
            EXPECT_GE(rows.size(), 6u) << g << " with type filter " << filter;
        }
    }
}

TEST(GenreLineGrammar, SimilarityFollowsTheGeneratorsRule) {
    const std::string kick0 = "120#0#Kick,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000";
    const std::string kick0Slow = "90#0#Kick,0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000";
    const std::string hat0 = "120#0#Hat,1:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000";
    const std::string kickHatQuarter = "120#0.25#Kick,2:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000#Hat,3:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000";
    const std::string kickHat0 = "120#0#Kick,4:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000#Hat,5:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000";
    // Together these cases pin the rule down: two shared types make rows similar even when their
    // shifts differ, while one shared type does so only with the same shift. The steps differ
    // within the two-type pair, so similar rows need not have their notes in the same places.
    EXPECT_TRUE(Kovra::Rows2Similar(kick0Slow, kick0)) << "tempo is never compared";
    EXPECT_FALSE(Kovra::Rows2Similar(hat0, kick0)) << "same shift, no shared type";
    EXPECT_TRUE(Kovra::Rows2Similar(kickHat0, kickHatQuarter)) << "two shared types";
    EXPECT_FALSE(Kovra::Rows2Similar(kick0, kickHatQuarter)) << "one shared type, other shift";
    EXPECT_TRUE(Passes(hat0, 1));
    EXPECT_FALSE(Passes(hat0, 2));
    EXPECT_TRUE(Passes("120#0", 2)) << "a line without groups passes every filter";
}
