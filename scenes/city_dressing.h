// What the city's look adds to its layout, none of it solid or walkable: pavements along the
// roads, street furniture on them (lamps, trees, benches, hydrants, traffic lights), ledges,
// awnings, parapets and roof props on the buildings, and the world's edge: a ground that runs to
// the horizon, a skyline of far buildings and hills in the haze. Props are the models of
// data/models/ placed as shapes; everything is made the same way from the same layout.
#pragma once

#include "engine/core/world.h"
#include "game/mission/city_layout.h"

namespace scenes {

// Builds it all under `root` (the city's root object).
void DressCity(engine::World& world, const game::CityLayout& city, engine::Object& root);

// The tone a building is painted in, picked by its name so it keeps it from run to run.
engine::Vec4 BuildingTone(const game::CityBox& building);

}  // namespace scenes
