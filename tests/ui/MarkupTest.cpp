// Colour markup of texts: nesting, colours by name and number, and tags that are not markup.
#include <gtest/gtest.h>

#include "engine/render/Markup.h"

using namespace engine;

namespace {

// Checks how colour markup is split into runs of text with one colour each, and how it is stripped
// for plain display. A table of cases goes through ParseColorMarkup with kBase as the colour
// outside any tag, and the runs must match in number, order, text and colour. Tags that are
// malformed, unpaired or of an unknown colour have to survive as ordinary text, in stripping too.
constexpr Color kBase{0.1f, 0.2f, 0.3f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kTeal{0, 128 / 255.0f, 128 / 255.0f, 1};

struct MarkupCase {
    const char* what;
    const char* text;
    std::vector<TextRun> runs;
};
// GoogleTest finds this through the namespace of MarkupCase and prints the description instead of
// the raw bytes of the struct.
void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.what; }

}  // namespace

class MarkupTable : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupTable, Runs) {
    const MarkupCase& c = GetParam();
    EXPECT_EQ(ParseColorMarkup(c.text, kBase), c.runs) << c.what;
}

// Tests are named by position, case0, case1 and so on, since the descriptions contain spaces,
// which test names may not have. A case inserted in the middle therefore renames those after it.
// The last case also shows that neighbouring pieces of the same colour come out as one run, "ab".
INSTANTIATE_TEST_SUITE_P(
    Texts, MarkupTable,
    ::testing::Values(
        MarkupCase{"plain text keeps the base colour", "Help page", {{"Help page", kBase}}},
        MarkupCase{"empty text has no runs", "", {}},
        MarkupCase{"a search hit in red", "find <color=red>Ab</color>c here",
                   {{"find ", kBase}, {"Ab", kRed}, {"c here", kBase}}},
        MarkupCase{"colour by number", "<color=#0000FF>blue</color>", {{"blue", kBlue}}},
        MarkupCase{"colour by number with alpha", "<color=#ff000080>half</color>", {{"half", {1, 0, 0, 128 / 255.0f}}}},
        MarkupCase{"names ignore letter case", "<color=Teal>t</color>", {{"t", kTeal}}},
        MarkupCase{"nested tags return to the outer colour",
                   "a<color=red>b<color=blue>c</color>d</color>e",
                   {{"a", kBase}, {"b", kRed}, {"c", kBlue}, {"d", kRed}, {"e", kBase}}},
        MarkupCase{"an unknown colour is shown as text", "<color=sparkly>x</color>",
                   {{"<color=sparkly>x</color>", kBase}}},
        MarkupCase{"a bad number is shown as text", "<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase}}},
        MarkupCase{"an unclosed tag is shown as text", "<color=red>open", {{"<color=red>open", kBase}}},
        MarkupCase{"of two opening tags, the unclosed outer one is text",
                   "<color=red>a<color=blue>b</color>",
                   {{"<color=red>a", kBase}, {"b", kBlue}}},
        MarkupCase{"a closing tag without an opening one is text", "x</color>y", {{"x</color>y", kBase}}},
        MarkupCase{"a tag without its end is text", "<color=red", {{"<color=red", kBase}}},
        MarkupCase{"other angle brackets are text", "1 < 2 > 0 <b>", {{"1 < 2 > 0 <b>", kBase}}},
        MarkupCase{"an empty coloured piece adds no run", "a<color=red></color>b", {{"ab", kBase}}}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return "case" + std::to_string(info.index); });

TEST(Markup, StrippingLeavesWhatIsShown) {
    EXPECT_EQ(StripColorMarkup("find <color=red>Ab</color>c and <color=nope>x</color>"), "find Abc and <color=nope>x</color>");
}
