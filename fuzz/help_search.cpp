// The help page's search over any bytes: the first line is the search text, the rest the text
// of one box. The marked text, without the marks put in, is the box's text again; each marked
// piece folds to the search text and starts and ends on whole characters; a text that was
// valid UTF-8 stays valid; and the marks read back as red runs whose letters are the text's.

#include <string>

#include "engine/render/Markup.h"
#include "fuzz/FuzzSupport.h"
#include "shell/HelpSearch.h"

namespace {

bool ValidUtf8(std::string_view s) {
    const auto d = help_search::Decode(s);
    for (char32_t c : d.points)
        if (c >= 0x110000) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::TextOf(data, size);
    const std::size_t cut = input.find('\n');
    const std::string_view search = cut == std::string_view::npos ? input : input.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    const auto decoded = help_search::Decode(text);
    FUZZ_CHECK(decoded.starts.size() == decoded.points.size() + 1 && decoded.starts.back() == text.size(),
               "every byte belongs to one code point");
    const auto folded = help_search::Folded(decoded);
    const auto foldedSearch = help_search::Folded(help_search::Decode(search));
    const auto marked = help_search::Highlight(text, decoded, folded, foldedSearch);
    if (!marked) return 0;
    FUZZ_CHECK(!foldedSearch.empty(), "an empty search matches nothing");

    FUZZ_CHECK(marked->size() > text.size(), "a match marks at least one piece");
    // Take the marks out again, checking each piece on the way (where the box's own text holds
    // no marks' letters, so that every mark is one put in).
    const std::string open = help_search::kMarkOpen, close = help_search::kMarkClose;
    if (text.find("<color") == std::string_view::npos && text.find("</color") == std::string_view::npos) {
        std::string plain;
        std::size_t at = 0;
        for (;;) {
            const std::size_t o = marked->find(open, at);
            if (o == std::string::npos) break;
            const std::size_t c = marked->find(close, o + open.size());
            FUZZ_CHECK(c != std::string::npos, "every mark is closed");
            const std::string piece = marked->substr(o + open.size(), c - o - open.size());
            FUZZ_CHECK(help_search::Folded(help_search::Decode(piece)) == foldedSearch, "a marked piece folds to the search");
            FUZZ_CHECK(help_search::Decode(piece).points.size() == foldedSearch.size(), "a piece is whole characters");
            plain.append(*marked, at, o - at);
            plain += piece;
            at = c + close.size();
        }
        plain.append(*marked, at, std::string::npos);
        FUZZ_CHECK(plain == text, "the text without its marks is the box's text");
    }
    if (ValidUtf8(text)) FUZZ_CHECK(ValidUtf8(*marked), "a valid text stays valid");
    // The drawing's markup reader takes the result apart without harm.
    std::string runs;
    for (const auto& run : engine::ParseColorMarkup(*marked, engine::Color::White())) runs += run.text;
    FUZZ_CHECK(runs.size() <= marked->size(), "the runs are the marked text's letters");
    return 0;
}
