/*
 * Translates hero commands into Animator parameters and ties the kick effect to the right foot's
 * collider events. Each command fetches the Animator afresh through GetAnimator and skips its
 * parameters if there is none. Punches and pistol fire also raise layer 1, which nothing here
 * lowers again.
 */
#include "game/heroes/human_manager.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "game/core/anim_param_manager.h"
#include "game/core/object_refs.h"
#include "game/core/sound_name_manager.h"
#include "game/core/ui_manager.h"

namespace game {

void HumanManager::Fields(engine::FieldVisitor& fields) {
  PlayerBase::Fields(fields);
  fields.Field("anim", anim);
  fields.Field("KickEffect", KickEffect);
}

// Falls back to this object only when `anim` resolves to nothing; a resolved object without an
// Animator gives null.
engine::Animator* HumanManager::GetAnimator() {
  engine::Object* object = ResolveObjectRef(*this, anim);
  return (object != nullptr ? *object : GetObject()).GetComponent<engine::Animator>();
}

void HumanManager::OnStart() {
  ShowKickEffect(false);
  DisableAllLimbs();
}

void HumanManager::RaiseUpperLayer() {
  engine::Animator* animator = GetAnimator();
  // Layer indices start at 0, so layer 1 exists only when the count is at least 2.
  if (animator != nullptr && animator->LayerCount() > 1) animator->SetLayerWeight(1, 1.0f);
}

void HumanManager::ShowKickEffect(bool shown) {
  if (engine::Object* effect = ResolveObjectRef(*this, KickEffect)) effect->SetActive(shown);
}

void HumanManager::On_Punch(int index, bool value) {
  if (!UiManager::IsPlayerAlive) return;
  RaiseUpperLayer();
  if (engine::Animator* animator = GetAnimator()) {
    animator->SetBool(AnimParamManager::IsPunch, value);
    // The index selects the punch variant as a float parameter: On_Punch(2, true) sets IsPunch to
    // true and PunchType to 2.0.
    animator->SetFloat(AnimParamManager::PunchType, static_cast<float>(index));
  }
}

void HumanManager::On_Kick(int index, bool isKick) {
  if (!UiManager::IsPlayerAlive) return;
  if (engine::Animator* animator = GetAnimator()) {
    animator->SetBool(AnimParamManager::IsKick, isKick);
    animator->SetFloat(AnimParamManager::KickType, static_cast<float>(index));
  }
}

void HumanManager::OnJumpAttack(bool isAttack) {
  // Only the starting call plays the sound; the later call with false would otherwise repeat it.
  // Unlike punches and kicks, the special attacks do not check that the player is alive and leave
  // that to the caller.
  if (isAttack) PlaySound(SoundNameManager::JumpAttack);
  if (engine::Animator* animator = GetAnimator()) {
    animator->SetBool(AnimParamManager::IsHamerAttack, isAttack);
  }
}

void HumanManager::OnBombThrow(bool isThrow) {
  if (engine::Animator* animator = GetAnimator()) {
    animator->SetBool(AnimParamManager::IsBomb, isThrow);
  }
}

void HumanManager::OnPistolFire(bool isFire) {
  if (isFire) RaiseUpperLayer();
  if (engine::Animator* animator = GetAnimator()) {
    animator->SetBool(AnimParamManager::IsPistolFire, isFire);
  }
}

// The override keeps the base form's handling of the event and adds the effect, so effect and
// collider follow the same animation events.
void HumanManager::OnRight_Kick_Enable() {
  StrikingForm::OnRight_Kick_Enable();
  ShowKickEffect(true);
}
void HumanManager::OnRight_Kick_Disable() {
  StrikingForm::OnRight_Kick_Disable();
  ShowKickEffect(false);
}
}  // namespace game
