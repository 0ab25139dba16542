// Enemy attacks and damage: health and the kill at exactly 0, the attack parameter by type, the
// jump attack once per wait with its events and blast, the limb and bat damage to the player.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/sphere_collider.h"
#include "game/npc/bat_manager.h"
#include "game/npc/enemy_punch_manager.h"
#include "npc_test_scene.h"

namespace {

using engine::Vec3;
using game::EnemyFSM;
using game::EnemyType;
using game::State;

// The whole line must match, down to trailing spaces. Everything captured so far is searched, so a
// test that cares when a line was logged has to clear the capture first.
bool Logged(const std::string& text) {
  const auto lines = engine::Log::Captured();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const engine::LogLine& l) { return l.text == text; });
}

// The health an enemy starts with, the damage of each hit and the number of the hit that must kill
// it.
struct HitRow {
  const char* name;
  float health;
  float damage;  // per hit
  int hitsToKill;
};

class EnemyAttack : public test::NpcScene {};

class HitsToKill : public test::NpcScene, public testing::WithParamInterface<HitRow> {};

TEST_P(HitsToKill, DieOnTheHitThatReachesZero) {
  const HitRow& row = GetParam();
  EnemyFSM& enemy = Spawn("SimpleApe", EnemyType::SimpleApe, State::IDLE, {{{0, 0, 0}}}, {});
  Step();
  // Written after the first step, so the hits count down from the row's health and not from the
  // spawned value.
  enemy.fsmSettings.totalHealth = row.health;
  for (int hit = 1; hit <= row.hitsToKill; ++hit) {
    enemy.GetHit(row.damage);
    // Checked after every hit and in both directions: the enemy must still live before the last
    // hit and be dead on it.
    EXPECT_EQ(enemy.state == State::Die, hit == row.hitsToKill) << "hit " << hit;
  }
}

// 30 health less three hits of 10 is exactly 0 and kills. With 30.01 about 0.01 is left after the
// third hit, so a fourth is needed.
INSTANTIATE_TEST_SUITE_P(Sources, HitsToKill,
                         testing::Values(HitRow{"HeroHand50", 100, 50, 2},
                                         HitRow{"PistolBullet25", 100, 25, 4},
                                         HitRow{"Explosion50", 100, 50, 2},
                                         HitRow{"KillsAtExactlyZero", 30, 10, 3},
                                         HitRow{"BelowZeroAlsoKills", 30, 40, 1},
                                         HitRow{"JustAboveZeroLives", 30.01f, 10, 4}),
                         test::RowName<HitRow>);

TEST_F(EnemyAttack, AHitEndsTheAttackShowsTheEffectAndDisablesTheBat) {
  EnemyFSM& enemy = Spawn("BatApe", EnemyType::BatApe, State::IDLE, {{{0, 0, 0}}}, {});
  Step();
  auto* bat = enemy.GetObject().Find("Bat")->GetComponent<engine::Collider>();
  ASSERT_TRUE(bat->Enabled());
  // Both parameters are raised by hand, so the checks below prove that the hit lowered them.
  // IsPunch must drop too, although a BatApe attacks with IsMelee.
  enemy.anim->SetBool("IsMelee", true);
  enemy.anim->SetBool("IsPunch", true);
  enemy.GetHit(10);
  EXPECT_FALSE(bat->Enabled()) << "a hit enemy's bat no longer hurts";
  EXPECT_FALSE(enemy.anim->GetBool("IsMelee"));
  EXPECT_FALSE(enemy.anim->GetBool("IsPunch"));
  EXPECT_TRUE(enemy.anim->GetBool("IsHit"));
  EXPECT_FLOAT_EQ(enemy.fsmSettings.totalHealth, 90.0f);
  EXPECT_TRUE(Logged("Get Hit.."));

  ASSERT_NE(world.FindByName("EnemyHitEffect"), nullptr);
  // A handle turns false once its object is destroyed, whereas a raw pointer would be left
  // dangling by the time of the last check.
  engine::Handle<engine::Object> effect = world.FindByName("EnemyHitEffect");
  // The two waits bracket the lifetime: the effect is still there after 1.4 s and gone after 1.6
  // s.
  RunSeconds(1.4);
  EXPECT_TRUE(effect);
  RunSeconds(0.2);
  EXPECT_FALSE(effect) << "the hit effect lives 1.5 s";
}

