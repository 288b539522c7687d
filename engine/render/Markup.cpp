/*
 * Turns text with colour tags into runs of one colour each, or into the bare text. Tokenize cuts
 * the text into plain pieces and tags, then pairs opening with closing tags; ParseColorMarkup
 * walks these tokens with a stack of colours whose bottom is the base colour. StripColorMarkup
 * goes through the same parse, so both agree on what counts as a tag. The tokens are views into
 * the caller's text, and characters are copied only when the runs are built.
 */
#include "engine/render/Markup.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

constexpr std::array<NamedColor, 23> kNamed{{
    {"aqua", 0x00ffff},   {"black", 0x000000},    {"blue", 0x0000ff},  {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},   {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},   {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},  {"navy", 0x000080},  {"olive", 0x808000},
    {"orange", 0xffa500}, {"purple", 0x800080},   {"red", 0xff0000},   {"silver", 0xc0c0c0},
    {"teal", 0x008080},   {"white", 0xffffff},    {"yellow", 0xffff00},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Bytes above 0x7f may be negative as plain char, which std::tolower does not accept, hence
    // the casts.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The text split into plain text and tags; tags that find no partner are turned back into text
// when the runs are made.
struct Token {
    enum Kind { Plain, Open, Close } kind;
    std::string_view raw;
    Color color;
    bool matched = false;
};

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t plainStart = 0;
    // Adds the pending plain piece, if it has any characters, but leaves plainStart alone: whoever
    // adds a tag must move plainStart past it, or the tag would appear twice.
    auto flushPlain = [&](size_t end) {
        if (end > plainStart) tokens.push_back({Token::Plain, text.substr(plainStart, end - plainStart), {}});
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            if (text.substr(i, kOpen.size()) == kOpen) {
                size_t end = text.find('>', i + kOpen.size());
                if (end != std::string_view::npos) {
                    // With an unknown colour or no '>' the code falls through to ++i, and the
                    // characters stay in the pending plain piece.
                    auto color = ParseColorName(text.substr(i + kOpen.size(), end - i - kOpen.size()));
                    if (color) {
                        flushPlain(i);
                        tokens.push_back({Token::Open, text.substr(i, end + 1 - i), *color});
                        i = end + 1;
                        plainStart = i;
                        continue;
                    }
                }
            } else if (text.substr(i, kClose.size()) == kClose) {
                flushPlain(i);
                tokens.push_back({Token::Close, text.substr(i, kClose.size()), {}});
                i += kClose.size();
                plainStart = i;
                continue;
            }
        }
        ++i;
    }
    flushPlain(text.size());

    // Indices of opening tags still waiting for a partner. A closing tag takes the innermost one:
    // in "<color=red>a<color=blue>b</color>" it pairs with blue, and the red tag stays unmatched
    // and is shown as text.
    std::vector<size_t> open;
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == Token::Open) open.push_back(k);
        else if (tokens[k].kind == Token::Close && !open.empty()) {
            tokens[open.back()].matched = true;
            tokens[k].matched = true;
            open.pop_back();
        }
    }
    return tokens;
}

}  // namespace

std::optional<Color> ParseColorName(std::string_view name) {
    if (!name.empty() && name[0] == '#') {
        std::string_view hex = name.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1, so six digits fill only the first three channels: "#ff8000" gives 1,
        // 128/255, 0 and alpha 1.
        float ch[4] = {1, 1, 1, 1};
        for (size_t k = 0; k < hex.size() / 2; ++k) {
            int hi = HexDigit(hex[2 * k]), lo = HexDigit(hex[2 * k + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    for (const NamedColor& n : kNamed) {
        if (EqualsIgnoreCase(n.name, name)) {
            return Color{static_cast<float>((n.rgb >> 16) & 0xff) / 255.0f, static_cast<float>((n.rgb >> 8) & 0xff) / 255.0f,
                         static_cast<float>(n.rgb & 0xff) / 255.0f, 1.0f};
        }
    }
    return std::nullopt;
}

std::vector<TextRun> ParseColorMarkup(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    // Never empty: Tokenize marks a closing tag as matched only together with an earlier opening
    // tag, so each pop has its push and the base colour stays at the bottom.
    std::vector<Color> colors{base};
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        if (!runs.empty() && runs.back().color == colors.back()) runs.back().text += piece;
        else runs.push_back({std::string(piece), colors.back()});
    };
    for (const Token& t : Tokenize(text)) {
        if (t.kind == Token::Plain || !t.matched) append(t.raw);
        else if (t.kind == Token::Open) colors.push_back(t.color);
        else colors.pop_back();
    }
    return runs;
}

std::string StripColorMarkup(std::string_view text) {
    std::string out;
    // The base colour has no effect on the result, since only the texts of the runs are joined.
    for (const TextRun& r : ParseColorMarkup(text, Color::White())) out += r.text;
    return out;
}

}  // namespace engine
