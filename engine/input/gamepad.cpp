/*
 * Maps gamepad buttons to their names and back through one table, using the enumerator's value as
 * the index.
 */
#include "engine/input/gamepad.h"

namespace engine {
namespace {

// Entries must stand in the enum's order. A shorter list would still compile and leave empty names
// at its end.
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames = {
    "South",         "East",   "West",      "North",      "Back",
    "Start",         "Guide",  "LeftStick", "RightStick", "LeftShoulder",
    "RightShoulder", "DPadUp", "DPadDown",  "DPadLeft",   "DPadRight"};

}  // namespace

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  for (std::size_t i = 0; i < kButtonNames.size(); ++i) {
    if (kButtonNames[i] == name) return static_cast<GamepadButton>(i);
  }
  return std::nullopt;
}

std::string_view GamepadButtonName(GamepadButton button) {
  const auto index = static_cast<std::size_t>(button);
  return index < kButtonNames.size() ? kButtonNames[index] : std::string_view("?");
}

}  // namespace engine
