#pragma once

#include "engine/core/component_types.h"

namespace packages {

// Names the on-screen control components for data: "Joystick", "TouchPad".
void RegisterControlsTypes(engine::ComponentTypes& types);

}  // namespace packages
