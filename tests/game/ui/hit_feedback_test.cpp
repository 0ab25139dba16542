// A landed blow holds the game for a moment and puts it back; a pause pressed meanwhile stays.
// A won level's stars follow the data's thresholds.

#include "game/ui/hit_feedback.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "game/ui/level_result.h"
#include "support/world_fixture.h"

namespace {

class HitFeedbackTest : public test::WorldTest {
 protected:
  game::ui::HitFeedback& feedback =
      world.CreateObject("Overlay").AddComponent<game::ui::HitFeedback>();
  engine::Object& enemy = world.CreateObject("Enemy");

  // Target and damage stay the same for both kinds of blow, so a difference in the hold can come
  // from `killed` alone.
  game::HitReport Blow(bool killing) {
    game::HitReport hit;
    hit.target = &enemy;
    hit.damage = 50.0f;
    hit.killed = killing;
    return hit;
  }
};

TEST_F(HitFeedbackTest, ABlowHoldsTheGameBrieflyAndAKillingBlowLonger) {
  feedback.killEffect.clear();
  for (const bool killing : {false, true}) {
    feedback.OnHit(Blow(killing));
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), feedback.hitStopScale) << killing;
    const float hold = killing ? feedback.killStopSeconds : feedback.hitStopSeconds;
    // A hold of 0.1 s, for example, gives 10 - 1 = 9 steps, still inside it, and the 3 steps after
    // that reach 0.12 s, just past it. The hold has to run on unscaled time, or the slowed clock
    // would stretch it beyond those steps.
    Steps(static_cast<int>(hold / 0.01f) - 1, 0.01);
    EXPECT_LT(world.GetTime().TimeScale(), 1.0f) << "still held, killing " << killing;
    Steps(3, 0.01);
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 1.0f) << "put back, killing " << killing;
  }
}

// The end of the hold must not write 1 over the pause's 0, and a blow landing while paused must
// not replace 0 with the hold's own scale, which would set the game moving.
TEST_F(HitFeedbackTest, APauseDuringTheHoldStaysAndNoHoldStartsWhilePaused) {
  feedback.killEffect.clear();
  feedback.OnHit(Blow(false));
  world.GetTime().SetTimeScale(0.0f);  // the pause button
  Steps(20, 0.01);
  EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 0.0f);
  feedback.OnHit(Blow(false));
  EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 0.0f);
}

struct StarRow {
  float damage;
  float timeLeft;  // of a 100-second level
  int stars;
};

class StarsTest : public testing::TestWithParam<StarRow> {};

TEST_P(StarsTest, FollowTheThresholds) {
  game::ui::LevelResult result;  // two stars: <= 50 damage, >= 10 % left; three: 20, 30 %
  const StarRow& row = GetParam();
  EXPECT_EQ(result.Stars(row.damage, row.timeLeft, 100.0f), row.stars)
      << row.damage << " damage, " << row.timeLeft << " s left";
}

// Both limits must be met, and a value exactly on a limit counts: 20 damage with 30 s left earns
// three stars, and 50 with 10 s left earns two. With 10 damage and 20 s left the damage would do
// for three, but the time holds it to two.
INSTANTIATE_TEST_SUITE_P(Cases, StarsTest,
                         testing::Values(StarRow{0, 90, 3}, StarRow{20, 30, 3}, StarRow{30, 90, 2},
                                         StarRow{10, 20, 2}, StarRow{50, 10, 2}, StarRow{60, 90, 1},
                                         StarRow{0, 5, 1}, StarRow{90, 0, 1}));

}  // namespace
