// Bodies: force modes, constraints, kinematic switching, removal and re-adding, data binding.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/object_template.h"
#include "engine/physics/physics_types.h"
#include "physics_fixture.h"

namespace {

using engine::Body;
using engine::BodyConstraints;
using engine::ForceMode;
using engine::Vec3;
using test::Count;

// Runs bodies through a real simulated world and checks the speed, position and rotation that come
// out. Each test builds its own scene with the fixture's helpers, changes a body through its
// setters or pushes, then advances time in fixed steps of 0.02 s, since forces, moves and contacts
// show their effect only once the world steps. Results are read back from the body, from its
// object's transform, or from the journal of collision events that Record fills. Expected numbers
// are worked out from the step length, so changing it shifts most of them.
class BodyTest : public test::PhysicsTest {
 protected:
  // Gravity is off so that any speed a test measures comes from its own push. The reference points
  // at a component of an object in the world, so it must not outlive that component.
  Body& FloatingBody(const std::string& name, const Vec3& position, float mass = 1.0f) {
    engine::Object& o = DynamicBox(name, position, mass);
    Body& body = *o.GetComponent<Body>();
    body.SetUseGravity(false);
    return body;
  }
};

TEST_F(BodyTest, ForceModesScaleWithMassAsDocumented) {
  struct Row {
    ForceMode mode;
    float mass;
    float push;
    float expectedSpeed;  // after one 0.02 s step
  };
  // With a push of 2 on mass 4, an impulse gives 2 / 4 = 0.5 while a velocity change still gives
  // 2. A force of 10 on mass 2 gives 10 / 2 * 0.02 = 0.1, and an acceleration of 10 gives 10 *
  // 0.02 = 0.2 whatever the mass.
  const Row rows[] = {
      {ForceMode::VelocityChange, 1.0f, 2.0f, 2.0f}, {ForceMode::VelocityChange, 4.0f, 2.0f, 2.0f},
      {ForceMode::Impulse, 1.0f, 2.0f, 2.0f},        {ForceMode::Impulse, 4.0f, 2.0f, 0.5f},
      {ForceMode::Force, 2.0f, 10.0f, 0.1f},         // F / m * step
      {ForceMode::Acceleration, 2.0f, 10.0f, 0.2f},  // a * step
  };
  float x = 0.0f;
  for (const Row& row : rows) {
    Body& body = FloatingBody("Box", {x, 0, 0}, row.mass);
    // Earlier boxes stay in the world and keep drifting. At 2 m/s over the twelve steps of the
    // whole table they cover at most 0.48 m, so a gap of 5 keeps them from touching the next one.
    x += 5.0f;
    body.AddForce({row.push, 0, 0}, row.mode);
    Step();
    EXPECT_NEAR(body.Velocity().x, row.expectedSpeed, 1e-4f)
        << "mode " << static_cast<int>(row.mode) << ", mass " << row.mass;
    // Force and acceleration last one step only.
    Step();
    EXPECT_NEAR(body.Velocity().x, row.expectedSpeed, 1e-4f);
  }
}

TEST_F(BodyTest, ConstraintsHoldUnderForcesAndSetVelocities) {
  struct Row {
    const char* name;
    BodyConstraints constraints;
    std::function<void(Body&)> push;  // every step
    // Gets the starting point because each row's box stands at a different X.
    std::function<void(Body&, const Vec3& start)> check;
  };
  const Row rows[] = {
      {"position X under a force", BodyConstraints::FreezePositionX,
       [](Body& b) {
         b.AddForce({100, 100, 0});
       },
       [](Body& b, const Vec3& start) {
         EXPECT_FLOAT_EQ(b.Position().x, start.x);
         EXPECT_GT(b.Position().y, start.y + 1.0f);
         EXPECT_FLOAT_EQ(b.Velocity().x, 0.0f);
       }},
      {"position X and Z under set velocity",
       BodyConstraints::FreezePositionX | BodyConstraints::FreezePositionZ,
       [](Body& b) {
         b.SetVelocity({3, 3, 3});
       },
       [](Body& b, const Vec3& start) {
         EXPECT_FLOAT_EQ(b.Position().x, start.x);
         EXPECT_FLOAT_EQ(b.Position().z, start.z);
         // Y is left free: 20 steps of 0.02 s make 0.4 s, and 3 m/s over that is 1.2 m.
         EXPECT_NEAR(b.Position().y, start.y + 3.0f * 0.4f, 1e-3f);
       }},
      {"all rotation under torque", BodyConstraints::FreezeRotation,
       [](Body& b) {
         b.AddTorque({50, 50, 50});
       },
       [](Body& b, const Vec3&) {
         EXPECT_LT(engine::Angle(b.Rotation(), engine::kIdentity), 1e-3f);
         EXPECT_EQ(b.AngularVelocity(), Vec3(0.0f));
       }},
      {"rotation X and Z under set angular velocity",
       BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationZ,
       [](Body& b) {
         b.SetAngularVelocity({5, 2, 5});
       },
       [](Body& b, const Vec3&) {
         // A turn about Y leaves the up vector where it is, so any tilt about X or Z shows as up.y
         // dropping below 1.
         const Vec3 up = b.Rotation() * engine::kUp;
         EXPECT_GT(up.y, 0.9999f) << "stays upright";
         // 2 rad/s for 0.4 s is 0.8 rad, about 46 degrees; the limit of 30 leaves room for
         // damping.
         EXPECT_GT(engine::Angle(b.Rotation(), engine::kIdentity), 30.0f) << "turns about Y";
       }},
  };
  float x = 0.0f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Body& body = FloatingBody("Box", {x, 0, 0});
    x += 10.0f;
    body.SetConstraints(row.constraints);
    const Vec3 start = body.Position();
    for (int i = 0; i < 20; ++i) {
      // Pushed before every step, because a force lasts for one step only.
      row.push(body);
      Step();
    }
    row.check(body, start);
    EXPECT_EQ(body.GetTransform().Position(), body.Position()) << "the object shows the pose";
  }
}

