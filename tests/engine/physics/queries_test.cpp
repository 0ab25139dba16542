// Ray casts, sphere casts and overlaps: masks, lengths, triggers and inactive objects ignored,
// nearest hit first, parts of bodies named right.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "physics_fixture.h"

namespace {

using engine::LayerMask;
using engine::Vec3;

// Asks a fixed scene what lies along a ray, under a swept sphere or inside a sphere, and compares
// the answers with distances worked out from the box sizes. SetUp lays the objects out in a row
// along +Z, including some that a query should pass over, and runs one step, so most tests only
// read. Table rows vary the mask, length and direction. The last test changes the scene and
// queries it again without stepping. Layers are plain indices here, and a mask for one layer is 1u
// shifted by its index.
constexpr int kEnemyLayer = 9;

// Along +Z from the origin at y = 0.5: a trigger (z = 2), an inactive box (z = 1.5), a box on
// the IgnoreRaycast layer (z = 3), a wall (z = 5) and an enemy on its own layer (z = 10). Off to
// the side a kinematic car whose only collider is a child "Door".
class QueriesTest : public test::PhysicsTest {
 protected:
  void SetUp() override {
    Floor();
    engine::Object& zone = world.CreateObject("Zone");
    zone.GetTransform().SetPosition({0, 0.5f, 2});
    zone.AddComponent<engine::SphereCollider>().SetTrigger(true);
    StaticBox("Hidden", {0, 0.5f, 1.5f}, Vec3(0.5f)).SetActive(false);
    StaticBox("Shy", {0, 0.5f, 3}, Vec3(1)).SetLayer(engine::kIgnoreRaycastLayer);
    StaticBox("Wall", {0, 0.5f, 5}, Vec3(1));
    StaticBox("Enemy", {0, 0.5f, 10}, Vec3(1)).SetLayer(kEnemyLayer);
    car = &world.CreateObject("Car");
    car->GetTransform().SetPosition({5, 0.5f, 0});
    carBody = &car->AddComponent<engine::Body>();
    // Nothing holds the car up, so a dynamic body would fall. Kinematic keeps it where the
    // expected distances need it.
    carBody->SetKinematic(true);
    engine::Object& door = world.CreateObject("Door", car);
    // Puts the door at (5, 0.5, 1) in the world. Its near face is at z = 0.5, so a ray from z = -3
    // meets it after 3.5 m.
    door.GetTransform().SetLocalPosition({0, 0, 1});
    door.AddComponent<engine::BoxCollider>();
    Step();
  }

  engine::Object* car = nullptr;
  engine::Body* carBody = nullptr;
};

TEST_F(QueriesTest, RaycastFindsTheNearestMatchingSolidCollider) {
  struct Row {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    LayerMask mask;
    const char* expected;  // collider's object, or "" for no hit
    // Distance to the near face, not the centre. The wall is centred at z = 5 and is 1 m deep, so
    // a ray from z = 0 hits it at 4.5, and a limit of 4 falls short.
    float distance;
  };
  const LayerMask all = engine::kAllLayers;
  const LayerMask byDefault = engine::kDefaultRaycastLayers;
  const Row rows[] = {
      {"trigger, inactive and IgnoreRaycast skipped",
       {0, 0.5f, 0},
       {0, 0, 1},
       engine::kUnlimitedDistance,
       byDefault,
       "Wall",
       4.5f},
      {"every layer sees the IgnoreRaycast box", {0, 0.5f, 0}, {0, 0, 1}, 100, all, "Shy", 2.5f},
      {"too short to reach", {0, 0.5f, 0}, {0, 0, 1}, 4.0f, byDefault, "", 0},
      {"mask of one layer", {0, 0.5f, 0}, {0, 0, 1}, 100, 1u << kEnemyLayer, "Enemy", 9.5f},
      {"direction need not be unit", {0, 0.5f, 0}, {0, 0, 7}, 100, byDefault, "Wall", 4.5f},
      {"down onto the floor", {0, 3, -5}, {0, -1, 0}, 100, byDefault, "Floor", 3.0f},
      {"a part of a body", {5, 0.5f, -3}, {0, 0, 1}, 100, byDefault, "Door", 3.5f},
      {"zero direction", {0, 0.5f, 0}, {0, 0, 0}, 100, all, "", 0},
  };
  for (const Row& row : rows) {
    const auto hit = physics.Raycast(row.origin, row.direction, row.maxDistance, row.mask);
    // Rows that expect a miss stop here, because the checks below dereference the hit.
    if (row.expected[0] == '\0') {
      EXPECT_FALSE(hit) << row.name;
      continue;
    }
    ASSERT_TRUE(hit) << row.name;
    EXPECT_EQ(hit->collider->GetObject().Name(), row.expected) << row.name;
    EXPECT_NEAR(hit->distance, row.distance, 1e-3f) << row.name;
    // Distances are in metres whatever the length of the direction. With (0, 0, 7), a distance
    // counted in direction lengths would be 4.5 / 7 = 0.64 and fail here.
    EXPECT_NEAR(engine::Length(hit->point - row.origin), row.distance, 1e-3f) << row.name;
    // The normal must point back against the ray, giving a dot product close to -1. The direction
    // is normalized because one row passes a vector of length 7.
    EXPECT_LT(glm::dot(hit->normal, engine::Normalized(row.direction)), -0.99f) << row.name;
  }
}

TEST_F(QueriesTest, HitsNameTheBodyAndItsObject) {
  const auto hit = physics.Raycast({5, 0.5f, -3}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, carBody);
  // The collider hit belongs to the door, but the object named is the one that holds the body. The
  // wall below has no body and so names its collider's own object.
  EXPECT_EQ(hit->object, car);
  const auto wall = physics.Raycast({0, 0.5f, 0}, {0, 0, 1});
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->body, nullptr);
  EXPECT_EQ(wall->object, &wall->collider->GetObject());
  // Excluding the car also excludes the door beneath it, and nothing else lies along x = 5 at this
  // height, so the ray finds nothing.
  EXPECT_FALSE(
      physics.RaycastExcluding({5, 0.5f, -3}, {0, 0, 1}, 100, engine::kDefaultRaycastLayers, *car));
}

