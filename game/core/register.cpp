/*
 * Binds component classes to the strings that data uses for them; renaming a string breaks data
 * that holds the old one.
 */
#include "game/core/register.h"

#include "engine/core/component_types.h"
#include "game/core/car_wreck.h"
#include "game/core/level_lock_unlock_manager.h"

namespace game {

void RegisterCoreTypes(engine::ComponentTypes& types) {
  types.Register<CarWreck>("CarWreck");
  types.Register<LevelLockUnlockManager>("LevelLockUnlockManager");
}

}  // namespace game
