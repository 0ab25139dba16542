// The flying robot hero (PlayerType FlyingHero). It punches and kicks like every form and flies:
// pressing the HUD's fly button (OnFlyingDown) lifts it and keeps it climbing, letting go
// (OnFlyingUP) lets it sink until its ground ray meets a floor, roof, road or car, where it lands.
// A robot whose player dies while climbing lets go by itself (the HUD passes no release then).
// Horizontal flight stays with the character controller (five times the free speeds while
// UiManager::IsFly is set); this component moves the robot only vertically, by placing it each
// physics step, and tells the FlyingManager on the same object about take-off, release, forward
// flight and landing.
//
// Vertical motion, each physics step (units per second):
// - while a flight runs, before the first second after take-off is over and farther than 0.5 from
//   `upPos` (3 above the take-off point): +4, the take-off boost;
// - then, button held: +2.5; else, one second after take-off: -4 and the ground ray (0.4 down
//   from the robot's position), which ends the flight on anything solid it meets (a floor, a
//   roof, a car, a prop); a sink that stops going down for 0.3 s (the robot rests on a rim or
//   a block's corner the ray passes beside) ends it too.
// So a tap lifts the robot to about 2.5 above the take-off point, holds it there until one second
// after take-off and lets it sink; holding climbs without limit. Take-off switches the body's
// gravity off (no flight step switches it on again; on the ground the controller's downward push
// holds the robot), and while a flight runs the body's vertical velocity is held at 0, so that
// only these moves place the robot vertically.
//
// Partners: `anim` the object carrying the Animator ("IsFlying", "IsPunch", "PunchType",
// "IsKick", "KickType", layer 1 the punch layer), `rBody` the object carrying the Body,
// `flyingManager` the object carrying the FlyingManager (each empty: this object); `etcJoyStick`
// names the virtual control whose vertical axis means "forward". A missing partner writes one
// warning and its part is skipped.
#pragma once

#include <optional>
#include <string>

#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/core/hud_form_actions.h"
#include "game/core/partner.h"
#include "game/heroes/striking_form.h"

namespace engine {
class Animator;
class Body;
}  // namespace engine

namespace game {

class FlyingManager;

class RobotManager : public StrikingForm, public RobotActions {
 public:
  static constexpr float kTakeOffHeight = 3.0f;    // upPos above the take-off point
  static constexpr float kUpPosReach = 0.5f;       // the boost stops this close to upPos
  static constexpr float kBoostSpeed = 4.0f;       // units per second up, first second only
  static constexpr float kClimbSpeed = 2.5f;       // units per second up, button held
  static constexpr float kSinkSpeed = 4.0f;        // units per second down, button released
  static constexpr float kGroundRayLength = 0.4f;  // units below the robot's position
  static constexpr double kUpBeforeFlyWait = 1.0;  // seconds after take-off before sinking
  static constexpr double kPunchWait = 1.0;        // seconds until the punch layer is raised again

  engine::ObjectRef anim;
  engine::ObjectRef rBody;
  std::string etcJoyStick = "PlayerControl";
  engine::ObjectRef flyingManager;
  bool isNormalFly = false;     // the fly button is held: climb
  bool isNormalFlying = false;  // a flight runs, from take-off until landing
  bool isFirstFly = false;      // this flight's take-off set-up is done
  // The last ground ray hit: where, and what the ray met (empty once that object is gone).
  struct GroundHit {
    engine::Vec3 point{0.0f};
    engine::Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    engine::Handle<engine::Object> object;  // the hit collider's own object
  };
  std::optional<GroundHit> hitInfo;
  engine::Vec3 upPos{0.0f};
  bool isUpBeforeFly = false;  // one second has passed since take-off: a release sinks

  void Fields(engine::FieldVisitor& fields) override;
  // Disables the four hit colliders.
  void OnStart() override;
  // Lets go of the button once the player is dead; then the take-off boost, the climb or the sink
  // with its ground ray.
  void OnPhysicsStep() override;
  // The forward tilt while flying with the joystick pushed forward.
  void OnFrame() override;

  // The HUD's fly button pressed (only while the player is alive): "IsFlying" on, the one-time
  // take-off set-up, climb, UiManager::IsFly, the flight state's take-off.
  void OnFlyingDown() override;
  // The HUD's fly button released, or the player's death: the flight state goes idle and the
  // robot stops climbing.
  void OnFlyingUP() override;
  void SetPos();
  engine::Routine SetPosWait();
  // Ends the flight: "IsFlying" off, the flight flags and UiManager::IsFly cleared, the flight
  // state's landing.
  void OnNormalFlyLand();
  // Kept for the animation data; no caller.
  void OnNormalFlyLanding() {}
  engine::Routine NFDWait(bool value);
  engine::Routine OnLandWait();

  // Only while UiManager::IsPlayerAlive: layer 1 to full weight, "IsPunch" = value,
  // "PunchType" = index, and OnPunchWait.
  void On_Punch(int index, bool value) override;
  // Only while UiManager::IsPlayerAlive: "IsKick" = isKick, "KickType" = index.
  void On_Kick(int index, bool isKick) override;
  engine::Routine OnPunchWait();

  engine::Animator* GetAnimator();
  engine::Body* GetBody();
  FlyingManager* Flight();

 private:
  // Moves the robot by offset * step, the constant vertical speed `offset` per second.
  void MoveBy(const engine::Vec3& offset);
  // True when the ground ray below the robot meets something solid to stand on, whatever its tag.
  bool GroundBelow();
  // True once the sinking robot has stopped going down for a moment: it stands on something the
  // ground ray missed (a rim, the corner of a block).
  bool Resting();
  void SetFlying(bool flying);

  Partner<engine::Animator> animator_{"RobotManager", PartnerSearch::OwnObject};
  Partner<engine::Body> body_{"RobotManager", PartnerSearch::OwnObject};
  Partner<FlyingManager> flight_{"RobotManager", PartnerSearch::OwnObject};
  bool restTracked_ = false;
  float restY_ = 0.0f;
  double restSince_ = 0.0;
};

}  // namespace game
