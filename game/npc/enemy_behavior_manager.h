// A guard: walks a circuit of posts on the navigation mesh, stands 3 seconds at each, and closes
// in on the active hero once a trigger contact with the player has alerted it; within 2 units of
// path it strikes (the "IsMelee" attack 2 seconds later), and at 50 units or more it gives up and
// goes back to its circuit. Everything is set on its object template; a level that places one
// (an enemy record naming the template) gives it its posts.
//
// Object layout (see data/enemies/guards.json): on the root a NavAgent, an Animator whose layer 1
// is the attack layer, a kinematic Body, a solid collider tagged "Enemy" and this component; a
// child with a trigger collider (the alert range); optionally limb hit colliders carrying an
// EnemyPunchManager, named in `limbs`, which the attack clips' limb events switch on and off.
//
// Phases: OnStart heads for the first post; OnFrame runs the circuit and alert logic; the pause at
// a post (OnMove) and the strike (Attack) are waiting routines.
//
// Damage: a guard is a HitTarget like the melee enemies, so every hero blow, bullet, thrown body
// and blast that hurts an enemy hurts a guard. A hit plays the hit reaction and alerts the guard,
// and, as on the melee enemies, grunts, flashes, pushes it back along the ground and is reported
// to the scene's HitObserver (BlowReaction); a guard pushed out of its attack distance walks back
// in as it measures its path each step. Once its health is gone it dies: `isDead` is set, it
// stops where it stands, plays the death, tells the level controller of the kill (it counts
// toward the level) and is removed later.
//
// A guard is a CombatTarget too: the HUD's markers, edge arrows, map dots and health bars, the
// strike aim and the camera's look at a fight find it as they find the melee enemies. It is
// fighting while alerted.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/core/combat_target.h"
#include "game/core/component_names.h"
#include "game/core/hit_target.h"
#include "game/core/placement.h"
#include "game/mission/enemy_spawn_setup.h"
#include "game/npc/limb_colliders.h"

namespace engine {
class Animator;
class Collider;
class NavAgent;
}  // namespace engine

