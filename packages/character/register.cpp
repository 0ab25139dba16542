/*
 * Registers the third-person controller and camera components, each under the type name that data
 * uses for it.
 */
#include "packages/character/register.h"

#include "packages/character/third_person_camera.h"
#include "packages/character/third_person_controller.h"

namespace packages {

void RegisterCharacterTypes(engine::ComponentTypes& types) {
  types.Register<ThirdPersonController>("ThirdPersonController");
  types.Register<ThirdPersonCamera>("ThirdPersonCamera");
}

}  // namespace packages
