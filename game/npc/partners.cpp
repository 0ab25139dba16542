/*
 * Keeps the concrete controller type out of the enemy code: the look-up hands out a base
 * Component, and the kill call casts it back.
 */
#include "game/npc/partners.h"

#include <cassert>

#include "engine/core/world.h"
#include "game/core/damage_hud.h"
#include "game/mission/game_controller.h"

namespace game {

engine::Component* FindGameController(const engine::World& world) {
  return world.FindComponent<GameController>();
}

void CallOnKillUpdate(engine::Component& gameController) {
  // The cast gives null for any component that is not a GameController, which the assert catches
  // where asserts are compiled in.
  auto* controller = dynamic_cast<GameController*>(&gameController);
  assert(controller != nullptr && "CallOnKillUpdate needs the component FindGameController gave");
  controller->OnKillUpdate();
}

DamageHud* FindDamageHud(const engine::World& world) {
  return world.FindComponent<DamageHud>();
}

}  // namespace game
