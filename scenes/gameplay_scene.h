// The gameplay scene: the city with its navigation mesh, the main camera, the HUD, the player rig
// and the level controller with the level records of both missions.
#pragma once

#include "engine/core/scene_manager.h"

namespace scenes {

// Preparation steps: read the city and the levels, then bake the navigation mesh one tile a frame;
// the build creates the objects.
engine::ScenePlan GameplayPlan(engine::World& world);

}  // namespace scenes
