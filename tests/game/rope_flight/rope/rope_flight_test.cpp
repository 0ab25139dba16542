// The rope hero's flight from the HUD's rope button to the end of the climb, the flight's speed
// bands and stop test, the end-of-flight alignment and the rope's chaining.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "game/core/rope_manager.h"
#include "game/rope_flight/rope/rope_scene.h"
#include "game/ui/gameplay_hud.h"

namespace {

using engine::Vec3;
using game::RopeManager;
using game::RopeState;
using game::UiManager;

class RopeFlight : public ropetest::RopeScene {
 protected:
  // A wall across the camera's view: its front face at z = 8, wide and tall.
  engine::Object& Tower() { return AddBox("Tower", "Building", {0, 15, 10}, {60, 30, 4}); }

  // The HUD, wired to the rope hero as the scene data wires it.
  game::ui::GameplayHud& Hud() {
    engine::Object& object = world.CreateObject("Hud");
    object.SetActive(false);
    auto& hud = object.AddComponent<game::ui::GameplayHud>();
    hud.uiManagerproperties.ropeHeroManager.object = heroObject;
    object.SetActive(true);
    return hud;
  }

  // Frames until `done` holds, at most `limit`; returns the frames taken (limit + 1: never).
  template <class Done>
  int StepUntil(Done done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (done()) return i;
    }
    return limit + 1;
  }
};

TEST_F(RopeFlight, RopeButtonRisesFliesToTheAnchorAndClimbs) {
  engine::Object& tower = Tower();
  const auto aim = Aim();
  ASSERT_TRUE(aim.has_value());
  game::ui::GameplayHud& hud = Hud();
  Step();

  Vec3 start = HeroPosition();
  hud.CreateRope();
  EXPECT_TRUE(UiManager::IsRopeCreating);
  EXPECT_FALSE(body->UseGravity()) << "the request switches gravity off";
  EXPECT_TRUE(hero->isBeforeFly);
  EXPECT_LT(engine::Distance(hero->upPos, start + Vec3(-2, 10, 0)), 1e-4f);

  start = HeroPosition();
  Step();  // the caster attaches in its next frame, and the rise starts in the same frame
  ASSERT_TRUE(RopeManager::IsRopeCreated);
  EXPECT_TRUE(UiManager::IsRopeCreating) << "the request stays armed after attaching";
  EXPECT_LT(engine::Distance(game::RopeHeroManager::targetPos, aim->point), 1e-3f);
  EXPECT_EQ(game::RopeHeroManager::targetTransform.Get(), &tower);
  EXPECT_EQ(Markers(), 1);
  EXPECT_TRUE(line->Enabled());
  EXPECT_TRUE(engine::ApproximatelyEqual(line->GetPosition(1), game::RopeHeroManager::targetPos));
  EXPECT_TRUE(animator->GetBool("IsRopeFly"));
  EXPECT_TRUE(Live("LeftHand") && Live("RightHand")) << "the hands are live in flight";
  EXPECT_NEAR(engine::Distance(HeroPosition(), start), hero->moveUpSpeed * 0.02f, 1e-3f);

  hud.CreateRope();  // a press while the rope is attached changes nothing
  EXPECT_TRUE(hero->isBeforeFly);

  const int rise = StepUntil([&] { return !hero->isBeforeFly; }, 200);
  EXPECT_LE(rise, 70) << "10.2 units at moveUpSpeed";
  EXPECT_TRUE(RopeManager::IsRopeCreated);

  const int flight = StepUntil([&] { return !RopeManager::IsRopeCreated; }, 400);
  ASSERT_LE(flight, 400) << "the stop ray ends the flight";
  EXPECT_LT(engine::Distance(HeroPosition(), game::RopeHeroManager::targetPos), 2.0f);
  EXPECT_FALSE(line->Enabled()) << "the line is hidden when the flight ends";
  EXPECT_FALSE(Live("LeftHand") || Live("RightHand")) << "the flight's hands are off again";
  EXPECT_EQ(game::RopeHeroStateManager::currentRopeState, RopeState::Climbing)
      << "EndFly moves on to Climbing before the frame is over";
  EXPECT_TRUE(UiManager::IsClimbing);
  EXPECT_FALSE(animator->GetBool("IsRopeFly"));
  EXPECT_TRUE(animator->GetBool("IsClimbing"));
  EXPECT_FALSE(body->UseGravity()) << "no rope step turns gravity back on";
  // The alignment ray met the tower's front face (normal -Z): the hero looks into it, along +Z.
  EXPECT_LT(engine::Angle(heroObject->GetTransform().Rotation(), engine::kIdentity), 0.05f);

  // The tower's top is far above: the climbing animation climbs on at its end.
  const float climbFrom = HeroPosition().y;
  Steps(90);
  EXPECT_TRUE(UiManager::IsClimbing) << "the wall goes on above the hero";
  EXPECT_TRUE(animator->GetBool("IsClimbing"));
  EXPECT_GT(HeroPosition().y - climbFrom, 2.0f) << "the climbing animation moves the hero up";
}

