// What the heroes' blows need of an enemy: the hit itself. The enemy component (EnemyFSM)
// implements it; a punch, a kick, a thrown enemy or a bullet finds it on the object it struck (a
// cross-cast through GetComponent) and does no harm where there is none: guards carry the "Enemy"
// tag but take no hits.
#pragma once

#include "engine/core/math.h"

namespace game {

class HitTarget {
 public:
  virtual ~HitTarget() = default;

  // Damage from a hero's hit, a blast or a bullet, with the hit's reaction and effect.
  virtual void GetHit(float _damage) = 0;
  // The same from a place (the fist, the bullet, the blast's centre), which the struck figure
  // reels back from.
  virtual void GetHit(float _damage, const engine::Vec3& from) = 0;
};

}  // namespace game
