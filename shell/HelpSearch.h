#pragma once
// The help page's text search: a match that ignores letter case, and the red marks that show it.
//
// Letter case is folded one code point at a time, each letter to one partner only (A and a,
// É and é, Σ, σ and ς, ẞ and ß): a fold never changes a text's length in code points, so the
// piece of a text that matched has as many code points as the search text. Texts are UTF-8; a
// byte that does not begin a whole sequence counts as a code point of its own that matches only
// itself, so no piece ever starts or ends inside a sequence.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace help_search {

// A text as code points with where each begins: starts[i] is the byte offset of code point i,
// starts.back() the text's length.
struct CodePoints {
    std::vector<char32_t> points;  // as decoded; a stray byte b is 0x110000 + b
    std::vector<std::size_t> starts;
};
CodePoints Decode(std::string_view text);

// The one-to-one fold of a code point (lower case where there is one).
char32_t Fold(char32_t c);
std::vector<char32_t> Folded(const CodePoints& text);

inline constexpr const char* kMarkOpen = "<color=red>";
inline constexpr const char* kMarkClose = "</color>";

// The count of code points of a text.
std::size_t Length(std::string_view text);

// Where `search` first occurs in a text, ignoring case (both already folded): the index of
// its first code point, or nothing.
std::optional<std::size_t> FindFolded(const std::vector<char32_t>& text, const std::vector<char32_t>& search);

// The text with every occurrence of `piece` in exactly its letter case wrapped in the red
// marks. `piece` is a run of the text's own code points (from Decode).
std::string MarkPiece(std::string_view text, const CodePoints& decoded, std::size_t from, std::size_t count);

// The whole match for one text box: nothing when the search does not occur in it (ignoring
// case), else the text with the first match's piece marked wherever it occurs in that case.
// `decoded` is Decode(text), `foldedText` Folded(decoded) and `foldedSearch` the folded search
// text.
std::optional<std::string> Highlight(std::string_view text, const CodePoints& decoded,
                                     const std::vector<char32_t>& foldedText,
                                     const std::vector<char32_t>& foldedSearch);

}  // namespace help_search