// A climb whose wall top is within reach ends on the top; one whose top is higher climbs on until
// the top comes within reach. The hero hangs at the wall's face (z = 3) facing it.
struct ClimbRow {
  const char* name;
  float wallHeight;
  int frameLimit;
};

class RoofClimb : public RopeFlight, public testing::WithParamInterface<ClimbRow> {};

TEST_P(RoofClimb, EndsStandingOnTheRoof) {
  const ClimbRow& row = GetParam();
  AddBox("Block", "Building", {100, row.wallHeight * 0.5f, 5}, {10, row.wallHeight, 4});
  camera->GetTransform().SetEulerAngles({-80, 0, 0});
  Hold({100, 2, 2.5f});
  heroObject->GetTransform().SetEulerAngles({0, 0, 0});
  Step();
  hero->OnEndFly();
  const int frames = StepUntil([] { return !UiManager::IsClimbing; }, row.frameLimit);
  ASSERT_LE(frames, row.frameLimit) << "the climb ends";
  EXPECT_NEAR(HeroPosition().y, row.wallHeight, 0.2f) << "on the top";
  EXPECT_GT(HeroPosition().z, 3.2f) << "over the edge";
  RunUntil(world.GetTime().GameTime() + 1.5);
  EXPECT_NEAR(HeroPosition().y, row.wallHeight, 0.2f) << "and stays there";
  EXPECT_EQ(game::RopeHeroStateManager::currentRopeState, RopeState::Normal);
  EXPECT_FALSE(animator->GetBool("IsClimbing"));
}

INSTANTIATE_TEST_SUITE_P(Rows, RoofClimb,
                         testing::Values(ClimbRow{"TopWithinReach", 5.0f, 100},
                                         ClimbRow{"TopFarAboveClimbsOn", 14.0f, 700}),
                         gametest::RowName{});

TEST_F(RopeFlight, RequestWithNoBuildingUnderTheAimWaitsWhereTheHeroStands) {
  Steps(5);
  const Vec3 standing = HeroPosition();
  UiManager::IsRopeCreating = true;
  hero->CreateRope();
  Steps(10);
  EXPECT_LT(engine::Distance(HeroPosition(), standing), 1e-3f);
  EXPECT_FALSE(RopeManager::IsRopeCreated);
  EXPECT_TRUE(UiManager::IsRopeCreating) << "an aim that meets nothing keeps the request";

  Tower();
  Step();
  EXPECT_TRUE(RopeManager::IsRopeCreated);
  EXPECT_GT(engine::Distance(HeroPosition(), standing), 0.1f) << "the rise starts now";
}

struct BandRow {
  const char* name;
  float distance;  // from the hero to the anchor, straight up
  bool wallAhead;
  float expectedMove;  // units this frame, with moveForwardSpeed 1
  bool flightEnds;
};

