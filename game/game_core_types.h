// Names the component types of the game's core, mission and sound code for data:
// "GameController", "LevelLockUnlockManager", "AudioManager". Call once at start-up, before any
// template or scene data is loaded.
#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

void RegisterGameCoreTypes(engine::ComponentTypes& types);

}  // namespace game
