// Names the mission's component types for data: the level controller "GameController". Call once
// at start-up, before any template or scene data is loaded.
#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

void RegisterMissionTypes(engine::ComponentTypes& types);

}  // namespace game
