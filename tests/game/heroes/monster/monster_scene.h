// The monster tests' scene: physics, animation with the monster's controller, a silent audio
// system that records what it starts, the monster form built from the rig's own "MonsterHero"
// data (drawing left out) beside a follower carrying the camera shake, a follow camera, flat
// ground, and the HUD with its pick and throw buttons. Each test starts from the process-wide
// flags at their start-of-program values, with the player alive.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animation_types.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/core/object_template.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "game/core/game_layers.h"
#include "game/game_world.h"
#include "game/heroes/camera_shake_manager.h"
#include "game/heroes/hero_controller.h"
#include "game/heroes/monster_attack_manager.h"
#include "game/heroes/monster_manager.h"
#include "game/heroes/player_manager.h"
#include "game/heroes/register.h"
#include "game/npc/npc_test_scene.h"
#include "game/npc/register.h"
#include "game/template_data.h"
#include "game/ui/audio_manager.h"
#include "game/ui/gameplay_hud.h"
#include "packages/character/third_person_camera.h"

namespace monstertest {

using engine::Object;
using engine::Vec3;

using gametest::ReadJson;

using gametest::ResolvedRef;
using gametest::RigChild;
using gametest::WithoutDrawing;

// Members are plain pointers into objects the world owns, so a test that destroys the rig or the
// HUD must not use them afterwards. The constructor's order matters: systems and types first, then
// sounds and templates, then the rig built from those templates, and the HUD last because it
// refers to the monster.
class MonsterScene : public gametest::GameWorld {
 protected:
  // The monster's sounds, and the music the HUD starts and stops.
  static constexpr const char* kSounds[] = {
      "FloorHit",  "SuperJump",  "PickItem",      "ThrowItem",   "CarCrash", "Punch",
      "Kick",      "JumpAttack", "PunchAttack",   "EnemyHit",    "EnemyDie", "PlayerHurt",
      "PlayerDie", "Ambience",   "LevelComplete", "LevelFailed", "MainMenu", "GamePlay"};

  // The audio system is added in the initializer list because the member is a reference and has to
  // be bound there. Checks in the body use EXPECT, since GoogleTest's ASSERT macros return from
  // the function and cannot be used in a constructor.
  MonsterScene() : audio(world.AddSystem<engine::AudioSystem>(false)) {
    engine::Log::SetQuiet(true);
    // Written before the rig is created, so that its components meet these values when they start.
    game::MonsterAttackManager::IsPick = false;
    game::PlayerManager::currentPlayerType = game::PlayerType::Monster;
    physics = &world.AddSystem<engine::PhysicsWorld>(world);
    // Gives navigation agents, such as the one on the parked car, a mesh to stand on.
    world.AddSystem<engine::NavigationSystem>().SetNavMesh(test::FlatMesh());
    auto& animation = world.AddSystem<engine::AnimationSystem>();
    // The message is only evaluated when the check fails, so the first error is never read from an
    // empty list.
    const auto errors =
        animation.Library().Load(ReadJson("data/animation/monster_hero.json"), "monster_hero");
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Types and layer names have to be registered before AddTemplates, because the parser is
    // handed both registries to read the component types and layers from.
    engine::RegisterPhysicsTypes(world.Types());
    engine::RegisterAnimationTypes(world.Types());
    game::RegisterHeroTypes(world.Types());
    game::RegisterNpcTypes(world.Types());
    game::GameLayers::Name(world.Layers());
    AddSounds();
    AddTemplates();

    Object& ground = world.CreateObject("Ground");
    ground.SetTag("Floor");
    ground.SetLayer(game::GameLayers::City);
    // The box is 1 unit thick and centred at -0.5, which puts its upper face at height 0.
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().SetSize({80.0f, 1.0f, 80.0f});

    Object& camera = world.CreateObject("Main Camera");
    followCamera = &camera.AddComponent<packages::ThirdPersonCamera>();

    // Relies on AddTemplates having added this template, as the result of the lookup is
    // dereferenced at once.
    rig = &world.Instantiate(*world.Templates().Find("TestRig"));
    monsterObject = rig->Find("MonsterHero");
    monster = monsterObject->GetComponent<game::MonsterManager>();
    shake = rig->Find("PlayerFollower")->GetComponent<game::CameraShakeManager>();
    zone = monsterObject->Find("PickZone")->GetComponent<game::MonsterAttackManager>();
    // Turned on explicitly, so the tests do not depend on whether the rig's data lists this form
    // as active.
    monsterObject->SetActive(true);

    Object& hudObject = world.CreateObject("Hud");
    // Kept inactive while its references are filled in, so that it does not start with empty ones.
    hudObject.SetActive(false);
    hud = &hudObject.AddComponent<game::ui::GameplayHud>();
    pickButton = &world.CreateObject("OnPickItem", &hudObject);
    throwButton = &world.CreateObject("OnThrowItem", &hudObject);
    pickButton->SetActive(false);
    throwButton->SetActive(false);
    hud->uiManagerproperties.pickUi = ResolvedRef(*pickButton);
    hud->uiManagerproperties.throwUi = ResolvedRef(*throwButton);
    hud->uiManagerproperties.monsterManager = ResolvedRef(*monsterObject);
    hudObject.SetActive(true);
    Step();  // everything starts; the HUD marks the player alive
    // Drops whatever was started while the scene came up, so that Started counts from zero in the
    // test.
    audio.ClearStartedClips();
  }
  // Puts the type back to Normal and the log back to speaking, because these values outlive the
  // fixture and would reach the next test in the same process.
  ~MonsterScene() override {
    game::MonsterAttackManager::IsPick = false;
    game::PlayerManager::currentPlayerType = game::PlayerType::Normal;
    engine::Log::SetQuiet(false);
  }

