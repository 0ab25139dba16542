/*
 * Gives physics bodies the pushes of hero attacks. Attack finds its bodies with a sphere query and
 * frees each one before pushing it, while PunchAttack pushes a single given target. Both compute a
 * unit direction from the target towards the attacker and hand it to ApplyAttackForce, which
 * reverses it.
 */
#include "game/heroes/attack_manager.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/core/car_wreck.h"
#include "game/core/sound_name_manager.h"
#include "game/core/traffic_release.h"
#include "game/heroes/hero_sound.h"

namespace game {

void AttackManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("audioManager", audioManager);
}

void AttackManager::PlaySound(const char* name) {
  PlayHeroSound(*this, audioManager, name);
}

void AttackManager::Attack(const engine::Transform& _attackCenter, float _attackRange,
                           engine::LayerMask _attackLayer, float _explosionPower) {
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  if (physics == nullptr) return;
  const engine::Vec3 center = _attackCenter.Position();
  // Queries leave triggers out, as the area attack must.
  for (engine::Collider* collider : physics->OverlapSphere(center, _attackRange, _attackLayer)) {
    // Only a collider on the body's own object counts, so a body of several parts is hit once.
    engine::Body* body = collider->GetObject().GetComponent<engine::Body>();
    if (body == nullptr) continue;
    // Comes before the push, because a kinematic body does not respond to forces. It is done here
    // for props too, since TakeOutOfTraffic leaves an object without a navigation agent and
    // TrafficCar untouched.
    body->SetKinematic(false);
    body->SetUseGravity(true);
    engine::Object& object = body->GetObject();
    TakeOutOfTraffic(object, BodyRelease::FreeConstraints);
    WreckCar(object);
    PlaySound(SoundNameManager::CarCrash);
    // Points from the object to the centre, the reverse of the push. With the centre at the
    // origin, an object at (2, 0, 0) and power 10, d is (-1, 0, 0) and the velocity changes by
    // (10, 0, 0).
    const engine::Vec3 d = engine::Normalized(center - object.GetTransform().Position());
    ApplyAttackForce(*body, d, _explosionPower);
  }
}

void AttackManager::ApplyAttackForce(engine::Body& _rBody, const engine::Vec3& _direction,
                                     float _explosionPower) {
  _rBody.AddForce(-_direction * _explosionPower, engine::ForceMode::VelocityChange);
  // The spin is added to what the body already has, around the axis of the push itself.
  _rBody.SetAngularVelocity(_rBody.AngularVelocity() + _direction * _explosionPower);
}

void AttackManager::PunchAttack(const engine::Transform& _punchTrans, engine::Object& _target,
                                float _explosionForece) {
  // Unlike Attack, this leaves the body's kinematic state and the traffic alone, so a target that
  // is still kinematic has to be released first.
  auto* body = _target.GetComponent<engine::Body>();
  if (body == nullptr) return;
  const engine::Vec3 d =
      engine::Normalized(_punchTrans.Position() - _target.GetTransform().Position());
  ApplyAttackForce(*body, d, _explosionForece);
}

void AttackManager::DestroyTarget(engine::Object& _destroyObj) {
  GetWorld().Destroy(_destroyObj, 5.0f);
}

}  // namespace game
