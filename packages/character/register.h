#pragma once

#include "engine/core/component_types.h"

namespace packages {

// Names the character components for data: "ThirdPersonController", "ThirdPersonCamera".
void RegisterCharacterTypes(engine::ComponentTypes& types);

}  // namespace packages
