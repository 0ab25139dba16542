// A car caught by a blast in the real gameplay scene looks wrecked: its body darkens, its panels
// are knocked askew, it smokes for a while and then stops; a car out of the blast's reach keeps
// its look.

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/particle_emitter.h"
#include "engine/render/shape_renderer.h"
#include "game/core/car_wreck.h"
#include "scene_world.h"

namespace {

struct Look {
  std::vector<engine::Vec4> colors;
  std::vector<engine::Quat> turns;
};

Look LookOf(const engine::Object& car) {
  Look look;
  for (const engine::ShapeRenderer* shape : car.GetComponentsInChildren<engine::ShapeRenderer>()) {
    look.colors.push_back(shape->color);
    look.turns.push_back(shape->GetTransform().LocalRotation());
  }
  return look;
}

float Brightness(const engine::Vec4& c) {
  return c.r + c.g + c.b;
}

class CarWreckScene : public scenetest::SceneWorld {
 protected:
  engine::Object& Car(const std::string& name) {
    engine::Object* car = world.FindByName(name);
    EXPECT_NE(car, nullptr) << name;
    return *car;
  }
  int SmokeParticles(const engine::Object& car) {
    int n = 0;
    for (const auto* emitter : car.GetComponentsInChildren<engine::ParticleEmitter>())
      n += static_cast<int>(emitter->Particles().size());
    return n;
  }
};

TEST_F(CarWreckScene, ABlastWrecksTheCarItReachesAndNoOther) {
  Load(1, 1);
  engine::Object& hit = Car("ParkedCar_1");
  engine::Object& spared = Car("ParkedCar_2");
  const Look before = LookOf(hit);
  const Look sparedBefore = LookOf(spared);
  ASSERT_GT(before.colors.size(), 8u) << "a car body of many parts";
  EXPECT_FALSE(game::IsWrecked(hit));

  const engine::ObjectTemplate* blast = world.Templates().Find("Blast");
  ASSERT_NE(blast, nullptr);
  world.Instantiate(*blast, hit.GetTransform().Position() + engine::Vec3(1.5f, 0.0f, 0.0f),
                    engine::kIdentity);
  Seconds(1.0);

  EXPECT_TRUE(game::IsWrecked(hit));
  EXPECT_FALSE(game::IsWrecked(spared));
  const Look after = LookOf(hit);
  ASSERT_EQ(after.colors.size(), before.colors.size());
  int darker = 0, askew = 0;
  for (std::size_t i = 0; i < before.colors.size(); ++i) {
    darker += Brightness(after.colors[i]) < Brightness(before.colors[i]) - 0.01f;
    askew += glm::dot(after.turns[i], before.turns[i]) < 0.9999f;
  }
  EXPECT_EQ(darker, static_cast<int>(before.colors.size())) << "every part charred";
  EXPECT_GT(askew, static_cast<int>(before.colors.size()) / 2) << "panels knocked askew";
  EXPECT_GT(SmokeParticles(hit), 5) << "it smokes";
  EXPECT_EQ(LookOf(spared).colors, sparedBefore.colors);
  EXPECT_EQ(SmokeParticles(spared), 0);

  // A second blast does not char it further; the smoke ends after its time.
  world.Instantiate(*blast, hit.GetTransform().Position(), engine::kIdentity);
  Seconds(1.0);
  EXPECT_EQ(LookOf(hit).colors, after.colors);
  Seconds(16.0);
  EXPECT_EQ(SmokeParticles(hit), 0) << "the smoke is gone";
}

// A wrecked car that rolls onto its roof still smokes and burns upwards, above it, not into the
// road.
TEST_F(CarWreckScene, TheSmokeRisesAboveACarOnItsRoof) {
  Load(1, 1);
  engine::Object& car = Car("ParkedCar_1");
  ASSERT_TRUE(game::WreckCar(car));
  engine::Transform& t = car.GetTransform();
  const engine::Vec3 pivot = t.Position();
  t.SetRotation(t.Rotation() * engine::FromEuler(engine::Vec3(0.0f, 0.0f, 180.0f)));
  Seconds(2.0);
  int particles = 0, rising = 0;
  for (const auto* emitter : car.GetComponentsInChildren<engine::ParticleEmitter>()) {
    EXPECT_GT(emitter->GetTransform().Position().y, car.GetTransform().Position().y + 0.5f)
        << emitter->GetObject().Name() << " sits above the upturned body";
    for (const auto& particle : emitter->Particles()) {
      ++particles;
      rising += particle.position.y > pivot.y + 0.5f;
    }
  }
  ASSERT_GT(particles, 5) << "it smokes";
  EXPECT_GT(rising, particles * 3 / 4) << "the smoke and fire are above the car";
}

}  // namespace
