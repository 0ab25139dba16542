// Registration of the animation module's component types for data ("Animator"). Call once at
// start-up, before any template or scene data is loaded.
#pragma once

namespace engine {

class ComponentTypes;

void RegisterAnimationTypes(ComponentTypes& types);

}  // namespace engine
