// Names under which data (object templates, scenes) may use the city's components, by their class
// names: enemies ("EnemyFSM", "EnemyPunchManager", "BatManager"), guards and their weapons,
// civilians, traffic cars and their detectors, blasts and grenades.
#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Registers the enemy component types. Call once at start-up, before any data is loaded.
void RegisterNpcTypes(engine::ComponentTypes& types);

}  // namespace game
