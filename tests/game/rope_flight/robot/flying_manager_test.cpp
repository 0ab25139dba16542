// The flight state on its own: one start effect per flight, the landing effect only after a
// take-off, effects gone after 2 s, a floor contact resetting the state, and missing partners.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/game_world.h"
#include "game/rope_flight/fly_landing_manager.h"
#include "game/rope_flight/flying_manager.h"

namespace {

using game::FlyingState;

// These tests call the flight component's activation methods directly and look at two results: the
// current state and the Puff effects at the world's root. The fixture places one robot with that
// component and steps once before a test begins. The contact tests build their own scene with
// physics, where a landing component next to the flight component has to reset the state when the
// robot touches the ground.
class FlyingManagerTest : public gametest::GameWorld {
 protected:
  FlyingManagerTest() {
    AddTemplate("Puff");
    engine::Object& robot = world.CreateObject("Robot");
    robot.GetTransform().SetPosition({1.0f, 4.0f, 2.0f});
    flight = &robot.AddComponent<game::FlyingManager>();
    // The effect is found by template name. The model reference is left unset, which the
    // missing-partner test relies on.
    flight->startingEffect = "Puff";
    Step();
  }
  std::vector<engine::Object*> Puffs() const {
    std::vector<engine::Object*> found;
    for (engine::Object* o : world.RootObjects()) {
      // Effects already being destroyed are left out, so the count drops as soon as removal
      // begins.
      if (o->Name() == "Puff" && !o->IsDestroying()) found.push_back(o);
    }
    return found;
  }

  game::FlyingManager* flight = nullptr;
};

TEST_F(FlyingManagerTest, OneStartEffectPerFlightAndALandingEffectOnlyAfterATakeOff) {
  EXPECT_EQ(flight->currentFS, FlyingState::Normal);
  flight->OnStartFlyState_Activated();
  flight->OnFlyingIdle_Activated();
  // The second press must add no effect and must not take the state back from FlyingIdle.
  flight->OnStartFlyState_Activated();  // pressed again in mid-air
  ASSERT_EQ(Puffs().size(), 1u);
  engine::Transform& up = Puffs()[0]->GetTransform();
  // The robot is at y = 4, so the start effect appears 0.5 above it at 4.5 and the landing effect
  // 0.5 below it at 3.5.
  EXPECT_TRUE(engine::ApproximatelyEqual(up.Position(), {1.0f, 4.5f, 2.0f}));
  EXPECT_LT(engine::Angle(up.Rotation(), engine::FromEuler({90.0f, 0.0f, 0.0f})), 0.01f);
  EXPECT_EQ(flight->currentFS, FlyingState::FlyingIdle);

  Steps(50);  // 1 s
  flight->OnLanding_Activated();
  EXPECT_EQ(flight->currentFS, FlyingState::Normal);
  ASSERT_EQ(Puffs().size(), 2u);
  EXPECT_TRUE(
      engine::ApproximatelyEqual(Puffs()[1]->GetTransform().Position(), {1.0f, 3.5f, 2.0f}));

  // Forcing the state without a new start shows that the landing effect depends on an earlier
  // take-off and not on the state alone.
  flight->currentFS = FlyingState::FlyingIdle;
  flight->OnLanding_Activated();
  EXPECT_EQ(flight->currentFS, FlyingState::Normal) << "Normal in every case";
  EXPECT_EQ(Puffs().size(), 2u) << "no effect once the landing effect has played";

  // At 0.02 s a step, 101 steps make the start effect 2.02 s old and the landing effect 1.02 s.
  // The next 50 steps bring the latter to 2.02 s as well.
  Steps(51);  // past 2 s after the start effect
  EXPECT_EQ(Puffs().size(), 1u) << "the start effect is gone, the landing effect not yet";
  Steps(50);
  EXPECT_TRUE(Puffs().empty());
}

TEST_F(FlyingManagerTest, AMissingPartnerWarnsOnceAndItsActionIsSkipped) {
  flight->startingEffect = "NoSuchEffect";
  flight->OnStartFlyState_Activated();
  flight->OnLanding_Activated();
  flight->OnFlyingForward_Activated();
  // Further frames must not repeat the warnings, so the total of two covers both the calls and the
  // running time.
  Steps(5);
  EXPECT_EQ(flight->currentFS, FlyingState::Normal) << "the state still changes";
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 2u) << "one for the model, one for the effect";
  const auto names = [&warnings](const char* what) {
    return std::count_if(warnings.begin(), warnings.end(), [what](const std::string& w) {
      return w.find(what) != std::string::npos;
    });
  };
  EXPECT_EQ(names("playerMesh"), 1);
  EXPECT_EQ(names("NoSuchEffect"), 1);
}

struct ContactRow {
  std::string name;
  const char* tag;
  FlyingState after;
};
// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as ContactRow.
void PrintTo(const ContactRow& row, std::ostream* out) {
  *out << row.name;
}

class FlyLandingContact : public gametest::GameWorld,
                          public ::testing::WithParamInterface<ContactRow> {};

TEST_P(FlyLandingContact, OnlyAFloorContactResetsTheState) {
  const ContactRow& row = GetParam();
  world.AddSystem<engine::PhysicsWorld>(world);
  engine::Object& ground = world.CreateObject("Ground");
  ground.SetTag(row.tag);
  // The slab is 1 high and centred at -0.5, so its top is at y = 0. The robot's half height is
  // 0.25, so it comes to rest near 0.25, below the 0.5 checked later.
  ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<engine::BoxCollider>().SetSize({10.0f, 1.0f, 10.0f});
  engine::Object& robot = world.CreateObject("Robot");
  robot.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
  robot.AddComponent<engine::Body>();
  robot.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  auto& flight = robot.AddComponent<game::FlyingManager>();
  robot.AddComponent<game::FlyLandingManager>();
  Step();
  // The state is set by hand while the robot is still falling, so a return to Normal has to come
  // from the contact.
  flight.currentFS = FlyingState::FlyingIdle;
  Steps(40);
  EXPECT_LT(robot.GetTransform().Position().y, 0.5f) << "it fell onto the ground";
  EXPECT_EQ(flight.currentFS, row.after);
}

// The three grounds differ only in their tag, so the tag alone decides whether the state resets.
INSTANTIATE_TEST_SUITE_P(Tags, FlyLandingContact,
                         ::testing::Values(ContactRow{"Floor", "Floor", FlyingState::Normal},
                                           ContactRow{"Road", "Road", FlyingState::FlyingIdle},
                                           ContactRow{"Roof", "Roof", FlyingState::FlyingIdle}),
                         gametest::RowName{});

}  // namespace
