#pragma once
// The keys the game and its tools read, independent of any platform's key codes. The platform layer maps its
// own codes (SDL scancodes on the desktop) onto these; both sides of Shift, Ctrl and Alt count as one key.

#include <optional>
#include <string_view>

namespace engine {

/// A physical key by its position on a US layout.
// clang-format off
enum class Key : int {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Left, Right, Up, Down,
    Escape, Space, Return, Backquote, Tab, Backspace,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Shift, Ctrl, Alt,
    Count
};
// clang-format on

/// The key's name as scripts write it ("A", "Digit1", "Space", "F11").
std::string_view KeyName(Key key);
/// The key with that name (case-insensitive; single letters and digits are accepted too), or nothing.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
