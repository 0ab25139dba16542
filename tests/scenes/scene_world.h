// The game's scenes as the game builds them, headless, with a settings store of their own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "scenes/build_list.h"
#include "scenes/systems.h"

namespace scenetest {

class SceneWorld : public ::testing::Test {
 protected:
  SceneWorld() {
    engine::Log::SetQuiet(true);
    dir_ =
        std::filesystem::temp_directory_path() / ("formshift-scenes-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    store_.Open(dir_);
    world.SetSettings(&store_);
    scenes::InstallSystems(world, {.headless = true});
    problems = scenes::RegisterContent(world);
    world.Scenes().SetBuildList(scenes::BuildList());
  }
  ~SceneWorld() override {
    engine::Log::SetQuiet(false);
    std::filesystem::remove_all(dir_);
  }

  // Stores the level as the menu would and loads the gameplay scene.
  void Load(int mission, int level) {
    ASSERT_TRUE(problems.empty()) << problems.front();
    store_.SetInt("MISSION", mission);
    store_.SetInt(mission == 1 ? "M1_LEVEL" : "M2_LEVEL", level);
    ASSERT_TRUE(world.Scenes().LoadScene(scenes::kGameplayScene));
    Seconds(0.1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.Frame(1.0 / 60.0);
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  std::filesystem::path dir_;
  engine::SettingsStore store_;
  engine::World world;
  std::vector<std::string> problems;
};

}  // namespace scenetest
