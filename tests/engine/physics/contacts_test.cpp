// Contact callbacks: begin/persist/end for trigger and solid pairs, delivered to both sides, and
// ended safely when a side leaves the simulation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_fixture.h"

namespace {

using engine::Vec3;
using test::Count;

// Drops, moves and switches colliders in small scenes, then checks which contact callbacks reached
// which side. The fixture's recorders append a line such as "ball.CollisionBegin:Floor" to a
// shared journal as callbacks arrive, so tests step the world first and then count lines with
// Count or compare their positions. A recorder's after hook runs inside the callback, once the
// line is written, which lets a test copy contact data or destroy and deactivate objects in the
// middle of a step. Several tests also check that TouchingPairCount falls back to zero, so that no
// pair outlives its end callback.
class ContactsTest : public test::PhysicsTest {};

TEST_F(ContactsTest, BallFallsThroughTriggerThenLandsOnFloor) {
  engine::Object& floor = Floor();
  engine::Object& zone = world.CreateObject("Zone");
  zone.GetTransform().SetPosition({0, 3, 0});
  auto& zoneShape = zone.AddComponent<engine::SphereCollider>();
  zoneShape.SetRadius(0.5f);
  zoneShape.SetTrigger(true);
  engine::Object& ball = Ball("Ball", {0, 6, 0}, 0.25f);
  test::ContactRecorder& ballRecorder = Record(ball, "ball");
  Record(zone, "zone");
  Record(floor, "floor");
  Vec3 impactNormal{0.0f};
  Vec3 impactVelocity{0.0f};
  // The recorder overwrites its last contact data on every collision callback, so by the end of
  // the run it describes a ball at rest. Copying it on CollisionBegin keeps the values of the
  // impact itself. The hook runs after those fields are filled, and front() relies on a begin
  // carrying at least one contact.
  ballRecorder.after = [&](const std::string& what) {
    if (what != "CollisionBegin") return;
    impactNormal = ballRecorder.lastContacts.front().normal;
    impactVelocity = ballRecorder.lastRelativeVelocity;
  };

  Steps(150);

  for (const char* line :
       {"ball.TriggerBegin:Zone", "zone.TriggerBegin:Ball", "ball.TriggerEnd:Zone",
        "zone.TriggerEnd:Ball", "ball.CollisionBegin:Floor", "floor.CollisionBegin:Ball"}) {
    EXPECT_EQ(Count(journal, line), 1) << line;
  }
  // The spheres overlap while their centres are less than 0.5 + 0.25 = 0.75 m apart, so the ball
  // is inside from y = 3.75 down to y = 2.25. That takes several steps, but the exact number
  // depends on speed, hence a lower bound here and equality between the two sides below.
  EXPECT_GE(Count(journal, "ball.TriggerPersist:Zone"), 2);
  EXPECT_EQ(Count(journal, "ball.TriggerPersist:Zone"), Count(journal, "zone.TriggerPersist:Ball"));
  EXPECT_EQ(Count(journal, "ball.CollisionEnd:Floor"), 0);
  // In order: through the trigger, then onto the floor.
  const auto at = [&](const std::string& line) {
    // A line that is missing gives journal.size(), which is greater than any real index and could
    // make a comparison pass by accident. The counts checked above ensure that the lines looked up
    // below are present.
    return std::find(journal.begin(), journal.end(), line) - journal.begin();
  };
  EXPECT_LT(at("ball.TriggerBegin:Zone"), at("ball.TriggerPersist:Zone"));
  EXPECT_LT(at("ball.TriggerEnd:Zone"), at("ball.CollisionBegin:Floor"));
  // The floor's top is at y = 0, so a resting ball has its centre one radius, 0.25 m, above it.
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.03f);

