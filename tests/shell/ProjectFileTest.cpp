// The project file's frame on its own: line ends, the header counts, and the names a user may
// type for a project.
#include <gtest/gtest.h>

#include "engine/platform/FileOps.h"
#include "shell/ProjectFile.h"

using project_file::SplitLines;

TEST(ProjectFile, EveryKindOfLineEndEndsALineAndAFinalBreakAddsNone) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\rb", {"a", "", "b"}},  // CRLF then a lone CR: an empty line between
        {"a\n\nb\n", {"a", "", "b"}},
        {"\n", {""}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(ProjectFile, TheWriterEndsEveryLineWithALineFeedAndTheTempoInItsShortestForm) {
    EXPECT_EQ(project_file::Write({"KV-1", "p"}, {"FX-1", "f"}, 120), "KV-1\np\nFX-1\nf\n120\n");
    EXPECT_EQ(project_file::Write({"KV-1", "p"}, {"FX-0"}, 97.5f), "KV-1\np\nFX-0\n97.5\n");
}

TEST(ProjectFile, HeaderCountsAreReadBetweenTheFirstDashAndTheNext) {
    struct Case {
        std::string text;
        bool opens;
    };
    const Case cases[] = {
        {"KV-1\np\nFX-1\nf\n120\n", true},
        {"XY-1\np\nAB-1\nf\n120\n", true},       // the letters are not read
        {"KV- +1 \np\nFX-1-x\nf\n120\n", true},  // blanks, a sign, a second dash
        {"KV1\np\nFX-1\nf\n120\n", false},       // no dash
        {"KV-\np\nFX-1\nf\n120\n", false},
        {"KV-0\nFX-0\n120\n", false},            // no pattern
        {"KV-1\np\nFX-2\nf\n120\n", false},      // one line short of the channel count
        {"KV-1\np\nFX-0\nf\n120\n", false},      // one line too many
    };
    for (const Case& c : cases) EXPECT_EQ(project_file::Read(c.text).project.has_value(), c.opens) << c.text;
}

TEST(ProjectFile, TheLastLineMustBeATempoAboveZero) {
    struct Case {
        std::string tempo;
        bool opens;
    };
    const Case cases[] = {
        {"97.5", true},
        {" 120 ", true},
        {"1000000", true},
        {"1000001", false},
        {"0", false},
        {"-120", false},
        {"abc", false},
        // Above zero as written but zero as a float: written back it would read "0".
        {"0." + std::string(60, '0') + "208", false},
    };
    for (const Case& c : cases) {
        const auto read = project_file::Read("KV-1\np\nFX-0\n" + c.tempo + "\n");
        EXPECT_EQ(read.project.has_value(), c.opens) << c.tempo;
        if (read.project) {
            EXPECT_GT(read.project->tempo, 0) << c.tempo;
        }
    }
}

TEST(ProjectName, ATypedNameBecomesOneFileNameComponentOrNothing) {
    struct Case {
        std::string typed;
        std::string name;  // empty: refused
    };
    const Case cases[] = {
        {"song", "song"},
        {"  my song  ", "my song"},
        {"Beat ü 2", "Beat ü 2"},
        {"", ""},
        {"   ", ""},
        {".", ""},
        {"..", ""},
        {".hidden", ""},
        {"../escape", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {std::string("a\0b", 3), ""},
        {"tab\there", ""},
        {"line\nbreak", ""},
        {"del\x7f", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::TypedFileName(c.typed), c.name) << testing::PrintToString(c.typed);

    // Long names are cut to the cap, never inside a character.
    EXPECT_EQ(engine::TypedFileName(std::string(150, 'x')), std::string(engine::kTypedNameMaxBytes, 'x'));
    const std::string umlauts = std::string(99, 'x') + "ü";  // the ü would straddle byte 100
    EXPECT_EQ(engine::TypedFileName(umlauts), std::string(99, 'x'));
}
