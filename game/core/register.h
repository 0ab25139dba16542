// Names the core's component types for data: "LevelLockUnlockManager". Call once at start-up,
// before any template or scene data is loaded.
#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

void RegisterCoreTypes(engine::ComponentTypes& types);

}  // namespace game
