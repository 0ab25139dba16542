/*
 * Sets up one level of the gameplay scene from its record. OnCreate picks a level number from the
 * test fields or the settings store, refuses it if levelsSetting has no such record, and otherwise
 * passes the zero-based index to OnLevelSetup. That places the rig, starts the message and camera
 * routines, then creates enemies and pickables and activates vehicles. Civilians come from a
 * separate routine that waits first. The level data must be in the fields before OnCreate runs,
 * and the spawn code indexes records directly, so they must have passed CheckLevelData.
 */
#include "game/mission/game_controller.h"

#include <algorithm>
#include <cassert>

#include "engine/core/object_template.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "game/core/mission_hud.h"
#include "game/core/object_refs.h"
#include "game/core/settings_keys.h"
#include "game/core/ui_manager.h"
#include "game/mission/enemy_spawn_setup.h"
#include "game/mission/human_spawn_setup.h"

namespace game {

using engine::Log;

// Replaces the level fields wholesale, so nothing of an earlier level list remains. Object
// references and the test fields are left alone, since they belong to the scene and not to the
// level file.
void GameController::UseLevelData(const LevelData& data) {
  levelsSetting = data.levelsSetting;
  levelStartingMessage = data.levelStartingMessage;
  isSpawnHuman = data.isSpawnHuman;
  humanInfo = data.humanInfo;
  typingSpeed = data.typingSpeed;
  startingWait = data.startingWait;
  // Data assembled in code may carry no file name; the default wording then stays, so warnings
  // still say where the records came from.
  if (!data.file.empty()) dataFile_ = data.file;
}

// Working values such as _currentLevel, currentText and the static counters are left out, because
// they are produced while the level runs and are not scene data.
void GameController::Fields(engine::FieldVisitor& fields) {
  fields.Field("playerObject", playerObject);
  fields.Field("playerCamera", playerCamera);
  fields.Field("spawnEffect", spawnEffect);
  fields.Field("levelsSetting", levelsSetting);
  fields.Field("levelStartingMessage", levelStartingMessage);
  fields.Field("messagePopup", messagePopup);
  fields.Field("messageTitle", messageTitle);
  fields.Field("messageDesc", messageDesc);
  fields.Field("typingSpeed", typingSpeed);
  fields.Field("startingWait", startingWait);
  fields.Field("isSpawnHuman", isSpawnHuman);
  fields.Field("humanInfo", humanInfo);
  fields.Field("IsTesting", IsTesting);
  fields.Field("currentLevel", currentLevel);
  fields.Field("uiManager", uiManager);
}

// Both missions index the same levelsSetting list: a stored level of 3 means index 2 whichever
// mission is chosen. With any other mission number the result is _currentLevel as it stands, 0
// unless something set it, which OnCreate refuses.
int GameController::ChooseLevel() const {
  if (IsTesting) {
    if (kTestModeAvailable) return currentLevel;
    Log::Warning("GameController: IsTesting is ignored outside development builds");
  }
  const engine::SettingsStore& store = GetWorld().Settings();
  switch (store.GetInt(SettingsKeys::MISSION, 0)) {
    case 1:
      return store.GetInt(SettingsKeys::M1_LEVEL, 0);
    case 2:
      return store.GetInt(SettingsKeys::M2_LEVEL, 0);
    default:
      return _currentLevel;
  }
}

void GameController::OnCreate() {
  // The counter is static and outlives the controller, so kills from a level played earlier would
  // otherwise count towards this one.
  enemiesKilled = 0;
  _currentLevel = ChooseLevel();
  // Compared before subtracting: a stored level may be any int, INT_MIN included.
  if (_currentLevel < 1 || !ValidLevelIndex(_currentLevel - 1)) {
    ReturnToStartup(Log::Join("the level chosen (", _currentLevel, ") has no record in ", dataFile_,
                              " /levelsSetting (levels 1 to ", levelsSetting.size(), "; check \"",
                              SettingsKeys::MISSION, "\" and its level key)"));
    // Leaving here also skips the civilians, so a refused level creates nothing at all.
    return;
  }
  OnLevelSetup(_currentLevel - 1);
  if (isSpawnHuman) StartRoutine(OnSetupHuman());
}

// With no scene registered there is nothing to load, and the warning is the only effect.
void GameController::ReturnToStartup(const std::string& why) {
  Log::Warning("GameController: ", why, "; nothing is set up, returning to the start-up scene");
  engine::SceneManager& scenes = GetWorld().Scenes();
  if (scenes.SceneCount() > 0) scenes.LoadSceneAsync(0);
}

MissionHud* GameController::Hud() {
  // A reference that resolves to an object without a MissionHud also falls through to the search
  // by type, which takes in inactive objects.
  if (engine::Object* object = ResolveObjectRef(*this, uiManager)) {
    if (auto* hud = object->GetComponent<MissionHud>()) return hud;
  }
  return GetWorld().FindComponent<MissionHud>(/*includeInactive=*/true);
}

void GameController::OnLevelSetup(int _level) {
  if (!ValidLevelIndex(_level)) {
    Log::Warning("GameController: OnLevelSetup(", _level, ") is outside ", dataFile_,
                 " /levelsSetting (", levelsSetting.size(), " levels); nothing is set up");
    return;
  }
  LevelManager& lm = levelsSetting[static_cast<std::size_t>(_level)];

  // The total is the number of kills needed, not of enemies created: with totalEnemies 5 and
  // totalKill 3 it becomes 3. It is set before the HUD call so that a HUD reading it there gets
  // this level's number.
  UiManager::totalEnemies = lm.totalKill;
  if (MissionHud* hud = Hud()) hud->OnEnemyKill(0);

  if (engine::Object* rig = ResolveObjectRef(*this, playerObject)) {
    // The rig is moved while still inactive, so whatever starts on activation already finds it at
    // the start point.
    rig->GetTransform().SetPosition(lm.playerSP.position);
    rig->GetTransform().SetRotation(lm.playerSP.rotation);
    rig->SetActive(true);
  } else {
    Log::Warning("GameController: playerObject (\"", playerObject.path,
                 "\") names no object; the level runs without a player rig");
  }

  // Both routines take their first step now, so the message panel is cleared and the intro
  // camera stands at its first view before any enemy exists.
  StartRoutine(OnMessageSetup());
  if (lm.IsUseIntroCam) StartRoutine(OnIntroCameraSetup(_level));

  assert(lm.totalEnemies <= static_cast<int>(lm.enemies.size()) &&
         "level records are checked on load: totalEnemies never exceeds the enemy entries");
  // Only the first totalEnemies entries are created: with 5 entries and totalEnemies 3, entries 0
  // to 2 appear.
  for (int i = 0; i < lm.totalEnemies; ++i)
    SpawnEnemy(lm, i);

  if (lm.isSpawnPickable) OnSpawnPickables(_level);
  if (lm.isSpawnChaseable) OnSpawnChaseable(_level);
}

void GameController::SpawnEnemy(const LevelManager& level, int enemyIndex) {
  const EnemyInfo& e = level.enemies[static_cast<std::size_t>(enemyIndex)];
  const engine::ObjectTemplate* objectTemplate = GetWorld().Templates().Find(e.EnemyTemplate);
  assert(objectTemplate != nullptr && e.spawnIndex >= 0 &&
         static_cast<std::size_t>(e.spawnIndex) < e.patrolPoints.size() &&
         "level records are checked on load: templates exist and spawn indices are in range");
  // Asserts vanish when NDEBUG is defined, so this test still skips the entry when the template is
  // missing.
  if (objectTemplate == nullptr) return;
  const Placement& p = e.patrolPoints[static_cast<std::size_t>(e.spawnIndex)];
  engine::Object& enemy = GetWorld().Instantiate(*objectTemplate, p.position, p.rotation);
  // Enemy templates without a state machine yet are created as they are.
  if (auto* fsm = enemy.GetComponent<EnemySpawnSetup>()) {
    fsm->OnSetupEnenmyType(e.enemyType);
    fsm->OnSetupState(e.currentState);
    // The whole route is handed over, spawn point included, so spawnIndex 2 still refers to the
    // third point of the list.
    fsm->OnWayPointsSetup(e.patrolPoints);
  }
}

void GameController::OnSpawnPickables(int _cLevel) {
  if (!ValidLevelIndex(_cLevel)) return;
  const LevelManager& lm = levelsSetting[static_cast<std::size_t>(_cLevel)];
  for (std::size_t i = 0; i < lm.pickables.size(); ++i) {
    const PickableInfo& info = lm.pickables[i];
    const engine::ObjectTemplate* objectTemplate =
        GetWorld().Templates().Find(info.pickableTemplate);
    assert(objectTemplate != nullptr && "level records are checked on load: templates exist");
    if (objectTemplate == nullptr) continue;
    engine::Object& object =
        GetWorld().Instantiate(*objectTemplate, info.spawnPoint.position, info.spawnPoint.rotation);
    // The entry's name replaces whatever name the new object had, because other objects look the
    // pickable up by it.
    object.SetName(info.Name);
  }
}

void GameController::OnSpawnChaseable(int _cLevel) {
  if (!ValidLevelIndex(_cLevel)) return;
  LevelManager& lm = levelsSetting[static_cast<std::size_t>(_cLevel)];
  for (std::size_t i = 0; i < lm.chaseableInfo.size(); ++i) {
    ChaseableVehicleInfo& info = lm.chaseableInfo[i];
    // Vehicles already stand in the scene and are only switched on. A path that resolves to
    // nothing costs a warning, and the remaining entries are still handled.
    if (engine::Object* vehicle = ResolveObjectRef(*this, info.chaseable)) {
      vehicle->SetActive(true);
    } else {
      Log::Warning("GameController: ", dataFile_, " /levelsSetting/", _cLevel, "/chaseableInfo/", i,
                   "/chaseable: no scene object at \"", info.chaseable.path, "\"");
    }
  }
}

engine::Routine GameController::OnSetupHuman() {
  // This is the routine's only wait, so all the civilians are created together in one step, and
  // humanInfo is read after the five seconds, not before.
  co_await engine::Wait(5.0);
  for (std::size_t i = 0; i < humanInfo.size(); ++i) {
    const HumanInfo& h = humanInfo[i];
    if (!h.isSpawn) continue;
    const engine::ObjectTemplate* objectTemplate = GetWorld().Templates().Find(h.humanTemplate);
    assert(objectTemplate != nullptr && h.spawnIndex >= 0 &&
           static_cast<std::size_t>(h.spawnIndex) < h.patrolPoints.size() &&
           "level records are checked on load: templates exist and spawn indices are in range");
    if (objectTemplate == nullptr) continue;
    // Only the position of the way point is used; its rotation has no effect on the new civilian.
    const engine::Vec3 position = h.patrolPoints[static_cast<std::size_t>(h.spawnIndex)].position;
    engine::Object& human = GetWorld().Instantiate(*objectTemplate, position, engine::kIdentity);
    if (auto* fsm = human.GetComponent<HumanSpawnSetup>()) {
      fsm->SetupState(h.currentState);
      fsm->SetupWayPoints(h.patrolPoints);
    }
  }
}

}  // namespace game
