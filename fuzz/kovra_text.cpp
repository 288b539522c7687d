// The grid's own string readers, on the real app (headless): a pattern or row text the reader
// refuses leaves the grid as it was; one it takes gives a grid whose written text, read back,
// gives the same grid again. Each input runs on the screen's sequencer and on a twin on a test
// screen of its own.

#include <string>

#include <memory>

#include "fuzz/FuzzApp.h"
#include "sequencer/PatternText.h"
#include "tests/support/TwinScreen.h"

namespace {

using testing_support::AppFixture;
using testing_support::BlockClip;

std::unique_ptr<testing_support::TwinScreen> twinScreen;

void ReadBack(KovraBase& kv, const std::uint8_t* data, std::size_t size) {
    AppFixture& app = fuzz::App();
    const std::string text(fuzz::TextOf(data + 1, size - 1));
    const int row = data[0] % (kv.RowCount() + 1) - 1;
    const std::string before = kv.Pattern2String();
    bool accepted = false;
    if (row < 0) {
        kv.String2Pattern(text);
        accepted = pattern_text::ReadPattern(text, kv.RowCount()).pattern.has_value();
    } else {
        kv.String2PatternRow(text, row);
        accepted = pattern_text::ReadRow(text).row.has_value();
    }
    const std::string after = kv.Pattern2String();
    // The engine frees what the grid let go of once the audio side has seen it, at a frame.
    app.Frames(1);
    if (!accepted) {
        FUZZ_CHECK(after == before, "a refused text changed the grid: " + before + " became " + after);
        return;
    }
    kv.String2Pattern(after);
    FUZZ_CHECK(kv.Pattern2String() == after, "the grid's text, read back, changed it: " + after + " became " +
                                                 kv.Pattern2String());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AppFixture& app = fuzz::StartApp();
    // The samples the seed texts name: kick, snare, tone and user types.
    for (const char* name : {"kick1", "k2"}) app.AddSample(BlockClip(name, 10, 0.5f), 0);
    app.AddSample(BlockClip("snare2", 10, 0.5f), 1);
    app.AddSample(BlockClip("pad", 10, 0.5f), 7);
    app.AddSample(BlockClip("mine", 10, 0.5f), 11);
    twinScreen = std::make_unique<testing_support::TwinScreen>(app.kv(), *app.app().GetScreen().canvas, true);
    app.Frames(2);  // the twin's start-up
    std::atexit([] { twinScreen.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the whole pattern or one row; an empty text is a plain clear.
    if (size < 2) return 0;
    ReadBack(fuzz::App().kv(), data, size);
    ReadBack(*twinScreen->twin, data, size);
    return 0;
}
