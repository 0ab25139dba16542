// Shapes as the simulation sees them: sizes, centres, capsule axes and the object's scale, and
// parts that follow their object inside a body.

#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

namespace {

using engine::Vec3;

// Checks the simulated shapes from outside, by casting rays at them or letting them fall, instead
// of reading back the values that were set. The usual course is to build an object, step so that
// the simulation takes in its transform and shape, and compare the surface hit with a size worked
// out by hand. Other tests change scale, position or parent after a first step and check that the
// change arrives. The last two do without the fixture, since one needs two separate worlds and the
// other a world with no physics system at first.
class ShapesTest : public test::PhysicsTest {};

// Rays from 10 m out along each axis towards the object's origin: the distance tells where the
// surface is (Bullet's ray test against round shapes is good to a few millimetres).
TEST_F(ShapesTest, SizesCentresAxesAndScaleReachTheSimulation) {
  struct Row {
    const char* name;
    Vec3 scale;
    std::function<void(engine::Object&)> add;
    Vec3 extents;  // the surface's distance from the origin along +X, +Y, +Z
  };
  const Row rows[] = {
      {"box",
       Vec3(1),
       [](engine::Object& o) {
         // Sizes are full lengths and the expected extents are half of them, so 2 x 4 x 6 reaches
         // 1, 2 and 3.
         o.AddComponent<engine::BoxCollider>().SetSize({2, 4, 6});
       },
       {1, 2, 3}},
      {"box with centre",
       Vec3(1),
       [](engine::Object& o) {
         auto& box = o.AddComponent<engine::BoxCollider>();
         // Moves the box up within its object, so the top is at 0.5 + 0.25 = 0.75 while the sides
         // stay at 0.5.
         box.SetCenter({0, 0.25f, 0});
       },
       {0.5f, 0.75f, 0.5f}},
      {"scaled box",
       {2, 3, 1},
       [](engine::Object& o) { o.AddComponent<engine::BoxCollider>(); },
       {1, 1.5f, 0.5f}},
      {"scaled sphere takes the largest axis",
       {1, 3, 2},
       [](engine::Object& o) { o.AddComponent<engine::SphereCollider>().SetRadius(0.5f); },
       {1.5f, 1.5f, 1.5f}},
      {"capsule along Y",
       Vec3(1),
       [](engine::Object& o) { o.AddComponent<engine::CapsuleCollider>(); },
       {0.5f, 1, 0.5f}},
      {"capsule along X",
       Vec3(1),
       [](engine::Object& o) {
         auto& capsule = o.AddComponent<engine::CapsuleCollider>();
         capsule.SetDirection(0);
         // The height includes the round ends: 4 m along X reaches 2 m to each side, with the
         // default radius of 0.5 across.
         capsule.SetHeight(4);
       },
       {2, 0.5f, 0.5f}},
      {"scaled capsule along Z",
       {1, 2, 3},
       [](engine::Object& o) {
         auto& capsule = o.AddComponent<engine::CapsuleCollider>();
         // The default height of 2 is scaled by 3 along the capsule's own axis, which gives a half
         // length of 3. The radius takes the larger of the other two scales, so it is 0.5 * 2 = 1
         // on both X and Y.
         capsule.SetDirection(2);
       },
       {1, 1, 3}},
  };
  for (const Row& row : rows) {
    engine::Object& o = world.CreateObject(row.name);
    o.GetTransform().SetLocalScale(row.scale);
    row.add(o);
    Step();
    for (int axis = 0; axis < 3; ++axis) {
      Vec3 from(0.0f);
      from[axis] = 10.0f;
      // The vector from the start to the origin serves as the direction, 10 m long and not
      // normalized.
      const auto hit = physics.Raycast(from, -from);
      ASSERT_TRUE(hit) << row.name << " axis " << axis;
      EXPECT_NEAR(hit->point[axis], row.extents[axis], 5e-3f) << row.name << " axis " << axis;
    }
    // Rows share the origin, so this object has to be gone before the next row's rays are cast.
    world.DestroyNow(o);
  }
}

TEST_F(ShapesTest, ScaleChangedAtRunTimeReshapes) {
  engine::Object& o = StaticBox("Box", {0, 0, 0}, Vec3(1));
  // Lets the simulation take in the box at its first size, so that the next step has to reshape an
  // existing collider. Scaled by 4, the unit box then reaches up to y = 2.
  Step();
  o.GetTransform().SetLocalScale(Vec3(4));
  Step();
  const auto hit = physics.Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 2.0f, 2e-3f);
}