TEST_F(QueriesTest, OverlapSphereListsSolidCollidersOnMaskedLayers) {
  struct Row {
    const char* name;
    Vec3 center;
    float radius;
    LayerMask mask;
    std::set<std::string> expected;
  };
  // The floor is 0.5 m below the centres at y = 0.5, so radii under that leave it out and 1.2
  // brings it in. In the last row the wall's nearest edge is 0.5 m down and 0.7 m back, about 0.86
  // m away and beyond the radius of 0.6.
  const Row rows[] = {
      {"one box", {0, 0.5f, 5}, 0.4f, engine::kAllLayers, {"Wall"}},
      {"only a trigger there", {0, 0.5f, 2}, 0.3f, engine::kAllLayers, {}},
      {"only an inactive box there", {0, 0.5f, 1.5f}, 0.2f, engine::kAllLayers, {}},
      {"several", {0, 0.5f, 4}, 1.2f, engine::kAllLayers, {"Floor", "Shy", "Wall"}},
      {"several, one layer", {0, 0.5f, 4}, 1.2f, 1u << engine::kIgnoreRaycastLayer, {"Shy"}},
      {"a part of a body", {5, 0.5f, 1}, 0.2f, engine::kAllLayers, {"Door"}},
      {"near but apart", {0, 1.5f, 6.2f}, 0.6f, engine::kAllLayers, {}},
  };
  for (const Row& row : rows) {
    // A set, so the comparison does not depend on the order in which colliders are listed.
    std::set<std::string> names;
    for (engine::Collider* c : physics.OverlapSphere(row.center, row.radius, row.mask)) {
      names.insert(c->GetObject().Name());
    }
    EXPECT_EQ(names, row.expected) << row.name;
  }
}

TEST_F(QueriesTest, RaycastAllAndSphereCast) {
  const auto hits = physics.RaycastAll({0, 0.5f, 0}, {0, 0, 1}, 100, engine::kAllLayers);
  std::vector<std::string> names;
  for (const auto& hit : hits)
    names.push_back(hit.collider->GetObject().Name());
  // A vector this time, because the order is part of the check: nearest first, with the trigger
  // and the inactive box left out even when every layer is asked for.
  EXPECT_EQ(names, (std::vector<std::string>{"Shy", "Wall", "Enemy"}));

  const auto swept = physics.SphereCast({0, 0.5f, 0}, 0.4f, {0, 0, 1});
  ASSERT_TRUE(swept);
  EXPECT_EQ(swept->collider->GetObject().Name(), "Wall");
  // The distance is how far the sphere's centre travels before its surface touches: 4.5 - 0.4 =
  // 4.1. The contact point is on the wall's face at 4.5. With no mask given, the IgnoreRaycast box
  // is passed over.
  EXPECT_NEAR(swept->distance, 4.1f, 1e-2f);
  EXPECT_NEAR(swept->point.z, 4.5f, 1e-2f);
}

TEST_F(QueriesTest, QueriesSeeChangesWithoutAStep) {
  engine::Object& wall = *world.FindByName("Wall");
  wall.SetActive(false);
  const auto past = physics.Raycast({0, 0.5f, 0}, {0, 0, 1});
  ASSERT_TRUE(past);
  EXPECT_EQ(past->collider->GetObject().Name(), "Enemy") << "a deactivated collider is gone";

  wall.SetActive(true);
  wall.GetTransform().SetPosition({0, 0.5f, 7});
  // Carries the new position into the simulation in place of a step. The wall's near face is then
  // at 7 - 0.5 = 6.5, still in front of the enemy.
  physics.SyncTransforms();
  const auto moved = physics.Raycast({0, 0.5f, 0}, {0, 0, 1});
  ASSERT_TRUE(moved);
  EXPECT_NEAR(moved->distance, 6.5f, 1e-3f);
}

}  // namespace
