// The grenade: launched along its forward, off on contact with an enemy or a car or after its
// 3-second fuse (once), its effect above it, its blast where it is, and its removal 0.5 s later.

#include <gtest/gtest.h>

#include "engine/physics/collision.h"
#include "game/npc/grenade_force_manager.h"
#include "weapons_scene.h"

namespace {

using engine::Vec3;
using game::GrenadeForceManager;

// These tests create a grenade from its template, step the world in simulated time and count
// detonations, blasts and effects. Throw returns the manager component. The first Step after it
// starts the grenade, so the game time read right after that Step is the zero point for the fuse.
// Contacts come about in two ways: the first contact test passes hand-built collisions to
// OnCollisionBegin at chosen times, while the parameterised test lets physics carry the grenade
// into a target.
class Grenade : public weapons::WeaponsScene {
 protected:
  GrenadeForceManager& Throw(const Vec3& at, const engine::Quat& rotation = engine::kIdentity) {
    const engine::ObjectTemplate* t = world.Templates().Find("Grenade");
    EXPECT_NE(t, nullptr);
    return *world.Instantiate(*t, at, rotation).GetComponent<GrenadeForceManager>();
  }
  std::size_t Blasts() const { return weapons::Named(world, "Blast").size(); }
  // An effect may come from either of two templates, so both names are gathered. The size is the
  // total whichever was picked, but fireballs come before smoke blasts, not in order of creation.
  std::vector<engine::Object*> Effects() const {
    auto found = weapons::Named(world, "GrenadeFireball");
    for (engine::Object* o : weapons::Named(world, "GrenadeSmokeBlast"))
      found.push_back(o);
    return found;
  }
};

TEST_F(Grenade, UntouchedItGoesOffOnceThreeSecondsAfterTheThrow) {
  // A yaw of 90 degrees turns forward from +z to +x, so a launch along a fixed world axis would
  // fail the velocity checks below.
  GrenadeForceManager& grenade = Throw({0, 20, 0}, engine::FromEuler({0, 90, 0}));
  // The handle can still be tested once the object is destroyed, when the reference would dangle.
  engine::Handle<engine::Object> object = &grenade.GetObject();
  Step();  // starts: launched, fuse lit
  const double thrown = world.GetTime().GameTime();
  Step();
  const Vec3 v = grenade.rBody->Velocity();
  EXPECT_NEAR(v.x, 11.0f, 0.2f) << "thrust along its forward (+x here)";
  EXPECT_NEAR(v.z, 0.0f, 1e-3f);

  RunSeconds(2.9);
  // The clock stops at or just past 2.97 s, so the single Step after the checks is the one that
  // crosses 3 s.
  while (world.GetTime().GameTime() < thrown + 2.97)  // the last frame before 3 s
    Step();
  EXPECT_EQ(grenade.Detonations(), 0);
  EXPECT_EQ(Blasts(), 0u);
  Step();
  ASSERT_EQ(grenade.Detonations(), 1) << "at 3 s";
  const Vec3 at = grenade.GetTransform().Position();
  ASSERT_EQ(Blasts(), 1u);
  EXPECT_LT(engine::Distance(weapons::Named(world, "Blast").front()->GetTransform().Position(), at),
            0.3f);
  const auto effects = Effects();
  ASSERT_EQ(effects.size(), 1u) << "one effect, picked from the list";
  // The effect passes when it is between 0.2 and 0.8 above the grenade.
  EXPECT_NEAR(effects.front()->GetTransform().Position().y - at.y, 0.5f, 0.3f);

  // The checks at 0.44 s and 0.54 s after the blast bracket the removal at 0.5 s.
  RunSeconds(0.44);
  EXPECT_TRUE(object);
  RunSeconds(0.1);
  EXPECT_FALSE(object) << "removed 0.5 s after going off";
  EXPECT_EQ(Blasts(), 1u) << "once";
}

TEST_F(Grenade, AnEnemyContactSetsItOffThenAndCancelsTheFuse) {
  engine::Object& enemy = world.CreateObject("Enemy");
  enemy.SetTag("Enemy");
  auto& enemyCollider = enemy.AddComponent<engine::BoxCollider>();
  engine::Object& floor = Floor();
  GrenadeForceManager& grenade = Throw({0, 30, 0});
  engine::Handle<engine::Object> object = &grenade.GetObject();
  Step();
  const double thrown = world.GetTime().GameTime();
  engine::ContactPoint point{};
  // A hand-built collision with one contact point lets the test choose the exact moment of
  // contact.
  const engine::Collision withFloor{
      *floor.GetComponent<engine::Collider>(), floor, nullptr, {&point, 1}, {}};
  const engine::Collision withEnemy{enemyCollider, enemy, nullptr, {&point, 1}, {}};

  grenade.OnCollisionBegin(withFloor);
  EXPECT_EQ(grenade.Detonations(), 0) << "anything but an enemy or a car has no effect";
  while (world.GetTime().GameTime() < thrown + 2.8)
    Step();
  grenade.OnCollisionBegin(withEnemy);
  EXPECT_EQ(grenade.Detonations(), 1);
  Step();
  EXPECT_EQ(Blasts(), 1u);
  RunSeconds(0.1);
  grenade.OnCollisionBegin(withEnemy);
  EXPECT_EQ(grenade.Detonations(), 2) << "a contact within the half second sets it off again";
  Step();
  EXPECT_EQ(Blasts(), 2u);
  EXPECT_EQ(Effects().size(), 2u);
  // At 3.2 s the grenade still exists, since its removal is due at about 2.8 + 0.5 = 3.3 s. A fuse
  // still lit would therefore show here as a third detonation.
  while (world.GetTime().GameTime() < thrown + 3.2)
    Step();
  EXPECT_EQ(grenade.Detonations(), 2) << "the fuse no longer fires at 3 s";
  // A removal timed from the second contact, at about 2.9 s, would come only near 3.4 s.
  RunSeconds(0.1);
  EXPECT_FALSE(object) << "removed 0.5 s after it first went off";
}

struct ContactRow {
  const char* name;
  const char* tag;
  bool solidBody;  // a kinematic body, as enemies and traffic cars have; else static
  bool goesOff;
};

class GrenadeContact : public Grenade, public testing::WithParamInterface<ContactRow> {};

TEST_P(GrenadeContact, FlyingIntoATargetGoesOffOnlyForEnemiesAndCars) {
  const ContactRow& row = GetParam();
  engine::Object& target = world.CreateObject("Target");
  target.SetTag(row.tag);
  target.GetTransform().SetPosition({0, 1, 3});
  if (row.solidBody) target.AddComponent<engine::Body>().SetKinematic(true);
  // The near face lies at z = 3 - 0.25 = 2.75, which a grenade flying at about 11 units per second
  // reaches in 0.25 s.
  target.AddComponent<engine::BoxCollider>().SetSize({2, 2, 0.5f});
  engine::Handle<GrenadeForceManager> grenade = &Throw({0, 1, 0});
  // Going off at about 0.25 s puts removal near 0.75 s, so at 0.6 s the component can still be
  // read.
  RunSeconds(0.6);  // it reaches the target in about a quarter second
  ASSERT_TRUE(grenade) << "a grenade that went off stays half a second";
  EXPECT_EQ(grenade->Detonations(), row.goesOff ? 1 : 0);
}

// Bin has a kinematic body like Enemy and Car yet must not set the grenade off, which shows that
// the tag decides and not the kind of body.
INSTANTIATE_TEST_SUITE_P(Tags, GrenadeContact,
                         testing::Values(ContactRow{"Enemy", "Enemy", true, true},
                                         ContactRow{"Car", "Car", true, true},
                                         ContactRow{"Building", "Building", false, false},
                                         ContactRow{"Bin", "Bin", true, false}),
                         test::RowName<ContactRow>);

}  // namespace
