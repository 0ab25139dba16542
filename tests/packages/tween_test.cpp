/*
 * Checks that a rotation tween turns its object about local X in game time, and leaves the
 * rotation untouched while the component is disabled or the time scale is zero.
 */
#include <gtest/gtest.h>

#include "packages/tween/rotation_tween.h"
#include "support/world_fixture.h"

namespace {

class TweenTest : public test::WorldTest {};

TEST_F(TweenTest, SpinsInGameTimeAndHoldsWhenSwitchedOffOrPaused) {
  engine::Object& wheel = world.CreateObject("Wheel");
  auto& tween = wheel.AddComponent<packages::RotationTween>();
  tween.degreesPerSecond = 90.0f;
  Steps(50);  // one second
  EXPECT_NEAR(engine::Angle(wheel.GetTransform().LocalRotation(), engine::kIdentity), 90.0f, 0.5f);
  // The angle alone would be 90 degrees about any axis; the up vector pins axis and direction.
  EXPECT_NEAR(glm::dot(wheel.GetTransform().Up(), engine::Vec3(0, 0, 1)), 1.0f, 1e-3f)
      << "about local X: up turns towards forward";

  const engine::Quat held = wheel.GetTransform().LocalRotation();
  tween.SetEnabled(false);
  Steps(10);
  EXPECT_EQ(wheel.GetTransform().LocalRotation(), held);
  tween.SetEnabled(true);
  world.GetTime().SetTimeScale(0.0f);
  Steps(10);
  EXPECT_EQ(wheel.GetTransform().LocalRotation(), held);
}

}  // namespace
