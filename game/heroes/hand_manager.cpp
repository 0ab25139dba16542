/*
 * Turns the start of a hand contact into a blow, through one handler for triggers and one for
 * solid collisions. Both send enemies to HitEnemy, and for a monster's hand both shake the camera,
 * take the car out of traffic, wreck it and push it. The trigger path also plays sounds and pushes
 * with 50, while the solid path plays none here and pushes with 60.
 */
#include "game/heroes/hand_manager.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/platform/log.h"
#include "game/core/car_wreck.h"
#include "game/core/component_names.h"
#include "game/core/hit_target.h"
#include "game/core/object_refs.h"
#include "game/core/sound_name_manager.h"
#include "game/core/tag_manager.h"
#include "game/core/traffic_release.h"
#include "game/heroes/attack_manager.h"
#include "game/heroes/camera_shake_manager.h"
#include "game/heroes/hero_sound.h"

namespace game {

void HandManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("isMonster", isMonster);
  fields.Field("cameraShakeManager", cameraShakeManager);
  fields.Field("monsterManager", monsterManager);
  fields.Field("punchEffect", punchEffect);
  fields.Field("audioManager", audioManager);
}

// The damage depends on LiveHitTarget finding a target, but the effect does not. It appears at the
// hand's position, and an empty punchEffect means no effect and no warning.
void HandManager::HitEnemy(engine::Object& enemy) {
  if (auto* fsm = LiveHitTarget(enemy)) fsm->GetHit(50.0f, GetTransform().Position());
  if (punchEffect.empty()) return;
  if (const engine::ObjectTemplate* effect = GetWorld().Templates().Find(punchEffect)) {
    GetWorld().Instantiate(*effect, GetTransform().Position(), engine::kIdentity);
  } else {
    engine::Log::Warning("HandManager on \"", GetObject().Name(), "\": no template \"", punchEffect,
                         "\" for the punch effect");
  }
}

void HandManager::ShakeCamera() {
  engine::Object* object = ResolveObjectRef(*this, cameraShakeManager);
  auto* shake = object != nullptr ? object->GetComponent<CameraShakeManager>() : nullptr;
  if (shake == nullptr) return;
  // Enabling comes first because OnEnable takes the rest position that the shake is built around.
  // The values ask for 0.1 s at a radius of 0.1, with the counter falling by 0.4 per second.
  shake->SetEnabled(true);
  shake->SetShakeDuration(0.1f, 0.1f, 0.4f);
}

// The push is carried out by the AttackManager on the monster object, with this hand's transform
// as its origin. If either is missing the car is not pushed, though the callers have already
// wrecked it.
void HandManager::PushCar(engine::Object& car, float force) {
  engine::Object* monster = ResolveObjectRef(*this, monsterManager);
  auto* attacker = monster != nullptr ? monster->GetComponent<AttackManager>() : nullptr;
  if (attacker != nullptr) attacker->PunchAttack(GetTransform(), car, force);
}

void HandManager::OnTriggerBegin(engine::Collider& other) {
  engine::Object& object = other.GetObject();
  if (object.CompareTag(TagManager::Enemy) && StrikesEnemy(object)) {
    PlayHeroSound(*this, audioManager, ComponentNames::PunchSound);
    HitEnemy(object);
  }
  if (object.CompareTag(TagManager::Car) && isMonster) {
    PlayHeroSound(*this, audioManager, SoundNameManager::CarCrash);
    ShakeCamera();
    // A driving car is moved by its agent alone and takes no push: the blow takes it out of
    // traffic first, as the solid hand's does.
    TakeOutOfTraffic(object, BodyRelease::FreeConstraints);
    WreckCar(object);
    PushCar(object, 50.0f);
  }
}

void HandManager::OnCollisionBegin(const engine::Collision& collision) {
  engine::Object& object = collision.collider.GetObject();
  if (object.CompareTag(TagManager::Enemy) && StrikesEnemy(object)) HitEnemy(object);
  if (object.CompareTag(TagManager::Car) && isMonster) {
    ShakeCamera();
    // The tag was read from the collider's own object, but the release, the wreck and the push all
    // go to collision.object.
    engine::Object& car = collision.object;
    TakeOutOfTraffic(car, BodyRelease::FreeConstraints);
    WreckCar(car);
    PushCar(car, 60.0f);
  }
}

}  // namespace game
