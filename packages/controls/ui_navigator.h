// Moving through on-screen buttons without a pointer: the D-pad, the left stick or (when
// `keyboard` is set) the arrow keys move the UI focus to the nearest reachable selectable in that
// direction; the gamepad's South button or Enter presses the focused one (held while the button
// is held, a click on release), and East or Escape clicks the first reachable of `backButtons`.
//
// Where it works: while `scopes` is empty, over the selectables below its own object; otherwise
// only while one of the scopes is active, over the selectables below the active ones (a HUD
// navigates its pause and end-of-level panels, not the action buttons). "Reachable" is what a
// pointer at the element's centre would press (UiSystem::Reachable), so a panel over others
// limits the choice to itself.
//
// The first focus: when the navigation first has candidates (or its focus becomes unreachable)
// and a gamepad is connected, the first reachable of `preferred`, else the candidate nearest the
// top-left; without a gamepad the focus appears with the first navigation input, so mouse and
// touch players never see it. Timing uses unscaled time, so it works while the game is paused.
// A frame with no navigation input costs one reachability check of the focus, so a HUD with a
// navigator stays cheap.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {
class UiSelectable;
class UiSystem;
class InputSystem;
}  // namespace engine

namespace packages {

class UiNavigator : public engine::Component {
 public:
  std::vector<engine::ObjectRef> scopes;
  std::vector<std::string> backButtons;  // by object name, first reachable one wins
  std::vector<std::string> preferred;    // first focus, by object name
  bool keyboard = true;                  // arrows, Enter and Escape navigate too
  bool gamepad = true;
  float repeatDelay = 0.4f;  // seconds a held direction waits before repeating
  float repeatRate = 0.15f;  // seconds between repeats

  void Fields(engine::FieldVisitor& fields) override;
  void OnFrame() override;
  void OnDisable() override;

  // Every selectable the navigation may focus now, in draw order.
  std::vector<engine::UiSelectable*> Candidates() const;
  // Of `candidates`, the one nearest `from` in `direction` (screen pixels, y down), or null: only
  // those whose centre lies within 60 degrees of the direction count, and a step across weighs less
  // than a step aside.
  engine::UiSelectable* Neighbour(const std::vector<engine::UiSelectable*>& candidates,
                                  const engine::UiSelectable& from,
                                  const engine::Vec2& direction) const;

 private:
  engine::Vec2 HeldDirection(const engine::InputSystem& input) const;
  bool Confirming(const engine::InputSystem& input, bool down) const;
  bool Backing(const engine::InputSystem& input) const;
  engine::UiSelectable* FirstFocus(const std::vector<engine::UiSelectable*>& candidates) const;
  engine::UiSelectable* Named(const std::vector<engine::UiSelectable*>& candidates,
                              const std::string& name) const;
  void ReleaseHeld(engine::UiSystem& ui, bool click);
  // The objects the navigation works below now (none while every scope is hidden).
  std::vector<const engine::Object*> ActiveRoots() const;
  std::vector<engine::UiSelectable*> Candidates(
      const std::vector<const engine::Object*>& roots) const;
  bool FocusUsable(const engine::UiSystem& ui, const engine::UiSelectable& focus,
                   const std::vector<const engine::Object*>& roots) const;

  engine::Handle<engine::UiSelectable> held_;  // pressed by Confirm, not yet released
  engine::Vec2 lastDirection_{0.0f};
  float repeatTimer_ = 0.0f;
  bool hadRoots_ = false;
};

}  // namespace packages
