// Navigation costs on a city-sized mesh: 200 x 200 m of ground with 100 buildings cut out.
//
// BM_CrowdFrame/<agents>/<avoidance>/<focus>: one world frame (1/60 s) with that many wandering
// agents, obstacle avoidance on or off, and with a focus of 40 m at the city's centre (agents
// beyond it skip avoidance) or none. Each agent picks a new destination when it arrives, through
// a component reading RemainingDistance() every frame, as game code does.
// Budget: 250 agents under 3 ms a frame; 500 at most twice the cost of 250.
//
// BM_BakeCity: the whole bake; counters give the polygon and tile counts and the longest single
// NavMeshBakeJob::Step() (one tile), the most a scene load spends on it in one frame.
// Budget: loading the gameplay scene, mesh included, under 1.5 s.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/navigation_system.h"

namespace {

using engine::Vec3;

constexpr float kCityHalf = 100.0f;

engine::NavMeshInput City() {
  engine::NavMeshInput input;
  input.AddGroundBox({0, -0.5f, 0}, {kCityHalf, 0.5f, kCityHalf});
  engine::Random random(7);
  // A 10 x 10 grid of blocks 20 m apart; buildings of 10-14 m leave streets of 6-10 m.
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      const Vec3 half{random.Range(5.0f, 7.0f), random.Range(3.0f, 12.0f),
                      random.Range(5.0f, 7.0f)};
      const Vec3 center{-90.0f + 20.0f * static_cast<float>(i), half.y,
                        -90.0f + 20.0f * static_cast<float>(j)};
      input.AddObstacle(center, half, (i * 10 + j) % 7 == 0 ? 12.0f : 0.0f);
    }
  }
  return input;
}

const std::shared_ptr<engine::NavMesh>& CityMesh() {
  static const std::shared_ptr<engine::NavMesh> mesh = engine::NavMeshBuilder::Bake(City());
  return mesh;
}

// A walkable point at random; streets cover about half the city.
Vec3 RandomStreetPoint(engine::Random& random) {
  for (;;) {
    const Vec3 p{random.Range(-kCityHalf, kCityHalf), 0.0f, random.Range(-kCityHalf, kCityHalf)};
    if (auto onMesh = CityMesh()->SamplePosition(p, 0.5f)) return *onMesh;
  }
}

// Walks to random places, one after the other, as civilians do.
class Wanderer : public engine::Component {
 public:
  void OnFrame() override {
    auto* agent = GetComponent<engine::NavAgent>();
    if (!agent->PathPending() && agent->RemainingDistance() < 1.0f) {
      agent->SetDestination(RandomStreetPoint(GetWorld().GetRandom()));
    }
  }
};

void BM_CrowdFrame(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  const bool avoidance = state.range(1) != 0;
  const bool focus = state.range(2) != 0;
  engine::World world;
  engine::NavigationSettings settings;
  settings.maxAgents = 1024;
  auto& navigation = world.AddSystem<engine::NavigationSystem>(settings);
  navigation.SetNavMesh(CityMesh());
  engine::Random random(11);
  for (int i = 0; i < agents; ++i) {
    engine::Object& object = world.CreateObject("Civilian");
    object.GetTransform().SetPosition(RandomStreetPoint(random));
    auto& agent = object.AddComponent<engine::NavAgent>();
    agent.obstacleAvoidance = avoidance;
    agent.speed = random.Range(1.5f, 4.0f);
    object.AddComponent<Wanderer>();
  }
  if (focus) navigation.SetFocus({0, 0, 0}, 40.0f);
  for (int i = 0; i < 120; ++i)
    world.Frame(1.0f / 60.0f);  // paths found, everyone walking

  for (auto _ : state)
    world.Frame(1.0f / 60.0f);
  state.counters["agents"] = navigation.AgentCount();
  state.counters["cheap"] = navigation.CheapAgentCount();
}
BENCHMARK(BM_CrowdFrame)
    ->ArgNames({"agents", "avoid", "focus"})
    ->Args({250, 1, 0})
    ->Args({250, 0, 0})
    ->Args({250, 1, 1})
    ->Args({500, 1, 0})
    ->Args({500, 0, 0})
    ->Args({500, 1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_BakeCity(benchmark::State& state) {
  const engine::NavMeshInput input = City();
  double longestStepMs = 0.0;
  int polygons = 0;
  int tiles = 0;
  for (auto _ : state) {
    engine::NavMeshBakeJob job(input);
    bool done = false;
    while (!done) {
      const auto start = std::chrono::steady_clock::now();
      done = job.Step();
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      longestStepMs = std::max(longestStepMs, took.count());
    }
    auto mesh = job.TakeResult();
    polygons = mesh ? mesh->PolygonCount() : 0;
    tiles = mesh ? mesh->TileCount() : 0;
  }
  state.counters["polygons"] = polygons;
  state.counters["tiles"] = tiles;
  state.counters["longest_step_ms"] = longestStepMs;
}
BENCHMARK(BM_BakeCity)->Unit(benchmark::kMillisecond);

}  // namespace
