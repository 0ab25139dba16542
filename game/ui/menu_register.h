#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Names the main menu's components for data: "MainMenuManager", "MenuButtonBinder",
// "SwipeManager". The lock display's "LevelLockUnlockManager" and the loading panel's
// "LoadingLevelManager" are registered with their own parts. Call once at start-up, before any
// data is loaded.
void RegisterMenuTypes(engine::ComponentTypes& types);

}  // namespace game
