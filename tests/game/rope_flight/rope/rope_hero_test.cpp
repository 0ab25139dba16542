// The rope hero's punches and kicks (the clips' striking frames switch the limb colliders), its
// climb and the rope states that follow a flight.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/rope_manager.h"
#include "game/rope_flight/rope/rope_scene.h"

namespace {

using game::RopeState;
using game::UiManager;

using RopeHero = ropetest::RopeScene;

// Checks the hero by calling its entry points and stepping frames. On_Punch and On_Kick set
// animator parameters, and the playing clip then switches the limb colliders that the tests poll.
// EndFly starts a chain that the state manager carries on over later frames: EndFly, Climbing,
// EndClimb, Normal. The flags and the rope state are statics, so each test sets those it depends
// on before calling the hero.
struct StrikeRow {
  const char* name;
  bool punch;
  // The limbs in the order their colliders go live during one strike.
  std::vector<std::string> limbs;
};

class RopeHeroStrike : public ropetest::RopeScene, public testing::WithParamInterface<StrikeRow> {};

TEST_P(RopeHeroStrike, StrikeSwitchesEachLimbOnAndOffAtItsFrames) {
  const StrikeRow& row = GetParam();
  if (row.punch) {
    hero->On_Punch(1, true);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f) << "punches play on layer 1";
    EXPECT_FLOAT_EQ(animator->GetFloat("PunchType"), 1.0f);
  } else {
    hero->On_Kick(1, true);
    EXPECT_FLOAT_EQ(animator->GetFloat("KickType"), 1.0f);
  }
  std::vector<std::string> order;
  for (int frame = 0; frame < 40; ++frame) {  // 0.8 s: one strike
    Step();
    // Released after the sixth step, 0.12 s in, while the loop polls on to 0.8 s, so the recorded
    // order covers the time after the release too.
    if (frame == 5) row.punch ? hero->On_Punch(1, false) : hero->On_Kick(1, false);
    for (const char* limb : {"LeftHand", "RightHand", "LeftFoot", "RightFoot"}) {
      // Records changes, not frames: a right hand live for several frames and then a left hand
      // give {RightHand, LeftHand}. Two limbs live in the same frame would add extra entries and
      // fail the comparison.
      if (Live(limb) && (order.empty() || order.back() != limb)) order.push_back(limb);
    }
  }
  EXPECT_EQ(order, row.limbs);
  for (const char* limb : {"LeftHand", "RightHand", "LeftFoot", "RightFoot"})
    EXPECT_FALSE(Live(limb)) << limb << " is off after the strike";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RopeHeroStrike,
    testing::Values(StrikeRow{"PunchRightThenLeft", true, {"RightHand", "LeftHand"}},
                    StrikeRow{"KickRightThenLeft", false, {"RightFoot", "LeftFoot"}}),
    gametest::RowName{});

TEST_F(RopeHero, StrikesOfADeadPlayerChangeNoParameter) {
  UiManager::IsPlayerAlive = false;
  hero->On_Punch(1, true);
  hero->On_Kick(1, true);
  EXPECT_FALSE(animator->GetBool("IsPunch"));
  EXPECT_FALSE(animator->GetBool("IsKick"));
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
}

TEST_F(RopeHero, LimbCollidersStartOffAndTheFlightHoldsTheHandsLiveUntilItEnds) {
  for (const char* limb : {"LeftHand", "RightHand", "LeftFoot", "RightFoot"})
    EXPECT_FALSE(Live(limb)) << limb;
  game::RopeManager::IsRopeCreated = true;
  hero->StartFly();
  EXPECT_TRUE(Live("LeftHand"));
  EXPECT_TRUE(Live("RightHand"));
  EXPECT_FALSE(Live("LeftFoot"));
  EXPECT_FALSE(Live("RightFoot"));
  hero->EndFly();
  for (const char* limb : {"LeftHand", "RightHand", "LeftFoot", "RightFoot"})
    EXPECT_FALSE(Live(limb)) << limb << " is off once the flight is over";
}

// EndFly lasts until the state manager's next step; the climbing animation runs its course and
// its end event ends the climb; the state is Normal one second later.
TEST_F(RopeHero, EndOfFlightClimbsAndReturnsToNormal) {
  // Set by hand, as no caster attached a rope here; otherwise the check that EndFly clears it
  // would pass without proving anything.
  game::RopeManager::IsRopeCreated = true;
  hero->EndFly();
  EXPECT_FALSE(game::RopeManager::IsRopeCreated);
  EXPECT_EQ(game::RopeHeroStateManager::currentRopeState, RopeState::EndFly);
  Step();
  EXPECT_EQ(game::RopeHeroStateManager::currentRopeState, RopeState::Climbing);
  EXPECT_TRUE(UiManager::IsClimbing);
  EXPECT_FLOAT_EQ(animator->GetFloat("ClimbingType"), 0.0f);
  Step();
  EXPECT_EQ(animator->GetCurrentStateName(), "Climb")
      << "the climb plays even when no flight animation came before it";

  int frames = 0;
  // The cap of 120 frames, 2.4 s, turns a climb whose end event never comes into a failure instead
  // of an endless loop.
  while (UiManager::IsClimbing && frames < 120) {
    Step();
    ++frames;
  }
  EXPECT_LT(frames, 120) << "the climbing animation calls OnEndClimb";
  EXPECT_EQ(game::RopeHeroStateManager::currentRopeState, RopeState::EndClimb);
  const double ended = world.GetTime().GameTime();
  // Sampled at 0.9 s and again at 1.05 s to bracket the one-second wait; if the repeated
  // OnEndClimb calls restarted it, the state would still be EndClimb at the second sample.
  RunUntil(ended + 0.9);
  EXPECT_EQ(game::RopeHeroStateManager::currentRopeState, RopeState::EndClimb)
      << "each frame of EndClimb calls OnEndClimb again";
  EXPECT_FALSE(UiManager::IsClimbing);
  RunUntil(ended + 1.05);
  EXPECT_EQ(game::RopeHeroStateManager::currentRopeState, RopeState::Normal);
  // Waits begun by the later OnEndClimb calls are still running out: one begun 0.1 s into EndClimb
  // ends at 1.1 s, within these 0.2 s.
  Steps(10);
  EXPECT_EQ(game::RopeHeroStateManager::currentRopeState, RopeState::Normal)
      << "the later waits set Normal again";
}

TEST_F(RopeHero, RotateAroundTurnsByTheYawTableInWorldAxes) {
  heroObject->GetTransform().SetEulerAngles({0, 33, 0});
  hero->RotateAround(game::HitDirection::Top);
  EXPECT_NEAR(heroObject->GetTransform().EulerAngles().y, 33.0f, 1e-3f);
  // The yaw is absolute: from 33 degrees Left gives 90, not 123.
  hero->RotateAround(game::HitDirection::Left);
  EXPECT_LT(engine::Angle(heroObject->GetTransform().Rotation(), engine::FromEuler({0, 90, 0})),
            0.01f);
}

}  // namespace