  // The ball sees the floor's normal pointing up at it and the floor rushing up at ~7 m/s.
  EXPECT_GT(impactNormal.y, 0.9f);
  EXPECT_GT(impactVelocity.y, 5.0f);
  EXPECT_EQ(ballRecorder.lastOtherObject, &floor);
  // The floor has a collider but no Body, so the body is null and the object reported is the
  // collider's own. The compound test below shows the other case.
  EXPECT_EQ(ballRecorder.lastOtherBody, nullptr);

  // Persist comes once per step to each side while resting.
  const int before = Count(journal, "floor.CollisionPersist:Ball");
  Steps(10);
  EXPECT_EQ(Count(journal, "floor.CollisionPersist:Ball"), before + 10);
  EXPECT_EQ(Count(journal, "ball.CollisionPersist:Floor"), before + 10);
}

TEST_F(ContactsTest, PartsOfACompoundReportToTheirObjectAndTheBodyObject) {
  engine::Object& floor = Floor();
  engine::Object& car = world.CreateObject("Car");
  car.GetTransform().SetPosition({0, 2, 0});
  // The car has the only Body and no collider of its own. Its shape comes entirely from the two
  // child boxes, which carry no Body and so become parts of this one.
  engine::Body& body = car.AddComponent<engine::Body>();
  engine::Object& left = world.CreateObject("Left", &car);
  left.GetTransform().SetLocalPosition({-1, 0, 0});
  left.AddComponent<engine::BoxCollider>();
  engine::Object& right = world.CreateObject("Right", &car);
  right.GetTransform().SetLocalPosition({1, 0, 0});
  right.AddComponent<engine::BoxCollider>();
  Record(car, "car");
  Record(left, "left");
  Record(right, "right");
  test::ContactRecorder& floorRecorder = Record(floor, "floor");

  // Two seconds are enough for the 1.5 m drop from y = 2 to y = 0.5 and for the car to settle. The
  // begin counts also require that neither part loses contact and begins again on landing.
  Steps(100);

  EXPECT_EQ(Count(journal, "left.CollisionBegin:Floor"), 1);
  EXPECT_EQ(Count(journal, "right.CollisionBegin:Floor"), 1);
  EXPECT_EQ(Count(journal, "car.CollisionBegin:Floor"), 2);  // one per touching part
  EXPECT_EQ(Count(journal, "floor.CollisionBegin:Left"), 1);
  EXPECT_EQ(Count(journal, "floor.CollisionBegin:Right"), 1);
  // The floor is told about the car: the collider is the part, the object is the body's.
  EXPECT_EQ(floorRecorder.lastOtherObject, &car);
  EXPECT_EQ(floorRecorder.lastOtherBody, &body);
  EXPECT_NEAR(car.GetTransform().Position().y, 0.5f, 0.03f);
  // The parts are offset along x only, so a car that lands level leaves them at its own height,
  // half a unit box above the floor.
  EXPECT_NEAR(left.GetTransform().Position().y, 0.5f, 0.03f);
}

