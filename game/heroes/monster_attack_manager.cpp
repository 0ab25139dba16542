/*
 * Takes one pickable object from entering the trigger zone to being thrown. The trigger handlers
 * gather two things that SetupPickable needs together: entry stores the object's name, which
 * selects the hold point, and persisting contact stores the handle of the object to move. OnFrame
 * then carries the object until SetupAfterPick parents it to the hold point, and OnThrowing
 * detaches, launches and schedules it for destruction. UiManager::IsPick mutes the trigger
 * handlers, while this class's own static IsPick, like IsSetupPosition, lets OnFrame carry.
 */
#include "game/heroes/monster_attack_manager.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "game/core/car_wreck.h"
#include "game/core/form_hud.h"
#include "game/core/object_refs.h"
#include "game/core/tag_manager.h"
#include "game/core/traffic_release.h"
#include "game/core/ui_manager.h"
#include "game/heroes/throw_force_manager.h"

namespace game {

namespace {

// Spherical interpolation of two vectors taken as they are (here: two sets of Euler angles): the
// direction turns from a towards b by the fraction t of the angle between them and the length
// goes linearly. t is clamped to 0..1.
engine::Vec3 SlerpVector(const engine::Vec3& a, const engine::Vec3& b, float t) {
  t = engine::Clamp01(t);
  const float la = engine::Length(a);
  const float lb = engine::Length(b);
  // A vector of almost no length has no direction to turn, and dividing by its length would give
  // infinities or NaN.
  if (la < 1e-6f || lb < 1e-6f) return engine::Lerp(a, b, t);
  const engine::Vec3 da = a / la;
  const engine::Vec3 db = b / lb;
  // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
  const float angle = std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f));
  if (angle < 1e-6f) return engine::Lerp(a, b, t);
  engine::Vec3 axis = glm::cross(da, db);
  if (engine::SqrLength(axis) < 1e-12f) {
    // Opposite directions: any axis at right angles will do.
    axis = glm::cross(da, std::abs(da.x) < 0.9f ? engine::kRight : engine::kUp);
  }
  // Example: from (0, 90, 0) to (0, 0, 90) with t = 0.5 the direction turns 45 degrees and the
  // length stays 90, giving about (0, 63.6, 63.6).
  const engine::Quat turn = glm::angleAxis(angle * t, engine::Normalized(axis));
  return (turn * da) * engine::Lerp(la, lb, t);
}

bool HasTag(const engine::Object& object, std::initializer_list<const char*> tags) {
  for (const char* tag : tags) {
    if (object.CompareTag(tag)) return true;
  }
  return false;
}

}  // namespace

void MonsterAttackManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("uiManager", uiManager);
  fields.Field("pickupInfo", pickupInfo);
  fields.Field("camTransform", camTransform);
  fields.Field("forceAmount", forceAmount);
}

bool MonsterAttackManager::IsPickableTag(const engine::Object& object) {
  // OnTriggerPersist spells out the same tags in a list of its own. A tag added only here would
  // show the pick button without the object becoming the target.
  return HasTag(object, {TagManager::Car, TagManager::Bin, TagManager::RoadBlockA,
                         TagManager::RoadBlockB, TagManager::ConcreteBlock});
}

FormHud* MonsterAttackManager::Hud() {
  if (engine::Object* object = ResolveObjectRef(*this, uiManager)) {
    if (auto* hud = object->GetComponent<FormHud>()) return hud;
  }
  return GetWorld().FindComponent<FormHud>(true);
}

void MonsterAttackManager::ShowButtons(bool pick, bool throwButton) {
  if (FormHud* hud = Hud()) hud->Pick_Throw_Ui(pick, throwButton);
}

void MonsterAttackManager::OnTriggerBegin(engine::Collider& other) {
  if (UiManager::IsPick) return;
  engine::Object& object = other.GetObject();
  if (!IsPickableTag(object)) return;
  ShowButtons(true, false);
  IsInRange = true;
  pickableName = object.Name();
}

void MonsterAttackManager::OnTriggerPersist(engine::Collider& other) {
  if (UiManager::IsPick) return;
  engine::Object& object = other.GetObject();
  // A car counts only while the range flag says something entered: its entry set the name.
  if (HasTag(object, {TagManager::Bin, TagManager::RoadBlockA, TagManager::RoadBlockB,
                      TagManager::ConcreteBlock}) ||
      (object.CompareTag(TagManager::Car) && IsInRange)) {
    // Written again on each persisting contact, so with several candidates in the zone the one
    // reported last is the target.
    targetObject = &object;
  }
}

