// A strike turns the hero to the nearest living enemy in front of it within reach, and leaves it
// alone otherwise.

#include "game/heroes/strike_aim.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/core/combat_target.h"
#include "game/game_world.h"
#include "support/world_fixture.h"

namespace {

class Dummy : public engine::Component, public game::CombatTarget {
 public:
  bool alive = true;
  bool IsTargetAlive() const override { return alive; }
  float HealthFraction() const override { return 1.0f; }
  engine::Vec3 TargetPosition() const override { return GetTransform().Position(); }
  float TargetHeight() const override { return 1.8f; }
  bool IsFighting() const override { return false; }
};

struct AimRow {
  const char* name;
  engine::Vec3 enemy;  // the hero stands at the origin facing +Z
  bool alive;
  // Covers two results at once: whether a target is returned and whether the hero's yaw changes.
  bool turns;
};

class StrikeAimTest : public test::WorldTest, public testing::WithParamInterface<AimRow> {};

// Degrees about +Y from +Z to `direction`.
float YawOf(const engine::Vec3& direction) {
  // The x component comes first, so +Z gives 0 degrees, +X gives 90 and (-1, 0, 1) gives -45.
  return std::atan2(direction.x, direction.z) * 180.0f / 3.14159265f;
}
float Yaw(const engine::Transform& t) {
  return YawOf(t.Forward());
}

TEST_P(StrikeAimTest, TurnsOnlyToAnEnemyInFrontWithinReach) {
  const AimRow& row = GetParam();
  engine::Object& hero = world.CreateObject("Hero");
  engine::Object& enemy = world.CreateObject("Enemy");
  enemy.GetTransform().SetPosition(row.enemy);
  enemy.AddComponent<Dummy>().alive = row.alive;
  const game::CombatTarget* chosen =
      game::StrikeAim::Turn(world, hero.GetTransform(), game::StrikeAim::kReach);
  EXPECT_EQ(chosen != nullptr, row.turns) << row.name;
  // A hero that finds no target must keep its starting yaw of 0.
  const float wanted = row.turns ? YawOf(row.enemy) : 0.0f;
  EXPECT_NEAR(Yaw(hero.GetTransform()), wanted, 0.5f) << row.name;
}

// Each refused row fails for one reason. The enemy behind is only about 1.5 away and the dead one
// about 1.1 away and in front, so distance does not exclude them. The accepted one beside the hero
// is about 2.1 away and 76 degrees off its forward, which shows how wide the front is.
INSTANTIATE_TEST_SUITE_P(Cases, StrikeAimTest,
                         testing::Values(AimRow{"AheadLeft", {-1.2f, 0, 1.5f}, true, true},
                                         AimRow{"Beside", {2.0f, 0, 0.5f}, true, true},
                                         AimRow{"Behind", {0.3f, 0, -1.5f}, true, false},
                                         AimRow{"OutOfReach", {0, 0, 3.5f}, true, false},
                                         AimRow{"Dead", {0.5f, 0, 1.0f}, false, false}),
                         gametest::RowName{});

TEST_F(StrikeAimTest, PicksTheNearestOfSeveral) {
  engine::Object& hero = world.CreateObject("Hero");
  // The farther enemy, 2.5 away, is created first and the nearer one, about 1.4 away, second, so
  // taking the first one found would fail. The expected yaw of -45 belongs to the nearer; the
  // other would give about 37.
  for (const engine::Vec3& at : {engine::Vec3(1.5f, 0, 2.0f), engine::Vec3(-1.0f, 0, 1.0f)}) {
    engine::Object& enemy = world.CreateObject("Enemy");
    enemy.GetTransform().SetPosition(at);
    enemy.AddComponent<Dummy>();
  }
  ASSERT_NE(game::StrikeAim::Turn(world, hero.GetTransform(), game::StrikeAim::kReach), nullptr);
  EXPECT_NEAR(Yaw(hero.GetTransform()), -45.0f, 0.5f);
}

}  // namespace
