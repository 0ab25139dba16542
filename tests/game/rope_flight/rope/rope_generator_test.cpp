// The rope caster on the gameplay camera: where a rope may attach (a building within 200 units
// under the aim, a request pending, no rope yet, the rope hero active), when a request lapses, and
// the rope line it shows.

#include <gtest/gtest.h>

#include "game/core/rope_manager.h"
#include "game/rope_flight/rope/rope_scene.h"

namespace {

using engine::Vec3;
using game::RopeManager;
using game::UiManager;

// Drives the rope caster through static flags: a test raises UiManager::IsRopeCreating, steps the
// world, then reads RopeManager::IsRopeCreated, the marker count and the line. The request has to
// be raised after the fixture is built, because the fixture's own Step runs the generator's start,
// which clears a pending request. WallAt measures along the same aim ray that the caster uses, so
// a row's distance can be compared directly with the caster's reach.
class RopeCaster : public ropetest::RopeScene {
 protected:
  // A wall square to the camera's forward axis whose front face the aim meets `distance` units
  // from the ray's origin.
  engine::Object& WallAt(float distance, const char* tag = "Building") {
    const engine::Ray ray = camera->GetComponent<engine::Camera>()->ViewportPointToRay(
        {game::RopeGenerator::kAimViewportX, game::RopeGenerator::kAimViewportY, 0.0f});
    // The face is a plane of constant z, so just the ray's z share of the distance counts: with
    // direction.z at 0.9, 100 units along the ray put the face 90 beyond the origin.
    const float face = ray.origin.z + distance * ray.direction.z;
    // The box is 2 deep, so a centre 1 beyond the face puts its near side exactly there.
    return AddBox("Wall", tag, {0, 0, face + 1.0f}, {4000, 4000, 2});
  }
};

struct RangeRow {
  const char* name;
  float distance;
  bool attaches;
};

class RopeCasterRange : public RopeCaster, public testing::WithParamInterface<RangeRow> {};

TEST_P(RopeCasterRange, AttachesOnlyWithinTwoHundredUnits) {
  WallAt(GetParam().distance);
  UiManager::IsRopeCreating = true;
  Step();
  EXPECT_EQ(RopeManager::IsRopeCreated, GetParam().attaches);
  EXPECT_TRUE(UiManager::IsRopeCreating) << "attached or still pending, the request stays";
}

INSTANTIATE_TEST_SUITE_P(Rows, RopeCasterRange,
                         testing::Values(RangeRow{"At199", 199.0f, true},
                                         RangeRow{"At201", 201.0f, false}),
                         gametest::RowName{});

TEST_F(RopeCaster, SceneStartClearsThePendingRequestAndHidesTheLine) {
  // Raised before the second generator exists; the fixture's generator has already started, so it
  // is the newcomer's start that has to clear the flag.
  UiManager::IsRopeCreating = true;
  engine::Object& other = world.CreateObject("Camera2");
  other.AddComponent<engine::Camera>();
  engine::Object& otherLine = world.CreateObject("Line2");
  auto& secondLine = otherLine.AddComponent<engine::LineRenderer>();
  auto& second = other.AddComponent<game::RopeGenerator>();
  second.linePath.object = &otherLine;
  EXPECT_TRUE(secondLine.Enabled());
  Step();
  EXPECT_FALSE(UiManager::IsRopeCreating);
  EXPECT_FALSE(secondLine.Enabled());
  EXPECT_FALSE(line->Enabled());
}

TEST_F(RopeCaster, TwoFramesOnABuildingAttachOnce) {
  WallAt(50.0f);
  UiManager::IsRopeCreating = true;
  Steps(2);
  EXPECT_TRUE(RopeManager::IsRopeCreated);
  EXPECT_EQ(Markers(), 1);
  EXPECT_TRUE(engine::ApproximatelyEqual(generator->temp, game::RopeHeroManager::targetPos));
}

TEST_F(RopeCaster, AimOnSomethingElseDropsTheRequest) {
  WallAt(30.0f, "Roof");
  UiManager::IsRopeCreating = true;
  Step();
  // A hit on another tag ends the request, while a wall out of reach leaves it pending, as the
  // At201 row shows.
  EXPECT_FALSE(UiManager::IsRopeCreating);
  EXPECT_FALSE(RopeManager::IsRopeCreated);
  EXPECT_EQ(Markers(), 0);
}

TEST_F(RopeCaster, IdleWhileAnotherFormIsActive) {
  WallAt(30.0f);
  UiManager::IsRopeCreating = true;
  game::PlayerManager::currentPlayerType = game::PlayerType::Monster;
  Steps(3);
  EXPECT_FALSE(RopeManager::IsRopeCreated);
  EXPECT_TRUE(UiManager::IsRopeCreating) << "the request waits for the rope hero";
  game::PlayerManager::currentPlayerType = game::PlayerType::RopeHero;
  Step();
  EXPECT_TRUE(RopeManager::IsRopeCreated);
}

TEST_F(RopeCaster, LineFollowsTheHeroWhileTheAnchorStaysPut) {
  engine::Object& wall = WallAt(30.0f);
  UiManager::IsRopeCreating = true;
  Step();
  ASSERT_TRUE(line->Enabled());
  const Vec3 anchor = line->GetPosition(1);
  engine::Object* origin = heroObject->Find("RopeOrigin");
  ASSERT_NE(origin, nullptr);
  // The wall moves after the attach, so an unchanged line end proves that the anchor is a fixed
  // world point and not tied to the wall.
  wall.GetTransform().Translate({0, 0, 5});
  Steps(3);
  EXPECT_TRUE(engine::ApproximatelyEqual(line->GetPosition(0), origin->GetTransform().Position()));
  EXPECT_TRUE(engine::ApproximatelyEqual(line->GetPosition(1), anchor));

  generator->EndFlying();
  UiManager::IsRopeCreating = false;
  RopeManager::IsRopeCreated = false;
  Steps(3);
  EXPECT_FALSE(line->Enabled()) << "hidden until a new request, whatever the aim meets";
  EXPECT_FALSE(generator->isFly);
}

}  // namespace
