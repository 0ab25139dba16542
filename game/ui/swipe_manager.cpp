#include "game/ui/swipe_manager.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_fields.h"
#include "engine/ui/ui_rect.h"
#include "game/core/object_refs.h"

namespace game::ui {

void SwipeManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("levelUi", levelUi);
  engine::UiVec2Field(fields, "firstPressPos", firstPressPos);
  engine::UiVec2Field(fields, "currentPressPos", currentPressPos);
}

void SwipeManager::OnFrame() {
  const auto* input = GetWorld().GetSystem<engine::InputSystem>();
  if (input == nullptr) return;
  // A press and its release can fall between the same two frames (a quick tap or flick): both
  // edges are then seen together and the release still takes its step.
  if (input->PointerDown()) firstPressPos = input->PointerPressPosition();
  if (input->PointerUp() && !input->PointerHeld()) {
    currentPressPos = input->PointerPosition();
    OnCalculateLeftRigh();
  }
}

void SwipeManager::OnCalculateLeftRigh() {
  float offset = 0.0f;
  if (firstPressPos.x > currentPressPos.x) {
    engine::Log::Info("Left...");
    offset = kStep;
  } else {
    engine::Log::Info("Right...");
    offset = -kStep;
  }
  engine::Object* target = ResolveObjectRef(*this, levelUi);
  if (target == nullptr) return;
  // Linear interpolation from p to p + offset by the frame time.
  const float step = offset * GetWorld().GetTime().DeltaTime();
  if (auto* rect = target->GetComponent<engine::UiRect>()) {
    rect->anchoredPosition.x += step;
  } else {
    engine::Transform& transform = target->GetTransform();
    transform.SetPosition(transform.Position() + engine::Vec3(step, 0.0f, 0.0f));
  }
}

}  // namespace game::ui
