// What the heroes' blows need of an enemy: the hit itself. The enemy components (EnemyFSM, and the
// guards' EnemyBehaviorManager) implement it; a punch, a kick, a thrown enemy, a bullet or a blast
// finds it on the object it struck (a cross-cast through GetComponent) and does no harm where
// there is none.
#pragma once

namespace game {

class HitTarget {
 public:
  virtual ~HitTarget() = default;

  // Damage from a hero's hit, a blast or a bullet, with the hit's reaction and effect.
  virtual void GetHit(float _damage) = 0;
};

}  // namespace game
