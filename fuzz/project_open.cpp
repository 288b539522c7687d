// Opening a project through the app, as the file window's Open does it (headless, on the virtual
// clock), with files up to 1 MB: any bytes are refused and leave the project as it was, or open
// it with every pattern the file holds, each of which the app then writes back as a text it reads
// again; and the open costs processor time and memory in proportion to what the app keeps (the
// patterns it had and has, the text it was given), not to what the file claims.

#include <string>
#include <vector>

#include "effects/Effects.h"
#include "engine/ui/Slider.h"
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzCost.h"
#include "sequencer/PatternText.h"
#include "shell/GlobalControls.h"
#include "shell/ProjectFile.h"

namespace {

using testing_support::AppFixture;
using testing_support::BlockClip;

// The budgets: an open under the sanitizers takes about 0.12 s of frames and 1.5 ms and 60 KB a
// pattern made, kept or let go of. They stand several times above that, so that only a cost
// that grows faster than what is kept fails (a pattern let go of in time that grows with the
// song, a file's bytes held many times over).
constexpr double kSeconds = 1.0;
constexpr double kSecondsPerPattern = 0.01;
constexpr double kSecondsPerByte = 2e-6;
constexpr long long kBytes = 32ll << 20;
constexpr long long kBytesPerPattern = 512ll << 10;
constexpr long long kBytesPerByte = 64;

std::vector<std::string> StateOf(AppFixture& app) {
    std::vector<std::string> s = app.kv().SaveProject();
    for (auto& line : app.fx().SaveProject()) s.push_back(line);
    s.push_back(std::to_string(app.kv().tempoSli->Value()));
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AppFixture& app = fuzz::StartApp();
    // The samples the seed files name; any other key is a sample that is not installed.
    app.AddSample(BlockClip("kick", 10, 0.5f), 0);
    app.AddSample(BlockClip("snare", 10, 0.5f), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AppFixture& app = fuzz::App();
    const std::string_view bytes = fuzz::TextOf(data, size);
    const std::filesystem::path file = fuzz::WriteScratch("input.tqm", bytes);
    const std::vector<std::string> before = StateOf(app);
    const size_t patternsBefore = app.kv().patList.size();

    const fuzz::Cost cost;
    app.gc().Open(file.string());
    app.Seconds(2.1);  // the overlay's second, then the patterns' second
    const double seconds = cost.Seconds();
    const long long peak = cost.PeakBytes();
    const size_t patternsAfter = app.kv().patList.size();

    // What the open routine decides, asked again.
    const project_file::ProjectRead read = project_file::Read(bytes);
    const bool accepted = read.project && app.kv().CheckProject(read.project->patterns).empty() &&
                          app.fx().CheckProject(read.project->effects).empty();
    if (!accepted) {
        FUZZ_CHECK(StateOf(app) == before, "a refused file changed the project");
        FUZZ_CHECK(app.gc().statusIsError && app.gc().statusText.starts_with("Cannot open the project"),
                   "a refused file says so on the status line: " + app.gc().statusText);
    } else {
        const std::vector<std::string> saved = app.kv().SaveProject();
        FUZZ_CHECK(saved.size() == read.project->patterns.size() + 1, "the project has the file's patterns");
        for (size_t k = 1; k < saved.size(); ++k)
            FUZZ_CHECK(pattern_text::ReadPattern(saved[k], app.kv().RowCount()).pattern.has_value(),
                       "a saved pattern reads again: " + saved[k]);
    }

    const double kept = static_cast<double>(patternsBefore + patternsAfter);
    const double secondsAllowed = kSeconds + kSecondsPerPattern * kept + kSecondsPerByte * static_cast<double>(size);
    const long long bytesAllowed = kBytes + kBytesPerPattern * static_cast<long long>(kept) +
                                   kBytesPerByte * static_cast<long long>(size);
    FUZZ_CHECK(seconds <= secondsAllowed, "the open took " + std::to_string(seconds) + " s for " +
                                              std::to_string(patternsBefore) + " patterns then " +
                                              std::to_string(patternsAfter) + " and " + std::to_string(size) + " bytes");
    FUZZ_CHECK(peak <= bytesAllowed, "the open held " + std::to_string(peak >> 20) + " MB more for " +
                                         std::to_string(patternsBefore) + " patterns then " +
                                         std::to_string(patternsAfter) + " and " + std::to_string(size) + " bytes");
    return 0;
}
