// What the heroes' blows need of an enemy: the hit itself. The enemy components (EnemyFSM, and the
// guards' EnemyBehaviorManager) implement it; a punch, a kick, a thrown enemy, a bullet or a blast
// finds it on the object it struck (a cross-cast through GetComponent) and does no harm where
// there is none.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class HitTarget {
 public:
  virtual ~HitTarget() = default;

  // Damage from a hero's hit, a blast or a bullet, with the hit's reaction and effect.
  virtual void GetHit(float _damage) = 0;
  // False once the target is dead: a blow then lands on nothing (no damage, sound or effect).
  virtual bool TakesHits() const { return true; }

  // The same from a place (the fist, the bullet, the blast's centre), which the struck figure
  // reels back from. A target that does not reel takes the plain hit.
  virtual void GetHit(float _damage, const engine::Vec3& /*from*/) { GetHit(_damage); }
};

// The target a blow at `object` strikes, or null when it has none or it takes no more hits.
inline HitTarget* LiveHitTarget(engine::Object& object) {
  auto* target = object.GetComponent<HitTarget>();
  return target != nullptr && target->TakesHits() ? target : nullptr;
}

// Whether a blow at an object tagged "Enemy" counts: not when it strikes a dead enemy.
inline bool StrikesEnemy(engine::Object& object) {
  const auto* target = object.GetComponent<HitTarget>();
  return target == nullptr || target->TakesHits();
}

}  // namespace game