struct AttackRow {
  const char* name;
  const char* templateName;
  EnemyType type;
  const char* parameter;  // null: the robot, which has none
};

class AttackByType : public test::NpcScene, public testing::WithParamInterface<AttackRow> {};

// The state is forced to ATTACK with a target one unit away, then the target jumps to ten units.
// The first half checks what the attack step sets, the second what leaving the state clears.
TEST_P(AttackByType, SetsItsParameterWhileAttackingAndClearsItOnExit) {
  const AttackRow& row = GetParam();
  EnemyFSM& enemy = Spawn(row.templateName, row.type, State::IDLE, {{{0, 0, 0}}}, {});
  engine::Object& target = world.CreateObject("Target");
  target.GetTransform().SetPosition({0, 0, 1});
  Step();
  enemy.fsmSettings.target = &target;
  enemy.state = State::ATTACK;
  // The robot's lines are counted exactly, one for each of the two steps below, so anything logged
  // before must go.
  engine::Log::ClearCapture();
  Step();
  Step();
  const std::vector<std::string> all = {"IsPunch", "IsMelee", "IsMonsterPunch"};
  for (const std::string& p : all) {
    // The null check has to come first, since comparing a std::string with a null pointer is
    // undefined. For the robot all three parameters are therefore expected to be false.
    EXPECT_EQ(enemy.anim->GetBool(p), row.parameter != nullptr && p == row.parameter) << p;
  }
  if (row.parameter == nullptr) {
    const auto lines = engine::Log::Captured();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogLine& l) { return l.text == "in processs..."; }),
              2)
        << "the robot logs every attack step";
  } else {
    EXPECT_FLOAT_EQ(enemy.anim->GetLayerWeight(1), 1.0f);
  }
  // Out of reach, so a single step must both change the state to CHASE and run the exit from
  // ATTACK.
  target.GetTransform().SetPosition({0, 0, 10});
  Step();
  EXPECT_EQ(enemy.state, State::CHASE);
  for (const std::string& p : all)
    EXPECT_FALSE(enemy.anim->GetBool(p)) << p;
  // The robot has no parameter to clear, so its exit shows only in the log, with a text that
  // differs from the one logged by the attack step.
  if (row.parameter == nullptr) {
    EXPECT_TRUE(Logged("In process..."));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Types, AttackByType,
    testing::Values(AttackRow{"SimpleApe", "SimpleApe", EnemyType::SimpleApe, "IsPunch"},
                    AttackRow{"BatApe", "BatApe", EnemyType::BatApe, "IsMelee"},
                    AttackRow{"Monster", "Monster", EnemyType::Monster, "IsMonsterPunch"},
                    AttackRow{"BatMonster", "BatMonster", EnemyType::BatMonster, "IsMelee"},
                    AttackRow{"Robot", "Robot", EnemyType::Robot, nullptr}),
    test::RowName<AttackRow>);

