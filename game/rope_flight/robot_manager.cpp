#include "game/rope_flight/robot_manager.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "game/core/anim_param_manager.h"
#include "game/core/object_refs.h"
#include "game/core/sound_name_manager.h"
#include "game/core/tag_manager.h"
#include "game/core/ui_manager.h"
#include "game/heroes/hero_sound.h"
#include "game/rope_flight/flying_manager.h"

namespace game {

namespace {

// Sinking this much slower than kSinkSpeed for kRestSeconds means the robot rests on something:
// the edge of a roof, a prop its ground ray passes beside.
constexpr float kRestStep = 0.1f;
constexpr double kRestSeconds = 0.3;

}  // namespace

void RobotManager::Fields(engine::FieldVisitor& fields) {
  PlayerBase::Fields(fields);
  fields.Field("anim", anim);
  fields.Field("rBody", rBody);
  fields.Field("etcJoyStick", etcJoyStick);
  fields.Field("flyingManager", flyingManager);
}

engine::Animator* RobotManager::GetAnimator() {
  return animator_.Get(*this, anim, "Animator (anim)", "that part of the robot is skipped");
}

engine::Body* RobotManager::GetBody() {
  return body_.Get(*this, rBody, "Body (rBody)", "that part of the robot is skipped");
}

FlyingManager* RobotManager::Flight() {
  return flight_.Get(*this, flyingManager, "FlyingManager (flyingManager)",
                     "that part of the robot is skipped");
}

void RobotManager::OnStart() {
  DisableAllLimbs();
}

void RobotManager::SetFlying(bool flying) {
  if (engine::Animator* animator = GetAnimator()) {
    animator->SetBool(AnimParamManager::IsFlying, flying);
  }
}

void RobotManager::OnFlyingDown() {
  SetFlying(true);
  SetPos();
  isNormalFly = true;
  if (!isNormalFlying) PlaySound(SoundNameManager::Flying);  // the thrusters, until landing
  isNormalFlying = true;
  UiManager::IsFly = true;
  if (FlyingManager* flight = Flight()) flight->OnStartFlyState_Activated();
}

void RobotManager::OnFlyingUP() {
  if (FlyingManager* flight = Flight()) flight->OnFlyingIdle_Activated();
  isNormalFly = false;
}

void RobotManager::SetPos() {
  if (isFirstFly) return;
  isUpBeforeFly = false;
  isFirstFly = true;
  upPos = GetTransform().Position() + engine::kUp * kTakeOffHeight;
  if (engine::Body* body = GetBody()) body->SetUseGravity(false);
  StartRoutine(SetPosWait());
}

engine::Routine RobotManager::SetPosWait() {
  co_await engine::Wait(kUpBeforeFlyWait);
  isUpBeforeFly = true;
}

void RobotManager::OnNormalFlyLand() {
  restTracked_ = false;
  SetFlying(false);
  isFirstFly = false;
  isNormalFly = false;
  isNormalFlying = false;
  UiManager::IsFly = false;
  PlaySceneSound(*this, SoundNameManager::Flying, true);
  if (FlyingManager* flight = Flight()) flight->OnLanding_Activated();
}

engine::Routine RobotManager::NFDWait(bool /*value*/) {
  co_await engine::Wait(1.0);
}

engine::Routine RobotManager::OnLandWait() {
  co_await engine::Wait(0.2);
}

void RobotManager::MoveBy(const engine::Vec3& offset) {
  engine::Transform& t = GetTransform();
  const engine::Vec3 from = t.Position();
  t.SetPosition(engine::Lerp(from, from + offset, GetWorld().GetTime().FixedDeltaTime()));
}

bool RobotManager::GroundBelow() {
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  if (physics == nullptr) return false;
  const engine::Transform& t = GetTransform();
  // The robot's own capsule and limbs start at the ray's origin; they are not ground.
  const auto hit = physics->RaycastExcluding(t.Position(), -t.Up(), kGroundRayLength,
                                             engine::kDefaultRaycastLayers, GetObject());
  if (!hit) {
    hitInfo.reset();
    return false;
  }
  engine::Object& ground = hit->collider->GetObject();
  hitInfo = GroundHit{hit->point, hit->normal, hit->distance, &ground};
  // Whatever the robot comes down on bears it: a floor, a roof, a car, a concrete block.
  return !hit->collider->IsTrigger();
}

bool RobotManager::Resting() {
  const float y = GetTransform().Position().y;
  const double now = GetWorld().GetTime().GameTime();
  if (!restTracked_ || y < restY_ - kRestStep) {
    restTracked_ = true;
    restY_ = y;
    restSince_ = now;
  }
  return now - restSince_ > kRestSeconds;
}

void RobotManager::OnPhysicsStep() {
  // The HUD passes no release while the player is dead, so a robot that dies holding the button
  // would climb for good: death lets go of it.
  if (isNormalFly && !UiManager::IsPlayerAlive) OnFlyingUP();
  if (isNormalFlying) {
    // The flight places the robot itself: vertical speed left in the body (from the take-off or
    // from a contact pushing it out of something) would otherwise carry on with gravity off.
    if (engine::Body* body = GetBody()) {
      engine::Vec3 velocity = body->Velocity();
      if (velocity.y != 0.0f) body->SetVelocity({velocity.x, 0.0f, velocity.z});
    }
    if (!isUpBeforeFly && engine::Distance(GetTransform().Position(), upPos) > kUpPosReach) {
      MoveBy(engine::kUp * kBoostSpeed);
    }
  }
  if (isNormalFly) {
    MoveBy(engine::kUp * kClimbSpeed);
  } else if (isNormalFlying && isUpBeforeFly) {
    MoveBy(-engine::kUp * kSinkSpeed);
    if (GroundBelow() || Resting()) OnNormalFlyLand();
  } else {
    restTracked_ = false;
  }
}

void RobotManager::OnFrame() {
  if (!isNormalFlying || !UiManager::IsFly) return;
  auto* in = GetWorld().GetSystem<engine::InputSystem>();
  const engine::VirtualControl* stick = in != nullptr ? in->FindControl(etcJoyStick) : nullptr;
  if (stick == nullptr || stick->Vertical() <= 0.0f) return;
  if (FlyingManager* flight = Flight()) flight->OnFlyingForward_Activated();
}

void RobotManager::On_Punch(int index, bool value) {
  if (!UiManager::IsPlayerAlive) return;
  engine::Animator* animator = GetAnimator();
  if (animator == nullptr) return;
  if (animator->LayerCount() > 1) animator->SetLayerWeight(1, 1.0f);
  animator->SetBool(AnimParamManager::IsPunch, value);
  animator->SetFloat(AnimParamManager::PunchType, static_cast<float>(index));
  StartRoutine(OnPunchWait());
}

engine::Routine RobotManager::OnPunchWait() {
  co_await engine::Wait(kPunchWait);
  engine::Animator* animator = GetAnimator();
  if (animator != nullptr && animator->LayerCount() > 1) animator->SetLayerWeight(1, 1.0f);
}

void RobotManager::On_Kick(int index, bool isKick) {
  if (!UiManager::IsPlayerAlive) return;
  if (engine::Animator* animator = GetAnimator()) {
    animator->SetBool(AnimParamManager::IsKick, isKick);
    animator->SetFloat(AnimParamManager::KickType, static_cast<float>(index));
  }
}

}  // namespace game
