// A third-person character controller: walks, runs and sprints its object's Body over the ground
// in free or strafe movement, keeps it on the ground with a ground check and an extra downward
// push, switches ground friction, slides it down ground steeper than the slope limit, jumps with a
// jump timer and a jump height, steers it in the air and turns it. It also feeds the locomotion
// parameters of the object's Animator.
//
// Needs on its object: a dynamic Body (rotation frozen on X and Z is recommended; the controller
// turns the object itself) and a CapsuleCollider, whose radius and height size the ground check.
// An Animator on the object is optional. The move directions follow the ThirdPersonCamera of the
// world, when there is one, else the world axes.
//
// Frame phases: input is read in OnFrame; the ground check, sliding, jump, locomotion or air
// control and turning run in OnPhysicsStep, in that order. Every one of those steps is a virtual
// operation, so a game can suspend or change one without copying the rest.
//
// Animator parameters written every frame by UpdateAnimator (missing ones only warn once):
// "IsStrafing", "IsGrounded", "IsSprinting" (bool), "GroundDistance", "VerticalVelocity",
// "InputHorizontal", "InputVertical", "InputMagnitude" (float).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "packages/character/movement_speed.h"

namespace engine {
class Animator;
class Body;
class CapsuleCollider;
class Transform;
}  // namespace engine

namespace packages {

class ThirdPersonCamera;

enum class LocomotionType : int {
  FreeWithStrafe = 0,  // free movement; Strafe() switches to strafing and back
  OnlyStrafe = 1,
  OnlyFree = 2,
};

// Ground friction as the controller chooses it; applied by the locomotion step as a damping of
// the horizontal velocity (there are no friction materials on colliders).
enum class FrictionMode : int {
  Max = 0,     // grounded with no input: the body stops at once
  Normal = 1,  // grounded and moving
  None = 2,    // airborne, jumping or sliding: nothing holds the body back
};

class ThirdPersonController : public engine::Component {
 public:
  // Tuning (data).
  LocomotionType locomotionType = LocomotionType::FreeWithStrafe;
  MovementSpeed freeSpeed;
  MovementSpeed strafeSpeed{1.5f, 3.0f, 4.5f, 6.0f, 720.0f};
  bool sprintOnlyFree = true;  // strafing stops sprinting
  // Seconds a jump keeps lifting, and the upward speed while it does (m/s).
  float jumpTimer = 0.3f;
  float jumpHeight = 4.0f;
  // Air control: horizontal speed (m/s) and how fast the air velocity follows the input (1/s).
  float airSpeed = 5.0f;
  float airSmooth = 6.0f;
  // Extra downward velocity change per second while airborne and not jumping (m/s², negative
  // pushes down); twice this snaps the body down onto ground closer than groundMaxDistance.
  float extraGravity = -10.0f;
  float limitFallVelocity = -20.0f;  // m/s, the fastest fall
  // Ground check: grounded within groundMinDistance of the capsule's bottom, airborne from
  // groundMaxDistance; in between the grounded state is kept.
  float groundMinDistance = 0.25f;
  float groundMaxDistance = 0.5f;
  float slopeLimit = 50.0f;               // degrees: steeper ground slides
  float slideVelocity = 7.0f;             // m/s² down the slope while sliding
  std::vector<std::string> groundLayers;  // layer names; empty: every ray-cast layer
  // Animator states of the jump for the standing and the moving jump.
  std::string jumpState = "Jump";
  std::string jumpMoveState = "JumpMove";

  // State, read by games and tests.
  engine::Vec2 input{0.0f};  // x right, y forward, each -1..1
  float inputMagnitude = 0.0f;
  engine::Vec3 moveDirection{0.0f};  // world, horizontal, length = input magnitude
  bool isGrounded = true;
  bool isJumping = false;
  bool isSprinting = false;
  bool isStrafing = false;
  bool isSliding = false;
  float groundDistance = 0.0f;  // m from the capsule's bottom to the ground below
  engine::Vec3 groundNormal{0.0f, 1.0f, 0.0f};
  float jumpCounter = 0.0f;  // s of lift left in the current jump
  float moveSpeed = 0.0f;    // m/s, the target speed of the last locomotion step
  float verticalVelocity = 0.0f;
  FrictionMode frictionMode = FrictionMode::Max;

  void Fields(engine::FieldVisitor& f) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

  // Player operations, callable in any phase (input handlers, buttons, other components).
  virtual void Sprint(bool value);
  // Switches between free and strafe movement (FreeWithStrafe only).
  virtual void Strafe();
  // Jumps when grounded and not jumping: lift for jumpTimer seconds at jumpHeight, with the
  // animator cross-faded into jumpState (standing) or jumpMoveState (moving).
  virtual void Jump();
  // Turns the object to face the reference's horizontal forward at the strafe turning speed.
  virtual void RotateWithAnotherTransform(const engine::Transform& referenceTransform);

  engine::Body* GetBody() const;
  engine::Animator* GetAnimator() const;
  engine::LayerMask GroundMask() const { return groundMask_; }

 protected:
  // Frame steps.
  virtual void ReadMovementInput();  // sets `input`; base: WASD or arrow keys
  virtual void ReadActionInput();    // base: Space jumps, LeftShift sprints, Tab strafes
  virtual void ReadCameraInput();    // base: none (the camera's own input)
  virtual void UpdateAnimator();
  // Physics steps.
  virtual void CheckGround();
  virtual void SlideOnSteepGround();
  virtual void ControlJumpBehaviour();
  virtual void ControlLocomotion();
  virtual void ControlAirMovement();
  virtual void ControlRotation();
  // The target speed (m/s) of grounded locomotion for an input magnitude 0..1.
  virtual float SelectSpeed(float magnitude);

  // The shared part of every jump: checks and starts it, cross-fading into one of the two states.
  // Returns whether the jump started.
  bool StartJump(std::string_view standingState, std::string_view movingState);
  // Walk band 0..0.5 ramps to walk * walkScale, run band to run * runScale; sprint is sprintSpeed.
  float BandSpeed(const MovementSpeed& speeds, float magnitude, float walkScale,
                  float runScale) const;
  const MovementSpeed& CurrentSpeeds() const { return isStrafing ? strafeSpeed : freeSpeed; }
  ThirdPersonCamera* FindCamera() const;
  // The bottom of the capsule in world space, and its radius.
  engine::Vec3 CapsuleBottom() const;
  float CapsuleRadius() const;

 private:
  void ComputeMoveDirection();
  // Moves the controller's planar velocity towards `target` and hands it to the body. With
  // `cancelFriction` the ground's friction loss of the last step is added back, which is what a
  // frictionless material under a moving character does.
  void ApplyHorizontal(const engine::Vec3& target, float smooth, bool cancelFriction);

  engine::LayerMask groundMask_ = engine::kDefaultRaycastLayers;
  // Found on first use (components may be added after this one).
  mutable engine::Handle<engine::Body> body_;
  mutable engine::Handle<engine::Animator> animator_;
  mutable engine::Handle<ThirdPersonCamera> camera_;
  engine::Vec3 planarVelocity_{0.0f};  // what the controller wants, before friction
  engine::Vec3 lastCommand_{0.0f};     // what it set on the body in the last step
  bool commanded_ = false;             // lastCommand_ was set by the last physics step
};

}  // namespace packages
