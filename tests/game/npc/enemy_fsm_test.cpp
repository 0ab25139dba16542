// The enemy state machine: distance thresholds, the way-point loop, the bat by type, sighting,
// the return to patrol after the player's death, and the kill reported once.

#include <gtest/gtest.h>

#include "engine/physics/sphere_collider.h"
#include "engine/platform/settings_store.h"
#include "game/core/settings_keys.h"
#include "game/mission/game_controller.h"
#include "npc_test_scene.h"

namespace {

using engine::Vec3;
using game::EnemyFSM;
using game::EnemyType;
using game::State;

// A bare enemy (no agent, no animator) whose handlers the tests call one step at a time, with a
// target at a chosen place: distances are then exact.
class EnemySteps : public test::WorldTest {
 protected:
  // The thresholds are set here so that the rows below rest on known numbers. Because stopDistance
  // (1.5) is smaller than exitAttack (2.5), a target 2 away leaves a chaser chasing and an
  // attacker attacking, so the state does not flicker at one boundary.
  EnemySteps() {
    enemy = &world.CreateObject("Enemy").AddComponent<EnemyFSM>();
    target = &world.CreateObject("Target");
    enemy->fsmSettings.target = target;
    enemy->fsmSettings.switchPointDistance = 1.0f;
    enemy->fsmSettings.stopDistance = 1.5f;
    enemy->fsmSettings.exitAttack = 2.5f;
  }
  // The world owns both objects; these pointers only borrow them for the length of one test.
  EnemyFSM* enemy = nullptr;
  engine::Object* target = nullptr;
};

// The enemy is never moved in these cases, so the length of targetAt, measured from the origin, is
// the distance under test.
struct DistanceRow {
  const char* name;
  State from;
  Vec3 targetAt;
  State expected;
};

class DistanceThresholds : public EnemySteps, public testing::WithParamInterface<DistanceRow> {};

// The state is written directly and exactly one handler runs, so the result is the decision of a
// single step. A row whose `from` is neither CHASE nor ATTACK would run no handler at all; a new
// kind of row needs its own call here.
TEST_P(DistanceThresholds, DecideTheNextState) {
  const DistanceRow& row = GetParam();
  enemy->state = row.from;
  target->GetTransform().SetPosition(row.targetAt);
  if (row.from == State::CHASE) enemy->Chase();
  if (row.from == State::ATTACK) enemy->Attack();
  EXPECT_EQ(enemy->state, row.expected);
}

// All three limits are inclusive for the nearer behaviour: 1.5 already attacks, 2.5 still attacks
// and 20 still chases. Height counts, as {1.2, 1.0, 0} is about 1.56 away and so beyond 1.5. An
// attacker whose target is 30 away goes to CHASE, not PATROL: giving up is decided by the chase
// handler alone, one step later.
INSTANTIATE_TEST_SUITE_P(
    Table, DistanceThresholds,
    testing::Values(
        DistanceRow{"ChaseAtStopDistanceAttacks", State::CHASE, {1.5f, 0, 0}, State::ATTACK},
        DistanceRow{"ChaseJustBeyondStopDistanceChases", State::CHASE, {1.51f, 0, 0}, State::CHASE},
        DistanceRow{"ChaseHeightCountsInTheDistance", State::CHASE, {1.2f, 1.0f, 0}, State::CHASE},
        DistanceRow{
            "ChaseDirectlyAboveAtStopDistanceAttacks", State::CHASE, {0, 1.5f, 0}, State::ATTACK},
        DistanceRow{"ChaseAtTwentyKeepsChasing", State::CHASE, {0, 0, 20.0f}, State::CHASE},
        DistanceRow{"ChaseBeyondTwentyGivesUp", State::CHASE, {0, 0, 20.01f}, State::PATROL},
        DistanceRow{
            "AttackAtExitDistanceKeepsAttacking", State::ATTACK, {2.5f, 0, 0}, State::ATTACK},
        DistanceRow{"AttackBeyondExitDistanceChases", State::ATTACK, {2.51f, 0, 0}, State::CHASE},
        DistanceRow{"AttackFarBeyondTwentyOnlyChases", State::ATTACK, {30, 0, 0}, State::CHASE}),
    test::RowName<DistanceRow>);

// With the points along x and the enemy on the same axis, the distance to the current point is
// simply the difference between enemyX and pointsX[index].
struct WayPointRow {
  const char* name;
  std::vector<float> pointsX;  // way points along x
  int index;
  float enemyX;
  int expectedIndex;
};

class WayPointSwitch : public EnemySteps, public testing::WithParamInterface<WayPointRow> {};

// With no agent, Patrol cannot move the enemy, so only the way-point index can change during the
// call.
TEST_P(WayPointSwitch, AdvancesOnlyWhenReached) {
  const WayPointRow& row = GetParam();
  std::vector<game::Placement> points;
  for (float x : row.pointsX)
    points.push_back({{x, 0, 0}});
  enemy->OnWayPointsSetup(points);
  enemy->fsmSettings.wayPointInd = row.index;
  enemy->GetTransform().SetPosition({row.enemyX, 0, 0});
  enemy->Patrol();
  EXPECT_EQ(enemy->fsmSettings.wayPointInd, row.expectedIndex);
}

// With a switch distance of 1, an enemy at 4.0 is exactly 1.0 from the point at 5 and moves on to
// index 1, while at 3.99 it is 1.01 away and keeps index 0. From the last point the index returns
// to 0, which for a loop of one point means it stays in place.
INSTANTIATE_TEST_SUITE_P(
    Table, WayPointSwitch,
    testing::Values(WayPointRow{"ExactlyAtSwitchDistanceSwitches", {5, 10}, 0, 4.0f, 1},
                    WayPointRow{"JustFartherKeepsWalking", {5, 10}, 0, 3.99f, 0},
                    WayPointRow{"LastPointIsFollowedByTheFirst", {5, 10}, 1, 10.0f, 0},
                    WayPointRow{"OnePointLoopStaysOnIt", {5}, 0, 5.0f, 0}),
    test::RowName<WayPointRow>);

// After the call, index 1 refers to the new list and so names the point at x = 2.
TEST_F(EnemySteps, WayPointsAreReplacedButTheIndexIsNot) {
  enemy->fsmSettings.wayPointInd = 1;
  enemy->OnWayPointsSetup({{{1, 0, 0}}, {{2, 0, 0}}, {{3, 0, 0}}});
  EXPECT_EQ(enemy->fsmSettings.wayPoints.size(), 3u);
  EXPECT_EQ(enemy->fsmSettings.wayPointInd, 1);
}

class BatByType : public EnemySteps, public testing::WithParamInterface<EnemyType> {};

// The bat is an ordinary child object placed in batWeapon by hand, so its own active flag shows
// what the setup decided. The type is given before StartInit, the order an enemy's setup follows
// here.
TEST_P(BatByType, ShownOnlyForTheBatKinds) {
  engine::Object& bat = world.CreateObject("Bat", &enemy->GetObject());
  enemy->fsmSettings.batWeapon.object = &bat;
  enemy->OnSetupEnenmyType(GetParam());
  enemy->StartInit();
  const bool batKind = GetParam() == EnemyType::BatApe || GetParam() == EnemyType::BatMonster;
  EXPECT_EQ(bat.ActiveSelf(), batKind);
}

// The type's name becomes the case name, which googletest requires to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Types, BatByType,
                         testing::Values(EnemyType::SimpleApe, EnemyType::BatApe,
                                         EnemyType::Monster, EnemyType::BatMonster,
                                         EnemyType::Robot),
                         [](const testing::TestParamInfo<EnemyType>& p) {
                           return std::string(game::EnemyTypeName(p.param));
                         });