TEST_F(EnemyAttack, JumpAttackRunsOncePerWaitWithItsEventsAndEffects) {
  game::UiManager::IsStart = true;
  // Twelve units lie outside the awareness radius of 10 yet within jump sight, so the first step
  // starts the jump and not a chase.
  Player({0, 0, 12});
  EnemyFSM& enemy = Spawn("Monster", EnemyType::Monster, State::JUMPATTACK, {{{0, 0, 0}}}, {});
  Step();
  ASSERT_TRUE(enemy.IsFirstJump());
  EXPECT_FLOAT_EQ(enemy.anim->GetFloat("BehaviorType"), 5.0f);
  // The running routines are the evidence: a jump started again by the direct call or by the next
  // step would add to their number.
  const std::size_t routines = world.Routines().Count();
  enemy.JumpAttack();
  Step();
  EXPECT_EQ(world.Routines().Count(), routines) << "a second step within the wait does nothing";

  bool agentSwitchedOff = false;
  // The agent is off only for part of the jump, so it is sampled after every frame; a single look
  // at the end would find it on again or miss the gap.
  for (int i = 0; i < 40; ++i) {
    Step();
    agentSwitchedOff = agentSwitchedOff || !enemy.agent->Enabled();
  }
  EXPECT_TRUE(agentSwitchedOff) << "OnJumpAttackStart";
  EXPECT_TRUE(Logged("Jump Attack... :) "));
  engine::Object* crack = world.FindByName("EnemyFloorCrack");
  ASSERT_NE(crack, nullptr);
  // The crack lies slightly above the ground the enemy stands on, 0.04 units, so its height is
  // checked against the enemy's own.
  EXPECT_NEAR(crack->GetTransform().Position().y, enemy.GetTransform().Position().y + 0.04f, 1e-3f);
  EXPECT_NE(world.FindByName("EnemyJumpEffect"), nullptr);
  // The 40 steps took 0.8 s at 0.02 s each. Another 0.3 s passes the 1 s mark at which the jump
  // ends and the enemy goes idle.
  RunSeconds(0.3);
  EXPECT_EQ(enemy.state, State::IDLE) << "1 s after the jump began";
  EXPECT_FALSE(enemy.IsFirstJump());
  EXPECT_TRUE(enemy.agent->Enabled()) << "OnJumpAttackEnd";
}

// A jump attack is made where the player sees it: not while the mission message is read, not
// while the hero is far off; then once, towards the hero, who is still outside the awareness
// sphere when the blast lands.
TEST_F(EnemyAttack, JumpAttackWaitsForARunningLevelAndTheHeroInSight) {
  engine::Object& hero = Player({30, 0, 0});
  EnemyFSM& enemy = Spawn("Monster", EnemyType::Monster, State::JUMPATTACK, {{{0, 0, 0}}}, {});
  const float sight = 10.0f + EnemyFSM::kJumpAttackSightBeyondAwareness;  // awareness 10
  // Already within sight, so only the level that has not started can hold the jump back.
  hero.GetTransform().SetPosition({sight - 0.5f, 0, 0});
  RunSeconds(2.0);
  EXPECT_FALSE(enemy.IsFirstJump()) << "the mission message is still up";
  EXPECT_FLOAT_EQ(enemy.anim->GetFloat("BehaviorType"), 0.0f) << "it stands meanwhile";

  game::UiManager::IsStart = true;
  // Now the level runs and the hero stands half a unit too far away, so distance alone holds the
  // jump back.
  hero.GetTransform().SetPosition({sight + 0.5f, 0, 0});
  RunSeconds(2.0);
  EXPECT_FALSE(enemy.IsFirstJump()) << "the hero is out of sight";
  // Waiting does not use the attack up: the state stays JUMPATTACK, ready for the moment the hero
  // comes close enough.
  EXPECT_EQ(enemy.state, State::JUMPATTACK);

  hero.GetTransform().SetPosition({sight - 0.5f, 0, 0});
  Step();
  ASSERT_TRUE(enemy.IsFirstJump()) << "the hero comes within sight";
  // The hero stands along +x, so a dot product of 1 means the enemy has already turned fully
  // towards him in the frame the jump starts.
  EXPECT_NEAR(glm::dot(enemy.GetTransform().Forward(), engine::Vec3(1, 0, 0)), 1.0f, 1e-3f)
      << "it leaps towards the hero";
  RunSeconds(1.1);
  EXPECT_TRUE(Logged("Jump Attack... :) "));
  EXPECT_EQ(enemy.state, State::IDLE) << "one jump, then it stands";
  EXPECT_GT(enemy.GetTransform().Position().x, 1.0f) << "the leap carried it forward";
  // The hero is still there and the level still runs, so the conditions for a jump hold and only
  // the change to IDLE prevents another.
  RunSeconds(2.0);
  EXPECT_EQ(enemy.state, State::IDLE) << "and does not jump again";
}

