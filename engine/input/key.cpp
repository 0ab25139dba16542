#include "engine/input/key.h"

#include <array>
#include <cassert>
#include <unordered_map>

namespace engine {
namespace {

// In the order of the enum.
// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Space", "Escape", "Enter", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Up", "Down", "Left", "Right",
};
// clang-format on

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  // Key bindings are read by name every frame: one look-up, not a compare per key.
  static const std::unordered_map<std::string_view, Key> byName = [] {
    std::unordered_map<std::string_view, Key> names;
    for (int i = 0; i < kKeyCount; ++i)
      names.emplace(kNames[static_cast<std::size_t>(i)], static_cast<Key>(i));
    return names;
  }();
  const auto found = byName.find(name);
  if (found == byName.end()) return std::nullopt;
  return found->second;
}

std::string_view KeyName(Key key) {
  const int index = static_cast<int>(key);
  assert(index >= 0 && index < kKeyCount &&
         "Key::Count and casts from outside the table are not keys");
  return kNames[static_cast<std::size_t>(index)];
}

}  // namespace engine
