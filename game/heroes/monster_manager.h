// The monster hero (PlayerType Monster). Besides punching and kicking through its limb hit
// colliders it has three area attacks that shake the camera and throw nearby bodies about (the
// jump floor-hit, the floor punch and the flex punch), a super jump, a fast-move toggle that
// multiplies its controller's speeds, a heavy punch animation of its own, and it lifts and throws
// cars and street objects through its MonsterAttackManager (the reach zone).
//
// It only drives: the form's Animator (layer 1 carries the punch, pick and throw animations,
// layer 2 the super jump while holding an object; this component sets both weights), the
// HeroController's jump and speed settings, the follow camera's distance and height and the
// CameraShakeManager. The area attacks and the pick-up and throw steps come from animation events
// of the same names (registered in OnCreate); the buttons come from the HUD through
// MonsterActions, and the HUD refuses them while the player is dead (only onPunchAttack tests the
// alive flag itself).
//
// Partners are object references; an empty one means "this object" for the controller and the
// animator, "the scene's" for the camera, the camera shake and the HUD, and "the first child
// that has one" for the reach zone. A missing partner writes one warning and its step is skipped.
//
// Phases: button operations from UI listeners, the events from the animation step; the waiting
// routines run in game time. Several may overlap (a super jump during an area attack's shake);
// each writes only its own values and the last write wins.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/core/hud_form_actions.h"
#include "game/core/partner.h"
#include "game/core/timed_effects.h"
#include "game/core/warn_once.h"
#include "game/heroes/striking_form.h"

namespace engine {
class Animator;
}

namespace packages {
class ThirdPersonCamera;
}

namespace game {

class CameraShakeManager;
class HeroController;
class MonsterAttackManager;
class FormHud;

class MonsterManager : public StrikingForm, public MonsterActions {
 public:
  // Settings of the three area attacks. Effects are template names, created when shown; layers
  // are named in data ("jumpAttackLayer": ["Default", "Enemy"]) and turned into masks when the
  // component is created.
  struct ExplosionProperties {
    std::string floorCrackEffect;     // jump floor-hit: the crack on the ground
    std::string jumpEffect;           // jump floor-hit: the second effect
    float jumpAttackRange = 0.0f;     // scene units, radius around the monster's position
    float jumpExplosionPower = 0.0f;  // velocity change given to each body, units per second
    engine::LayerMask jumpAttackLayer = 0;
    std::vector<std::string> jumpAttackLayerNames;
    std::string punchEffect;  // floor punch and flex punch
    float punchAttackRange = 0.0f;
    float punchExplosionPower = 0.0f;
    engine::LayerMask punchAttackLayer = 0;
    std::vector<std::string> punchAttackLayerNames;
    engine::ObjectRef flexingPunchTransform;  // where the flex punch's effect shows
    engine::ObjectRef floorPunchTransform;    // where the floor punch's effect shows

    void Fields(engine::FieldVisitor& fields);
  };

  // Camera shake of one heavy hit: duration (s), radius (scene units), counter speed.
  struct ShakeSetting {
    float duration;
    float amount;
    float decreaseFactor;
  };
  static constexpr ShakeSetting kJumpFloorHitShake{0.25f, 0.7f, 1.0f};
  static constexpr ShakeSetting kFloorPunchShake{0.2f, 0.2f, 0.6f};
  static constexpr ShakeSetting kFlexPunchShake{0.1f, 0.7f, 1.0f};
  static constexpr ShakeSetting kSuperJumpLandingShake{0.15f, 0.45f, 0.5f};

  engine::ObjectRef currentTPC;  // object carrying the HeroController; empty: this object
  engine::ObjectRef cameraShakeManager;
  engine::ObjectRef uiManager;
  engine::ObjectRef monsterAttackManager;  // the reach zone
  engine::ObjectRef anim;                  // object carrying the Animator; empty: this object
  ExplosionProperties explosionProperties;
  int multiplyFactor = 1;  // fast move multiplies the controller's speeds by this
  // The controller's speeds (m/s) and the animator's playback speed with fast move off, and the
  // playback speed with it on.
  float walkSpeed = 0.0f;
  float runSpeed = 0.0f;
  float sprintSpeed = 0.0f;
  float animNormalSpeed = 1.0f;
  float animMaxSpeed = 1.0f;
  engine::ObjectRef cameraTPC;  // object carrying the follow camera; empty: the scene's

