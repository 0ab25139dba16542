// Surface direction: the face classification against the hit object's axes, the yaw table, and
// the DirectionManager service casting its ray at walls.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "game/game_world.h"
#include "game/rope_flight/direction_manager.h"
#include "game/rope_flight/rope_hero_manager.h"
#include "game/rope_flight/surface_direction.h"

namespace {

using engine::Vec3;
using game::HitDirection;

// Tests the way from a hit to a turn, first in parts and then whole. ClassifySurface names the
// face that a normal belongs to, FaceYaw gives the yaw for that face, and DirectionManager casts a
// ray along RopeHeroManager::targetPos, logs what it hit and turns its own object. The service
// cases read their results from the captured log and the service's rotation. targetPos is a static
// that outlives a test's world, so the fixture zeroes it afterwards.
struct FaceRow {
  const char* name;
  Vec3 normal;
  Vec3 hitEuler;  // the hit object's rotation
  HitDirection expected;
};

class SurfaceFace : public testing::TestWithParam<FaceRow> {};

TEST_P(SurfaceFace, ClassifiesAgainstTheHitObjectsAxes) {
  const FaceRow& row = GetParam();
  EXPECT_EQ(game::ClassifySurface(row.normal, engine::FromEuler(row.hitEuler)), row.expected);
}

// The normal must match an axis almost exactly: an error of 5e-6 still counts as Top, 2e-5 does
// not. A 45 degree slant lies between two axes and a zero normal matches none, so both give None.
INSTANTIATE_TEST_SUITE_P(
    Rows, SurfaceFace,
    testing::Values(
        FaceRow{"Bottom", {0, -1, 0}, {0, 0, 0}, HitDirection::Bottom},
        FaceRow{"Top", {0, 1, 0}, {0, 0, 0}, HitDirection::Top},
        FaceRow{"Right", {1, 0, 0}, {0, 0, 0}, HitDirection::Right},
        FaceRow{"Left", {-1, 0, 0}, {0, 0, 0}, HitDirection::Left},
        FaceRow{"Forward", {0, 0, 1}, {0, 0, 0}, HitDirection::Forward},
        FaceRow{"Back", {0, 0, -1}, {0, 0, 0}, HitDirection::Back},
        FaceRow{"Slanted", {0.70710678f, 0.70710678f, 0}, {0, 0, 0}, HitDirection::None},
        FaceRow{"ZeroNormal", {0, 0, 0}, {0, 0, 0}, HitDirection::None},
        FaceRow{"WithinTolerance", {0, 1, 5e-6f}, {0, 0, 0}, HitDirection::Top},
        FaceRow{"JustOutsideTolerance", {0, 1, 2e-5f}, {0, 0, 0}, HitDirection::None},
        // Turned 90 degrees about Y, the object's right is world -Z and its forward world +X.
        FaceRow{"TurnedRight", {0, 0, -1}, {0, 90, 0}, HitDirection::Right},
        FaceRow{"TurnedForward", {1, 0, 0}, {0, 90, 0}, HitDirection::Forward},
        // Upside down, the object's down is world up.
        FaceRow{"UpsideDownBottom", {0, 1, 0}, {180, 0, 0}, HitDirection::Bottom}),
    gametest::RowName{});

struct YawRow {
  const char* name;
  HitDirection face;
  std::optional<float> yaw;
};

class SurfaceYaw : public testing::TestWithParam<YawRow> {};

TEST_P(SurfaceYaw, FacesTurnTheCarrierOthersLeaveIt) {
  // Compares optionals, so Back's yaw of 0 stays distinct from no yaw at all.
  EXPECT_EQ(game::FaceYaw(GetParam().face), GetParam().yaw);
}

// On an unturned wall each yaw looks into the face that was hit: Left has the normal -X, and a yaw
// of 90 turns forward to +X.
INSTANTIATE_TEST_SUITE_P(Rows, SurfaceYaw,
                         testing::Values(YawRow{"Forward", HitDirection::Forward, 180.0f},
                                         YawRow{"Back", HitDirection::Back, 0.0f},
                                         YawRow{"Left", HitDirection::Left, 90.0f},
                                         YawRow{"Right", HitDirection::Right, -90.0f},
                                         YawRow{"None", HitDirection::None, std::nullopt},
                                         YawRow{"Top", HitDirection::Top, std::nullopt},
                                         YawRow{"Bottom", HitDirection::Bottom, std::nullopt}),
                         gametest::RowName{});

// The service on a carrier 5 units from a wall, its ray set by the anchor's position vector.
struct ServiceRow {
  const char* name;
  Vec3 wallCenter;
  Vec3 wallEuler;
  Vec3 anchor;               // RopeHeroManager::targetPos: its direction is the ray's
  const char* faceLog;       // nullptr: no face line
  std::optional<float> yaw;  // nullopt: rotation unchanged
  // Separate from faceLog, because a ray can hit a wall and still match no face, as on the slanted
  // one.
  bool hits;
};

class DirectionService : public gametest::GameWorld,
                         public testing::WithParamInterface<ServiceRow> {
 protected:
  DirectionService() {
    // Quiet logging still captures its lines, which Logged searches.
    engine::Log::SetQuiet(true);
    world.AddSystem<engine::PhysicsWorld>(world);
  }
  ~DirectionService() override {
    game::RopeHeroManager::targetPos = Vec3(0.0f);
    engine::Log::SetQuiet(false);
  }
  bool Logged(const std::string& text) const {
    for (const engine::LogLine& l : engine::Log::Captured()) {
      // Matches whole lines, so the text must be exactly what the service logs.
      if (l.text == text) return true;
    }
    return false;
  }
};

TEST_P(DirectionService, ClassifiesTheFaceAndTurnsTheCarrier) {
  const ServiceRow& row = GetParam();
  engine::Object& wall = world.CreateObject("Wall");
  wall.GetTransform().SetPositionAndRotation(row.wallCenter, engine::FromEuler(row.wallEuler));
  wall.AddComponent<engine::BoxCollider>().SetSize({4, 4, 1});
  game::DirectionManager& service = game::DirectionManager::Instance(world);
  // 33 is not in the yaw table, so a carrier left alone can be told from one turned to any face.
  service.GetTransform().SetEulerAngles({0, 33, 0});
  Step();
  // Cleared after the step, so that lines from setting up do not count and a miss can be checked
  // against an empty capture.
  engine::Log::ClearCapture();

  game::RopeHeroManager::targetPos = row.anchor;
  service.SetupPlayerDirection();
  EXPECT_EQ(Logged("Hit Direction : Wall"), row.hits);
  // Checks all six lines, so a second face logged beside the expected one fails too.
  for (const char* face : {"Bottom...", "Top...", "Right...", "Left...", "Forward...", "Back..."}) {
    EXPECT_EQ(Logged(face), row.faceLog != nullptr && std::string(row.faceLog) == face) << face;
  }
  EXPECT_LT(engine::Angle(service.GetTransform().Rotation(),
                          engine::FromEuler({0, row.yaw.value_or(33.0f), 0})),
            0.01f);
  if (!row.hits) {
    EXPECT_TRUE(engine::Log::Captured().empty()) << "a miss logs nothing";
  }
}

// The wall is 1 thick: centred 2 away its near face is at 1.5, within reach, and centred 4 away it
// is at 3.5, beyond the 3 units, though the anchor lies 40 out, since the anchor gives just the
// direction. On the slanted wall the normal is turned by 30 degrees twice, to 60, which is 30 off
// the wall's own axis, so no face matches.
INSTANTIATE_TEST_SUITE_P(
    Rows, DirectionService,
    testing::Values(
        // The ray runs along -Z into the wall's front (+Z) face: the normal is its forward.
        ServiceRow{
            "FrontFaceTurnsTo180", {0, 0, -2}, {0, 0, 0}, {0, 0, -40}, "Forward...", 180.0f, true},
        ServiceRow{"BackFaceTurnsTo0", {0, 0, 2}, {0, 0, 0}, {0, 0, 40}, "Back...", 0.0f, true},
        // A wall turned 90 degrees about Y: the physics normal -X, turned once more, is +Z, the
        // wall's left.
        ServiceRow{"TurnedWallTakesItsRotationTwice",
                   {2, 0, 0},
                   {0, 90, 0},
                   {40, 0, 0},
                   "Left...",
                   90.0f,
                   true},
        ServiceRow{
            "SlantedWallIsNone", {0, 0, 2}, {0, 30, 0}, {0, 0, 40}, nullptr, std::nullopt, true},
        ServiceRow{"NothingWithinThreeUnits",
                   {0, 0, 4},
                   {0, 0, 0},
                   {0, 0, 40},
                   nullptr,
                   std::nullopt,
                   false}),
    gametest::RowName{});

// A plain TEST_F on the row fixture: it has no row, so GetParam must not be called here.
TEST_F(DirectionService, RotateAroundLogsTheValueAndTopChangesNothing) {
  game::DirectionManager& service = game::DirectionManager::Instance(world);
  service.GetTransform().SetEulerAngles({0, 33, 0});
  service.RotateAround(HitDirection::Top);
  EXPECT_TRUE(Logged("Set to : Top"));
  EXPECT_LT(engine::Angle(service.GetTransform().Rotation(), engine::FromEuler({0, 33, 0})), 0.01f);
}

TEST_F(DirectionService, InstanceIsCreatedOnceAndRenewedAfterItIsGone) {
  game::DirectionManager& first = game::DirectionManager::Instance(world);
  EXPECT_EQ(&game::DirectionManager::Instance(world), &first);
  EXPECT_EQ(world.FindComponents<game::DirectionManager>().size(), 1u);
  world.DestroyNow(first.GetObject());
  // The static handle turns false once its object is destroyed, which is how the next Instance
  // call knows to create a new service.
  EXPECT_FALSE(game::DirectionManager::m_Instance);
  // The reference first is dangling by now, so the new service is checked through the component
  // count and the handle, not against the old address.
  game::DirectionManager& second = game::DirectionManager::Instance(world);
  EXPECT_EQ(world.FindComponents<game::DirectionManager>().size(), 1u);
  EXPECT_EQ(game::DirectionManager::m_Instance.Get(), &second);
}

}  // namespace
