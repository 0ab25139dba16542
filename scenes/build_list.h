// The scenes of the game, in build order: 0 the start-up scene, 1 "Gameplay", 2 "MainMenu".
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/scene_manager.h"

namespace scenes {

inline constexpr const char* kStartupScene = "Startup";
inline constexpr const char* kGameplayScene = "Gameplay";
inline constexpr const char* kMainMenuScene = "MainMenu";

std::vector<engine::SceneDefinition> BuildList();

// Registers every component type that data may name, loads the shared templates and reads and
// checks the gameplay scene's city and level records and the HUD's button names. Returns the
// problems found in data, one line each with the file and JSON path (empty when all is well);
// the game refuses to start on any.
std::vector<std::string> RegisterContent(engine::World& world);

// Adds the game's own sections (player, mission, panels, ...) to a run report.
void AddToReport(const engine::World& world, nlohmann::json& report);

}  // namespace scenes
