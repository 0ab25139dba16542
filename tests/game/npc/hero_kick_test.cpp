// The human hero's kick against an ape that is attacking it, both as the game plays them: the ape
// with its state machine and limbs running, the human from the player rig, the kick held on the
// HUD's button. The ape's blows, each starting the hero's hit reaction, must not keep the kick
// from landing.

#include <gtest/gtest.h>

#include <string>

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

class HeroKick : public test::NpcScene {
 protected:
  HeroKick() {
    engine::RegisterRenderTypes(world.Types());
    packages::RegisterCharacterTypes(world.Types());
    game::RegisterHeroTypes(world.Types());
    game::RegisterRopeFlightTypes(world.Types());
    for (const std::string& e :
         animation.Library().LoadFile(FORMSHIFT_SOURCE_DIR "/data/animation/human.json")) {
      ADD_FAILURE() << e;
    }
    for (const std::string& e : world.Templates().LoadFile(
             FORMSHIFT_SOURCE_DIR "/data/rig/rig.json", world.Types(), world.Layers())) {
      ADD_FAILURE() << e;
    }
    game::PlayerManager::currentPlayerType = game::PlayerType::Normal;
  }
  ~HeroKick() override { game::PlayerManager::currentPlayerType = game::PlayerType::Normal; }

  void AddGround() {
    engine::Object& ground = world.CreateObject("Ground");
    ground.SetTag("Floor");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({80, 1, 80});
  }
};

TEST_F(HeroKick, AKickHeldBesideAnAttackingApeLands) {
  AddGround();
  engine::Object& rig = world.Instantiate(*world.Templates().Find("PlayerRig"));
  rig.SetActive(true);
  engine::Object& human = *rig.Find("NormalHero");
  human.GetTransform().SetPositionAndRotation({0, 0, 1.4f}, engine::FromEuler({0, 180, 0}));
  engine::Object& hudObject = world.CreateObject("Hud");
  hudObject.SetActive(false);
  auto& hud = hudObject.AddComponent<game::ui::GameplayHud>();
  hud.uiManagerproperties.humanManager.object = &human;
  hudObject.SetActive(true);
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

}  // namespace
