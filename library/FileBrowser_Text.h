#pragma once
// Small text helpers the file browser's parts share: typed paths lose their outer blanks, and
// names and extensions compare in ASCII lower case, the same on every machine.

#include <cctype>
#include <string>

namespace browser_text {

inline std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

inline std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace browser_text