// Strike colliders switched on together inside a body of many parts, as a fist enters a foe:
// every trigger hears every part and every trigger it overlaps, in the first step, once.
TEST_F(ContactsTest, TriggersSwitchedOnTogetherHearEveryPartTheyOverlap) {
  engine::Object& hero = world.CreateObject("Hero");
  auto& heroBody = hero.AddComponent<engine::Body>();
  heroBody.SetUseGravity(false);
  // With gravity off and all motion frozen, the hero stays put, so the limbs overlap the foe
  // because they are switched on there and not because something moved.
  heroBody.SetConstraints(engine::BodyConstraints::FreezeAll);
  // A solid collider three metres behind the limbs, well clear of the foe's parts, which reach
  // only to z = -0.4. It gives the hero's body a solid shape besides the triggers.
  hero.AddComponent<engine::CapsuleCollider>().SetCenter({0, 0, -3});
  std::vector<engine::BoxCollider*> strikes;
  for (int i = 0; i < 4; ++i) {
    engine::Object& limb = world.CreateObject("Limb" + std::to_string(i), &hero);
    // The centres are at x = -0.3, -0.1, 0.1 and 0.3. With boxes 0.15 wide, neighbouring limbs are
    // 0.05 apart and do not overlap one another.
    limb.GetTransform().SetLocalPosition({-0.3f + 0.2f * static_cast<float>(i), 1, 0});
    auto& box = limb.AddComponent<engine::BoxCollider>();
    // Centred at y = 1, the box covers y = 0.3 to 1.7. The foe's parts together cover 0.4 to 1.6,
    // so each limb overlaps the three of them at the same time.
    box.SetSize({0.15f, 1.4f, 1.6f});  // reaching all three parts
    box.SetTrigger(true);
    // Disabled before the first step, so no pair can begin until the four are enabled together
    // below. The recorder is a separate component and stays enabled.
    box.SetEnabled(false);
    strikes.push_back(&box);
    Record(limb, "limb" + std::to_string(i));
  }
  engine::Object& foe = world.CreateObject("Foe");
  foe.AddComponent<engine::Body>().SetKinematic(true);
  for (int i = 0; i < 3; ++i) {
    engine::Object& part = world.CreateObject("Part" + std::to_string(i), &foe);
    part.GetTransform().SetLocalPosition({0, 0.6f + 0.4f * static_cast<float>(i), 0});
    part.AddComponent<engine::BoxCollider>().SetSize({1.2f, 0.4f, 0.8f});
  }
  for (int i = 0; i < 2; ++i) {
    engine::Object& zone = world.CreateObject("Zone" + std::to_string(i), &foe);
    auto& sphere = zone.AddComponent<engine::SphereCollider>();
    // Radii of 2 and 3 m around the foe's origin, while the limbs' centres are little more than 1
    // m from it. Both zones therefore overlap every limb, which covers trigger against trigger.
    sphere.SetRadius(2.0f + static_cast<float>(i));
    sphere.SetTrigger(true);
  }
  Steps(3);
  for (engine::BoxCollider* box : strikes)
    box->SetEnabled(true);
  // Exactly one step, so a begin that came a step late would be missing from the counts. Four
  // limbs with five others each make 20 expected lines.
  Step();
  for (int limb = 0; limb < 4; ++limb) {
    const std::string heard = "limb" + std::to_string(limb) + ".TriggerBegin:";
    for (const char* other : {"Part0", "Part1", "Part2", "Zone0", "Zone1"}) {
      EXPECT_EQ(Count(journal, heard + other), 1) << heard << other;
    }
  }
  Steps(3);
  EXPECT_EQ(Count(journal, "limb0.TriggerBegin:Part1"), 1) << "no second begin while it stays";
}

// Which pairs with a trigger report: at least one side must have a body (kinematic counts).
TEST_F(ContactsTest, TriggerPairsNeedABodyOnOneSide) {
  struct Row {
    const char* name;
    bool triggerHasBody;
    bool otherHasBody;
    bool otherKinematic;
    bool reports;
  };
  const Row rows[] = {
      {"static trigger, static box", false, false, false, false},
      {"static trigger, kinematic box", false, true, true, true},
      {"static trigger, dynamic box", false, true, false, true},
      {"kinematic trigger, static box", true, false, false, true},
  };
  for (const Row& row : rows) {
    // A journal for this row alone, because the objects have the same names in every row and lines
    // from an earlier row would be counted again.
    test::Journal rowJournal;
    engine::Object& zone = world.CreateObject("Zone");
    auto& shape = zone.AddComponent<engine::BoxCollider>();
    shape.SetSize({2, 2, 2});
    shape.SetTrigger(true);
    // Kinematic, so that the trigger has a body but does not fall away from the box.
    if (row.triggerHasBody) zone.AddComponent<engine::Body>().SetKinematic(true);
    zone.AddComponent<test::ContactRecorder>(&rowJournal, "zone");
    engine::Object& box = world.CreateObject("Box");
    box.AddComponent<engine::BoxCollider>();
    if (row.otherHasBody) {
      auto& body = box.AddComponent<engine::Body>();
      // Both objects sit at the origin with the unit box inside the 2 m trigger. Without gravity
      // the dynamic box stays there, and the rows differ only in who has a body.
      body.SetUseGravity(false);
      body.SetKinematic(row.otherKinematic);
    }
    Steps(3);
    EXPECT_EQ(Count(rowJournal, "zone.TriggerBegin:Box"), row.reports ? 1 : 0) << row.name;
    // The recorder holds a pointer to rowJournal, which dies at the end of this iteration. The
    // zone has to be destroyed first, or an end callback could write into a journal that is gone.
    world.DestroyNow(zone);
    world.DestroyNow(box);
  }
}

