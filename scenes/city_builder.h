// Turns the city layout (data/city/) into scene objects and into the input of the navigation mesh.
#pragma once

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_input.h"
#include "game/mission/city_layout.h"

namespace scenes {

// One static object per box (its tag, a box collider and a shape to draw), under a root named
// "City", and one object per vehicle, named as in the data so levels can reach them.
engine::Object& BuildCity(engine::World& world, const game::CityLayout& city);

// Walkable ground (ground, plazas, roads) with the buildings cut out. Street props are left out:
// they are picked up and thrown, so agents walk round them by avoidance instead.
engine::NavMeshInput CityNavMeshInput(const game::CityLayout& city);

}  // namespace scenes
