#pragma once
// Named keys of the keyboard: letters, digits, arrows, space, return, escape, backspace,
// delete, home and end. The window and the script driver feed them to UiInput by these names.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class KeyCode {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Left, Right, Up, Down, Space, Return, Escape, Backspace, Delete, Home, End,
};
inline constexpr int kKeyCount = static_cast<int>(KeyCode::End) + 1;

// Held modifier keys at a key press.
struct KeyMods {
    bool shift = false;
    bool ctrl = false;
    friend bool operator==(const KeyMods&, const KeyMods&) = default;
};

// "a" to "z", "0" to "9", "left", "right", "up", "down", "space", "return", "escape",
// "backspace", "delete", "home", "end" (case-insensitive).
std::optional<KeyCode> KeyFromName(std::string_view name);
std::string KeyName(KeyCode key);

// A key with modifiers, as the script driver writes it: "shift+left", "ctrl+c".
struct KeyChord {
    KeyCode key = KeyCode::A;
    KeyMods mods;
};
std::optional<KeyChord> KeyChordFromName(std::string_view text);

}  // namespace engine
