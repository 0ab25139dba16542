// Keyboard, primary pointer, gamepads and named virtual controls, fed by the window layer from
// real devices or by the script runner from script lines, and read by game code.
//
// Feeding and frames: the window layer (or a script) feeds events between frames; what it feeds
// is visible to the whole next frame. "Down" and "Up" are edges: true from the feed until the end
// of the next frame (this system's OnDraw calls EndFrame), so a key pressed and released between
// two frames reads KeyDown and KeyUp both true for one frame, with KeyHeld false. "Held" is the
// state. Values fed during a frame are seen by the rest of that frame and then cleared.
//
// The pointer is the first touch or the left mouse button, in screen pixels with the origin at the
// top-left corner (the convention of UiSystem). Every finger also reaches the UI as a pointer of
// its own, so two thumbs hold two controls at once (the stick and the camera pad). A press goes to
// the UI first: over a raycast target it presses what is there (UiSystem::PointerPress), and
// PointerOverUi() tells game code to leave that press alone. Pointer edges are recorded either way.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/input/gamepad.h"
#include "engine/input/key.h"
#include "engine/input/script_action.h"
#include "engine/input/virtual_control.h"

namespace engine {

class UiSystem;

class InputSystem : public System {
 public:
  // `ui` receives pointer presses; it must outlive this system (both belong to the world; add the
  // UiSystem first). Null: the pointer reaches no UI.
  explicit InputSystem(UiSystem* ui = nullptr) : ui_(ui) {}
  void SetUi(UiSystem* ui) { ui_ = ui; }

  // Keyboard.
  void FeedKey(Key key, bool down);
  // Returns false, with no effect, for a name not in the key table (key.h).
  bool FeedKey(std::string_view name, bool down);
  bool KeyHeld(Key key) const { return keys_[Index(key)].held; }
  bool KeyDown(Key key) const { return keys_[Index(key)].down; }
  bool KeyUp(Key key) const { return keys_[Index(key)].up; }

  // Primary pointer. A feed with the same `down` as before is a move.
  void FeedPointer(float x, float y, bool down);
  Vec2 PointerPosition() const { return pointerPosition_; }
  // Where the current (or last) press began: with a press and release between two frames (a
  // quick tap), PointerPosition() is the release point and this the press point.
  Vec2 PointerPressPosition() const { return pointerPressPosition_; }
  bool PointerHeld() const { return pointer_.held; }
  bool PointerDown() const { return pointer_.down; }
  bool PointerUp() const { return pointer_.up; }
  // The current (or last) press began over the UI.
  bool PointerOverUi() const { return pointerOverUi_; }

  // Fingers, by slot 0..kMaxTouches-1 (the window layer maps the device's finger ids to slots).
  // Each reaches the UI as pointer slot + 1. The first finger down while neither the mouse nor
  // another finger holds the primary pointer becomes the primary pointer until it lifts. A feed
  // with the same `down` as before is a move; a slot out of range is ignored.
  static constexpr int kMaxTouches = 10;
  void FeedTouch(int slot, float x, float y, bool down);
  bool TouchHeld(int slot) const;

  // Gamepads, index 0..kMaxGamepads-1. A gamepad counts as connected from its first feed until
  // SetGamepadConnected(index, false), which also zeroes it.
  void SetGamepadConnected(int index, bool connected);
  void FeedGamepadAxis(int index, GamepadAxis axis, float value);  // clamped to -1..1
  void FeedGamepadButton(int index, GamepadButton button, bool down);
  bool GamepadConnected(int index) const { return Pad(index).connected; }
  float GamepadAxisValue(int index, GamepadAxis axis) const;
  bool GamepadButtonHeld(int index, GamepadButton button) const;
  bool GamepadButtonDown(int index, GamepadButton button) const;
  bool GamepadButtonUp(int index, GamepadButton button) const;
  // Over every connected gamepad: the stick deflected furthest (x right, y up), and a button's
  // state and edges on any of them, so whichever pad the player picks up works.
  Vec2 GamepadStick(GamepadAxis xAxis, GamepadAxis yAxis) const;
  bool AnyGamepadButtonHeld(GamepadButton button) const;
  bool AnyGamepadButtonDown(GamepadButton button) const;
  bool AnyGamepadButtonUp(GamepadButton button) const;

  // Named virtual controls, made on first use. References stay valid for the system's life.
  VirtualControl& Control(std::string_view name);
  // The control if it was ever made, else null.
  const VirtualControl* FindControl(std::string_view name) const;

  // Carries out one script action through the same paths as the devices (see script_action.h).
  // Returns false, with a warning naming the action, when a press or release finds no button.
  bool ApplyScriptAction(const ScriptAction& action);

  // The window went out of sight (a hidden browser tab, a minimised window): true from the feed
  // until the end of the next frame, like a key's Down edge. The game pauses on it.
  void FeedHidden() { hidden_ = true; }
  bool WentHidden() const { return hidden_; }

  // Clears this frame's edges. OnDraw calls it; call it yourself only without a world.
  void EndFrame();
  void OnDraw() override { EndFrame(); }

 private:
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  const GamepadState& Pad(int index) const;
  GamepadState& Pad(int index);

  UiSystem* ui_;
  std::array<ButtonState, kKeyCount> keys_{};
  ButtonState pointer_;
  Vec2 pointerPosition_{0.0f};
  Vec2 pointerPressPosition_{0.0f};
  bool pointerOverUi_ = false;
  std::array<bool, kMaxTouches> touches_{};  // held
  int primaryTouch_ = -1;                    // the slot that is the primary pointer, or -1
  bool hidden_ = false;
  std::array<GamepadState, kMaxGamepads> gamepads_{};
  std::map<std::string, VirtualControl, std::less<>> controls_;
};

}  // namespace engine
