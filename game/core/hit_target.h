// What the heroes' blows need of an enemy: the hit itself. The enemy components (EnemyFSM, and the
// guards' EnemyBehaviorManager) implement it; a punch, a kick, a thrown enemy, a bullet or a blast
// finds it on the object it struck (a cross-cast through GetComponent) and does no harm where
// there is none.
#pragma once

#include "engine/core/math.h"

namespace game {

class HitTarget {
 public:
  virtual ~HitTarget() = default;

  // Damage from a hero's hit, a blast or a bullet, with the hit's reaction and effect.
  virtual void GetHit(float _damage) = 0;
  // The same from a place (the fist, the bullet, the blast's centre), which the struck figure
  // reels back from. A target that does not reel takes the plain hit.
  virtual void GetHit(float _damage, const engine::Vec3& /*from*/) { GetHit(_damage); }
};

}  // namespace game
