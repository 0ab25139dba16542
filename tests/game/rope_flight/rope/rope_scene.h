// The rope tests' scene: physics and animation, flat ground, the gameplay camera with the rope
// caster and its line, and the rope hero built from its block of data/rig/rig.json (its limbs, its
// controller data/animation/rope_hero.json, the character controller) as the active form of a
// living player. Boxes are added per test.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animation_types.h"
#include "engine/animation/animator.h"
#include "engine/core/object_template.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "game/core/game_layers.h"
#include "game/core/player_type.h"
#include "game/game_world.h"
#include "game/heroes/player_manager.h"
#include "game/heroes/register.h"
#include "game/rope_flight/register.h"
#include "game/rope_flight/rope_generator.h"
#include "game/rope_flight/rope_hero_manager.h"
#include "game/rope_flight/rope_hero_state_manager.h"
#include "game/template_data.h"
#include "packages/character/register.h"

namespace ropetest {

using gametest::ReadJson;

// The rig's "RopeHero" node without its drawing (the game's tests link no renderer), under a
// stand-in rig root so the node's paths ("RopeHero/LeftHand") resolve as in the real rig.
inline nlohmann::json RopeHeroRig() {
  return {{"name", "Rig"},
          {"children",
           nlohmann::json::array({gametest::WithoutDrawing(gametest::RigChild("RopeHero"))})}};
}

class RopeScene : public gametest::GameWorld {
 protected:
  RopeScene() {
    engine::Log::SetQuiet(true);
    physics = &world.AddSystem<engine::PhysicsWorld>(world);
    auto& animation = world.AddSystem<engine::AnimationSystem>();
    const auto animationErrors =
        animation.Library().Load(ReadJson("data/animation/rope_hero.json"), "rope_hero.json");
    EXPECT_TRUE(animationErrors.empty()) << animationErrors.front();
    engine::RegisterPhysicsTypes(world.Types());
    engine::RegisterAnimationTypes(world.Types());
    packages::RegisterCharacterTypes(world.Types());
    game::RegisterHeroTypes(world.Types());
    game::RegisterRopeFlightTypes(world.Types());
    game::GameLayers::Name(world.Layers());
    AddTemplate("Marker");  // the anchor marker: counted by name

    game::PlayerManager::currentPlayerType = game::PlayerType::RopeHero;
    game::UiManager::IsPlayerAlive = true;
    game::RopeHeroManager::targetPos = engine::Vec3(0.0f);
    game::RopeHeroManager::targetTransform.Reset();
    game::RopeHeroStateManager::currentRopeState = game::RopeState::Normal;

    AddBox("Ground", "Floor", {0, -0.5f, 0}, {400, 1, 400});

    // The camera as the gameplay scene builds it; it looks along +Z from just behind the hero.
    camera = &world.CreateObject("Main Camera");
    camera->GetTransform().SetPosition({0, 2, -2});
    camera->AddComponent<engine::Camera>();
    engine::Object& lineObject = world.CreateObject("RopeLine");
    line = &lineObject.AddComponent<engine::LineRenderer>();
    generator = &camera->AddComponent<game::RopeGenerator>();
    generator->ropeHeroManager.path = "/RopeHero";
    generator->lineStartPoint.path = "/RopeHero/RopeOrigin";
    generator->linePath.object = &lineObject;
    generator->hitPointObj = "Marker";

    std::vector<std::string> errors;
    auto parsed = engine::ParseObjectTemplate(RopeHeroRig(), "rig.json", "/rope", world.Types(),
                                              world.Layers(), errors);
    EXPECT_TRUE(parsed.has_value()) << (errors.empty() ? "" : errors.front());
    if (parsed) world.Templates().Add(std::move(*parsed));
    engine::Object& rig = world.Instantiate(*world.Templates().Find("Rig"));
    heroObject = rig.Find("RopeHero");
    heroObject->SetActive(true);
    hero = heroObject->GetComponent<game::RopeHeroManager>();
    body = heroObject->GetComponent<engine::Body>();
    animator = heroObject->GetComponent<engine::Animator>();
    Step();
  }
  ~RopeScene() override {
    game::UiManager::IsPlayerAlive = false;
    game::PlayerManager::currentPlayerType = game::PlayerType::Normal;
    engine::Log::SetQuiet(false);
  }

  engine::Object& AddBox(const std::string& name, const std::string& tag,
                         const engine::Vec3& center, const engine::Vec3& size,
                         const engine::Vec3& euler = engine::Vec3(0.0f)) {
    engine::Object& box = world.CreateObject(name);
    box.SetTag(tag);
    box.GetTransform().SetPositionAndRotation(center, engine::FromEuler(euler));
    box.AddComponent<engine::BoxCollider>().SetSize(size);
    physics->SyncTransforms();
    return box;
  }

  // Where the caster's aim first meets something, or nullopt.
  std::optional<engine::RaycastHit> Aim() {
    const engine::Ray ray = camera->GetComponent<engine::Camera>()->ViewportPointToRay(
        {game::RopeGenerator::kAimViewportX, game::RopeGenerator::kAimViewportY, 0.0f});
    return physics->Raycast(ray.origin, ray.direction, 1000.0f);
  }

  int Markers() const {
    int count = 0;
    for (const engine::Object* o : world.RootObjects())
      count += o->Name() == "Marker";
    return count;
  }
  bool Live(const char* limb) const {
    return heroObject->Find(limb)->GetComponent<engine::BoxCollider>()->Enabled();
  }
  engine::Vec3 HeroPosition() const { return heroObject->GetTransform().Position(); }
  // Puts the hero in the air at `at` with no gravity and no velocity, as a rope flight holds it.
  void Hold(const engine::Vec3& at) {
    body->SetUseGravity(false);
    body->SetVelocity(engine::Vec3(0.0f));
    heroObject->GetTransform().SetPosition(at);
  }

  engine::PhysicsWorld* physics = nullptr;
  engine::Object* camera = nullptr;
  engine::LineRenderer* line = nullptr;
  game::RopeGenerator* generator = nullptr;
  engine::Object* heroObject = nullptr;
  game::RopeHeroManager* hero = nullptr;
  engine::Body* body = nullptr;
  engine::Animator* animator = nullptr;
};

}  // namespace ropetest
