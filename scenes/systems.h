// The engine systems a run of the game needs, added to the world in their frame order.
#pragma once

#include "engine/core/world.h"

namespace scenes {

struct SystemOptions {
  bool headless = true;  // no window, no sound device; URLs are recorded, not opened
};

void InstallSystems(engine::World& world, const SystemOptions& options);

}  // namespace scenes
