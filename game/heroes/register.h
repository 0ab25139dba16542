#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Names the hero components for data: "PlayerManager", "HumanManager", "BatmanManager",
// "HandManager", "PunchKickManager", "FootManager", "CameraShakeManager", and the heroes'
// character controller "HeroController". Call once at start-up, before any data is loaded.
void RegisterHeroTypes(engine::ComponentTypes& types);

}  // namespace game
