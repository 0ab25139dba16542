/*
 * Turns a level file into LevelData and refuses it unless every check passes. LoadLevelData reads
 * the JSON and hands it to ParseLevelData, which first settles the shape of the data and only then
 * lets CheckLevelData judge the values. CheckLevelTemplates is a separate pass, because it needs a
 * filled template library. All of them append to the caller's error list and carry on after a
 * problem where they can, so one run reports many mistakes. The game controller relies on these
 * checks when it indexes records.
 */
#include "game/mission/level_data.h"
#include "engine/core/json_file.h"

#include <fstream>

#include "engine/core/json_field_reader.h"
#include "engine/core/object_template.h"
#include "engine/platform/log.h"

namespace game {
namespace {

class Checker {
 public:
  Checker(const std::string& file, std::vector<std::string>& errors)
      : file_(file), errors_(errors) {}

  template <class... Pieces>
  void Error(const std::string& path, const Pieces&... pieces) {
    errors_.push_back(file_ + ": " + path + ": " + engine::Log::Join(pieces...));
  }

 private:
  // Both members are references, so the file name and the error list must outlive the checker; it
  // is meant for use inside one function call.
  const std::string& file_;
  std::vector<std::string>& errors_;
};

void CheckSpawnIndex(Checker& check, const std::string& path, int spawnIndex,
                     std::size_t pointCount) {
  // The empty list is handled first, because pointCount - 1 in the other message is unsigned and
  // would wrap to a huge number at 0.
  if (pointCount == 0) {
    check.Error(path + "/patrolPoints", "needs at least one way point (the spawn point)");
  } else if (spawnIndex < 0 || static_cast<std::size_t>(spawnIndex) >= pointCount) {
    // With 3 points, a spawnIndex of 3 is refused and the message gives 0 to 2 as valid. Negative
    // values are caught before the cast, which would turn them into large positive ones.
    check.Error(path + "/spawnIndex", "is ", spawnIndex, " but ", path, "/patrolPoints has ",
                pointCount, " entries (valid: 0 to ", pointCount - 1, ")");
  }
}

void CheckEnemy(Checker& check, const std::string& path, const EnemyInfo& enemy) {
  if (enemy.EnemyTemplate.empty()) check.Error(path + "/EnemyTemplate", "names no template");
  // An enum object can hold a number that matches no enumerator, so the range is tested on the
  // plain int.
  const int type = static_cast<int>(enemy.enemyType);
  if (type < 0 || type >= kEnemyTypeCount) {
    check.Error(path + "/enemyType", "is ", type, "; enemy types are 0 (SimpleApe) to ",
                kEnemyTypeCount - 1, " (Robot)");
  }
  const int state = static_cast<int>(enemy.currentState);
  if (state < 0 || state >= kStateCount) {
    check.Error(path + "/currentState", "is ", state, "; enemy states are 0 (IDLE) to ",
                kStateCount - 1, " (Die)");
  }
  CheckSpawnIndex(check, path, enemy.spawnIndex, enemy.patrolPoints.size());
}

// Keeps the chain totalKill <= totalEnemies <= number of enemy entries. With 5 entries,
// totalEnemies 4 and totalKill 3 pass, while totalKill 5 is refused because only 4 enemies would
// ever exist.
void CheckLevel(Checker& check, const std::string& path, const LevelManager& level) {
  if (level.totalEnemies < 0) {
    check.Error(path + "/totalEnemies", "is ", level.totalEnemies, "; it cannot be negative");
  } else if (static_cast<std::size_t>(level.totalEnemies) > level.enemies.size()) {
    check.Error(path + "/totalEnemies", "asks for ", level.totalEnemies, " enemies but ", path,
                "/enemies has only ", level.enemies.size(), " entries");
  }
  // Every entry is checked, even those past totalEnemies that would not be created, so raising the
  // number later brings in no unchecked record.
  for (std::size_t i = 0; i < level.enemies.size(); ++i) {
    CheckEnemy(check, path + "/enemies/" + std::to_string(i), level.enemies[i]);
  }
  if (level.totalKill < 0) {
    check.Error(path + "/totalKill", "is ", level.totalKill, "; it cannot be negative");
  } else if (level.totalKill > level.totalEnemies) {
    check.Error(path + "/totalKill", "is ", level.totalKill, " but only ", level.totalEnemies,
                " enemies are created (totalEnemies): the level could never be won");
  }
  // Written as a negated comparison so that NaN is refused too; a plain levelTime <= 0 would let
  // it through.
  if (!(level.levelTime > 0.0f)) {
    check.Error(path + "/levelTime", "is ", level.levelTime, "; give the level seconds above 0");
  }
  for (std::size_t i = 0; i < level.pickables.size(); ++i) {
    const std::string at = path + "/pickables/" + std::to_string(i);
    if (level.pickables[i].Name.empty()) {
      check.Error(at + "/Name", "is empty; the monster finds its hold point by this name");
    }
    if (level.pickables[i].pickableTemplate.empty()) {
      check.Error(at + "/pickableTemplate", "names no template");
    }
  }
  for (std::size_t i = 0; i < level.chaseableInfo.size(); ++i) {
    if (level.chaseableInfo[i].chaseable.path.empty()) {
      check.Error(path + "/chaseableInfo/" + std::to_string(i) + "/chaseable",
                  "names no scene object");
    }
  }
  // The camera is required only when the tour is on, but the delays below are checked either way.
  if (level.IsUseIntroCam && level.introCamSettings.Camera.path.empty()) {
    check.Error(path + "/introCamSettings/Camera",
                "names no camera object but IsUseIntroCam is set");
  }
  const auto& views = level.introCamSettings.CamInfo;
  for (std::size_t i = 0; i < views.size(); ++i) {
    if (views[i].SwitchDelay < 0.0f) {
      check.Error(path + "/introCamSettings/CamInfo/" + std::to_string(i) + "/SwitchDelay", "is ",
                  views[i].SwitchDelay, "; a view is held 0 seconds or more");
    }
  }
}

void CheckHuman(Checker& check, const std::string& path, const HumanInfo& human) {
  if (human.humanTemplate.empty()) check.Error(path + "/humanTemplate", "names no template");
  const int state = static_cast<int>(human.currentState);
  if (state < 0 || state >= kHStateCount) {
    check.Error(path + "/currentState", "is ", state, "; civilian states are 0 (IDLE) to ",
                kHStateCount - 1, " (DIE)");
  }
  CheckSpawnIndex(check, path, human.spawnIndex, human.patrolPoints.size());
}

}  // namespace

// Also serves records assembled in code. It only appends, so a caller finds out whether the data
// passed by comparing the size of the list before and after.
void CheckLevelData(const LevelData& data, std::vector<std::string>& errors) {
  Checker check(data.file, errors);
  if (data.levelsSetting.empty()) check.Error("/levelsSetting", "holds no level");
  for (std::size_t i = 0; i < data.levelsSetting.size(); ++i) {
    CheckLevel(check, "/levelsSetting/" + std::to_string(i), data.levelsSetting[i]);
  }
  // Surplus messages are accepted: 4 messages for 3 levels pass, 2 messages do not.
  if (data.levelStartingMessage.size() < data.levelsSetting.size()) {
    check.Error("/levelStartingMessage", "has ", data.levelStartingMessage.size(), " messages for ",
                data.levelsSetting.size(),
                " levels; every level needs its message at the same index");
  }
  for (std::size_t i = 0; i < data.humanInfo.size(); ++i) {
    CheckHuman(check, "/humanInfo/" + std::to_string(i), data.humanInfo[i]);
  }
  if (data.typingSpeed < 0.0f) check.Error("/typingSpeed", "cannot be negative");
  if (data.startingWait < 0.0f) check.Error("/startingWait", "cannot be negative");
}

std::optional<LevelData> ParseLevelData(const nlohmann::json& data, const std::string& file,
                                        std::vector<std::string>& errors) {
  // The list may already hold problems from elsewhere, so success is judged by growth and not by
  // emptiness: with 2 old entries, only a third makes this parse fail.
  const std::size_t before = errors.size();
  LevelData levels;
  levels.file = file;
  engine::JsonFieldReader reader(data, "", {"notes"});
  levels.Fields(reader);
  reader.CheckUnknownKeys();
  // The lookup is guarded because operator[] on a const JSON value requires an object that has the
  // key.
  if (data.is_object() && data.contains("notes")) {
    const auto& notes = data["notes"];
    // Starting from is_array matters for an object such as {"a": "b"}: its values are all strings,
    // yet it must be refused.
    bool ok = notes.is_array();
    for (const auto& note : notes)
      ok = ok && note.is_string();
    if (!ok) errors.push_back(file + ": /notes: expected a list of strings");
  }
  for (const std::string& error : reader.Errors()) {
    // Adds the leading slash where the reader's text lacks one, so these lines look like those
    // from Checker.
    errors.push_back(file + ": " + (error.starts_with("/") ? error : "/" + error));
  }
  if (errors.size() > before) return std::nullopt;  // shapes first: checks read the values
  CheckLevelData(levels, errors);
  if (errors.size() > before) return std::nullopt;
  return levels;
}

std::optional<LevelData> LoadLevelData(const std::string& path, std::vector<std::string>& errors) {
  const std::optional<nlohmann::json> data = engine::ReadJsonFile(path, errors);
  if (!data) return std::nullopt;
  return ParseLevelData(*data, path, errors);
}

// Reports each template name the library cannot find, with the path of the entry using it. Run it
// once the library is filled; the spawn code asserts that these lookups succeed.
void CheckLevelTemplates(const LevelData& data, const engine::TemplateLibrary& templates,
                         std::vector<std::string>& errors) {
  Checker check(data.file, errors);
  auto need = [&](const std::string& path, const std::string& name) {
    if (templates.Find(name) == nullptr) {
      check.Error(path, "no object template is named \"", name, "\"");
    }
  };
  for (std::size_t l = 0; l < data.levelsSetting.size(); ++l) {
    const LevelManager& level = data.levelsSetting[l];
    const std::string at = "/levelsSetting/" + std::to_string(l);
    for (std::size_t i = 0; i < level.enemies.size(); ++i) {
      need(at + "/enemies/" + std::to_string(i) + "/EnemyTemplate", level.enemies[i].EnemyTemplate);
    }
    for (std::size_t i = 0; i < level.pickables.size(); ++i) {
      need(at + "/pickables/" + std::to_string(i) + "/pickableTemplate",
           level.pickables[i].pickableTemplate);
    }
  }
  // Entries with isSpawn unset are included, so switching one on later needs no new template
  // check.
  for (std::size_t i = 0; i < data.humanInfo.size(); ++i) {
    need("/humanInfo/" + std::to_string(i) + "/humanTemplate", data.humanInfo[i].humanTemplate);
  }
}

}  // namespace game
