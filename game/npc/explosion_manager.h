// A blast: the component of the blast template, which a grenade creates when it goes off and the
// human hero's hammer creates where it hits the floor. The blast runs once, when its object
// starts, and the object removes itself 10 seconds later.
//
// What the blast does to each solid collider within `attackRange` of the centre on the layers of
// `attackLayer` (the collider's own object is the one looked at):
//   - its physics body, if any, becomes dynamic and subject to gravity;
//   - tagged "Enemy": 50 damage through the object's EnemyFSM (no push);
//   - tagged "Car": a traffic car (one with a navigation agent) is taken out of traffic for good,
//     a car with a body is pushed away from the centre and spun, and every car is wrecked
//     (CarWreck);
//   - anything else only starts falling.
// Nothing is destroyed by the blast.
//
// Creators may overwrite `attackRange` (the hammer sets 4, through SetAttackRange) and
// `blastSound` (the hammer plays its own, through SetBlastSound) right after creating the object:
// the blast reads its fields at OnStart, which comes after the creator's calls.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "game/core/blast_area.h"

namespace engine {
class Body;
class Transform;
}  // namespace engine

namespace game {

class ExplosionManager : public engine::Component, public BlastArea {
 public:
  // Damage dealt to every enemy collider in the radius.
  static constexpr float kBlastDamage = 50.0f;
  // Seconds the blast object stays after its blast.
  static constexpr float kLifetime = 10.0f;

  engine::ObjectRef attackCenter;  // centre of the blast; empty: this object
  float attackRange = 0.0f;        // radius, scene units
  // Layers the blast affects, named in data ("attackLayer": ["Default", "Enemy"]) and turned
  // into this mask at OnStart.
  engine::LayerMask attackLayer = 0;
  std::vector<std::string> attackLayerNames;
  float explosionPower = 0.0f;       // velocity change given to cars, units per second
  std::string blastSound = "Blast";  // played at the blast; empty: silent

  void Fields(engine::FieldVisitor& fields) override;
  // Runs the blast with the fields above, then schedules this object's removal.
  void OnStart() override;
  // Sets attackRange (the hammer's blast, as a BlastArea).
  void SetAttackRange(float range) override { attackRange = range; }
  void SetBlastSound(const char* name) override { blastSound = name; }

  // The blast around `_attackCenter`'s position. Any phase but contact delivery's middle is fine;
  // it creates and destroys nothing.
  void Attack(const engine::Transform& _attackCenter, float _attackRange,
              engine::LayerMask _attackLayer, float _explosionPower);
  // Push and spin, independent of mass: a velocity change of -direction * power and an angular
  // velocity change of direction * power (radians per second).
  void ApplyAttackForce(engine::Body& _rBody, const engine::Vec3& _direction,
                        float _explosionPower);
};

}  // namespace game
