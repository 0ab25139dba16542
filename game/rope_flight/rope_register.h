#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Names the rope components for data: "RopeHeroManager", "RopeHeroStateManager",
// "RopeGenerator", "RopeFlyingManager" and "DirectionManager". Call once at start-up, before any
// data is loaded (RegisterHeroTypes does).
void RegisterRopeTypes(engine::ComponentTypes& types);

}  // namespace game
