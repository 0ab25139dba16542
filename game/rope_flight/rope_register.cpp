/*
 * Ties each rope component class to the type name that data uses for it. A class can be renamed
 * freely, but changing a string here cuts off the data that names it.
 */
#include "game/rope_flight/rope_register.h"

#include "engine/core/component_types.h"
#include "game/rope_flight/direction_manager.h"
#include "game/rope_flight/rope_flying_manager.h"
#include "game/rope_flight/rope_generator.h"
#include "game/rope_flight/rope_hero_manager.h"
#include "game/rope_flight/rope_hero_state_manager.h"

namespace game {

void RegisterRopeTypes(engine::ComponentTypes& types) {
  types.Register<RopeHeroManager>("RopeHeroManager");
  types.Register<RopeHeroStateManager>("RopeHeroStateManager");
  types.Register<RopeGenerator>("RopeGenerator");
  types.Register<RopeFlyingManager>("RopeFlyingManager");
  types.Register<DirectionManager>("DirectionManager");
}

}  // namespace game
