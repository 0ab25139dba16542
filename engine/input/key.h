// Keyboard keys by our own names, so the window layer, headless scripts and tests all speak the
// same language: letters "A".."Z", digits "0".."9", "F1".."F12", "Space", "Escape", "Enter", "Tab",
// "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
// "Up", "Down", "Left", "Right". Names are matched exactly (case counts).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class Key : int {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Space, Escape, Enter, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Up, Down, Left, Right,
  Count  // not a key: the number of keys
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The key of a name, or nullopt for a name not in the table.
std::optional<Key> KeyFromName(std::string_view name);
// The name of a key ("Space", "G", "F11", "7").
std::string_view KeyName(Key key);

}  // namespace engine