// Three objects stand three units from the centre. The crate has a body and a layer on the mask,
// the wall has the layer but no body, and the last has a body on another layer, so only the crate
// may react.
TEST_F(EnemyAttack, BlastFlingsBodiesOnItsLayersAndRemovesThemLater) {
  EnemyFSM& enemy = Spawn("Monster", EnemyType::Monster, State::IDLE, {{{0, 0, 0}}}, {});
  engine::Object& crate = world.CreateObject("Crate");
  crate.SetLayer(9);
  crate.GetTransform().SetPosition({3, 0.5f, 0});
  auto& body = crate.AddComponent<engine::Body>();
  // Kinematic and without gravity at first, so that the flags checked right after the blast can
  // only have been changed by it.
  body.SetKinematic(true);
  body.SetUseGravity(false);
  crate.AddComponent<engine::BoxCollider>();
  engine::Object& wall = world.CreateObject("Wall");  // static: no body, left alone
  wall.SetLayer(9);
  wall.GetTransform().SetPosition({-3, 0.5f, 0});
  wall.AddComponent<engine::BoxCollider>();
  engine::Object& elsewhere = world.CreateObject("OtherLayer");
  elsewhere.GetTransform().SetPosition({0, 0.5f, 3});
  elsewhere.AddComponent<engine::Body>().SetKinematic(true);
  elsewhere.AddComponent<engine::BoxCollider>();
  Step();

  // The crate is destroyed during the test, and handles let both objects be checked afterwards
  // without touching freed memory.
  engine::Handle<engine::Object> crateHandle = &crate, wallHandle = &wall;
  enemy.Attack(Vec3(0, 0.5f, 0), 6.0f, 1u << 9, 8.0f);
  EXPECT_FALSE(body.IsKinematic());
  EXPECT_TRUE(body.UseGravity());
  // The flags change within the call itself, but the velocity is read only after a physics step
  // has applied the push.
  Step();
  EXPECT_GT(body.Velocity().x, 4.0f) << "pushed away from the centre";
  EXPECT_TRUE(elsewhere.GetComponent<engine::Body>()->IsKinematic()) << "not on the mask";
  // Together with the step above this runs just past the five seconds after which a flung body is
  // removed.
  RunSeconds(5.1);
  EXPECT_FALSE(crateHandle) << "removed 5 s after the blast";
  EXPECT_TRUE(wallHandle);
}

// The limb and bat components, told of contacts directly.
class DamageToPlayer : public test::NpcScene {
 protected:
  // The HUD has to exist before the step at the end, because the limb and the bat look it up when
  // they start and would otherwise have nothing to report to.
  DamageToPlayer() {
    hud = &Hud();
    player = &Player({0, 0, 0});
    limb = &world.CreateObject("Hand.R").AddComponent<game::EnemyPunchManager>();
    bat = &world.CreateObject("Bat").AddComponent<game::BatManager>();
    Step();  // both find the HUD at start
  }
  // The collision refers to the contact point by address, so the point is static: a local one
  // would be gone once this returns.
  engine::Collision Contact() {
    static engine::ContactPoint point{};
    return {*player->GetComponent<engine::Collider>(), *player, nullptr, {&point, 1}, {}};
  }
  test::RecordingHud* hud = nullptr;
  engine::Object* player = nullptr;
  game::EnemyPunchManager* limb = nullptr;
  game::BatManager* bat = nullptr;
};

// Three contacts through three different handlers must give three hits of 10 each, all naming the
// same player.
TEST_F(DamageToPlayer, SourcesAndAmounts) {
  limb->OnCollisionBegin(Contact());
  limb->OnTriggerBegin(*player->GetComponent<engine::Collider>());
  bat->OnCollisionBegin(Contact());
  ASSERT_EQ(hud->hits.size(), 3u);
  for (const auto& hit : hud->hits) {
    EXPECT_FLOAT_EQ(hit.damage, 10.0f);
    EXPECT_EQ(hit.player, player);
  }
  // The same object under another tag: nothing else changes, so it is the tag that decides who is
  // hurt.
  player->SetTag("Car");
  limb->OnCollisionBegin(Contact());
  limb->OnTriggerBegin(*player->GetComponent<engine::Collider>());
  bat->OnCollisionBegin(Contact());
  EXPECT_EQ(hud->hits.size(), 3u) << "only the player is hurt";
}

