// The project file's frame: any bytes give a project or a reason, never both; an accepted file,
// written back, reads to the same blocks and tempo, and writing that is stable.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/PatternRecords.h"
#include "shell/ProjectFile.h"

namespace {

// Builds the two line lists that project_file::Write takes. Each opens with a header holding its
// count, so two patterns give "KV-2" and then the two lines, and no effects gives "FX-0" alone.
// The counts come from the vectors themselves, so header and lines agree.
std::string WriteBack(const project_file::Project& p) {
    std::vector<std::string> sequencer{"KV-" + std::to_string(p.patterns.size())};
    sequencer.insert(sequencer.end(), p.patterns.begin(), p.patterns.end());
    std::vector<std::string> effects{"FX-" + std::to_string(p.effects.size())};
    effects.insert(effects.end(), p.effects.begin(), p.effects.end());
    return project_file::Write(sequencer, effects, p.tempo);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const project_file::ProjectRead first = project_file::Read(fuzz::TextOf(data, size));
    if (!first.project) {
        FUZZ_CHECK(!first.problem.empty(), "a refused file says why");
        return 0;
    }
    FUZZ_CHECK(first.problem.empty(), "an accepted file has no problem: " + first.problem);
    const project_file::Project& p = *first.project;
    FUZZ_CHECK(!p.patterns.empty(), "an accepted file has a pattern");
    FUZZ_CHECK(std::isfinite(p.tempo) && p.tempo > 0, "the tempo is a tempo");
    // Both characters are searched for, so a carriage return left over from a CRLF line ending
    // fails here as well as a line feed.
    for (const auto& line : p.patterns)
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, "a pattern line holds no line break");

    const std::string written = WriteBack(p);
    const project_file::ProjectRead again = project_file::Read(written);
    // The comparisons below dereference again.project, so this one has to pass first. Its message
    // includes the reader's reason and the whole text.
    FUZZ_CHECK(again.project.has_value(), "the written file is read: " + again.problem + "\n" + written);
    FUZZ_CHECK(again.project->patterns == p.patterns, "the patterns read back the same: " + written);
    FUZZ_CHECK(again.project->effects == p.effects, "the effects lines read back the same: " + written);
    FUZZ_CHECK(fuzz::Near(again.project->tempo, p.tempo, 0), "the tempo reads back the same: " + written);
    // The second text is built from the project read back, so the comparison covers everything
    // WriteBack uses, headers and counts included.
    FUZZ_CHECK(WriteBack(*again.project) == written, "writing is stable: " + written);
    return 0;
}
