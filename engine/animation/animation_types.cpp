/*
 * Makes Animator available to component data under the type name "Animator".
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animator.h"
#include "engine/core/component_types.h"

namespace engine {

void RegisterAnimationTypes(ComponentTypes& types) {
  types.Register<Animator>("Animator");
}

}  // namespace engine
