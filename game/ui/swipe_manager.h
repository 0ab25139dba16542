// Turns a horizontal swipe of the primary pointer (first touch or left mouse button) into one
// small sideways step of a level list of the menu. Direction is decided by x alone: released
// left of the press is a swipe left (the list steps +200 units), anything else, a tap included,
// a swipe right (-200 units). The step is scaled by the frame time, so it is offset * dt once
// per release and nothing while the game is paused (time scale 0).
//
// UI layout ignores transform positions, so on an object with a UiRect the step moves its
// anchoredPosition.x (reference pixels); on any other object it moves the world position.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace game::ui {

class SwipeManager : public engine::Component {
 public:
  engine::ObjectRef levelUi;                 // the object that is moved (scene data)
  engine::Vec2 firstPressPos{0.0f, 0.0f};    // screen pixels, when the press began
  engine::Vec2 currentPressPos{0.0f, 0.0f};  // screen pixels, when the press ended

  void Fields(engine::FieldVisitor& fields) override;
  // Records the press position on the pointer's down edge; on its up edge records the release
  // position and takes the step. Both edges in one frame (a quick tap) do both, in that order.
  void OnFrame() override;
  void OnCalculateLeftRigh();

  static constexpr float kStep = 200.0f;
};

}  // namespace game::ui
