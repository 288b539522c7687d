// The settings file: any bytes load without harm; what was kept, written back and read again,
// is the same store (the written file is read without a complaint and writes itself again
// byte for byte), and it holds no float that is not finite.

#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Makes the store write itself out without changing it: a key it does not hold is set and
// deleted again. Returns what was written.
std::string WriteBack(engine::Settings& s) {
    std::string probe = "fuzz probe";
    while (s.HasKey(probe)) probe += "+";
    s.SetInt(probe, 1);
    s.DeleteKey(probe);
    auto text = engine::ReadWholeFile(s.File());
    FUZZ_CHECK(text.has_value(), "the store was written");
    return *text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::WriteScratch("settings.txt", fuzz::TextOf(data, size));
    engine::Settings loaded(file);
    const std::string written = WriteBack(loaded);
    FUZZ_CHECK(written.size() >= 4 && written.ends_with("end\n"), "the written file ends with its end line");
    // Keys and values have their tabs escaped, so a float's value is what follows the last tab.
    for (std::size_t at = 0; at < written.size();) {
        const std::size_t end = written.find('\n', at);
        const std::string_view line(written.data() + at, end - at);
        at = end + 1;
        if (!line.starts_with("f\t")) continue;
        const std::string_view value = line.substr(line.rfind('\t') + 1);
        FUZZ_CHECK(value.find_first_of("ni") == std::string_view::npos, "a float that is not finite was kept: " + written);
    }

    engine::LogCapture log;
    engine::Settings again(file);
    FUZZ_CHECK(log.Lines().empty(), "the written file is read without a complaint: " + written);
    FUZZ_CHECK(WriteBack(again) == written, "the written file is read to the same store: " + written);
    return 0;
}
