#pragma once
// Inline colour markup of texts: "<color=NAME>...</color>" or "<color=#RRGGBB>" /
// "<color=#RRGGBBAA>", nestable. A tag that names no known colour, a closing tag without an
// opening one and an opening tag that is never closed are not markup: they are shown as the
// text they are.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits `text` into runs of one colour each, in order; text outside any tag has `base`.
// Neighbouring runs of the same colour are merged; empty runs are dropped.
std::vector<TextRun> ParseColorMarkup(std::string_view text, Color base);

// The text without its (valid) tags.
std::string StripColorMarkup(std::string_view text);

// A colour name (aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, gray,
// lightblue, lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal, white,
// yellow; any letter case) or "#RRGGBB" / "#RRGGBBAA".
std::optional<Color> ParseColorName(std::string_view name);

}  // namespace engine
