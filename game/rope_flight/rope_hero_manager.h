// The rope hero (PlayerType RopeHero). Besides punching and kicking through its limb hit
// colliders, it travels on a rope: the HUD's rope button calls CreateRope, which switches the
// body's gravity off and sets a rise target 10 units up and 2 along -x; the rope caster
// (RopeGenerator) attaches a rope under the camera's aim, writes targetPos and targetTransform
// and calls StartFly. From then on, every frame while RopeManager::IsRopeCreated is set, the hero
// rises to the target (turning towards the building), then is pulled to the anchor: 5 units per
// second beyond 5 units, moveForwardSpeed within, not at all within 0.5. Within 2 units a forward
// ray of stopFlyDistance that meets anything ends the flight, and so does reaching the anchor
// (within 0.5): SetupPlayerDirection, EndFly (IsRopeCreated cleared, the hands' colliders off, line
// hidden, state EndFly). RopeHeroStateManager then calls OnEndFly,
// which starts the climbing animation; the animation moves the hero and its OnEndClimb event ends
// the climb; one second later the state is Normal again. Gravity stays off: no rope step turns it
// back on (the character controller's own extra gravity brings the hero down).
//
// Animator parameters set: "IsRopeFly", "IsClimbing", "ClimbingType", "IsPunch", "PunchType",
// "IsKick", "KickType"; layer 1 carries the punches. Animation events handled: the eight limb
// operations and "OnEndClimb".
//
// targetPos and targetTransform are process-wide, as the caster and the surface-direction service
// read them; targetTransform names an object of the running scene and reads empty once that is
// gone (the caster forgets it when its own scene ends).
#pragma once

#include <optional>

#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/core/hud_form_actions.h"
#include "game/core/partner.h"
#include "game/heroes/striking_form.h"
#include "game/rope_flight/rope_climb.h"
#include "game/rope_flight/surface_direction.h"

namespace engine {
class Animator;
class Body;
}  // namespace engine

namespace packages {
class ThirdPersonCamera;
}  // namespace packages

namespace game {

class RopeGenerator;

class RopeHeroManager : public StrikingForm, public RopeHeroActions {
 public:
  using HitDirection = game::HitDirection;

  engine::ObjectRef anim;           // object carrying the Animator; empty: this object
  float stopFlyDistance = 3.0f;     // units: the forward ray that ends a flight
  float moveUpSpeed = 8.0f;         // units per second of the rise
  float moveForwardSpeed = 4.0f;    // units per second within 5 units of the anchor
  engine::ObjectRef rBody;          // object carrying the Body; empty: this object
  engine::ObjectRef ropeGenerator;  // object carrying the RopeGenerator (the gameplay camera)
  static inline engine::Vec3 targetPos{0.0f};
  static inline engine::Handle<engine::Object> targetTransform;
  bool isBeforeFly = false;
  engine::Vec3 upPos{0.0f};
  engine::Vec3 _direction{0.0f};
  engine::Quat _lookRotation{1.0f, 0.0f, 0.0f, 0.0f};

  void Fields(engine::FieldVisitor& fields) override;
  // Registers the limb events and "OnEndClimb".
  void OnCreate() override;
  // Disables the four limb colliders.
  void OnStart() override;
  // While the rope hero is in play the follow camera looks up to kAimPitch (or higher, if it
  // already does), so the aim meets buildings high up; leaving gives the view its pitch back.
  void OnEnable() override;
  void OnDisable() override;
  // The flight: nothing unless RopeManager::IsRopeCreated (see the file comment).
  void OnFrame() override;

  // The HUD's rope button, after it has set UiManager::IsRopeCreating (and only while no rope is
  // attached): prepares the rise.
  void CreateRope() override;
  // Gravity off, isBeforeFly set, upPos = position + (-2, 10, 0).
  void SetValues();
  // The caster, in the frame the rope attaches: "IsRopeFly" on, both hand colliders live.
  void StartFly();
  // IsRopeCreated cleared, the hand colliders StartFly switched on switched off, state EndFly,
  // the rope line hidden.
  void EndFly();
  // From the state manager in EndFly: the climbing animation ("IsRopeFly" off, "IsClimbing" on,
  // "ClimbingType" 0), UiManager::IsClimbing set, state Climbing.
  void OnEndFly();
  // The climbing animation's last event, then the state manager every frame in EndClimb:
  // "IsClimbing" off, UiManager::IsClimbing cleared, state EndClimb, Wait(1) started. At the
  // animation's end a wall still in front keeps the climb going instead (RopeClimb).
  void OnEndClimb();
  // After `_waitTime` seconds of game time the state becomes Normal.
  engine::Routine Wait(float _waitTime);
  // Just before EndFly: a ray of kAlignmentRayLength from the hero towards targetPos; on a hit
  // the hero turns upright to look into the surface (against the hit normal's horizontal part).
  // A miss, an anchor at the hero's own position, or a surface with no horizontal normal (a roof)
  // leaves the rotation as it is. Taking the normal's components as Euler degrees, aimed along the
  // anchor's position from the world origin, would leave the hero facing world +Z whichever wall
  // it reached, and climb sideways: the hero faces the wall it climbs instead.
  void SetupPlayerDirection();
  // Turns the hero to FaceYaw(direction) with zero pitch and roll (no caller in the game).
  void RotateAround(HitDirection direction);

  // Only while UiManager::IsPlayerAlive: "IsKick" = isKick, "KickType" = index.
  void On_Kick(int index, bool isKick) override;
  // Only while UiManager::IsPlayerAlive: layer 1 to full weight, "IsPunch" = value,
  // "PunchType" = index, and OnPunchWait started.
  void On_Punch(int index, bool value) override;
  // One second later sets layer 1's weight to 1 again.
  engine::Routine OnPunchWait();

  engine::Animator* GetAnimator();
  engine::Body* GetBody();
  // The caster, or null (warned once) when the reference names none.
  RopeGenerator* Generator();

 private:
  void SetUpperLayerWeight(float weight);
  // The stop ray: stopFlyDistance along the hero's forward, the hero's own colliders not counted.
  bool StopRayHits();
  // Moves the hero towards `to` by `speed` units per second, never past it; `distance` is the
  // distance to `to` before the move (> 0).
  void MoveTowards(const engine::Vec3& to, float speed, float distance);
  // Progress of the rise or approach towards its goal: Stalled is true once the hero has not come
  // kProgressStep nearer for kStallSeconds; ResetProgress starts a new phase.
  void ResetProgress();
  bool Stalled(float distance);
  // The climb onto the wall's top (RopeClimb): started when a top is within reach, stepped every
  // frame while it runs; the animation's lift stays off until the climbing animation has ended
  // (or a new flight starts).
  bool StartClimbOnto();
  void ClimbOnto();
  void EndClimbOnto();
  // At the climbing animation's end: true when the climb goes on (animation played again).
  bool ClimbOn();

  Partner<RopeGenerator> generator_{"RopeHeroManager", PartnerSearch::None};
  RopeClimb climb_;
  std::optional<bool> rootMotionBefore_;
  engine::Handle<packages::ThirdPersonCamera> camera_;
  std::optional<float> pitchBefore_;
  float bestDistance_ = 0.0f;
  double progressAt_ = 0.0;
};

}  // namespace game
