// The monster carries what it picks up at the hold point listed under the object's name, so every
// pickable thing of the gameplay scene (the city's street props and cars, the traffic, a level's
// own pickables) must be listed: an unlisted one would lose its body and hang where it stood.

#include <algorithm>
#include <string>

#include "game/core/tag_manager.h"
#include "game/heroes/monster_attack_manager.h"
#include "scene_world.h"

namespace {

using Pickables = scenetest::SceneWorld;

TEST_F(Pickables, EveryPickableOfALevelHasAHoldPoint) {
  Load(1, 3);  // a level that creates pickables of its own
  Seconds(2.0);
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
}

}  // namespace
