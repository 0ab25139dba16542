// What the player's side needs to know of a figure it fights: where it is, whether it still
// stands and how hurt it is. The enemies implement it; the strike aim, the HUD's markers, map and
// health bars and the follow camera's look at a fight find them by a type search over the scene
// (World::FindComponents<CombatTarget>()). Any phase may call these; they only read.
#pragma once

#include "engine/core/math.h"

namespace game {

class CombatTarget {
 public:
  virtual ~CombatTarget() = default;

  // False from the blow that kills it on (a corpse is no target).
  virtual bool IsTargetAlive() const = 0;
  // Health left over health at the start, 0..1.
  virtual float HealthFraction() const = 0;
  // World position of its feet.
  virtual engine::Vec3 TargetPosition() const = 0;
  // Height of the figure in metres: where a marker or a health bar goes over it.
  virtual float TargetHeight() const = 0;
  // True while it chases or attacks the player: a fight is on.
  virtual bool IsFighting() const = 0;
};

}  // namespace game
