#include "game/npc/enemy_behavior_manager.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "game/core/anim_param_manager.h"
#include "game/core/tag_manager.h"
#include "game/heroes/player_manager.h"
#include "game/npc/blow_reaction.h"
#include "game/npc/partners.h"

namespace game {

namespace {

// Values of the "BehaviorType" float parameter.
constexpr float kBehaviorStand = 0.0f;
constexpr float kBehaviorWalk = 1.0f;

}  // namespace

void EnemyBehaviorManager::Animations::Fields(engine::FieldVisitor& f) {
  f.Field("BehaviorType", BehaviorType);
  f.Field("IsMelee", IsMelee);
  f.Field("IsHit", IsHit);
  f.Field("IsPistol", IsPistol);
  f.Field("IsRifile", IsRifile);
  f.Field("AttackType", AttackType);
  f.Field("walkSpeed", walkSpeed);
  f.Field("idleSpeed", idleSpeed);
}

void EnemyBehaviorManager::EnemyProperties::Fields(engine::FieldVisitor& f) {
  f.Field("walkingPoints", walkingPoints);
  f.Field("IsAlerted", IsAlerted);
  f.Field("IsFristTimeAlert", IsFristTimeAlert);
  f.Field("IsSwitchPoint", IsSwitchPoint);
  f.Field("currentIndex", currentIndex);
}

void EnemyBehaviorManager::Limbs::Fields(engine::FieldVisitor& f) {
  f.Field("rightHand", rightHand);
  f.Field("leftHand", leftHand);
  f.Field("rightFoot", rightFoot);
  f.Field("leftFoot", leftFoot);
}

void EnemyBehaviorManager::Fields(engine::FieldVisitor& f) {
  f.Field("animations", animations);
  f.Field("enemyProperties", enemyProperties);
  f.Field("limbs", limbs);
  f.Field("health", health);
  f.Field("isDead", isDead);
}

void EnemyBehaviorManager::OnCreate() {
  // The attack clips switch the limb colliders as they do an enemy's (same event names).
  Colliders().RegisterEvents(*this);
  RegisterEvent("OnAttackDamage", [this] { OnAttackDamage(); });
}

void EnemyBehaviorManager::OnStart() {
  navAgent = GetComponent<engine::NavAgent>();
  anim = GetComponent<engine::Animator>();
  startHealth_ = health;
  Colliders().SetAll(false);
  engine::NavAgent* agent = navAgent.Get();
  if (agent == nullptr) {
    engine::Log::Warning("EnemyBehaviorManager on \"", GetObject().Name(),
                         "\": no NavAgent on the guard; it stands still");
  } else if (enemyProperties.walkingPoints.empty()) {
    engine::Log::Warning("EnemyBehaviorManager on \"", GetObject().Name(),
                         "\": no walkingPoints; give the guard at least one post");
  } else {
    agent->SetDestination(enemyProperties.walkingPoints.front().position);
    agent->SetSpeed(animations.walkSpeed);
  }
  SetBehavior(kBehaviorWalk);
  // The roster may sit on a rig that is not active yet; SetPlayerasDestination looks again.
  playerManager = GetWorld().FindComponent<PlayerManager>(true);
  gameController_ = FindGameController(GetWorld());
}

void EnemyBehaviorManager::OnFrame() {
  if (isDead) return;
  engine::NavAgent* agent = navAgent.Get();
  if (agent == nullptr) return;
  if (enemyProperties.IsAlerted) {
    AlertedStep(*agent);
  } else {
    CircuitStep(*agent);
  }
}

void EnemyBehaviorManager::AlertedStep(engine::NavAgent& agent) {
  // Paths are found in the navigation update after this step, so the path to where the hero
  // stands now is still pending here (its distance unknown). The distance used is the one along
  // the path set in the previous frame, to where the hero stood then. On the first alerted step
  // that path still leads to a post, so that step only retargets.
  const bool known =
      enemyProperties.IsFristTimeAlert && agent.IsOnNavMesh() && !agent.PathPending();
  const float r = agent.RemainingDistance();
  enemyProperties.IsFristTimeAlert = true;
  agent.SetDestination(SetPlayerasDestination());
  if (!known) return;

  if (r >= kGiveUpDistance) {
    CancelStrike();
    enemyProperties.IsAlerted = false;
    enemyProperties.IsFristTimeAlert = false;
    // Back to walking, toward the hero's last position; the next arrival resumes the circuit.
    SetBehavior(kBehaviorWalk);
    agent.acceleration = kWalkAcceleration;
    agent.SetSpeed(animations.walkSpeed);
    agent.SetStopped(false);
  } else if (r <= kAttackDistance) {
    agent.acceleration = kBrakeAcceleration;
    agent.SetSpeed(animations.idleSpeed);
    agent.SetStopped(true);
    // One strike per stay within reach: it starts 2 s after the guard arrives and goes on while
    // the hero stays.
    if (strike_ == 0) {
      engine::Log::Info("Attack...");
      strike_ = StartRoutine(Attack());
    }
  } else {
    CancelStrike();
    if (engine::Animator* animator = anim.Get()) animator->SetBool(animations.IsMelee, false);
    SetAttackLayerWeight(0.0f);
    SetBehavior(kBehaviorWalk);
    agent.SetSpeed(animations.walkSpeed);
    agent.acceleration = kWalkAcceleration;
    agent.SetStopped(false);
  }
}

void EnemyBehaviorManager::CircuitStep(engine::NavAgent& agent) {
  if (enemyProperties.IsSwitchPoint || enemyProperties.walkingPoints.empty()) return;
  // Off the mesh the agent reads a distance of 0: that is no arrival.
  if (!agent.IsOnNavMesh() || agent.RemainingDistance() > kArrivalDistance) return;
  enemyProperties.IsSwitchPoint = true;
  SetBehavior(kBehaviorStand);
  agent.acceleration = kBrakeAcceleration;
  agent.SetStopped(true);
  agent.SetSpeed(0.0f);
  StartRoutine(OnMove());
}

engine::Routine EnemyBehaviorManager::OnMove() {
  engine::Log::Info("walking...");
  co_await engine::Wait(kPauseSeconds);
  if (!enemyProperties.walkingPoints.empty()) {
    const auto next = static_cast<std::size_t>(SetNextDestination());
    if (engine::NavAgent* agent = navAgent.Get()) {
      agent->SetDestination(enemyProperties.walkingPoints[next].position);
      agent->acceleration = kWalkAcceleration;
      agent->SetSpeed(animations.walkSpeed);
      agent->SetStopped(false);
    }
    SetBehavior(kBehaviorWalk);
  }
  co_await engine::Wait(kWalkOnSeconds);
  enemyProperties.IsSwitchPoint = false;
}

int EnemyBehaviorManager::SetNextDestination() {
  const int count = static_cast<int>(enemyProperties.walkingPoints.size());
  enemyProperties.currentIndex =
      enemyProperties.currentIndex + 1 < count ? enemyProperties.currentIndex + 1 : 0;
  return enemyProperties.currentIndex;
}

engine::Vec3 EnemyBehaviorManager::SetPlayerasDestination() {
  PlayerManager* roster = playerManager.Get();
  if (roster == nullptr) {
    roster = GetWorld().FindComponent<PlayerManager>(true);
    playerManager = roster;
  }
  engine::Transform* hero = roster != nullptr ? roster->GetCurrentPlayer() : nullptr;
  return hero != nullptr ? hero->Position() : GetTransform().Position();
}

engine::Routine EnemyBehaviorManager::Attack() {
  co_await engine::Wait(kStrikeDelaySeconds);
  SetBehavior(kBehaviorStand);
  SetAttackLayerWeight(1.0f);
  if (engine::Animator* animator = anim.Get()) animator->SetBool(animations.IsMelee, true);
}

void EnemyBehaviorManager::OnAttackDamage() {
  SetAttackLayerWeight(1.0f);
  if (engine::Animator* animator = anim.Get()) animator->SetTrigger(animations.IsHit);
}

void EnemyBehaviorManager::GetHit(float _damage) {
  GetHit(_damage, SetPlayerasDestination());
}

void EnemyBehaviorManager::GetHit(float _damage, const engine::Vec3& from) {
  if (isDead) return;
  const bool killing = health - _damage <= 0.0f;
  const BlowReaction::Push push = BlowReaction::Land(*this, _damage, from, killing);
  health -= _damage;
  OnAttackDamage();
  enemyProperties.IsAlerted = true;  // struck: it turns on the hero
  if (health <= 0.0f) Die();
  // After the death, which ends the guard's routines: a killing blow still throws the body.
  if (push.distance > 0.0f) {
    StartRoutine(BlowReaction::KnockBack(this, push.direction, push.distance));
  }
  BlowReaction::Report(*this, *this, _damage);
}

float EnemyBehaviorManager::HealthFraction() const {
  const float start = startHealth_ > 0.0f ? startHealth_ : 100.0f;
  return std::clamp(health / start, 0.0f, 1.0f);
}

engine::Vec3 EnemyBehaviorManager::TargetPosition() const {
  return GetTransform().Position();
}

float EnemyBehaviorManager::TargetHeight() const {
  return BlowReaction::FigureHeight(GetObject());
}

void EnemyBehaviorManager::CancelStrike() {
  if (strike_ != 0) StopRoutine(strike_);
  strike_ = 0;
}

void EnemyBehaviorManager::Die() {
  isDead = true;
  StopAllRoutines();  // no strike or walk-on after death
  strike_ = 0;
  Colliders().SetAll(false);
  if (engine::NavAgent* agent = navAgent.Get()) agent->SetStopped(true);
  if (engine::Animator* animator = anim.Get()) {
    SetAttackLayerWeight(0.0f);
    animator->SetBool(animations.IsMelee, false);
    animator->SetTrigger(AnimParamManager::IsDead);
  }
  if (engine::Component* controller = gameController_.Get()) CallOnKillUpdate(*controller);
  GetWorld().Destroy(GetObject(), kCorpseLifetime);
}

void EnemyBehaviorManager::OnTriggerBegin(engine::Collider& other) {
  if (!isDead && other.GetObject().CompareTag(TagManager::Player)) {
    enemyProperties.IsAlerted = true;
  }
}

void EnemyBehaviorManager::SetBehavior(float value) {
  if (engine::Animator* animator = anim.Get()) animator->SetFloat(animations.BehaviorType, value);
}

void EnemyBehaviorManager::SetAttackLayerWeight(float weight) {
  engine::Animator* animator = anim.Get();
  if (animator != nullptr && animator->LayerCount() > kAttackLayer) {
    animator->SetLayerWeight(kAttackLayer, weight);
  }
}

LimbColliders EnemyBehaviorManager::Colliders() {
  return {limbs.rightHand, limbs.leftHand, limbs.rightFoot, limbs.leftFoot};
}

}  // namespace game
