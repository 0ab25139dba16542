// Physics costs in a city-sized scene: a 200 x 200 m ground, 1,000 static boxes (buildings, kerbs,
// props) and 300 dynamic bodies (boxes, spheres, capsules) with a recorder-free scene.
//
// BM_PhysicsStep/<kicked>: one physics step (world frame of 0.02 s). With kicked = 1 every body
// is thrown up again every 50 steps, so most are awake and many touch; with 0 they settle and
// mostly sleep, as a quiet level does. Counters: touching pairs, awake bodies.
// Budget: a level's whole simulation frame under 1 ms (design.md, section 7).
//
// BM_Raycast: closest-hit rays of up to 60 m at random over the same scene; items/s is rays/s.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"

namespace {

using engine::Vec3;

constexpr float kHalf = 100.0f;
constexpr int kStatics = 1000;
constexpr int kDynamics = 300;

struct Scene {
  engine::World world;
  engine::PhysicsWorld& physics;
  std::vector<engine::Body*> bodies;
  engine::Random random{11};

  Scene() : physics(world.AddSystem<engine::PhysicsWorld>(world)) {
    engine::Object& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({2 * kHalf, 1, 2 * kHalf});
    for (int i = 0; i < kStatics; ++i) {
      engine::Object& o = world.CreateObject("Static");
      const Vec3 size{random.Range(1.0f, 8.0f), random.Range(0.5f, 12.0f),
                      random.Range(1.0f, 8.0f)};
      o.GetTransform().SetPosition(
          {random.Range(-kHalf, kHalf), size.y * 0.5f, random.Range(-kHalf, kHalf)});
      o.GetTransform().SetEulerAngles({0, random.Range(0.0f, 90.0f), 0});
      o.AddComponent<engine::BoxCollider>().SetSize(size);
    }
    for (int i = 0; i < kDynamics; ++i) {
      engine::Object& o = world.CreateObject("Dynamic");
      o.GetTransform().SetPosition(
          {random.Range(-kHalf, kHalf), random.Range(2.0f, 20.0f), random.Range(-kHalf, kHalf)});
      switch (i % 3) {
        case 0:
          o.AddComponent<engine::BoxCollider>().SetSize({1.8f, 1.4f, 4.0f});
          break;
        case 1:
          o.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
          break;
        default:
          o.AddComponent<engine::CapsuleCollider>().SetHeight(1.8f);
          break;
      }
      engine::Body& body = o.AddComponent<engine::Body>();
      body.SetMass(i % 3 == 0 ? 1200.0f : 70.0f);
      bodies.push_back(&body);
    }
    world.Frame(0.02f);
  }

  void Kick() {
    for (engine::Body* body : bodies) {
      body->SetVelocity(
          {random.Range(-5.0f, 5.0f), random.Range(3.0f, 8.0f), random.Range(-5.0f, 5.0f)});
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  const bool kicked = state.range(0) != 0;
  Scene scene;
  for (int i = 0; i < 200; ++i)
    scene.world.Frame(0.02f);  // settle
  int step = 0;
  for (auto _ : state) {
    if (kicked && step % 50 == 0) scene.Kick();
    scene.world.Frame(0.02f);
    ++step;
  }
  int awake = 0;
  for (engine::Body* body : scene.bodies)
    awake += body->IsSleeping() ? 0 : 1;
  state.counters["touching_pairs"] = static_cast<double>(scene.physics.TouchingPairCount());
  state.counters["awake_bodies"] = awake;
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Raycast(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 100; ++i)
    scene.world.Frame(0.02f);
  engine::Random random(3);
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (int i = 0; i < 1024; ++i) {
    const Vec3 origin{random.Range(-kHalf, kHalf), random.Range(0.5f, 3.0f),
                      random.Range(-kHalf, kHalf)};
    const Vec3 direction{random.Range(-1.0f, 1.0f), random.Range(-0.3f, 0.1f),
                         random.Range(-1.0f, 1.0f)};
    rays.emplace_back(origin, direction);
  }
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const auto& [origin, direction] = rays[i++ % rays.size()];
    const auto hit = scene.physics.Raycast(origin, direction, 60.0f);
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_ratio"] =
      static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_Raycast);

}  // namespace