TEST_F(ShapesTest, PartMovedWithinItsBodyMovesInTheCompound) {
  engine::Object& car = world.CreateObject("Car");
  engine::Body& body = car.AddComponent<engine::Body>();
  body.SetKinematic(true);
  engine::Object& door = world.CreateObject("Door", &car);
  door.GetTransform().SetLocalPosition({1, 0, 0});
  door.AddComponent<engine::BoxCollider>();
  Step();
  door.GetTransform().SetLocalPosition({0, 0, 3});  // swung open
  Step();
  const auto hit = physics.Raycast({0, 10, 3}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->GetObject(), &door);
  // The old spot must be empty. The door now covers x = -0.5 to 0.5 and z = 2.5 to 3.5, so a
  // second copy left at x = 1 would be hit here.
  EXPECT_FALSE(physics.Raycast({1, 10, 0}, {0, -1, 0}));
}

TEST_F(ShapesTest, ReparentedColliderJoinsItsNewBody) {
  Floor();
  engine::Object& carrier = Ball("Carrier", {0, 3, 0});
  engine::Object& crate = StaticBox("Crate", {5, 3, 0}, Vec3(0.5f));
  Steps(2);
  // Compared without a tolerance of its own, because a collider without a body must not move at
  // all.
  EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, 3.0f) << "static";
  crate.SetParent(&carrier, false);
  crate.GetTransform().SetLocalPosition({0, 1, 0});
  Steps(100);
  EXPECT_EQ(crate.GetComponent<engine::BoxCollider>()->GetAttachedBody(),
            carrier.GetComponent<engine::Body>());
  // The carrier comes to rest with its centre at 0.5, and the crate is fixed 1 m above that. Had
  // the crate stayed static, it would not have come down with the ball.
  EXPECT_NEAR(crate.GetTransform().Position().y, 1.5f, 0.05f) << "rides down on the carrier";
}

// Two runs of the same scene end in exactly the same state.
TEST(PhysicsDeterminism, SameSceneSameResult) {
  auto run = [] {
    // A new world for each run, so nothing can be carried over from the first to the second.
    engine::World world;
    world.AddSystem<engine::PhysicsWorld>(world);
    engine::Object& floor = world.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().SetSize({20, 1, 20});
    std::vector<engine::Object*> pile;
    for (int i = 0; i < 20; ++i) {
      engine::Object& o = world.CreateObject("Box");
      // The offsets repeat every three and every two boxes, which makes the pile uneven so that
      // boxes hit and slide. Box 5, for example, starts at (0.6, 6.1, 0.2), turned by 35 degrees.
      // The spacing of 1.1 keeps unit boxes from overlapping at the start.
      o.GetTransform().SetPosition({0.3f * static_cast<float>(i % 3),
                                    0.6f + 1.1f * static_cast<float>(i),
                                    0.2f * static_cast<float>(i % 2)});
      o.GetTransform().SetEulerAngles({0, 7.0f * static_cast<float>(i), 0});
      o.AddComponent<engine::BoxCollider>();
      o.AddComponent<engine::Body>();
      pile.push_back(&o);
    }
    for (int i = 0; i < 150; ++i)
      world.Frame(0.02f);
    std::vector<float> state;
    for (engine::Object* o : pile) {
      const Vec3 p = o->GetTransform().Position();
      const engine::Quat r = o->GetTransform().Rotation();
      // Seven floats for each of 20 boxes, 140 in all. The vectors are compared with ==, so a
      // difference in the last bit of one value fails the test.
      state.insert(state.end(), {p.x, p.y, p.z, r.x, r.y, r.z, r.w});
    }
    return state;
  };
  EXPECT_EQ(run(), run());
}

TEST(PhysicsLateSystem, ComponentsLiveBeforeTheSystemJoinIt) {
  engine::World world;
  engine::Object& ball = world.CreateObject("Ball");
  ball.GetTransform().SetPosition({0, 5, 0});
  ball.AddComponent<engine::SphereCollider>();
  ball.AddComponent<engine::Body>();
  // The system is added after the components are already live, the reverse of the fixture's order.
  // The counts are checked before a frame has run, so it must pick them up while it is being
  // added.
  auto& physics = world.AddSystem<engine::PhysicsWorld>(world);
  EXPECT_EQ(physics.BodyCount(), 1u);
  EXPECT_EQ(physics.ColliderCount(), 1u);
  for (int i = 0; i < 10; ++i)
    world.Frame(0.02f);
  EXPECT_LT(ball.GetTransform().Position().y, 4.9f);
}

}  // namespace