  // Counts starts since the list was last cleared, not sounds still playing, so a clip started
  // twice gives 2 even after both have ended.
  int Started(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(audio.StartedClips().begin(), audio.StartedClips().end(),
                      [&](const engine::StartedClip& c) { return c.name == clip; }));
  }
  engine::Animator& Anim() { return *monsterObject->GetComponent<engine::Animator>(); }
  game::HeroController& Controller() {
    return *monsterObject->GetComponent<game::HeroController>();
  }
  // Seconds of game time as whole 0.02 s frames.
  void Run(double seconds) { Steps(static_cast<int>(seconds / 0.02 + 0.5)); }
  // A point in the monster's frame (x right, y up, z forward) in the world.
  Vec3 InFront(const Vec3& local) const {
    // Uses the monster's placement at the time of the call; a point computed earlier does not
    // follow it when it moves or turns.
    return monsterObject->GetTransform().TransformPoint(local);
  }

  // A box with a dynamic body (no gravity unless asked), tagged and named.
  Object& Prop(const std::string& name, const std::string& tag, const Vec3& at,
               const Vec3& size = Vec3(0.8f, 1.1f, 0.8f), bool gravity = false) {
    // With the default size, a prop placed at height 0.6 has its underside at 0.6 - 0.55 = 0.05,
    // clear of the ground, and without gravity it stays there until something moves it.
    Object& object = world.CreateObject(name);
    object.SetTag(tag);
    object.SetLayer(game::GameLayers::Props);
    object.GetTransform().SetPosition(at);
    object.AddComponent<engine::Body>().SetUseGravity(gravity);
    object.AddComponent<engine::BoxCollider>().SetSize(size);
    return object;
  }

  // A reference, unlike the pointers below, because the system exists before any other member is
  // set.
  engine::AudioSystem& audio;
  engine::PhysicsWorld* physics = nullptr;
  packages::ThirdPersonCamera* followCamera = nullptr;
  Object* rig = nullptr;
  Object* monsterObject = nullptr;
  game::MonsterManager* monster = nullptr;
  game::CameraShakeManager* shake = nullptr;
  game::MonsterAttackManager* zone = nullptr;
  game::ui::GameplayHud* hud = nullptr;
  Object* pickButton = nullptr;
  Object* throwButton = nullptr;

 private:
  // Clip and sound share one name, so a test can ask Started for the name the game code plays.
  // Each clip is a short generated tone, which avoids loading sound files.
  void AddSounds() {
    nlohmann::json clips = nlohmann::json::array();
    for (const char* name : kSounds) {
      clips.push_back({{"name", name},
                       {"layers", {{{"wave", "sine"}, {"freq_hz", 440}, {"duration_s", 0.1}}}}});
    }
    EXPECT_TRUE(audio.Clips().Load({{"clips", clips}}, "test").empty());
    Object& sounds = world.CreateObject("Audio");
    // Inactive until the list is complete, so the manager does not start with only part of its
    // sounds.
    sounds.SetActive(false);
    auto& manager = sounds.AddComponent<game::AudioManager>();
    for (const char* name : kSounds) {
      game::SoundInfo info;
      info.Name = name;
      info.clip = name;
      manager.sounds.push_back(info);
    }
    sounds.SetActive(true);
  }

  // The rig's monster with a follower beside it, as the player rig holds them, and the monster's
  // effect templates.
  void AddTemplates() {
    // The shake component begins disabled, so it does nothing until something enables it.
    nlohmann::json follower = {
        {"name", "PlayerFollower"},
        {"components", {{{"type", "CameraShakeManager"}, {"enabled", false}}}}};
    // Takes just the monster out of the full rig, so no other form takes part in these tests.
    nlohmann::json testRig = {{"name", "TestRig"},
                              {"children", {WithoutDrawing(RigChild("MonsterHero")), follower}}};
    Parse(testRig, "data/rig/rig.json");
    const nlohmann::json rigFile = ReadJson("data/rig/rig.json");
    // Of the rig file's templates only this effect is added; the rest are passed over.
    for (const auto& t : rigFile["templates"]) {
      if (t["name"] == "HeroPunchEffect") Parse(WithoutDrawing(t), "data/rig/rig.json");
    }
    const nlohmann::json effects = ReadJson("data/templates/monster_effects.json");
    for (const auto& t : effects["templates"])
      Parse(WithoutDrawing(t), "data/templates/monster_effects.json");
  }
  // A failed ASSERT leaves only this function: the template is not added, the test is marked as
  // failed, and the caller carries on with the next one.
  void Parse(const nlohmann::json& node, const std::string& file) {
    std::vector<std::string> errors;
    auto parsed = engine::ParseObjectTemplate(node, file, "/templates", world.Types(),
                                              world.Layers(), errors);
    ASSERT_TRUE(parsed.has_value()) << (errors.empty() ? "" : errors.front());
    world.Templates().Add(std::move(*parsed));
  }
};

}  // namespace monstertest