// The flag is looked at only when a limb collides. A limb trigger and a bat collision go on to the
// HUD regardless, hence two hits.
TEST_F(DamageToPlayer, AfterDeathOnlyLimbCollisionsStop) {
  game::UiManager::IsPlayerAlive = false;
  limb->OnCollisionBegin(Contact());
  EXPECT_TRUE(hud->hits.empty()) << "limb collision";
  limb->OnTriggerBegin(*player->GetComponent<engine::Collider>());
  bat->OnCollisionBegin(Contact());
  EXPECT_EQ(hud->hits.size(), 2u) << "limb trigger and bat still call the HUD";
}

TEST_F(EnemyAttack, AnAttackingApeHurtsThePlayerThroughItsAnimatedLimbs) {
  test::RecordingHud& hud = Hud();
  EnemyFSM& enemy = Spawn("SimpleApe", EnemyType::SimpleApe, State::IDLE, {{{0, 0, 0}}}, {});
  // Close enough ahead that the ape reaches ATTACK within 0.1 s, without a walk that would spoil
  // the timing.
  engine::Object& player = Player({0, 0, 1.3f});
  RunSeconds(0.1);
  ASSERT_EQ(enemy.state, State::ATTACK);
  RunSeconds(3.0);
  // Three seconds are about 150 frames. The lower bound shows that the swings connect, the upper
  // that a limb hurts once per contact and not in every frame.
  ASSERT_GE(hud.hits.size(), 2u) << "the punch clip switches the hand colliders on and off";
  EXPECT_LE(hud.hits.size(), 8u);
  for (const auto& hit : hud.hits)
    EXPECT_EQ(hit.player, &player);
  // The clip's own event would normally switch the hand off. A hit can cut the clip before that
  // event, so the collider must end up off without it.
  auto* hand = enemy.GetObject().Find("Hand.L")->GetComponent<engine::Collider>();
  enemy.GetHit(10);  // cuts the swing short
  RunSeconds(0.5);
  EXPECT_FALSE(hand->Enabled()) << "no limb stays live after an interrupted swing";
}

struct PushRow {
  const char* name;
  float damage;
  float metres;  // how far the blow pushes the ape
};

class BlowPush : public test::NpcScene, public testing::WithParamInterface<PushRow> {};

// The ape is let into its attack, struck from the player's side, measured right after the push and
// then given a second to come back into reach.
TEST_P(BlowPush, MovesAnAttackingApeAwayAndItClosesInToStrikeAgain) {
  const PushRow& row = GetParam();
  EnemyFSM& enemy = Spawn("SimpleApe", EnemyType::SimpleApe, State::IDLE, {{{0, 0, 0}}}, {});
  engine::Object& player = Player({0, 0, 1.3f});
  RunSeconds(0.5);
  ASSERT_EQ(enemy.state, State::ATTACK);
  const Vec3 before = enemy.GetTransform().Position();
  // The second argument is where the blow comes from. It lies on the player's side, at greater z
  // than the ape, so the push must run towards negative z.
  const Vec3 fist = player.GetTransform().Position() + Vec3(0, 1.2f, 0);
  enemy.GetHit(row.damage, fist);
  // Ten steps are 0.2 s, enough for the push to finish; a longer wait would also measure the ape's
  // walk back.
  Steps(10);  // the push is over
  const Vec3 moved = enemy.GetTransform().Position() - before;
  EXPECT_NEAR(moved.z, -row.metres, 0.06f) << "straight away from the hero, as far as the blow";
  EXPECT_NEAR(moved.x, 0.0f, 0.05f);
  RunSeconds(1.0);
  EXPECT_EQ(enemy.state, State::ATTACK) << "it fights on";
  // Being in ATTACK is not enough, since the ape could swing at the air from where it was pushed
  // to. It must also stand within its stopping distance again.
  EXPECT_LE(engine::Distance(enemy.GetTransform().Position(), player.GetTransform().Position()),
            enemy.fsmSettings.stopDistance + 0.05f)
      << "from where its blows reach";
}

