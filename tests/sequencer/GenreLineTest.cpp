// The genre line as the pattern-text reader and writer see it: the exact form training writes,
// and what a hand-edited line that breaks the grammar is read as.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/NumberText.h"
#include "sequencer/PatternText.h"

using pattern_text::GenreLineRead;
using pattern_text::GroupHead;
using pattern_text::ReadGenreLine;

namespace {

// A full note of eleven fields. The first five are step, nudge, pan, level and rate, each with the
// decimals the writer gives it, so the exact comparison below holds only while this spelling
// matches the writer's.
const std::string kNote0 = "0:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000";
const std::string kNote8 = "8:0.000:0.0:1.0:1.000:1:1.0:25:0:0:0.000";

// Joins the tempo to the written row, as a line in a genre file has them. The tempo is formatted
// without decimals, so only a whole tempo such as 120 comes back unchanged.
std::string Rewritten(const pattern_text::GenreLine& l) {
    return engine::FormatFixed(l.tempo, 0) + "#" + pattern_text::WriteGenreRow(l.row);
}

}  // namespace

TEST(GenreLine, AKickOnSteps0And8ReadsAndWritesBackExactly) {
    const std::string line = "120#0#Kick," + kNote0 + "_" + kNote8;
    GenreLineRead r = ReadGenreLine(line);
    ASSERT_TRUE(r.line);
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(r.line->tempo, 120);
    ASSERT_EQ(r.line->row.groups.size(), 1u);
    EXPECT_EQ(r.line->row.groups[0].key, "Kick");
    ASSERT_EQ(r.line->row.groups[0].entries.size(), 2u);
    EXPECT_EQ(r.line->row.groups[0].entries[1].step, 8);
    EXPECT_EQ(Rewritten(*r.line), line);
}

TEST(GenreLine, PanAndLevelCarryOneDecimalAndShiftsTheGeneralForm) {
    pattern_text::Row row;
    // The shift needs seven significant digits: with the three decimals of a nudge, a third would
    // be stored as 0.333 and no longer match a row shifted by 1/3. The note's own values are
    // rounded instead: nudge -0.0125 to -0.013, pan -0.26 to -0.3, level 0.84 to 0.8, rate 1.05946
    // to 1.059.
    row.shift = 1.0f / 3;
    pattern_text::NoteEntry e;
    e.step = 3;
    e.pan = -0.26f;
    e.level = 0.84f;
    e.rate = 1.05946f;
    e.nudge = -0.0125f;
    row.groups.push_back({"Hat", {e}});
    EXPECT_EQ(pattern_text::WriteGenreRow(row), "0.3333333#Hat,3:-0.013:-0.3:0.8:1.059:1:1.0:25:0:0:0.000");
    row.shift = 2.0f / 3;
    EXPECT_EQ(pattern_text::WriteGenreRow(row).substr(0, 9), "0.6666667");
}

