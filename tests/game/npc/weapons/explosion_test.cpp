// The blast: 50 damage to every enemy collider in its radius (a table by distance), cars taken out
// of traffic and flung, other bodies only made to fall, and the blast object's own lifetime.

#include <gtest/gtest.h>

#include "engine/navigation/nav_agent.h"
#include "game/npc/car_fsm.h"
#include "weapons_scene.h"

namespace {

using engine::Vec3;
using game::EnemyFSM;
using game::EnemyType;
using game::State;

// `damage` is the health the enemy is expected to lose; 0 also means that no damage message may be
// logged.
struct DistanceRow {
  const char* name;
  float distance;  // horizontal, from the blast centre on the floor to the enemy's axis
  float damage;
};

class BlastByDistance : public weapons::WeaponsScene,
                        public testing::WithParamInterface<DistanceRow> {};

// The hammer's radius of 4; an ape's capsule has radius 0.4, so an ape counts as in range while
// its axis is within about 4.3 of the centre.
TEST_P(BlastByDistance, DamagesEveryEnemyColliderWithinTheRadius) {
  const DistanceRow& row = GetParam();
  Floor();
  EnemyFSM& enemy =
      Spawn("SimpleApe", EnemyType::SimpleApe, State::IDLE, {{{0, 0, 0}}}, {row.distance, 0, 0});
  // A fixed starting health makes the expected result plain: 100 - 50 = 50 in range, 100 out of
  // it.
  enemy.fsmSettings.totalHealth = 100.0f;
  Step();
  Blast({0, 0, 0}, 4.0f);
  Step();
  EXPECT_FLOAT_EQ(enemy.fsmSettings.totalHealth, 100.0f - row.damage);
  // The message is counted as well as the health, so one blast must hit an ape in range exactly
  // once.
  EXPECT_EQ(weapons::CountLogged("Down Enemy Health..."), row.damage > 0 ? 1 : 0);
}

// Damage does not fall off with distance: 0.5 and 4.3 both cost 50. The edge lies where the radii
// meet, as 4.3 is less than 4 + 0.4 and 4.5 is more.
INSTANTIATE_TEST_SUITE_P(Hammer, BlastByDistance,
                         testing::Values(DistanceRow{"AtTheCentre", 0.5f, 50},
                                         DistanceRow{"Inside", 3.0f, 50},
                                         DistanceRow{"CapsuleReachesIn", 4.3f, 50},
                                         DistanceRow{"JustOutside", 4.5f, 0},
                                         DistanceRow{"Far", 7.0f, 0}),
                         test::RowName<DistanceRow>);

// Health that reaches exactly 0 counts as death, so 50 dies of one blast and 100 of two, while 100
// less one blast leaves 50 and the ape lives.
struct KillRow {
  const char* name;
  float health;
  int blasts;
  bool dies;
};

class BlastKills : public weapons::WeaponsScene, public testing::WithParamInterface<KillRow> {};

TEST_P(BlastKills, OverlappingBlastsAddUp) {
  const KillRow& row = GetParam();
  Floor();
  EnemyFSM& enemy = Spawn("SimpleApe", EnemyType::SimpleApe, State::IDLE, {{{0, 0, 0}}}, {1, 0, 0});
  Step();
  enemy.fsmSettings.totalHealth = row.health;
  // No step runs between the blasts, so they overlap in time as well as in space. Their centres,
  // at x = 0 and 0.2, are 1.0 and 0.8 from the ape, and each must take its own 50.
  for (int i = 0; i < row.blasts; ++i)
    Blast({0.2f * static_cast<float>(i), 0, 0});
  Step();
  EXPECT_FLOAT_EQ(enemy.fsmSettings.totalHealth,
                  row.health - 50.0f * static_cast<float>(row.blasts));
  EXPECT_EQ(enemy.state == State::Die, row.dies);
}

INSTANTIATE_TEST_SUITE_P(Health, BlastKills,
                         testing::Values(KillRow{"FiftyDiesOfOne", 50, 1, true},
                                         KillRow{"HundredLivesThroughOne", 100, 1, false},
                                         KillRow{"HundredDiesOfTwo", 100, 2, true}),
                         test::RowName<KillRow>);

class BlastScene : public weapons::WeaponsScene {
 protected:
  // The body starts kinematic, without gravity and with its rotation frozen, so a change in any of
  // these afterwards is the blast's doing. The box's underside is 0.8 - 0.7 = 0.1 above the
  // object's origin.
  engine::Object& Box(const char* name, const char* tag, int layer, const Vec3& at) {
    engine::Object& o = world.CreateObject(name);
    o.SetTag(tag);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(at);
    auto& body = o.AddComponent<engine::Body>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    body.SetConstraints(engine::BodyConstraints::FreezeRotation);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize({1.8f, 1.4f, 1.8f});
    box.SetCenter({0, 0.8f, 0});
    return o;
  }
};

// The four boxes stand 3 from the centre, one on each side, so a push away from it shows as the
// sign of a single velocity component: positive x for the traffic car, negative x for the parked
// one.
TEST_F(BlastScene, TakesTrafficCarsOutForGoodAndFlingsCarsOnly) {
  engine::Object& traffic = Box("TrafficCar", "Car", 0, {3, 0, 0});
  traffic.AddComponent<engine::NavAgent>();
  auto& fsm = traffic.AddComponent<game::CarFSM>();
  fsm.SetEnabled(false);  // its driving is not under test
  fsm.carSettings.IsDrivable = true;
  engine::Object& parked = Box("ParkedCar", "Car", 0, {-3, 0, 0});
  engine::Object& bin = Box("Bin", "Bin", game::GameLayers::Props, {0, 0, 3});
  // It has the same tag as the parked car; its layer is what keeps the blast from touching it.
  engine::Object& hero = Box("HeroCar", "Car", game::GameLayers::Player, {0, 0, -3});
  Step();
  // The agent must be working beforehand, or finding it disabled later would prove little.
  ASSERT_TRUE(traffic.GetComponent<engine::NavAgent>()->IsOnNavMesh());

  Blast({0, 0, 0});
  Step();
  EXPECT_FALSE(fsm.carSettings.IsDrivable);
  EXPECT_FALSE(traffic.GetComponent<engine::NavAgent>()->Enabled());
  auto* trafficBody = traffic.GetComponent<engine::Body>();
  EXPECT_EQ(trafficBody->Constraints(), engine::BodyConstraints::None);
  EXPECT_FALSE(trafficBody->IsKinematic());
  EXPECT_TRUE(trafficBody->UseGravity());
  EXPECT_GT(trafficBody->Velocity().x, 5.0f) << "flies away from the centre";
  EXPECT_GT(engine::Length(trafficBody->AngularVelocity()), 1.0f) << "and spins";

  auto* parkedBody = parked.GetComponent<engine::Body>();
  EXPECT_LT(parkedBody->Velocity().x, -5.0f) << "a parked car is flung too";
  EXPECT_EQ(parkedBody->Constraints(), engine::BodyConstraints::FreezeRotation)
      << "only traffic cars lose their constraints";

  // The bin is released like the cars, but with no sideways speed, since the push depends on the
  // "Car" tag.
  auto* binBody = bin.GetComponent<engine::Body>();
  EXPECT_FALSE(binBody->IsKinematic());
  EXPECT_TRUE(binBody->UseGravity());
  EXPECT_NEAR(binBody->Velocity().x, 0.0f, 1e-3f) << "a bin only starts to fall";
  EXPECT_NEAR(binBody->Velocity().z, 0.0f, 1e-3f);

  EXPECT_TRUE(hero.GetComponent<engine::Body>()->IsKinematic()) << "not on the blast's layers";
  EXPECT_EQ(weapons::CountLogged("Expolosion with : TrafficCar"), 1);
  EXPECT_EQ(weapons::CountLogged("Expolosion with : HeroCar"), 0);

  // Another 4 s pass to show that nothing puts the car back into traffic.
  Steps(40, 0.1);
  EXPECT_FALSE(fsm.carSettings.IsDrivable) << "for good";
  EXPECT_FALSE(traffic.GetComponent<engine::NavAgent>()->Enabled());
}

// The blast goes off 30 above the floor with no enemy in the scene, so neither a damage message
// nor a warning may appear.
TEST_F(BlastScene, AnEmptyBlastChangesNothingAndGoesAfterTenSeconds) {
  Floor();
  game::ExplosionManager& blast = Blast({0, 30, 0});
  // The handle can be tested after the blast object is gone, which the `blast` reference cannot.
  engine::Handle<engine::Object> object = &blast.GetObject();
  Step();
  EXPECT_EQ(weapons::CountLogged("Down Enemy Health..."), 0);
  EXPECT_TRUE(engine::Log::CapturedWarnings().empty());
  Steps(98, 0.1);  // 9.8 s more, 9.82 s in all
  EXPECT_TRUE(object);
  // Three more steps bring the total to 10.12 s, just past the lifetime of 10 s.
  Steps(3, 0.1);
  EXPECT_FALSE(object) << "removed 10 s after its blast";
}

}  // namespace
