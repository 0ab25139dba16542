/*
 * Binds text names to component classes, so that data can ask for a component by name. The string
 * is the key, not the C++ identifier: a class may be renamed freely while its string stays, but
 * changing a string breaks data that uses it.
 */
#include "game/npc/register.h"

#include "engine/core/component_types.h"
#include "game/npc/bat_manager.h"
#include "game/npc/car_fsm.h"
#include "game/npc/detector.h"
#include "game/npc/enemy_behavior_manager.h"
#include "game/npc/enemy_fsm.h"
#include "game/npc/enemy_punch_manager.h"
#include "game/npc/explosion_manager.h"
#include "game/npc/grenade_force_manager.h"
#include "game/npc/human_fsm.h"
#include "game/npc/weapon_component.h"
#include "game/npc/weapon_handler.h"

namespace game {

void RegisterNpcTypes(engine::ComponentTypes& types) {
  types.Register<EnemyFSM>("EnemyFSM");
  types.Register<EnemyPunchManager>("EnemyPunchManager");
  types.Register<BatManager>("BatManager");
  types.Register<CarFSM>("CarFSM");
  types.Register<Detector>("Detector");
  types.Register<HumanFSM>("HumanFSM");
  types.Register<ExplosionManager>("ExplosionManager");
  types.Register<GrenadeForceManager>("GrenadeForceManager");
  types.Register<EnemyBehaviorManager>("EnemyBehaviorManager");
  // The nested WeaponProperties has no entry of its own, since data reaches it through the
  // Weapon's "weaponProperties" field.
  types.Register<Weapon>("Weapon");
  types.Register<WeaponHandler>("WeaponHandler");
}

}  // namespace game