class FlightBands : public RopeFlight, public testing::WithParamInterface<BandRow> {};

TEST_P(FlightBands, MoveAndStopByDistanceToTheAnchor) {
  const BandRow& row = GetParam();
  const Vec3 from{100, 5, 0};
  if (row.wallAhead) AddBox("Wall", "Building", {100, 5, 1.5f}, {10, 20, 1});
  hero->moveForwardSpeed = 1.0f;
  game::RopeHeroManager::targetPos = from + Vec3(0, row.distance, 0);
  RopeManager::IsRopeCreated = true;
  Hold(from);
  Step();
  EXPECT_NEAR(engine::Distance(HeroPosition(), from), row.expectedMove, 1e-4f);
  EXPECT_EQ(!RopeManager::IsRopeCreated, row.flightEnds);
  EXPECT_EQ(game::RopeHeroStateManager::currentRopeState,
            row.flightEnds ? RopeState::Climbing : RopeState::Normal);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FlightBands,
    testing::Values(BandRow{"FarMovesAtFive", 6.0f, false, 5.0f * 0.02f, false},
                    BandRow{"AtFiveMovesAtForwardSpeed", 5.0f, false, 0.02f, false},
                    BandRow{"JustOutsideHalfUnitMovesOn", 0.51f, false, 0.02f, false},
                    BandRow{"AtHalfUnitHasReachedTheAnchor", 0.5f, false, 0.0f, true},
                    BandRow{"AtTwoNoStopRay", 2.0f, true, 0.02f, false},
                    BandRow{"JustInsideTwoStopsAndStillMoves", 1.99f, true, 0.02f, true},
                    BandRow{"JustInsideTwoWithNothingAheadFliesOn", 1.99f, false, 0.02f, false}),
    gametest::RowName{});

TEST_F(RopeFlight, RiseWithinATenthEndsAndTheApproachStartsInTheSameFrame) {
  hero->isBeforeFly = true;
  hero->upPos = {100, 5.05f, 0};
  game::RopeHeroManager::targetPos = {100, 5, 20};
  RopeManager::IsRopeCreated = true;
  Hold({100, 5, 0});
  Step();
  EXPECT_FALSE(hero->isBeforeFly);
  EXPECT_TRUE(engine::ApproximatelyEqual(hero->upPos, Vec3(0.0f)));
  EXPECT_NEAR(HeroPosition().z, 5.0f * 0.02f, 1e-4f);
}

// The end-of-flight turn: a ray from the hero towards the anchor, and the hero upright looking
// against the normal of what it meets. The hero starts at (100, 5, 0) turned to yaw 30.
struct AlignRow {
  const char* name;
  Vec3 wallCenter;  // a 10 x 20 x 1 wall
  Vec3 wallEuler;
  Vec3 anchor;                       // RopeHeroManager::targetPos
  std::optional<float> expectedYaw;  // nullopt: the rotation is kept
};

class FlightAlignment : public RopeFlight, public testing::WithParamInterface<AlignRow> {};

