// Reading a text file line by line: the same lines as the whole text split at its line ends,
// wherever the reader's chunks end, with long lines cut and their rest passed over.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/TextFile.h"
#include "tests/support/FileTestKit.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes small texts to disk, gathers what the line reader hands its callback and compares that
// with the expected lines and their cut flags. The cases place line ends and long lines around the
// end of a 64 KB chunk, and a second test gives the reader files it must refuse.
struct Line {
    std::string text;
    bool cut;
    bool operator==(const Line&) const = default;
};

std::vector<Line> LinesOf(const fs::path& file, size_t maxLine) {
    std::vector<Line> lines;
    EXPECT_TRUE(ForEachLineOfFile(file, maxLine, [&](std::string_view l, bool cut) { lines.push_back({std::string(l), cut}); }));
    return lines;
}

}  // namespace

TEST(TextFile, LinesEndAtEveryKindOfLineEndWhereverTheChunksEnd) {
    const fs::path dir = testkit::FreshFolder("text-file-tests", "lines");
    const size_t chunk = 64 * 1024;
    // 65535 bytes fill all but the last byte of a 65536-byte chunk. In pad + "\r\nx" the CR is
    // that last byte and the LF opens the next chunk, yet the two must count as one line end.
    const std::string pad(chunk - 1, 'p');  // puts the next byte at the end of the first chunk
    struct Case {
        const char* what;
        std::string text;
        size_t maxLine;
        std::vector<Line> lines;
    };
    // In "d\r\r\n" the first CR ends d and the CR LF after it ends an empty line. With a limit of
    // 3, "abcdef" is cut to "abc", while "abc" itself just fits and is not marked as cut.
    const Case cases[] = {
        {"empty", "", 100, {}},
        {"no final line end", "a\nb", 100, {{"a", false}, {"b", false}}},
        {"a final line end adds no line", "a\n", 100, {{"a", false}}},
        {"every ending", "a\r\nb\rc\n\nd\r\r\n", 100, {{"a", false}, {"b", false}, {"c", false}, {"", false}, {"d", false}, {"", false}}},
        {"a pair across two chunks", pad + "\r\nx", chunk, {{pad, false}, {"x", false}}},
        {"a lone CR at a chunk's end", pad + "\ry", chunk, {{pad, false}, {"y", false}}},
        {"a line across chunks", pad + "qq\nz", chunk + 5, {{pad + "qq", false}, {"z", false}}},
        {"long lines cut, the rest passed over", "abcdef\nab\nabc\r\nx", 3, {{"abc", true}, {"ab", false}, {"abc", false}, {"x", false}}},
        {"a line cut across chunks", pad + "tail\nend", 10, {{pad.substr(0, 10), true}, {"end", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Binary mode keeps the line ends as given, and the unnamed stream closes at the end of
        // the statement, before the file is read.
        std::ofstream(dir / "f.txt", std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(LinesOf(dir / "f.txt", c.maxLine), c.lines);
    }
}

TEST(TextFile, OnlyRegularFilesWithinTheLimitAreRead) {
    const fs::path dir = testkit::FreshFolder("text-file-tests", "refused");
    // Reading through this link would never come to an end, so the reader has to refuse it by its
    // kind.
    fs::create_symlink("/dev/zero", dir / "zeros");
    std::ofstream(dir / "big.txt").close();
    // One byte over the limit, set by size alone without writing the content.
    fs::resize_file(dir / "big.txt", kDefaultMaxReadBytes + 1);
    for (const auto& [name, why] : {std::pair{"zeros", "not a regular file"}, std::pair{"big.txt", "more than the 64 MB"}}) {
        std::string reason;
        int lines = 0;
        EXPECT_FALSE(ForEachLineOfFile(dir / name, 100, [&](std::string_view, bool) { ++lines; }, &reason)) << name;
        EXPECT_NE(reason.find(why), std::string::npos) << reason;
        EXPECT_EQ(lines, 0);
    }
}
