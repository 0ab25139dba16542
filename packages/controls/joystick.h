// The on-screen stick: a UI element (a ring with a knob) that a finger or the mouse drags, writing
// its axes into the InputSystem's virtual control of the same name as its object ("PlayerControl"
// unless controlName says otherwise), x right and y up, each -1..1.
//
// Pointer: a press anywhere in the element's rectangle starts a drag; the axes are the pointer's
// offset from the rectangle's centre over the ring's radius (half the shorter side times
// handleRange), clamped to the unit circle, zero inside the dead zone. Release sets them to 0.
// Keyboard: while no drag holds it, WASD and the arrow keys drive it (diagonals at unit length);
// releasing the last key writes 0 once. Gamepad: while neither a drag nor a key drives it, the
// left stick of any connected pad does (zero inside gamepadDeadZone, rescaled beyond it, so a
// stick at rest writes nothing); centring the stick writes 0 once. Otherwise it writes nothing,
// so a script's `axis` line keeps its value.
//
// Visuals: children "Ring" and "Knob" with UiImages (sprites "Ring" and "Knob"), made in OnCreate
// when the object has no child named "Knob"; the knob follows the axes.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/ui_selectable.h"

namespace packages {

class Joystick : public engine::UiSelectable {
 public:
  float handleRange = 1.0f;      // how far the knob travels, as a fraction of the ring's radius
  float deadZone = 0.1f;         // axes below this length read 0
  bool keyboard = true;          // WASD and arrows drive the stick
  bool gamepad = true;           // a gamepad's left stick drives it
  float gamepadDeadZone = 0.2f;  // a resting thumbstick reads up to about this much
  std::string controlName;       // empty: the object's name

  engine::Vec2 Axes() const { return axes_; }
  float Horizontal() const { return axes_.x; }
  float Vertical() const { return axes_.y; }

  void Fields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnFrame() override;
  void OnDisable() override;

 protected:
  void OnPress(const engine::UiPointerEvent& event) override { FromPointer(event); }
  void OnDrag(const engine::UiPointerEvent& event) override { FromPointer(event); }
  void OnRelease(const engine::UiPointerEvent& event, bool click) override;

 private:
  void FromPointer(const engine::UiPointerEvent& event);
  void Write(const engine::Vec2& axes);

  // The keyboard's and the gamepad's axes now (zero when neither is pressed).
  engine::Vec2 KeyboardAxes() const;
  engine::Vec2 GamepadAxes() const;

  engine::Vec2 axes_{0.0f};
  bool keyboardActive_ = false;
  bool gamepadActive_ = false;
};

}  // namespace packages
