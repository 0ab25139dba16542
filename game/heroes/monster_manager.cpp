/*
 * Turns HUD buttons and animation events into changes on partner components. A button handler
 * mostly sets animator parameters and starts a routine that takes them back after fixed waits,
 * while the pushes and the grab happen when the animation sends the events registered in OnCreate.
 * UiManager::IsPick links the actions: picking sets it, throwing clears it and the super jump
 * reads it to choose its carrying variant. The super jump and the load over the head both change
 * the camera, so LiftView also adjusts the resting view that the jump has stored.
 */
#include "game/heroes/monster_manager.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "game/core/anim_param_manager.h"
#include "game/core/form_hud.h"
#include "game/core/object_refs.h"
#include "game/core/sound_name_manager.h"
#include "game/core/ui_manager.h"
#include "game/heroes/camera_shake_manager.h"
#include "game/heroes/hero_controller.h"
#include "game/heroes/monster_attack_manager.h"
#include "packages/character/third_person_camera.h"

namespace game {

namespace {

// Animator layers this component weights.
constexpr int kUpperLayer = 1;      // punch, pick and throw
constexpr int kCarryJumpLayer = 2;  // the super jump while holding an object

// Effects of the area attacks: lifetimes in seconds, the floor crack's lift in scene units.
constexpr float kFloorCrackLifetime = 8.0f;
constexpr float kJumpEffectLifetime = 2.0f;
constexpr float kPunchEffectLifetime = 2.0f;
constexpr float kFloorCrackLift = 0.04f;

// The super jump: controller jump timer (s) and height (m/s); camera distance and height (scene
// units) during the jump and after it; the routine's waits (s).
constexpr float kSuperJumpTimer = 3.0f;
constexpr float kSuperJumpHeight = 5.0f;
// The jump's view is the standing view pulled back and up by these factors (a 3 / 1.4 view
// becomes 5 / 2), so a form of any size keeps itself in frame; afterwards the view the monster
// had before the jump comes back.
constexpr float kJumpCameraDistanceFactor = 5.0f / 3.0f;
constexpr float kJumpCameraHeightFactor = 2.0f / 1.4f;
// Counted from the button, the animator flag turns at 4 s, the landing shake comes at 4.5 s and
// the view returns at 5.5 s.
constexpr double kSuperJumpAirSeconds = 4.0;
constexpr double kSuperJumpLandSeconds = 0.5;
constexpr double kSuperJumpSettleSeconds = 1.0;

// While the monster holds something over its head the view rises and draws back by this much
// (scene units), so the street ahead stays in sight under the load.
constexpr float kHoldCameraLift = 1.6f;
constexpr float kHoldCameraPullBack = 1.5f;

// The pick and throw timing (s).
constexpr double kPickingSeconds = 0.5;
// Counted from the button, the object is released at 0.45 s, the throwing flag drops at 0.75 s and
// the upper layer fades out of use at 1.75 s.
constexpr double kThrowReleaseSeconds = 0.45;
constexpr double kThrowEndSeconds = 0.3;
constexpr double kThrowLayerSeconds = 1.0;

void ResolveLayers(engine::World& world, const std::string& owner, const char* field,
                   const std::vector<std::string>& names, engine::LayerMask& mask) {
  for (const std::string& name : names) {
    const int layer = world.Layers().Layer(name);
    // An unknown name is reported and left out, and the remaining names still count. If none
    // resolves, the mask gains no bits.
    if (layer < 0) {
      engine::Log::Warning("MonsterManager on \"", owner, "\": no layer named \"", name,
                           "\" in explosionProperties/", field);
      continue;
    }
    // Each layer number becomes one bit, so layers 0 and 3 together give 1 | 8 = 9. The test above
    // has ruled out a negative shift.
    mask |= 1u << static_cast<unsigned>(layer);
  }
}

}  // namespace

void MonsterManager::ExplosionProperties::Fields(engine::FieldVisitor& fields) {
  fields.Field("floorCrackEffect", floorCrackEffect);
  fields.Field("jumpEffect", jumpEffect);
  fields.Field("jumpAttackRange", jumpAttackRange);
  fields.Field("jumpExplosionPower", jumpExplosionPower);
  fields.Field("jumpAttackLayer", jumpAttackLayerNames);
  fields.Field("punchEffect", punchEffect);
  fields.Field("punchAttackRange", punchAttackRange);
  fields.Field("punchExplosionPower", punchExplosionPower);
  fields.Field("punchAttackLayer", punchAttackLayerNames);
  fields.Field("flexingPunchTransform", flexingPunchTransform);
  fields.Field("floorPunchTransform", floorPunchTransform);
}

void MonsterManager::Fields(engine::FieldVisitor& fields) {
  PlayerBase::Fields(fields);
  fields.Field("currentTPC", currentTPC);
  fields.Field("cameraShakeManager", cameraShakeManager);
  fields.Field("uiManager", uiManager);
  fields.Field("monsterAttackManager", monsterAttackManager);
  fields.Field("anim", anim);
  fields.Field("explosionProperties", explosionProperties);
  fields.Field("multiplyFactor", multiplyFactor);
  fields.Field("walkSpeed", walkSpeed);
  fields.Field("runSpeed", runSpeed);
  fields.Field("sprintSpeed", sprintSpeed);
  fields.Field("animNormalSpeed", animNormalSpeed);
  fields.Field("animMaxSpeed", animMaxSpeed);
  fields.Field("cameraTPC", cameraTPC);
}

void MonsterManager::OnCreate() {
  PlayerBase::OnCreate();
  // The strings are what the animation events are matched by, so they have to change together with
  // the animation data, whereas the methods behind them can be renamed freely.
  RegisterEvent("OnJump_FloorHit_Attack", [this] { OnJump_FloorHit_Attack(); });
  RegisterEvent("OnFloor_Punch", [this] { OnFloor_Punch(); });
  RegisterEvent("OnFlexPunch_Attack", [this] { OnFlexPunch_Attack(); });
  RegisterEvent("SetPickValue", [this] { SetPickValue(); });
  RegisterEvent("SetThrowUi", [this] { SetThrowUi(); });
  ExplosionProperties& p = explosionProperties;
  ResolveLayers(GetWorld(), GetObject().Name(), "jumpAttackLayer", p.jumpAttackLayerNames,
                p.jumpAttackLayer);
  ResolveLayers(GetWorld(), GetObject().Name(), "punchAttackLayer", p.punchAttackLayerNames,
                p.punchAttackLayer);
}

void MonsterManager::OnStart() {
  DisableAllLimbs();
}

engine::Animator* MonsterManager::GetAnimator() {
  // The last argument names the partner and its field for the warning. The result can be null,
  // here and in the lookups below, so callers test it before use.
  return animator_.Get(*this, anim, "Animator (anim)");
}

HeroController* MonsterManager::Controller() {
  return controller_.Get(*this, currentTPC, "HeroController (currentTPC)");
}

packages::ThirdPersonCamera* MonsterManager::Camera() {
  return camera_.Get(*this, cameraTPC, "follow camera (cameraTPC)");
}

CameraShakeManager* MonsterManager::Shake() {
  return shake_.Get(*this, cameraShakeManager, "CameraShakeManager (cameraShakeManager)");
}

FormHud* MonsterManager::Hud() {
  return hud_.Get(*this, uiManager, "HUD (uiManager)");
}

MonsterAttackManager* MonsterManager::PickUp() {
  return pickUp_.Get(*this, monsterAttackManager, "MonsterAttackManager (monsterAttackManager)");
}

void MonsterManager::SetAnimBool(const char* name, bool value) {
  if (engine::Animator* animator = GetAnimator()) animator->SetBool(name, value);
}

void MonsterManager::SetAnimLayerWeight(int layer, float weight) {
  engine::Animator* animator = GetAnimator();
  if (animator == nullptr) return;
  // Guards against an animator set up with fewer layers than this component expects: layer 2 needs
  // a LayerCount of at least 3.
  if (layer < animator->LayerCount()) {
    animator->SetLayerWeight(layer, weight);
  } else {
    // The layer number is the key of the warning, so each missing layer is reported once and not
    // on every button press.
    const std::string name = std::to_string(layer);
    missingLayers_.Warn(name, "MonsterManager on \"", GetObject().Name(), "\": no animator layer ",
                        name, "; that step is skipped");
  }
}

void MonsterManager::SetCameraView(float distance, float height) {
  if (packages::ThirdPersonCamera* camera = Camera()) {
    camera->defaultDistance = distance;
    camera->height = height;
  }
}

void MonsterManager::StartShake(const ShakeSetting& shake) {
  CameraShakeManager* manager = Shake();
  if (manager == nullptr) return;
  // StartShake enables the component for the length of one shake; the routine started next
  // switches it off again after the same duration.
  manager->SetEnabled(true);
  StartRoutine(CameraShakeDisable(shake.duration, manager));
  manager->SetShakeDuration(shake.duration, shake.amount, shake.decreaseFactor);
}

engine::Routine MonsterManager::CameraShakeDisable(
    float _waitTime, engine::Handle<CameraShakeManager> _cameraShakeManager) {
  co_await engine::Wait(_waitTime);
  // The manager may have been destroyed during the wait, so the handle is resolved now and not
  // before it.
  if (CameraShakeManager* manager = _cameraShakeManager.Get()) manager->SetEnabled(false);
}

void MonsterManager::OnJump_FloorHit_Attack() {
  StartShake(kJumpFloorHitShake);
  PlaySound(SoundNameManager::FloorHit);
  const ExplosionProperties& p = explosionProperties;
  const engine::Vec3 at = GetTransform().Position() + engine::Vec3(0.0f, kFloorCrackLift, 0.0f);
  // A turn of -90 degrees about the x axis points the effect's local z axis straight up.
  const engine::Quat flat = engine::FromEuler({-90.0f, 0.0f, 0.0f});
  effects_.Show(*this, p.floorCrackEffect, at, flat, kFloorCrackLifetime);
  effects_.Show(*this, p.jumpEffect, at, flat, kJumpEffectLifetime);
  // The push is measured from the monster's own position; the small lift applies to the effects
  // alone.
  Attack(GetTransform(), p.jumpAttackRange, p.jumpAttackLayer, p.jumpExplosionPower);
}

void MonsterManager::PunchArea(const ShakeSetting& shake, engine::ObjectRef& place) {
  StartShake(shake);
  const ExplosionProperties& p = explosionProperties;
  engine::Object* point = ResolveObjectRef(*this, place);
  const engine::Vec3 at = (point != nullptr ? point->GetTransform() : GetTransform()).Position();
  effects_.Show(*this, p.punchEffect, at, engine::kIdentity, kPunchEffectLifetime);
  // The push is centred on the monster even when the effect shows at a punch point, so moving that
  // point changes the look and not the reach.
  Attack(GetTransform(), p.punchAttackRange, p.punchAttackLayer, p.punchExplosionPower);
}

void MonsterManager::OnFloor_Punch() {
  PunchArea(kFloorPunchShake, explosionProperties.floorPunchTransform);
}

void MonsterManager::OnFlexPunch_Attack() {
  PunchArea(kFlexPunchShake, explosionProperties.flexingPunchTransform);
}

void MonsterManager::OnJumpAttack(bool isAttack) {
  if (isAttack) PlaySound(SoundNameManager::JumpAttack);
  // Nothing is pushed at this moment. The button sets the animator flag, and the area push waits
  // for the animation event that calls OnJump_FloorHit_Attack.
  SetAnimBool(AnimParamManager::IsJumpAttack, isAttack);
}

void MonsterManager::onPunchAttack(bool _punchAttack) {
  if (!UiManager::IsPlayerAlive) return;
  if (_punchAttack) PlaySound(SoundNameManager::PunchAttack);
  SetAnimBool(AnimParamManager::IsMonsterPunch, _punchAttack);
}

void MonsterManager::On_Punch(int index, bool value) {
  // Without weight the upper layer's animation would not show. The weight is raised whatever
  // `value` is, and Throw_Wait is the place in this file that lowers it again.
  SetAnimLayerWeight(kUpperLayer, 1.0f);
  if (engine::Animator* animator = GetAnimator()) {
    animator->SetBool(AnimParamManager::IsPunch, value);
    animator->SetFloat(AnimParamManager::PunchType, static_cast<float>(index));
  }
}

void MonsterManager::On_Kick(int index, bool isKick) {
  if (engine::Animator* animator = GetAnimator()) {
    animator->SetBool(AnimParamManager::IsKick, isKick);
    animator->SetFloat(AnimParamManager::KickType, static_cast<float>(index));
  }
}

void MonsterManager::OnSuperJump(bool isSuperJump) {
  PlaySound(SoundNameManager::SuperJump);
  HeroController* controller = Controller();
  packages::ThirdPersonCamera* camera = Camera();
  // What the jump changes is kept by the first of overlapping jumps and given back by the last.
  if (superJumps_++ == 0) {
    if (controller != nullptr) ordinaryJump_ = {controller->jumpTimer, controller->jumpHeight};
    if (camera != nullptr) restView_ = {camera->defaultDistance, camera->height};
  }
  // Written before Jump or SJump is called below, so that the controller already holds the new
  // values when the jump begins.
  if (controller != nullptr) {
    controller->jumpTimer = kSuperJumpTimer;
    controller->jumpHeight = kSuperJumpHeight;
  }
  // The view is worked out from the stored resting view and not from the camera's present one, so
  // overlapping jumps do not multiply the pull-back: a resting distance of 3 gives 5 the second
  // time too.
  if (restView_) {
    SetCameraView(restView_->first * kJumpCameraDistanceFactor,
                  restView_->second * kJumpCameraHeightFactor);
  }
  // The flag goes up with the pick button, so the carrying variant applies even before the object
  // has reached the hold point.
  if (UiManager::IsPick) {
    SetAnimLayerWeight(kCarryJumpLayer, 1.0f);
    if (controller != nullptr) controller->SJump();
  } else if (controller != nullptr) {
    controller->Jump();
  }
  // Each jump counted above needs its own routine, because the routine's end is what takes the
  // count down again.
  StartRoutine(SuperJumpWait(isSuperJump));
}

engine::Routine MonsterManager::SuperJumpWait(bool _isSuperJump) {
  SetAnimBool(AnimParamManager::IsSuperJump, _isSuperJump);
  co_await engine::Wait(kSuperJumpAirSeconds);
  SetAnimBool(AnimParamManager::IsSuperJump, !_isSuperJump);
  co_await engine::Wait(kSuperJumpLandSeconds);
  StartShake(kSuperJumpLandingShake);
  if (UiManager::IsPick) SetAnimLayerWeight(kCarryJumpLayer, 0.0f);
  // Landed: the ordinary jump is the ordinary jump again.
  HeroController* controller = Controller();
  // This jump is still counted here, since the count goes down after the settling wait. A value of
  // 1 therefore means that no other jump's routine is unfinished, its settling second included.
  // The stored pair is empty if there was no controller when it was to be saved.
  if (superJumps_ == 1 && controller != nullptr && ordinaryJump_) {
    controller->jumpTimer = ordinaryJump_->first;
    controller->jumpHeight = ordinaryJump_->second;
  }
  co_await engine::Wait(kSuperJumpSettleSeconds);
  // With jumps at 0 s and 2 s, the first routine ends at 5.5 s, leaves the count at 1 and does not
  // touch the view; the second ends at 7.5 s, reaches 0 and gives the view back.
  if (--superJumps_ > 0) co_return;
  if (restView_) SetCameraView(restView_->first, restView_->second);
  // Emptied so that LiftView stops adjusting a view no jump will restore, and so that a later jump
  // without a camera does not apply an old one.
  restView_.reset();
  ordinaryJump_.reset();
}

void MonsterManager::OnFastMove() {
  if (UiManager::IsFastMove) {
    UiManager::IsFastMove = false;
    // The ordinary speeds come from this component's own fields, not from dividing what the
    // controller holds, so repeated toggling cannot drift. A walk speed of 2 with a factor of 3
    // goes to 6 and back to exactly 2.
    SetupFastMoveValues(walkSpeed, runSpeed, sprintSpeed, animNormalSpeed);
  } else {
    UiManager::IsFastMove = true;
    const auto factor = static_cast<float>(multiplyFactor);
    // The playback speed is not multiplied: animMaxSpeed is used as it stands, so the stride has
    // to be matched to the faster movement in the data.
    SetupFastMoveValues(walkSpeed * factor, runSpeed * factor, sprintSpeed * factor, animMaxSpeed);
  }
}

void MonsterManager::SetupFastMoveValues(float _walkSpeed, float _runSpeed, float _sprintSpeed,
                                         float _animSpeed) {
  // Free and strafe movement get the same values, so the toggle holds in either mode. Controller
  // and animator are handled separately, and the absence of one does not stop the other.
  if (HeroController* controller = Controller()) {
    controller->freeSpeed.walkSpeed = _walkSpeed;
    controller->strafeSpeed.walkSpeed = _walkSpeed;
    controller->freeSpeed.runningSpeed = _runSpeed;
    controller->strafeSpeed.runningSpeed = _runSpeed;
    controller->freeSpeed.sprintSpeed = _sprintSpeed;
    controller->strafeSpeed.sprintSpeed = _sprintSpeed;
  }
  if (engine::Animator* animator = GetAnimator()) animator->speed = _animSpeed;
}

void MonsterManager::LiftView(bool holding) {
  // The offsets below are relative, so a repeated call with the same state would add them twice.
  // This test makes the second throw call from one button press harmless to the view.
  if (holding == viewLifted_) return;
  viewLifted_ = holding;
  const float sign = holding ? 1.0f : -1.0f;
  if (packages::ThirdPersonCamera* camera = Camera()) {
    // Added to whatever view is in force, the jump's included: a height of 1.4 becomes 3.0 under a
    // load and returns to 1.4 afterwards.
    camera->height += sign * kHoldCameraLift;
    camera->defaultDistance += sign * kHoldCameraPullBack;
  }
  // A super jump under way gives back the view it found: the lift goes with it.
  if (restView_) {
    // The pair holds distance first and height second, the reverse of the order of the two camera
    // lines above. Lifting during a jump turns a stored 3 / 1.4 into 4.5 / 3.0.
    restView_->first += sign * kHoldCameraPullBack;
    restView_->second += sign * kHoldCameraLift;
  }
}

void MonsterManager::OnPick_Object(bool isPicking) {
  // Set at the button and not at the grab, so the reach zone stops changing its target while the
  // monster is still bending down.
  UiManager::IsPick = true;
  LiftView(true);
  SetAnimLayerWeight(kUpperLayer, 1.0f);
  SetAnimBool(AnimParamManager::IsPicking, isPicking);
  StartRoutine(OnPick_Wait());
}

engine::Routine MonsterManager::OnPick_Wait() {
  co_await engine::Wait(kPickingSeconds);
  // Just the flag is dropped; the upper layer keeps its weight, so its animation goes on showing
  // while the object is held.
  SetAnimBool(AnimParamManager::IsPicking, false);
}

void MonsterManager::SetPickValue() {
  PlaySound(SoundNameManager::PickItem);
  // This is the reach zone's own flag, not UiManager::IsPick. It goes up later, at the grab, and
  // comes down when the object is attached or thrown.
  MonsterAttackManager::IsPick = true;
  if (MonsterAttackManager* zone = PickUp()) zone->SetupPickable();
}

void MonsterManager::SetThrowUi() {
  // The throw button takes the pick button's place when the animation sends this event, not as
  // soon as the pick begins.
  if (FormHud* hud = Hud()) hud->Pick_Throw_Ui(false, true);
}

void MonsterManager::OnThrow_Object(bool isThrowing) {
  UiManager::IsPick = false;
  LiftView(false);
  PlaySound(SoundNameManager::ThrowItem);
  SetAnimBool(AnimParamManager::IsThrowing, isThrowing);
  StartRoutine(Throw_Wait());
}

engine::Routine MonsterManager::Throw_Wait() {
  co_await engine::Wait(kThrowReleaseSeconds);
  // Until this point the object moves with the hold point through the arm's swing. The zone is
  // looked up after the wait, so no pointer has to stay valid across it.
  if (MonsterAttackManager* zone = PickUp()) zone->OnThrowing();
  co_await engine::Wait(kThrowEndSeconds);
  SetAnimBool(AnimParamManager::IsThrowing, false);
  co_await engine::Wait(kThrowLayerSeconds);
  // The layer keeps its weight for a second after the flag drops, which leaves the throw animation
  // time to finish instead of being cut off.
  SetAnimLayerWeight(kUpperLayer, 0.0f);
}

}  // namespace game
