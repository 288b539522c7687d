// Generating rows from a genre file through the app, as the Generate button does it, with files
// up to 1 MB: a file with fewer than 6 usable lines leaves the grid as it was, any other fills
// rows whose text reads again; and the tap costs processor time and memory in proportion to what
// it keeps (the usable lines, each cut to what a row holds) and one pass over the bytes, not to
// what the lines claim.

#include <string>

#include "engine/core/Random.h"
#include "engine/core/TextFile.h"
#include "engine/ui/Toggle.h"
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzCost.h"
#include "resources/BuiltinContent.h"
#include "sequencer/PatternText.h"
#include "shell/GlobalControls.h"

namespace {

using testing_support::AppFixture;
using testing_support::BlockClip;

// The budgets: a tap under the sanitizers takes up to about 0.25 s (six rows of 750 draws each
// compared with lines of 16 full groups, the most a line keeps) and a few hundred KB, and well
// under a microsecond a byte to pass over the lines. They stand several times above that, so
// that only a cost that grows with what a line claims fails.
constexpr double kSeconds = 1.5;
constexpr double kSecondsPerLine = 0.005;
constexpr double kSecondsPerByte = 2e-6;
constexpr long long kBytes = 16ll << 20;
constexpr long long kBytesPerLine = 256ll << 10;

// The usable lines of the file, as the generator counts them.
size_t UsableLines(const std::filesystem::path& file) {
    size_t usable = 0;
    engine::ForEachLineOfFile(file, pattern_text::kMaxGenreLineBytes, [&](std::string_view line, bool) {
        const pattern_text::GenreLineRead read = pattern_text::ReadGenreLine(line);
        if (read.line && !read.line->row.groups.empty()) ++usable;
    });
    return usable;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AppFixture& app = fuzz::StartApp();
    // A sample of every type, so that every group of a line finds one.
    for (size_t t = 0; t < content::kSampleTypes.size(); ++t)
        app.AddSample(BlockClip(std::string(content::kSampleTypes[t]) + "1", 10, 0.5f), static_cast<int>(t));
    app.kv().clearPreviousPatTog->SetIsOn(true);
    app.kv().augmentation->SetIsOn(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AppFixture& app = fuzz::App();
    Kovra& kv = app.kv();
    const std::filesystem::path file = app.files().dataFolder / "GenData" / "Fuzz.txt";
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Random::Shared().Seed(1);
    kv.currentGenre = "Fuzz";
    const std::string before = kv.Pattern2String();

    const fuzz::Cost cost;
    kv.GenerateButton();
    const double seconds = cost.Seconds();
    const long long peak = cost.PeakBytes();

    const size_t usable = UsableLines(file);
    const std::string after = kv.Pattern2String();
    if (usable < 6) FUZZ_CHECK(after == before, "fewer than 6 usable lines changed the grid: " + after);
    FUZZ_CHECK(pattern_text::ReadPattern(after, kv.RowCount()).pattern.has_value(), "the grid's text reads: " + after);

    const double secondsAllowed =
        kSeconds + kSecondsPerLine * static_cast<double>(usable) + kSecondsPerByte * static_cast<double>(size);
    const long long bytesAllowed = kBytes + kBytesPerLine * static_cast<long long>(usable);
    FUZZ_CHECK(seconds <= secondsAllowed, "the tap took " + std::to_string(seconds) + " s for " +
                                              std::to_string(usable) + " usable lines in " + std::to_string(size) + " bytes");
    FUZZ_CHECK(peak <= bytesAllowed, "the tap held " + std::to_string(peak >> 10) + " KB more for " +
                                         std::to_string(usable) + " usable lines in " + std::to_string(size) + " bytes");

    // The history would grow with every input; the frame lets go of what the grid let go of.
    app.gc().undoStack.clear();
    app.gc().redoStack.clear();
    app.Frames(1);
    return 0;
}
