// The human's bomb in the real gameplay scene: the pair of grenades reaches an enemy standing
// 3 to 10 m in front of the hero, and the blast hurts it.

#include <string>

#include "engine/core/transform.h"
#include "engine/navigation/nav_agent.h"
#include "engine/ui/ui_system.h"
#include "game/heroes/player_manager.h"
#include "game/npc/enemy_fsm.h"
#include "scene_world.h"

namespace {

class BombReach : public scenetest::SceneWorld, public ::testing::WithParamInterface<float> {};

TEST_P(BombReach, AnEnemyInFrontIsHit) {
  const float distance = GetParam();
  Load(1, 1);
  auto* ui = world.GetSystem<engine::UiSystem>();
  Seconds(11.0);
  ASSERT_TRUE(ui->ClickByName("OnUnderstandClick"));
  Seconds(0.5);
  // The hero on the open plaza, facing an enemy that stands still.
  auto* roster = world.FindComponent<game::PlayerManager>();
  engine::Transform& hero = *roster->GetCurrentPlayer();
  const engine::Vec3 from(-30.0f, 0.0f, -20.0f);
  hero.SetPositionAndRotation(from, engine::LookRotation(engine::kRight));
  game::EnemyFSM* enemy = world.FindComponents<game::EnemyFSM>().front();
  enemy->SetEnabled(false);  // it neither walks nor strikes back
  ASSERT_TRUE(enemy->GetComponent<engine::NavAgent>()->Warp(from + engine::kRight * distance));
  enemy->GetComponent<engine::NavAgent>()->SetEnabled(false);
  Seconds(0.5);
  const float health = enemy->fsmSettings.totalHealth;

  ASSERT_TRUE(ui->ClickByName("OnBombThrow:true"));
  Seconds(5.0);
  EXPECT_LT(enemy->fsmSettings.totalHealth, health) << "the blast reached it";
}

INSTANTIATE_TEST_SUITE_P(Distances, BombReach, ::testing::Values(3.0f, 5.0f, 7.0f, 10.0f),
                         [](const auto& row) {
                           return std::to_string(static_cast<int>(row.param)) + "m";
                         });

}  // namespace
