// Genre lines (and row info), with either group head: any text gives a line or the reasons it
// was rejected; an accepted line holds only what the grid can play, and written back (tempo,
// "#", the genre row) it reads to the same records without a complaint, and writes itself again.

#include <string>

#include "engine/core/NumberText.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/PatternRecords.h"
#include "sequencer/PatternText.h"

namespace {

using pattern_text::GroupHead;

std::string WriteLine(const pattern_text::GenreLine& line) {
    return engine::FormatGeneral(line.tempo) + "#" + pattern_text::WriteGenreRow(line.row);
}

void Check(std::string_view text, GroupHead head) {
    const pattern_text::GenreLineRead first = pattern_text::ReadGenreLine(text, head);
    if (!first.line) {
        FUZZ_CHECK(!first.problems.empty(), "a rejected line says why");
        return;
    }
    const pattern_text::GenreLine& line = *first.line;
    FUZZ_CHECK(std::isfinite(line.tempo) && line.tempo > 0, "the tempo is a tempo");
    fuzz::CheckInRange(line.row, "the line", head == GroupHead::Sample);
    for (const auto& g : line.row.groups)
        FUZZ_CHECK(g.entries.size() <= pattern_text::kMaxGroupEntries, "a group holds at most 16 notes");

    const std::string written = WriteLine(line);
    const pattern_text::GenreLineRead again = pattern_text::ReadGenreLine(written, head);
    FUZZ_CHECK(again.line.has_value(), "the written line is read: " + written);
    FUZZ_CHECK(again.problems.empty(), "the written line is read without a complaint: " + written + "\n  " +
                                           (again.problems.empty() ? "" : again.problems.front()));
    FUZZ_CHECK(fuzz::Near(again.line->tempo, line.tempo, 0), "tempo: " + written);
    fuzz::CheckSameRow(line.row, again.line->row, written, 0.1);
    FUZZ_CHECK(WriteLine(*again.line) == written, "writing is stable: " + written + " then " + WriteLine(*again.line));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::TextOf(data, size);
    Check(text, GroupHead::Type);
    Check(text, GroupHead::Sample);
    return 0;
}
