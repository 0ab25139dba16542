// The weapons tests' scene: the enemy scene (physics, flat navigation mesh, enemy controllers and
// templates) plus the weapon templates, the guard template, the human controller and a solid
// floor, all from data/ with their drawing components taken out.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "game/heroes/register.h"
#include "game/npc/explosion_manager.h"
#include "game/npc/npc_test_scene.h"

namespace weapons {

inline int CountLogged(const std::string& text) {
  const auto lines = engine::Log::Captured();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const engine::LogLine& l) { return l.text == text; }));
}

// Every live object of that name (template copies are named after their template).
inline std::vector<engine::Object*> Named(const engine::World& world, const std::string& name) {
  std::vector<engine::Object*> found;
  for (engine::Object* root : world.RootObjects()) {
    if (root->Name() == name && !root->IsDestroying()) found.push_back(root);
  }
  return found;
}

// A template node without its drawing components and the component types of `strip`.
inline nlohmann::json Stripped(const nlohmann::json& node, const std::vector<std::string>& strip) {
  nlohmann::json n = test::WithoutDrawing(node);
  if (n.contains("components")) {
    nlohmann::json kept = nlohmann::json::array();
    for (auto& c : n["components"]) {
      if (std::find(strip.begin(), strip.end(), c.value("type", "")) == strip.end())
        kept.push_back(c);
    }
    n["components"] = kept;
  }
  if (n.contains("children")) {
    for (auto& child : n["children"])
      child = Stripped(child, strip);
  }
  return n;
}

// Adds the templates of a data file, drawing left out.
inline void LoadTemplates(engine::World& world, const std::string& file) {
  const nlohmann::json data = test::ReadJson(file);
  for (std::size_t i = 0; i < data["templates"].size(); ++i) {
    std::vector<std::string> errors;
    auto parsed = engine::ParseObjectTemplate(Stripped(data["templates"][i], {}), file,
                                              "/templates/" + std::to_string(i), world.Types(),
                                              world.Layers(), errors);
    ASSERT_TRUE(parsed.has_value()) << (errors.empty() ? "" : errors.front());
    world.Templates().Add(std::move(*parsed));
  }
}

class WeaponsScene : public test::NpcScene {
 protected:
  WeaponsScene() {
    game::RegisterHeroTypes(world.Types());
    const auto errors = animation.Library().Load(test::ReadJson("data/animation/human.json"),
                                                 "data/animation/human.json");
    EXPECT_TRUE(errors.empty()) << errors.front();
    LoadTemplates(world, "data/templates/weapons.json");
    LoadTemplates(world, "data/enemies/guards.json");
  }

  // A static floor whose top is at y = 0, on the city's layer (blasts and bullets leave it be).
  engine::Object& Floor() {
    engine::Object& floor = world.CreateObject("Floor");
    floor.SetTag("Floor");
    floor.SetLayer(game::GameLayers::City);
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().SetSize({80, 1, 80});
    return floor;
  }

  // The blast template, as a grenade or the hammer creates it.
  game::ExplosionManager& Blast(const engine::Vec3& at, float range = -1.0f) {
    const engine::ObjectTemplate* t = world.Templates().Find("Blast");
    EXPECT_NE(t, nullptr);
    engine::Object& blast = world.Instantiate(*t, at, engine::kIdentity);
    auto* explosion = blast.GetComponent<game::ExplosionManager>();
    if (range >= 0.0f) explosion->attackRange = range;
    return *explosion;
  }
};

}  // namespace weapons
