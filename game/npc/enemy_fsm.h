// The melee enemy: one component on an enemy's root object that stands, walks a loop of way
// points, chases the player who enters its awareness trigger, fights at close range, performs a
// one-off jump attack, takes hits and dies, reporting the kill once to the level controller.
//
// Object layout the component expects (see the templates in data/enemies/): on the root a NavAgent,
// an Animator, a Body (kinematic while the agent walks it) and a solid collider tagged "Enemy";
// children for the awareness trigger sphere, the four limb hit colliders (each with an
// EnemyPunchManager) and, on the bat kinds, the bat with its collider and a BatManager.
//
// Lifecycle: the level controller creates the object and calls OnSetupEnenmyType, OnSetupState
// and OnWayPointsSetup in that order in the same frame; OnStart then runs StartInit and the state
// machine, which takes one step per frame (in the routine phase) while `alive` is set. Trigger
// contacts and hits change `state`; the next step acts on it.
//
// Animation events this component receives (registered in OnCreate): the eight limb switches
// On{Right,Left}{Hand,Foot}{Enable,Disable}, OnJumpAttackStart, OnEnemyJumpAttack,
// OnJumpAttackEnd and OnFlexingPunchAttack.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/core/anim_param_manager.h"
#include "game/core/combat_target.h"
#include "game/core/component_names.h"
#include "game/core/enemy_type.h"
#include "game/core/hit_target.h"
#include "game/core/placement.h"
#include "game/core/state.h"
#include "game/core/timed_effects.h"
#include "game/mission/enemy_spawn_setup.h"
#include "game/npc/limb_colliders.h"

namespace engine {
class Animator;
class Body;
class Collider;
class NavAgent;
class SphereCollider;
}  // namespace engine

