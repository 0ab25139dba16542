#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Names the rope hero's and the robot's components for data: "RopeHeroManager",
// "RopeHeroStateManager", "RopeGenerator", "RopeFlyingManager", "DirectionManager",
// "RobotManager", "FlyingManager" and "FlyLandingManager". Call once at start-up, before any data
// is loaded.
void RegisterRopeFlightTypes(engine::ComponentTypes& types);

}  // namespace game
