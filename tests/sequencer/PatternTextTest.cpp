// Pattern strings and row strings: exact texts, round trips and hostile input.
#include <gtest/gtest.h>

#include "sequencer/PatternText.h"

using namespace pattern_text;

namespace {

// Fields not passed here keep the defaults of NoteEntry. The kick1 notes in kExampleRow show them
// in writing: nudge and pan 0.000, roll 1, roll speed 1.0, length 25, then 0, 0 and 0.000.
NoteEntry Note(int step, float level = 1, float rate = 1) {
    NoteEntry e;
    e.step = step;
    e.level = level;
    e.rate = rate;
    return e;
}

// The row of the worked example: kick1 at steps 0 and 8, snare2 at step 4.
Row ExampleRow() {
    Row r;
    r.shift = 0.25f;
    NoteEntry k0 = Note(0), k8 = Note(8, 0.8f);
    // The rate has more digits than the text holds: 1.05946 is written as 1.059. A row can
    // therefore lose precision on its first save, which is why the round trips below compare
    // texts, not floats.
    NoteEntry s4 = Note(4, 1, 1.05946f);
    s4.pan = -0.5f;
    s4.roll = 2;
    s4.rollSpeed = 0.5f;
    s4.length = 4;
    s4.pitchSli = 1;
    r.groups = {{"kick1$Kick", {k0, k8}}, {"snare2$Snare", {s4}}};
    return r;
}

// The row's shift comes first, "#" opens each group, "," parts its name from its notes, "_" parts
// the notes and ":" their fields. The field order is step, nudge, pan, level, rate, roll,
// rollSpeed, length, tuning, scale, pitchSli; a reordering breaks saved texts.
const char* kExampleRow =
    "0.25#kick1$Kick,0:0.000:0.000:1.000:1.000:1:1.0:25:0:0:0.000_8:0.000:0.000:0.800:1.000:1:1.0:25:0:0:0.000"
    "#snare2$Snare,4:0.000:-0.500:1.000:1.059:2:0.5:4:0:0:1.000";

}  // namespace

TEST(PatternText, WritesTheWorkedExampleExactly) {
    EXPECT_EQ(WriteRow(ExampleRow()), kExampleRow);
    // Rows left at their defaults write as a bare "0". With six rows the text has seven pieces
    // between the "]" signs, and the last one is the tempo.
    std::vector<Row> rows(6);
    rows[0] = ExampleRow();
    EXPECT_EQ(WritePattern(rows, 120), std::string(kExampleRow) + "]0]0]0]0]0]120");
    EXPECT_EQ(WritePattern(std::vector<Row>(6), 120), "0]0]0]0]0]0]120");
}

TEST(PatternText, ShiftsUseTheGeneralFormat) {
    struct Case {
        float shift;
        const char* text;
    };
    // A shift keeps up to seven significant digits and drops trailing zeros, unlike the fixed
    // three decimals of most note fields. One third gives 0.3333333, while 0.5 stays 0.5.
    for (const Case& c : std::initializer_list<Case>{{0, "0"}, {0.25f, "0.25"}, {1.0f / 3, "0.3333333"},
                                                     {0.5f, "0.5"}, {2.0f / 3, "0.6666667"}, {0.75f, "0.75"}}) {
        Row r;
        r.shift = c.shift;
        EXPECT_EQ(WriteRow(r), c.text);
    }
}

