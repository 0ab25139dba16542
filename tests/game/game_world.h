// The game tests' scene: a world advanced in fixed 0.02 s frames, a settings store in a fresh
// temporary directory, an empty log capture, and the process-wide status values at their
// start-of-program state (tests run in one process, so each starts from a clean slate).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object_template.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "game/core/rope_manager.h"
#include "game/core/ui_manager.h"
#include "game/mission/game_controller.h"

namespace gametest {

// Names a parameterised test's instances after their table rows' `name`.
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

// A reference already resolved to `object`, its path written as a scene root's ("/Name").
inline engine::ObjectRef ResolvedRef(engine::Object& object) {
  engine::ObjectRef ref;
  ref.path = "/" + object.Name();
  ref.object = &object;
  return ref;
}

inline void ResetSharedStatics() {
  game::UiManager::IsRopeCreating = false;
  game::UiManager::IsFly = false;
  game::UiManager::IsSuperJump = false;
  game::UiManager::IsFastMove = false;
  game::UiManager::IsClimbing = false;
  game::UiManager::IsPick = false;
  game::UiManager::IsPlayerAlive = false;
  game::UiManager::totalEnemies = 0;
  game::UiManager::timeLeft = 0.0f;
  game::UiManager::IsStart = false;
  game::RopeManager::IsRopeCreated = false;
  game::GameController::enemiesKilled = 0;
  game::GameController::totalPicked = 0;
}

class GameWorld : public ::testing::Test {
 protected:
  GameWorld() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = std::filesystem::temp_directory_path() /
           ("formshift-game-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    store.Open(dir_);
    world.SetSettings(&store);
    engine::Log::ClearCapture();
    ResetSharedStatics();
  }
  ~GameWorld() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void Step() { world.Frame(0.02); }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i)
      world.Frame(0.02);
  }
  // Frames until game time has reached `seconds` (from the world's start).
  void RunUntil(double seconds) {
    while (world.GetTime().GameTime() < seconds - 1e-9)
      Step();
  }

  // A template named `name` with one component of a registered type.
  void AddTemplate(const std::string& name, const std::string& componentType = "",
                   const std::string& tag = "Untagged") {
    engine::ObjectTemplate t;
    t.name = name;
    t.tag = tag;
    if (!componentType.empty()) {
      t.components.push_back({componentType, nlohmann::json{{"type", componentType}}, "/test"});
    }
    world.Templates().Add(std::move(t));
  }

  std::vector<std::string> Warnings() const { return engine::Log::CapturedWarnings(); }

  // Declared before the world: components may write to it while the world tears down.
  std::vector<std::string> journal;
  engine::SettingsStore store;
  engine::World world;

 private:
  std::filesystem::path dir_;
};

}  // namespace gametest
