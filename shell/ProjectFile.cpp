#include "shell/ProjectFile.h"

#include <cstdint>

#include "engine/core/NumberText.h"

namespace project_file {

namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The count of a header line: the text between its first "-" and the next "-" (or the end),
// blanks around it and a "+" allowed. The letters before the "-" are not read.
std::optional<std::int64_t> HeaderCount(std::string_view line) {
    const auto dash = line.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    std::string_view piece = line.substr(dash + 1);
    piece = Trim(piece.substr(0, piece.find('-')));
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    auto n = engine::ParseInt(piece);
    if (!n) return std::nullopt;
    return *n;
}

ProjectRead Refused(std::string problem) { return {std::nullopt, std::move(problem)}; }

}  // namespace

std::string Write(const std::vector<std::string>& sequencerBlock, const std::vector<std::string>& effectsBlock,
                  float tempo) {
    std::string text;
    for (const auto& line : sequencerBlock) text += line + "\n";
    for (const auto& line : effectsBlock) text += line + "\n";
    text += engine::FormatGeneral(tempo) + "\n";
    return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    bool open = false;  // a line has begun and not ended
    for (size_t k = 0; k < text.size(); ++k) {
        const char ch = text[k];
        if (ch == '\n' || ch == '\r') {
            lines.push_back(std::move(current));
            current.clear();
            open = false;
            if (ch == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
        } else {
            current += ch;
            open = true;
        }
    }
    if (open) lines.push_back(std::move(current));
    return lines;
}

ProjectRead Read(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (bytes.empty()) return Refused("the file is empty");
    if (bytes.find('\0') != std::string_view::npos) return Refused("the file is not text");
    const std::vector<std::string> lines = SplitLines(bytes);
    const auto total = static_cast<std::int64_t>(lines.size());

    auto patterns = HeaderCount(lines[0]);
    if (!patterns) return Refused("line 1 has no pattern count");
    // Lines needed after the header: the patterns, the effects header and the tempo.
    if (*patterns < 1 || *patterns > total - 3)
        return Refused("line 1 counts " + std::to_string(*patterns) + " patterns, the file holds " +
                       std::to_string(total) + " lines");
    const std::int64_t fxHeader = 1 + *patterns;
    auto channels = HeaderCount(lines[static_cast<size_t>(fxHeader)]);
    if (!channels) return Refused("line " + std::to_string(fxHeader + 1) + " has no channel count");
    if (*channels < 0 || *channels != total - fxHeader - 2)
        return Refused("line " + std::to_string(fxHeader + 1) + " counts " + std::to_string(*channels) +
                       " channels, " + std::to_string(total - fxHeader - 2) + " lines follow before the tempo");
    // The tempo is held as a float: one so small that it is no longer above zero there is refused.
    auto tempo = engine::ParseDecimal(Trim(lines.back()));
    if (!tempo || !(static_cast<float>(*tempo) > 0) || *tempo > 1e6)
        return Refused("line " + std::to_string(total) + " \"" + lines.back() + "\" is no tempo");

    Project p;
    p.patterns.assign(lines.begin() + 1, lines.begin() + fxHeader);
    p.effects.assign(lines.begin() + fxHeader + 1, lines.end() - 1);
    p.tempo = static_cast<float>(*tempo);
    return {std::move(p), {}};
}

}  // namespace project_file
