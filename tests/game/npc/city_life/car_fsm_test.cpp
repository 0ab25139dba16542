// Traffic cars: the route built from a hierarchy, the 3.5-unit route switch and what happens at
// the route's end, what each state step does to the agent, wheels and engine sound, driving a
// route with spinning wheels after the starting wait, and being taken out of traffic for good.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/navigation/nav_agent.h"
#include "engine/physics/body.h"
#include "game/core/traffic_release.h"
#include "game/npc/city_life/city_life_scene.h"

namespace {

using engine::Vec3;
using game::CarFSM;
using game::CarState;

// One way of filling wayPoints, with the names expected in route order.
struct RouteRow {
  const char* name;
  bool isReverseOrder;
  bool IsUseWayPoint;
  bool editorPoint;  // wayPoints holds one point ("Editor") before the car is created
  std::vector<std::string> expected;
};

class CarRouteBuilding : public test::WorldTest, public testing::WithParamInterface<RouteRow> {};

TEST_P(CarRouteBuilding, TakesTheActiveHierarchyParentFirst) {
  const RouteRow& row = GetParam();
  // P has children A, B (with child B1) and an inactive C.
  engine::Object& parent = world.CreateObject("P");
  // B1 hangs below B, which tells a depth-first walk from one that reads only direct children. C
  // is inactive and must be missing from the route.
  world.CreateObject("A", &parent);
  engine::Object& b = world.CreateObject("B", &parent);
  world.CreateObject("B1", &b);
  world.CreateObject("C", &parent).SetActive(false);
  engine::Object& editor = world.CreateObject("Editor");

  engine::Object& car = world.CreateObject("Car");
  car.SetActive(false);  // created on activation, with the settings below in place
  CarFSM& fsm = car.AddComponent<CarFSM>();
  fsm.carSettings.wayPointParent.object = &parent;
  fsm.carSettings.isReverseOrder = row.isReverseOrder;
  fsm.carSettings.IsUseWayPoint = row.IsUseWayPoint;
  if (row.editorPoint) fsm.carSettings.wayPoints.push_back({"", &editor});
  car.SetActive(true);

  std::vector<std::string> names;
  for (const engine::ObjectRef& point : fsm.carSettings.wayPoints)
    names.push_back(point.Get() != nullptr ? point.Get()->Name() : "<none>");
  EXPECT_EQ(names, row.expected);
}

// The reversed row turns the whole walk round, so P, B1 becomes B1 first and P last. In the last
// row the parent is set as well, yet the editor's list stays alone because IsUseWayPoint is on.
INSTANTIATE_TEST_SUITE_P(
    Table, CarRouteBuilding,
    testing::Values(
        RouteRow{"InHierarchyOrder", false, false, false, {"P", "A", "B", "B1"}},
        RouteRow{"ReversedParentLast", true, false, false, {"B1", "B", "A", "P"}},
        RouteRow{"AppendedToTheEditorList", false, false, true, {"Editor", "P", "A", "B", "B1"}},
        RouteRow{"EditorListUsedAsItIs", false, true, true, {"Editor"}}),
    test::RowName<RouteRow>);

// One call of OnMoveCar: the point being driven to, its distance, and the index and state expected
// afterwards.
struct FollowRow {
  const char* name;
  int index;
  float distance;  // of the point at `index` from the car
  bool IsEnemyCar;
  int expectedIndex;
  CarState expectedState;
};

// A bare car (no agent) on three points; OnMoveCar is called directly, so distances are exact.
class CarRouteFollowing : public test::WorldTest, public testing::WithParamInterface<FollowRow> {};

TEST_P(CarRouteFollowing, SwitchesInsideThreeAndAHalfUnits) {
  const FollowRow& row = GetParam();
  CarFSM& car = world.CreateObject("Car").AddComponent<CarFSM>();
  for (int i = 0; i < 3; ++i) {
    engine::Object& point = world.CreateObject("Point");
    // The points start at x = 20, 40 and 60, far outside the switching distance. Only the one
    // under test is then moved to its exact distance along z, so no other point can cause a
    // switch.
    point.GetTransform().SetPosition({20.0f * static_cast<float>(i + 1), 0, 0});
    car.carSettings.wayPoints.push_back({"", &point});
  }
  car.carSettings.wayPoints[static_cast<std::size_t>(row.index)].Get()->GetTransform().SetPosition(
      {0, 0, row.distance});
  car.carSettings.wayPointIndx = row.index;
  car.carSettings.IsEnemyCar = row.IsEnemyCar;
  car.carSettings.currentState = CarState::PATROL;
  car.OnMoveCar();
  EXPECT_EQ(car.carSettings.wayPointIndx, row.expectedIndex);
  EXPECT_EQ(car.carSettings.currentState, row.expectedState);
}

// The comparison is strict: at 3.5 the car keeps its point, at 3.49 it takes the next. 3.5 has an
// exact float value, so the boundary row doesn't hang on rounding. After index 2 both kinds of car
// go to index 0, but the enemy car also changes to STOP.
INSTANTIATE_TEST_SUITE_P(
    Table, CarRouteFollowing,
    testing::Values(FollowRow{"ExactlyThreeAndAHalfDrivesOn", 0, 3.5f, false, 0, CarState::PATROL},
                    FollowRow{"JustInsideSwitches", 0, 3.49f, false, 1, CarState::PATROL},
                    FollowRow{"LastPointLeadsToTheFirst", 2, 3.49f, false, 0, CarState::PATROL},
                    FollowRow{"EnemyCarMidRouteDrivesOn", 1, 3.49f, true, 2, CarState::PATROL},
                    FollowRow{"EnemyCarStopsAtTheEndWithIndexZero", 2, 3.49f, true, 0,
                              CarState::STOP}),
    test::RowName<FollowRow>);

// What a single state step must leave behind. spinningBefore decides whether the step counts as a
// change, since the sound and the agent's stop flag may depend on it.
struct StepRow {
  const char* name;
  CarState state;
  bool spinningBefore;
  float expectedSpeed;
  float expectedTurnSpeed;  // < 0: left as it was
  bool expectedStopped;
  int expectedWheels;
  float expectedVolume;
  bool expectedDrivable;
};

// These starting values differ from whatever the states set, so a field that still holds one was
// not written by the step.
constexpr float kSpeedBefore = 1.25f;
constexpr float kTurnBefore = 10.0f;
constexpr float kVolumeBefore = 0.7f;

class CarStep : public test::CityLifeScene, public testing::WithParamInterface<StepRow> {};

TEST_P(CarStep, SetsAgentWheelsAndSoundOnTheChangeOnly) {
  const StepRow& row = GetParam();
  engine::Object& route = Route({{0, 0, 0}, {0, 0, 30}});
  CarFSM& car = Car({0, 0, 0}, &route, 1, row.state);
  // Four different speeds, so the agent's speed shows which setting the state read.
  car.carSettings.stopSpeed = 0.5f;
  car.carSettings.patrolSpeed = 4.0f;
  car.carSettings.alertSpeed = 9.0f;
  car.carSettings.destroySpeed = 0.25f;
  car.OnEnableWheel(row.spinningBefore);
  car.Sound()->volume = kVolumeBefore;
  auto* agent = car.GetComponent<engine::NavAgent>();
  agent->SetSpeed(kSpeedBefore);
  agent->angularSpeed = kTurnBefore;
  // Stopped beforehand so that a release is visible: a row that expects false proves the state let
  // the agent go, and one that expects true shows it did not.
  agent->SetStopped(true);
  Step();  // start-up; the machine's first step comes with the next frame
  ASSERT_TRUE(car.carSettings.IsDrivable);
  ASSERT_FLOAT_EQ(agent->speed, kSpeedBefore) << "no step before the starting wait is over";
  Step();
  EXPECT_FLOAT_EQ(agent->speed, row.expectedSpeed);
  EXPECT_FLOAT_EQ(agent->angularSpeed,
                  row.expectedTurnSpeed < 0 ? kTurnBefore : row.expectedTurnSpeed);
  EXPECT_EQ(agent->IsStopped(), row.expectedStopped);
  EXPECT_EQ(SpinningWheels(car), row.expectedWheels);
  EXPECT_EQ(car.IsWheelSpinning(), row.expectedWheels == 4);
  EXPECT_FLOAT_EQ(car.Sound()->volume, row.expectedVolume);
  EXPECT_EQ(car.carSettings.IsDrivable, row.expectedDrivable);
}

// PATROL writes speed and turn speed in either case, but releases the agent and raises the volume
// only when the wheels were not yet spinning. STOP likewise lowers the volume to 0.3 only if they
// were. ALERT starts the wheels without touching the volume, and DESTROY leaves them spinning
// while it silences the engine and clears IsDrivable.
INSTANTIATE_TEST_SUITE_P(
    Table, CarStep,
    testing::Values(
        StepRow{"StopWhileDriving", CarState::STOP, true, 0.5f, -1, true, 0, 0.3f, true},
        StepRow{"StopWhileStanding", CarState::STOP, false, 0.5f, -1, true, 0, kVolumeBefore, true},
        StepRow{"PatrolFromStanding", CarState::PATROL, false, 4.0f, 180, false, 4, 1.0f, true},
        StepRow{"PatrolWhileSpinningLeavesAgentAndSound", CarState::PATROL, true, 4.0f, 180, true,
                4, kVolumeBefore, true},
        StepRow{"AlertFromStandingKeepsTheVolume", CarState::ALERT, false, 9.0f, 250, false, 4,
                kVolumeBefore, true},
        StepRow{"DestroySilencesAndEnds", CarState::DESTROY, true, 0.25f, -1, true, 4, 0.0f,
                false}),
    test::RowName<StepRow>);

class Traffic : public test::CityLifeScene {};

TEST_F(Traffic, DestroyEndsTheMachineAtTheNextFrame) {
  engine::Object& route = Route({{0, 0, 0}, {0, 0, 30}});
  CarFSM& car = Car({0, 0, 0}, &route, 1, CarState::DESTROY);
  // The first frame is start-up and the second runs the DESTROY step, which clears IsDrivable.
  Steps(2);
  ASSERT_FALSE(car.carSettings.IsDrivable);
  // Put back to PATROL by hand: a machine still running would spin the wheels, raise the volume
  // and drive off within the next second.
  car.carSettings.currentState = CarState::PATROL;
  RunSeconds(1);
  EXPECT_EQ(SpinningWheels(car), 0) << "no PATROL step ran";
  EXPECT_FLOAT_EQ(car.Sound()->volume, 0.0f);
  EXPECT_LT(engine::Length(car.GetTransform().Position()), 0.5f);
}

TEST_F(Traffic, DrivesItsRouteWithWheelsSpinningAfterTheStartingWait) {
  engine::Object& route = Route({{0, 0, -8}, {0, 0, 8}});
  // The car stands on the first point and heads for index 1, with a wait of 1 s. The checks at 0.9
  // s and 1.2 s lie on either side of it.
  CarFSM& car = Car({0, 0, -8}, &route, 1, CarState::PATROL, 1.0f);
  engine::Object* wheel = car.GetObject().Find("WheelFL");
  RunSeconds(0.9);
  EXPECT_EQ(SpinningWheels(car), 0) << "still waiting to set off";
  EXPECT_LT(car.GetTransform().Position().z, -7.5f);
  RunSeconds(0.3);
  EXPECT_EQ(SpinningWheels(car), 4);
  EXPECT_FLOAT_EQ(car.Sound()->volume, CarFSM::kDriveVolume);
  const engine::Quat turnBefore = wheel->GetTransform().LocalRotation();
  Step();
  // The dot product of two equal unit quaternions is 1, so a distance from 1 means the wheel has
  // turned.
  EXPECT_GT(std::abs(glm::dot(turnBefore, wheel->GetTransform().LocalRotation()) - 1.0f), 1e-6f)
      << "the wheel turns from frame to frame";

  float farthest = -8.0f;
  // Ends as soon as the index wraps to 0; the limit of 250 frames makes a car that never arrives
  // fail the check below instead of hanging the test.
  for (int i = 0; i < 250 && car.carSettings.wayPointIndx != 0; ++i) {
    Step();
    farthest = std::max(farthest, car.GetTransform().Position().z);
  }
  EXPECT_EQ(car.carSettings.wayPointIndx, 0) << "the last point leads back to the first";
  // The switch happens within kSwitchPointDistance of the point at z = 8, so the car must have
  // come at least that close; an early wrap would fail here.
  EXPECT_GT(farthest, 8.0f - CarFSM::kSwitchPointDistance);
  EXPECT_EQ(car.carSettings.currentState, CarState::PATROL);
  RunSeconds(3);
  // Measured against the farthest point reached, so it shows the car really turned back and did
  // not just change its index.
  EXPECT_LT(car.GetTransform().Position().z, farthest - 2.0f)
      << "on its way back to the first point";
  EXPECT_EQ(SpinningWheels(car), 4);
}

TEST_F(Traffic, StopsBehindAStandingCarAndDrivesOnOnceItIsGone) {
  engine::Object& route = Route({{0, 0, -20}, {0, 0, 35}});
  // In STOP the leader stands at z = 10, in the path of the follower coming from z = -20.
  CarFSM& leader = Car({0, 0, 10}, &route, 1, CarState::STOP);
  CarFSM& follower = Car({0, 0, -20}, &route, 1, CarState::PATROL);
  RunSeconds(6);
  // Taken while the leader still exists, because the check after its removal needs the distance
  // too.
  const float gap = leader.GetTransform().Position().z - follower.GetTransform().Position().z;
  EXPECT_GT(gap, 5.0f) << "stopped short of the car ahead";
  EXPECT_LT(gap, 12.0f) << "after driving up to it";
  EXPECT_EQ(SpinningWheels(follower), 0);

  world.Destroy(leader.GetObject());
  RunSeconds(5.5);
  EXPECT_EQ(SpinningWheels(follower), 4) << "the way is clear: it drives on";
  // The leader stood at about z = 10, so 10 - gap is where the follower waited; it must have moved
  // more than one unit beyond that.
  EXPECT_GT(follower.GetTransform().Position().z, 10.0f - gap + 1.0f);
}

TEST_F(Traffic, TakenOutOfTrafficItNeverStepsOrLooksAgain) {
  engine::Object& route = Route({{0, 0, -20}, {0, 0, 35}});
  CarFSM& car = Car({0, 0, -20}, &route, 1, CarState::PATROL);
  RunSeconds(1);
  ASSERT_EQ(SpinningWheels(car), 4);
  // Taken out while driving, with the wheels on and the engine at drive volume, so the later
  // checks can tell "left as it was" from "switched off".
  ASSERT_TRUE(game::TakeOutOfTraffic(car.GetObject(), game::BodyRelease::FreeConstraints));
  Step();
  // Worked out after one more frame, from where the car is now, so the player stands 4 units in
  // front of it.
  const Vec3 ahead = car.GetTransform().Position() + car.GetTransform().Forward() * 4.0f;
  Player(ahead);
  // Both states are written by hand and must survive. STOP would be overwritten by a detector
  // timer that lets the car drive on, and PATROL by a detector that sees the player ahead.
  car.carSettings.currentState = CarState::STOP;
  RunSeconds(2);
  EXPECT_EQ(car.carSettings.currentState, CarState::STOP) << "no detector timer set PATROL";
  car.carSettings.currentState = CarState::PATROL;
  RunSeconds(1);
  EXPECT_EQ(car.carSettings.currentState, CarState::PATROL) << "no detector set STOP";
  EXPECT_EQ(SpinningWheels(car), 4) << "wheels are left as they were";
  EXPECT_FLOAT_EQ(car.Sound()->volume, CarFSM::kDriveVolume) << "and so is the engine";
  EXPECT_FALSE(car.GetComponent<engine::NavAgent>()->IsActiveAndEnabled());
  EXPECT_EQ(car.GetComponent<engine::Body>()->Constraints(), engine::BodyConstraints::None);
}

}  // namespace

