#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Names the hero components for data by their class names: the roster, the four forms and their
// helpers (hit colliders, weapon effects, pick-up and throw, flight, the rope hero's parts) and
// the heroes' character controller "HeroController". Call once at start-up, before any data is
// loaded.
void RegisterHeroTypes(engine::ComponentTypes& types);

}  // namespace game
