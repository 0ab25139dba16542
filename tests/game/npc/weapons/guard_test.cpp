// Guards: the circuit of posts with its pauses, the alert by the player's trigger contact, closing
// in, the strike within 2 units of path and giving up at 50, and the weapon records they carry.

#include <gtest/gtest.h>

#include "engine/navigation/nav_agent.h"
#include "game/heroes/player_manager.h"
#include "game/npc/enemy_behavior_manager.h"
#include "game/npc/weapon_component.h"
#include "game/npc/weapon_handler.h"
#include "weapons_scene.h"

namespace {

using engine::Object;
using engine::Vec3;
using game::EnemyBehaviorManager;

// These tests run a guard from its template and read its state from enemyProperties, its nav agent
// and its animator. Guard must be called before the first Step, because it swaps the template's
// posts for the test's own. Hero adds a player and a roster that names it as the active one. From
// there a test either raises the alert flag itself or lets the hero's presence in the trigger do
// it, then steps through the chase, the delayed strike or the loss of the target.
class GuardScene : public weapons::WeaponsScene {
 protected:
  // The player type is static and outlives a single test, so each fixture sets it again.
  GuardScene() { game::PlayerManager::currentPlayerType = game::PlayerType::Normal; }

  // The guard template at `at`, its posts replaced before it starts.
  EnemyBehaviorManager& Guard(const Vec3& at, const std::vector<Vec3>& posts) {
    Object& guard = world.Instantiate(*world.Templates().Find("Guard"), at, engine::kIdentity);
    auto* behavior = guard.GetComponent<EnemyBehaviorManager>();
    behavior->enemyProperties.walkingPoints.clear();
    for (const Vec3& post : posts)
      behavior->enemyProperties.walkingPoints.push_back({post});
    return *behavior;
  }
  // The player stand-in, as the roster's active hero.
  Object& Hero(const Vec3& at) {
    Object& hero = Player(at);
    Object& rig = world.CreateObject("Rig");
    // The rig stays inactive until the list is filled, so the roster first becomes active with the
    // hero already in it.
    rig.SetActive(false);
    auto& roster = rig.AddComponent<game::PlayerManager>();
    roster.players.push_back({hero.Name(), &hero});
    rig.SetActive(true);
    return hero;
  }
  // Steps until the guard pauses at a post.
  void UntilPaused(EnemyBehaviorManager& guard) {
    // The limit of 50 frames turns a guard that never arrives into a failure instead of an endless
    // loop. The ASSERT below leaves only this helper, and the calling test carries on.
    for (int i = 0; i < 50 && !guard.enemyProperties.IsSwitchPoint; ++i)
      Step();
    ASSERT_TRUE(guard.enemyProperties.IsSwitchPoint);
  }
};

TEST_F(GuardScene, AOnePostCircuitStandsThreeSecondsAndWalksTwoAtEveryArrival) {
  // With its only post under its feet, the guard has no distance to cover, so the timing comes
  // from the pauses alone.
  EnemyBehaviorManager& guard = Guard({0, 0, 0}, {{0, 0, 0}});
  std::vector<double> arrivals;
  bool was = false;
  while (world.GetTime().GameTime() < 11.0) {
    Step();
    const bool pausing = guard.enemyProperties.IsSwitchPoint;
    // Only the change from false to true counts as an arrival, because the flag stays set through
    // both the standing and the walking phase.
    if (pausing && !was) arrivals.push_back(world.GetTime().GameTime());
    was = pausing;
    if (!arrivals.empty()) {
      const double since = world.GetTime().GameTime() - arrivals.back();
      // The 0.05 s margins keep the checks away from the phase changes at 0, 3 and 5 s, where one
      // frame either way would alter the result.
      if (since > 0.05 && since < 2.95) {
        ASSERT_TRUE(guard.navAgent->IsStopped()) << "standing, " << since << " s in";
        ASSERT_FLOAT_EQ(guard.anim->GetFloat("BehaviorType"), 0.0f);
      } else if (since > 3.05 && since < 4.95) {
        ASSERT_FALSE(guard.navAgent->IsStopped()) << "walking, " << since << " s in";
        ASSERT_FLOAT_EQ(guard.anim->GetFloat("BehaviorType"), 1.0f);
        ASSERT_TRUE(guard.enemyProperties.IsSwitchPoint) << "no arrival counts yet";
      }
    }
  }
  // Arrivals come near 0, 5 and 10 s. The loop ends at 11 s, well before a fourth at about 15 s.
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_NEAR(arrivals[1] - arrivals[0], 5.0, 0.05);
  EXPECT_NEAR(arrivals[2] - arrivals[1], 5.0, 0.05);
  EXPECT_EQ(weapons::CountLogged("walking..."), 3);
}

TEST_F(GuardScene, WalksItsPostsInOrderAndWrapsToTheFirst) {
  const std::vector<Vec3> posts = {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}};
  EnemyBehaviorManager& guard = Guard(posts[0], posts);
  std::vector<int> order;
  bool was = false;
  // Four arrivals are needed to see the wrap, since three posts give 0, 1, 2 and then 0 again. The
  // time limit ends the loop if the guard gets stuck.
  while (order.size() < 4 && world.GetTime().GameTime() < 20.0) {
    Step(0.04);
    const bool pausing = guard.enemyProperties.IsSwitchPoint;
    if (pausing && !was) {
      // The index is read in the frame in which the pause begins, while it still names the post
      // just reached.
      const int index = guard.enemyProperties.currentIndex;
      order.push_back(index);
      EXPECT_LE(engine::Distance(guard.GetTransform().Position(), posts[index]), 1.1f)
          << "arrived at post " << index;
    }
    was = pausing;
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
}

struct AlertRow {
  const char* name;
  float distance;  // path distance from the guard to the hero
  enum { Strike, CloseIn, GiveUp } expect;
};

class GuardAlert : public GuardScene, public testing::WithParamInterface<AlertRow> {};

TEST_P(GuardAlert, ActsOnThePathDistanceToTheHero) {
  const AlertRow& row = GetParam();
  // Starting in a corner leaves room for the longest row: 50.1 along the diagonal is about 35.4 on
  // each axis, which puts the hero near (17.4, 0, 17.4).
  const Vec3 at{-18, 0, -18};
  EnemyBehaviorManager& guard = Guard(at, {at});
  // The alert must find the guard standing at its post, or the distance would not be the one in
  // the row.
  UntilPaused(guard);
  Hero(at + engine::Normalized(Vec3(1, 0, 1)) * row.distance);
  // Setting the flag directly replaces the trigger contact, so rows far from the guard test the
  // distance decision alone.
  guard.enemyProperties.IsAlerted = true;
  Step();  // retargets
  Step();  // decides
  engine::NavAgent& agent = *guard.navAgent;
  switch (row.expect) {
    case AlertRow::Strike:
      EXPECT_GE(weapons::CountLogged("Attack..."), 1);
      EXPECT_TRUE(agent.IsStopped());
      EXPECT_FALSE(guard.anim->GetBool("IsMelee")) << "the strike comes 2 s later";
      RunSeconds(2.1);
      EXPECT_TRUE(guard.anim->GetBool("IsMelee"));
      EXPECT_FLOAT_EQ(guard.anim->GetLayerWeight(1), 1.0f);
      EXPECT_FLOAT_EQ(guard.anim->GetFloat("BehaviorType"), 0.0f);
      break;
    case AlertRow::CloseIn:
      EXPECT_EQ(weapons::CountLogged("Attack..."), 0);
      EXPECT_TRUE(guard.enemyProperties.IsAlerted);
      EXPECT_FALSE(agent.IsStopped());
      EXPECT_FLOAT_EQ(agent.speed, guard.animations.walkSpeed);
      EXPECT_FLOAT_EQ(guard.anim->GetFloat("BehaviorType"), 1.0f);
      EXPECT_FALSE(guard.anim->GetBool("IsMelee"));
      break;
    case AlertRow::GiveUp:
      EXPECT_FALSE(guard.enemyProperties.IsAlerted);
      EXPECT_FALSE(guard.enemyProperties.IsFristTimeAlert);
      EXPECT_FALSE(agent.IsStopped()) << "walks on toward where it last saw the hero";
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, GuardAlert,
                         testing::Values(AlertRow{"WithinReach", 1.95f, AlertRow::Strike},
                                         AlertRow{"JustOutOfReach", 2.05f, AlertRow::CloseIn},
                                         AlertRow{"StillInSight", 49.9f, AlertRow::CloseIn},
                                         AlertRow{"TooFar", 50.1f, AlertRow::GiveUp}),
                         test::RowName<AlertRow>);

TEST_F(GuardScene, TheHeroInItsTriggerAlertsItAndItClosesInAndStrikes) {
  test::RecordingHud& hud = Hud();
  EnemyBehaviorManager& guard = Guard({0, 0, 0}, {{0, 0, 0}});
  // This frame without a hero shows that the guard does not start out alerted.
  Step();
  EXPECT_FALSE(guard.enemyProperties.IsAlerted);
  Object& hero = Hero({0, 0, 5});
  Step();
  Step();
  ASSERT_TRUE(guard.enemyProperties.IsAlerted) << "the hero entered the alert trigger";
  // Six seconds cover the walk of about 3 units into reach and the 2 s before the strike.
  RunSeconds(6.0);
  const float d = engine::Distance(guard.GetTransform().Position(), hero.GetTransform().Position());
  EXPECT_LE(d, 2.05f);
  // The lower bound shows that the guard stops at striking distance and does not walk into the
  // hero.
  EXPECT_GE(d, 1.5f);
  EXPECT_TRUE(guard.anim->GetBool("IsMelee"));
  EXPECT_FALSE(hud.hits.empty()) << "the melee clip's hand events land blows";

  // The guard stands between about z = 2.95 and 3.5, so the hero is now 8.5 to 9 units away: out
  // of reach but far below 50, which calls for closing in and not giving up.
  hero.GetTransform().SetPosition({0, 0, 12});
  RunSeconds(0.3);
  EXPECT_FALSE(guard.anim->GetBool("IsMelee")) << "out of reach";
  // In all 2.3 s have passed since the hero moved, longer than the 2 s strike delay, so a strike
  // still pending would have shown by now.
  RunSeconds(2.0);
  EXPECT_FALSE(guard.anim->GetBool("IsMelee")) << "no strike left pending from within reach";
  EXPECT_FALSE(guard.navAgent->IsStopped()) << "closing in again";
  EXPECT_TRUE(guard.enemyProperties.IsAlerted);
}

TEST_F(GuardScene, CarriesItsPistolRecord) {
  EnemyBehaviorManager& guard = Guard({0, 0, 0}, {{0, 0, 0}});
  // The step lets the components start, which the bullet layer mask checked below depends on.
  Step();
  auto* handler = guard.GetObject().GetComponent<game::WeaponHandler>();
  ASSERT_NE(handler, nullptr);
  game::Weapon* pistol = handler->CurrentWeapon();
  ASSERT_NE(pistol, nullptr);
  EXPECT_EQ(handler->Weapons(), std::vector<game::Weapon*>{pistol});
  EXPECT_EQ(pistol->weaponType, game::Weapon::WeaponType::Pistol);
  const auto& p = pistol->weaponProperties;
  EXPECT_FLOAT_EQ(p.damage, 5.0f);
  EXPECT_FLOAT_EQ(p.bulletSpread, 5.0f);
  EXPECT_FLOAT_EQ(p.fireRate, 0.2f);
  EXPECT_FLOAT_EQ(p.range, 200.0f);
  EXPECT_EQ(p.firstAnimationName, "Fire");
  EXPECT_FLOAT_EQ(p.fireDuration, 2.0f);
  EXPECT_EQ(p.bulletLayer, 1u << game::GameLayers::Player) << "named in data, masked at start";
  EXPECT_NE(p.bulletSpawn.Get(), nullptr);
  EXPECT_EQ(handler->animations.IsAiming, "IsAiming");
}

}  // namespace
