// The robot's flight as the rig's data builds it: take-off, hold and climb, release and sink, the
// ground it lands on, a second press in mid-air, and flying forward at five times the ground
// speed with the model tilted.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/core/ui_manager.h"
#include "game/rope_flight/robot/robot_scene.h"

namespace {

using game::UiManager;

class RobotFlight : public robottest::RobotScene {
 protected:
  // Frames until `seconds` of game time have passed since `from`.
  void RunFor(double seconds, double from) { RunUntil(from + seconds); }
  double Now() const { return world.GetTime().GameTime(); }
  float HorizontalDistance(const engine::Vec3& a, const engine::Vec3& b) const {
    return engine::Length(engine::Vec3{a.x - b.x, 0.0f, a.z - b.z});
  }
  // Degrees between the model's up and the robot's up.
  float ModelTilt() const {
    const engine::Transform& model = flight->PlayerMesh()->GetTransform();
    return engine::Angle(model.Up(), robotObject->GetTransform().Up());
  }
};

TEST_F(RobotFlight, ATapLiftsTheRobotHoldsItUntilOneSecondAndLetsItSinkOntoTheFloor) {
  Ground("Floor");
  StartRig();
  const float start = Height();
  const double t0 = Now();
  robot->OnFlyingDown();
  robot->OnFlyingUP();
  EXPECT_TRUE(UiManager::IsFly);
  EXPECT_TRUE(RobotAnimator().GetBool("IsFlying"));
  EXPECT_NEAR(robot->upPos.y, start + 3.0f, 1e-4f);

  RunFor(0.2, t0);
  EXPECT_NEAR(Height() - start, 0.8f, 0.09f) << "the take-off boost: 4 units per second";
  RunFor(0.8, t0);
  const float hold = Height() - start;
  EXPECT_NEAR(hold, 2.5f, 0.1f) << "stops within 0.5 of upPos";
  RunFor(0.96, t0);
  EXPECT_NEAR(Height() - start, hold, 1e-3f) << "held until one second after take-off";
  EXPECT_TRUE(UiManager::IsFly);

  RunFor(1.04, t0);
  const float sinkFrom = Height();
  RunFor(1.29, t0);
  EXPECT_NEAR(sinkFrom - Height(), 1.0f, 0.09f) << "sinks at 4 units per second";

  while (UiManager::IsFly && Now() < t0 + 3.0)
    Step();
  EXPECT_FALSE(UiManager::IsFly) << "landed on the floor";
  EXPECT_FALSE(robot->isNormalFlying);
  EXPECT_FALSE(robot->isFirstFly);
  EXPECT_FALSE(RobotAnimator().GetBool("IsFlying"));
  EXPECT_EQ(flight->currentFS, game::FlyingState::Normal);
  EXPECT_LE(Height() - start, 0.41f) << "within the ground ray's reach";
  Steps(30);
  EXPECT_NEAR(Height(), start, 0.05f) << "the controller puts it back on its feet";
}

TEST_F(RobotFlight, HoldingClimbsWithoutLimitAndAReleaseSinksItBackToTheFloor) {
  Ground("Floor");
  StartRig();
  const double t0 = Now();
  robot->OnFlyingDown();
  RunFor(2.0, t0);
  const float at2 = Height();
  RunFor(3.0, t0);
  EXPECT_NEAR(Height() - at2, 2.5f, 0.06f) << "2.5 units per second after the first second";
  EXPECT_GT(Height(), 6.0f);

  robot->OnFlyingUP();
  EXPECT_EQ(flight->currentFS, game::FlyingState::FlyingIdle);
  const float top = Height();
  RunFor(3.5, t0);
  EXPECT_NEAR(top - Height(), 2.0f, 0.09f) << "a release after the first second sinks at once";
  while (UiManager::IsFly && Now() < t0 + 8.0)
    Step();
  EXPECT_FALSE(UiManager::IsFly);
  EXPECT_LT(Height(), 0.45f);
}

// The HUD passes no release while the player is dead: the robot lets go by itself.
TEST_F(RobotFlight, ARobotWhosePlayerDiesWhileClimbingSinksAndLands) {
  Ground("Floor");
  StartRig();
  const float start = Height();
  const double t0 = Now();
  robot->OnFlyingDown();
  RunFor(1.5, t0);
  UiManager::IsPlayerAlive = false;
  const float top = Height();
  RunFor(2.0, t0);
  EXPECT_NEAR(top - Height(), 2.0f, 0.12f) << "sinks at 4 units per second";
  EXPECT_FALSE(robot->isNormalFly);
  while (UiManager::IsFly && Now() < t0 + 5.0)
    Step();
  EXPECT_FALSE(UiManager::IsFly) << "landed on the floor";
  EXPECT_LE(Height() - start, 0.41f);
}

struct GroundRow {
  std::string name;
  const char* tag;
};
void PrintTo(const GroundRow& row, std::ostream* out) {
  *out << row.name;
}

class RobotLanding : public robottest::RobotScene,
                     public ::testing::WithParamInterface<GroundRow> {};

// Whatever the robot comes down on bears it and ends the flight, whatever its tag.
TEST_P(RobotLanding, TheFlightEndsOnWhatItComesDownOn) {
  const GroundRow& row = GetParam();
  Ground(row.tag);
  StartRig();
  const double t0 = world.GetTime().GameTime();
  robot->OnFlyingDown();
  robot->OnFlyingUP();
  // Back at the ground 1.6 s after a tap; the flight has ended by then.
  bool rayMetGround = false;
  while (world.GetTime().GameTime() < t0 + 2.3) {
    Step();
    const auto& hit = robot->hitInfo;
    if (hit && hit->object && hit->object->CompareTag(row.tag)) rayMetGround = true;
  }
  EXPECT_TRUE(rayMetGround);
  EXPECT_FALSE(UiManager::IsFly);
  EXPECT_FALSE(robot->isNormalFlying);
}

INSTANTIATE_TEST_SUITE_P(Tags, RobotLanding,
                         ::testing::Values(GroundRow{"Floor", "Floor"}, GroundRow{"Roof", "Roof"},
                                           GroundRow{"Road", "Road"}, GroundRow{"Car", "Car"},
                                           GroundRow{"ConcreteBlock", "ConcreteBlock"},
                                           GroundRow{"Building", "Building"},
                                           GroundRow{"Untagged", "Untagged"}),
                         gametest::RowName{});

// Coming down on an edge: a building's rim beside a roof slab set in from it (the ray meets the
// rim), or two blocks with a gap under the robot's middle (the ray meets nothing, the robot rests
// on both). Either way the flight ends where the robot stood.
struct EdgeRow {
  std::string name;
  std::vector<float> edges;  // x of the inner edge of each box the robot stands on
};
void PrintTo(const EdgeRow& row, std::ostream* out) {
  *out << row.name;
}

class RobotEdge : public robottest::RobotScene, public ::testing::WithParamInterface<EdgeRow> {};

TEST_P(RobotEdge, ARestOnAnEdgeIsALanding) {
  const EdgeRow& row = GetParam();
  Ground("Floor", -20.0f);
  constexpr float kWidth = 10.0f;
  for (float edge : row.edges) {
    const float side = edge < 0.0f ? -1.0f : 1.0f;
    Ground("Building", 0.0f, edge + side * kWidth * 0.5f, 0.0f, kWidth);
  }
  if (row.edges.size() == 1) {  // the roof slab, set in 0.2 from the building's sides
    const float edge = row.edges.front();
    Ground("Roof", 0.2f, edge - kWidth * 0.5f - 0.2f, 0.0f, kWidth - 0.4f);
  }
  StartRig();
  const float stood = Height();
  const double t0 = world.GetTime().GameTime();
  robot->OnFlyingDown();
  robot->OnFlyingUP();
  while (world.GetTime().GameTime() < t0 + 2.6 && UiManager::IsFly)
    Step();
  EXPECT_FALSE(UiManager::IsFly) << "the flight ended on the edge";
  EXPECT_FALSE(robot->isNormalFlying);
  EXPECT_NEAR(Height(), stood, 0.3f) << "where it stood before";
}

INSTANTIATE_TEST_SUITE_P(Edges, RobotEdge,
                         ::testing::Values(EdgeRow{"RoofRim", {0.1f}},
                                           EdgeRow{"BetweenTwoBlocks", {-0.1f, 0.1f}}),
                         gametest::RowName{});

TEST_F(RobotFlight, ASecondPressInMidAirResetsNothingAndALandingReadiesTheNextTakeOff) {
  Ground("Floor");
  StartRig();
  const double t0 = Now();
  robot->OnFlyingDown();
  const engine::Vec3 upPos = robot->upPos;
  EXPECT_EQ(LiveEffects(), 1) << "the start effect";
  RunFor(0.2, t0);
  robot->OnFlyingUP();
  RunFor(0.4, t0);
  robot->OnFlyingDown();
  EXPECT_EQ(robot->upPos, upPos);
  EXPECT_EQ(LiveEffects(), 1) << "no second start effect in the same flight";
  EXPECT_EQ(flight->currentFS, game::FlyingState::FlyingIdle);

  RunFor(1.2, t0);
  EXPECT_TRUE(robot->isUpBeforeFly) << "the first take-off's timer, not a new one";
  robot->OnFlyingUP();
  const float released = Height();
  RunFor(1.3, t0);
  EXPECT_LT(Height(), released - 0.3f) << "sinks at once: the one-second wait is long over";

  while (UiManager::IsFly && Now() < t0 + 4.0)
    Step();
  ASSERT_FALSE(UiManager::IsFly);
  EXPECT_EQ(LiveEffects(), 1) << "the start effect is gone; the landing effect plays";
  Steps(10);

  robot->OnFlyingDown();
  EXPECT_TRUE(robot->isFirstFly);
  EXPECT_FALSE(robot->isUpBeforeFly) << "a new flight waits its own second";
  EXPECT_NEAR(robot->upPos.y, Height() + 3.0f, 1e-4f);
  EXPECT_EQ(flight->currentFS, game::FlyingState::StartFly);
  EXPECT_EQ(LiveEffects(), 2) << "the landing effect and the new start effect";
}

TEST_F(RobotFlight, FlyingForwardIsFiveTimesTheGroundSpeedAndTiltsTheModel) {
  Ground("Floor", 0.0f, 0.0f, 0.0f, 300.0f);
  StartRig();
  Stick(1.0f);
  Steps(60);
  engine::Vec3 from = RobotPosition();
  Steps(25);
  const float ground = HorizontalDistance(RobotPosition(), from) / 0.5f;
  EXPECT_NEAR(ground, 4.5f, 0.3f) << "the robot's own running speed";
  EXPECT_LT(ModelTilt(), 0.01f) << "no tilt on the ground";

  Stick(0.0f);
  Steps(25);
  robot->OnFlyingDown();  // from standing: the flight must still steer
  Steps(25);
  Stick(1.0f);
  Steps(50);
  from = RobotPosition();
  Steps(25);
  const float air = HorizontalDistance(RobotPosition(), from) / 0.5f;
  EXPECT_NEAR(air / ground, 5.0f, 0.4f) << "ground " << ground << ", air " << air;
  const float tilt = ModelTilt();
  EXPECT_GT(tilt, 10.0f) << "settles between the forward and the upright pose";
  EXPECT_LT(tilt, 30.0f);
  const engine::Transform& model = flight->PlayerMesh()->GetTransform();
  EXPECT_GT(glm::dot(model.Up(), robotObject->GetTransform().Forward()), 0.1f)
      << "leans into the flight";

  Stick(0.0f);
  Steps(150);
  EXPECT_LT(ModelTilt(), 1.5f) << "back upright without the stick";
  EXPECT_TRUE(UiManager::IsFly);
}

}  // namespace
