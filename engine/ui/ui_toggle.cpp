/*
 * Changes by click or code meet in SetIsOn; the data visitor touches the state directly, so no
 * listener runs for it.
 */
#include "engine/ui/ui_toggle.h"

#include "engine/core/fields.h"

namespace engine {

void UiToggle::SetIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  if (!notify) return;
  // A copy, so a listener may add or clear listeners during the loop.
  const auto listeners = listeners_;
  for (const auto& listener : listeners)
    listener(isOn_);
}

void UiToggle::AddListener(std::function<void(bool)> onValueChanged) {
  listeners_.push_back(std::move(onValueChanged));
}

void UiToggle::OnRelease(const UiPointerEvent& /*event*/, bool click) {
  if (click) SetIsOn(!isOn_);
}

void UiToggle::Fields(FieldVisitor& fields) {
  UiSelectable::Fields(fields);
  fields.Field("isOn", isOn_);
}

}  // namespace engine