TEST(PatternText, WrittenTextsReadBackToTheSameText) {
    std::vector<std::string> texts = {
        "0]0]0]0]0]0]120",
        std::string(kExampleRow) + "]0]0]0]0]0]120",
        // shifted, rolled, tuned and long notes on several rows
        "0.3333333#a$Tone,2:0.010:0.250:0.500:1.335:3:2.0:25:1:4:5.000]0.75]0.5#b$User,15:-0.020:1.000:0.100:0.500:"
        "8:1.0:1:2:0:-2.500]0]0.6666667#c$Hat,0:0.000:0.000:1.000:1.000:1:1.0:25:0:0:0.000_1:0.000:0.000:1.000:"
        "1.000:1:1.0:25:0:0:0.000]0#d$Kick,7:0.000:0.000:1.000:2.000:1:1.0:24:0:0:12.000]87",
    };
    for (const auto& t : texts) {
        PatternRead r = ReadPattern(t, 6);
        ASSERT_TRUE(r.pattern) << t;
        // A clamped value is reported as a problem, so an empty list shows that the edge values in
        // these texts, such as step 15, roll 8 and length 25, lie within the ranges.
        EXPECT_TRUE(r.problems.empty()) << t;
        // The tempo can be absent from a pattern that was accepted, so it is checked before it is
        // dereferenced below.
        ASSERT_TRUE(r.pattern->tempo);
        EXPECT_EQ(WritePattern(r.pattern->rows, *r.pattern->tempo), t);
    }
    RowRead row = ReadRow(kExampleRow);
    ASSERT_TRUE(row.row);
    EXPECT_EQ(WriteRow(*row.row), kExampleRow);
}

TEST(PatternText, OlderEntriesTakeTheirDefaults) {
    RowRead r = ReadRow("0#k$Kick,3:0.000:0.000:0.500:1.000_4:0.000:0.000:1.000:1.000:2:2.0:6");
    ASSERT_TRUE(r.row);
    const auto& e = r.row->groups.at(0).entries;
    ASSERT_EQ(e.size(), 2u);
    // The entry remembers how many fields its text had. The first note stops after the rate, the
    // fifth field, so roll and length come from the defaults; the second stops after the length,
    // the eighth, so its tuning is the default 0.
    EXPECT_EQ(e[0].fields, 5);
    EXPECT_EQ(e[0].roll, 1);
    EXPECT_EQ(e[0].length, 25);
    EXPECT_TRUE(e[0].MakesNote());
    EXPECT_EQ(e[1].fields, 8);
    EXPECT_EQ(e[1].rollSpeed, 2);
    EXPECT_EQ(e[1].length, 6);
    EXPECT_EQ(e[1].tuning, 0);
    // Six fields only paints its cell.
    RowRead six = ReadRow("0#k$Kick,3:0.000:0.000:0.500:1.000:1");
    // The row is still accepted. Six fields make no note although five do, so MakesNote cannot be
    // a plain test for a minimum number of fields.
    ASSERT_TRUE(six.row);
    EXPECT_FALSE(six.row->groups.at(0).entries.at(0).MakesNote());
}

