/*
 * Enters the tween components in the type table under their data names.
 */
#include "packages/tween/register.h"

#include "packages/tween/rotation_tween.h"

namespace packages {

void RegisterTweenTypes(engine::ComponentTypes& types) {
  types.Register<RotationTween>("RotationTween");
}

}  // namespace packages
