/*
 * Ties the data name "GameController" to its C++ class in the given registry.
 */
#include "game/mission/register.h"

#include "engine/core/component_types.h"
#include "game/mission/game_controller.h"

namespace game {

void RegisterMissionTypes(engine::ComponentTypes& types) {
  types.Register<GameController>("GameController");
}

}  // namespace game