  void Fields(engine::FieldVisitor& fields) override;
  // Registers the limb, area-attack and pick-up events; resolves the attack layers.
  void OnCreate() override;
  // Disables the four hit colliders.
  void OnStart() override;

  // MonsterActions: the HUD's buttons.
  void OnJumpAttack(bool isAttack) override;
  void OnSuperJump(bool isSuperJump) override;
  void OnFastMove() override;
  void onPunchAttack(bool _punchAttack) override;
  void OnPick_Object(bool isPicking) override;
  void OnThrow_Object(bool isThrowing) override;

  // The punch raises layer 1 to full weight. Neither tests the alive flag.
  void On_Punch(int index, bool value) override;
  void On_Kick(int index, bool isKick) override;

  // Animation events of the area attacks.
  void OnJump_FloorHit_Attack();
  void OnFloor_Punch();
  void OnFlexPunch_Attack();
  // Waits `_waitTime` seconds of game time, then disables the camera shake component.
  engine::Routine CameraShakeDisable(float _waitTime,
                                     engine::Handle<CameraShakeManager> _cameraShakeManager);

  // The super jump's routine. The jump's view is the monster's own view pulled back and up;
  // once landed the ordinary jump's timer and height come back, and a second later the view.
  engine::Routine SuperJumpWait(bool _isSuperJump);
  // Writes the free and strafe speeds of the controller and the animator's playback speed.
  void SetupFastMoveValues(float _walkSpeed, float _runSpeed, float _sprintSpeed, float _animSpeed);

  engine::Routine OnPick_Wait();
  // Animation events of the pick animation: the grab, then the throw button.
  void SetPickValue();
  void SetThrowUi();
  engine::Routine Throw_Wait();

  // The partners, found as the header says; null when absent (each warns once).
  engine::Animator* GetAnimator();
  HeroController* Controller();
  packages::ThirdPersonCamera* Camera();
  CameraShakeManager* Shake();
  FormHud* Hud();
  MonsterAttackManager* PickUp();

 private:
  // Enables the camera shake, schedules its disabling and starts the shake.
  void StartShake(const ShakeSetting& shake);
  // The floor punch and the flex punch: shake, effect at `place` (the monster when absent), push.
  void PunchArea(const ShakeSetting& shake, engine::ObjectRef& place);
  void SetAnimBool(const char* name, bool value);
  void SetAnimLayerWeight(int layer, float weight);
  void SetCameraView(float distance, float height);
  // Raises the view for a load over the head (kHoldCameraLift), or lowers it again.
  void LiftView(bool holding);

  Partner<engine::Animator> animator_{"MonsterManager", PartnerSearch::OwnObject};
  Partner<HeroController> controller_{"MonsterManager", PartnerSearch::OwnObject};
  Partner<packages::ThirdPersonCamera> camera_{"MonsterManager", PartnerSearch::Scene};
  Partner<CameraShakeManager> shake_{"MonsterManager", PartnerSearch::Scene};
  Partner<FormHud> hud_{"MonsterManager", PartnerSearch::SceneInactive};
  Partner<MonsterAttackManager> pickUp_{"MonsterManager", PartnerSearch::Children};
  WarnOncePerKey missingLayers_;
  TimedEffects effects_{"MonsterManager"};
  // Super jumps under way, and what the first of them changed: the controller's jump timer and
  // height, the camera's distance and height.
  int superJumps_ = 0;
  bool viewLifted_ = false;
  std::optional<std::pair<float, float>> ordinaryJump_;
  std::optional<std::pair<float, float>> restView_;
};

}  // namespace game
