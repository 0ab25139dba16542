#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Names the hero components for data by their class names: the roster, the human form and the
// monster with their helpers (hit colliders, weapon effects, pick-up and throw, camera shake) and
// the character controller every form uses, "HeroController". The rope hero's and the robot's
// parts are registered by RegisterRopeFlightTypes. Call once at start-up, before any data is
// loaded.
void RegisterHeroTypes(engine::ComponentTypes& types);

}  // namespace game
