/*
 * Runs one blast when its object starts. OnStart completes the layer mask, plays the sound, picks
 * the centre and passes the tuning fields to Attack, so anything a creator wants changed has to be
 * set before then. Attack sorts the colliders in range by tag: enemies take damage, while cars are
 * wrecked and, if they have a body, handed to ApplyAttackForce. The object then waits for its
 * delayed removal.
 */
#include "game/npc/explosion_manager.h"

#include "engine/core/world.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "game/core/car_wreck.h"
#include "game/core/hit_target.h"
#include "game/core/object_refs.h"
#include "game/core/tag_manager.h"
#include "game/core/traffic_release.h"
#include "game/heroes/hero_sound.h"
#include "game/npc/car_fsm.h"
#include "game/npc/weapon_layers.h"

namespace game {

void ExplosionManager::Fields(engine::FieldVisitor& f) {
  f.Field("blastSound", blastSound);
  f.Field("attackCenter", attackCenter);
  f.Field("attackRange", attackRange);
  f.Field("attackLayer", attackLayerNames);
  f.Field("explosionPower", explosionPower);
}

void ExplosionManager::OnStart() {
  // The names add to bits already set in the mask rather than replacing them. This has to come
  // before Attack, which filters by the mask.
  attackLayer |= LayerMaskFromNames(*this, attackLayerNames, "attackLayer");
  if (!blastSound.empty()) PlaySceneSound(*this, blastSound.c_str());
  engine::Object* center = ResolveObjectRef(*this, attackCenter);
  Attack((center != nullptr ? *center : GetObject()).GetTransform(), attackRange, attackLayer,
         explosionPower);
  GetWorld().Destroy(GetObject(), kLifetime);
}

void ExplosionManager::Attack(const engine::Transform& _attackCenter, float _attackRange,
                              engine::LayerMask _attackLayer, float _explosionPower) {
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  if (physics == nullptr) return;
  const engine::Vec3 center = _attackCenter.Position();
  // The query's pointers stay valid for this frame, and nothing below destroys at once.
  for (engine::Collider* collider : physics->OverlapSphere(center, _attackRange, _attackLayer)) {
    engine::Object& object = collider->GetObject();
    engine::Log::Info("Expolosion with : ", object.Name());
    engine::Body* body = object.GetComponent<engine::Body>();
    // Comes before the tag checks so that a car's body is already dynamic when ApplyAttackForce
    // pushes it below.
    if (body != nullptr) {
      body->SetKinematic(false);
      body->SetUseGravity(true);
    }
    if (object.CompareTag(TagManager::Enemy)) {
      engine::Log::Info("Down Enemy Health...");
      // Melee enemies and guards alike.
      if (auto* enemy = object.GetComponent<HitTarget>()) enemy->GetHit(kBlastDamage, center);
    } else if (object.CompareTag(TagManager::Car)) {
      if (object.GetComponent<engine::NavAgent>() != nullptr) {
        // A traffic car without its state machine is not one the blast knows: left alone.
        if (object.GetComponent<CarFSM>() == nullptr) continue;
        TakeOutOfTraffic(object, BodyRelease::FreeConstraints);
      }
      WreckCar(object);
      if (body != nullptr) {
        // Points from the car to the centre; ApplyAttackForce negates it for the push. With the
        // centre at (0, 0, 0), a car at (3, 0, 4) and power 10, d is (-0.6, 0, -0.8) and the
        // velocity change (6, 0, 8).
        const engine::Vec3 d = engine::Normalized(center - object.GetTransform().Position());
        ApplyAttackForce(*body, d, _explosionPower);
      }
    }
  }
}

void ExplosionManager::ApplyAttackForce(engine::Body& _rBody, const engine::Vec3& _direction,
                                        float _explosionPower) {
  _rBody.AddForce(-_direction * _explosionPower, engine::ForceMode::VelocityChange);
  _rBody.AddTorque(_direction * _explosionPower, engine::ForceMode::VelocityChange);
}

}  // namespace game