namespace game {

class PlayerManager;

class EnemyBehaviorManager : public engine::Component,
                             public EnemySpawnSetup,
                             public HitTarget,
                             public CombatTarget {
 public:
  // Declared for armed kinds and modes; no behaviour hangs on them.
  enum class EnemyType : int { Normal = 0, Ape = 1, Robot = 2, Terrorist = 3 };
  enum class Behavior : int { Normal = 0, Fight = 1, Shooting = 2 };

  // The attack layer of the animator (layer 0 is locomotion).
  static constexpr int kAttackLayer = 1;
  // Path distances, scene units, and the routines' waits, seconds.
  static constexpr float kArrivalDistance = 1.0f;
  static constexpr float kAttackDistance = 2.0f;
  static constexpr float kGiveUpDistance = 50.0f;
  static constexpr float kPauseSeconds = 3.0f;
  static constexpr float kWalkOnSeconds = 2.0f;
  static constexpr float kStrikeDelaySeconds = 2.0f;
  // Agent accelerations, units per second squared: braking hard, walking off gently.
  static constexpr float kBrakeAcceleration = 60.0f;
  static constexpr float kWalkAcceleration = 5.0f;
  // Seconds a dead guard lies before it is removed.
  static constexpr float kCorpseLifetime = 5.0f;

  // Animation parameter names and speeds.
  class Animations {
   public:
    std::string BehaviorType = ComponentNames::BehaviorType;  // float: 0 stand, 1 walk
    std::string IsMelee = ComponentNames::IsMelee;            // bool: the close attack
    std::string IsHit = ComponentNames::IsHit;                // trigger: the hit reaction
    // Declared for armed kinds; no behaviour uses them.
    std::string IsPistol = ComponentNames::IsPistol;
    std::string IsRifile = ComponentNames::IsRifile;
    std::string AttackType = ComponentNames::AttackType;
    float walkSpeed = 1.2f;  // walking the circuit or closing in, units per second
    float idleSpeed = 0.0f;  // while attacking

    void Fields(engine::FieldVisitor& fields);
  };

  // The circuit and the alert flags.
  class EnemyProperties {
   public:
    std::vector<Placement> walkingPoints;  // the posts, in walking order; at least one
    bool IsAlerted = false;                // noticed the player: closing in
    bool IsFristTimeAlert = false;         // the first alerted step has retargeted the agent
    bool IsSwitchPoint = false;            // pausing at a post
    int currentIndex = 0;                  // the post being walked to

    void Fields(engine::FieldVisitor& fields);
  };

  // Objects carrying the guard's limb hit colliders; any may be empty.
  class Limbs {
   public:
    engine::ObjectRef rightHand, leftHand, rightFoot, leftFoot;

    void Fields(engine::FieldVisitor& fields);
  };

  Animations animations;
  EnemyProperties enemyProperties;
  Limbs limbs;
  engine::Handle<PlayerManager> playerManager;  // the hero roster, found at start
  float health = 100.0f;                        // data; the guard dies when it reaches 0
  bool isDead = false;                          // while set the guard does nothing
  engine::Handle<engine::NavAgent> navAgent;
  engine::Handle<engine::Animator> anim;

  void Fields(engine::FieldVisitor& fields) override;
  // Registers the limb events and OnAttackDamage.
  void OnCreate() override;
  // Heads for the first post at walking speed and finds the hero roster.
  void OnStart() override;
  // The circuit and alert logic.
  void OnFrame() override;
  // A trigger contact with a collider tagged "Player" alerts the guard.
  void OnTriggerBegin(engine::Collider& other) override;

  // The pause at a post: 3 s standing, then on to the next post; arrivals count again 2 s later.
  engine::Routine OnMove();
  // Advances currentIndex, wrapping to 0 after the last post, and returns it.
  int SetNextDestination();
  // Where the active hero stands; the guard's own position when there is no hero to find.
  engine::Vec3 SetPlayerasDestination();
  // The strike: 2 s later the attack stance and "IsMelee". One runs per stay within reach;
  // leaving the reach, giving up or dying stops it.
  engine::Routine Attack();
  // Hit reaction, for an animation event: layer 1 to full weight and the trigger "IsHit".
  void OnAttackDamage();
  // Placed by a level (an enemy record naming the guard's template): its way points become the
  // posts of its circuit. The record's enemy type and state do not apply to a guard.
  void OnSetupEnenmyType(game::EnemyType /*type*/) override {}
  void OnSetupState(State /*state*/) override {}
  void OnWayPointsSetup(const std::vector<Placement>& wayPoints) override {
    enemyProperties.walkingPoints = wayPoints;
  }
  // A hero's hit, a bullet or a blast: the hit reaction, the alert, and death at no health.
  // Without a place the blow comes from the active hero.
  void GetHit(float _damage) override;
  void GetHit(float _damage, const engine::Vec3& from) override;
  // False once dead: a blow then lands on nothing.
  bool TakesHits() const override { return !isDead; }

  // What the player's side reads of this guard.
  bool IsTargetAlive() const override { return !isDead && health > 0.0f; }
  float HealthFraction() const override;
  engine::Vec3 TargetPosition() const override;
  float TargetHeight() const override;
  bool IsFighting() const override { return IsTargetAlive() && enemyProperties.IsAlerted; }

 private:
  void AlertedStep(engine::NavAgent& agent);
  void CircuitStep(engine::NavAgent& agent);
  void SetBehavior(float value);
  void SetAttackLayerWeight(float weight);
  LimbColliders Colliders();
  void Die();
  // Stops the strike of the last stay within reach, pending or playing.
  void CancelStrike();

  engine::Handle<engine::Component> gameController_;  // told of the kill; found at start
  float startHealth_ = 0.0f;                          // health at start
  engine::RoutineId strike_ = 0;                      // the strike of this stay within reach
};

}  // namespace game
