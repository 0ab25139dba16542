// Everything data may name, registered before any data loads: component types of every module,
// the layer names, animation controllers, sound clips and object templates.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "scenes/data_dir.h"

namespace scenes {

// Registers the component types of the engine, the packages and the game.
void RegisterTypes(engine::World& world);

// Names the game's layers.
void NameLayers(engine::LayerTable& layers);

// Loads the animation controllers, sound clips and templates under data/ into the world's systems
// and template library. Returns one line per problem (file and JSON path); empty when all is well.
std::vector<std::string> LoadData(engine::World& world);

}  // namespace scenes