TEST(PatternText, MalformedTextsAreRejectedWhole) {
    // One valid group, reused below beside broken parts. Its substr(2) drops the leading "0#",
    // which lets the group follow a bad one in the same row.
    const std::string good = "0#k$Kick,0:0.000:0.000:1.000:1.000:1:1.0:25:0:0:0.000";
    struct Case {
        std::string text;
        bool accepted;
        size_t groupsInRow0;
        std::string problem;  // a part of the expected reason
    };
    // A group that does not read refuses the whole text: opened without its notes, the next
    // save would delete them (the valid notes beside the bad one among them).
    for (const Case& c : std::vector<Case>{
             {"", false, 0, "has 0 rows"},
             {"0]0]0]120", false, 0, "has 3 rows"},
             {good + "]0]0]0]0]0]0]120", false, 0, "has 7 rows"},
             {"x]0]0]0]0]0]120", false, 0, "row shift \"x\" is not a number"},
             {"nan]0]0]0]0]0]120", false, 0, "not a number"},
             {good + "]0]0]0]0]0]fast", true, 1, "tempo \"fast\" is not a number"},
             {"0#k$Kick,16:0:0:1:1:1:1:25:0:0:0]0]0]0]0]0]120", false, 0, "is not 0 to 15"},
             {"0#k$Kick,-1:0:0:1:1]0]0]0]0]0]120", false, 0, "is not 0 to 15"},
             {"0#k$Kick,2.5:0:0:1:1]0]0]0]0]0]120", false, 0, "is not 0 to 15"},
             {"0#k$Kick,1:0:0:1e9:1]0]0]0]0]0]120", false, 0, "field 3 is not a number"},
             {"0#k$Kick,1:0:0:inf:1]0]0]0]0]0]120", false, 0, "field 3 is not a number"},
             {"0#k$Kick,1:0:0]0]0]0]0]0]120", false, 0, "has 3 fields"},
             {"0#kKick,1:0:0:1:1]0]0]0]0]0]120", false, 0, "has no \"$\""},
             {"0#k$Kick]0]0]0]0]0]120", false, 0, "has no notes"},
             {"0#k$Kick,1:0:0:1:1:1:1:25:0:0:0_]0]0]0]0]0]120", false, 0, "has 1 fields"},
             {"0#bad$Kick,x#" + good.substr(2) + "]0]0]0]0]0]120", false, 0, "note \"x\" has 1 fields"},
             // Numbers beyond a float's range are refused, never converted.
             {"0#k$Kick,1:0:0:1:" + std::string(60, '9') + "]0]0]0]0]0]120", false, 0, "field 4 is out of range"},
             {std::string(60, '9') + "]0]0]0]0]0]120", false, 0, "row shift"},
             {good + "]0]0]0]0]0]" + std::string(60, '9'), true, 1, "tempo"},
             // Values no control could make are held to the controls' ranges, and the log says so.
             {"0#k$Kick,1:1000000:0:1:1]0]0]0]0]0]120", true, 1, "nudge 1000000 is outside -0.1 to 0.1; set to 0.1"},
             {"0#k$Kick,1:0:0:1:1:1:1:-5:0:0:0]0]0]0]0]0]120", true, 1, "length -5 is outside 1 to 25; set to 1"},
             {"0#k$Kick,1:0:0:1:1:1:1:999:0:0:0]0]0]0]0]0]120", true, 1, "length 999 is outside 1 to 25; set to 25"},
             {"1000000]0]0]0]0]0]120", true, 0, "row shift 1000000 is outside 0 to 1; set to 1"},
         }) {
        // The 6 is the number of rows the text must hold, with the tempo not counted: "0]0]0]120"
        // has 3 rows and is refused. An unreadable tempo alone does not refuse the pattern.
        PatternRead r = ReadPattern(c.text, 6);
        EXPECT_EQ(r.pattern.has_value(), c.accepted) << c.text;
        if (r.pattern) {
            // The group count is compared for accepted texts alone; in the refused cases its 0 is
            // a filler.
            EXPECT_EQ(r.pattern->rows.at(0).groups.size(), c.groupsInRow0) << c.text;
        }
        // The expected words may stand in any of the reported problems. An empty list leaves this
        // false, so accepted texts in the table must report something too.
        bool found = false;
        for (auto& p : r.problems) found |= p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.text << " -> " << (r.problems.empty() ? "no problem" : r.problems[0]);
    }
}

TEST(PatternText, ValuesAreClampedIntoTheirRanges) {
    // In field order, pan -3 becomes -1, level 7 becomes 1, roll 0 becomes 1, tuning 9 becomes 2
    // and scale -2 becomes 0.
    RowRead r = ReadRow("0#k$Kick,1:0.5:-3:7:0:0:0.7:25:9:-2:5");
    ASSERT_TRUE(r.row);
    const NoteEntry& e = r.row->groups.at(0).entries.at(0);
    EXPECT_EQ(e.pan, -1);
    EXPECT_EQ(e.level, 1);
    // A rate of 0 must be raised above zero; the exact lower limit is left open here.
    EXPECT_GT(e.rate, 0);
    EXPECT_EQ(e.roll, 1);
    // 0.7 lies between roll speeds that read back unchanged elsewhere, 0.5 and 1, yet it becomes
    // 0.5. The field is snapped to a permitted value, not just held between two ends.
    EXPECT_EQ(e.rollSpeed, 0.5f);
    EXPECT_EQ(e.tuning, 2);
    EXPECT_EQ(e.scale, 0);
}
