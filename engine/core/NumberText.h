#pragma once
// Number text for the app's files and undo texts: always "." as the decimal point and "-" for
// negatives, never an exponent, whatever the machine's locale. One rounding rule everywhere:
// the exact binary value is rounded, and an exact tie goes away from zero.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A fixed count of decimals: FormatFixed(1.05946, 3) is "1.059", FormatFixed(0.125, 2) is
// "0.13", FormatFixed(-0.001, 2) is "0.00" (no negative zero).
std::string FormatFixed(double value, int decimals);

// The shortest plain decimal with at most 7 significant digits: 0.25, 0.3333333, 120, 0.
std::string FormatGeneral(double value);

// A plain decimal: optional "-", digits with at most one ".", at least one digit. No exponent,
// no "+", no blanks, no "nan"/"inf", no hex. Nothing for anything else or a value out of range.
std::optional<double> ParseDecimal(std::string_view text);

// A whole number: optional "-" and digits only, within the range of int.
std::optional<int> ParseInt(std::string_view text);

// The pieces of a text between separators; "a,,b" gives "a", "", "b" and "" gives one empty piece.
std::vector<std::string> SplitText(std::string_view text, char separator);

}  // namespace engine
