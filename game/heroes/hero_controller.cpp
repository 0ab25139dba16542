#include "game/heroes/hero_controller.h"

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/core/anim_param_manager.h"
#include "game/core/player_settings.h"
#include "game/core/rope_manager.h"
#include "game/core/ui_manager.h"
#include "packages/character/third_person_camera.h"

namespace game {

namespace {

constexpr const char* kPlayerControl = "PlayerControl";
constexpr const char* kCameraControl = "CameraControl";
// The package controller's input dead zone: below it the stick counts as released.
constexpr float kStickDeadZone = 0.05f;

}  // namespace

void HeroController::Fields(engine::FieldVisitor& f) {
  ThirdPersonController::Fields(f);
  f.Field("superJumpState", superJumpState);
  f.Field("superJumpMoveState", superJumpMoveState);
}

bool HeroController::GroundSuspended() {
  return UiManager::IsFly || RopeManager::IsRopeCreated || UiManager::IsSuperJump ||
         UiManager::IsClimbing;
}

void HeroController::Jump() {
  if (StartJump(jumpState, jumpMoveState)) StartRoutine(Wait());
}

void HeroController::SJump() {
  if (StartJump(superJumpState, superJumpMoveState)) StartRoutine(Wait());
}

engine::Routine HeroController::Wait() {
  co_await engine::Wait(0.1);
  if (UiManager::IsSuperJump) {
    if (engine::Animator* animator = GetAnimator()) {
      animator->SetBool(AnimParamManager::IsSuperJump, false);
    }
  }
}

void HeroController::CheckGround() {
  if (!GroundSuspended()) {
    ThirdPersonController::CheckGround();
    return;
  }
  // The grounded state stays as it was when the suspension began, but the friction choice keeps
  // following the stick: otherwise a robot that took off standing (Max, which stops the body
  // every step) could not be steered for the whole flight.
  if (isGrounded) {
    if (isJumping) {
      frictionMode = packages::FrictionMode::None;
    } else {
      frictionMode = inputMagnitude < kStickDeadZone ? packages::FrictionMode::Max
                                                     : packages::FrictionMode::Normal;
    }
  }
}

void HeroController::SlideOnSteepGround() {
  if (GroundSuspended()) return;
  ThirdPersonController::SlideOnSteepGround();
}

void HeroController::ControlAirMovement() {
  if (UiManager::IsSuperJump || isGrounded) return;
  ThirdPersonController::ControlAirMovement();
}

void HeroController::UpdateAnimator() {
  if (!UiManager::IsPlayerAlive) return;
  ThirdPersonController::UpdateAnimator();
}

float HeroController::SelectSpeed(float magnitude) {
  if (!UiManager::IsFly || isStrafing || (isSprinting && magnitude > kStickDeadZone)) {
    return ThirdPersonController::SelectSpeed(magnitude);
  }
  return BandSpeed(freeSpeed, magnitude, kFlightSpeedFactor, kFlightSpeedFactor);
}

void HeroController::ReadMovementInput() {
  auto* in = GetWorld().GetSystem<engine::InputSystem>();
  if (!UiManager::IsPlayerAlive || in == nullptr) {
    input = {0.0f, 0.0f};
    return;
  }
  const engine::VirtualControl& stick = in->Control(kPlayerControl);
  input = {stick.Horizontal(), stick.Vertical()};
}

void HeroController::ReadCameraInput() {
  auto* in = GetWorld().GetSystem<engine::InputSystem>();
  packages::ThirdPersonCamera* camera = FindCamera();
  if (in == nullptr || camera == nullptr) return;
  const engine::VirtualControl& pad = in->Control(kCameraControl);
  // The player's camera sensitivity and inverted look (the settings screen).
  const PlayerSettings settings = PlayerSettings::Of(GetWorld());
  const float sensitivity = static_cast<float>(settings.cameraSensitivity) / 100.0f;
  camera->RotateCamera(pad.Horizontal() * sensitivity,
                       pad.Vertical() * sensitivity * (settings.invertY ? -1.0f : 1.0f));
}

}  // namespace game
