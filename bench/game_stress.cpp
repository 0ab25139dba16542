// The stress city: the shipped city at level 10 with four times its enemies, civilians and
// traffic, played by the autoplay. Enemies and civilians are repeated one road block (40 m) over
// towards the centre, on the same streets of the next block; the traffic fills every point of its
// routes.
//
// BM_StressCity: after a lead-in of 15 s, 1,200 frames timed one by one: `median_ms`, `p99_ms`,
// and the crowd's size (`agents`) with what it is made of.
// Budget: median at most 2 ms, 99th percentile at most 4 ms; bench/library_share gives the share
// of the game's own code against the physics and navigation libraries.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "bench/game_run.h"
#include "engine/navigation/navigation_system.h"
#include "scenes/content.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kLevel = 10;
constexpr int kTimes = 4;
constexpr float kBlock = 40.0f;

Json Read(const fs::path& file) {
  std::ifstream in(file);
  return Json::parse(in);
}

void Write(const fs::path& file, const Json& json) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << json.dump(1);
}

// A copy of `entry` whose points lie `copy` blocks over, towards the centre of the city.
Json Repeated(const Json& entry, int copy, const std::string& nameKey) {
  Json repeated = entry;
  const Json& first = entry["patrolPoints"][0]["position"];
  const float towardX = first[0].get<float>() > 0.0f ? -kBlock : kBlock;
  const float towardZ = first[2].get<float>() > 0.0f ? -kBlock : kBlock;
  const float dx = copy == 2 ? 0.0f : towardX;
  const float dz = copy == 1 ? 0.0f : towardZ;
  for (Json& point : repeated["patrolPoints"]) {
    point["position"][0] = point["position"][0].get<float>() + dx;
    point["position"][2] = point["position"][2].get<float>() + dz;
  }
  repeated[nameKey] = entry[nameKey].get<std::string>() + "_x" + std::to_string(copy);
  return repeated;
}

// The game's data with level 10, the civilians and the traffic four times over; the rest linked.
fs::path StressData(const fs::path& dir) {
  const fs::path shipped = scenes::DataDir();
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(shipped)) {
    const std::string name = entry.path().filename().string();
    if (name != "levels" && name != "city") fs::create_directory_symlink(entry.path(), dir / name);
  }

  Json levels = Read(shipped / "levels" / "levels.json");
  Json& level = levels["levelsSetting"][kLevel - 1];
  const Json enemies = level["enemies"];
  for (int copy = 1; copy < kTimes; ++copy) {
    for (const Json& enemy : enemies)
      level["enemies"].push_back(Repeated(enemy, copy, "Name"));
  }
  level["totalEnemies"] = level["enemies"].size();
  level["totalKill"] = level["totalKill"].get<int>() * kTimes;
  const Json humans = levels["humanInfo"];
  for (int copy = 1; copy < kTimes; ++copy) {
    for (const Json& human : humans)
      levels["humanInfo"].push_back(Repeated(human, copy, "Name"));
  }
  Write(dir / "levels" / "levels.json", levels);

  Json city = Read(shipped / "city" / "downtown.json");
  int shippedCars = 0;
  for (const Json& route : city["trafficRoutes"])
    shippedCars += static_cast<int>(route.value("cars", Json::array()).size());
  const int wanted = shippedCars * kTimes;
  Json& routes = city["trafficRoutes"];
  for (Json& route : routes)
    route["cars"] = Json::array();
  // Round the routes, one car on each point in turn, until there are as many as wanted.
  for (int car = 0, point = 0; car < wanted; ++point) {
    for (Json& route : routes) {
      if (car >= wanted || point >= static_cast<int>(route["points"].size())) continue;
      route["cars"].push_back(
          {{"template", "TrafficCar"}, {"startPoint", point}, {"startingWait_s", 0.5 + 0.1 * car}});
      ++car;
    }
  }
  Write(dir / "city" / "downtown.json", city);
  return dir;
}

void BM_StressCity(benchmark::State& state) {
  const fs::path data =
      StressData(fs::temp_directory_path() / ("formshift-stress-" + std::to_string(::getpid())));
  setenv("FORMSHIFT_DATA_DIR", data.c_str(), 1);
  bench::FrameTimes times;
  for (auto _ : state) {
    bench::GameRun run(2, kLevel);
    if (!run.Started()) {
      state.SkipWithError("the game did not start on the stress data");
      break;
    }
    run.Seconds(15.0);
    times = run.Measure(1200);
    double total = 0.0;
    for (double ms : times.ms)
      total += ms;
    state.SetIterationTime(total / 1000.0 / static_cast<double>(times.ms.size()));
    if (const auto* navigation = run.World().GetSystem<engine::NavigationSystem>()) {
      state.counters["agents"] = navigation->AgentCount();
    }
    const Json report = run.Session().Report();
    state.counters["enemies"] = static_cast<double>(report.value("enemies", Json::array()).size());
    state.counters["civilians"] = report["counts"].value("civilians", 0);
    state.counters["cars"] = report["counts"]["by_tag"].value("Car", 0);
    if (report["scene"] != "Gameplay") state.SkipWithError("the run left the level");
  }
  unsetenv("FORMSHIFT_DATA_DIR");
  fs::remove_all(data);
  state.counters["median_ms"] = times.Median();
  state.counters["p99_ms"] = times.Percentile(0.99);
}
BENCHMARK(BM_StressCity)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
