#include "engine/ui/ui_selectable.h"

#include "engine/core/fields.h"

namespace engine {

bool UiSelectable::Press(const UiPointerEvent& event) {
  if (pressed_ || !IsInteractive()) return false;
  pressed_ = true;
  OnPress(event);
  return true;
}

void UiSelectable::Drag(const UiPointerEvent& event) {
  if (pressed_ && !releasing_) OnDrag(event);
}

void UiSelectable::Release(const UiPointerEvent& event, bool inside) {
  // A listener of the release may deactivate this element; the guard keeps that from releasing
  // it a second time.
  if (!pressed_ || releasing_) return;
  releasing_ = true;
  OnRelease(event, inside && IsInteractive());
  releasing_ = false;
  pressed_ = false;
}

void UiSelectable::OnDisable() {
  if (pressed_) Release(UiPointerEvent{}, false);
}

void UiSelectable::Fields(FieldVisitor& fields) {
  fields.Field("interactable", interactable);
}

}  // namespace engine
