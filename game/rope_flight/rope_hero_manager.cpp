#include "game/rope_flight/rope_hero_manager.h"

#include <algorithm>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "game/core/anim_param_manager.h"
#include "game/core/object_refs.h"
#include "game/core/rope_manager.h"
#include "game/core/sound_name_manager.h"
#include "game/core/ui_manager.h"
#include "game/rope_flight/rope_climb.h"
#include "game/rope_flight/rope_generator.h"
#include "game/rope_flight/rope_hero_state_manager.h"
#include "packages/character/third_person_camera.h"

namespace game {

namespace {

// Within this distance of the rise target the rise is over.
constexpr float kRiseArrival = 0.1f;
// Within this distance of the anchor the stop ray is cast.
constexpr float kStopTestDistance = 2.0f;
// Beyond this distance from the anchor the hero moves at kFarSpeed, within it at moveForwardSpeed.
constexpr float kNearDistance = 5.0f;
constexpr float kFarSpeed = 5.0f;
// Within this distance of the anchor the hero is not moved.
constexpr float kRestDistance = 0.5f;
// The rise target, relative to where the rope was requested (world axes).
constexpr engine::Vec3 kRiseOffset{-2.0f, 10.0f, 0.0f};
// Closer to the anchor than this, the alignment ray has no direction to take.
constexpr float kMinAlignmentDistance = 1e-4f;
// A surface normal whose horizontal part is shorter than this gives no way to face it upright.
constexpr float kMinFacing = 1e-3f;
// A rise or an approach that has not brought the hero kProgressStep units nearer its goal for
// kStallSeconds is blocked (a rise target inside a wall, a path into a building): the rise is
// skipped, the approach ends the flight.
constexpr float kProgressStep = 0.25f;
constexpr double kStallSeconds = 0.5;
// The follow camera's pitch while the rope hero is in play (degrees, negative looks up): the
// caster's aim, above the screen's centre, then climbs about 20 degrees, so near buildings are hit
// high up and the rope can be put on a roof's edge instead of a wall's foot far down the street.
constexpr float kAimPitch = -6.0f;
// The climbing animation's state, played again while the wall goes on above the hero.
constexpr const char* kClimbState = "Climb";

}  // namespace

void RopeHeroManager::Fields(engine::FieldVisitor& fields) {
  PlayerBase::Fields(fields);
  fields.Field("anim", anim);
  fields.Field("stopFlyDistance", stopFlyDistance);
  fields.Field("moveUpSpeed", moveUpSpeed);
  fields.Field("moveForwardSpeed", moveForwardSpeed);
  fields.Field("rBody", rBody);
  fields.Field("ropeGenerator", ropeGenerator);
}

void RopeHeroManager::OnCreate() {
  PlayerBase::OnCreate();
  RegisterEvent("OnEndClimb", [this] { OnEndClimb(); });
}

void RopeHeroManager::OnStart() {
  DisableAllLimbs();
}

void RopeHeroManager::OnEnable() {
  auto* camera = GetWorld().FindComponent<packages::ThirdPersonCamera>();
  if (camera == nullptr) return;
  camera_ = camera;
  pitchBefore_ = camera->mouseY;
  camera->mouseY = std::min(camera->mouseY, kAimPitch);
}

void RopeHeroManager::OnDisable() {
  // The next form looks where the view looked before the rope hero lifted it.
  if (packages::ThirdPersonCamera* camera = camera_.Get()) {
    if (pitchBefore_) camera->mouseY = *pitchBefore_;
  }
  pitchBefore_.reset();
}

engine::Animator* RopeHeroManager::GetAnimator() {
  engine::Object* object = ResolveObjectRef(*this, anim);
  return (object != nullptr ? *object : GetObject()).GetComponent<engine::Animator>();
}

engine::Body* RopeHeroManager::GetBody() {
  engine::Object* object = ResolveObjectRef(*this, rBody);
  return (object != nullptr ? *object : GetObject()).GetComponent<engine::Body>();
}

RopeGenerator* RopeHeroManager::Generator() {
  return generator_.Get(*this, ropeGenerator, "RopeGenerator (ropeGenerator)",
                        "set ropeGenerator to the gameplay camera");
}

void RopeHeroManager::CreateRope() {
  SetValues();
}

void RopeHeroManager::SetValues() {
  if (engine::Body* body = GetBody()) body->SetUseGravity(false);
  isBeforeFly = true;
  upPos = GetTransform().Position() + kRiseOffset;
}

void RopeHeroManager::StartFly() {
  // A flight that starts while the last one's climb still runs leaves the climb behind.
  UiManager::IsClimbing = false;
  RopeHeroStateManager::currentRopeState = RopeState::Normal;
  if (engine::Animator* animator = GetAnimator()) {
    animator->SetBool(AnimParamManager::IsClimbing, false);
    animator->SetBool(AnimParamManager::IsRopeFly, true);
  }
  ResetProgress();
  EndClimbOnto();
  PlaySound(SoundNameManager::Rope);
  EnableLimb(playerUtility.leftHand, true);
  EnableLimb(playerUtility.rightHand, true);
}

void RopeHeroManager::MoveTowards(const engine::Vec3& to, float speed, float distance) {
  engine::Transform& t = GetTransform();
  const float dt = GetWorld().GetTime().DeltaTime();
  t.SetPosition(engine::Lerp(t.Position(), to, speed * dt / distance));
}

void RopeHeroManager::ResetProgress() {
  bestDistance_ = std::numeric_limits<float>::max();
  progressAt_ = GetWorld().GetTime().GameTime();
}

bool RopeHeroManager::Stalled(float distance) {
  const double now = GetWorld().GetTime().GameTime();
  if (distance < bestDistance_ - kProgressStep) {
    bestDistance_ = distance;
    progressAt_ = now;
  }
  return now - progressAt_ > kStallSeconds;
}

void RopeHeroManager::OnFrame() {
  if (climb_.Active()) ClimbOnto();
  if (!RopeManager::IsRopeCreated) return;
  engine::Transform& t = GetTransform();
  if (isBeforeFly) {
    const float toRiseTarget = engine::Distance(t.Position(), upPos);
    if (toRiseTarget > kRiseArrival && !Stalled(toRiseTarget)) {
      MoveTowards(upPos, moveUpSpeed, toRiseTarget);
      if (engine::Object* building = targetTransform.Get()) {
        _direction = engine::Normalized(building->GetTransform().Position() - t.Position());
        _lookRotation = engine::LookRotation(_direction, engine::kUp);
        t.SetRotation(engine::Slerp(t.Rotation(), _lookRotation, GetWorld().GetTime().DeltaTime()));
      }
      return;
    }
    upPos = engine::Vec3(0.0f);
    isBeforeFly = false;
    ResetProgress();
  }

  const float d = engine::Distance(t.Position(), targetPos);
  // Held back by something the rope passes through or the hero is pressed against: the flight
  // ends where the hero is, as it would at a wall, instead of hanging there with the rope on.
  if (Stalled(d)) {
    SetupPlayerDirection();
    EndFly();
    return;
  }
  // A chained flight starts without the rise that turns the hero to the building, so its stop ray
  // may point anywhere: reaching the anchor ends the flight too, or the hero would hang there with
  // the rope attached for good.
  if (d < kStopTestDistance && (d <= kRestDistance || StopRayHits())) {
    SetupPlayerDirection();
    EndFly();
  }
  if (d > kNearDistance) {
    MoveTowards(targetPos, kFarSpeed, d);
  } else if (d > kRestDistance) {
    MoveTowards(targetPos, moveForwardSpeed, d);
  }
}

bool RopeHeroManager::StopRayHits() {
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  if (physics == nullptr) return false;
  const engine::Transform& t = GetTransform();
  const auto hit = physics->RaycastExcluding(t.Position(), t.Forward(), stopFlyDistance,
                                             engine::kDefaultRaycastLayers, GetObject());
  return hit.has_value();
}

void RopeHeroManager::SetupPlayerDirection() {
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  if (physics == nullptr) return;
  const engine::Vec3 from = GetTransform().Position();
  const engine::Vec3 toAnchor = targetPos - from;
  if (engine::SqrLength(toAnchor) < kMinAlignmentDistance * kMinAlignmentDistance) return;
  const auto hit =
      physics->RaycastExcluding(from, engine::Normalized(toAnchor), kAlignmentRayLength,
                                engine::kDefaultRaycastLayers, GetObject());
  if (!hit) return;
  const engine::Transform& hitTransform = hit->object->GetTransform();
  engine::Log::Info("hit direction rotation ", RotationText(hitTransform.Rotation()));
  engine::Log::Info("Hit direction position ", VectorText(hitTransform.Position()));
  engine::Log::Info("Hit Direction : ", hit->object->Name());
  const engine::Vec3 myNormal = hit->normal;
  engine::Log::Info("myNormal : ", VectorText(myNormal));
  // Upright, looking into the surface: only the normal's horizontal part turns the hero, so a
  // roof or a ceiling (nothing to face) leaves the rotation as it is.
  const engine::Vec3 facing = engine::ProjectOnPlane(-myNormal, engine::kUp);
  if (engine::SqrLength(facing) < kMinFacing * kMinFacing) return;
  GetTransform().SetRotation(engine::LookRotation(engine::Normalized(facing), engine::kUp));
}

void RopeHeroManager::EndFly() {
  RopeManager::IsRopeCreated = false;
  // The request the rope answered is spent: the next rope needs a new press.
  UiManager::IsRopeCreating = false;
  // StartFly made the hands live for the flight; left on they would strike whatever they touch
  // (a dead enemy again and again) until the next punch switched them off.
  EnableLimb(playerUtility.leftHand, false);
  EnableLimb(playerUtility.rightHand, false);
  RopeHeroStateManager::currentRopeState = RopeState::EndFly;
  if (RopeGenerator* generator = Generator()) generator->EndFlying();
}

void RopeHeroManager::OnEndFly() {
  if (engine::Animator* animator = GetAnimator()) {
    animator->SetBool(AnimParamManager::IsRopeFly, false);
    animator->SetBool(AnimParamManager::IsClimbing, true);
    animator->SetFloat(AnimParamManager::ClimbingType, 0.0f);
  }
  UiManager::IsClimbing = true;
  RopeHeroStateManager::currentRopeState = RopeState::Climbing;
  StartClimbOnto();
}

bool RopeHeroManager::StartClimbOnto() {
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  if (physics == nullptr) return false;
  const auto top = RopeClimb::FindTop(*physics, GetObject());
  if (!top) return false;
  climb_.Start(GetTransform().Position(), *top);
  // The climb places the hero itself; the animation's own lift would carry it past the top.
  if (engine::Animator* animator = GetAnimator()) {
    if (!rootMotionBefore_) rootMotionBefore_ = animator->applyRootMotion;
    animator->applyRootMotion = false;
  }
  return true;
}

void RopeHeroManager::ClimbOnto() {
  GetTransform().SetPosition(climb_.Step(GetWorld().GetTime().DeltaTime()));
  if (engine::Body* body = GetBody()) body->SetVelocity(engine::Vec3(0.0f));
}

void RopeHeroManager::EndClimbOnto() {
  climb_.Stop();
  if (!rootMotionBefore_) return;
  if (engine::Animator* animator = GetAnimator()) animator->applyRootMotion = *rootMotionBefore_;
  rootMotionBefore_.reset();
}

bool RopeHeroManager::ClimbOn() {
  if (RopeHeroStateManager::currentRopeState != RopeState::Climbing || climb_.Active()) {
    return false;
  }
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  if (physics == nullptr) return false;
  if (!StartClimbOnto() && !RopeClimb::WallAhead(*physics, GetObject())) return false;
  if (engine::Animator* animator = GetAnimator()) animator->Play(kClimbState);
  return true;
}

void RopeHeroManager::OnEndClimb() {
  // The wall goes on above, or its top has come within reach: the climb goes on.
  if (ClimbOn()) return;
  EndClimbOnto();
  if (engine::Animator* animator = GetAnimator()) {
    animator->SetBool(AnimParamManager::IsClimbing, false);
  }
  UiManager::IsClimbing = false;
  RopeHeroStateManager::currentRopeState = RopeState::EndClimb;
  StartRoutine(Wait(1.0f));
}

engine::Routine RopeHeroManager::Wait(float _waitTime) {
  co_await engine::Wait(_waitTime);
  RopeHeroStateManager::currentRopeState = RopeState::Normal;
}

void RopeHeroManager::RotateAround(HitDirection direction) {
  engine::Log::Info("Set to : ", HitDirectionName(direction));
  if (const auto yaw = FaceYaw(direction)) {
    GetTransform().SetRotation(engine::FromEuler({0.0f, *yaw, 0.0f}));
  }
}

void RopeHeroManager::SetUpperLayerWeight(float weight) {
  engine::Animator* animator = GetAnimator();
  if (animator != nullptr && animator->LayerCount() > 1) animator->SetLayerWeight(1, weight);
}

void RopeHeroManager::On_Kick(int index, bool isKick) {
  if (!UiManager::IsPlayerAlive) return;
  if (engine::Animator* animator = GetAnimator()) {
    animator->SetBool(AnimParamManager::IsKick, isKick);
    animator->SetFloat(AnimParamManager::KickType, static_cast<float>(index));
  }
}

void RopeHeroManager::On_Punch(int index, bool value) {
  if (!UiManager::IsPlayerAlive) return;
  SetUpperLayerWeight(1.0f);
  if (engine::Animator* animator = GetAnimator()) {
    animator->SetBool(AnimParamManager::IsPunch, value);
    animator->SetFloat(AnimParamManager::PunchType, static_cast<float>(index));
  }
  StartRoutine(OnPunchWait());
}

engine::Routine RopeHeroManager::OnPunchWait() {
  co_await engine::Wait(1.0);
  SetUpperLayerWeight(1.0f);
}

}  // namespace game
