/*
 * Writes and reads decimal numbers without the locale. Both formatters scale the value by a power
 * of ten and round it to a whole number in 128-bit integer arithmetic (ScaledRound), then place
 * the point in its digits as text, so no second floating-point rounding creeps in. Values beyond
 * that arithmetic go to FallbackText. The parsers check the characters themselves before
 * from_chars converts them.
 */
#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

using u128 = unsigned __int128;

// n may be at most 38, the largest power of ten that fits in 128 bits.
u128 Pow10(int n) {
    u128 r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

std::string ToDigits(u128 v) {
    if (v == 0) return "0";
    std::string s;
    while (v) {
        s.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    // The digits were collected from the last to the first.
    return std::string(s.rbegin(), s.rend());
}

// |value| x 10^exp10 rounded to a whole number, exactly: ties away from zero. Returns nothing
// when the result would not fit (values far outside what the app writes).
std::optional<u128> ScaledRound(double value, int exp10) {
    int e2 = 0;
    double mant = std::frexp(std::fabs(value), &e2);  // |value| = mant x 2^e2, 0.5 <= mant < 1
    auto m = static_cast<std::uint64_t>(std::ldexp(mant, 53));  // exact: 53-bit mantissa
    int shift = e2 - 53;                                          // |value| = m x 2^shift
    if (exp10 < -38 || exp10 > 38) return std::nullopt;
    u128 a = m;
    u128 divisor10 = 1;
    if (exp10 >= 0) {
        u128 p = Pow10(exp10);
        // m < 2^53 and 10^exp10 must keep the product below 2^127.
        if (exp10 > 22) return std::nullopt;
        a *= p;
    } else {
        divisor10 = Pow10(-exp10);
    }
    // value x 10^exp10 = a x 2^shift / divisor10
    if (shift >= 0) {
        if (shift > 60) return std::nullopt;
        u128 n = a << shift;
        // With shift at 0 or more and no divisor the value is already whole, so there is nothing
        // to round.
        if (divisor10 == 1) return n;
        u128 q = n / divisor10, r = n % divisor10;
        return q + (2 * r >= divisor10 ? 1 : 0);
    }
    int s = -shift;
    if (s >= 120) return u128{0};
    // a / (2^s x divisor10), rounded half away from zero.
    u128 den = divisor10;
    // The divisor is above 1 only for a negative exp10, where a is below 2^53; a denominator over
    // 2^126 then makes the quotient far less than a half. The test also keeps the shift below from
    // overflowing.
    if (den > (u128(1) << (126 - s))) return u128{0};
    den <<= s;
    u128 q = a / den, r = a % den;
    // 0.125 at two decimals: a is 2^52 x 100 and den is 2^55, so q is 12 with exactly half of den
    // left over, and the tie goes up to 13.
    return q + (2 * r >= den ? 1 : 0);
}

// The shortest fixed notation that reads back as the same double, so its number of decimals
// follows the value. The longest such texts have fewer than 350 characters and fit the buffer.
std::string FallbackText(double value) {
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
    // NaN and the infinities are written as zero.
    if (!std::isfinite(value)) value = 0;
    if (decimals < 0) decimals = 0;
    auto n = ScaledRound(value, decimals);
    if (!n) return FallbackText(value);
    const std::string digits = ToDigits(*n);
    const size_t d = static_cast<size_t>(decimals);
    // At least one digit before the point: 0.05 has the digits "5".
    const size_t padding = digits.size() <= d ? d + 1 - digits.size() : 0;
    // The index of the first decimal. 0.05 at two decimals has the digits "5", so padding is 2 and
    // whole is 1, which gives "0.05". With no decimals the loop ends before reaching it and no
    // point is written.
    const size_t whole = digits.size() + padding - d;
    std::string out;
    if (value < 0 && *n != 0) out.push_back('-');
    for (size_t k = 0; k < digits.size() + padding; ++k) {
        if (k == whole) out.push_back('.');
        out.push_back(k < padding ? '0' : digits[k - padding]);
    }
    return out;
}

std::string FormatGeneral(double value) {
    if (!std::isfinite(value) || value == 0) return "0";
    // Only a first estimate of the leading digit's power of ten, since log10 can be off by one
    // near a power of ten; the loop corrects it.
    int e10 = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    std::optional<u128> n;
    // Round to seven significant digits; rounding up may add a digit (9.9999999 -> 10).
    for (int attempt = 0; attempt < 3; ++attempt) {
        n = ScaledRound(value, 6 - e10);
        if (!n) return FallbackText(value);
        // Eight digits mean the exponent was too low. 9.9999999 scales to 10000000 with e10 at 0,
        // and the next round with e10 at 1 gives 1000000.
        if (*n >= Pow10(7)) {
            ++e10;
        } else if (*n < Pow10(6) && *n != 0) {
            --e10;
        } else {
            break;
        }
    }
    if (*n == 0) return "0";
    // n holds the digits d0..d6 with the first at 10^e10.
    std::string digits = ToDigits(*n);
    int pointAfter = e10 + 1;  // digits before the decimal point
    std::string intPart, fracPart;
    if (pointAfter <= 0) {
        intPart = "0";
        // For 0.05 e10 is -2 and pointAfter -1, so one zero goes before "5000000"; trimming leaves
        // "0.05".
        fracPart = std::string(static_cast<size_t>(-pointAfter), '0') + digits;
    } else if (pointAfter >= static_cast<int>(digits.size())) {
        // For 120000000 the seven digits are "1200000" and pointAfter is 9, so two zeros fill up
        // the whole part.
        intPart = digits + std::string(static_cast<size_t>(pointAfter) - digits.size(), '0');
    } else {
        intPart = digits.substr(0, static_cast<size_t>(pointAfter));
        fracPart = digits.substr(static_cast<size_t>(pointAfter));
    }
    while (!fracPart.empty() && fracPart.back() == '0') fracPart.pop_back();
    std::string out;
    if (value < 0) out.push_back('-');
    out.append(intPart);
    if (!fracPart.empty()) {
        out.push_back('.');
        out.append(fracPart);
    }
    return out;
}

// The scan comes first because from_chars alone would accept "inf" and "nan" and would stop
// quietly at trailing text. ".5" and "5." both pass.
std::optional<double> ParseDecimal(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    bool digit = false, point = false;
    for (size_t k = i; k < text.size(); ++k) {
        char c = text[k];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> ParseInt(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    // Refuses an empty text and a lone "-".
    if (i == text.size()) return std::nullopt;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    int v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        // A separator at the very end leaves start at the text's size, where substr is still valid
        // and gives a last empty piece.
        out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

}  // namespace engine
