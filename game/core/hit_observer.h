// Who wants to know that a blow landed on a figure: the HUD shows the damage, a health bar and
// a stronger burst for a killing blow, and holds the game for a moment (hit-stop). The enemies
// report every hit they take to the first HitObserver in the scene (World::FindComponent), and
// report nothing while there is none. Called from the hit's contact callback or frame step.
#pragma once

#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace game {

struct HitReport {
  engine::Object* target = nullptr;  // the struck figure's root object; valid during the call
  float damage = 0.0f;               // health points taken
  float healthFraction = 0.0f;       // health left afterwards over health at the start, 0..1
  bool killed = false;               // this blow brought the health to 0 or below
  engine::Vec3 at{0.0f};             // where the blow landed (world)
  float figureHeight = 1.8f;         // metres: the top of the struck figure above its feet
};

class HitObserver {
 public:
  virtual ~HitObserver() = default;
  virtual void OnHit(const HitReport& hit) = 0;
};

}  // namespace game