namespace game {

class EnemyFSM : public engine::Component,
                 public EnemySpawnSetup,
                 public HitTarget,
                 public CombatTarget {
 public:
  // The animator layer of the attack clips (layer 0 is locomotion).
  static constexpr int kUpperBodyLayer = 1;

  // Tuning of the state machine, set on the enemy's template. Distances in scene units, speeds in
  // units per second. Object references name children of the enemy's template.
  class FSMSetting {
   public:
    FSMSetting() = default;

    std::vector<Placement> wayPoints;  // the patrol loop; replaced at spawn by OnWayPointsSetup
    int wayPointInd = 0;               // way point walked to; not reset at spawn
    float patrolSpeed = 0.5f;
    float switchPointDistance = 0.0f;       // a way point this close or closer counts as reached
    engine::Handle<engine::Object> target;  // what is chased; set by the player's trigger contact
    float chaseSpeed = 2.0f;
    float stopDistance = 0.0f;    // chase turns into attack at or below this distance
    float exitAttack = 0.0f;      // attack turns back into chase above this distance
    engine::ObjectRef batWeapon;  // the bat model of the bat kinds
    float idleSpeed = 0.0f;       // agent speed while idle, attacking and jump-attacking
    std::string BehaviorType = ComponentNames::BehaviorType;
    std::string IsMelee = ComponentNames::IsMelee;
    std::string IsPunch = AnimParamManager::IsPunch;
    std::string IsHit = ComponentNames::IsHit;
    std::string IsMonsterPunch = AnimParamManager::IsMonsterPunch;
    // Objects carrying the limb and bat hit colliders.
    engine::ObjectRef rightHand, leftHand, rightFoot, leftFoot;
    engine::ObjectRef batCollider;
    bool IsChangeRadius = false;
    engine::ObjectRef sphereCollider;  // object carrying the awareness trigger sphere
    float intelligenceRadius = 0.0f;   // radius given to that sphere at start when IsChangeRadius
    float totalHealth = 0.0f;          // remaining health

    void Fields(engine::FieldVisitor& fields);
  };

  // The jump attack's blast and the hit and punch effects. Effects are template names, looked up
  // in World::Templates() when shown; a missing one writes a warning and is skipped.
  class ExplosionSetting {
   public:
    std::string floorCrackEffect;
    std::string jumpEffect;
    float jumpAttackRange = 0.0f;     // blast radius, scene units
    float jumpExplosionPower = 0.0f;  // velocity change given to each body caught, units/s
    // Layers the blast affects. Data names them ("jumpAttackLayer": ["Default", "Enemy"]); the
    // names are turned into this mask at start-up.
    engine::LayerMask jumpAttackLayer = 0;
    std::vector<std::string> jumpAttackLayerNames;
    std::string punchEffect;              // the flexing punch's effect
    engine::ObjectRef flexingPunchTrans;  // where that effect is shown
    std::vector<std::string> hitEffects;  // the first entry is the one used
    engine::ObjectRef hitEffectSP;        // where the hit effect is shown

    void Fields(engine::FieldVisitor& fields);
  };

  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::NavAgent> agent;
  EnemyType enemyType = EnemyType::SimpleApe;
  State state = State::IDLE;
  bool alive = false;
  FSMSetting fsmSettings;
  ExplosionSetting explosionSettings;

  void Fields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnStart() override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerPersist(engine::Collider& other) override;

  // Level set-up, called right after creation and before OnStart; each only stores its argument.
  void OnSetupEnenmyType(EnemyType _enemyType) override { enemyType = _enemyType; }
  void OnSetupState(State _enemyState) override { state = _enemyState; }
  void OnWayPointsSetup(const std::vector<Placement>& _wayPoints) override {
    fsmSettings.wayPoints = _wayPoints;
  }

  void StartInit();
  engine::Routine FSM();
  // One step of each state; FSM calls the current state's.
  void Idle();
  void Patrol();
  void Chase();
  void Attack();
  void JumpAttack();
  void Die();
  float CalculateDistance(const engine::Vec3& _current, const engine::Vec3& _target) const;

  // Attacks (the type's attack animation while in ATTACK).
  void OnAttack();
  void OnExitAttack();
  engine::Routine JumpAttackWait();
  void OnJumpAttackStart();
  void OnEnemyJumpAttack();
  void OnJumpAttackEnd();
  void OnFlexingPunchAttack();
  // The jump attack's blast around `_attackCenter`.
  void Attack(const engine::Vec3& _attackCenter, float _attackRange, engine::LayerMask _attackLayer,
              float _explosionPower);
  void ApplyAttackForce(engine::Body& _rBody, const engine::Vec3& _direction,
                        float _explosionPower);
  void DestroyTarget(engine::Object& _destroyObj);
  void OnCheckForPlayerOrEnemy(engine::Object& _gameObject);

  // Damage from hero hits, explosions and bullets. Works on a dead enemy too (effects and
  // reactions) without a second kill. A blow on a living enemy also lights its figure up, pushes
  // it along the ground away from `from` (the fist, the bullet, the blast's centre) by a distance
  // that grows with the damage, after which it closes in again if it was attacking (a killing
  // blow throws the body twice as far), plays its grunt or its death and is reported to the
  // scene's HitObserver (BlowReaction). Without `from` the blow comes from the player.
  void GetHit(float _damage) override;
  // False once the enemy's Die step has run.
  bool TakesHits() const override;
  void GetHit(float _damage, const engine::Vec3& from) override;

  // What the player's side reads of this enemy.
  bool IsTargetAlive() const override;
  float HealthFraction() const override;
  engine::Vec3 TargetPosition() const override;
  float TargetHeight() const override;
  bool IsFighting() const override;
  void OnGetHitEffect();

  void OnRightHandEnable();
  void OnRightHandDisable();
  void OnLeftHandEnable();
  void OnLeftHandDisable();
  void OnRightFootEnable();
  void OnRightFootDisable();
  void OnLeftFootEnable();
  void OnLeftFootDisable();

  // A jump attack waits until the level runs (the mission message confirmed) and the hero is at
  // most this far beyond the awareness sphere: the hero sees the leap before being chased.
  static constexpr float kJumpAttackSightBeyondAwareness = 6.0f;

  // True while a jump attack is in progress.
  bool IsFirstJump() const { return isFirstJump; }
  // The level controller found at start (a GameController), empty when the scene has none.
  engine::Component* GameControllerComponent() const { return _gameController.Get(); }

 private:
  // The collider on the object a setting names, or null (no object, no collider).
  engine::Collider* ColliderOf(engine::ObjectRef& ref);
  LimbColliders Limbs();
  // The radius of the awareness trigger sphere (intelligenceRadius without one).
  float AwarenessRadius();
  // The hero, when the level runs and the hero is close enough for a waiting jump attack.
  const engine::Object* HeroInJumpSight();
  // The attack animation parameter of this enemy's type; empty for the robot.
  const std::string* AttackParameter() const;

  // Pushes the enemy `distance` metres along `direction` (BlowReaction); after a blow it lives
  // through, an attacking enemy pushed out of its reach chases back in.
  engine::Routine KnockBack(engine::Vec3 direction, float distance, bool killing);

  engine::Handle<engine::Component> _gameController;
  bool isFirstJump = false;
  engine::Handle<engine::Object> hero_;  // the hero a waiting jump attack last found
  TimedEffects effects_{"EnemyFSM"};     // blasts, cracks and hit sparks, removed after a while
  bool dead_ = false;                    // the Die step has run: no more hits
  int pushes_ = 0;                       // blows pushing it back now
  float startHealth_ = 0.0f;             // totalHealth when the state machine started
};

}  // namespace game
