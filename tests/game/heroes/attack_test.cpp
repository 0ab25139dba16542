/*
 * Checks how attacks, hands, limbs and feet act on the bodies they reach, using real physics and a
 * record of started sounds. The fixture builds the physics and audio systems, and its helpers
 * create boxes and traffic cars whose state machines are switched off, so that only the attack
 * changes them. Direct calls such as Attack are checked straight afterwards, while contact tests
 * place overlapping boxes and step frames until physics reports the contact. Velocity, spin,
 * constraints, health and sound counts then show what was hit and how often. Sounds started during
 * set-up must be cleared before the action wherever they would spoil the count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/game_world.h"
#include "game/heroes/attack_manager.h"
#include "game/heroes/camera_shake_manager.h"
#include "game/heroes/foot_manager.h"
#include "game/heroes/hand_manager.h"
#include "game/heroes/punch_kick_manager.h"
#include "game/npc/car_fsm.h"
#include "game/npc/enemy_fsm.h"
#include "game/ui/audio_manager.h"

namespace gametest {
namespace {

using engine::Body;
using engine::BodyConstraints;
using engine::Object;
using engine::Vec3;

// Fills in the object as well as the path, so the reference already points at its target and does
// not depend on the bare name being found.
engine::ObjectRef RefTo(Object& object) {
  engine::ObjectRef ref;
  ref.path = object.Name();
  ref.object = &object;
  return ref;
}

// How traffic keeps a car upright on the road; released when the car is taken out of traffic.
constexpr BodyConstraints kDriving =
    BodyConstraints::FreezeRotation | BodyConstraints::FreezePositionY;

// Compares the distance between the two points with the tolerance, so errors on the three axes
// count together and not one by one.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const char* what) {
  EXPECT_LE(engine::Distance(actual, expected), tolerance)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
      << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Physics, a silent audio system whose started clips are counted, and the scene's sound list
// with the two hit sounds.
class HeroAttackScene : public GameWorld {
 protected:
  HeroAttackScene() : audio(world.AddSystem<engine::AudioSystem>(false)) {
    world.AddSystem<engine::PhysicsWorld>(world);
    // Both clips are the same short tone, since the tests only look at the names of the clips that
    // were started.
    const auto recipe = [](const char* name) {
      return nlohmann::json{
          {"name", name}, {"layers", {{{"wave", "sine"}, {"freq_hz", 440}, {"duration_s", 0.1}}}}};
    };
    // Load returns its error messages, so an empty result means that both recipes were accepted.
    EXPECT_TRUE(
        audio.Clips().Load({{"clips", {recipe("Punch"), recipe("CarCrash")}}}, "test").empty());
    Object& sounds = world.CreateObject("Audio");
    // Inactive until the sound list is complete, so that the manager starts with both hit sounds
    // in place.
    sounds.SetActive(false);
    auto& manager = sounds.AddComponent<game::AudioManager>();
    for (const char* name : {"Punch", "CarCrash"}) {
      game::SoundInfo info;
      info.Name = name;
      info.clip = name;
      manager.sounds.push_back(info);
    }
    sounds.SetActive(true);
  }

  // Counts from the last ClearStartedClips, so a test that wants the sounds of one action has to
  // clear the list just before it.
  int Started(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(audio.StartedClips().begin(), audio.StartedClips().end(),
                      [&](const engine::StartedClip& c) { return c.name == clip; }));
  }

  // A box-shaped object with a body (gravity off unless asked for).
  Object& BodyBox(const char* name, const Vec3& position, const Vec3& size = Vec3(1.0f)) {
    Object& object = world.CreateObject(name);
    object.GetTransform().SetPosition(position);
    // Without gravity a body keeps the velocity a hit gives it, and nothing falls while the test
    // waits.
    object.AddComponent<Body>().SetUseGravity(false);
    object.AddComponent<engine::BoxCollider>().SetSize(size);
    return object;
  }

  // A traffic car: kinematic, held upright, steered by a navigation agent, driving (its state
  // machine is not under test, only its flag).
  Object& TrafficCar(const char* name, const Vec3& position) {
    Object& car = BodyBox(name, position);
    car.SetTag("Car");
    car.GetComponent<Body>()->SetKinematic(true);
    car.GetComponent<Body>()->SetConstraints(kDriving);
    car.AddComponent<engine::NavAgent>();
    auto& fsm = car.AddComponent<game::CarFSM>();
    // A running state machine could steer the car or change its flag by itself; switched off, it
    // leaves both to the attack.
    fsm.SetEnabled(false);
    // Set by hand, so that a later false can only come from the code under test.
    fsm.carSettings.IsDrivable = true;
    return car;
  }

  // Refers to the system that the world owns; the base class holds the world, so it outlives this
  // reference.
  engine::AudioSystem& audio;
};

TEST_F(HeroAttackScene, AttackThrowsEveryBodyInTheSphereAwayFromTheCentreAndOutOfTraffic) {
  Object& centre = world.CreateObject("Centre");
  centre.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
  // The sphere is centred on (0, 1, 0) with radius 6. The last car's box is 1 wide, so its near
  // face is at 6.4 - 0.5 = 5.9, just inside.
  std::vector<Object*> cars = {&TrafficCar("East", {4.0f, 1.0f, 0.0f}),
                               &TrafficCar("North", {0.0f, 3.0f, -3.0f}),
                               &TrafficCar("SouthWest", {-2.0f, 1.0f, 2.0f}),
                               // Its centre is 6.4 away, but its box reaches into the sphere.
                               &TrafficCar("Touching", {6.4f, 1.0f, 0.0f})};
  // Well within the radius, but its collider is a trigger, and the attack must pass over triggers.
  Object& trigger = TrafficCar("Trigger", {1.5f, 1.0f, 0.0f});
  trigger.GetComponent<engine::BoxCollider>()->SetTrigger(true);
  Object& otherLayer = TrafficCar("OtherLayer", {0.0f, 1.0f, 2.0f});
  // Layer 9 is not in the mask given to Attack, which has only the bit of layer 0.
  otherLayer.SetLayer(9);
  Object& far = TrafficCar("Far", {10.0f, 1.0f, 0.0f});
  // Shows that being thrown does not depend on the tag, while losing the navigation agent does.
  Object& enemy = BodyBox("Enemy", {-3.0f, 1.0f, 0.0f});  // walks on the mesh, but is no car
  enemy.SetTag("Enemy");
  enemy.AddComponent<engine::NavAgent>();
  // Lies inside the sphere and must be passed over without a sound, since there is nothing to
  // push.
  Object& wall = world.CreateObject("Wall");  // a solid collider with no body
  wall.GetTransform().SetPosition({0.0f, 1.0f, 4.0f});
  wall.AddComponent<engine::BoxCollider>();
  auto& monster = world.CreateObject("Monster").AddComponent<game::AttackManager>();
  Step();
  // Drops whatever sounded while the scene was set up, so the count below belongs to the attack
  // alone.
  audio.ClearStartedClips();

  monster.Attack(centre.GetTransform(), 6.0f, 1u << 0, 20.0f);

  // The four listed cars and the enemy make five; the trigger, the other layer, the far car and
  // the wall add none.
  EXPECT_EQ(Started("CarCrash"), 5) << "once per body found";
  EXPECT_TRUE(enemy.GetComponent<engine::NavAgent>()->Enabled()) << "an enemy keeps its agent";
  EXPECT_FALSE(enemy.GetComponent<Body>()->IsKinematic()) << "but is thrown like the rest";
  for (Object* car : cars) {
    SCOPED_TRACE(car->Name());
    Body& body = *car->GetComponent<Body>();
    // A kinematic body ignores velocity changes and gravity, so the car has to be made dynamic to
    // fly at all.
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_TRUE(body.UseGravity());
    EXPECT_EQ(body.Constraints(), BodyConstraints::None);
    // An agent left on would go on steering the car along the road against the throw.
    EXPECT_FALSE(car->GetComponent<engine::NavAgent>()->Enabled());
    EXPECT_FALSE(car->GetComponent<game::CarFSM>()->carSettings.IsDrivable);
    // For the car at (4, 1, 0) this is (1, 0, 0), giving velocity (20, 0, 0) and spin (-20, 0, 0).
    // For the one at (0, 3, -3) the offset (0, 2, -3) has length 3.61, giving a velocity of about
    // (0, 11.1, -16.6). No frame has run since the attack, so gravity has not yet changed these
    // values.
    const Vec3 away = engine::Normalized(car->GetTransform().Position() - Vec3(0.0f, 1.0f, 0.0f));
    ExpectNear(body.Velocity(), away * 20.0f, 1e-3f, "velocity");
    ExpectNear(body.AngularVelocity(), -away * 20.0f, 1e-3f, "spin");
  }
  for (Object* untouched : {&trigger, &otherLayer, &far}) {
    SCOPED_TRACE(untouched->Name());
    EXPECT_TRUE(untouched->GetComponent<Body>()->IsKinematic());
    // The whole driving hold must remain, not just the kinematic flag, or the car could tip over
    // in traffic.
    EXPECT_EQ(untouched->GetComponent<Body>()->Constraints(), kDriving);
    EXPECT_TRUE(untouched->GetComponent<engine::NavAgent>()->Enabled());
  }

  const float eastHeight = cars[0]->GetTransform().Position().y;
  // Ten frames are 0.2 s. At 20 along x the east car gets from 4 to about 8, well past the limit
  // of 6 checked below.
  Steps(10);
  EXPECT_LT(cars[0]->GetComponent<Body>()->Velocity().y, -1.0f) << "falls under gravity";
  EXPECT_LT(cars[0]->GetTransform().Position().y, eastHeight);
  EXPECT_GT(cars[0]->GetTransform().Position().x, 6.0f) << "drives on no more: flies off";
}

TEST_F(HeroAttackScene, AttackOnAnAreaWithoutBodiesPlaysNothing) {
  Object& centre = world.CreateObject("Centre");
  Object& wall = world.CreateObject("Wall");
  wall.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
  wall.AddComponent<engine::BoxCollider>();
  auto& monster = world.CreateObject("Monster").AddComponent<game::AttackManager>();
  Step();
  audio.ClearStartedClips();
  // The mask takes in every layer, so the wall is found by the sphere and is left out only because
  // it has no body.
  monster.Attack(centre.GetTransform(), 5.0f, engine::kAllLayers, 20.0f);
  EXPECT_EQ(Started("CarCrash"), 0);
  EXPECT_TRUE(Warnings().empty());
}

// A car built of several colliders (a body on the car, a part on a child) is still one body: it
// is thrown once, with one sound.
TEST_F(HeroAttackScene, AttackThrowsABodyOfSeveralCollidersOnce) {
  Object& centre = world.CreateObject("Centre");
  Object& truck = BodyBox("Truck", {3.0f, 0.0f, 0.0f});
  truck.SetTag("Car");
  Object& trailer = world.CreateObject("Trailer", &truck);
  // Puts the part at x = 4.5 in the world, so both boxes lie within the radius of 6 and the sphere
  // meets two colliders that share one body.
  trailer.GetTransform().SetLocalPosition({1.5f, 0.0f, 0.0f});
  trailer.AddComponent<engine::BoxCollider>();
  auto& monster = world.CreateObject("Monster").AddComponent<game::AttackManager>();
  Step();
  audio.ClearStartedClips();

  monster.Attack(centre.GetTransform(), 6.0f, engine::kAllLayers, 20.0f);

  EXPECT_EQ(Started("CarCrash"), 1)
      << "FAULT AttackManager::Attack: a collider whose own object has no body (the trailer "
         "part) must be skipped; it hits the truck's body again through GetAttachedBody";
  // A single push gives exactly 20; a second one along the same line would bring the speed to 40.
  EXPECT_NEAR(engine::Length(truck.GetComponent<Body>()->Velocity()), 20.0f, 1e-3f)
      << "FAULT AttackManager::Attack: the truck's body was pushed once per collider";
}

// ApplyAttackForce is a velocity change and a spin change that do not depend on the body.
struct ForceRow {
  const char* name;
  float mass;
  Vec3 size;
};

class ApplyAttackForceTest : public HeroAttackScene,
                             public ::testing::WithParamInterface<ForceRow> {};

// No frame runs between the push and the checks, so the body must show the full change as soon as
// the call returns.
TEST_P(ApplyAttackForceTest, ChangesVelocityAgainstTheDirectionAndSpinAlongItWhateverTheBody) {
  Object& object = BodyBox("Target", {0.0f, 0.0f, 0.0f}, GetParam().size);
  Body& body = *object.GetComponent<Body>();
  body.SetMass(GetParam().mass);
  Step();
  // Starting values other than zero tell adding from overwriting: a push that replaced the
  // velocity would lose the 3 along x.
  body.SetVelocity({3.0f, 0.0f, 0.0f});
  body.SetAngularVelocity({0.0f, 1.0f, 0.0f});
  auto& attacker = world.CreateObject("Monster").AddComponent<game::AttackManager>();
  attacker.ApplyAttackForce(body, {0.0f, 0.6f, 0.8f}, 10.0f);
  // The push is the direction times 10, so (0, 6, 8) is taken from the velocity (3, 0, 0), giving
  // (3, -6, -8), and added to the spin (0, 1, 0), giving (0, 7, 8).
  ExpectNear(body.Velocity(), {3.0f, -6.0f, -8.0f}, 1e-3f, "velocity");
  ExpectNear(body.AngularVelocity(), {0.0f, 7.0f, 8.0f}, 1e-3f, "spin");
}

// If mass counted, the 800 unit body would change speed by 10 / 800 = 0.0125 instead of 10. The
// long and the tiny box do the same for the spin, which would otherwise vary with shape.
INSTANTIATE_TEST_SUITE_P(Bodies, ApplyAttackForceTest,
                         ::testing::Values(ForceRow{"Light", 1.0f, Vec3(1.0f)},
                                           ForceRow{"HeavyLong", 800.0f, {2.0f, 1.5f, 4.5f}},
                                           ForceRow{"SmallDense", 50.0f, Vec3(0.2f)}),
                         RowName{});

TEST_F(HeroAttackScene, PunchAttackThrowsTheTargetAwayFromTheHandAndSkipsTargetsWithoutABody) {
  Object& hand = world.CreateObject("Hand");
  hand.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
  Object& target = BodyBox("Target", {0.0f, 1.0f, 3.0f});
  Object& statue = world.CreateObject("Statue");
  // Has a collider but no body, so the second punch below must return without pushing anything.
  statue.AddComponent<engine::BoxCollider>();
  auto& attacker = world.CreateObject("Monster").AddComponent<game::AttackManager>();
  Step();
  attacker.PunchAttack(hand.GetTransform(), target, 50.0f);
  // The target is 3 ahead of the hand along z, so it leaves at +50 on that axis, and the spin has
  // the opposite sign as in Attack.
  ExpectNear(target.GetComponent<Body>()->Velocity(), {0.0f, 0.0f, 50.0f}, 1e-3f, "velocity");
  ExpectNear(target.GetComponent<Body>()->AngularVelocity(), {0.0f, 0.0f, -50.0f}, 1e-3f, "spin");
  attacker.PunchAttack(hand.GetTransform(), statue, 50.0f);  // nothing to push
  EXPECT_EQ(Started("CarCrash"), 0);
}

TEST_F(HeroAttackScene, DestroyTargetRemovesTheObjectFiveSecondsLater) {
  Object& wreck = world.CreateObject("Wreck");
  auto& attacker = world.CreateObject("Monster").AddComponent<game::AttackManager>();
  // RunUntil takes time since the world's start, not a duration, so the limits below are added to
  // this moment.
  const double start = world.GetTime().GameTime();
  attacker.DestroyTarget(wreck);
  RunUntil(start + 4.9);
  EXPECT_NE(world.FindByName("Wreck"), nullptr);
  // The extra 0.05 s is more than two frames, so the removal may fall on the frame after the five
  // seconds are up.
  RunUntil(start + 5.05);
  EXPECT_EQ(world.FindByName("Wreck"), nullptr);
}

// What a live hand collider does to what it touches. The hand stands at the origin; the other
// object overlaps it from +x, so a push sends it along +x.
enum class Target { Enemy, Car, CarWithoutAgent, Building };

// One strike and its expected outcome. Health is compared only for enemies, and speed and
// outOfTraffic only for cars; in other rows those columns are not read.
struct HandRow {
  const char* name;
  bool trigger;  // the hand's collider
  bool isMonster;
  Target target;
  float health;  // the enemy's, after the contact (from 500)
  int punch, crash, effects;
  bool shakes;
  float speed;  // of the car along +x right after the contact began
  bool outOfTraffic;
};

class AttackHandHitTest : public HeroAttackScene, public ::testing::WithParamInterface<HandRow> {
 protected:
  void SetUp() override {
    const HandRow& row = GetParam();
    // The third argument gives the template a tag, by which the test later finds and counts the
    // effects that were created.
    AddTemplate("PunchFx", "", "PunchFx");
    Object& camera = world.CreateObject("Camera");
    shake = &camera.AddComponent<game::CameraShakeManager>();
    // Starts switched off, because a hit that shakes the camera is recognised by this component
    // being enabled.
    shake->SetEnabled(false);
    Object& monster = world.CreateObject("Monster");
    monster.AddComponent<game::AttackManager>();

    hand = &world.CreateObject("Hand");
    // Kinematic, so the recoil of a solid contact cannot move the hand, and effects can be
    // compared with its position.
    hand->AddComponent<Body>().SetKinematic(true);
    auto& box = hand->AddComponent<engine::BoxCollider>();
    box.SetSize(Vec3(0.3f));
    box.SetTrigger(row.trigger);
    auto& hands = hand->AddComponent<game::HandManager>();
    hands.isMonster = row.isMonster;
    hands.cameraShakeManager = RefTo(camera);
    hands.monsterManager = RefTo(monster);
    hands.punchEffect = "PunchFx";

    // The other box reaches from x = 0.12 to 1.12 and the hand to 0.15, so they overlap by 0.03
    // from the first frame.
    other = &BodyBox("Other", {0.62f, 0.0f, 0.0f});
    Body& body = *other->GetComponent<Body>();
    switch (row.target) {
      case Target::Enemy:
        other->SetTag("Enemy");
        // Held in place, so that a solid contact does not push the enemy away and the contact
        // lasts through the later frames.
        body.SetConstraints(BodyConstraints::FreezeAll);
        fsm = &other->AddComponent<game::EnemyFSM>();
        fsm->SetEnabled(false);  // its state machine is not under test
        fsm->fsmSettings.totalHealth = 500.0f;
        break;
      case Target::Car:
      case Target::CarWithoutAgent:
        other->SetTag("Car");
        body.SetConstraints(kDriving);
        // Without an agent the car is still pushed, but it is not taken out of traffic and its
        // constraints stay.
        if (row.target == Target::Car) {
          other->AddComponent<engine::NavAgent>();
          auto& car = other->AddComponent<game::CarFSM>();
          car.SetEnabled(false);
          car.carSettings.IsDrivable = true;
        }
        break;
      case Target::Building:
        other->SetTag("Building");
        body.SetConstraints(BodyConstraints::FreezeAll);
        break;
    }
    audio.ClearStartedClips();
  }

  game::CameraShakeManager* shake = nullptr;
  Object* hand = nullptr;
  Object* other = nullptr;
  game::EnemyFSM* fsm = nullptr;
};

TEST_P(AttackHandHitTest, TheStartOfAContactHitsByTagOnce) {
  const HandRow& row = GetParam();
  Step();  // the contact begins
  Body& body = *other->GetComponent<Body>();
  if (row.target == Target::Car || row.target == Target::CarWithoutAgent) {
    // Read after a whole physics frame and not straight after a call, so the tolerance is 2 and
    // not the 1e-3 used for direct pushes.
    EXPECT_NEAR(body.Velocity().x, row.speed, 2.0f) << "pushed away from the hand";
    EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-3f);
    EXPECT_EQ(body.Constraints(), row.outOfTraffic ? BodyConstraints::None : kDriving);
    // Spin is checked only once the constraints are released, since the driving hold freezes
    // rotation.
    if (row.outOfTraffic) {
      EXPECT_NEAR(body.AngularVelocity().x, -row.speed, 2.0f) << "spun about the push";
    }
    // The car without an agent gives null here and skips the check.
    if (auto* agent = other->GetComponent<engine::NavAgent>()) {
      EXPECT_EQ(agent->Enabled(), !row.outOfTraffic);
    }
  }
  EXPECT_EQ(shake->Enabled(), row.shakes);
  if (row.shakes) {
    // The hit itself has to set these two values as well as switch the shake on.
    EXPECT_FLOAT_EQ(shake->shakeAmount, 0.1f);
    EXPECT_FLOAT_EQ(shake->decreaseFactor, 0.4f);
  }
  const std::vector<Object*> effects = world.FindAllWithTag("PunchFx");
  // Stops the test on a wrong count, since a loop over no effects would pass without checking any
  // position.
  ASSERT_EQ(static_cast<int>(effects.size()), row.effects);
  for (Object* effect : effects) {
    ExpectNear(effect->GetTransform().Position(), hand->GetTransform().Position(), 1e-4f,
               "effect at the hand");
    EXPECT_EQ(effect->GetTransform().Rotation(), engine::kIdentity);
  }

  Steps(10);  // the contact persists (or has ended): nothing more
  // Only enemy rows have a state machine. One hit takes 50, so 500 becomes 450, and a hit on each
  // frame of contact would show here as far less.
  if (fsm != nullptr) {
    EXPECT_FLOAT_EQ(fsm->fsmSettings.totalHealth, row.health);
  }
  EXPECT_EQ(Started("Punch"), row.punch);
  EXPECT_EQ(Started("CarCrash"), row.crash);
  // Counted again after ten more frames: no second effect may appear, and the first must still be
  // there.
  EXPECT_EQ(static_cast<int>(world.FindAllWithTag("PunchFx").size()), row.effects);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tags, AttackHandHitTest, ::testing::Values(
    //      name                         trigger monster target                health pch crs fx shake speed out
    HandRow{"TriggerEnemy",              true,  false, Target::Enemy,           450, 1,  0,  1, false, 0,  false},
    HandRow{"TriggerEnemyMonster",       true,  true,  Target::Enemy,           450, 1,  0,  1, false, 0,  false},
    HandRow{"CollisionEnemy",            false, false, Target::Enemy,           450, 0,  0,  1, false, 0,  false},
    HandRow{"TriggerCarHuman",           true,  false, Target::Car,             500, 0,  0,  0, false, 0,  false},
    HandRow{"CollisionCarHuman",         false, false, Target::Car,             500, 0,  0,  0, false, 0,  false},
    HandRow{"TriggerCarMonster",         true,  true,  Target::Car,             500, 0,  1,  0, true,  50, true},
    HandRow{"CollisionCarMonster",       false, true,  Target::Car,             500, 0,  0,  0, true,  60, true},
    HandRow{"CollisionCarNoAgentMonster",false, true,  Target::CarWithoutAgent, 500, 0,  0,  0, true,  60, false},
    HandRow{"TriggerBuildingMonster",    true,  true,  Target::Building,        500, 0,  0,  0, false, 0,  false},
    HandRow{"CollisionBuildingMonster",  false, true,  Target::Building,        500, 0,  0,  0, false, 0,  false}),
    RowName{});
// clang-format on

// A hand held against an enemy hits once; switched off and on again (the next strike) it hits
// again.
TEST_F(HeroAttackScene, ALiveHandHitsAnEnemyOncePerContactAndAgainOnTheNextStrike) {
  Object& enemy = BodyBox("Enemy", {0.6f, 0.0f, 0.0f});
  enemy.SetTag("Enemy");
  // The hand in this test has no body of its own, so the contact relies on this one; being
  // kinematic, it also stays where it is.
  enemy.GetComponent<Body>()->SetKinematic(true);
  auto& fsm = enemy.AddComponent<game::EnemyFSM>();
  fsm.SetEnabled(false);
  fsm.fsmSettings.totalHealth = 500.0f;
  Object& hand = world.CreateObject("Hand");
  auto& box = hand.AddComponent<engine::BoxCollider>();
  box.SetSize(Vec3(0.3f));
  box.SetTrigger(true);
  hand.AddComponent<game::HandManager>();
  // Thirty frames are 0.6 s of unbroken contact, which must still cost only one hit of 50.
  Steps(30);
  EXPECT_FLOAT_EQ(fsm.fsmSettings.totalHealth, 450.0f);
  box.SetEnabled(false);
  // This frame lets physics see the collider switched off and end the contact. Without it,
  // switching off and on at once might not count as a new contact.
  Step();
  box.SetEnabled(true);
  Steps(30);
  // The second strike takes another 50, from 450 to 400, and the two strikes together give two
  // sounds.
  EXPECT_FLOAT_EQ(fsm.fsmSettings.totalHealth, 400.0f);
  EXPECT_EQ(Started("Punch"), 2);
}

// PunchKickManager: only the start of a solid contact with an enemy hits, for damageAmount.
struct LimbRow {
  const char* name;
  bool trigger;
  const char* tag;
  float health;  // after the contact, from 100
  int punch;
};

class AttackPunchKickTest : public HeroAttackScene,
                            public ::testing::WithParamInterface<LimbRow> {};

TEST_P(AttackPunchKickTest, TheStartOfACollisionWithAnEnemyTakesTheDamageOnce) {
  const LimbRow& row = GetParam();
  Object& limb = world.CreateObject("Foot");
  limb.AddComponent<Body>().SetKinematic(true);
  auto& box = limb.AddComponent<engine::BoxCollider>();
  box.SetSize(Vec3(0.3f));
  box.SetTrigger(row.trigger);
  // A value set here and not a default, so the expected 65 of 100 shows that the field is really
  // used.
  limb.AddComponent<game::PunchKickManager>().damageAmount = 35.0f;
  Object& other = BodyBox("Other", {0.62f, 0.0f, 0.0f});
  other.SetTag(row.tag);
  other.GetComponent<Body>()->SetConstraints(BodyConstraints::FreezeAll);
  // Every target gets health, whatever its tag, so the car and building rows would show damage
  // dealt to the wrong kind of object.
  auto& fsm = other.AddComponent<game::EnemyFSM>();
  fsm.SetEnabled(false);
  fsm.fsmSettings.totalHealth = 100.0f;
  audio.ClearStartedClips();
  // The target is frozen and stays in contact for all ten frames; damage on each of them would
  // take far more than 35.
  Steps(10);
  EXPECT_FLOAT_EQ(fsm.fsmSettings.totalHealth, row.health);
  EXPECT_EQ(Started("Punch"), row.punch);
}

// Unlike the hand, which hurts an enemy through a trigger too, a limb must leave the enemy at 100
// when its collider is a trigger.
INSTANTIATE_TEST_SUITE_P(Tags, AttackPunchKickTest,
                         ::testing::Values(LimbRow{"CollisionEnemy", false, "Enemy", 65.0f, 1},
                                           LimbRow{"TriggerEnemy", true, "Enemy", 100.0f, 0},
                                           LimbRow{"CollisionCar", false, "Car", 100.0f, 0},
                                           LimbRow{"CollisionBuilding", false, "Building", 100.0f,
                                                   0}),
                         RowName{});

// FootManager only writes diagnostic lines for buildings: begin, persist and end, for trigger
// and solid contacts alike.
class AttackFootTest : public HeroAttackScene, public ::testing::WithParamInterface<bool> {};

TEST_P(AttackFootTest, LogsTheContactsWithBuildingsOnly) {
  Object& foot = world.CreateObject("Foot");
  foot.AddComponent<Body>().SetKinematic(true);
  auto& box = foot.AddComponent<engine::BoxCollider>();
  box.SetSize(Vec3(0.3f));
  // The parameter picks a trigger or a solid collider, and the expected lines below are the same
  // for both.
  box.SetTrigger(GetParam());
  foot.AddComponent<game::FootManager>();
  Object& tower = BodyBox("Tower", {0.62f, 0.0f, 0.0f});
  tower.SetTag("Building");
  tower.GetComponent<Body>()->SetConstraints(BodyConstraints::FreezeAll);
  // Touches the foot from the other side but never gets the building tag, so none of its contacts
  // may be logged.
  Object& lamp = BodyBox("Lamp", {-0.62f, 0.0f, 0.0f});
  lamp.GetComponent<Body>()->SetConstraints(BodyConstraints::FreezeAll);
  // Clears what was logged during set-up, so that only the contacts are left to read.
  engine::Log::ClearCapture();
  // The first frame begins the contact and the second continues it, giving one enter line and one
  // stay line.
  Steps(2);
  // Moves the foot 5 along z, clear of both boxes, which ends the contact. The second frame after
  // it must log nothing more.
  foot.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
  Steps(2);
  std::vector<std::string> lines;
  for (const engine::LogLine& line : engine::Log::Captured()) {
    // Keeps only the contact lines, so other messages from the engine do not disturb the
    // comparison.
    if (line.text.find("Trigger") != std::string::npos) lines.push_back(line.text);
  }
  const std::vector<std::string> expected = {
      " Trigger Enter name : Tower", " Trigger stay name : Tower", " Trigger exit name : Tower"};
  // Compares whole lists, so a missing, repeated or misplaced line fails, and so does any line
  // naming the lamp.
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(Started("Punch") + Started("CarCrash"), 0);
}

INSTANTIATE_TEST_SUITE_P(Contacts, AttackFootTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& row) {
                           // The parameter is a plain bool without a name field, so RowName cannot
                           // be used here and the names are given directly.
                           return row.param ? "Trigger" : "Collision";
                         });

}  // namespace
}  // namespace gametest
