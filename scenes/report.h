// The game's sections of a run report: player, flags, mission, panels, enemies and counts.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace scenes {

// Adds the sections that apply to the scene; leaves the others out.
void AddGameSections(const engine::World& world, nlohmann::json& report);

}  // namespace scenes
