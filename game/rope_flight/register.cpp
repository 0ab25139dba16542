/*
 * Links the rope hero's and the robot's component classes to the strings that data uses for them,
 * with one Register call per class. The strings must keep matching existing data even if a class
 * is renamed. A new component needs its own line here before data can name it.
 */
#include "game/rope_flight/register.h"

#include "engine/core/component_types.h"
#include "game/rope_flight/direction_manager.h"
#include "game/rope_flight/fly_landing_manager.h"
#include "game/rope_flight/flying_manager.h"
#include "game/rope_flight/robot_manager.h"
#include "game/rope_flight/rope_flying_manager.h"
#include "game/rope_flight/rope_generator.h"
#include "game/rope_flight/rope_hero_manager.h"
#include "game/rope_flight/rope_hero_state_manager.h"

namespace game {

void RegisterRopeFlightTypes(engine::ComponentTypes& types) {
  types.Register<RopeHeroManager>("RopeHeroManager");
  types.Register<RopeHeroStateManager>("RopeHeroStateManager");
  types.Register<RopeGenerator>("RopeGenerator");
  types.Register<RopeFlyingManager>("RopeFlyingManager");
  types.Register<DirectionManager>("DirectionManager");
  types.Register<RobotManager>("RobotManager");
  types.Register<FlyingManager>("FlyingManager");
  types.Register<FlyLandingManager>("FlyLandingManager");
}

}  // namespace game
