// The enemy's fighting: the attack animation of its type, the jump attack with its blast and
// effects, the flexing punch, the limb collider switches, taking hits and the hit effect.
#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "game/core/sound_name_manager.h"
#include "game/core/tag_manager.h"
#include "game/heroes/hero_sound.h"
#include "game/npc/blow_reaction.h"
#include "game/npc/enemy_fsm.h"

namespace game {

namespace {

// Seconds from the start of the leap until JumpAttackWait returns the enemy to IDLE.
constexpr float kJumpAttackWaitSeconds = 1.0f;
constexpr float kFloorCrackLifetime = 8.0f;
constexpr float kJumpEffectLifetime = 2.0f;
constexpr float kFlexingPunchEffectLifetime = 2.0f;
constexpr float kHitEffectLifetime = 1.5f;
constexpr float kBlastVictimLifetime = 5.0f;
// The floor crack lies flat, just above the ground so it does not flicker into it.
constexpr float kFloorCrackLift = 0.04f;

}  // namespace

// The pointer leads into fsmSettings, so renaming a parameter in data takes effect without a
// change here. OnAttack sets the bool this names and OnExitAttack clears it, so both must see the
// same enemyType or the first bool would stay set.
const std::string* EnemyFSM::AttackParameter() const {
  switch (enemyType) {
    case EnemyType::SimpleApe:
      return &fsmSettings.IsPunch;
    case EnemyType::BatApe:
    case EnemyType::BatMonster:
      return &fsmSettings.IsMelee;
    case EnemyType::Monster:
      return &fsmSettings.IsMonsterPunch;
    case EnemyType::Robot:
      return nullptr;
  }
  return nullptr;
}

// Runs on every step spent in ATTACK, not once per blow, so all it does must bear repeating. The
// repetition also brings the attack bool back after GetHit has cleared it.
void EnemyFSM::OnAttack() {
  const std::string* parameter = AttackParameter();
  if (parameter == nullptr) {
    engine::Log::Info("in processs...");
    return;
  }
  engine::Animator* animator = anim.Get();
  if (animator == nullptr) return;
  // 0 is the standing value, so the run of the chase does not go on under the blow. The attack
  // layer then gets full weight, provided the animator has a layer 1.
  animator->SetFloat(fsmSettings.BehaviorType, 0.0f);
  if (animator->LayerCount() > EnemyFSM::kUpperBodyLayer)
    animator->SetLayerWeight(EnemyFSM::kUpperBodyLayer, 1.0f);
  animator->SetBool(*parameter, true);
}

void EnemyFSM::OnExitAttack() {
  const std::string* parameter = AttackParameter();
  if (parameter == nullptr) {
    engine::Log::Info("In process...");
    return;
  }
  // Layer 1 keeps its weight; the next patrol step lowers it.
  if (engine::Animator* animator = anim.Get()) animator->SetBool(*parameter, false);
}

// While this waits, isFirstJump makes every further JUMPATTACK step return at once, so one leap
// starts one wait. Clearing the flag lets a later JUMPATTACK state leap again.
engine::Routine EnemyFSM::JumpAttackWait() {
  co_await engine::Wait(kJumpAttackWaitSeconds);
  isFirstJump = false;
  state = State::IDLE;
}

void EnemyFSM::OnJumpAttackStart() {
  // The jump animation carries the enemy: the agent must not pull it back onto its path.
  if (engine::NavAgent* a = agent.Get()) a->SetEnabled(false);
}

// Counterpart of OnJumpAttackStart: a jump clip needs both events, or the agent stays off and the
// enemy can no longer walk its path.
void EnemyFSM::OnJumpAttackEnd() {
  if (engine::NavAgent* a = agent.Get()) a->SetEnabled(true);
}

// The animation event for the moment the blow meets the ground. Both effects are lifted by
// kFloorCrackLift, while the blast is centred on the unlifted position.
void EnemyFSM::OnEnemyJumpAttack() {
  engine::Log::Info("Jump Attack... :) ");
  PlaySceneSound(*this, SoundNameManager::FloorHit);
  const engine::Vec3 at = GetTransform().Position() + engine::Vec3(0.0f, kFloorCrackLift, 0.0f);
  const engine::Quat flat = engine::FromEuler({-90.0f, 0.0f, 0.0f});
  effects_.Show(*this, explosionSettings.floorCrackEffect, at, flat, kFloorCrackLifetime);
  effects_.Show(*this, explosionSettings.jumpEffect, at, flat, kJumpEffectLifetime);
  Attack(GetTransform().Position(), explosionSettings.jumpAttackRange,
         explosionSettings.jumpAttackLayer, explosionSettings.jumpExplosionPower);
}

// Shows an effect and nothing more: no blast and no damage come from here. Without a
// flexingPunchTrans object the effect appears at the enemy's own position.
void EnemyFSM::OnFlexingPunchAttack() {
  engine::Object* place = explosionSettings.flexingPunchTrans.Get();
  const engine::Vec3 at =
      place != nullptr ? place->GetTransform().Position() : GetTransform().Position();
  effects_.Show(*this, explosionSettings.punchEffect, at, engine::kIdentity,
                kFlexingPunchEffectLifetime);
}

void EnemyFSM::Attack(const engine::Vec3& _attackCenter, float _attackRange,
                      engine::LayerMask _attackLayer, float _explosionPower) {
  auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  if (physics == nullptr) return;
  // The query's pointers are valid for this frame; nothing below destroys at once.
  for (engine::Collider* collider :
       physics->OverlapSphere(_attackCenter, _attackRange, _attackLayer)) {
    engine::Body* body = collider->GetAttachedBody();
    // Colliders without a body, such as fixed scenery, cannot be thrown and are left alone.
    if (body == nullptr) continue;
    engine::Object& victim = body->GetObject();
    if (victim.CompareTag(TagManager::Enemy) || victim.CompareTag(TagManager::Player)) {
      // A walking victim's agent goes off before the push, since it would otherwise keep steering
      // the object against the throw.
      OnCheckForPlayerOrEnemy(victim);
    }
    // This has to come before the force: a kinematic body does not respond to forces. Gravity then
    // brings the victim down again.
    body->SetKinematic(false);
    body->SetUseGravity(true);
    // Points from the victim to the centre; ApplyAttackForce negates it. With the centre at (0, 0,
    // 0), a collider at (3, 0, 0) and a power of 5, d is (-1, 0, 0) and the velocity change is (5,
    // 0, 0), away from the blast.
    const engine::Vec3 d = engine::Normalized(_attackCenter - collider->GetTransform().Position());
    ApplyAttackForce(*body, d, _explosionPower);
    DestroyTarget(collider->GetObject());
  }
}

void EnemyFSM::ApplyAttackForce(engine::Body& _rBody, const engine::Vec3& _direction,
                                float _explosionPower) {
  // VelocityChange leaves mass out of account, so light and heavy bodies get the same speed.
  _rBody.AddForce(-_direction * _explosionPower, engine::ForceMode::VelocityChange);
  _rBody.AddTorque(_direction * _explosionPower, engine::ForceMode::VelocityChange);
}

void EnemyFSM::DestroyTarget(engine::Object& _destroyObj) {
  GetWorld().Destroy(_destroyObj, kBlastVictimLifetime);
}

void EnemyFSM::OnCheckForPlayerOrEnemy(engine::Object& _gameObject) {
  engine::Log::Info("Yes checkForPlayerOrEnemy....");
  if (auto* victimAgent = _gameObject.GetComponent<engine::NavAgent>()) {
    engine::Log::Info("Navigation agent of \"", _gameObject.Name(), "\" switched off by a blast");
    victimAgent->SetEnabled(false);
  }
}

// Follows dead_, not health: between the killing blow and the Die step this still says true, while
// IsTargetAlive already says false.
bool EnemyFSM::TakesHits() const {
  return !dead_;
}

void EnemyFSM::GetHit(float _damage) {
  // Last resort when no player is found: a point in front of the enemy, which makes the push go
  // backwards.
  engine::Vec3 from = GetTransform().Position() + GetTransform().Forward();
  if (engine::Object* player = fsmSettings.target.Get()) {
    from = player->GetTransform().Position();
  } else if (engine::Object* tagged = GetWorld().FindWithTag(TagManager::Player)) {
    from = tagged->GetTransform().Position();
  }
  GetHit(_damage, from);
}

void EnemyFSM::GetHit(float _damage, const engine::Vec3& from) {
  // A dead body takes no more hits: no damage, reaction, effect or second death.
  if (dead_) return;
  // Read before the damage is taken off, because the killing blow itself must still push and be
  // reported. Later blows that arrive before the Die step find this false and bring only damage,
  // effect and animation.
  const bool wasAlive = alive && fsmSettings.totalHealth > 0.0f && state != State::Die;
  if (wasAlive) {
    // Exactly 0 counts as death: 30 health and 30 damage give 0, so the blow kills, in line with
    // the test that sets State::Die below.
    const bool killing = fsmSettings.totalHealth - _damage <= 0.0f;
    const BlowReaction::Push push = BlowReaction::Land(*this, _damage, from, killing);
    if (push.distance > 0.0f) StartRoutine(KnockBack(push.direction, push.distance, killing));
  }
  fsmSettings.totalHealth -= _damage;
  if (engine::Collider* bat = ColliderOf(fsmSettings.batCollider)) bat->SetEnabled(false);
  OnGetHitEffect();
  if (engine::Animator* animator = anim.Get()) {
    animator->SetBool(fsmSettings.IsMelee, false);
    animator->SetBool(fsmSettings.IsPunch, false);
    animator->SetTrigger(fsmSettings.IsHit);
  }
  // Only the state changes here; the next FSM step runs Die, which clears `alive` and so ends the
  // loop after a single death.
  if (fsmSettings.totalHealth <= 0.0f) state = State::Die;
  if (wasAlive) BlowReaction::Report(*this, *this, _damage);
}

// The direction is taken by value because the routine outlives the caller's `push`; a reference
// would dangle after the first wait.
engine::Routine EnemyFSM::KnockBack(engine::Vec3 direction, float distance, bool killing) {
  if (killing) {
    co_await BlowReaction::KnockBack(this, direction, distance);
    co_return;  // the body is thrown back for real: it fights no more
  }
  // Counts overlapping pushes. With two at once the first to end leaves 1 and returns, and the
  // second leaves 0 and decides about the chase.
  ++pushes_;
  co_await BlowReaction::KnockBack(this, direction, distance);
  --pushes_;
  // Pushed out of its own reach, a fighting enemy closes in again, once the last push has ended,
  // to where it strikes from, so its blows and the hero's meet once more.
  engine::Object* target = fsmSettings.target.Get();
  if (pushes_ > 0 || state != State::ATTACK || !IsTargetAlive() || target == nullptr) co_return;
  // Measured against stopDistance, not exitAttack. With 1.5 and 2.5, an enemy pushed to 2.0 would
  // stay in ATTACK by the test in Attack(); here it goes back to CHASE and walks in to 1.5.
  if (CalculateDistance(GetTransform().Position(), target->GetTransform().Position()) >
      fsmSettings.stopDistance) {
    OnExitAttack();
    state = State::CHASE;
  }
}

// False before StartInit has set `alive`, and again from the killing blow on, without waiting for
// the Die step.
bool EnemyFSM::IsTargetAlive() const {
  return alive && state != State::Die && fsmSettings.totalHealth > 0.0f;
}

float EnemyFSM::HealthFraction() const {
  // Before StartInit, or with no health set in data, the start value is 0; 100 stands in to avoid
  // dividing by it. With 150 at start and 45 left the result is 0.3, and health below 0 gives 0.
  const float start = startHealth_ > 0.0f ? startHealth_ : 100.0f;
  return std::clamp(fsmSettings.totalHealth / start, 0.0f, 1.0f);
}

engine::Vec3 EnemyFSM::TargetPosition() const {
  return GetTransform().Position();
}

float EnemyFSM::TargetHeight() const {
  return BlowReaction::FigureHeight(GetObject());
}

// JUMPATTACK counts even while the enemy still stands waiting for the hero to come within sight.
bool EnemyFSM::IsFighting() const {
  return IsTargetAlive() &&
         (state == State::CHASE || state == State::ATTACK || state == State::JUMPATTACK);
}

void EnemyFSM::OnGetHitEffect() {
  engine::Log::Info("Get Hit..");
  if (explosionSettings.hitEffects.empty()) return;
  engine::Object* place = explosionSettings.hitEffectSP.Get();
  const engine::Vec3 at =
      place != nullptr ? place->GetTransform().Position() : GetTransform().Position();
  // The world removes the effect: a wait of this body's own would die with the body, and an
  // effect started in its last moments would then stay for good.
  effects_.Show(*this, explosionSettings.hitEffects.front(), at, engine::kIdentity,
                kHitEffectLifetime);
}

engine::Collider* EnemyFSM::ColliderOf(engine::ObjectRef& ref) {
  engine::Object* holder = ref.Get();
  return holder != nullptr ? holder->GetComponent<engine::Collider>() : nullptr;
}

// The order is right hand, left hand, right foot, left foot. All four have the same type, so a
// swap would compile and switch the wrong limb.
LimbColliders EnemyFSM::Limbs() {
  return {fsmSettings.rightHand, fsmSettings.leftHand, fsmSettings.rightFoot, fsmSettings.leftFoot};
}

// Each of these switches changes one limb's hit collider. StartInit and Die turn all four off
// through Limbs(), so a blow cut short does not depend on its disabling event.
void EnemyFSM::OnRightHandEnable() {
  LimbColliders::Set(fsmSettings.rightHand, true);
}
void EnemyFSM::OnRightHandDisable() {
  LimbColliders::Set(fsmSettings.rightHand, false);
}
void EnemyFSM::OnLeftHandEnable() {
  LimbColliders::Set(fsmSettings.leftHand, true);
}
void EnemyFSM::OnLeftHandDisable() {
  LimbColliders::Set(fsmSettings.leftHand, false);
}
void EnemyFSM::OnRightFootEnable() {
  LimbColliders::Set(fsmSettings.rightFoot, true);
}
void EnemyFSM::OnRightFootDisable() {
  LimbColliders::Set(fsmSettings.rightFoot, false);
}
void EnemyFSM::OnLeftFootEnable() {
  LimbColliders::Set(fsmSettings.leftFoot, true);
}
void EnemyFSM::OnLeftFootDisable() {
  LimbColliders::Set(fsmSettings.leftFoot, false);
}

}  // namespace game
