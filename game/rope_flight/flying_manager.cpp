/*
 * Holds the flight state and eases the model between two poses. The state operations are called
 * from outside: take-off sets isFirstLandHit, and the next landing clears it and plays its effect.
 * Tilting is separate from the state: both directions go through TiltTowards, which moves the
 * model a small step from its present rotation.
 */
#include "game/rope_flight/flying_manager.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/core/object_refs.h"

namespace game {

void FlyingManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("startingEffect", startingEffect);
  fields.Field("playerMesh", playerMesh);
  fields.Field("playerMeshTo", playerMeshTo);
  fields.Field("isFirstLandHit", isFirstLandHit);
  fields.Field("currentFS", currentFS);
}

void FlyingManager::OnStart() {
  // Overrides any "currentFS" read from data, so that the first take-off is accepted.
  currentFS = FlyingState::Normal;
}

engine::Object* FlyingManager::PlayerMesh() {
  engine::Object* mesh = ResolveObjectRef(*this, playerMesh);
  if (mesh == nullptr) {
    warnedMesh_.Warn("FlyingManager on '", GetObject().Name(), "': playerMesh '", playerMesh.path,
                     "' not found; the model will not tilt");
  }
  return mesh;
}

engine::Object* FlyingManager::Pose(std::size_t index) {
  // An index past the end of the list counts as a missing pose, like a reference that resolves to
  // nothing.
  engine::Object* pose =
      index < playerMeshTo.size() ? ResolveObjectRef(*this, playerMeshTo[index]) : nullptr;
  if (pose == nullptr) {
    warnedPose_.Warn("FlyingManager on '", GetObject().Name(), "': playerMeshTo needs two ",
                     "pose objects (forward, upright); pose ", index,
                     " is missing, so that tilt is skipped");
  }
  return pose;
}

void FlyingManager::CreateEffect(const engine::Vec3& position) {
  effects_.Show(*this, startingEffect, position, engine::FromEuler({90.0f, 0.0f, 0.0f}),
                kEffectLifetime);
}

void FlyingManager::OnStartFlyState_Activated() {
  // A press during a flight finds StartFly or FlyingIdle here and plays no second effect.
  if (currentFS != FlyingState::Normal) return;
  currentFS = FlyingState::StartFly;
  CreateEffect(GetTransform().Position() + engine::kUp * kEffectOffset);
  isFirstLandHit = true;
}

void FlyingManager::OnFlyingIdle_Activated() {
  currentFS = FlyingState::FlyingIdle;
}

void FlyingManager::OnLanding_Activated() {
  // Limits the effect to one per take-off; a repeated landing call only sets the state.
  if (isFirstLandHit) {
    isFirstLandHit = false;
    CreateEffect(GetTransform().Position() - engine::kUp * kEffectOffset);
  }
  currentFS = FlyingState::Normal;
}

void FlyingManager::OnNormalState_Activated() {
  currentFS = FlyingState::Normal;
}

void FlyingManager::TiltTowards(std::size_t pose) {
  engine::Object* mesh = PlayerMesh();
  // Without a model the pose is not looked up, so a missing mesh does not also warn about poses.
  engine::Object* target = mesh != nullptr ? Pose(pose) : nullptr;
  if (target == nullptr) return;
  engine::Transform& model = mesh->GetTransform();
  // The fraction applies to the angle still left, so the turn slows as it nears the target: with a
  // 1/60 s frame and 90 degrees to go, the first step is 1.5 degrees.
  model.SetRotation(engine::Slerp(model.Rotation(), target->GetTransform().Rotation(),
                                  GetWorld().GetTime().DeltaTime()));
}

void FlyingManager::OnFlyingForward_Activated() {
  TiltTowards(0);
}

void FlyingManager::OnLateFrame() {
  // Runs during forward flight too and pulls against that tilt with an equal fraction, so a held
  // joystick settles the model about halfway between the poses.
  TiltTowards(1);
}

}  // namespace game