TEST_P(FlightAlignment, FacesTheSurfaceMetTowardsTheAnchor) {
  const AlignRow& row = GetParam();
  AddBox("Wall", "Building", row.wallCenter, {10, 20, 1}, row.wallEuler);
  Hold({100, 5, 0});
  heroObject->GetTransform().SetEulerAngles({0, 30, 0});
  Step();
  const engine::Quat turned = heroObject->GetTransform().Rotation();
  game::RopeHeroManager::targetPos = row.anchor;
  hero->SetupPlayerDirection();
  const engine::Quat expected =
      row.expectedYaw ? engine::FromEuler({0, *row.expectedYaw, 0}) : turned;
  EXPECT_LT(engine::Angle(heroObject->GetTransform().Rotation(), expected), 0.05f)
      << "euler " << heroObject->GetTransform().EulerAngles().x << ", "
      << heroObject->GetTransform().EulerAngles().y << ", "
      << heroObject->GetTransform().EulerAngles().z;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FlightAlignment,
    testing::Values(
        // The anchor's own position vector points along +X, past the wall: only the ray from the
        // hero to the anchor meets it.
        AlignRow{"WallAheadFacesIt", {100, 5, 2}, {0, 0, 0}, {100, 5, 1.5f}, 0.0f},
        AlignRow{"WallBehindFacesIt", {100, 5, -2}, {0, 0, 0}, {100, 5, -1.5f}, 180.0f},
        AlignRow{"TurnedWallFacesItsFace", {100, 5, 2.5f}, {0, 40, 0}, {100, 5, 2}, 40.0f},
        AlignRow{"SideWallFacesIt", {102, 5, 0}, {0, 90, 0}, {101.5f, 6, 0}, 90.0f},
        AlignRow{"AnchorOutOfReachKeepsTheRotation",
                 {100, 5, 5},
                 {0, 0, 0},
                 {100, 5, 4.5f},
                 std::nullopt},
        AlignRow{
            "RoofBelowKeepsTheRotation", {100, 2, 0}, {90, 0, 0}, {100, 4.5f, 0}, std::nullopt},
        AlignRow{
            "AnchorAtTheHeroKeepsTheRotation", {100, 5, 2}, {0, 0, 0}, {100, 5, 0}, std::nullopt}),
    gametest::RowName{});

// A chained flight has no rise to turn the hero to the building: it may fly backwards, its stop
// ray meeting nothing. Reaching the anchor ends the flight all the same, and the hero turns to
// the wall.
TEST_F(RopeFlight, AFlightWhoseStopRayMeetsNothingEndsAtTheAnchorFacingTheWall) {
  AddBox("Wall", "Building", {100, 6, 10.5f}, {10, 20, 1});
  Hold({100, 3, 0});
  heroObject->GetTransform().SetEulerAngles({0, 180, 0});
  game::RopeHeroManager::targetPos = {100, 5, 10};
  RopeManager::IsRopeCreated = true;
  hero->StartFly();
  const int frames = StepUntil([] { return !RopeManager::IsRopeCreated; }, 300);
  ASSERT_LE(frames, 300) << "the flight ends once the hero is at the anchor";
  EXPECT_LE(engine::Distance(HeroPosition(), game::RopeHeroManager::targetPos), 0.5f);
  EXPECT_EQ(game::RopeHeroStateManager::currentRopeState, RopeState::Climbing);
  EXPECT_FALSE(Live("LeftHand") || Live("RightHand"));
  EXPECT_LT(engine::Angle(heroObject->GetTransform().Rotation(), engine::kIdentity), 0.05f)
      << "turned from yaw 180 to look into the wall";
}

// The hero held just short of a wall, with the request armed from an earlier press and the aim
// on the wall: each flight ends at once, and the next rope follows without a press.
TEST_F(RopeFlight, AFlightsEndSpendsTheRequestSoNoRopeFollowsWithoutAPress) {
  Tower();
  Hold(Aim()->point + Vec3(0, -0.5f, -1.0f));
  Step();
  UiManager::IsRopeCreating = true;
  Step();
  EXPECT_EQ(Markers(), 1);
  EXPECT_FALSE(RopeManager::IsRopeCreated) << "the hero was at the wall: the flight is over";
  EXPECT_FALSE(UiManager::IsRopeCreating) << "the flight's end spends the request";
  Steps(30);
  EXPECT_EQ(Markers(), 1) << "the aim still meets the building, but nobody pressed";
}

TEST_F(RopeFlight, ARequestNoBuildingAnswersLapsesAfterItsLifetime) {
  camera->GetTransform().SetEulerAngles({-80, 0, 0});  // the aim meets nothing
  UiManager::IsRopeCreating = true;
  hero->CreateRope();
  const int lapsed = StepUntil([] { return !UiManager::IsRopeCreating; }, 200);
  EXPECT_NEAR(static_cast<float>(lapsed) * 0.02f, game::RopeGenerator::kRequestLifetime, 0.05f);
  camera->GetTransform().SetEulerAngles({0, 0, 0});
  Tower();
  Steps(5);
  EXPECT_EQ(Markers(), 0) << "the camera swinging onto a building later fires nothing";
}

