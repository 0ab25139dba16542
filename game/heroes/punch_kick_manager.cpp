/*
 * Turns the start of a collision with an object tagged Enemy, if StrikesEnemy accepts it, into a
 * hit sound and damage dealt from this limb's position.
 */
#include "game/heroes/punch_kick_manager.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/core/component_names.h"
#include "game/core/hit_target.h"
#include "game/core/tag_manager.h"
#include "game/heroes/hero_sound.h"

namespace game {

void PunchKickManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("damageAmount", damageAmount);
  fields.Field("audioManager", audioManager);
  fields.Field("hitSound", hitSound);
}

void PunchKickManager::OnCollisionBegin(const engine::Collision& collision) {
  engine::Object& object = collision.collider.GetObject();
  if (!object.CompareTag(TagManager::Enemy) || !StrikesEnemy(object)) return;
  // The sound comes before the target lookup, so it plays even when LiveHitTarget returns null and
  // no damage is dealt.
  PlayHeroSound(*this, audioManager, hitSound.c_str());
  if (auto* fsm = LiveHitTarget(object)) fsm->GetHit(damageAmount, GetTransform().Position());
}

}  // namespace game
