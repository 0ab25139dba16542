// Placement maths: Euler conventions, axes, hierarchy and re-parenting.

#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace {

using engine::Vec3;

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  // Compares the length of the difference, so eps bounds the total error and not that of each
  // component.
  if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

class TransformTest : public test::WorldTest {};

TEST_F(TransformTest, EulerAxesFollowTheConventions) {
  struct Row {
    const char* name;
    Vec3 euler, forward, right, up;
  };
  // Angles are in degrees, with +X right, +Y up and +Z forward. The combined rows fix yaw as the
  // last rotation: for {90, 90, 0}, pitch takes up from +Y to +Z and yaw then takes it to +X,
  // while forward already points down and yaw leaves it there. Yaw first would give other axes.
  const Row rows[] = {
      {"identity", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"yaw 90 turns forward to +X", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {"pitch 90 turns forward down", {90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {"roll 90 turns right up", {0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      {"pitch, then yaw", {90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
      {"roll, then yaw", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
  };
  engine::Object& o = world.CreateObject("O");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Sets the whole rotation and doesn't add to it, so one object can serve for all rows.
    o.GetTransform().SetEulerAngles(row.euler);
    EXPECT_TRUE(Near(o.GetTransform().Forward(), row.forward));
    EXPECT_TRUE(Near(o.GetTransform().Right(), row.right));
    EXPECT_TRUE(Near(o.GetTransform().Up(), row.up));
  }
}

TEST_F(TransformTest, EulerRoundTrip) {
  const Vec3 cases[] = {{10, 20, 30}, {350, 45, 5}, {0, 270, 0}, {30, 0, 300}, {85, 120, 40}};
  for (const Vec3& euler : cases) {
    const engine::Quat q = engine::FromEuler(euler);
    const engine::Quat back = engine::FromEuler(engine::ToEuler(q));
    // Compares rotations and not angles, because different triples can mean the same rotation,
    // such as a pitch of 350 and one of -10.
    EXPECT_LT(engine::Angle(q, back), 0.01f) << euler.x << "," << euler.y << "," << euler.z;
  }
  // For this triple the angles themselves must come back too, which the loop above doesn't ask
  // for.
  EXPECT_TRUE(Near(engine::ToEuler(engine::FromEuler({10, 20, 30})), {10, 20, 30}, 1e-3f));
}

TEST_F(TransformTest, ChildPlacementAndPointTransforms) {
  engine::Object& parent = world.CreateObject("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetEulerAngles({0, 90, 0});
  // Scale applies first, then rotation, then position. The child's local (0, 0, 1) becomes (0, 0,
  // 2), yaw 90 turns that to (2, 0, 0), and the parent's position makes it (12, 0, 0).
  parent.GetTransform().SetLocalScale({2, 2, 2});
  engine::Object& child = world.CreateObject("Child", &parent);
  child.GetTransform().SetLocalPosition({0, 0, 1});

  EXPECT_TRUE(Near(child.GetTransform().Position(), {12, 0, 0}));
  EXPECT_TRUE(Near(parent.GetTransform().TransformPoint({0, 1, 1}), {12, 2, 0}));
  EXPECT_TRUE(Near(parent.GetTransform().InverseTransformPoint({12, 2, 0}), {0, 1, 1}));
  // A direction is only rotated and keeps its length; a vector is scaled as well, hence 2 in the
  // next check. Neither takes the parent's position.
  EXPECT_TRUE(Near(parent.GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0}));
  EXPECT_TRUE(Near(parent.GetTransform().TransformVector({0, 0, 1}), {2, 0, 0}));

  // The reverse way: the offset from the parent is (0, 0, 4), undoing the yaw gives (-4, 0, 0),
  // and dividing by the scale gives (-2, 0, 0).
  child.GetTransform().SetPosition({10, 0, 4});
  EXPECT_TRUE(Near(child.GetTransform().LocalPosition(), {-2, 0, 0}));
}

TEST_F(TransformTest, ReparentingKeepsOrResetsWorldPlacement) {
  engine::Object& a = world.CreateObject("A");
  a.GetTransform().SetPosition({5, 0, 0});
  a.GetTransform().SetEulerAngles({0, 90, 0});
  engine::Object& b = world.CreateObject("B");
  b.GetTransform().SetPosition({0, 1, 0});

  b.SetParent(&a, true);
  EXPECT_TRUE(Near(b.GetTransform().Position(), {0, 1, 0})) << "kept in the world";
  EXPECT_EQ(a.Children().size(), 1u);
  EXPECT_EQ(b.Parent(), &a);

  // Detaches and places the object again, so the second case starts from the same placement as the
  // first.
  b.SetParent(nullptr, true);
  b.GetTransform().SetPosition({0, 1, 0});
  // With false the local values stay and the world position follows from the new parent: (5, 0, 0)
  // plus (0, 1, 0), which the parent's yaw doesn't change.
  b.SetParent(&a, false);
  EXPECT_TRUE(Near(b.GetTransform().LocalPosition(), {0, 1, 0})) << "kept locally";
  EXPECT_TRUE(Near(b.GetTransform().Position(), {5, 1, 0}));
  EXPECT_EQ(a.Find("B"), &b);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDisablesAndBack) {
  engine::Object& inactive = world.CreateObject("Inactive");
  inactive.SetActive(false);
  engine::Object& o = world.CreateObject("O");
  // `o` itself is never switched off; only its parent makes it inactive, so detaching it is enough
  // to bring it back.
  o.SetParent(&inactive);
  EXPECT_FALSE(o.ActiveInHierarchy());
  o.SetParent(nullptr);
  EXPECT_TRUE(o.ActiveInHierarchy());
}

}  // namespace