TEST_F(ContactsTest, DestroyingTheOtherSideInACallbackIsSafeAndEndsThePair) {
  engine::Object& floor = Floor();
  Record(floor, "floor");
  engine::Object& ball = Ball("Ball", {0, 1, 0});
  test::ContactRecorder& recorder = Record(ball, "ball");
  // The ball destroys itself while its own begin is being delivered. Delivery must still be
  // completed: the counts below require the floor to have its begin too, whichever side was told
  // first.
  recorder.after = [&](const std::string& what) {
    if (what == "CollisionBegin") world.Destroy(ball);
  };
  const engine::Handle<engine::Object> handle(&ball);

  Steps(60);

  // The handle tests false once its object no longer exists. It is used instead of the ball
  // reference, which must not be touched after the steps.
  EXPECT_FALSE(handle);
  EXPECT_EQ(Count(journal, "ball.CollisionBegin:Floor"), 1);
  EXPECT_EQ(Count(journal, "floor.CollisionBegin:Ball"), 1);
  EXPECT_EQ(Count(journal, "floor.CollisionEnd:Ball"), 1);
  // The side that was destroyed hears no end. Only the floor, which stays, is told.
  EXPECT_EQ(Count(journal, "ball.CollisionEnd:Floor"), 0);
  EXPECT_EQ(physics.TouchingPairCount(), 0u);
}

TEST_F(ContactsTest, DeactivatingInsideACallbackEndsThePairAtOnce) {
  engine::Object& zone = world.CreateObject("Pickup");
  auto& shape = zone.AddComponent<engine::SphereCollider>();
  shape.SetTrigger(true);
  test::ContactRecorder& zoneRecorder = Record(zone, "zone");
  // The pickup goes inactive inside its own callback, so the pair has to end during delivery and
  // not at the next step.
  zoneRecorder.after = [&](const std::string& what) {
    if (what == "TriggerBegin") zone.SetActive(false);  // picked up
  };
  engine::Object& ball = Ball("Ball", {0, 3, 0});
  Record(ball, "ball");

  Steps(60);

  EXPECT_EQ(Count(journal, "zone.TriggerBegin:Ball"), 1);
  // Which side hears the begin first depends on ids; the ball hears the end either way, and the
  // deactivated pickup nothing after its begin.
  EXPECT_EQ(Count(journal, "ball.TriggerEnd:Pickup"), Count(journal, "ball.TriggerBegin:Pickup"));
  // Callbacks go only to enabled components of active objects, and the recorder itself fails the
  // test if one arrives while it is not live.
  EXPECT_EQ(Count(journal, "zone.TriggerEnd:Ball"), 0);
  EXPECT_EQ(Count(journal, "zone.TriggerPersist:Ball"), 0);
  EXPECT_EQ(physics.TouchingPairCount(), 0u);
}