class Sighting : public EnemySteps, public testing::WithParamInterface<State> {
 protected:
  engine::Collider& PlayerCollider() {
    engine::Object& player = world.CreateObject("Hero");
    player.SetTag("Player");
    return player.AddComponent<engine::SphereCollider>();
  }
};

// The fixture has already set another object as the target, so the last check proves that the
// contact replaced it. In the CHASE case, where the state does not change, that is the check that
// tells. The Die case shows that `alive`, not the state, decides whether a contact counts.
TEST_P(Sighting, PlayerContactStartsAChaseFromAnyState) {
  enemy->alive = true;
  enemy->state = GetParam();
  engine::Collider& hero = PlayerCollider();
  enemy->OnTriggerBegin(hero);
  EXPECT_EQ(enemy->state, State::CHASE);
  EXPECT_EQ(enemy->fsmSettings.target.Get(), &hero.GetObject());
}

// The same collider is used for both halves, so first only the `alive` flag and then only the tag
// can be the reason for ignoring it.
TEST_P(Sighting, NothingOnADeadEnemyOrForOtherTags) {
  enemy->state = GetParam();
  engine::Collider& hero = PlayerCollider();
  enemy->alive = false;
  enemy->OnTriggerBegin(hero);
  EXPECT_EQ(enemy->state, GetParam()) << "dead";
  enemy->alive = true;
  hero.GetObject().SetTag("Car");
  enemy->OnTriggerBegin(hero);
  EXPECT_EQ(enemy->state, GetParam()) << "not the player";
}

