#include "game/npc/enemy_punch_manager.h"

#include "engine/animation/animator.h"
#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/platform/log.h"
#include "game/core/anim_param_manager.h"
#include "game/core/damage_hud.h"
#include "game/core/tag_manager.h"
#include "game/core/ui_manager.h"
#include "game/npc/partners.h"

namespace game {

namespace {

// The hero's hit reaction plays on this layer of its controller.
constexpr int kReactionLayer = 1;

// The hero's controller sits on the object hit or, for a rig, on its active form below it.
engine::Animator* HeroAnimator(engine::Object& hit) {
  if (auto* animator = hit.GetComponent<engine::Animator>()) return animator;
  return hit.GetComponentInChildren<engine::Animator>();
}

}  // namespace

void EnemyPunchManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("punchEffect", punchEffect);
}

void EnemyPunchManager::OnStart() {
  StartRoutine(FindUiManagerWait());
}

engine::Routine EnemyPunchManager::FindUiManagerWait() {
  while (true) {
    if (DamageHud* hud = FindDamageHud(GetWorld())) {
      uiManager = dynamic_cast<engine::Component*>(hud);
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void EnemyPunchManager::OnCollisionBegin(const engine::Collision& collision) {
  if (!collision.collider.GetObject().CompareTag(TagManager::Player) || !UiManager::IsPlayerAlive) {
    return;
  }
  engine::Object& player = collision.object;
  if (engine::Animator* animator = HeroAnimator(player)) {
    if (animator->LayerCount() > kReactionLayer) animator->SetLayerWeight(kReactionLayer, 1.0f);
    animator->SetTrigger(AnimParamManager::IsHited);
    StartRoutine(ResetHitReaction(animator, animator->GetCurrentStateLength(0)));
  }
  if (!collision.contacts.empty()) {
    effects_.Show(*this, punchEffect, collision.contacts.front().point, engine::kIdentity, 0.0f);
  }
  if (auto* hud = dynamic_cast<DamageHud*>(uiManager.Get())) {
    hud->OnPlayerDamage(kDamage, player);
  } else {
    engine::Log::Info("Ui manager not founded...");
  }
}

engine::Routine EnemyPunchManager::ResetHitReaction(engine::Handle<engine::Animator> animator,
                                                    float seconds) {
  co_await engine::Wait(seconds);
  if (engine::Animator* a = animator.Get()) {
    if (a->LayerCount() > kReactionLayer) a->SetLayerWeight(kReactionLayer, 0.0f);
    a->ResetTrigger(AnimParamManager::IsHited);
  }
}

void EnemyPunchManager::OnTriggerBegin(engine::Collider& other) {
  engine::Log::Info("Trigger : ", other.GetObject().Name());
  if (!other.GetObject().CompareTag(TagManager::Player)) return;
  if (auto* hud = dynamic_cast<DamageHud*>(uiManager.Get())) {
    hud->OnPlayerDamage(kDamage, other.GetObject());
  }
}

}  // namespace game
