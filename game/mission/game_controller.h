// The level controller of the gameplay scene. When the scene is created it reads which level the
// player chose, places and activates the player rig at the level's start point, starts the
// mission message and intro camera tour, and creates the level's enemies, pickables and
// vehicles; five seconds later it creates the scene's civilians. Kill counting and completion
// live in game_controller_progress.cpp.
//
// Scene wiring: fill the level data (UseLevelData, or the fields from a template) before the
// controller's object is first activated, because the set-up runs in OnCreate. The HUD object
// must exist by then (`uiManager`, or found by type). Enemy, pickable and civilian templates are
// looked up by name in World::Templates(); scene objects (the rig, vehicles, the intro camera)
// by their object paths.
//
// The records are trusted: LoadLevelData and CheckLevelTemplates refuse bad data when the game
// starts, and records assembled in code must pass the same checks (CheckLevelData; a record that
// does not is a programmer error, asserted). If the level chosen has no record (a stored number
// outside 1..levels), the controller sets nothing up, writes a warning and goes back to the
// start-up scene (build index 0), which leads to the main menu.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/routine.h"
#include "game/mission/level_data.h"
#include "game/mission/level_records.h"

namespace game {

class MissionHud;

class GameController : public engine::Component {
 public:
  // Test mode (IsTesting, currentLevel) works only in development builds (assertions on); a
  // device build ignores it with a warning.
#ifdef NDEBUG
  static constexpr bool kTestModeAvailable = false;
#else
  static constexpr bool kTestModeAvailable = true;
#endif

  engine::ObjectRef playerObject;  // the player rig, inactive until the set-up activates it
  engine::ObjectRef playerCamera;  // not used by the controller
  std::string spawnEffect;         // template name; not used by the controller
  std::vector<LevelManager> levelsSetting;        // level number L at index L - 1
  std::vector<MessageInfo> levelStartingMessage;  // message of level L at index L - 1
  engine::ObjectRef messagePopup;                 // the mission message panel
  engine::ObjectRef messageTitle;                 // its title text object
  engine::ObjectRef messageDesc;                  // its description text object
  float typingSpeed = 0.0f;                       // seconds between two typed characters
  float startingWait = 0.0f;                      // seconds between the title and the typing
  int _currentLevel = 0;                // working value: the level number played (1-based)
  static inline int enemiesKilled = 0;  // kills in the current level; 0 at every creation
  static inline int totalPicked = 0;    // pick-ups counted; never reset
  bool isSpawnHuman = false;
  std::vector<HumanInfo> humanInfo;  // the scene's civilians (the same for every level)
  bool IsTesting = false;            // take the level number from currentLevel (development only)
  int currentLevel = 0;
  engine::ObjectRef uiManager;  // the HUD object
  std::string currentText;      // working value: the description typed so far

  // Copies the level file's content into the fields above (call before the first activation).
  void UseLevelData(const LevelData& data);

  void Fields(engine::FieldVisitor& fields) override;

  // Creation: enemiesKilled = 0, choose the level, OnLevelSetup(_currentLevel - 1), and start
  // OnSetupHuman when isSpawnHuman is set.
  void OnCreate() override;

  // Sets up level index `_level` (level number - 1). Creation only.
  void OnLevelSetup(int _level);
  // Creates the pickables of level index `_cLevel`, each object named after its entry.
  void OnSpawnPickables(int _cLevel);
  // Activates the chaseable vehicles of level index `_cLevel`.
  void OnSpawnChaseable(int _cLevel);
  // Waiting routine: 5 seconds of game time, then every civilian entry with isSpawn set is
  // created at its spawn way point with the identity rotation.
  engine::Routine OnSetupHuman();

  // Mission flow (game_controller_progress.cpp, mission_progress.h). The tour and the message
  // are started by the set-up; the message panel's confirm button calls OnUnderstandClick;
  // every enemy calls OnKillUpdate once when it dies.
  engine::Routine OnIntroCameraSetup(int _cLevel);
  engine::Routine OnMessageSetup();
  engine::Routine OnTypeMessage(int _level);
  void OnUnderstandClick();
  void OnKillUpdate();
  void OnPickUpdate();
  void CheckLevelComplete();
  engine::Routine OnShowLevelCompleteUI();

  // The HUD, through `uiManager` or a search by type; null when the scene has none.
  MissionHud* Hud();

 private:
  // The level number the player chose (before any check).
  int ChooseLevel() const;
  void ReturnToStartup(const std::string& why);
  bool ValidLevelIndex(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < levelsSetting.size();
  }
  void SpawnEnemy(const LevelManager& level, int enemyIndex);

  std::string dataFile_ = "the GameController's scene data";  // for messages
};

}  // namespace game