namespace {

using TrafficFlow = test::CityLifeScene;

// Traffic keeps flowing: a car that has waited long enough behind something standing in its lane
// steers round it by the other lane and drives on along its route, while a car stopped for the
// player waits for the player.
TEST_F(TrafficFlow, ACarSteersRoundAStandingObstacleButWaitsForThePlayer) {
  // passes says whether the car is expected to get round an obstacle with this tag or to stay
  // behind it.
  struct Row {
    const char* tag;
    bool passes;
  };
  for (const Row row : {Row{"ConcreteBlock", true}, Row{"Enemy", true}, Row{"Player", false}}) {
    SCOPED_TRACE(row.tag);
    engine::Object& route = Route({{0, 0, -30}, {0, 0, 35}});
    CarFSM& car = Car({0, 0, -30}, &route, 1, CarState::PATROL);
    engine::Object& obstacle = Obstacle(row.tag, {0, 0, 0}, 1.2f);
    // Ends 2 s before the patience constant counted from the car's creation, so the car has driven
    // up to the obstacle but cannot yet have waited long enough to steer round it.
    RunSeconds(CarFSM::kPatience - 2.0f);
    const float waitedAt = car.GetTransform().Position().z;
    EXPECT_LT(waitedAt, -2.0f) << "stopped short of it";
    // Enough for the rest of the wait and the way round. The car that waits for the player gets
    // the same time, so its standing still is not just a matter of being checked too early.
    RunSeconds(14.0);
    const float z = car.GetTransform().Position().z;
    if (row.passes) {
      EXPECT_GT(z, 5.0f) << "past the obstacle";
      // The route runs along x = 0, so a small x means the car has left the other lane again.
      EXPECT_LT(std::abs(car.GetTransform().Position().x), 1.0f) << "back on its lane";
    } else {
      EXPECT_NEAR(z, waitedAt, 0.5f) << "still waiting";
    }
    // The rows share one world. A car or obstacle left over would stand in the next row's lane, so
    // everything goes and a frame passes before new ones are made.
    world.Destroy(obstacle);
    world.Destroy(car.GetObject());
    world.Destroy(route);
    Step();
  }
}

}  // namespace
