// The level controller's data as it is shipped: every level of both missions, their mission
// messages and the scene's civilians, read from one JSON file and checked before anything uses
// it. The file's top level holds the LevelData fields below (and an optional "notes" list of
// strings for people reading it); each record has exactly its own keys (level_records.h).
//
// The checks refuse data that would make the level set-up index outside an array: a level with
// more enemies to create than entries (totalEnemies > enemies), a spawn index outside its way
// points, a level without its message, and enumeration values outside their enumerations. They
// also refuse levels that cannot be won (a kill target above the enemies created) or timed
// (levelTime not above 0). Each problem is one line "file: /json/path: what is wrong".
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "game/mission/level_records.h"

namespace engine {
class TemplateLibrary;
}

namespace game {

struct LevelData {
  std::vector<LevelManager> levelsSetting;        // level number L at index L - 1
  std::vector<MessageInfo> levelStartingMessage;  // the mission message of each level
  bool isSpawnHuman = false;                      // whether civilians are created at all
  std::vector<HumanInfo> humanInfo;               // the scene's civilians
  float typingSpeed = 0.03f;  // seconds between two typed characters of a mission message
  float startingWait = 0.5f;  // seconds between the message title and the typing

  std::string file;  // where the data was read from, for messages (not a data key)

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("levelsSetting", levelsSetting);
    fields.Field("levelStartingMessage", levelStartingMessage);
    fields.Field("isSpawnHuman", isSpawnHuman);
    fields.Field("humanInfo", humanInfo);
    fields.Field("typingSpeed", typingSpeed);
    fields.Field("startingWait", startingWait);
  }
};

// Reads and checks a level file. On any problem returns nullopt and appends every problem found
// to `errors`; nothing is half-loaded.
std::optional<LevelData> LoadLevelData(const std::string& path, std::vector<std::string>& errors);
// The same from JSON already in memory; `file` labels the messages.
std::optional<LevelData> ParseLevelData(const nlohmann::json& data, const std::string& file,
                                        std::vector<std::string>& errors);

// The consistency checks alone, for data assembled in code. Appends one line per problem.
void CheckLevelData(const LevelData& data, std::vector<std::string>& errors);

// The template names the data uses that `templates` does not hold. Run once the scene's
// templates are loaded (the level file may be read before them).
void CheckLevelTemplates(const LevelData& data, const engine::TemplateLibrary& templates,
                         std::vector<std::string>& errors);

}  // namespace game
