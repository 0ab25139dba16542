// The base of every hero form component: sound playback and the pushes that area attacks and
// monster punches give to physics bodies.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"

namespace engine {
class Body;
class Transform;
}  // namespace engine

namespace game {

class AttackManager : public engine::Component {
 public:
  engine::ObjectRef audioManager;  // the object carrying the scene's AudioManager

  void Fields(engine::FieldVisitor& fields) override;

  // Area attack: every body with a solid collider on `_attackLayer` touching the sphere of
  // `_attackRange` around `_attackCenter` is made dynamic under gravity, taken out of traffic
  // when it is a navigated car, plays "CarCrash" and is pushed away from the centre. Physics
  // step or frame; needs the physics module.
  void Attack(const engine::Transform& _attackCenter, float _attackRange,
              engine::LayerMask _attackLayer, float _explosionPower);
  // An instant velocity change of -_direction * power and angular velocity change of
  // _direction * power (mass and inertia do not matter).
  void ApplyAttackForce(engine::Body& _rBody, const engine::Vec3& _direction,
                        float _explosionPower);
  // Pushes `_target` away from the punching hand with `_explosionForece`.
  void PunchAttack(const engine::Transform& _punchTrans, engine::Object& _target,
                   float _explosionForece);
  // Destroys the object 5 s from now.
  void DestroyTarget(engine::Object& _destroyObj);

 protected:
  // Plays through the referenced sound list, else the scene's first; nothing without one.
  void PlaySound(const char* name);
};

}  // namespace game
