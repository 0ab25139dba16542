/*
 * Turns what devices and script lines feed in into held states and edges, which game code polls
 * until EndFrame clears the edges. Mouse and finger events also go to the UI when there is one,
 * and whether it took the press is kept beside the pointer's state. Mouse and fingers share one
 * primary pointer, which belongs to a finger while primaryTouch_ is 0 or more. Script keys and
 * taps run through the same feed methods, so their edges are cleared with the rest.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/ui/ui_system.h"

namespace engine {

void InputSystem::FeedKey(Key key, bool down) {
  assert(key != Key::Count && "Key::Count is not a key");
  keys_[Index(key)].Feed(down);
}

bool InputSystem::FeedKey(std::string_view name, bool down) {
  const std::optional<Key> key = KeyFromName(name);
  if (!key) return false;
  FeedKey(*key, down);
  return true;
}

void InputSystem::FeedPointer(float x, float y, bool down) {
  const Vec2 position(x, y);
  // Read before Feed, which overwrites held: the branches below tell press, release and move apart
  // by the old state.
  const bool wasHeld = pointer_.held;
  pointerPosition_ = position;
  pointer_.Feed(down);
  if (down && !wasHeld) {
    pointerPressPosition_ = position;
    // Stays set after the release, so game code that reads a quick tap later in the frame still
    // learns where it began. Without a UI it is false.
    pointerOverUi_ = ui_ != nullptr && ui_->PointerPress(position);
  } else if (!down && wasHeld) {
    if (ui_ != nullptr) ui_->PointerRelease(position);
  } else if (down && ui_ != nullptr) {
    // Movement with nothing pressed updates the position above but is not passed to the UI.
    ui_->PointerMove(position);
  }
}

void InputSystem::FeedTouch(int slot, float x, float y, bool down) {
  if (slot < 0 || slot >= kMaxTouches) return;
  const Vec2 position(x, y);
  bool& held = touches_[static_cast<std::size_t>(slot)];
  const bool wasHeld = held;
  held = down;
  const int pointer = slot + 1;
  bool tookPress = false;
  if (down && !wasHeld) {
    tookPress = ui_ != nullptr && ui_->PointerPress(position, pointer);
  } else if (!down && wasHeld) {
    if (ui_ != nullptr) ui_->PointerRelease(position, pointer);
  } else if (down && ui_ != nullptr) {
    ui_->PointerMove(position, pointer);
  }
  // The primary pointer's state follows its finger; the UI saw the finger already.
  if (down && !wasHeld && primaryTouch_ < 0 && !pointer_.held) {
    // Only a fresh press can claim the primary pointer. If slot 0 lifts while slot 1 is still
    // down, slot 1 does not inherit it; it has to lift and press again.
    primaryTouch_ = slot;
    pointerOverUi_ = tookPress;
  }
  // Tested after the claim above, so the press that claims the pointer also passes and is
  // recorded.
  if (primaryTouch_ != slot) return;
  if (down && !wasHeld) pointerPressPosition_ = position;
  pointerPosition_ = position;
  pointer_.Feed(down);
  // Given up only after Feed has recorded the up edge and the position is stored; the next finger
  // to press may then claim it, even in the same frame.
  if (!down) primaryTouch_ = -1;
}

bool InputSystem::TouchHeld(int slot) const {
  return slot >= 0 && slot < kMaxTouches && touches_[static_cast<std::size_t>(slot)];
}

const GamepadState& InputSystem::Pad(int index) const {
  assert(index >= 0 && index < kMaxGamepads && "gamepad index out of range");
  return gamepads_[static_cast<std::size_t>(index)];
}

GamepadState& InputSystem::Pad(int index) {
  assert(index >= 0 && index < kMaxGamepads && "gamepad index out of range");
  return gamepads_[static_cast<std::size_t>(index)];
}

void InputSystem::SetGamepadConnected(int index, bool connected) {
  GamepadState& pad = Pad(index);
  if (!connected) {
    // Buttons held at the disconnection come up, so a game waiting for a release gets it.
    GamepadState zero;
    // Copying each button before feeding false keeps the edges already recorded this frame. A held
    // button ends with held false and up true; one that was not held is left as it was. The axes
    // and the connected flag come from the fresh state.
    for (std::size_t i = 0; i < pad.buttons.size(); ++i) {
      zero.buttons[i] = pad.buttons[i];
      zero.buttons[i].Feed(false);
    }
    pad = zero;
    return;
  }
  pad.connected = true;
}

void InputSystem::FeedGamepadAxis(int index, GamepadAxis axis, float value) {
  assert(axis != GamepadAxis::Count && "GamepadAxis::Count is not an axis");
  GamepadState& pad = Pad(index);
  pad.connected = true;
  // The finite test has to come first, because clamp passes NaN through. Infinity reads as 0
  // rather than 1, while 1.5 becomes 1.
  pad.axes[static_cast<std::size_t>(axis)] =
      std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void InputSystem::FeedGamepadButton(int index, GamepadButton button, bool down) {
  assert(button != GamepadButton::Count && "GamepadButton::Count is not a button");
  GamepadState& pad = Pad(index);
  pad.connected = true;
  pad.buttons[static_cast<std::size_t>(button)].Feed(down);
}

float InputSystem::GamepadAxisValue(int index, GamepadAxis axis) const {
  return Pad(index).axes[static_cast<std::size_t>(axis)];
}

bool InputSystem::GamepadButtonHeld(int index, GamepadButton button) const {
  return Pad(index).buttons[static_cast<std::size_t>(button)].held;
}

bool InputSystem::GamepadButtonDown(int index, GamepadButton button) const {
  return Pad(index).buttons[static_cast<std::size_t>(button)].down;
}

bool InputSystem::GamepadButtonUp(int index, GamepadButton button) const {
  return Pad(index).buttons[static_cast<std::size_t>(button)].up;
}

Vec2 InputSystem::GamepadStick(GamepadAxis xAxis, GamepadAxis yAxis) const {
  Vec2 strongest(0.0f);
  for (const GamepadState& pad : gamepads_) {
    if (!pad.connected) continue;
    const Vec2 stick(pad.axes[static_cast<std::size_t>(xAxis)],
                     pad.axes[static_cast<std::size_t>(yAxis)]);
    // Squared lengths order the same way as lengths, without a root. Sticks at (0.6, 0) and (0.3,
    // 0.4) compare as 0.36 and 0.25, so the first wins; on a tie the lower index stays.
    if (SqrLength(Vec3(stick, 0.0f)) > SqrLength(Vec3(strongest, 0.0f))) strongest = stick;
  }
  return strongest;
}

bool InputSystem::AnyGamepadButtonHeld(GamepadButton button) const {
  return std::any_of(gamepads_.begin(), gamepads_.end(), [&](const GamepadState& pad) {
    return pad.buttons[static_cast<std::size_t>(button)].held;
  });
}

bool InputSystem::AnyGamepadButtonDown(GamepadButton button) const {
  return std::any_of(gamepads_.begin(), gamepads_.end(), [&](const GamepadState& pad) {
    return pad.buttons[static_cast<std::size_t>(button)].down;
  });
}

// The connected flag is not tested, so the up edges that a disconnection leaves behind are still
// reported.
bool InputSystem::AnyGamepadButtonUp(GamepadButton button) const {
  return std::any_of(gamepads_.begin(), gamepads_.end(), [&](const GamepadState& pad) {
    return pad.buttons[static_cast<std::size_t>(button)].up;
  });
}

VirtualControl& InputSystem::Control(std::string_view name) {
  // The map's std::less<> lets it search by string_view, so strings are built only when a control
  // is first made.
  auto it = controls_.find(name);
  if (it == controls_.end())
    it = controls_.emplace(std::string(name), VirtualControl(std::string(name))).first;
  return it->second;
}

const VirtualControl* InputSystem::FindControl(std::string_view name) const {
  auto it = controls_.find(name);
  return it != controls_.end() ? &it->second : nullptr;
}

bool InputSystem::ApplyScriptAction(const ScriptAction& action) {
  switch (action.kind) {
    case ScriptAction::Kind::Press:
      // A missing UI and a press the UI refuses end in the same warning and false.
      if (ui_ != nullptr && ui_->PressByName(action.name, true)) return true;
      Log::Warning("script: press \"", action.name,
                   "\": no button by that name that a pointer could press "
                   "(absent, inactive, off screen or covered)");
      return false;
    case ScriptAction::Kind::Release:
      if (ui_ != nullptr && ui_->ReleaseByName(action.name)) return true;
      Log::Warning("script: release \"", action.name, "\": no held button by that name");
      return false;
    case ScriptAction::Kind::Axis:
      Control(action.name).SetAxes(action.x, action.y);
      return true;
    case ScriptAction::Kind::Key:
      // Both feeds land in one frame, so a key that was up shows both edges with held false. If it
      // was already held, the first feed changes nothing and only the up edge is added.
      FeedKey(action.key, true);
      FeedKey(action.key, false);
      return true;
    case ScriptAction::Kind::Tap:
      // Over a pointer already held, the first feed counts as a move, and the second ends that
      // older press.
      FeedPointer(action.x, action.y, true);
      FeedPointer(action.x, action.y, false);
      return true;
  }
  return false;
}

// Only edges and the hidden flag are cleared. Held states, stick axes, touches and virtual control
// axes carry over into the next frame.
void InputSystem::EndFrame() {
  for (ButtonState& key : keys_)
    key.EndFrame();
  pointer_.EndFrame();
  for (GamepadState& pad : gamepads_) {
    for (ButtonState& button : pad.buttons)
      button.EndFrame();
  }
  hidden_ = false;
}

}  // namespace engine
