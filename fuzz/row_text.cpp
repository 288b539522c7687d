// Row strings: a row is read or refused (with a reason); an accepted row, written back and read
// again, gives the same records, and writing those is stable.

#include "fuzz/FuzzSupport.h"
#include "fuzz/PatternRecords.h"
#include "sequencer/PatternText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pattern_text;
    const RowRead first = ReadRow(fuzz::TextOf(data, size));
    if (!first.row) {
        FUZZ_CHECK(!first.problems.empty(), "a refused row says why");
        return 0;
    }
    fuzz::CheckInRange(*first.row, "row");
    const std::string written = WriteRow(*first.row);
    const RowRead again = ReadRow(written);
    FUZZ_CHECK(again.row && again.problems.empty(), "the written row is read without problems: " + written);
    fuzz::CheckSameRow(*first.row, *again.row, written);
    const std::string rewritten = WriteRow(*again.row);
    FUZZ_CHECK(rewritten == written, "writing is stable: " + written + " then " + rewritten);
    return 0;
}