TEST_F(RopeFlight, ASwitchToAnotherFormDropsThePendingRequest) {
  camera->GetTransform().SetEulerAngles({-80, 0, 0});
  engine::Object& rosterObject = world.CreateObject("Roster");
  auto& roster = rosterObject.AddComponent<game::PlayerManager>();
  roster.players.resize(2);
  roster.players[1].object = heroObject;
  UiManager::IsRopeCreating = true;
  roster.SwitchPlayerModel(1);
  EXPECT_FALSE(UiManager::IsRopeCreating);
}

// Flights that something holds back: each ends with the rope let go and the flags cleared, in
// about the time its travel needs, never hanging in the air for good.
struct BlockedRow {
  const char* name;
  Vec3 start;                    // where the hero stands when the rope is pressed
  std::vector<Vec3> boxCenters;  // "Building" boxes, with the sizes below
  std::vector<Vec3> boxSizes;
  int frameLimit;  // the flight's travel and a little more
};

class BlockedFlights : public RopeFlight, public testing::WithParamInterface<BlockedRow> {};

TEST_P(BlockedFlights, EndWithTheFlagsCleared) {
  const BlockedRow& row = GetParam();
  Tower();
  for (std::size_t i = 0; i < row.boxCenters.size(); ++i) {
    AddBox("Block", "Building", row.boxCenters[i], row.boxSizes[i]);
  }
  game::ui::GameplayHud& hud = Hud();
  heroObject->GetTransform().SetPosition(row.start);
  camera->GetTransform().SetPosition(row.start + Vec3(0, 2, -2));
  Steps(3);
  hud.CreateRope();
  Step();
  ASSERT_TRUE(RopeManager::IsRopeCreated) << "the rope attaches to the tower";
  const int frames = StepUntil([] { return !RopeManager::IsRopeCreated; }, row.frameLimit);
  EXPECT_LE(frames, row.frameLimit) << "the flight ends";
  EXPECT_FALSE(UiManager::IsRopeCreating);
  EXPECT_FALSE(line->Enabled());
  Steps(100);
  EXPECT_EQ(Markers(), 1) << "and no rope follows unasked";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BlockedFlights,
    testing::Values(
        // The rise target, 2 units west and 10 up, lies inside a wall the hero stands against.
        BlockedRow{"RiseIntoAWall", {1.6f, 0, 0}, {{-0.5f, 10, 0}}, {{3, 20, 3}}, 400},
        // A block between the hero and the anchor: the hero is pressed against it.
        BlockedRow{"PathThroughABuilding", {0, 0, -4}, {{0, 18, 4}}, {{40, 24, 6}}, 260},
        // Nothing in the way: the rope at the camera's aim, the flight to it.
        BlockedRow{"DefaultAim", {0, 0, 0}, {}, {}, 300}),
    gametest::RowName{});

TEST_F(RopeFlight, AimCrossingSomethingElseDuringAFlightEndsTheChain) {
  Tower();
  Hold({1, 3, 3});
  Step();
  UiManager::IsRopeCreating = true;
  Step();
  ASSERT_TRUE(RopeManager::IsRopeCreated);
  engine::Object& sign = AddBox("Sign", "Untagged", {0, 2.5f, 0.5f}, {6, 2, 0.2f});
  Step();
  EXPECT_FALSE(UiManager::IsRopeCreating);
  EXPECT_TRUE(RopeManager::IsRopeCreated) << "the attached rope goes on";
  world.DestroyNow(sign);
  physics->SyncTransforms();
  ASSERT_LE(StepUntil([] { return !RopeManager::IsRopeCreated; }, 200), 200);
  Steps(5);
  EXPECT_EQ(Markers(), 1);
}

}  // namespace