// Every way of leaving the simulation ends the pair, once, to the side that stays.
TEST_F(ContactsTest, LeavingTheSimulationEndsPairs) {
  enum class Leave { DeactivateObject, DeactivateParent, DisableCollider, RemoveCollider };
  const std::pair<const char*, Leave> rows[] = {
      {"deactivate object", Leave::DeactivateObject},
      {"deactivate parent", Leave::DeactivateParent},
      {"disable collider", Leave::DisableCollider},
      {"remove collider", Leave::RemoveCollider},
  };
  engine::Object& floor = Floor();
  Record(floor, "floor");
  for (const auto& [name, leave] : rows) {
    // The floor and its recorder are shared by the rows, so lines from the row before, including
    // those written while its holder was destroyed, are dropped here.
    journal.clear();
    engine::Object& holder = world.CreateObject("Holder");
    engine::Object& box = world.CreateObject("Box", &holder);
    // The unit box starts exactly on the floor, its underside at y = 0, so the contact begins
    // within the first few steps without a fall. The box has no recorder, which leaves the floor
    // as the sole writer of the journal.
    box.GetTransform().SetPosition({0, 0.5f, 0});
    auto& collider = box.AddComponent<engine::BoxCollider>();
    box.AddComponent<engine::Body>();
    Steps(5);
    // A row without a begin could not show anything about its end, so the test stops here. It also
    // ensures that the journal is not empty when back() is called below.
    ASSERT_EQ(Count(journal, "floor.CollisionBegin:Box"), 1) << name;

    switch (leave) {
      case Leave::DeactivateObject:
        box.SetActive(false);
        break;
      case Leave::DeactivateParent:
        // The box itself is not switched off here. It leaves because an object under an inactive
        // parent is not active either.
        holder.SetActive(false);
        break;
      case Leave::DisableCollider:
        collider.SetEnabled(false);
        break;
      case Leave::RemoveCollider:
        // Just the collider goes. The box keeps its Body, so the pair must end even though the
        // body is still there.
        world.Destroy(collider);
        break;
    }
    Steps(5);
    EXPECT_EQ(Count(journal, "floor.CollisionEnd:Box"), 1) << name;
    EXPECT_EQ(journal.back(), "floor.CollisionEnd:Box") << name << ": nothing after the end";
    EXPECT_EQ(physics.TouchingPairCount(), 0u) << name;
    // Clears the spot on the floor, since the next row puts a new box of the same name in the same
    // place.
    world.DestroyNow(holder);
  }
}

TEST_F(ContactsTest, ReactivatedObjectBeginsAgain) {
  engine::Object& floor = Floor();
  Record(floor, "floor");
  engine::Object& box = DynamicBox("Box", {0, 0.5f, 0});
  Steps(5);
  box.SetActive(false);
  // Steps taken while the box is away must add neither a second end nor a new begin, as the exact
  // counts at the bottom show.
  Steps(2);
  box.SetActive(true);
  Steps(2);
  EXPECT_EQ(Count(journal, "floor.CollisionBegin:Box"), 2);
  EXPECT_EQ(Count(journal, "floor.CollisionEnd:Box"), 1);
}

