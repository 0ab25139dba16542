/*
 * Turns a bat's collision with the player into an effect and a fixed amount of damage. OnStart
 * launches a routine that looks for the HUD each frame and stores it in uiManager, which the
 * collision handler then uses.
 */
#include "game/npc/bat_manager.h"

#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/core/damage_hud.h"
#include "game/core/tag_manager.h"
#include "game/npc/partners.h"

namespace game {

void BatManager::Fields(engine::FieldVisitor& fields) {
  fields.Field("batEffect", batEffect);
}

void BatManager::OnStart() {
  StartRoutine(FindUiManagerWait());
}

engine::Routine BatManager::FindUiManagerWait() {
  while (true) {
    if (DamageHud* hud = FindDamageHud(GetWorld())) {
      // The handle holds a Component, so each hit casts it back to DamageHud.
      uiManager = dynamic_cast<engine::Component*>(hud);
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void BatManager::OnCollisionBegin(const engine::Collision& collision) {
  if (!collision.object.CompareTag(TagManager::Player)) return;
  if (!collision.contacts.empty()) {
    effects_.Show(*this, batEffect, collision.contacts.front().point, engine::kIdentity, 0.0f);
  }
  // Until the HUD is found, a hit shows its effect but deals no damage.
  if (auto* hud = dynamic_cast<DamageHud*>(uiManager.Get())) {
    hud->OnPlayerDamage(kDamage, collision.object);
  }
}

}  // namespace game
