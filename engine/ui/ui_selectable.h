// The base of UI elements that the pointer presses: buttons, toggles, sliders, and on-screen
// controls written elsewhere (joysticks, touch pads) that derive from it.
//
// A press has three steps, driven by UiSystem from the pointer or by name from scripts:
//   Press   the pointer went down over the element (refused unless interactive and not held),
//   Drag    the pointer moved while it held the element,
//   Release the pointer came up; `inside` when it came up over the element, which makes a click.
// A held element that is disabled, deactivated or destroyed is released at once without a click,
// so a start/stop pair always ends. All positions are screen pixels, origin top-left, y down.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// Where the pointer is, and the element's own rectangle at that moment, both in screen pixels.
struct UiPointerEvent {
  Vec2 position{0.0f};
  UiScreenRect rect;
};

class UiSelectable : public Component {
 public:
  bool interactable = true;

  // Interactable, enabled and active in the hierarchy.
  bool IsInteractive() const { return interactable && IsActiveAndEnabled(); }
  bool IsPressed() const { return pressed_; }

  // Returns false (and does nothing) when not interactive or already held.
  bool Press(const UiPointerEvent& event);
  // Ignored unless held.
  void Drag(const UiPointerEvent& event);
  // Ignored unless held. A click needs `inside` and the element still interactive.
  void Release(const UiPointerEvent& event, bool inside);

  // Subclasses that override OnDisable must call this one.
  void OnDisable() override;
  void Fields(FieldVisitor& fields) override;

 protected:
  // Hooks for subclasses, called with the element held (IsPressed() is true during all three).
  virtual void OnPress(const UiPointerEvent& /*event*/) {}
  virtual void OnDrag(const UiPointerEvent& /*event*/) {}
  virtual void OnRelease(const UiPointerEvent& /*event*/, bool /*click*/) {}

 private:
  bool pressed_ = false;
  bool releasing_ = false;
};

}  // namespace engine
