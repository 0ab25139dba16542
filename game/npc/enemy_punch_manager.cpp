#include "game/npc/enemy_punch_manager.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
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

// Whether `layer` plays something other than its resting state: a punch pressed during the hit
// reaction runs there, and taking the layer's weight away would silence its events, so that the
// fist never comes on.
bool LayerBusy(const engine::Animator& animator, int layer) {
  const engine::AnimatorController* controller = animator.Controller();
  if (controller == nullptr || layer >= static_cast<int>(controller->layers.size())) return false;
  const engine::AnimatorLayer& data = controller->layers[static_cast<std::size_t>(layer)];
  const int resting = data.defaultState;
  if (resting < 0 || resting >= static_cast<int>(data.states.size())) return false;
  return animator.GetCurrentStateName(layer) != data.states[static_cast<std::size_t>(resting)].name;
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
  engine::Animator* a = animator.Get();
  if (a == nullptr) co_return;
  a->ResetTrigger(AnimParamManager::IsHited);
  if (a->LayerCount() <= kReactionLayer || LayerBusy(*a, kReactionLayer)) co_return;
  a->SetLayerWeight(kReactionLayer, 0.0f);
  // A strike pressed in this very frame enters the layer only at the animator's next update: it
  // gets the layer back then, long before its first event.
  co_await engine::NextFrame();
  a = animator.Get();
  if (a != nullptr && LayerBusy(*a, kReactionLayer)) a->SetLayerWeight(kReactionLayer, 1.0f);
}

void EnemyPunchManager::OnTriggerBegin(engine::Collider& other) {
  engine::Log::Info("Trigger : ", other.GetObject().Name());
  if (!other.GetObject().CompareTag(TagManager::Player)) return;
  if (auto* hud = dynamic_cast<DamageHud*>(uiManager.Get())) {
    hud->OnPlayerDamage(kDamage, other.GetObject());
  }
}

}  // namespace game
