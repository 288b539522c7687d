/*
 * Converts between key names and key codes, and parses chords such as "ctrl+c". Both directions
 * calculate with the numeric order of KeyCode, so kNamed has to list its names in the enum's order
 * from Left to End.
 */
#include "engine/ui/Keys.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

constexpr std::array<const char*, 11> kNamed = {"left", "right", "up", "down", "space", "return",
                                                "escape", "backspace", "delete", "home", "end"};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char may hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
    std::string n = Lower(name);
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<KeyCode>(n[0] - 'a');
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (n[0] - '0'));
    for (size_t i = 0; i < kNamed.size(); ++i)
        if (n == kNamed[i]) return static_cast<KeyCode>(static_cast<int>(KeyCode::Left) + static_cast<int>(i));
    return std::nullopt;
}

std::string KeyName(KeyCode key) {
    int k = static_cast<int>(key);
    if (key <= KeyCode::Z) return std::string(1, static_cast<char>('a' + k));
    if (key <= KeyCode::Digit9) return std::string(1, static_cast<char>('0' + k - static_cast<int>(KeyCode::Digit0)));
    return kNamed[static_cast<size_t>(k - static_cast<int>(KeyCode::Left))];
}

std::optional<KeyChord> KeyChordFromName(std::string_view text) {
    KeyChord chord;
    for (;;) {
        size_t plus = text.find('+');
        // Each pass strips one modifier: "shift+ctrl+a" sets both flags and leaves "a". A plus at
        // the very end is not a separator, so "ctrl+" reaches KeyFromName whole and fails.
        if (plus == std::string_view::npos || plus + 1 == text.size()) break;
        std::string mod = Lower(text.substr(0, plus));
        if (mod == "shift") chord.mods.shift = true;
        else if (mod == "ctrl") chord.mods.ctrl = true;
        else return std::nullopt;
        text.remove_prefix(plus + 1);
    }
    auto key = KeyFromName(text);
    if (!key) return std::nullopt;
    chord.key = *key;
    return chord;
}

}  // namespace engine
