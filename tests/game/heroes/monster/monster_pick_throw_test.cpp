// Picking up, carrying and throwing with the monster's reach zone, as the rig's data sets it up.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/transform.h"
#include "engine/navigation/nav_agent.h"
#include "game/heroes/throw_force_manager.h"
#include "game/npc/car_fsm.h"
#include "monster_scene.h"

namespace monstertest {
namespace {

using game::MonsterAttackManager;
using game::ThrowForceManager;

// A pickable object standing in the monster's reach, by the name the rig lists its hold point
// under.
struct PickRow {
  std::string name;
  std::string tag;
  std::string objectName;
  Vec3 size;
  Vec3 at;  // in the monster's frame
  // Must be the name of a child below the monster object, since the test looks it up with Find and
  // stops if there is none.
  std::string holdPoint;
  // Adds a NavAgent and a CarFSM to the object, so that the row can also check that the pick turns
  // both off.
  bool trafficCar;
};
// GoogleTest finds this by argument lookup and prints the row's name in a failure message instead
// of its raw bytes.
void PrintTo(const PickRow& row, std::ostream* out) {
  *out << row.name;
}

class PickThrowTest : public MonsterScene, public ::testing::WithParamInterface<PickRow> {};

// One run from reach to rest, driven through the HUD's buttons. All later times are measured from
// two stamps, the frame of the grab and the moment of the throw, so a change in one animation
// event moves only the checks that hang on its stamp.
TEST_P(PickThrowTest, ThePickedObjectIsCarriedToItsHoldPointAndThrownAlongTheReachZone) {
  const PickRow& row = GetParam();
  Object& object = Prop(row.objectName, row.tag, InFront(row.at), row.size);
  if (row.trafficCar) {
    object.AddComponent<engine::NavAgent>();
    auto& car = object.AddComponent<game::CarFSM>();
    car.SetEnabled(false);  // its driving is not under test
    // Starts as true so that the false expected after the grab can only come from the pick.
    car.carSettings.IsDrivable = true;
  }
  Steps(3);
  EXPECT_TRUE(pickButton->ActiveSelf()) << "entering the reach shows the pick button";
  EXPECT_FALSE(throwButton->ActiveSelf());
  EXPECT_TRUE(zone->IsInRange);
  EXPECT_EQ(zone->pickableName, row.objectName);
  EXPECT_EQ(zone->targetObject.Get(), &object);

  // Read before the button is pressed, because the pick changes both values and the throw has to
  // bring back exactly these.
  const float viewHeight = followCamera->height;
  const float viewDistance = followCamera->defaultDistance;
  hud->OnPickItem(true);
  Step();
  hud->OnPickItem(false);  // the button's release
  EXPECT_TRUE(game::UiManager::IsPick);
  EXPECT_GT(followCamera->height, viewHeight + 1.0f) << "the view rises over the load";
  EXPECT_GT(followCamera->defaultDistance, viewDistance);
  // Waits at most 40 frames, 0.8 s at 0.02 s a frame, and stops on the first frame that has
  // started the sound, so the stamp taken below is the grab's own frame.
  for (int frame = 0; frame < 40 && Started("PickItem") == 0; ++frame)
    Step();
  ASSERT_EQ(Started("PickItem"), 1) << "the pick animation's grab";
  const double grabbed = world.GetTime().GameTime();
  Step();  // the body goes at the end of the grab's frame
  EXPECT_EQ(object.GetComponent<engine::Body>(), nullptr);
  EXPECT_TRUE(object.GetComponent<engine::BoxCollider>()->IsTrigger());
  if (row.trafficCar) {
    EXPECT_FALSE(object.GetComponent<game::CarFSM>()->carSettings.IsDrivable);
    EXPECT_FALSE(object.GetComponent<engine::NavAgent>()->Enabled());
  }

  Object* hold = monsterObject->Find(row.holdPoint);
  ASSERT_NE(hold, nullptr);
  float last = engine::Distance(object.GetTransform().Position(), hold->GetTransform().Position());
  int travelFrames = 0;
  // The limit of 60 frames, 1.2 s, turns an object that never arrives into a failed assertion
  // instead of an endless loop.
  while (object.Parent() != hold && travelFrames < 60) {
    Step();
    ++travelFrames;
    const float d =
        engine::Distance(object.GetTransform().Position(), hold->GetTransform().Position());
    if (object.Parent() != hold) {
      // At 20 units per second a 0.02 s frame covers 0.4 units. The minimum handles the last
      // stretch: with 0.3 units left, only 0.3 can be closed.
      EXPECT_NEAR(last - d, std::min(last, 0.4f), 0.01f) << "20 units per second";
      EXPECT_TRUE(zone->IsSetupPosition);
    }
    // Also updated on the frame that attaches the object, so after the loop it holds the final
    // distance.
    last = d;
  }
  ASSERT_EQ(object.Parent(), hold) << "attached once within 0.1 of the hold point";
  EXPECT_LE(last, 0.1f);
  EXPECT_LT(engine::Angle(object.GetTransform().Rotation(), hold->GetTransform().Rotation()), 0.5f);
  EXPECT_FALSE(zone->IsSetupPosition);
  EXPECT_FALSE(MonsterAttackManager::IsPick);

  RunUntil(grabbed + 0.65);
  EXPECT_TRUE(throwButton->ActiveSelf()) << "a later event of the pick shows the throw button";
  EXPECT_FALSE(pickButton->ActiveSelf());

  const double thrown = world.GetTime().GameTime();
  hud->OnThrowItem(true);
  EXPECT_FALSE(game::UiManager::IsPick);
  EXPECT_FLOAT_EQ(followCamera->height, viewHeight) << "and comes down with the throw";
  EXPECT_FLOAT_EQ(followCamera->defaultDistance, viewDistance);
  EXPECT_EQ(Started("ThrowItem"), 1);
  // The checks at 0.43 s and 0.47 s stand one frame either side of the release at 0.45 s, which
  // pins it without relying on an exact floating-point time.
  RunUntil(thrown + 0.43);
  EXPECT_EQ(object.Parent(), hold) << "held until 0.45 s after the button";
  RunUntil(thrown + 0.47);
  EXPECT_EQ(object.Parent(), nullptr);
  // Counts the components instead of fetching one, because a single lookup would not show a
  // duplicate.
  EXPECT_EQ(object.GetComponents<ThrowForceManager>().size(), 1u);
  ASSERT_EQ(object.GetComponents<engine::Body>().size(), 1u) << "a fresh body";
  // The body the object was created with went at the grab, so this reference can only be taken
  // after the release. It stays good to the end of the test, as the object lives for five seconds
  // after being let go.
  engine::Body& body = *object.GetComponent<engine::Body>();
  EXPECT_FLOAT_EQ(body.Mass(), 1.0f);
  EXPECT_FALSE(object.GetComponent<engine::BoxCollider>()->IsTrigger());
  EXPECT_FALSE(pickButton->ActiveSelf());
  EXPECT_FALSE(throwButton->ActiveSelf());

  RunUntil(thrown + 0.73);
  EXPECT_TRUE(Anim().GetBool("IsThrowing"));
  // Velocity is projected on the zone's own axes, so the checks hold whichever way the monster
  // faces.
  const engine::Transform& axes = zone->GetTransform();
  const Vec3 v = body.Velocity();
  EXPECT_GT(glm::dot(v, axes.Forward()), 3.0f) << "pushed along the reach zone's forward";
  EXPECT_GT(glm::dot(v, axes.Up()), 0.0f) << "and up";
  EXPECT_NEAR(glm::dot(v, axes.Right()), 0.0f, 0.5f);
  EXPECT_GT(glm::dot(body.AngularVelocity(), axes.Right()), 1.0f) << "spinning about its right";
  RunUntil(thrown + 0.77);
  EXPECT_FALSE(Anim().GetBool("IsThrowing")) << "0.75 s after the button";
  // The thrust starts with the release at 0.45 s and lasts 0.5 s, so it is over at 0.95 s. Only
  // then does the mass go from 1 to 10.
  RunUntil(thrown + 0.99);
  EXPECT_FLOAT_EQ(body.Mass(), 10.0f) << "after 0.5 s of thrust";
  EXPECT_FLOAT_EQ(object.GetComponent<ThrowForceManager>()->thrust, 0.0f);
  // The checks at 1.73 s and 1.77 s enclose the moment when layer 1 is dropped, about 1.75 s after
  // the button.
  RunUntil(thrown + 1.73);
  EXPECT_FLOAT_EQ(Anim().GetLayerWeight(1), 1.0f);
  RunUntil(thrown + 1.77);
  EXPECT_FLOAT_EQ(Anim().GetLayerWeight(1), 0.0f);
  EXPECT_FALSE(pickButton->ActiveSelf()) << "hidden until something newly enters the reach";
}

// With boxes lined up with the monster's frame, the near faces lie 1.5 (bin), 1.4 (road block) and
// 1.3 (car) ahead of it: for the car, 2.3 less half its depth of 2.0. The car is the one row with
// a different hold point.
INSTANTIATE_TEST_SUITE_P(
    Pickables, PickThrowTest,
    ::testing::Values(
        PickRow{"Bin", "Bin", "Bin", {0.8f, 1.1f, 0.8f}, {0.0f, 0.6f, 1.9f}, "HoldAbove", false},
        PickRow{"RoadBlock",
                "RoadBlockA",
                "RoadBlockA",
                {2.0f, 1.0f, 0.4f},
                {0.0f, 0.5f, 1.6f},
                "HoldAbove",
                false},
        PickRow{"TrafficCar",
                "Car",
                "ParkedCar_1",
                {4.5f, 1.5f, 2.0f},
                {0.0f, 0.8f, 2.3f},
                "HoldOverhead",
                true}),
    gametest::RowName{});

TEST_F(MonsterScene, AThrownObjectIsLaunchedOnceAndDestroyedFiveSecondsAfterRelease) {
  Object& bin = Prop("Bin", "Bin", InFront({0.0f, 0.6f, 1.9f}));
  Steps(2);
  ASSERT_EQ(zone->targetObject.Get(), &bin);
  // The plain reference dangles once the object is destroyed, while the handle then tests false,
  // so only the handle is used after the wait.
  const engine::Handle<Object> handle(&bin);
  const double released = world.GetTime().GameTime();
  zone->OnThrowing();
  zone->OnThrowing();  // the throw button's release throws a second time
  // Both throws fall at the same game time, so the window below holds for either of them; what
  // shows that the second was ignored is the single force component.
  EXPECT_EQ(bin.GetComponents<ThrowForceManager>().size(), 1u);
  RunUntil(released + 4.95);
  EXPECT_TRUE(handle);
  RunUntil(released + 5.05);
  EXPECT_FALSE(handle);
}

// Reach detection with nothing held, and while the monster holds an object (frozen).
struct ReachRow {
  std::string name;
  bool holding;
  bool pickShownInside;
};
void PrintTo(const ReachRow& row, std::ostream* out) {
  *out << row.name;
}

class ReachTest : public MonsterScene, public ::testing::WithParamInterface<ReachRow> {};

TEST_P(ReachTest, APickableEnteringAndLeavingTheReachSwitchesTheButtonsOnlyWhenNothingIsHeld) {
  const ReachRow& row = GetParam();
  // Set before the object exists, so its entry into the zone already meets the held state.
  game::UiManager::IsPick = row.holding;
  throwButton->SetActive(row.holding);
  Object& bin = Prop("Bin", "Bin", InFront({0.0f, 0.6f, 1.9f}));
  Steps(2);
  EXPECT_EQ(pickButton->ActiveSelf(), row.pickShownInside);
  EXPECT_EQ(throwButton->ActiveSelf(), row.holding);
  EXPECT_EQ(zone->IsInRange, !row.holding);

  // Moves it from 1.9 to 12 units ahead in one jump, which the zone has to notice as a leave
  // without any frames in between.
  bin.GetTransform().SetPosition(InFront({0.0f, 0.6f, 12.0f}));
  Steps(2);
  EXPECT_FALSE(pickButton->ActiveSelf());
  EXPECT_EQ(throwButton->ActiveSelf(), row.holding) << "hidden on leaving, unless frozen";
  EXPECT_FALSE(zone->IsInRange);
}

INSTANTIATE_TEST_SUITE_P(Holding, ReachTest,
                         ::testing::Values(ReachRow{"WalkingPast", false, true},
                                           ReachRow{"WhileHolding", true, false}),
                         gametest::RowName{});

// The tag makes the box pickable, but its name matches no hold point. The pick still takes the
// body away, yet the collider stays solid and no travel begins, so the box must not drift in the
// five frames that follow.
TEST_F(MonsterScene, AnObjectWithNoHoldPointOnTheFirstPickStaysWhereItIs) {
  Object& box = Prop("Mailbox", "Bin", InFront({0.0f, 0.6f, 1.9f}));
  Steps(2);
  const Vec3 at = box.GetTransform().Position();
  zone->SetupPickable();
  Steps(5);
  EXPECT_EQ(box.GetComponent<engine::Body>(), nullptr);
  EXPECT_FALSE(box.GetComponent<engine::BoxCollider>()->IsTrigger());
  EXPECT_FALSE(zone->IsSetupPosition);
  EXPECT_LT(engine::Distance(box.GetTransform().Position(), at), 1e-4f);
}

struct BodyRow {
  std::string name;
  bool hasBody;
  // The mass expected afterwards, not one to set: the test itself gives an existing body 40, so
  // that row must say 40 too.
  float mass;
};
void PrintTo(const BodyRow& row, std::ostream* out) {
  *out << row.name;
}

class ThrowBodyTest : public MonsterScene, public ::testing::WithParamInterface<BodyRow> {};

TEST_P(ThrowBodyTest, TheThrowForceTakesTheObjectsBodyOrAddsADefaultOne) {
  const BodyRow& row = GetParam();
  Object& object = world.CreateObject("Thrown");
  if (row.hasBody) object.AddComponent<engine::Body>().SetMass(40.0f);
  auto& flight = object.AddComponent<ThrowForceManager>();
  // A frame has to run so that the new component has started before its body is looked at.
  Step();
  ASSERT_EQ(object.GetComponents<engine::Body>().size(), 1u);
  EXPECT_EQ(flight.rBody.Get(), object.GetComponent<engine::Body>());
  EXPECT_FLOAT_EQ(object.GetComponent<engine::Body>()->Mass(), row.mass);
}

INSTANTIATE_TEST_SUITE_P(Bodies, ThrowBodyTest,
                         ::testing::Values(BodyRow{"WithoutABody", false, 1.0f},
                                           BodyRow{"WithABody", true, 40.0f}),
                         gametest::RowName{});

}  // namespace
}  // namespace monstertest
