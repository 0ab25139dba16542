// The armed guard a later level places, fought in the real gameplay scene: every hero form's
// punch hurts it and kills it, and the kill counts toward the level; the HUD marks it as it marks
// the other enemies and shows the damage of a blow on it.

#include <string>

#include "engine/core/transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/core/player_type.h"
#include "game/heroes/player_manager.h"
#include "game/mission/game_controller.h"
#include "game/npc/enemy_behavior_manager.h"
#include "game/npc/enemy_fsm.h"
#include "game/ui/enemy_tracker.h"
#include "game/ui/hit_feedback.h"
#include "scene_world.h"

namespace {

struct FormRow {
  const char* name;
  const char* switchButton;  // empty: the human the level starts with
  const char* punchButton;
  game::PlayerType form;
};

class GuardFight : public scenetest::SceneWorld, public ::testing::WithParamInterface<FormRow> {};

TEST_P(GuardFight, EveryFormBeatsTheGuardAndTheKillCounts) {
  const FormRow& row = GetParam();
  Load(2, 10);
  auto* ui = world.GetSystem<engine::UiSystem>();
  Seconds(11.0);
  ASSERT_TRUE(ui->ClickByName("OnUnderstandClick"));
  if (*row.switchButton != '\0') {
    ASSERT_TRUE(ui->ClickByName(row.switchButton));
    Seconds(2.0);
  }
  ASSERT_EQ(game::PlayerManager::currentPlayerType, row.form);
  auto* guard = world.FindComponent<game::EnemyBehaviorManager>();
  ASSERT_NE(guard, nullptr) << "level 10 places a guard";
  auto* roster = world.FindComponent<game::PlayerManager>();
  const int killsBefore = game::GameController::enemiesKilled;

  // The hero steps up to the guard and punches until it falls (or 20 seconds are up).
  for (int blow = 0; blow < 20 && !guard->isDead; ++blow) {
    engine::Transform& hero = *roster->GetCurrentPlayer();
    const engine::Vec3 at = guard->GetTransform().Position();
    engine::Vec3 away = hero.Position() - at;
    away.y = 0.0f;
    away = engine::Length(away) > 0.1f ? engine::Normalized(away) : engine::kForward;
    hero.SetPositionAndRotation(at + away * 1.1f, engine::LookRotation(-away));
    ASSERT_TRUE(ui->PressByName(row.punchButton)) << row.punchButton;
    Seconds(0.5);
    ui->ReleaseByName(row.punchButton);
    Seconds(0.5);
  }
  EXPECT_TRUE(guard->isDead) << "health left: " << guard->health;
  EXPECT_EQ(game::GameController::enemiesKilled, killsBefore + 1) << "the kill counts";
}

class GuardOnTheHud : public scenetest::SceneWorld {
 protected:
  // Living enemies of the level, guards counted.
  int Living() {
    int n = 0;
    for (const auto* fsm : world.FindComponents<game::EnemyFSM>())
      n += fsm->IsTargetAlive() ? 1 : 0;
    for (const auto* guard : world.FindComponents<game::EnemyBehaviorManager>())
      n += guard->isDead ? 0 : 1;
    return n;
  }
};

TEST_F(GuardOnTheHud, IsTrackedAndItsBlowsShowUntilItFalls) {
  Load(2, 10);
  auto* ui = world.GetSystem<engine::UiSystem>();
  Seconds(11.0);
  ASSERT_TRUE(ui->ClickByName("OnUnderstandClick"));
  Seconds(1.0);
  auto* tracker = world.FindComponent<game::ui::EnemyTracker>();
  auto* feedback = world.FindComponent<game::ui::HitFeedback>();
  auto* guard = world.FindComponent<game::EnemyBehaviorManager>();
  ASSERT_NE(tracker, nullptr);
  ASSERT_NE(feedback, nullptr);
  ASSERT_NE(guard, nullptr);
  EXPECT_EQ(tracker->Tracked(), Living()) << "every living enemy is marked, the guard too";

  auto* roster = world.FindComponent<game::PlayerManager>();
  for (int blow = 0; blow < 20 && !guard->isDead; ++blow) {
    engine::Transform& hero = *roster->GetCurrentPlayer();
    const engine::Vec3 at = guard->GetTransform().Position();
    hero.SetPositionAndRotation(at + engine::kForward * 1.1f,
                                engine::LookRotation(-engine::kForward));
    ASSERT_TRUE(ui->PressByName("OnPunch_Clicked"));
    for (int frame = 0; frame < 30 && !guard->isDead; ++frame)
      Frames(1);
    ui->ReleaseByName("OnPunch_Clicked");
    if (!guard->isDead) Seconds(0.5);
  }
  ASSERT_TRUE(guard->isDead);
  // The frame of the killing blow: its damage rises from the guard.
  const auto numbers = feedback->GetObject().GetComponentsInChildren<engine::UiText>(true);
  EXPECT_FALSE(numbers.empty()) << "a blow's damage shows";
  EXPECT_FALSE(guard->IsTargetAlive());
  Seconds(0.1);
  EXPECT_EQ(tracker->Tracked(), Living()) << "and the fallen guard is no longer marked";
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GuardFight,
    ::testing::Values(
        FormRow{"Human", "", "OnPunch_Clicked", game::PlayerType::Normal},
        FormRow{"RopeHero", "SwitchPlayer:1", "OnPunch_Clicked", game::PlayerType::RopeHero},
        FormRow{"Robot", "SwitchPlayer:2", "OnPunch_Clicked", game::PlayerType::FlyingHero},
        FormRow{"Monster", "SwitchPlayer:3", "OnPunchAttack", game::PlayerType::Monster}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