TEST_F(ContactsTest, MovingAStaticColliderByCodeMovesItsCollision) {
  engine::Object& platform = StaticBox("Platform", {0, 2, 0}, {2, 0.2f, 2});
  Record(platform, "platform");
  engine::Object& ball = Ball("Ball", {0, 3, 0});
  Steps(100);  // long enough to fall asleep on it
  // The platform's top is at 2 + 0.1 = 2.1, and the ball's radius of 0.5 puts its centre at 2.6.
  ASSERT_NEAR(ball.GetTransform().Position().y, 2.6f, 0.05f);

  // The platform has no Body and is moved through its transform alone. The ball may be asleep by
  // now, so the move has to wake it, or it would hang in the air at 2.6.
  platform.GetTransform().SetPosition({10, 2, 0});
  Steps(30);
  EXPECT_LT(ball.GetTransform().Position().y, 1.5f) << "the ball falls once its support is gone";
  EXPECT_EQ(Count(journal, "platform.CollisionEnd:Ball"), 1);
  // Shows that the collider has arrived at its new place as well as left the old one. The ray
  // comes down at x = 10 and meets the top at y = 2.1.
  const auto hit = physics.Raycast({10, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->GetObject(), &platform);
  EXPECT_NEAR(hit->point.y, 2.1f, 1e-3f);
}

TEST_F(ContactsTest, LayerMatrixKeepsLayersApart) {
  physics.SetLayerCollision(8, 9, false);
  // Set as (8, 9) and read as (9, 8): the order of the two layers does not matter.
  EXPECT_FALSE(physics.LayersCollide(9, 8));
  engine::Object& floor = Floor();
  floor.SetLayer(9);
  Record(floor, "floor");
  engine::Object& ghost = Ball("Ghost", {0, 1, 0});
  ghost.SetLayer(8);
  // A control on the default layer, 3 m to the side. It lands on the same floor, which shows that
  // the ghost falls through because of its layer and not because the floor is missing.
  engine::Object& ball = Ball("Ball", {3, 1, 0});
  Steps(50);
  EXPECT_LT(ghost.GetTransform().Position().y, -1.0f);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_EQ(Count(journal, "floor.CollisionBegin:Ghost"), 0);

  // Turning it back on applies from the next step.
  ghost.GetTransform().SetPosition({-3, 1, 0});
  physics.SetLayerCollision(8, 9, true);
  Steps(50);
  EXPECT_NEAR(ghost.GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_EQ(Count(journal, "floor.CollisionBegin:Ghost"), 1);
}

TEST_F(ContactsTest, DisabledComponentGetsNoCallbacks) {
  engine::Object& floor = Floor();
  test::ContactRecorder& recorder = Record(floor, "floor");
  recorder.SetEnabled(false);
  // Starts with its underside at y = 0, so it touches the floor while the recorder is still
  // disabled.
  Ball("Ball", {0, 0.5f, 0});
  Steps(5);
  EXPECT_TRUE(journal.empty());
  recorder.SetEnabled(true);
  Steps(1);
  // The pair began while the recorder was disabled, and enabling it does not begin the pair again.
  // The first thing it hears is the persist of the next step.
  EXPECT_EQ(Count(journal, "floor.CollisionPersist:Ball"), 1);
}

TEST_F(ContactsTest, TurningIntoATriggerEndsTheCollisionAndBeginsATriggerPair) {
  // Placed so that its top is at y = 0, where the ball's underside starts. The contact is there
  // from the outset.
  engine::Object& platform = StaticBox("Platform", {0, -0.1f, 0}, {2, 0.2f, 2});
  Record(platform, "platform");
  engine::Object& ball = Ball("Ball", {0, 0.5f, 0});
  Record(ball, "ball");
  Steps(5);
  ASSERT_EQ(Count(journal, "ball.CollisionBegin:Platform"), 1);

  // No step runs between this call and the two checks after it, so the solid pair must be ended
  // inside SetTrigger itself.
  platform.GetComponent<engine::BoxCollider>()->SetTrigger(true);
  EXPECT_EQ(Count(journal, "ball.CollisionEnd:Platform"), 1) << "at once, to both sides";
  EXPECT_EQ(Count(journal, "platform.CollisionEnd:Ball"), 1);
  // Long enough for the ball to pass right through. The trigger pair can end once the ball's
  // centre is below -0.2 - 0.5 = -0.7, and the check asks for -2.
  Steps(60);
  EXPECT_LT(ball.GetTransform().Position().y, -2.0f) << "falls through";
  for (const char* line : {"ball.TriggerBegin:Platform", "ball.TriggerEnd:Platform",
                           "platform.TriggerBegin:Ball", "platform.TriggerEnd:Ball"}) {
    EXPECT_EQ(Count(journal, line), 1) << line;
  }
  // Still the one begin from before the change: as a trigger the platform starts no new collision.
  EXPECT_EQ(Count(journal, "ball.CollisionBegin:Platform"), 1);
}

}  // namespace
