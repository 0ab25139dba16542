/*
 * Drives a character's physics body from player input by writing its velocity, and turns the
 * object itself. Each frame makes a camera-relative world direction of the held keys and feeds the
 * animator; each physics step acts on that direction. The physics steps hand results on through
 * members, so their order counts: the ground check sets the grounded state, ground normal and
 * friction mode, the slide may override that mode, a running jump replaces the vertical speed, and
 * then the horizontal speed is chosen. Vertical and horizontal velocity are handled apart, so
 * walking does not disturb a fall or a jump.
 */
#include "packages/character/third_person_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/body.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "packages/character/third_person_camera.h"

namespace packages {

namespace {

// How far below the capsule the ground check looks; beyond it the ground counts as this far.
constexpr float kGroundProbeDistance = 10.0f;
// Below this the input counts as none (friction, turning, sprint).
constexpr float kInputDeadZone = 0.05f;
// Closer than this the body is on the ground; the snap push acts only above it.
constexpr float kContactDistance = 0.05f;
// The most velocity (m/s) the friction cancelling adds back in one step.
constexpr float kMaxFrictionLoss = 0.5f;

// Fraction of the way an exponential approach at `rate` per second covers in `seconds`.
float Approach(float rate, float seconds) {
  // The exponential makes the result independent of how time is cut up: two steps of 0.01 s cover
  // as much as one of 0.02 s. At rate 6 and 0.02 s it gives 1 - e^-0.12, about 0.11; for a
  // positive rate it stays below 1, so the value cannot overshoot its target.
  return 1.0f - std::exp(-rate * seconds);
}

}  // namespace

void ThirdPersonController::Fields(engine::FieldVisitor& f) {
  f.Field("locomotionType", locomotionType);
  f.Field("freeSpeed", freeSpeed);
  f.Field("strafeSpeed", strafeSpeed);
  f.Field("sprintOnlyFree", sprintOnlyFree);
  f.Field("jumpTimer", jumpTimer);
  f.Field("jumpHeight", jumpHeight);
  f.Field("airSpeed", airSpeed);
  f.Field("airSmooth", airSmooth);
  f.Field("extraGravity", extraGravity);
  f.Field("limitFallVelocity", limitFallVelocity);
  f.Field("groundMinDistance", groundMinDistance);
  f.Field("groundMaxDistance", groundMaxDistance);
  f.Field("slopeLimit", slopeLimit);
  f.Field("slideVelocity", slideVelocity);
  f.Field("groundLayers", groundLayers);
  f.Field("jumpState", jumpState);
  f.Field("jumpMoveState", jumpMoveState);
}

void ThirdPersonController::OnCreate() {
  // Strafe() toggles only FreeWithStrafe, so this is where an OnlyStrafe character gets its
  // strafing state.
  if (locomotionType == LocomotionType::OnlyStrafe) isStrafing = true;
}

void ThirdPersonController::OnStart() {
  if (groundLayers.empty()) {
    groundMask_ = engine::kDefaultRaycastLayers;
    return;
  }
  // Built up from nothing, one bit per layer: layers 3 and 5 give 8 + 32 = 40. If no name
  // resolves, the mask stays 0 instead of falling back to the default layers.
  groundMask_ = 0;
  for (const std::string& name : groundLayers) {
    const int layer = GetWorld().Layers().Layer(name);
    // A negative index marks an unknown name; it is skipped, as shifting by it would be undefined.
    if (layer >= 0) groundMask_ |= 1u << static_cast<unsigned>(layer);
  }
}

engine::Body* ThirdPersonController::GetBody() const {
  if (!body_) body_ = GetComponent<engine::Body>();
  return body_.Get();
}

engine::Animator* ThirdPersonController::GetAnimator() const {
  if (!animator_) animator_ = GetComponent<engine::Animator>();
  return animator_.Get();
}

ThirdPersonCamera* ThirdPersonController::FindCamera() const {
  if (!camera_) camera_ = GetWorld().FindComponent<ThirdPersonCamera>();
  return camera_.Get();
}

engine::Vec3 ThirdPersonController::CapsuleBottom() const {
  const engine::Transform& t = GetTransform();
  auto* capsule = GetComponent<engine::CapsuleCollider>();
  if (capsule == nullptr) return t.Position();
  // A capsule cannot be shorter than its two end caps, so a height below twice the radius counts
  // as a sphere: height 0.4 with radius 0.3 gives a half height of 0.3.
  const float halfHeight = std::max(capsule->Height(), 2.0f * capsule->Radius()) * 0.5f;
  return t.TransformPoint(capsule->Center()) - engine::kUp * halfHeight;
}

float ThirdPersonController::CapsuleRadius() const {
  auto* capsule = GetComponent<engine::CapsuleCollider>();
  return capsule != nullptr ? capsule->Radius() : 0.3f;
}

void ThirdPersonController::OnFrame() {
  // The direction is computed from the `input` just read, and the animator comes last so that it
  // sees this frame's direction, strafing and sprinting.
  ReadMovementInput();
  ComputeMoveDirection();
  ReadActionInput();
  ReadCameraInput();
  UpdateAnimator();
}

void ThirdPersonController::OnPhysicsStep() {
  // The jump and locomotion steps use the body without checking it, so this test has to stay ahead
  // of them.
  if (GetBody() == nullptr) return;
  CheckGround();
  SlideOnSteepGround();
  ControlJumpBehaviour();
  // A sliding body is still grounded, so it takes the other branch, where ControlAirMovement
  // returns at once; that leaves the slide's velocity as it is.
  if (isGrounded && !isSliding) {
    ControlLocomotion();
  } else {
    ControlAirMovement();
  }
  ControlRotation();
}

void ThirdPersonController::ReadMovementInput() {
  auto* in = GetWorld().GetSystem<engine::InputSystem>();
  if (in == nullptr) return;
  using engine::Key;
  const auto axis = [in](Key plus, Key plusAlt, Key minus, Key minusAlt) {
    float value = 0.0f;
    if (in->KeyHeld(plus) || in->KeyHeld(plusAlt)) value += 1.0f;
    if (in->KeyHeld(minus) || in->KeyHeld(minusAlt)) value -= 1.0f;
    return value;
  };
  // Opposite keys cancel to 0. W and D together give (1, 1), longer than 1; ComputeMoveDirection
  // limits that.
  input = {axis(Key::D, Key::Right, Key::A, Key::Left), axis(Key::W, Key::Up, Key::S, Key::Down)};
}

void ThirdPersonController::ReadActionInput() {
  auto* in = GetWorld().GetSystem<engine::InputSystem>();
  if (in == nullptr) return;
  if (in->KeyDown(engine::Key::Space)) Jump();
  if (in->KeyDown(engine::Key::Tab)) Strafe();
  // Acts only when the key changes, so a sprint set by another caller is not overwritten every
  // frame, and a sprint ended by Strafe() stays off until Shift is pressed again.
  if (in->KeyDown(engine::Key::LeftShift) || in->KeyUp(engine::Key::LeftShift)) {
    Sprint(in->KeyHeld(engine::Key::LeftShift));
  }
}

void ThirdPersonController::ReadCameraInput() {}

void ThirdPersonController::ComputeMoveDirection() {
  engine::Vec3 forward = engine::kForward;
  engine::Vec3 right = engine::kRight;
  if (ThirdPersonCamera* camera = FindCamera()) {
    const engine::Transform& t = camera->GetTransform();
    const engine::Vec3 f = engine::Normalized(engine::ProjectOnPlane(t.Forward(), engine::kUp));
    // A camera looking straight up or down has no horizontal forward; the world axes set above
    // then stay in use.
    if (engine::SqrLength(f) > 0.0f) {
      forward = f;
      right = glm::cross(engine::kUp, forward);
    }
  }
  // Full diagonal input, about 1.41 long, counts as 1, and the direction below is shortened to
  // match. Shorter input keeps its length, so 0.5 still means half input.
  inputMagnitude = std::clamp(glm::length(input), 0.0f, 1.0f);
  engine::Vec3 direction = right * input.x + forward * input.y;
  const float length = engine::Length(direction);
  if (length > 1.0f) direction /= length;
  moveDirection = direction;
}

void ThirdPersonController::UpdateAnimator() {
  engine::Animator* animator = GetAnimator();
  if (animator == nullptr) return;
  // Parameters are looked up first, so an animator that has only some of them is fed just those.
  const auto setBool = [animator](std::string_view name, bool value) {
    if (animator->HasParameter(name)) animator->SetBool(name, value);
  };
  const auto setFloat = [animator](std::string_view name, float value) {
    if (animator->HasParameter(name)) animator->SetFloat(name, value);
  };
  setBool("IsStrafing", isStrafing);
  setBool("IsGrounded", isGrounded);
  setBool("IsSprinting", isSprinting);
  setFloat("GroundDistance", groundDistance);
  setFloat("VerticalVelocity", verticalVelocity);
  // Inputs relative to the character: what the strafe blend and the free locomotion read.
  const engine::Vec3 local = GetTransform().InverseTransformDirection(moveDirection);
  // A strafing character moves in directions it does not face, so it gets sideways and forward
  // parts in its own axes. In free movement it turns towards its heading, so the magnitude alone
  // serves as forward input.
  setFloat("InputHorizontal", isStrafing ? local.x : 0.0f);
  setFloat("InputVertical", isStrafing ? local.z : inputMagnitude);
  // Sprinting reports 1.5, outside the ordinary 0..1, so an animator can tell it from a full run.
  setFloat("InputMagnitude",
           isSprinting && inputMagnitude > kInputDeadZone ? 1.5f : inputMagnitude);
}

void ThirdPersonController::CheckGround() {
  engine::Body* body = GetBody();
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  if (body == nullptr || physics == nullptr) return;
  const float step = GetWorld().GetTime().FixedDeltaTime();
  const float radius = CapsuleRadius();
  // The ray starts one radius above the capsule's bottom, so ground level with the bottom or
  // slightly above it is still found. The radius is taken off again: with radius 0.3, a hit at 0.4
  // means 0.1 m of gap. The character's own object is excluded.
  const engine::Vec3 origin = CapsuleBottom() + engine::kUp * radius;
  const auto hit = physics->RaycastExcluding(origin, -engine::kUp, radius + kGroundProbeDistance,
                                             groundMask_, GetObject());
  groundDistance = hit ? std::max(0.0f, hit->distance - radius) : kGroundProbeDistance;
  groundNormal = hit ? hit->normal : engine::kUp;

  engine::Vec3 velocity = body->Velocity();
  // Two thresholds keep the state from flickering. With 0.25 and 0.5, a walker passing over a 0.4
  // m dip stays grounded, while a falling body at 0.4 m is still airborne.
  if (groundDistance <= groundMinDistance) {
    isGrounded = true;
    // A jump in progress must not be pulled back down, hence the isJumping tests. Otherwise the
    // push adds -0.4 m/s per 0.02 s step at an extraGravity of -10.
    if (!isJumping && groundDistance > kContactDistance) velocity.y += extraGravity * 2.0f * step;
  } else if (groundDistance >= groundMaxDistance) {
    isGrounded = false;
    if (!isJumping) velocity.y += extraGravity * step;
  } else if (!isJumping) {
    velocity.y += extraGravity * 2.0f * step;
  }
  // Both values are negative when falling, so the larger one is the slower fall: -25 becomes -20.
  velocity.y = std::max(velocity.y, limitFallVelocity);
  verticalVelocity = velocity.y;
  body->SetVelocity(velocity);

  // Chosen after the grounded state, which it depends on. A jump counts as frictionless even in
  // its first steps, while the ground is still within reach.
  if (!isGrounded || isJumping) {
    frictionMode = FrictionMode::None;
  } else {
    frictionMode = inputMagnitude < kInputDeadZone ? FrictionMode::Max : FrictionMode::Normal;
  }
}

void ThirdPersonController::SlideOnSteepGround() {
  engine::Body* body = GetBody();
  if (body == nullptr || !isGrounded || isJumping || groundDistance >= groundMaxDistance) {
    isSliding = false;
    return;
  }
  // The angle between normal and up equals the slope's steepness, so a 50 degree limit lets a 45
  // degree slope be walked and makes a 60 degree one slide.
  if (engine::Angle(groundNormal, engine::kUp) <= slopeLimit) {
    isSliding = false;
    return;
  }
  isSliding = true;
  frictionMode = FrictionMode::None;
  // Down, flattened onto the ground plane, points along the steepest descent. Normalizing it makes
  // the push the same on every sliding slope: 7 m/s² adds 0.14 m/s per 0.02 s step.
  const engine::Vec3 downhill =
      engine::Normalized(engine::ProjectOnPlane(-engine::kUp, groundNormal));
  body->SetVelocity(body->Velocity() +
                    downhill * slideVelocity * GetWorld().GetTime().FixedDeltaTime());
}

void ThirdPersonController::ControlJumpBehaviour() {
  if (!isJumping) return;
  engine::Body* body = GetBody();
  jumpCounter -= GetWorld().GetTime().FixedDeltaTime();
  // The step that uses up the counter no longer lifts; the body keeps its upward speed and from
  // then on CheckGround's downward push applies again.
  if (jumpCounter <= 0.0f) {
    jumpCounter = 0.0f;
    isJumping = false;
    return;
  }
  engine::Vec3 velocity = body->Velocity();
  // Set anew each step rather than added, so gravity does not eat into the lift. `jumpHeight` is a
  // speed: 4 m/s held for about 0.3 s raises the body some 1.2 m, and it coasts on from there.
  velocity.y = jumpHeight;
  verticalVelocity = jumpHeight;
  body->SetVelocity(velocity);
}

float ThirdPersonController::BandSpeed(const MovementSpeed& speeds, float magnitude,
                                       float walkScale, float runScale) const {
  const float walk = speeds.walkSpeed * walkScale;
  const float run = speeds.runningSpeed * runScale;
  // Both bands give the walk speed at 0.5, so there is no jump between them. With walk 2 and run
  // 4, a magnitude of 0.25 gives 1, 0.5 gives 2 and 0.75 gives 3.
  if (magnitude <= 0.5f) return walk * (magnitude / 0.5f);
  return engine::Lerp(walk, run, (magnitude - 0.5f) / 0.5f);
}

float ThirdPersonController::SelectSpeed(float magnitude) {
  const MovementSpeed& speeds = CurrentSpeeds();
  // Sprinting ignores how far the input is pushed: beyond the dead zone it is full sprint speed.
  if (isSprinting && magnitude > kInputDeadZone) return speeds.sprintSpeed;
  return BandSpeed(speeds, magnitude, 1.0f, 1.0f);
}

void ThirdPersonController::ApplyHorizontal(const engine::Vec3& target, float smooth,
                                            bool cancelFriction) {
  engine::Body* body = GetBody();
  const engine::Vec3 velocity = body->Velocity();
  const engine::Vec3 achieved{velocity.x, 0.0f, velocity.z};
  engine::Vec3 loss{0.0f};
  // The loss is what the body failed to keep of the last command. If 3.0 m/s was set and 2.9 is
  // left, 0.1 is added on top of the wanted speed, so friction does not hold the character below
  // it.
  if (cancelFriction && commanded_) {
    loss = lastCommand_ - achieved;
    const float length = engine::Length(loss);
    // Friction takes a little each step; a larger loss is a wall, which must not be pushed.
    if (length > kMaxFrictionLoss) loss *= kMaxFrictionLoss / length;
  } else {
    // With no command from a preceding ground step to compare with, easing starts from the body's
    // real motion, so a landing or a push carries over smoothly.
    planarVelocity_ = achieved;
  }
  const float t = Approach(smooth, GetWorld().GetTime().FixedDeltaTime());
  planarVelocity_ += (engine::Vec3{target.x, 0.0f, target.z} - planarVelocity_) * t;
  const engine::Vec3 command = planarVelocity_ + loss;
  body->SetVelocity({command.x, velocity.y, command.z});
  lastCommand_ = command;
  // Only a friction-cancelling step leaves a command that the next one may measure its loss
  // against.
  commanded_ = cancelFriction;
}

void ThirdPersonController::ControlLocomotion() {
  moveSpeed = SelectSpeed(inputMagnitude);
  // Without input the body stops at once instead of easing out. Clearing `commanded_` makes the
  // next start begin from the real velocity, not from an old command.
  if (frictionMode == FrictionMode::Max) {
    engine::Body* body = GetBody();
    const engine::Vec3 velocity = body->Velocity();
    body->SetVelocity({0.0f, velocity.y, 0.0f});
    commanded_ = false;
    return;
  }
  // The magnitude is already in `moveSpeed`; an unnormalized direction would apply it twice.
  const engine::Vec3 direction = engine::Normalized(moveDirection);
  ApplyHorizontal(direction * moveSpeed, CurrentSpeeds().movementSmooth,
                  frictionMode == FrictionMode::Normal);
}

void ThirdPersonController::ControlAirMovement() {
  if (isGrounded) return;
  commanded_ = false;
  // With no input the body keeps its momentum instead of being braked in the air.
  if (inputMagnitude < kInputDeadZone) return;
  // Here the direction keeps its length, so half input aims for half of `airSpeed`.
  ApplyHorizontal(moveDirection * airSpeed, airSmooth, false);
}

void ThirdPersonController::ControlRotation() {
  // A strafing character faces the camera's way even while standing still; the input test below
  // applies to free movement only.
  if (isStrafing) {
    if (ThirdPersonCamera* camera = FindCamera())
      RotateWithAnotherTransform(camera->GetTransform());
    return;
  }
  // Without input there is no direction to face, so the last heading stays.
  if (inputMagnitude < kInputDeadZone || isSliding) return;
  engine::Transform& t = GetTransform();
  const engine::Quat desired = engine::LookRotation(engine::Normalized(moveDirection));
  const float maxDegrees = freeSpeed.rotationSpeed * GetWorld().GetTime().FixedDeltaTime();
  t.SetRotation(engine::RotateTowards(t.Rotation(), desired, maxDegrees));
}

void ThirdPersonController::RotateWithAnotherTransform(
    const engine::Transform& referenceTransform) {
  const engine::Vec3 forward =
      engine::Normalized(engine::ProjectOnPlane(referenceTransform.Forward(), engine::kUp));
  if (engine::SqrLength(forward) == 0.0f) return;
  engine::Transform& t = GetTransform();
  const float maxDegrees = strafeSpeed.rotationSpeed * GetWorld().GetTime().DeltaTime();
  t.SetRotation(engine::RotateTowards(t.Rotation(), engine::LookRotation(forward), maxDegrees));
}

void ThirdPersonController::Sprint(bool value) {
  // Releasing always gets through; only starting a sprint is refused while strafing.
  isSprinting = value && !(sprintOnlyFree && isStrafing);
}

void ThirdPersonController::Strafe() {
  if (locomotionType == LocomotionType::FreeWithStrafe) isStrafing = !isStrafing;
  if (isStrafing && sprintOnlyFree) isSprinting = false;
}

bool ThirdPersonController::StartJump(std::string_view standingState,
                                      std::string_view movingState) {
  // Also refuses a second press during the lift, so the counter cannot be refilled in mid-jump.
  if (!isGrounded || isJumping) return false;
  isJumping = true;
  // Only arms the lift; ControlJumpBehaviour writes the upward speed in the physics steps, so this
  // may be called from a frame or an input handler.
  jumpCounter = jumpTimer;
  engine::Body* body = GetBody();
  const float speed = body != nullptr ? engine::Length(body->Velocity()) : 0.0f;
  if (engine::Animator* animator = GetAnimator()) {
    if (speed < 1.0f) {
      animator->CrossFade(standingState, 0.1f);
    } else {
      animator->CrossFade(movingState, 0.2f);
    }
  }
  return true;
}

void ThirdPersonController::Jump() {
  StartJump(jumpState, jumpMoveState);
}

}  // namespace packages