TEST_F(BodyTest, FrozenAxisHoldsAgainstContacts) {
  Floor();
  Body& body = FloatingBody("Box", {0, 0.5f, 0});
  body.SetUseGravity(true);
  body.SetConstraints(BodyConstraints::FreezePositionX | BodyConstraints::FreezeRotation);
  // A heavy ball rolls into it along X.
  engine::Object& ball = Ball("Ball", {-3, 0.5f, 0});
  // Twenty times the mass of the box, so an unfrozen box would be shoved along easily.
  ball.GetComponent<Body>()->SetMass(20.0f);
  ball.GetComponent<Body>()->SetVelocity({6, 0, 0});
  // 60 steps are 1.2 s. Unhindered at 6 m/s the ball would get from -3 to about 4.2, well past the
  // box.
  Steps(60);
  EXPECT_FLOAT_EQ(body.Position().x, 0.0f);
  EXPECT_LT(ball.GetTransform().Position().x, -0.9f) << "the ball is stopped by the box";
}

TEST_F(BodyTest, KinematicToggleBothWays) {
  Floor();
  Body& body = FloatingBody("Box", {0, 5, 0});
  body.SetUseGravity(true);
  body.SetKinematic(true);
  Steps(20);
  EXPECT_FLOAT_EQ(body.Position().y, 5.0f) << "kinematic: no gravity";
  // Moves the object, not the body; the next step has to carry the new pose over to the body.
  body.GetTransform().SetPosition({1, 6, 0});
  Step();
  EXPECT_EQ(body.Position(), Vec3(1, 6, 0)) << "kinematic: follows its object";

  body.SetKinematic(false);
  Steps(10);
  EXPECT_LT(body.Position().y, 5.9f) << "dynamic: falls";

  body.SetKinematic(true);
  // Read right after the switch, while the body was still falling, so speed left over from the
  // fall would show as drift.
  const float heldAt = body.Position().y;
  Steps(10);
  EXPECT_FLOAT_EQ(body.Position().y, heldAt) << "kinematic again: stops";
  EXPECT_EQ(body.Velocity(), Vec3(0.0f));

  body.SetKinematic(false);
  // 3 s, ample time to fall less than 6 m and come to rest.
  Steps(150);
  EXPECT_NEAR(body.Position().y, 0.5f, 0.03f) << "dynamic again: lands on the floor";
}

TEST_F(BodyTest, KinematicMovePositionPushesDynamicBodies) {
  Floor();
  engine::Object& pusher = DynamicBox("Pusher", {-2, 0.5f, 0});
  Body& kinematic = *pusher.GetComponent<Body>();
  kinematic.SetKinematic(true);
  engine::Object& crate = DynamicBox("Crate", {0, 0.5f, 0});
  Record(crate, "crate");
  Steps(5);
  for (int i = 1; i <= 50; ++i) {
    // The target advances 0.05 m per step, a speed of 2.5 m/s, and ends at -2 + 50 * 0.05 = 0.5.
    kinematic.MovePosition({-2.0f + 0.05f * static_cast<float>(i), 0.5f, 0});
    Step();
  }
  EXPECT_NEAR(pusher.GetTransform().Position().x, 0.5f, 1e-4f) << "the object shows the move";
  // The boxes are 1 m wide, so a pusher centred at 0.5 has its face at 1.0 and the crate's centre
  // belongs near 1.5.
  EXPECT_GT(crate.GetTransform().Position().x, 1.2f) << "the crate was pushed";
  EXPECT_GE(Count(journal, "crate.CollisionBegin:Pusher"), 1);
}

