#pragma once

#include "engine/core/component_types.h"

namespace packages {

// Names the ad SDK's components for data: "AdAgent".
void RegisterAdSdkTypes(engine::ComponentTypes& types);

}  // namespace packages
