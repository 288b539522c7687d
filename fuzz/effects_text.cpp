// The effects rack's texts on the real app (headless), one frame per input. The first byte picks
// the text: a snapshot or section line given to the current channel's controls, or an FX section
// (one line per channel). A refused text or line leaves its channel as it was; an accepted one
// gives values whose written text, read back, gives the same values again.

#include <string>
#include <vector>

#include "effects/Effects.h"
#include "fuzz/FuzzApp.h"
#include "shell/ProjectFile.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

void Snapshot(Effects& fx, const std::string& text) {
    const std::string before = fx.UndoSnapshot();
    bool refused = false;
    {
        engine::LogCapture log;
        fx.String2Effects(text);
        refused = log.ContainsPart("Effects text:");
    }
    const std::string after = fx.UndoSnapshot();
    if (refused) {
        FUZZ_CHECK(after == before, "a refused text changed the controls: " + before + " became " + after);
        return;
    }
    fx.String2Effects(after);
    FUZZ_CHECK(fx.UndoSnapshot() == after, "the controls' text, read back, changed them: " + after + " became " +
                                               fx.UndoSnapshot());
}

void Section(Effects& fx, const std::string& text) {
    const std::vector<std::string> lines = project_file::SplitLines(text);
    const std::vector<std::string> before = fx.SaveProject();
    fx.OpenProject(lines);
    const std::vector<std::string> after = fx.SaveProject();
    FUZZ_CHECK(after.size() == before.size(), "the section keeps its channel count");
    for (std::size_t k = 1; k < after.size(); ++k) {
        const bool refused = k > lines.size() || !fx.CheckProject({lines[k - 1]}).empty();
        if (refused)
            FUZZ_CHECK(after[k] == before[k], "channel " + std::to_string(k) + " changed without a line it takes: " +
                                                  before[k] + " became " + after[k]);
    }
    fx.OpenProject({after.begin() + 1, after.end()});
    FUZZ_CHECK(fx.SaveProject() == after, "the section, read back, changed the channels: " + Joined(after) +
                                              "became\n" + Joined(fx.SaveProject()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Effects& fx = fuzz::App().fx();
    const std::string text(fuzz::TextOf(data + 1, size - 1));
    if (data[0] % 2 == 0)
        Snapshot(fx, text);
    else
        Section(fx, text);
    fuzz::App().Frames(1);
    return 0;
}
