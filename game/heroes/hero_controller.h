// The heroes' third-person controller: the package controller with the game's changes. It
// suspends the ground check and sliding while the hero flies, hangs on a rope, super-jumps or
// climbs (the grounded state stays as it was, while the friction choice still follows the stick);
// stops air control during a super jump; drives the locomotion animation only while the hero
// lives; multiplies the free walking and running speeds by 5 in flight; reads movement from the
// joystick "PlayerControl" (zero while dead) and turns the follow camera from the touch pad
// "CameraControl"; and adds the super-jump operation SJump, with a short Wait after every jump.
#pragma once

#include "engine/core/routine.h"
#include "packages/character/third_person_controller.h"

namespace game {

class HeroController : public packages::ThirdPersonController {
 public:
  static constexpr float kFlightSpeedFactor = 5.0f;

  std::string superJumpState = "SJump";
  std::string superJumpMoveState = "SJumpMove";

  void Fields(engine::FieldVisitor& f) override;

  void Jump() override;
  // The super jump: Jump with the "SJump" and "SJumpMove" states.
  virtual void SJump();
  // After every jump: 0.1 s later, while UiManager::IsSuperJump is set, clears the animator's
  // "IsSuperJump".
  engine::Routine Wait();

  // Whether the ground logic is suspended now (flying, on a rope, super-jumping, climbing).
  static bool GroundSuspended();

 protected:
  void ReadMovementInput() override;
  void ReadCameraInput() override;
  void UpdateAnimator() override;
  void CheckGround() override;
  void SlideOnSteepGround() override;
  void ControlAirMovement() override;
  float SelectSpeed(float magnitude) override;
};

}  // namespace game
