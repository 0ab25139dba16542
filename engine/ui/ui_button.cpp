/*
 * Keeps a button's click and press callbacks and runs them, in the order they were added, when the
 * press and release hooks are called.
 */
#include "engine/ui/ui_button.h"

#include "engine/core/object.h"
#include "engine/ui/ui_text.h"

namespace engine {

void UiButton::AddListener(std::function<void()> onClick) {
  clickListeners_.push_back(std::move(onClick));
}

void UiButton::AddPressListener(std::function<void(bool)> onPress) {
  pressListeners_.push_back(std::move(onPress));
}

void UiButton::RemoveAllListeners() {
  clickListeners_.clear();
  pressListeners_.clear();
}

// The search starts at the children, so a UiText on the button's own object is not found.
UiText* UiButton::Label() const {
  for (Object* child : GetObject().Children()) {
    if (UiText* text = child->GetComponentInChildren<UiText>(true)) return text;
  }
  return nullptr;
}

// Listeners run from copies: one may add or remove listeners while the list is walked.
void UiButton::OnPress(const UiPointerEvent& /*event*/) {
  const auto listeners = pressListeners_;
  for (const auto& listener : listeners)
    listener(true);
}

void UiButton::OnRelease(const UiPointerEvent& /*event*/, bool click) {
  const auto pressListeners = pressListeners_;
  for (const auto& listener : pressListeners)
    listener(false);
  if (!click) return;
  // Copied after the press listeners have run, so click listeners they add or remove already count
  // for this click.
  const auto clickListeners = clickListeners_;
  for (const auto& listener : clickListeners)
    listener();
}

}  // namespace engine
