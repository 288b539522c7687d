// Pattern strings: any text gives six rows or nothing (with a reason); an accepted text, written
// back and read again, gives the same records, and writing those is stable.

#include <algorithm>

#include "fuzz/FuzzSupport.h"
#include "fuzz/PatternRecords.h"
#include "sequencer/PatternText.h"

namespace {
// Both reads are given this count, and the loops below index rows by it, so the size check on the
// first result has to come before them.
constexpr int kRows = 6;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pattern_text;
    const std::string_view text = fuzz::TextOf(data, size);
    const PatternRead first = ReadPattern(text, kRows);
    if (!first.pattern) {
        FUZZ_CHECK(!first.problems.empty(), "a refused text says why");
        return 0;
    }
    const Pattern& p = *first.pattern;
    FUZZ_CHECK(p.rows.size() == kRows, "an accepted text has every row");
    for (int i = 0; i < kRows; ++i) fuzz::CheckInRange(p.rows[static_cast<std::size_t>(i)], "row " + std::to_string(i));
    FUZZ_CHECK(!p.tempo || std::isfinite(*p.tempo), "the tempo is finite");

    // A pattern may come without a tempo. 120 then stands in, because WritePattern needs a value,
    // and the text read back must contain a tempo either way.
    const float tempo = p.tempo.value_or(120.0f);
    const std::string written = WritePattern(p.rows, tempo);
    const PatternRead again = ReadPattern(written, kRows);
    // This check comes first because the lines below dereference again.pattern.
    FUZZ_CHECK(again.pattern && again.problems.empty(), "the written text is read without problems: " + written);
    FUZZ_CHECK(again.pattern->tempo && fuzz::Near(*again.pattern->tempo, tempo, 1), "tempo: " + written);
    for (int i = 0; i < kRows; ++i)
        fuzz::CheckSameRow(p.rows[static_cast<std::size_t>(i)], again.pattern->rows[static_cast<std::size_t>(i)],
                           "row " + std::to_string(i) + " of " + written);
    // The second text is made only from what was read back, its tempo included. The tempo
    // comparison above goes through Near, while this one is byte for byte, so a value still
    // shifting between writings shows up here.
    const std::string rewritten = WritePattern(again.pattern->rows, *again.pattern->tempo);
    FUZZ_CHECK(rewritten == written, "writing is stable: " + written + " then " + rewritten);
    return 0;
}
