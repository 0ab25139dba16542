// Particle emitters: particles move per physics step, die at the first solid hit (reported to the
// emitter's object) or at the end of their lifetime.

#include <gtest/gtest.h>

#include "engine/physics/particle_emitter.h"
#include "physics_fixture.h"

namespace {

using engine::ParticleEmitter;
using engine::Vec3;
using test::Count;

// A shooter at the origin with a body-sized sphere around the muzzle of its gun, which fires
// along +Z at a target 10 m away; a trigger stands in between.
class ParticleEmitterTest : public test::PhysicsTest {
 protected:
  void SetUp() override {
    shooter = &world.CreateObject("Shooter");
    shooter->AddComponent<engine::SphereCollider>().SetRadius(1.0f);
    gun = &world.CreateObject("Gun", shooter);
    gun->GetTransform().SetLocalPosition({0, 0, 0.5f});
    emitter = &gun->AddComponent<ParticleEmitter>();
    emitter->playOnEnable = false;
    emitter->Stop();
    emitter->spreadAngle = 0.0f;
    emitter->speed = 50.0f;
    emitter->collides = true;
    Record(*gun, "gun");
    target = &StaticBox("Target", {0, 0, 10}, Vec3(1));
    engine::Object& zone = StaticBox("Zone", {0, 0, 5}, Vec3(2));
    zone.GetComponent<engine::BoxCollider>()->SetTrigger(true);
  }

  engine::Object* shooter = nullptr;
  engine::Object* gun = nullptr;
  engine::Object* target = nullptr;
  ParticleEmitter* emitter = nullptr;
};

TEST_F(ParticleEmitterTest, FirstHitIsReportedAndTheParticleDies) {
  emitter->Emit(1);
  ASSERT_EQ(emitter->Particles().size(), 1u);
  Step();
  ASSERT_EQ(emitter->Particles().size(), 1u) << "passed the shooter's own collider";
  EXPECT_NEAR(emitter->Particles()[0].position.z, 1.5f, 1e-4f);
  EXPECT_NEAR(emitter->Particles()[0].age, 0.02f, 1e-6f);
  Steps(10);
  EXPECT_EQ(Count(journal, "gun.ParticleHit:Target"), 1);
  EXPECT_EQ(journal.size(), 1u) << "the trigger on the way is not a hit";
  EXPECT_TRUE(emitter->Particles().empty());
}

TEST_F(ParticleEmitterTest, NonCollidingParticlesLiveOutTheirLifetime) {
  emitter->collides = false;
  emitter->lifetime = 0.5f;
  emitter->Emit(3);
  Steps(20);
  EXPECT_EQ(emitter->Particles().size(), 3u);
  EXPECT_GT(emitter->Particles()[0].position.z, 15.0f) << "flew through the target";
  Steps(6);
  EXPECT_TRUE(emitter->Particles().empty());
  EXPECT_TRUE(journal.empty());
}

TEST_F(ParticleEmitterTest, PlayingEmitsAtTheRateWithinTheCone) {
  emitter->collides = false;
  emitter->rate = 50.0f;  // one per step
  emitter->spreadAngle = 10.0f;
  emitter->speed = 1.0f;
  emitter->Play();
  Steps(10);
  EXPECT_EQ(emitter->Particles().size(), 10u);
  for (const engine::Particle& p : emitter->Particles()) {
    EXPECT_LE(engine::Angle(p.velocity, engine::kForward), 10.0f + 1e-3f);
  }
  emitter->Stop();
  Steps(10);
  EXPECT_EQ(emitter->Particles().size(), 10u) << "stopping keeps the live ones";
  gun->SetActive(false);
  EXPECT_TRUE(emitter->Particles().empty()) << "deactivating clears them";
}

TEST_F(ParticleEmitterTest, WithoutIgnoringItsHierarchyTheShooterIsHit) {
  emitter->ignoreOwnHierarchy = false;
  // Fired from outside the shooter back towards it.
  gun->GetTransform().SetLocalPosition({0, 0, 3});
  gun->GetTransform().SetLocalRotation(engine::FromEuler({0, 180, 0}));
  emitter->Emit(1);
  Steps(3);
  EXPECT_EQ(Count(journal, "gun.ParticleHit:Shooter"), 1);
}

}  // namespace
