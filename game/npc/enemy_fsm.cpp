// The enemy's set-up, its per-frame state machine, movement, awareness and death. Attacks, the
// jump attack, hits and the limb switches are in enemy_fsm_attack.cpp.
#include "game/npc/enemy_fsm.h"

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/log.h"
#include "game/core/tag_manager.h"
#include "game/core/ui_manager.h"
#include "game/npc/partners.h"

namespace game {

namespace {

// Values of the "BehaviorType" float parameter, which picks the locomotion animation.
constexpr float kBehaviorStand = 0.0f;
constexpr float kBehaviorWalk = 1.0f;
constexpr float kBehaviorRun = 2.0f;
// A chase that falls this far behind gives up and goes back to the patrol loop.
constexpr float kGiveUpDistance = 20.0f;
// The attack stance turns towards the target by this times the frame time per frame.
constexpr float kAttackTurnRate = 10.0f;
constexpr float kCorpseLifetime = 5.0f;

}  // namespace

void EnemyFSM::FSMSetting::Fields(engine::FieldVisitor& f) {
  f.Field("wayPoints", wayPoints);
  f.Field("wayPointInd", wayPointInd);
  f.Field("patrolSpeed", patrolSpeed);
  f.Field("switchPointDistance", switchPointDistance);
  f.Field("chaseSpeed", chaseSpeed);
  f.Field("stopDistance", stopDistance);
  f.Field("exitAttack", exitAttack);
  f.Field("batWeapon", batWeapon);
  f.Field("idleSpeed", idleSpeed);
  f.Field("BehaviorType", BehaviorType);
  f.Field("IsMelee", IsMelee);
  f.Field("IsPunch", IsPunch);
  f.Field("IsHit", IsHit);
  f.Field("IsMonsterPunch", IsMonsterPunch);
  f.Field("rightHand", rightHand);
  f.Field("leftHand", leftHand);
  f.Field("rightFoot", rightFoot);
  f.Field("leftFoot", leftFoot);
  f.Field("batCollider", batCollider);
  f.Field("IsChangeRadius", IsChangeRadius);
  f.Field("sphereCollider", sphereCollider);
  f.Field("intelligenceRadius", intelligenceRadius);
  f.Field("totalHealth", totalHealth);
}

void EnemyFSM::ExplosionSetting::Fields(engine::FieldVisitor& f) {
  f.Field("floorCrackEffect", floorCrackEffect);
  f.Field("jumpEffect", jumpEffect);
  f.Field("jumpAttackRange", jumpAttackRange);
  f.Field("jumpExplosionPower", jumpExplosionPower);
  f.Field("jumpAttackLayer", jumpAttackLayerNames);
  f.Field("punchEffect", punchEffect);
  f.Field("flexingPunchTrans", flexingPunchTrans);
  f.Field("hitEffects", hitEffects);
  f.Field("hitEffectSP", hitEffectSP);
}

void EnemyFSM::Fields(engine::FieldVisitor& f) {
  f.Field("enemyType", enemyType);
  f.Field("state", state);
  f.Field("fsmSettings", fsmSettings);
  f.Field("explosionSettings", explosionSettings);
}

void EnemyFSM::OnCreate() {
  Limbs().RegisterEvents(*this);
  RegisterEvent("OnJumpAttackStart", [this] { OnJumpAttackStart(); });
  RegisterEvent("OnEnemyJumpAttack", [this] { OnEnemyJumpAttack(); });
  RegisterEvent("OnJumpAttackEnd", [this] { OnJumpAttackEnd(); });
  RegisterEvent("OnFlexingPunchAttack", [this] { OnFlexingPunchAttack(); });
}

void EnemyFSM::OnStart() {
  StartInit();
  StartRoutine(FSM());
}

void EnemyFSM::StartInit() {
  if (engine::Object* bat = fsmSettings.batWeapon.Get()) {
    bat->SetActive(enemyType == EnemyType::BatApe || enemyType == EnemyType::BatMonster);
  }
  Limbs().SetAll(false);
  anim = GetComponent<engine::Animator>();
  agent = GetComponent<engine::NavAgent>();
  alive = true;
  startHealth_ = fsmSettings.totalHealth;
  if (fsmSettings.IsChangeRadius) {
    if (engine::Object* holder = fsmSettings.sphereCollider.Get()) {
      if (auto* sphere = holder->GetComponent<engine::SphereCollider>()) {
        sphere->SetRadius(fsmSettings.intelligenceRadius);
      }
    }
  }
  // The blast's layers, named in data.
  for (const std::string& name : explosionSettings.jumpAttackLayerNames) {
    const int layer = GetWorld().Layers().Layer(name);
    if (layer < 0) {
      engine::Log::Warning("EnemyFSM on \"", GetObject().Name(), "\": no layer named \"", name,
                           "\" for jumpAttackLayer");
      continue;
    }
    explosionSettings.jumpAttackLayer |= 1u << static_cast<unsigned>(layer);
  }
  _gameController = FindGameController(GetWorld());
}

engine::Routine EnemyFSM::FSM() {
  // One state step per frame; the loop is the routine restarting itself while alive.
  while (alive) {
    switch (state) {
      case State::IDLE:
        Idle();
        break;
      case State::PATROL:
        Patrol();
        break;
      case State::CHASE:
        Chase();
        break;
      case State::ATTACK:
        Attack();
        break;
      case State::JUMPATTACK:
        JumpAttack();
        break;
      case State::Die:
        Die();
        break;
    }
    co_await engine::NextFrame();
  }
}

void EnemyFSM::Idle() {
  if (engine::NavAgent* a = agent.Get()) {
    a->SetSpeed(fsmSettings.idleSpeed);
    a->SetStopped(true);
  }
  if (engine::Animator* animator = anim.Get()) {
    animator->SetFloat(fsmSettings.BehaviorType, kBehaviorStand);
  }
}

void EnemyFSM::Patrol() {
  engine::Animator* animator = anim.Get();
  if (animator != nullptr && animator->LayerCount() > EnemyFSM::kUpperBodyLayer &&
      animator->GetLayerWeight(EnemyFSM::kUpperBodyLayer) == 1.0f) {
    animator->SetLayerWeight(EnemyFSM::kUpperBodyLayer, 0.0f);
  }
  engine::NavAgent* a = agent.Get();
  if (a != nullptr) {
    a->SetStopped(false);
    a->SetSpeed(fsmSettings.patrolSpeed);
  }
  if (animator != nullptr) animator->SetFloat(fsmSettings.BehaviorType, kBehaviorWalk);
  auto& points = fsmSettings.wayPoints;
  if (points.empty()) return;  // nothing to walk: the enemy stands where it is
  const auto index = static_cast<std::size_t>(fsmSettings.wayPointInd);
  if (index >= points.size()) {
    fsmSettings.wayPointInd = 0;
    return;
  }
  const engine::Vec3 point = points[index].position;
  const float d = CalculateDistance(GetTransform().Position(), point);
  if (d > fsmSettings.switchPointDistance) {
    // Asked only when the point changes: the next way point, or back from a chase.
    if (a != nullptr && !a->IsHeadingFor(point)) a->SetDestination(point);
  } else {
    ++fsmSettings.wayPointInd;
    if (fsmSettings.wayPointInd >= static_cast<int>(points.size())) fsmSettings.wayPointInd = 0;
  }
}

void EnemyFSM::Chase() {
  engine::NavAgent* a = agent.Get();
  if (a != nullptr) {
    a->SetStopped(false);
    a->SetSpeed(fsmSettings.chaseSpeed);
  }
  if (engine::Animator* animator = anim.Get()) {
    animator->SetFloat(fsmSettings.BehaviorType, kBehaviorRun);
  }
  engine::Object* target = fsmSettings.target.Get();
  if (target == nullptr) {
    // The target is gone (a form switched out, say): nothing left to chase.
    state = State::PATROL;
    return;
  }
  const engine::Vec3 targetPosition = target->GetTransform().Position();
  if (a != nullptr) a->SetDestination(targetPosition);
  const float d = CalculateDistance(GetTransform().Position(), targetPosition);
  if (d <= fsmSettings.stopDistance) {
    state = State::ATTACK;
  } else if (d > kGiveUpDistance) {
    state = State::PATROL;
  }
}

void EnemyFSM::Attack() {
  engine::NavAgent* a = agent.Get();
  if (a != nullptr) {
    a->SetSpeed(fsmSettings.idleSpeed);
    a->SetStopped(true);
  }
  engine::Object* target = fsmSettings.target.Get();
  if (target == nullptr) {
    OnExitAttack();
    state = State::PATROL;
    return;
  }
  engine::Transform& self = GetTransform();
  const engine::Vec3 targetPosition = target->GetTransform().Position();
  engine::Vec3 toTarget = targetPosition - self.Position();
  toTarget.y = 0.0f;
  if (engine::SqrLength(toTarget) > 0.0f) {
    const float t = GetWorld().GetTime().DeltaTime() * kAttackTurnRate;
    self.SetRotation(engine::Slerp(self.Rotation(), engine::LookRotation(toTarget), t));
  }
  OnAttack();
  const float d = CalculateDistance(self.Position(), targetPosition);
  if (d > fsmSettings.exitAttack) {
    OnExitAttack();
    if (a != nullptr) {
      a->SetSpeed(fsmSettings.chaseSpeed);
      a->SetStopped(false);
    }
    state = State::CHASE;
  }
}

void EnemyFSM::JumpAttack() {
  if (isFirstJump) return;
  // The leap is for the player to see: it waits, standing, until the level runs and the hero
  // comes within sight, a little beyond the awareness sphere, and is made towards the hero.
  const engine::Object* hero = HeroInJumpSight();
  if (hero == nullptr) {
    Idle();
    return;
  }
  isFirstJump = true;
  engine::Vec3 toHero = hero->GetTransform().Position() - GetTransform().Position();
  toHero.y = 0.0f;
  if (engine::SqrLength(toHero) > 0.0f) GetTransform().SetRotation(engine::LookRotation(toHero));
  if (engine::NavAgent* a = agent.Get()) {
    a->SetSpeed(fsmSettings.idleSpeed);
    a->SetStopped(true);
  }
  if (engine::Animator* animator = anim.Get()) {
    animator->SetFloat(fsmSettings.BehaviorType, 5.0f);
  }
  StartRoutine(JumpAttackWait());
}

void EnemyFSM::Die() {
  alive = false;
  dead_ = true;
  // A blow cut short by death never reaches its disabling event: a corpse must not keep hurting.
  Limbs().SetAll(false);
  if (engine::NavAgent* a = agent.Get()) a->SetStopped(true);
  if (engine::Animator* animator = anim.Get()) {
    if (animator->LayerCount() > EnemyFSM::kUpperBodyLayer) {
      animator->SetLayerWeight(EnemyFSM::kUpperBodyLayer, 0.0f);
    }
    animator->SetTrigger(AnimParamManager::IsDead);
  }
  if (engine::Component* controller = _gameController.Get()) CallOnKillUpdate(*controller);
  if (auto* body = GetComponent<engine::Body>()) body->SetKinematic(true);
  GetWorld().Destroy(GetObject(), kCorpseLifetime);
}

float EnemyFSM::AwarenessRadius() {
  if (engine::Object* holder = fsmSettings.sphereCollider.Get()) {
    if (auto* sphere = holder->GetComponent<engine::SphereCollider>()) return sphere->Radius();
  }
  return fsmSettings.intelligenceRadius;
}

const engine::Object* EnemyFSM::HeroInJumpSight() {
  if (!UiManager::IsStart || !UiManager::IsPlayerAlive) return nullptr;
  // The hero is looked for again only when the one found has gone (a form switch, say).
  engine::Object* hero = hero_.Get();
  if (hero == nullptr || !hero->ActiveInHierarchy() || !hero->CompareTag(TagManager::Player)) {
    hero = GetWorld().FindWithTag(TagManager::Player);
    hero_ = hero;
  }
  if (hero == nullptr) return nullptr;
  const float d = CalculateDistance(GetTransform().Position(), hero->GetTransform().Position());
  return d <= AwarenessRadius() + kJumpAttackSightBeyondAwareness ? hero : nullptr;
}

float EnemyFSM::CalculateDistance(const engine::Vec3& _current, const engine::Vec3& _target) const {
  return engine::Distance(_current, _target);
}

void EnemyFSM::OnTriggerBegin(engine::Collider& other) {
  if (!alive || !other.GetObject().CompareTag(TagManager::Player)) return;
  fsmSettings.target = &other.GetObject();
  state = State::CHASE;
}

void EnemyFSM::OnTriggerPersist(engine::Collider& /*other*/) {
  // Whatever the contact: once the player is dead, every enemy still touching something walks
  // its loop again.
  if (!UiManager::IsPlayerAlive) state = State::PATROL;
}

}  // namespace game
