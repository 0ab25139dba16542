// The monster's strikes from the HUD's buttons through its animations to the hit colliders.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "game/npc/enemy_fsm.h"
#include "monster_scene.h"

namespace monstertest {
namespace {

// One strike button: how the HUD is pressed and released, the health it takes from an enemy
// standing in front, and the area pushes it ends with (each plays "CarCrash" for the body behind).
struct StrikeRow {
  std::string name;
  std::function<void(game::ui::GameplayHud&, bool)> button;
  double seconds;  // long enough for the whole strike
  float damage;
  int areaPushes;
};
void PrintTo(const StrikeRow& row, std::ostream* out) {
  *out << row.name;
}

class StrikeTest : public MonsterScene, public ::testing::WithParamInterface<StrikeRow> {
 protected:
  void SetUp() override {
    Object& enemy = world.CreateObject("Ape");
    enemy.SetTag("Enemy");
    enemy.SetLayer(12);  // on no layer the area attacks reach: it stays where the strikes land
    // The smallest enemy (an ape: 1.7 m tall, 0.4 m wide), where apes stop to fight: the
    // monster's blows must come down to it.
    enemy.GetTransform().SetPosition(InFront({0.0f, 0.0f, 1.5f}));
    enemy.AddComponent<engine::Body>().SetKinematic(true);
    auto& body = enemy.AddComponent<engine::CapsuleCollider>();
    body.SetRadius(0.4f);
    body.SetHeight(1.7f);
    body.SetCenter({0.0f, 0.85f, 0.0f});
    fsm = &enemy.AddComponent<game::EnemyFSM>();
    fsm->SetEnabled(false);  // its state machine is not under test
    fsm->fsmSettings.totalHealth = 500.0f;
    // Held in place, so each area push of a combo reaches it.
    behind = &Prop("Crate", "Untagged", InFront({0.0f, 1.0f, -3.0f}));
    behind->GetComponent<engine::Body>()->SetConstraints(engine::BodyConstraints::FreezeAll);
    Step();
    audio.ClearStartedClips();
  }

  game::EnemyFSM* fsm = nullptr;
  Object* behind = nullptr;
};

TEST_P(StrikeTest, EachLimbThatStrikesHitsTheEnemyOnceAndIsOffAgainAfterwards) {
  const StrikeRow& row = GetParam();
  row.button(*hud, true);
  Run(0.1);
  row.button(*hud, false);  // a tap: the button's release
  bool anyLimbLive = false;
  for (int frame = 0; frame < static_cast<int>(row.seconds / 0.02); ++frame) {
    Step();
    for (const char* limb : {"LeftHand", "RightHand", "LeftFoot", "RightFoot"}) {
      anyLimbLive |= monsterObject->Find(limb)->GetComponent<engine::BoxCollider>()->Enabled();
    }
  }
  EXPECT_TRUE(anyLimbLive);
  for (const char* limb : {"LeftHand", "RightHand", "LeftFoot", "RightFoot"}) {
    SCOPED_TRACE(limb);
    EXPECT_FALSE(monsterObject->Find(limb)->GetComponent<engine::BoxCollider>()->Enabled());
  }
  EXPECT_FLOAT_EQ(fsm->fsmSettings.totalHealth, 500.0f - row.damage);
  EXPECT_EQ(Started("CarCrash"), row.areaPushes);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, StrikeTest,
    ::testing::Values(
        StrikeRow{"Punch", [](game::ui::GameplayHud& h, bool on) { h.OnPunch_Clicked(on); }, 1.0,
                  100.0f, 0},
        StrikeRow{"Kick", [](game::ui::GameplayHud& h, bool on) { h.OnKick_Clicked(on); }, 1.0,
                  50.0f, 0},
        // Two punches and a kick, then the flex punch and the floor punch push what is around.
        StrikeRow{"HeavyPunchCombo", [](game::ui::GameplayHud& h, bool on) { h.OnPunchAttack(on); },
                  3.2, 150.0f, 2}),
    gametest::RowName{});

TEST_F(MonsterScene, TheHeavyPunchIsRefusedWhileThePlayerIsDead) {
  game::UiManager::IsPlayerAlive = false;
  monster->onPunchAttack(true);
  EXPECT_FALSE(Anim().GetBool("IsMonsterPunch"));
  game::UiManager::IsPlayerAlive = true;
  monster->onPunchAttack(true);
  EXPECT_TRUE(Anim().GetBool("IsMonsterPunch"));
}

}  // namespace
}  // namespace monstertest
