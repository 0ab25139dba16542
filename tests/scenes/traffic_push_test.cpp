// Traffic cars in a real level are moved by their navigation agents alone: a hero, the monster or
// an enemy pressing into a car stopped for them does not shove it, and the car drives on along its
// route once they have gone.

#include <string>

#include "engine/input/input_system.h"
#include "engine/navigation/nav_agent.h"
#include "engine/ui/ui_system.h"
#include "game/core/player_type.h"
#include "game/heroes/player_manager.h"
#include "game/npc/car_fsm.h"
#include "game/npc/enemy_fsm.h"
#include "packages/character/third_person_camera.h"
#include "scene_world.h"

namespace {

enum class Pusher { Hero, Monster, Enemy };

struct PushRow {
  const char* name;
  Pusher pusher;
};

class TrafficPush : public scenetest::SceneWorld, public ::testing::WithParamInterface<PushRow> {
 protected:
  engine::Transform& Hero() {
    auto* roster = world.FindComponent<game::PlayerManager>();
    EXPECT_NE(roster, nullptr);
    return *roster->GetCurrentPlayer();
  }
  // Sets the stick so the hero walks along `direction` (flat), as seen through the follow camera.
  void Walk(const engine::Vec3& direction) {
    engine::Vec3 forward = engine::kForward;
    if (const auto* camera = world.FindComponent<packages::ThirdPersonCamera>()) {
      forward = camera->GetTransform().Forward();
      forward.y = 0.0f;
      forward = engine::Normalized(forward);
    }
    const engine::Vec3 right(forward.z, 0.0f, -forward.x);
    world.GetSystem<engine::InputSystem>()
        ->Control("PlayerControl")
        .SetAxes(glm::dot(direction, right), glm::dot(direction, forward));
  }
};

TEST_P(TrafficPush, AStoppedCarIsNotShovedAndDrivesOnOnceThePusherHasGone) {
  const PushRow& row = GetParam();
  Load(1, 1);
  auto* ui = world.GetSystem<engine::UiSystem>();
  Seconds(11.0);
  ASSERT_TRUE(ui->ClickByName("OnUnderstandClick"));
  if (row.pusher == Pusher::Monster) {
    ASSERT_TRUE(ui->ClickByName("SwitchPlayer:3"));
    Seconds(2.0);
    ASSERT_EQ(game::PlayerManager::currentPlayerType, game::PlayerType::Monster);
  }
  // A car of the inner ring on a straight stretch, stopped where it is.
  game::CarFSM* car = nullptr;
  for (game::CarFSM* candidate : world.FindComponents<game::CarFSM>()) {
    if (candidate->GetObject().Name().find("InnerRing") != std::string::npos) car = candidate;
  }
  ASSERT_NE(car, nullptr);
  car->carSettings.currentState = game::CarState::STOP;
  Seconds(2.0);
  engine::Transform& carAt = car->GetTransform();
  const engine::Vec3 stoppedAt = carAt.Position();
  const engine::Vec3 ahead = carAt.Forward();

  // The pusher starts 4 m in front of the car and presses into it for 4 seconds.
  const engine::Vec3 front = stoppedAt + ahead * 4.5f;
  game::EnemyFSM* enemy = nullptr;
  if (row.pusher == Pusher::Enemy) {
    enemy = world.FindComponents<game::EnemyFSM>().front();
    auto* agent = enemy->GetComponent<engine::NavAgent>();
    ASSERT_TRUE(agent->Warp(front));
    enemy->SetEnabled(false);  // its own machine would walk it elsewhere
    const engine::Vec3 behind = stoppedAt - ahead * 6.0f;
    for (int i = 0; i < 240; ++i) {
      agent->SetDestination(behind);  // straight through the car
      Frames(1);
    }
  } else {
    Hero().SetPosition(front);
    for (int i = 0; i < 240; ++i) {
      Walk(-ahead);
      Frames(1);
    }
    Walk(engine::Vec3(0.0f));
  }
  EXPECT_LT(engine::Distance(carAt.Position(), stoppedAt), 0.5f) << "the car was shoved";
  EXPECT_TRUE(car->carSettings.IsDrivable);

  // The pusher goes; the car drives on along its route.
  const engine::Vec3 away = stoppedAt + engine::Vec3(ahead.z, 0.0f, -ahead.x) * 12.0f;
  if (enemy != nullptr) {
    enemy->GetComponent<engine::NavAgent>()->Warp(away);
    enemy->GetComponent<engine::NavAgent>()->ResetPath();
  } else {
    Hero().SetPosition(away);
  }
  Seconds(9.0);
  EXPECT_EQ(car->carSettings.currentState, game::CarState::PATROL);
  EXPECT_GT(engine::Distance(carAt.Position(), stoppedAt), 5.0f) << "the car drove on";
}

INSTANTIATE_TEST_SUITE_P(Pushers, TrafficPush,
                         ::testing::Values(PushRow{"Hero", Pusher::Hero},
                                           PushRow{"Monster", Pusher::Monster},
                                           PushRow{"Enemy", Pusher::Enemy}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