TEST_F(BodyTest, RemovedBodyCanBeAddedAgainWithDefaults) {
  Floor();
  engine::Object& box = DynamicBox("Box", {0, 3, 0}, 5.0f);
  Body& first = *box.GetComponent<Body>();
  // Mass 5, kinematic and no gravity all differ from the defaults, so anything carried over to the
  // second body would be noticed.
  first.SetKinematic(true);
  first.SetUseGravity(false);
  Step();
  // The first reference is dead from here on and is not used again.
  world.Destroy(first);
  Steps(10);
  EXPECT_EQ(box.GetComponent<Body>(), nullptr);
  EXPECT_FLOAT_EQ(box.GetTransform().Position().y, 3.0f) << "without a body it is static";
  EXPECT_EQ(box.GetComponent<engine::BoxCollider>()->GetAttachedBody(), nullptr);

  Body& second = box.AddComponent<Body>();
  EXPECT_FLOAT_EQ(second.Mass(), 1.0f);
  EXPECT_TRUE(second.UseGravity());
  EXPECT_FALSE(second.IsKinematic());
  EXPECT_EQ(box.GetComponent<engine::BoxCollider>()->GetAttachedBody(), &second);
  // Recording starts before the fall, so the single begin event counted below is the landing.
  Record(box, "box");
  Steps(100);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f) << "falls and lands again";
  EXPECT_EQ(Count(journal, "box.CollisionBegin:Floor"), 1);
  // Mass plays no part in this mode; the margin between 10 and 9 covers what gravity takes in one
  // step.
  second.AddForce({0, 10, 0}, ForceMode::VelocityChange);
  Step();
  EXPECT_GT(second.Velocity().y, 9.0f) << "takes forces again";
}

TEST_F(BodyTest, CodeMovingTheObjectTeleportsTheBodyKeepingItsVelocity) {
  Body& body = FloatingBody("Box", {0, 0, 0});
  body.SetVelocity({1, 0, 0});
  Step();
  body.GetTransform().SetPosition({10, 0, 0});
  Step();
  // The step starts from the new place and adds 1 m/s * 0.02 s = 0.02.
  EXPECT_NEAR(body.Position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4f);
}

TEST_F(BodyTest, ExplosionPushesAwayAndFadesWithDistance) {
  Body& near = FloatingBody("Near", {2, 0, 0});
  Body& far = FloatingBody("Far", {6, 0, 10});
  Body& beyond = FloatingBody("Beyond", {0, 0, 30});
  for (Body* b : {&near, &far, &beyond}) {
    // No step follows: an impulse changes the velocity at once. Far lies about 11.7 from the
    // centre, inside the radius of 15, and Beyond lies at 30.
    b->AddExplosionForce(10.0f, {0, 0, 0}, 15.0f, 1.0f, ForceMode::Impulse);
  }
  EXPECT_GT(near.Velocity().x, 0.0f);
  // Near is level with the centre, so a purely radial push would have no upward part.
  EXPECT_GT(near.Velocity().y, 0.0f) << "the upwards modifier lifts";
  EXPECT_GT(engine::Length(near.Velocity()), engine::Length(far.Velocity()))
      << "fades with distance";
  EXPECT_GT(engine::Length(far.Velocity()), 0.0f);
  EXPECT_EQ(beyond.Velocity(), Vec3(0.0f)) << "outside the radius";
}

TEST_F(BodyTest, DragSlowsByTheDocumentedFactor) {
  Body& body = FloatingBody("Box", {0, 0, 0});
  body.SetDrag(2.0f);
  body.SetVelocity({10, 0, 0});
  Step();
  // Drag divides the speed once per step: 10 / 1.04 is about 9.615.
  EXPECT_NEAR(body.Velocity().x, 10.0f / (1.0f + 2.0f * 0.02f), 1e-3f);
}

TEST_F(BodyTest, SettingsComeFromData) {
  // Must come before parsing, which looks up the component names of the template in this table.
  engine::RegisterPhysicsTypes(world.Types());
  const auto node = nlohmann::json::parse(R"({
    "name": "Crate",
    "components": [
      { "type": "BoxCollider", "size": [2, 1, 2], "center": [0, 0.5, 0] },
      { "type": "Body", "mass": 3, "isKinematic": true, "useGravity": false, "drag": 0.5,
        "freezeRotationX": true, "freezeRotationZ": true }
    ] })");
  std::vector<std::string> errors;
  const auto parsed =
      engine::ParseObjectTemplate(node, "crate.json", "", world.Types(), world.Layers(), errors);
  ASSERT_TRUE(parsed) << (errors.empty() ? "" : errors.front());
  engine::Object& crate = world.Instantiate(*parsed, {0, 4, 0}, engine::kIdentity);
  Body& body = *crate.GetComponent<Body>();
  EXPECT_FLOAT_EQ(body.Mass(), 3.0f);
  EXPECT_TRUE(body.IsKinematic());
  EXPECT_FALSE(body.UseGravity());
  EXPECT_FLOAT_EQ(body.Drag(), 0.5f);
  // Two separate flags in the data end up combined in one constraint value.
  EXPECT_EQ(body.Constraints(),
            BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationZ);
  // Being kinematic, the crate stays at y = 4 through the step, which the height below relies on.
  Step();
  // The centre offset is in the simulated shape: its top is at 4 + 0.5 + 0.5.
  const auto hit = physics.Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 5.0f, 1e-3f);
  EXPECT_EQ(hit->body, &body);
}

}  // namespace
