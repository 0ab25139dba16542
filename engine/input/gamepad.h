// Gamepads as the input system keeps them: up to kMaxGamepads, each with six axes and fifteen
// buttons. Face buttons are named by where they sit (South is the lower one), not by a label.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

inline constexpr int kMaxGamepads = 4;

enum class GamepadAxis : int {
  LeftX,  // -1 left .. 1 right
  LeftY,  // -1 down .. 1 up
  RightX,
  RightY,
  LeftTrigger,  // 0 released .. 1 fully pulled
  RightTrigger,
  Count
};

enum class GamepadButton : int {
  South,
  East,
  West,
  North,
  Back,
  Start,
  Guide,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};

inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

// Buttons by the enumerator's name ("South", "Start", "DPadUp", "LeftShoulder"), as data names
// them; nullopt for any other text. Case counts.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);

// Held/down/up flags of one button or key: held is the state, down and up the edges of this frame.
struct ButtonState {
  bool held = false;
  bool down = false;  // went down since the last frame's end
  bool up = false;    // came up since the last frame's end

  void Feed(bool pressed) {
    if (pressed == held) return;
    held = pressed;
    (pressed ? down : up) = true;
  }
  void EndFrame() { down = up = false; }
};

struct GamepadState {
  bool connected = false;
  std::array<float, kGamepadAxisCount> axes{};
  std::array<ButtonState, kGamepadButtonCount> buttons{};
};

}  // namespace engine
