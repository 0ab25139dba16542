// A button. Its object's name is the operation it is bound to, with an optional bound argument
// after a colon ("OnPunch_Clicked", "SwitchPlayer:3"); scripts and tests press it by that name
// through UiSystem.
//
// Listeners (added by game code in OnCreate/OnStart; called on the main thread, between or within
// frames as the pointer is fed):
// - click listeners run when a press is released over the button;
// - press listeners get true on the press and false on the release (with or without a click), the
//   shape of a start/stop pair such as punch or fly. A held button that goes away is released.
// A listener may add listeners, deactivate or destroy (deferred) objects, this button included.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ui_selectable.h"

namespace engine {

class UiText;

class UiButton : public UiSelectable {
 public:
  void AddListener(std::function<void()> onClick);
  void AddPressListener(std::function<void(bool pressed)> onPress);
  void RemoveAllListeners();

  // The button's label: the first UiText on a descendant (depth first, inactive ones included),
  // or null.
  UiText* Label() const;

 protected:
  void OnPress(const UiPointerEvent& event) override;
  void OnRelease(const UiPointerEvent& event, bool click) override;

 private:
  std::vector<std::function<void()>> clickListeners_;
  std::vector<std::function<void(bool)>> pressListeners_;
};

}  // namespace engine
