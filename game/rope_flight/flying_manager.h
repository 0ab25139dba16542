// The flying robot's flight state: plays the take-off and landing effect and tilts the robot's
// visible model, forward while the player pushes the joystick forward in flight and back to the
// upright pose every frame after movement. RobotManager (on the same hero object) moves the robot
// and calls the operations here; FlyLandingManager resets the state when the robot touches a
// floor.
//
// Partners from data: `startingEffect` names an object template; `playerMesh` the model object
// that is turned (a child of the hero, so the capsule and the controller's turning stay upright);
// `playerMeshTo` two pose objects whose world rotations are the targets, element 0 the forward
// flight pose and element 1 the upright pose. A missing partner writes one warning and its action
// is skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "game/core/timed_effects.h"
#include "game/core/warn_once.h"

namespace game {

// Only Normal, StartFly and FlyingIdle are ever assigned; the others carry no behaviour.
enum class FlyingState : int {
  Normal = 0,
  StartFly = 1,
  FlyingUp = 2,
  FlyingForward = 3,
  FlyingIdle = 4,
  FlyingBackward = 5,
  Landing = 6,
};

class FlyingManager : public engine::Component {
 public:
  // Seconds an effect instance lives, and how far above (take-off) or below (landing) the
  // robot's position it appears, in scene units.
  static constexpr float kEffectLifetime = 2.0f;
  static constexpr float kEffectOffset = 0.5f;

  std::string startingEffect;  // template name
  engine::ObjectRef playerMesh;
  std::vector<engine::ObjectRef> playerMeshTo;  // [0] forward flight, [1] upright
  bool isFirstLandHit = true;  // a take-off happened and its landing effect has not played
  FlyingState currentFS = FlyingState::Normal;

  void Fields(engine::FieldVisitor& fields) override;
  void OnStart() override;
  // The upright tilt, once the frame's movement is done.
  void OnLateFrame() override;

  // Take-off: only from Normal, to StartFly with the start effect above the robot.
  void OnStartFlyState_Activated();
  // The fly button was released.
  void OnFlyingIdle_Activated();
  // One frame's step of the forward tilt; the state does not change. Frame step only (the step
  // is the frame time).
  void OnFlyingForward_Activated();
  // Landing: the landing effect below the robot if the take-off's has not yet played; Normal.
  void OnLanding_Activated();
  void OnNormalState_Activated();
  void OnFlyingUpState_Activated() {}
  void OnFlyingBackward_Activated() {}

  // The model object and a pose object, or null (after one warning) when not set up.
  engine::Object* PlayerMesh();
  engine::Object* Pose(std::size_t index);

 private:
  void CreateEffect(const engine::Vec3& position);
  // Turns the model towards the pose's world rotation by the fraction of one frame time.
  void TiltTowards(std::size_t pose);

  WarnOnce warnedMesh_;
  WarnOnce warnedPose_;
  TimedEffects effects_{"FlyingManager"};
};

}  // namespace game
