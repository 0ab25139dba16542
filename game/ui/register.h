#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Names the HUD, loading and sound components for data: "UiManager" (the GameplayHud),
// "ActiveFormMark", "HudButtonBinder", "Loading", "LoadingLevelManager", "AudioManager". Call once
// at start-up, before any data is loaded.
void RegisterHudTypes(engine::ComponentTypes& types);

}  // namespace game
