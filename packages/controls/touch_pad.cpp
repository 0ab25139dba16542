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
}

void TouchPad::OnDrag(const engine::UiPointerEvent& event) {
  moved_ += engine::Vec2(event.position.x - last_.x, last_.y - event.position.y);
  last_ = event.position;
}

void TouchPad::OnFrame() {
  const engine::Vec2 axes =
      glm::clamp(moved_ * sensitivity, engine::Vec2(-1.0f), engine::Vec2(1.0f));
  moved_ = engine::Vec2(0.0f);
  if (axes == engine::Vec2(0.0f) && axes_ == engine::Vec2(0.0f)) return;
  axes_ = axes;
  const std::string& name = controlName.empty() ? GetObject().Name() : controlName;
  if (auto* input = GetWorld().GetSystem<engine::InputSystem>()) input->Control(name).SetAxes(axes);
}

}  // namespace packages
