// A headless scene for the enemy tests: physics, a flat navigation mesh, the enemy animation
// controllers and templates from data/, a player stand-in and a HUD stand-in that records the
// damage it is told of.
#pragma once

#include <gtest/gtest.h>
#include "game/core/game_layers.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animation_types.h"
#include "engine/animation/animator.h"
#include "engine/core/object_template.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/body.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "game/core/damage_hud.h"
#include "game/core/ui_manager.h"
#include "game/npc/enemy_fsm.h"
#include "game/npc/register.h"
#include "game/template_data.h"
#include "support/world_fixture.h"

namespace test {

// Records every OnPlayerDamage call, as the HUD would receive it.
class RecordingHud : public engine::Component, public game::DamageHud {
 public:
  struct Hit {
    float damage;
    engine::Object* player;
  };
  void OnPlayerDamage(float _damage, engine::Object& player) override {
    hits.push_back({_damage, &player});
  }
  std::vector<Hit> hits;
};

// Names parameterized cases after their row's `name`, so a failure names its row.
template <class Row>
std::string RowName(const testing::TestParamInfo<Row>& row) {
  return row.param.name;
}

using gametest::ReadJson;

using gametest::WithoutDrawing;

inline std::shared_ptr<engine::NavMesh> FlatMesh() {
  static const std::shared_ptr<engine::NavMesh> mesh = [] {
    engine::NavMeshInput input;
    input.AddGroundBox({0, -0.5f, 0}, {40, 0.5f, 40});
    return engine::NavMeshBuilder::Bake(input);
  }();
  return mesh;
}

class NpcScene : public WorldTest {
 protected:
  NpcScene() {
    engine::Log::SetQuiet(true);
    engine::Log::ClearCapture();
    engine::RegisterPhysicsTypes(world.Types());
    engine::RegisterNavigationTypes(world.Types());
    engine::RegisterAnimationTypes(world.Types());
    game::RegisterNpcTypes(world.Types());
    for (const char* file : {"data/animation/enemy_ape.json", "data/animation/enemy_monster.json",
                             "data/animation/enemy_robot.json"}) {
      const auto errors = animation.Library().Load(ReadJson(file), file);
      EXPECT_TRUE(errors.empty()) << errors.front();
    }
    game::GameLayers::Name(world.Layers());
    for (const char* file : {"data/enemies/enemies.json", "data/enemies/enemy_effects.json"}) {
      const nlohmann::json data = ReadJson(file);
      for (std::size_t i = 0; i < data["templates"].size(); ++i) {
        std::vector<std::string> errors;
        auto parsed = engine::ParseObjectTemplate(WithoutDrawing(data["templates"][i]), file,
                                                  "/templates/" + std::to_string(i), world.Types(),
                                                  world.Layers(), errors);
        EXPECT_TRUE(parsed.has_value()) << (errors.empty() ? "" : errors.front());
        if (parsed) world.Templates().Add(std::move(*parsed));
      }
    }
    navigation.SetNavMesh(FlatMesh());
    game::UiManager::IsPlayerAlive = true;
  }
  ~NpcScene() override {
    game::UiManager::IsPlayerAlive = false;
    game::UiManager::IsStart = false;
    engine::Log::SetQuiet(false);
  }

  // An enemy from its data template, set up as the level controller does.
  game::EnemyFSM& Spawn(const std::string& templateName, game::EnemyType type, game::State state,
                        std::vector<game::Placement> wayPoints, const engine::Vec3& at) {
    const engine::ObjectTemplate* t = world.Templates().Find(templateName);
    EXPECT_NE(t, nullptr) << templateName;
    engine::Object& object = world.Instantiate(*t, at, engine::kIdentity);
    auto* fsm = object.GetComponent<game::EnemyFSM>();
    fsm->OnSetupEnenmyType(type);
    fsm->OnSetupState(state);
    fsm->OnWayPointsSetup(wayPoints);
    return *fsm;
  }

  // The player stand-in: a capsule tagged "Player" that tests move by hand. Its body is dynamic
  // (enemy bodies are kinematic, and two kinematic bodies never collide) but frozen in place.
  engine::Object& Player(const engine::Vec3& at) {
    engine::Object& player = world.CreateObject("Player");
    player.SetTag("Player");
    player.GetTransform().SetPosition(at);
    auto& body = player.AddComponent<engine::Body>();
    body.SetUseGravity(false);
    body.SetConstraints(engine::BodyConstraints::FreezeAll);
    auto& capsule = player.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    return player;
  }

  RecordingHud& Hud() {
    if (hud_ == nullptr) hud_ = &world.CreateObject("HUD").AddComponent<RecordingHud>();
    return *hud_;
  }

  void RunSeconds(double seconds) { Steps(static_cast<int>(seconds / 0.02 + 0.5)); }

  engine::PhysicsWorld& physics = world.AddSystem<engine::PhysicsWorld>(world);
  engine::AnimationSystem& animation = world.AddSystem<engine::AnimationSystem>();
  engine::NavigationSystem& navigation = world.AddSystem<engine::NavigationSystem>();

 private:
  RecordingHud* hud_ = nullptr;
};

}  // namespace test
