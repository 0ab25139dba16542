// The hero roster on the player rig: one scene object per hero form, exactly one active. At
// creation it activates the starting form; afterwards the HUD's form buttons call SwitchPlayer,
// which carries the old form's position and facing over to the new one, re-attaches the
// follower (the camera's target), tells the HUD which buttons to show and sets the follow
// camera's distance and height for the form.
//
// Rig structure relied on: the roster's object has at least five children; the world height of
// child 0 is where the switch effect is shown and child 4 is that effect (shown only while a
// Simple switch runs). The follower's child 0 is the exit point and child 2 the effect of a
// TakenTag switch.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/core/player_type.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace packages {
class ThirdPersonCamera;
}

namespace game {

class FormHud;

class PlayerManager : public engine::Component {
 public:
  struct CameraSettings {
    std::string name;
    float distance = 0.0f;  // scene units
    float height = 0.0f;

    void Fields(engine::FieldVisitor& fields) {
      fields.Field("name", name);
      fields.Field("distance", distance);
      fields.Field("height", height);
    }
  };
  enum class PlayerSwitchType : int { Simple = 0, TakenTag = 1 };

  // Entry 0 serves Normal, RopeHero and FlyingHero; entry 1 the Monster.
  std::vector<CameraSettings> cameraSettings;
  PlayerSwitchType playerSwitchType = PlayerSwitchType::Simple;
  engine::ObjectRef TPCamera;  // object carrying the ThirdPersonCamera; empty: the scene's
  std::vector<engine::ObjectRef> players;  // by PlayerType number
  engine::ObjectRef playerFollower;
  engine::ObjectRef uiManager;  // the HUD; empty: the scene's
  // The active form. Lives for the whole process.
  static inline PlayerType currentPlayerType = PlayerType::Normal;
  engine::Vec3 playerPos{0.0f};
  engine::Vec3 playerRotation{0.0f};  // Euler degrees
  int playerIndex = -1;
  engine::Handle<engine::Animator> anim;
  int playerInOutSpeed = 2;  // units per second of the TakenTag walk
  bool IsPlayerIn = false;
  bool IsSwitching = false;
  bool IsPlayerOut = false;
  bool isTesting = false;
  int playerNo = 1;  // one-based starting form while isTesting

  void Fields(engine::FieldVisitor& fields) override;
  // Chooses the starting index and runs ChangePlayer.
  void OnCreate() override;
  // Runs the walk out and back of a TakenTag switch.
  void OnFrame() override;

  void ChangePlayer();
  // Starts a switch to form `index`, or refuses silently (same form, player dead, a switch
  // running, flying, on a rope, super-jumping or climbing).
  void SwitchPlayer(int index);
  engine::Routine SimplePlayerSwitch(int index);
  void SwitchPlayerModel(int currentIndex);
  engine::Routine SetUpCamera(float _distance, float _height);
  void DisablePlayer();
  engine::Routine EffectWait();
  void SetValues();
  engine::Transform* GetCurrentPlayer();

  engine::Object* Player(int index);
  engine::Object* Follower();
  packages::ThirdPersonCamera* Camera();
  // The camera entry of form `index` (by the form table), or null when the roster has none.
  const CameraSettings* CameraEntry(int index) const;
  FormHud* Hud();

 private:
  void SetSwitchParameter(bool value);
  // Moves the hero `playerInOutSpeed` units per second towards `to`, facing it. Returns the
  // distance left before the move.
  float WalkTowards(engine::Object& hero, const engine::Vec3& to);
};

}  // namespace game