// 50 and 90 damage give 0.45 and 0.81, both 0.009 per point of damage. The light blow is expected
// at 0.1, slightly above the 0.09 of that rate.
INSTANTIATE_TEST_SUITE_P(Blows, BlowPush,
                         testing::Values(PushRow{"Light", 10.0f, 0.1f},
                                         PushRow{"Fist", 50.0f, 0.45f},
                                         PushRow{"Heavy", 90.0f, 0.81f}),
                         test::RowName<PushRow>);

TEST_F(EnemyAttack, AnEnemyKilledMidSwingHurtsNobodyAfterwards) {
  test::RecordingHud& hud = Hud();
  EnemyFSM& enemy = Spawn("BatApe", EnemyType::BatApe, State::IDLE, {{{0, 0, 0}}}, {});
  // Far away at first, so that the ape does not start an attack of its own and the limbs are live
  // only through the calls below.
  engine::Object& player = Player({0, 0, 30});
  Step();
  std::vector<engine::Collider*> limbs;
  for (const char* name : {"Hand.R", "Hand.L", "Foot.R", "Foot.L"}) {
    limbs.push_back(enemy.GetObject().Find(name)->GetComponent<engine::Collider>());
  }
  // Every limb live, as in the middle of a swing whose disabling events death will cut off.
  enemy.OnRightHandEnable();
  enemy.OnLeftHandEnable();
  enemy.OnRightFootEnable();
  enemy.OnLeftFootEnable();
  // Damage equal to the remaining health brings it to exactly 0, which already kills.
  enemy.GetHit(enemy.fsmSettings.totalHealth);
  Step();
  ASSERT_EQ(enemy.state, State::Die);
  for (engine::Collider* limb : limbs) {  // the player walks through the corpse's limbs
    EXPECT_FALSE(limb->Enabled()) << limb->GetObject().Name();
    // Placed on each limb in turn for a few frames, so a collider that was still live would touch
    // the player and leave a hit in the HUD.
    player.GetTransform().SetPosition(limb->GetObject().GetTransform().Position());
    Steps(5);
  }
  EXPECT_TRUE(hud.hits.empty());
}

TEST_F(EnemyAttack, BatStopsHurtingAfterTheEnemyIsHit) {
  test::RecordingHud& hud = Hud();
  EnemyFSM& enemy = Spawn("BatApe", EnemyType::BatApe, State::IDLE, {{{0, 0, 0}}}, {});
  Step();
  engine::Object& bat = *enemy.GetObject().Find("Bat");
  // The player's position is set 0.9 below the bat so that the body above it, not the feet, meets
  // the bat.
  engine::Object& player = Player(bat.GetTransform().Position() + Vec3(0, -0.9f, 0));
  Steps(3);
  const auto batHits = [&] {
    return std::count_if(hud.hits.begin(), hud.hits.end(),
                         [&](const test::RecordingHud::Hit& h) { return h.player == &player; });
  };
  // Shows first that standing here does hurt. Without this the empty list at the end would prove
  // nothing.
  EXPECT_GE(batHits(), 1);
  enemy.GetHit(10);
  // A hit is dealt when a contact begins, so the player has to leave and come back. Staying in
  // place would give no new contact and the test would pass for the wrong reason.
  player.GetTransform().SetPosition({0, 0, 30});
  Steps(3);
  // Cleared while the player is away, so that only hits from the second visit remain to be
  // checked.
  hud.hits.clear();
  player.GetTransform().SetPosition(bat.GetTransform().Position() + Vec3(0, -0.9f, 0));
  enemy.anim->SetLayerWeight(1, 0.0f);  // no limb swings: only the bat could hurt now
  Steps(3);
  EXPECT_TRUE(hud.hits.empty());
}

}  // namespace
