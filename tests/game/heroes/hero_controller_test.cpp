/*
 * Drives a HeroController standing on a flat floor through simulated frames and checks its move
 * speed, ground state and movement input. Each test sets static flags on UiManager or the stick
 * axes, steps the world, then reads the controller's public fields. The flags outlive a test's
 * world, so SetUp puts them in a known state first, and ten frames pass before a test body runs.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "game/core/rope_manager.h"
#include "game/core/ui_manager.h"
#include "game/heroes/hero_controller.h"
#include "support/world_fixture.h"

namespace {

using engine::Object;

class HeroControllerTest : public test::WorldTest {
 protected:
  void SetUp() override {
    game::UiManager::IsFly = false;
    game::UiManager::IsClimbing = false;
    game::RopeManager::IsRopeCreated = false;
    game::UiManager::IsPlayerAlive = true;
    world.AddSystem<engine::PhysicsWorld>(world);
    input = &world.AddSystem<engine::InputSystem>();
    Object& floor = world.CreateObject("Floor");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, level with the capsule's
    // bottom: 0.9 - 1.8 / 2 = 0.
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<engine::BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
    Object& hero = world.CreateObject("Hero");
    auto& body = hero.AddComponent<engine::Body>();
    body.SetConstraints(engine::BodyConstraints::FreezeRotation);
    auto& capsule = hero.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    controller = &hero.AddComponent<game::HeroController>();
    controller->freeSpeed.walkSpeed = 2.0f;
    controller->freeSpeed.runningSpeed = 4.0f;
    controller->freeSpeed.sprintSpeed = 6.0f;
    Steps(10);
  }
  void TearDown() override {
    game::UiManager::IsFly = false;
    game::UiManager::IsClimbing = false;
  }

  engine::InputSystem* input = nullptr;
  game::HeroController* controller = nullptr;
};

TEST_F(HeroControllerTest, FlightMultipliesTheFreeWalkAndRunSpeedsByFive) {
  struct Row {
    const char* name;
    float stick;
    bool sprint, strafe, fly;
    float speed;
  };
  // Flight gives 2 x 5 = 10 at half stick and 4 x 5 = 20 at full stick, while sprint stays at 6.
  // The strafe row's 1.5 depends on a speed the fixture does not set.
  const Row rows[] = {
      {"walk on the ground", 0.5f, false, false, false, 2.0f},
      {"walk in flight", 0.5f, false, false, true, 10.0f},
      {"run in flight", 1.0f, false, false, true, 20.0f},
      {"sprint in flight is not multiplied", 1.0f, true, false, true, 6.0f},
      {"strafe in flight is not multiplied", 0.5f, false, true, true, 1.5f},
  };
  for (const Row& row : rows) {
    game::UiManager::IsFly = row.fly;
    controller->isStrafing = row.strafe;
    controller->Sprint(row.sprint);
    input->Control("PlayerControl").SetAxes(0.0f, row.stick);
    Steps(3);
    EXPECT_NEAR(controller->moveSpeed, row.speed, 1e-4f) << row.name;
  }
}

TEST_F(HeroControllerTest, TheGroundCheckIsSuspendedWhileClimbingAndResumesAtOnce) {
  Object& hero = controller->GetObject();
  game::UiManager::IsClimbing = true;
  controller->GetBody()->SetUseGravity(false);  // the climb places the hero itself
  hero.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
  Steps(20);
  EXPECT_TRUE(controller->isGrounded) << "kept as it was when the climb began";
  EXPECT_NEAR(hero.GetTransform().Position().y, 5.0f, 1e-3f) << "no extra downward push";
  game::UiManager::IsClimbing = false;
  // Gravity was switched off above, so the downward velocity after this single frame comes from
  // the controller's own update.
  Step();
  EXPECT_FALSE(controller->isGrounded) << "the ground check runs again at once";
  EXPECT_LT(controller->GetBody()->Velocity().y, 0.0f);
}

TEST_F(HeroControllerTest, ADeadHeroGetsNoMovementInput) {
  input->Control("PlayerControl").SetAxes(1.0f, 1.0f);
  Step();
  EXPECT_GT(controller->inputMagnitude, 0.9f);
  // The stick stays at (1, 1), so the zero input below is due to this flag alone.
  game::UiManager::IsPlayerAlive = false;
  Step();
  EXPECT_EQ(controller->input, engine::Vec2(0.0f));
  // TearDown leaves this flag alone, so the test puts it back itself.
  game::UiManager::IsPlayerAlive = true;
}

}  // namespace
