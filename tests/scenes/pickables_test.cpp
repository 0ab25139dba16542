// The monster carries what it picks up at the hold point listed under the object's name, so every
// pickable thing of the gameplay scene (the city's street props and cars, the traffic, a level's
// own pickables) must be listed: an unlisted one would lose its body and hang where it stood.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "game/core/tag_manager.h"
#include "game/heroes/monster_attack_manager.h"
#include "scenes/build_list.h"
#include "scenes/systems.h"

namespace {

TEST(Pickables, EveryPickableOfALevelHasAHoldPoint) {
  engine::Log::SetQuiet(true);
  const auto dir = std::filesystem::temp_directory_path() /
                   ("formshift-pickables-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  engine::SettingsStore store;
  store.Open(dir);
  store.SetInt("MISSION", 1);
  store.SetInt("M1_LEVEL", 3);  // a level that creates pickables of its own
  engine::World world;
  world.SetSettings(&store);
  scenes::InstallSystems(world, {.headless = true});
  ASSERT_TRUE(scenes::RegisterContent(world).empty());
  world.Scenes().SetBuildList(scenes::BuildList());
  ASSERT_TRUE(world.Scenes().LoadScene(scenes::kGameplayScene));
  for (int i = 0; i < 120; ++i)
    world.Frame(1.0 / 60.0);

  const auto* monster = world.FindComponent<game::MonsterAttackManager>(true);
  ASSERT_NE(monster, nullptr);
  const auto listed = [&](const std::string& name) {
    return std::any_of(monster->pickupInfo.begin(), monster->pickupInfo.end(),
                       [&](const game::PickUpInfo& info) { return info.Name == name; });
  };
  int pickables = 0;
  for (const char* tag :
       {game::TagManager::Car, game::TagManager::Bin, game::TagManager::RoadBlockA,
        game::TagManager::RoadBlockB, game::TagManager::ConcreteBlock}) {
    for (const engine::Object* object : world.FindAllWithTag(tag)) {
      ++pickables;
      EXPECT_TRUE(listed(object->Name())) << tag << " \"" << object->Name() << "\"";
    }
  }
  EXPECT_GT(pickables, 20);
  engine::Log::SetQuiet(false);
  std::filesystem::remove_all(dir);
}

}  // namespace
