// Heroes from the player rig against an ape that is attacking them, both as the game plays them:
// the ape with its state machine and limbs running, the hero's strikes pressed on the HUD. The
// ape's blows, each starting the hero's hit reaction, must not keep a kick from landing, and the
// monster's SMASH must hurt the ape before its own pushes fling it away.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/physics/box_collider.h"
#include "engine/render/render_types.h"
#include "game/core/player_type.h"
#include "game/heroes/player_manager.h"
#include "game/heroes/register.h"
#include "game/rope_flight/register.h"
#include "game/ui/gameplay_hud.h"
#include "npc_test_scene.h"
#include "packages/character/register.h"

namespace {

using game::EnemyType;
using game::State;

class HeroFight : public test::NpcScene {
 protected:
  HeroFight() {
    engine::RegisterRenderTypes(world.Types());
    packages::RegisterCharacterTypes(world.Types());
    game::RegisterHeroTypes(world.Types());
    game::RegisterRopeFlightTypes(world.Types());
    for (const char* file : {"/data/animation/human.json", "/data/animation/monster_hero.json"}) {
      for (const std::string& e :
           animation.Library().LoadFile(FORMSHIFT_SOURCE_DIR + std::string(file))) {
        ADD_FAILURE() << e;
      }
    }
    for (const std::string& e : world.Templates().LoadFile(
             FORMSHIFT_SOURCE_DIR "/data/rig/rig.json", world.Types(), world.Layers())) {
      ADD_FAILURE() << e;
    }
    game::PlayerManager::currentPlayerType = game::PlayerType::Normal;
  }
  ~HeroFight() override { game::PlayerManager::currentPlayerType = game::PlayerType::Normal; }

  // The rig on the ground with form `name` (one-based roster number `number`) active, 1.4 in
  // front of where an ape will stand, facing it.
  engine::Object& StartRig(const char* name, int number) {
    AddGround();
    engine::Object& rig = world.Instantiate(*world.Templates().Find("PlayerRig"));
    auto* roster = rig.GetComponent<game::PlayerManager>();
    roster->isTesting = true;
    roster->playerNo = number;
    rig.SetActive(true);
    engine::Object& hero = *rig.Find(name);
    hero.GetTransform().SetPositionAndRotation({0, 0, 1.4f}, engine::FromEuler({0, 180, 0}));
    return hero;
  }

  game::ui::GameplayHud& Hud(engine::Object& hero) {
    engine::Object& hudObject = world.CreateObject("Hud");
    hudObject.SetActive(false);
    auto& hud = hudObject.AddComponent<game::ui::GameplayHud>();
    hud.uiManagerproperties.humanManager.object = &hero;
    hud.uiManagerproperties.monsterManager.object = &hero;
    hudObject.SetActive(true);
    return hud;
  }

  void AddGround() {
    engine::Object& ground = world.CreateObject("Ground");
    ground.SetTag("Floor");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({80, 1, 80});
  }
};

TEST_F(HeroFight, AKickHeldBesideAnAttackingApeLands) {
  engine::Object& human = StartRig("NormalHero", 1);
  game::ui::GameplayHud& hud = Hud(human);
  game::EnemyFSM& ape = Spawn("SimpleApe", EnemyType::SimpleApe, State::IDLE, {{{0, 0, 0}}}, {});
  RunSeconds(1.0);
  ASSERT_EQ(ape.state, State::ATTACK) << "the ape fights the hero";
  const float health = ape.fsmSettings.totalHealth;

  hud.OnKick_Clicked(true);
  RunSeconds(5.0);
  hud.OnKick_Clicked(false);
  EXPECT_LT(ape.fsmSettings.totalHealth, health) << "the kick lands";
  EXPECT_FALSE(ape.alive) << "and kicks on until the ape is down";
  EXPECT_GE(ape.fsmSettings.totalHealth, -50.0f) << "a dead ape takes no more kicks";
  EXPECT_LT(hud.uiManagerproperties.playerHealth, 100.0f) << "while the ape's blows land too";
}

TEST_F(HeroFight, ASmashPressedWithinReachHurtsBeforeItPushes) {
  engine::Object& monster = StartRig("MonsterHero", 4);
  game::ui::GameplayHud& hud = Hud(monster);
  game::EnemyFSM& ape = Spawn("SimpleApe", EnemyType::SimpleApe, State::IDLE, {{{0, 0, 0}}}, {});
  RunSeconds(1.0);
  ASSERT_EQ(ape.state, State::ATTACK);
  hud.OnPunchAttack(true);
  Step();
  hud.OnPunchAttack(false);
  RunSeconds(1.2);  // the chain's fists, before its first area push (2 s in)
  EXPECT_LE(ape.fsmSettings.totalHealth, 50.0f) << "the fists land";
  for (int i = 0; i < 50 && ape.alive; ++i)
    Step();
  EXPECT_FALSE(ape.alive) << "the chain's kick fells the ape";
  EXPECT_LT(engine::Distance(ape.GetTransform().Position(), monster.GetTransform().Position()),
            3.0f)
      << "before a push flings it away";
}

// The monster's first fist, pressed at any moment of an attacking ape's swing (every fourth frame
// of its 0.6 s) with the monster a little aside of the ape: the ape's blows start the hero's hit
// reaction on the layer the punch plays on, and the end of that reaction must not silence a punch
// that has begun; the SMASH chain turns the monster squarely to the ape, as every strike does, so
// its first fist, beside the monster's middle, does not pass the ape by.
class FirstFist : public HeroFight, public testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(FirstFist, LandsWhereverTheApesSwingIs) {
  const auto [smash, offset] = GetParam();
  engine::Object& monster = StartRig("MonsterHero", 4);
  game::ui::GameplayHud& hud = Hud(monster);
  game::EnemyFSM& ape = Spawn("SimpleApe", EnemyType::SimpleApe, State::IDLE, {{{0, 0, 0}}}, {});
  RunSeconds(1.0);
  ASSERT_EQ(ape.state, State::ATTACK);
  monster.GetTransform().SetPosition(monster.GetTransform().Position() + engine::Vec3(-0.3f, 0, 0));
  for (int i = 0; i < offset; ++i)
    Step();
  if (smash) {
    hud.OnPunchAttack(true);
    Step();
    hud.OnPunchAttack(false);
  } else {
    hud.OnPunch_Clicked(true);
  }
  RunSeconds(0.4);  // the first fist is on from 0.15 s to 0.32 s
  EXPECT_LT(ape.fsmSettings.totalHealth, 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Presses, FirstFist,
                         testing::Combine(testing::Bool(), testing::Range(0, 30, 4)),
                         [](const testing::TestParamInfo<std::tuple<bool, int>>& p) {
                           return std::string(std::get<0>(p.param) ? "Smash" : "PunchButton") +
                                  "At" + std::to_string(std::get<1>(p.param));
                         });

}  // namespace
