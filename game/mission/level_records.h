// The level records: plain data owned by the level controller, fixed for the life of the scene.
// Level number L (1-based, shared by both missions) uses levelsSetting[L - 1] and
// levelStartingMessage[L - 1]. Loaded and checked by LoadLevelData (level_data.h).
//
// Object templates are named by their template name (looked up in World::Templates() when the
// level is set up); scene objects by an object path ("/IntroCamera"); transforms are Placements.
#pragma once

#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "game/core/enemy_type.h"
#include "game/core/h_state.h"
#include "game/core/placement.h"
#include "game/core/state.h"

namespace game {

struct EnemyInfo {
  std::string Name;           // label
  std::string EnemyTemplate;  // template of the enemy (it carries the enemy state machine)
  EnemyType enemyType = EnemyType::SimpleApe;
  State currentState = State::IDLE;  // starting state
  std::vector<Placement> patrolPoints;
  int spawnIndex = 0;  // index into patrolPoints of the point the enemy is created at

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("Name", Name);
    fields.Field("EnemyTemplate", EnemyTemplate);
    fields.Field("enemyType", enemyType);
    fields.Field("currentState", currentState);
    fields.Field("patrolPoints", patrolPoints);
    fields.Field("spawnIndex", spawnIndex);
  }
};

// One civilian of the scene (the same for every level).
struct HumanInfo {
  std::string Name;
  bool isSpawn = false;
  std::string humanTemplate;  // template carrying the civilian state machine
  HState currentState = HState::IDLE;
  std::vector<Placement> patrolPoints;
  int spawnIndex = 0;

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("Name", Name);
    fields.Field("isSpawn", isSpawn);
    fields.Field("humanTemplate", humanTemplate);
    fields.Field("currentState", currentState);
    fields.Field("patrolPoints", patrolPoints);
    fields.Field("spawnIndex", spawnIndex);
  }
};

struct PickableInfo {
  std::string Name;  // also the created object's name: the monster finds its hold point by it
  std::string pickableTemplate;
  Placement spawnPoint;

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("Name", Name);
    fields.Field("pickableTemplate", pickableTemplate);
    fields.Field("spawnPoint", spawnPoint);
  }
};

struct ChaseableVehicleInfo {
  std::string Name;
  engine::ObjectRef chaseable;  // a vehicle placed in the scene, inactive until its level

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("Name", Name);
    fields.Field("chaseable", chaseable);
  }
};

struct IntroCameraViewInfo {
  std::string Name;
  Placement CamPosition;     // where the intro camera stands and how it is turned
  float SwitchDelay = 0.0f;  // seconds the view is held

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("Name", Name);
    fields.Field("CamPosition", CamPosition);
    fields.Field("SwitchDelay", SwitchDelay);
  }
};

struct IntroCameraViewSetting {
  engine::ObjectRef Camera;                  // the intro camera object
  std::vector<IntroCameraViewInfo> CamInfo;  // the views, in order

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("Camera", Camera);
    fields.Field("CamInfo", CamInfo);
  }
};

struct MessageInfo {
  std::string Name;
  std::string Title;
  std::string Description;

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("Name", Name);
    fields.Field("Title", Title);
    fields.Field("Description", Description);
  }
};

// One level.
struct LevelManager {
  std::string Name;
  Placement playerSP;  // the player rig's start point
  bool IsUseIntroCam = false;
  IntroCameraViewSetting introCamSettings;
  bool isSpawnPickable = false;
  std::vector<PickableInfo> pickables;
  bool isSpawnChaseable = false;
  std::vector<ChaseableVehicleInfo> chaseableInfo;
  std::vector<EnemyInfo> enemies;
  int totalEnemies = 0;    // the first totalEnemies entries of enemies are created
  float levelTime = 0.0f;  // seconds
  int totalKill = 0;       // kills that complete the level
  int totalPickable = 0;   // read by no component

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("Name", Name);
    fields.Field("playerSP", playerSP);
    fields.Field("IsUseIntroCam", IsUseIntroCam);
    fields.Field("introCamSettings", introCamSettings);
    fields.Field("isSpawnPickable", isSpawnPickable);
    fields.Field("pickables", pickables);
    fields.Field("isSpawnChaseable", isSpawnChaseable);
    fields.Field("chaseableInfo", chaseableInfo);
    fields.Field("enemies", enemies);
    fields.Field("totalEnemies", totalEnemies);
    fields.Field("levelTime", levelTime);
    fields.Field("totalKill", totalKill);
    fields.Field("totalPickable", totalPickable);
  }
};

}  // namespace game