TEST(GenreLine, MalformedLinesAreSkippedOrTrimmedWithAReason) {
    // Named by their number of fields: a note may stop after the rate (5) or after the length (8),
    // and both forms may stand beside full notes of 11 in one group.
    const std::string five = "4:0.000:0.0:0.5:1.000", eight = "6:0.000:0.0:0.5:1.000:2:0.5:4";
    std::string seventeen;
    // The steps wrap, so the 17th note is on step 0 again. It is a valid note in itself, and only
    // the limit of 16 can be the reason it is left out.
    for (int k = 0; k < 17; ++k) seventeen += (k ? "_" : "") + std::to_string(k % 16) + ":0.000:0.0:1.0:1.000";
    // A row has 16 steps: a group is read no further than its 16th note, a line no further than
    // its 16th group, whatever follows.
    std::string seventeenGroups = "120#0", brokenFirst = "120#0#Kick,";
    for (int k = 0; k < 17; ++k) seventeenGroups += "#Clap," + std::to_string(k % 16) + ":0.000:0.0:1.0:1.000";
    // Sixteen notes of one field come first, then five good ones. The limit counts notes read, not
    // notes kept, so the good ones are never reached and the group ends up with none.
    for (int k = 0; k < 20; ++k) brokenFirst += (k < 16 ? "x_" : kNote0 + "_");
    brokenFirst += kNote8;
    struct Case {
        const char* what;
        std::string line;
        bool usable;            // the line reads at all
        size_t groups;          // groups kept
        size_t notes;           // notes kept over all groups
        const char* problem;    // part of the first problem named ("" for none)
    };
    // Finite as a double but too large for a float. The tempo has to be checked after it is
    // narrowed, or this line would pass with an infinite tempo; the case with 60 zeros is the same
    // at the other end, positive as a double and zero as a float.
    const double huge = std::numeric_limits<double>::max();
    // A bad tempo or row shift makes the whole line unusable, while a bad group or note costs only
    // itself. A group left without notes is dropped too: in the "4 fields" case Tom loses its only
    // note and Kick alone remains, giving one group and one note.
    const Case cases[] = {
        {"empty line", "", false, 0, 0, "empty"},
        {"tempo only", "120", false, 0, 0, "no row shift"},
        {"no sample group", "96#0.25", true, 0, 0, ""},
        {"tempo not a number", "x#0#Kick," + kNote0, false, 0, 0, "tempo"},
        {"tempo zero", "0#0#Kick," + kNote0, false, 0, 0, "tempo"},
        {"tempo nan", "nan#0#Kick," + kNote0, false, 0, 0, "tempo"},
        {"tempo beyond a float", engine::FormatFixed(huge, 0) + "#0#Kick," + kNote0, false, 0, 0, "tempo"},
        {"tempo zero as a float", "0." + std::string(60, '0') + "1#0#Kick," + kNote0, false, 0, 0, "tempo"},
        {"tempo beyond any sequencer's", "10000000000000000000000000000#0#Kick," + kNote0, false, 0, 0, "tempo"},
        {"the largest tempo", "100000#0#Kick," + kNote0, true, 1, 1, ""},
        {"shift not a number", "120#half#Kick," + kNote0, false, 0, 0, "row shift"},
        {"unknown type", "120#0#Cowbell," + kNote0 + "#Kick," + kNote8, true, 1, 1, "unknown"},
        {"group without comma", "120#0#Kick", true, 0, 0, "no notes"},
        {"mixed 5, 8 and 11 fields", "120#0#Tom," + kNote0 + "_" + five + "_" + eight, true, 1, 3, ""},
        {"7 fields", "120#0#Tom,1:0.000:0.0:0.5:1.000:1:1.0", true, 0, 0, "7 fields"},
        {"4 fields", "120#0#Tom,1:0.000:0.0:0.5#Kick," + kNote0, true, 1, 1, "4 fields"},
        {"step 16", "120#0#Kick,16:0.000:0.0:1.0:1.000_" + kNote8, true, 1, 1, "0 to 15"},
        {"step -1", "120#0#Kick,-1:0.000:0.0:1.0:1.000", true, 0, 0, "0 to 15"},
        {"infinite level", "120#0#Kick,0:0.000:0.0:inf:1.000", true, 0, 0, "not a number"},
        {"level beyond a float", "120#0#Kick,0:0.000:0.0:1e99:1.000", true, 0, 0, "not a number"},
        {"17 notes", "120#0#Hat," + seventeen, true, 1, 16, "more than 16"},
        {"17 groups", seventeenGroups, true, 16, 16, "more than 16 sample groups"},
        {"16 broken notes first", brokenFirst, true, 0, 0, "has 1 fields"},
        {"empty note", "120#0#Kick," + kNote0 + "__" + kNote8, true, 1, 2, "fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GenreLineRead r = ReadGenreLine(c.line);
        ASSERT_EQ(r.line.has_value(), c.usable);
        // Reading the first problem in the message is fine here, as gtest evaluates it only when
        // the check fails, which means the list is not empty.
        if (std::string_view(c.problem).empty()) {
            EXPECT_TRUE(r.problems.empty()) << r.problems.front();
        } else {
            // Has to be fatal, because the next line takes the front of the list.
            ASSERT_FALSE(r.problems.empty());
            EXPECT_NE(r.problems.front().find(c.problem), std::string::npos) << r.problems.front();
        }
        // A refused line has no row whose groups and notes could be counted.
        if (!r.line) continue;
        EXPECT_EQ(r.line->row.groups.size(), c.groups);
        size_t notes = 0;
        for (const auto& g : r.line->row.groups) notes += g.entries.size();
        EXPECT_EQ(notes, c.notes);
    }
}

TEST(GenreLine, RowInfoNamingItsSamplesReadsItsKeys) {
    // With GroupHead::Sample a head is a sample name, a dollar sign and a type, and the whole head
    // is kept as the key. The second group has only a type, which is the form of a genre file, so
    // it is dropped here.
    GenreLineRead r = ReadGenreLine("120.5#0.5#kick1$Kick," + kNote0 + "#Kick," + kNote8, GroupHead::Sample);
    ASSERT_TRUE(r.line);
    EXPECT_FLOAT_EQ(r.line->tempo, 120.5f);
    ASSERT_EQ(r.line->row.groups.size(), 1u) << "a head without a sample name is dropped";
    EXPECT_EQ(r.line->row.groups[0].key, "kick1$Kick");
}