void MonsterAttackManager::OnTriggerEnd(engine::Collider& other) {
  if (UiManager::IsPick) return;
  if (!IsPickableTag(other.GetObject())) return;
  ShowButtons(false, false);
  IsInRange = false;
}

void MonsterAttackManager::SetupPickable() {
  engine::Object* object = targetObject.Get();
  if (object == nullptr) return;
  for (PickUpInfo& info : pickupInfo) {
    if (info.Name != pickableName) continue;
    engine::Object* holdPoint = ResolveObjectRef(*this, info.position);
    if (holdPoint == nullptr) {
      engine::Log::Warning("MonsterAttackManager on \"", GetObject().Name(),
                           "\": the hold point of \"", info.Name, "\" (\"", info.position.path,
                           "\") is not in the scene");
    }
    // Assigned even when null, so a listed object whose hold point is missing does not travel to
    // the one left from an earlier pick. The first entry with the name wins.
    targetTransform = holdPoint;
    break;
  }
  // Without a body the object can be moved through its transform in OnFrame without the physics
  // simulation moving it as well.
  if (auto* body = object->GetComponent<engine::Body>()) GetWorld().Destroy(*body);
  TakeOutOfTraffic(*object, BodyRelease::KeepConstraints);
  if (!targetTransform) return;
  // As a trigger the box pushes nothing aside while it is carried; OnThrowing makes it solid
  // again.
  if (auto* box = object->GetComponent<engine::BoxCollider>()) box->SetTrigger(true);
  IsSetupPosition = true;
}

void MonsterAttackManager::OnFrame() {
  if (!IsSetupPosition && !IsPick) return;
  engine::Object* object = targetObject.Get();
  engine::Object* holdPoint = targetTransform.Get();
  if (object == nullptr || holdPoint == nullptr) return;
  engine::Transform& moved = object->GetTransform();
  const engine::Transform& hold = holdPoint->GetTransform();
  const float d = engine::Distance(moved.Position(), hold.Position());
  // This test also keeps d away from zero for the division further down.
  if (d <= kAttachDistance) {
    SetupAfterPick();
    return;
  }
  const float dt = GetWorld().GetTime().DeltaTime();
  // The factor is a share of the remaining turn: a 0.01 s frame covers half of it, and a frame of
  // 0.02 s or more takes over the hold rotation at once.
  moved.SetEulerAngles(SlerpVector(moved.EulerAngles(), hold.EulerAngles(), dt * kTurnFactor));
  // Dividing by d turns the fraction into a steady speed: at d = 2 and dt = 0.016 the step is 0.32
  // units, which is 0.16 of the way.
  moved.SetPosition(engine::Lerp(moved.Position(), hold.Position(), dt * kCarrySpeed / d));
}

void MonsterAttackManager::SetupAfterPick() {
  engine::Object* object = targetObject.Get();
  engine::Object* holdPoint = targetTransform.Get();
  if (object != nullptr && holdPoint != nullptr) object->SetParent(holdPoint, true);
  // With both flags down OnFrame returns at its first test, and from here the parenting moves the
  // object.
  IsSetupPosition = false;
  IsPick = false;
}

void MonsterAttackManager::OnThrowing() {
  engine::Object* object = targetObject.Get();
  // The ThrowForceManager added below doubles as the mark of an object already launched.
  if (object == nullptr || object->GetComponent<ThrowForceManager>() != nullptr) return;
  // A release ends any carrying still under way, or the next frame would pull it back.
  IsSetupPosition = false;
  IsPick = false;
  // Detached before the launch, or the flight would still follow the movements of the hold point.
  object->SetParent(nullptr, true);
  auto& flight = object->AddComponent<ThrowForceManager>();
  flight.SetupProperties(forceAmount, GetTransform(), kThrownMass);
  if (auto* box = object->GetComponent<engine::BoxCollider>()) box->SetTrigger(false);
  WreckCar(*object);
  ShowButtons(false, false);
  DestroyTarget(*object);
}

void MonsterAttackManager::DestroyTarget(engine::Object& _destroyObj) {
  GetWorld().Destroy(_destroyObj, kDestroyDelay);
}

}  // namespace game
