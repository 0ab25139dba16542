/*
 * Gathers pointer movement in moved_ between frames, then OnFrame adds the right stick's turn and
 * writes the sum to the virtual control.
 */
#include "packages/controls/touch_pad.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"

namespace packages {

void TouchPad::Fields(engine::FieldVisitor& fields) {
  UiSelectable::Fields(fields);
  fields.Field("sensitivity", sensitivity);
  fields.Field("controlName", controlName);
  fields.Field("gamepadRate", gamepadRate);
  fields.Field("gamepadDeadZone", gamepadDeadZone);
}

void TouchPad::OnDrag(const engine::UiPointerEvent& event) {
  // Screen y grows downward, so y is subtracted the other way round: a drag from (100, 200) to
  // (110, 195) adds (10, 5), which a sensitivity of 0.02 makes (0.2, 0.1).
  moved_ += engine::Vec2(event.position.x - last_.x, last_.y - event.position.y);
  last_ = event.position;
}

void TouchPad::OnFrame() {
  engine::Vec2 turn = moved_ * sensitivity;
  moved_ = engine::Vec2(0.0f);
  auto* in = GetWorld().GetSystem<engine::InputSystem>();
  if (in != nullptr) {
    const engine::Vec2 stick =
        in->GamepadStick(engine::GamepadAxis::RightX, engine::GamepadAxis::RightY);
    if (glm::length(stick) > gamepadDeadZone) {
      turn += stick * (gamepadRate * GetWorld().GetTime().DeltaTime());
    }
  }
  const engine::Vec2 axes = glm::clamp(turn, engine::Vec2(-1.0f), engine::Vec2(1.0f));
  // Testing the previous axes too lets the first still frame through, so the control is set back
  // to 0.
  if (axes == engine::Vec2(0.0f) && axes_ == engine::Vec2(0.0f)) return;
  axes_ = axes;
  const std::string& name = controlName.empty() ? GetObject().Name() : controlName;
  if (auto* input = GetWorld().GetSystem<engine::InputSystem>()) input->Control(name).SetAxes(axes);
}

}  // namespace packages