INSTANTIATE_TEST_SUITE_P(States, Sighting,
                         testing::Values(State::IDLE, State::PATROL, State::CHASE, State::ATTACK,
                                         State::JUMPATTACK, State::Die),
                         [](const testing::TestParamInfo<State>& p) {
                           return std::string(game::StateName(p.param));
                         });

// Whole enemies from their templates, in a scene with physics, navigation and animation.
class EnemyInScene : public test::NpcScene {};

TEST_F(EnemyInScene, WalksItsLoopThenChasesAndAttacksThePlayerWhoComesNear) {
  EnemyFSM& enemy = Spawn("SimpleApe", EnemyType::SimpleApe, State::PATROL,
                          {{{-6, 0, 0}}, {{6, 0, 0}}}, {-6, 0, 0});
  engine::Object& player = Player({0, 0, 30});
  Step();
  EXPECT_TRUE(enemy.alive);
  EXPECT_EQ(enemy.fsmSettings.wayPointInd, 1) << "started on way point 0";
  RunSeconds(3);
  EXPECT_EQ(enemy.state, State::PATROL);
  EXPECT_GT(enemy.GetTransform().Position().x, -5.0f) << "walking towards way point 1";

  // The enemy has been walking, so the player is placed relative to where it is now; 5 away is
  // near enough for one step to bring the contact.
  player.GetTransform().SetPosition(enemy.GetTransform().Position() + Vec3(0, 0, 5));
  Step();
  EXPECT_EQ(enemy.state, State::CHASE);
  EXPECT_EQ(enemy.fsmSettings.target.Get(), &player);
  // The bound makes an enemy that never arrives fail the next check instead of hanging the run.
  for (int i = 0; i < 200 && enemy.state != State::ATTACK; ++i)
    Step();
  EXPECT_EQ(enemy.state, State::ATTACK);
  Step();  // the first attack step
  EXPECT_FLOAT_EQ(enemy.anim->GetLayerWeight(1), 1.0f);
  EXPECT_TRUE(enemy.anim->GetBool("IsPunch"));
}

// A new destination request would leave the agent with a path pending, so PathPending serves as
// the sign of a repeated request.
TEST_F(EnemyInScene, PatrolAsksForAWayPointOnlyWhenItChanges) {
  EnemyFSM& enemy = Spawn("SimpleApe", EnemyType::SimpleApe, State::PATROL,
                          {{{-6, 0, 0}}, {{6, 0, 0}}}, {-6, 0, 0});
  engine::Object& player = Player({0, 0, 30});
  engine::NavAgent* agent = enemy.GetComponent<engine::NavAgent>();
  ASSERT_NE(agent, nullptr);
  // These are assertions because the frames checked below mean nothing unless the agent already
  // has its path to way point 1.
  Steps(10);  // on its way to way point 1, its path found
  ASSERT_EQ(enemy.fsmSettings.wayPointInd, 1);
  ASSERT_TRUE(agent->IsHeadingFor({6, 0, 0}));
  for (int i = 0; i < 60; ++i) {
    Step();
    EXPECT_FALSE(agent->PathPending()) << "frame " << i << ": a new search for the same point";
  }
  // A chase takes the agent elsewhere; back on patrol, it asks for its way point again.
  player.GetTransform().SetPosition(enemy.GetTransform().Position() + Vec3(0, 0, 5));
  // The first step turns the contact into CHASE; the second runs the chase handler, which sends
  // the agent after the player.
  Step();
  ASSERT_EQ(enemy.state, State::CHASE);
  Step();
  EXPECT_FALSE(agent->IsHeadingFor({6, 0, 0}));
  // This is far beyond the chase limit of 20, so the enemy gives up without the player being
  // removed.
  player.GetTransform().SetPosition({0, 0, 60});
  for (int i = 0; i < 10 && enemy.state != State::PATROL; ++i)
    Step();
  ASSERT_EQ(enemy.state, State::PATROL);
  // The chase handler only changes the state; the way point is requested by the patrol handler on
  // the following step. The index is still 1, since the chase leaves it alone.
  Step();  // its first patrol step
  EXPECT_EQ(enemy.fsmSettings.wayPointInd, 1);
  EXPECT_TRUE(agent->IsHeadingFor({6, 0, 0}));
}

