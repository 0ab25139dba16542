#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Names the HUD and loading components for data: "UiManager", "HudButtonBinder", "Loading",
// "LoadingLevelManager". Call once at start-up, before any data is loaded.
void RegisterHudTypes(engine::ComponentTypes& types);

}  // namespace game
