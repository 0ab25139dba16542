// A drag area for looking around: a UI element (usually the right half of the screen) whose drags
// write the pointer's movement into the InputSystem's virtual control of the same name as its
// object ("CameraControl" unless controlName says otherwise).
//
// Each frame the axes are the pointer movement since the last frame, in screen pixels times
// `sensitivity`, x right and y up, clamped to -1..1. A frame without movement writes 0 once; after
// that it writes nothing, so a script's `axis` line keeps its value. The mouse is the primary
// pointer, so a mouse drag over the pad turns the camera on the desktop the same way. A gamepad's
// right stick turns it too: full tilt gives gamepadRate axis units a second (times the frame's
// time, so the turn does not depend on the frame rate), zero inside gamepadDeadZone.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/ui_selectable.h"

namespace packages {

class TouchPad : public engine::UiSelectable {
 public:
  float sensitivity = 0.02f;  // axis units per pixel moved in one frame
  float gamepadRate = 40.0f;  // axis units per second at full tilt of the right stick
  float gamepadDeadZone = 0.2f;
  std::string controlName;  // empty: the object's name

  // The axes written this frame (the movement of the frame before it, scaled).
  engine::Vec2 Axes() const { return axes_; }
  bool Dragging() const { return IsPressed(); }

  void Fields(engine::FieldVisitor& fields) override;
  void OnFrame() override;

 protected:
  void OnPress(const engine::UiPointerEvent& event) override { last_ = event.position; }
  void OnDrag(const engine::UiPointerEvent& event) override;

 private:
  engine::Vec2 moved_{0.0f};  // pixels since the last frame, y up
  engine::Vec2 last_{0.0f};
  engine::Vec2 axes_{0.0f};
};

}  // namespace packages
