// Names under which data (object templates, scenes) may use the enemy components: "EnemyFSM",
// "EnemyPunchManager", "BatManager".
#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Registers the enemy component types. Call once at start-up, before any data is loaded.
void RegisterNpcTypes(engine::ComponentTypes& types);

}  // namespace game
