// A headless scene for the robot tests: physics, animation, input and UI, the player rig and the
// effect templates from data/, one ground box and, on request, an enemy and a HUD whose fly button
// is pressed by name as a script presses it. The rig starts with the robot form (the roster's
// testing start) unless a test asks for the human first.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animation_types.h"
#include "engine/animation/animator.h"
#include "engine/input/input_system.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_layers.h"
#include "game/game_world.h"
#include "game/heroes/player_manager.h"
#include "game/heroes/register.h"
#include "game/npc/enemy_fsm.h"
#include "game/rope_flight/flying_manager.h"
#include "game/rope_flight/register.h"
#include "game/rope_flight/robot_manager.h"
#include "game/ui/gameplay_hud.h"
#include "game/ui/hud_button_binder.h"
#include "packages/character/register.h"

namespace robottest {

using gametest::ResolvedRef;

class RobotScene : public gametest::GameWorld {
 protected:
  RobotScene() {
    world.AddSystem<engine::PhysicsWorld>(world);
    auto& animation = world.AddSystem<engine::AnimationSystem>();
    input = &world.AddSystem<engine::InputSystem>();
    ui = &world.AddSystem<engine::UiSystem>();
    for (const char* file : {"/data/animation/human.json", "/data/animation/robot_hero.json"}) {
      for (const std::string& e :
           animation.Library().LoadFile(FORMSHIFT_SOURCE_DIR + std::string(file)))
        ADD_FAILURE() << e;
    }
    engine::ComponentTypes& types = world.Types();
    engine::RegisterPhysicsTypes(types);
    engine::RegisterAnimationTypes(types);
    engine::RegisterRenderTypes(types);
    packages::RegisterCharacterTypes(types);
    game::RegisterHeroTypes(types);
    game::RegisterRopeFlightTypes(types);
    game::GameLayers::Name(world.Layers());
    for (const char* file : {"/data/rig/rig.json", "/data/enemies/enemy_effects.json",
                             "/data/templates/robot_effects.json"}) {
      for (const std::string& e : world.Templates().LoadFile(
               FORMSHIFT_SOURCE_DIR + std::string(file), world.Types(), world.Layers()))
        ADD_FAILURE() << e;
    }
    game::UiManager::IsPlayerAlive = true;
    game::PlayerManager::currentPlayerType = game::PlayerType::Normal;
  }
  ~RobotScene() override { game::PlayerManager::currentPlayerType = game::PlayerType::Normal; }

  // A static box whose top is at `top`, centred on (x, z), carrying `tag`.
  engine::Object& Ground(const std::string& tag, float top = 0.0f, float x = 0.0f, float z = 0.0f,
                         float width = 80.0f) {
    engine::Object& ground = world.CreateObject("Ground" + std::to_string(world.ObjectCount()));
    ground.SetTag(tag);
    ground.GetTransform().SetPosition({x, top - 0.5f, z});
    ground.AddComponent<engine::BoxCollider>().SetSize({width, 1.0f, width});
    return ground;
  }

  // Builds and activates the rig on the ground, starting with the robot or the human.
  void StartRig(bool withRobot = true) {
    const engine::ObjectTemplate* t = world.Templates().Find("PlayerRig");
    ASSERT_NE(t, nullptr);
    rig = &world.Instantiate(*t);
    roster = rig->GetComponent<game::PlayerManager>();
    roster->isTesting = withRobot;
    roster->playerNo = 3;  // one-based: the robot
    rig->SetActive(true);
    robotObject = rig->Find("FlyingHero");
    ASSERT_NE(robotObject, nullptr);
    robot = robotObject->GetComponent<game::RobotManager>();
    flight = robotObject->GetComponent<game::FlyingManager>();
    ASSERT_NE(robot, nullptr);
    ASSERT_NE(flight, nullptr);
    Steps(10);  // settle on the ground
  }

  // A HUD with only its form references, as the gameplay scene's would route the buttons, and
  // the robot's one fly button "On_Flying_Down" bound by the HUD's binder.
  game::ui::GameplayHud& Hud() {
    if (hud != nullptr) return *hud;
    engine::Object& object = world.CreateObject("Hud");
    object.SetActive(false);
    object.AddComponent<engine::Canvas>();
    hud = &object.AddComponent<game::ui::GameplayHud>();
    hud->uiManagerproperties.humanManager = ResolvedRef(*rig->Find("NormalHero"));
    hud->uiManagerproperties.robotManager = ResolvedRef(*robotObject);
    object.AddComponent<game::ui::HudButtonBinder>();
    engine::Object& fly = world.CreateObject(kFlyButton, &object);
    fly.AddComponent<engine::UiRect>().size = {110.0f, 110.0f};
    fly.AddComponent<engine::UiImage>();
    fly.AddComponent<engine::UiButton>();
    object.SetActive(true);
    return *hud;
  }
  // The fly button, pressed and let go as a finger (or a script) would; the HUD must exist.
  void PressFly() { ASSERT_TRUE(ui->PressByName(kFlyButton)); }
  void ReleaseFly() { ASSERT_TRUE(ui->ReleaseByName(kFlyButton)); }
  static constexpr const char* kFlyButton = "On_Flying_Down";

  // A standing enemy with plenty of health whose box spans the robot's reach in front of it.
  game::EnemyFSM& Enemy(const engine::Vec3& position) {
    engine::Object& enemy = world.CreateObject("Enemy");
    enemy.SetTag("Enemy");
    enemy.GetTransform().SetPosition(position);
    enemy.AddComponent<engine::Body>().SetKinematic(true);
    enemy.AddComponent<engine::BoxCollider>().SetSize({1.2f, 1.8f, 0.4f});
    auto& fsm = enemy.AddComponent<game::EnemyFSM>();
    fsm.SetEnabled(false);  // its state machine is not under test
    fsm.fsmSettings.totalHealth = 1000.0f;
    return fsm;
  }

  engine::Vec3 RobotPosition() const { return robotObject->GetTransform().Position(); }
  float Height() const { return RobotPosition().y; }
  engine::Animator& RobotAnimator() const { return *robotObject->GetComponent<engine::Animator>(); }
  void Stick(float forward) { input->Control("PlayerControl").SetAxes(0.0f, forward); }
  // Objects made from the flight's effect template that still exist.
  int LiveEffects() const {
    int count = 0;
    for (engine::Object* o : world.RootObjects()) {
      if (o->Name() == flight->startingEffect && !o->IsDestroying()) ++count;
    }
    return count;
  }

  engine::InputSystem* input = nullptr;
  engine::UiSystem* ui = nullptr;
  engine::Object* rig = nullptr;
  game::PlayerManager* roster = nullptr;
  engine::Object* robotObject = nullptr;
  game::RobotManager* robot = nullptr;
  game::FlyingManager* flight = nullptr;
  game::ui::GameplayHud* hud = nullptr;
};

}  // namespace robottest
