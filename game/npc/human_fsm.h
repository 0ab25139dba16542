// A civilian: walks, or runs, a loop of way points on the navigation mesh, one state step per
// frame. Civilians take no part in the fight and do not react to the player; only a write to the
// public `currentState` changes what one does, and DIE ends its state machine for good (the
// object stays in the scene).
//
// Object layout the component expects (see the "Civilian" template in data/templates/props.json):
// on the root a NavAgent and an Animator whose controller has the float parameter named by
// humanSettings.BehaveType ("BehaveType": 1 walk, 2 run, 4 death).
//
// Lifecycle: the level controller creates the object and calls SetupState, then SetupWayPoints,
// in the same frame; OnStart then looks up the agent and animator, sets WALK (whatever SetupState
// stored: every spawned civilian starts walking), sets IsAlive and starts HumanFSMBehaviour, which
// takes one step per frame in the routine phase while IsAlive is set.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/core/component_names.h"
#include "game/core/h_state.h"
#include "game/core/placement.h"
#include "game/core/warn_once.h"
#include "game/mission/human_spawn_setup.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

namespace game {

class HumanFSM : public engine::Component, public HumanSpawnSetup {
 public:
  // Values written to the "BehaveType" animation parameter. Idle writes none: the animation of
  // the state before it stays selected.
  static constexpr float kBehaveWalk = 1.0f;
  static constexpr float kBehaveRun = 2.0f;
  static constexpr float kBehaveDeath = 4.0f;
  // A way point closer than this (scene units, in three dimensions) counts as reached.
  static constexpr float kSwitchPointDistance = 2.0f;

  // Tuning, set on the civilian's template. Speeds in scene units per second.
  struct HumanSetting {
    float idleSpeed = 0.0f;
    std::vector<Placement> wayPoints;  // the walking loop; replaced at spawn by SetupWayPoints
    float walkSpeed = 1.0f;
    int wayPointIndx = 0;  // way point walked to; not reset at spawn
    float runSpeed = 3.0f;
    std::string BehaveType = ComponentNames::BehaveType;  // float animation parameter

    void Fields(engine::FieldVisitor& fields);
  };

  engine::Handle<engine::Animator> anim;   // looked up at start
  engine::Handle<engine::NavAgent> agent;  // looked up at start
  HState currentState = HState::IDLE;
  HumanSetting humanSettings;
  bool IsAlive = false;

  void Fields(engine::FieldVisitor& fields) override;
  void OnStart() override;

  // Level set-up, right after creation and before OnStart; each only stores its argument.
  void SetupState(HState _hState) override { currentState = _hState; }
  void SetupWayPoints(const std::vector<Placement>& _points) override {
    humanSettings.wayPoints = _points;
  }

  // The state machine: one step of currentState per frame while IsAlive is set.
  engine::Routine HumanFSMBehaviour();
  void OnIdleBehave();
  void OnWalkBehave();
  void OnRunBehave();
  void OnDieBehave();
  // Way-point following, for the walk and run steps.
  void OnMove();
  float CalculateDistance(const engine::Vec3& _current, const engine::Vec3& _target) const;

 private:
  void SetBehave(float value);
  // Moving on (speed, unstopped) for the walk and run steps.
  void Resume(float speed);

  // The way point last handed to the agent: asking again for the same one every frame would
  // only make the crowd plan the same path anew.
  std::optional<engine::Vec3> requested_;
  WarnOnce warnedNoPoints_;
};

}  // namespace game
