// Civilians: every spawned civilian starts walking, the 2-unit way-point switch and the wrap to the
// first point, what each state step does to the agent and the animation, and DIE ending the
// machine for good.

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_agent.h"
#include "game/npc/city_life/city_life_scene.h"

namespace {

using engine::Vec3;
using game::HState;
using game::HumanFSM;

// Behave reads the parameter through civilian.anim, so it needs a civilian from the scene's
// Civilian() and not a bare one without an animator.
class Civilians : public test::CityLifeScene {
 protected:
  static float Behave(HumanFSM& civilian) { return civilian.anim->GetFloat("BehaveType"); }
};

class CivilianSpawn : public Civilians, public testing::WithParamInterface<HState> {};

// The parameter is the state handed to the civilian at creation. One step later it must be WALK
// whatever was given, so even DIE yields a living, moving civilian.
TEST_P(CivilianSpawn, EveryRecordStateGivesAWalkingCivilian) {
  HumanFSM& civilian = Civilian({0, 0, 0}, {{0, 0, 0}, {10, 0, 0}}, GetParam());
  Step();
  EXPECT_TRUE(civilian.IsAlive);
  EXPECT_EQ(civilian.currentState, HState::WALK);
  EXPECT_FLOAT_EQ(Behave(civilian), HumanFSM::kBehaveWalk);
  EXPECT_FALSE(civilian.agent->IsStopped());
  EXPECT_FLOAT_EQ(civilian.agent->speed, civilian.humanSettings.walkSpeed);
}

// The parameter is a bare enum with no name field, so the test name comes from HStateName instead
// of RowName.
INSTANTIATE_TEST_SUITE_P(States, CivilianSpawn,
                         testing::Values(HState::IDLE, HState::WALK, HState::RUN, HState::DIE),
                         [](const testing::TestParamInfo<HState>& p) {
                           return std::string(game::HStateName(p.param));
                         });

// One call of OnMove: the index before it, the distance to that way point and the index expected
// afterwards.
struct SwitchRow {
  const char* name;
  int pointCount;  // way points along x, 10 apart, the tested one moved next to the civilian
  int index;
  float distance;
  int expectedIndex;
};

// A bare civilian (no agent, no animator): OnMove is called directly, so distances are exact.
class CivilianWayPoints : public test::WorldTest, public testing::WithParamInterface<SwitchRow> {};

TEST_P(CivilianWayPoints, AdvancesOnlyInsideTwoUnits) {
  const SwitchRow& row = GetParam();
  HumanFSM& civilian = world.CreateObject("Civilian").AddComponent<HumanFSM>();
  std::vector<game::Placement> points;
  // With three points these lie at x = 10, 20 and 30. The tested one is then moved to z =
  // distance, so it alone can be within two units of a civilian at the origin.
  for (int i = 0; i < row.pointCount; ++i)
    points.push_back({{10.0f * static_cast<float>(i + 1), 0, 0}});
  points[static_cast<std::size_t>(row.index)].position = {0, 0, row.distance};
  civilian.SetupWayPoints(points);
  // Set after SetupWayPoints, so the row decides the starting index whatever that call leaves
  // there.
  civilian.humanSettings.wayPointIndx = row.index;
  civilian.OnMove();
  EXPECT_EQ(civilian.humanSettings.wayPointIndx, row.expectedIndex);
}

// The pair 2.0 and 1.99 pins the comparison as strictly less than two. Index 2 of three points
// wraps to 0, and a single point wraps onto itself.
INSTANTIATE_TEST_SUITE_P(Table, CivilianWayPoints,
                         testing::Values(SwitchRow{"ExactlyTwoKeepsWalking", 3, 0, 2.0f, 0},
                                         SwitchRow{"JustInsideTwoSwitches", 3, 0, 1.99f, 1},
                                         SwitchRow{"LastPointIsFollowedByTheFirst", 3, 2, 1.99f, 0},
                                         SwitchRow{"OnePointLoopStaysOnIt", 1, 0, 0.0f, 0}),
                         test::RowName<SwitchRow>);

struct StepRow {
  const char* name;
  HState state;
  bool stopped;
  float behave;  // BehaveType after the step; IDLE writes none, so walking's 1 stays
  bool alive;
};

class CivilianStep : public Civilians, public testing::WithParamInterface<StepRow> {};

TEST_P(CivilianStep, SetsAgentAndAnimationFromTheNextFrame) {
  const StepRow& row = GetParam();
  HumanFSM& civilian = Civilian({0, 0, 0}, {{0, 0, 0}, {10, 0, 0}});
  civilian.humanSettings.idleSpeed = 0.25f;
  // The first way point is where the civilian stands, so it is reached at once and the index moves
  // on to 1.
  Steps(3);  // walking towards way point 1
  ASSERT_EQ(civilian.humanSettings.wayPointIndx, 1);
  civilian.currentState = row.state;
  Step();
  // Indexed by the state's number, so IDLE, WALK and RUN must stay 0, 1 and 2. DIE has no entry
  // and is kept out by the check below.
  const float speeds[] = {civilian.humanSettings.idleSpeed, civilian.humanSettings.walkSpeed,
                          civilian.humanSettings.runSpeed};
  EXPECT_EQ(civilian.agent->IsStopped(), row.stopped);
  EXPECT_FLOAT_EQ(Behave(civilian), row.behave);
  EXPECT_EQ(civilian.IsAlive, row.alive);
  if (row.state != HState::DIE) {
    EXPECT_FLOAT_EQ(civilian.agent->speed, speeds[static_cast<int>(row.state)]);
  }
  // Writing the state from outside must neither restart the loop nor skip a point: the agent still
  // heads for x = 10.
  if (row.state == HState::WALK || row.state == HState::RUN) {
    EXPECT_EQ(civilian.agent->Destination().x, 10.0f) << "the same loop, the same way point";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CivilianStep,
    testing::Values(StepRow{"Idle", HState::IDLE, true, HumanFSM::kBehaveWalk, true},
                    StepRow{"Walk", HState::WALK, false, HumanFSM::kBehaveWalk, true},
                    StepRow{"Run", HState::RUN, false, HumanFSM::kBehaveRun, true},
                    StepRow{"Die", HState::DIE, true, HumanFSM::kBehaveDeath, false}),
    test::RowName<StepRow>);

// A lap is counted when the index goes from 1 back to 0. That happens within two units of x = 5,
// so the first lap is due after about 3 units of walking, roughly 2.5 s at 1.2 units/s.
TEST_F(Civilians, WalksItsLoopRoundAndRound) {
  HumanFSM& civilian = Civilian({0, 0, 0}, {{0, 0, 0}, {5, 0, 0}});
  int laps = 0;
  int last = 0;
  // The loop stops at the second lap, so the check below fails only if the civilian is too slow or
  // stuck.
  for (int i = 0; i < 700 && laps < 2; ++i) {
    Step();
    const int index = civilian.humanSettings.wayPointIndx;
    if (index == 0 && last == 1) ++laps;
    last = index;
  }
  EXPECT_EQ(laps, 2) << "two full laps of a 5-unit loop in 14 s at 1.2 units/s";
  EXPECT_EQ(civilian.currentState, HState::WALK);
}

TEST_F(Civilians, DeathPlaysAndEndsTheMachineForGood) {
  HumanFSM& civilian = Civilian({0, 0, 0}, {{0, 0, 0}, {10, 0, 0}});
  Steps(3);
  civilian.currentState = HState::DIE;
  Step();
  ASSERT_FALSE(civilian.IsAlive);
  // A machine still running would act on RUN by restarting the agent and overwriting the death
  // animation. The two seconds that follow give it every chance to, and let the animator reach its
  // Die state.
  civilian.currentState = HState::RUN;
  RunSeconds(2);
  EXPECT_FALSE(civilian.IsAlive);
  EXPECT_TRUE(civilian.agent->IsStopped());
  EXPECT_FLOAT_EQ(Behave(civilian), HumanFSM::kBehaveDeath) << "nothing runs a step any more";
  EXPECT_EQ(civilian.anim->GetCurrentStateName(0), "Die");
  EXPECT_FALSE(civilian.GetObject().IsDestroying()) << "the body stays in the scene";
}

}  // namespace