TEST_F(EnemyInScene, ReturnsToPatrolAfterThePlayersDeathWhileAContactPersists) {
  EnemyFSM& enemy = Spawn("SimpleApe", EnemyType::SimpleApe, State::IDLE, {{{0, 0, 0}}}, {0, 0, 0});
  Player({0, 0, 1.2f});
  Steps(3);
  ASSERT_EQ(enemy.state, State::ATTACK) << "the player stands within reach";
  // Only the flag changes: the player object stays where it is, still in contact. Each frame is
  // then checked, because a contact that restarted the chase even once would show as a single
  // wrong frame. The fixture sets the flag again for the next test.
  game::UiManager::IsPlayerAlive = false;
  for (int i = 0; i < 20; ++i) {
    Step();
    EXPECT_EQ(enemy.state, State::PATROL) << "frame " << i;
  }
}

TEST_F(EnemyInScene, TheKillIsReportedOnceAndTheBodyGoesFiveSecondsLater) {
  engine::Object& holder = world.CreateObject("GameController");
  // The holder stays inactive until the mission settings and the level list are filled in, so the
  // controller begins its work with them in place.
  holder.SetActive(false);
  // Level 1, chosen as the menu chooses it, so every build type runs the same flow.
  world.Settings().SetInt(game::SettingsKeys::MISSION, 1);
  world.Settings().SetInt(game::SettingsKeys::M1_LEVEL, 1);
  auto& controller = holder.AddComponent<game::GameController>();
  controller.levelsSetting.resize(1);
  controller.levelsSetting[0].totalKill = 5;
  holder.SetActive(true);
  // The counter is static and outlives a single test, so the counts below are only meaningful if
  // it starts at zero.
  ASSERT_EQ(game::GameController::enemiesKilled, 0);

  EnemyFSM& enemy = Spawn("SimpleApe", EnemyType::SimpleApe, State::IDLE, {{{0, 0, 0}}}, {0, 0, 0});
  // A handle reads as false once its object is destroyed, whereas the `enemy` reference must not
  // be used after the body is removed.
  engine::Handle<engine::Object> body = &enemy.GetObject();
  Step();
  ASSERT_EQ(enemy.GameControllerComponent(), &controller);
  // GetHit only moves the state to Die. The step that follows runs that state, which clears
  // `alive`, reports the kill and makes the body kinematic.
  enemy.GetHit(100);
  EXPECT_EQ(enemy.state, State::Die);
  EXPECT_TRUE(enemy.alive) << "death waits for the next state step";
  Step();
  EXPECT_FALSE(enemy.alive);
  EXPECT_EQ(game::GameController::enemiesKilled, 1);
  EXPECT_TRUE(enemy.GetComponent<engine::Body>()->IsKinematic());

  enemy.GetHit(50);  // a dead enemy still reacts, but is not counted again
  EXPECT_EQ(enemy.state, State::Die);
  RunSeconds(4.5);
  EXPECT_EQ(game::GameController::enemiesKilled, 1);
  EXPECT_TRUE(body) << "still there before 5 s";
  // Together with the 4.5 s before, this makes 5.1 s since the death, just past the limit. The
  // count is read once more to show that the removal reports nothing either.
  RunSeconds(0.6);
  EXPECT_FALSE(body) << "removed 5 s after the death";
  EXPECT_EQ(game::GameController::enemiesKilled, 1);
}

}  // namespace
