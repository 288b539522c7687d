#include "shell/HelpSearch.h"

#include <algorithm>

namespace help_search {
namespace {

constexpr char32_t kStrayByte = 0x110000;

// The length of the UTF-8 sequence that `lead` begins, 0 for a byte that begins none.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The code point of a whole, shortest-form sequence at `at`, or nothing.
bool DecodeAt(std::string_view text, std::size_t at, char32_t& out, int& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    length = SequenceLength(lead);
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) return false;
    if (length == 1) {
        out = lead;
        return true;
    }
    char32_t c = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) return false;
        c = (c << 6) | (b & 0x3F);
    }
    // Over-long forms, surrogates and points past the last are not whole sequences.
    static constexpr char32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    out = c;
    return true;
}

// In a block where capitals and small letters alternate: whether `c` is one of its capitals,
// `first` being the first capital and `last` the last.
bool InPairs(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last && (c - first) % 2 == 0; }

}  // namespace

CodePoints Decode(std::string_view text) {
    CodePoints d;
    d.points.reserve(text.size());
    d.starts.reserve(text.size() + 1);
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        int length = 0;
        d.starts.push_back(at);
        if (DecodeAt(text, at, c, length)) {
            d.points.push_back(c);
            at += static_cast<std::size_t>(length);
        } else {
            d.points.push_back(kStrayByte + static_cast<unsigned char>(text[at]));
            ++at;
        }
    }
    d.starts.push_back(text.size());
    return d;
}

char32_t Fold(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // Latin-1: À to Þ but ×; Ÿ pairs with ÿ.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    // Latin Extended-A; the dotted and dotless i (İ, ı) and the long s (ſ) have no one partner
    // and stay as they are.
    if (InPairs(c, 0x100, 0x12E) || InPairs(c, 0x132, 0x136) || InPairs(c, 0x139, 0x147) ||
        InPairs(c, 0x14A, 0x176) || InPairs(c, 0x179, 0x17D))
        return c + 1;
    // Greek: the capitals, with their accented forms; final sigma goes with sigma.
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c == 0x3C2) return 0x3C3;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    // Cyrillic.
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (InPairs(c, 0x460, 0x480) || InPairs(c, 0x48A, 0x4BE)) return c + 1;
    // Latin Extended Additional (Vietnamese and others); capital sharp s goes with ß.
    if (InPairs(c, 0x1E00, 0x1E94) || InPairs(c, 0x1EA0, 0x1EFE)) return c + 1;
    if (c == 0x1E9E) return 0xDF;
    // Full-width Latin capitals.
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
    return c;
}

std::vector<char32_t> Folded(const CodePoints& text) {
    std::vector<char32_t> f(text.points.size());
    std::transform(text.points.begin(), text.points.end(), f.begin(), Fold);
    return f;
}

std::size_t Length(std::string_view text) { return Decode(text).points.size(); }

std::optional<std::size_t> FindFolded(const std::vector<char32_t>& text, const std::vector<char32_t>& search) {
    if (search.empty() || search.size() > text.size()) return std::nullopt;
    auto at = std::search(text.begin(), text.end(), search.begin(), search.end());
    if (at == text.end()) return std::nullopt;
    return static_cast<std::size_t>(at - text.begin());
}

std::string MarkPiece(std::string_view text, const CodePoints& decoded, std::size_t from, std::size_t count) {
    const auto& p = decoded.points;
    std::string out;
    out.reserve(text.size() + 32);
    std::size_t copied = 0;  // code points of the text written so far
    // Occurrences are looked for code point by code point, so a piece never matches across the
    // bytes of another sequence; they do not overlap.
    for (std::size_t at = 0; at + count <= p.size();) {
        if (std::equal(p.begin() + static_cast<std::ptrdiff_t>(at), p.begin() + static_cast<std::ptrdiff_t>(at + count),
                       p.begin() + static_cast<std::ptrdiff_t>(from))) {
            out.append(text.substr(decoded.starts[copied], decoded.starts[at] - decoded.starts[copied]));
            out += kMarkOpen;
            out.append(text.substr(decoded.starts[at], decoded.starts[at + count] - decoded.starts[at]));
            out += kMarkClose;
            at += count;
            copied = at;
        } else {
            ++at;
        }
    }
    out.append(text.substr(decoded.starts[copied]));
    return out;
}

std::optional<std::string> Highlight(std::string_view text, const CodePoints& decoded,
                                     const std::vector<char32_t>& foldedText,
                                     const std::vector<char32_t>& foldedSearch) {
    auto at = FindFolded(foldedText, foldedSearch);
    if (!at) return std::nullopt;
    return MarkPiece(text, decoded, *at, foldedSearch.size());
}

}  // namespace help_search
