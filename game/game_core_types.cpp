/*
 * Binds the game controller, level lock and audio components to their data names; the strings must
 * match those written in templates and scenes.
 */
#include "game/game_core_types.h"

#include "engine/core/component_types.h"
#include "game/core/level_lock_unlock_manager.h"
#include "game/mission/game_controller.h"
#include "game/ui/audio_manager.h"

namespace game {

void RegisterGameCoreTypes(engine::ComponentTypes& types) {
  types.Register<GameController>("GameController");
  types.Register<LevelLockUnlockManager>("LevelLockUnlockManager");
  types.Register<AudioManager>("AudioManager");
}

}  // namespace game
