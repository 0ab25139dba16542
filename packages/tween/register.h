#pragma once

#include "engine/core/component_types.h"

namespace packages {

// Names the tween components for data: "RotationTween".
void RegisterTweenTypes(engine::ComponentTypes& types);

}  // namespace packages
