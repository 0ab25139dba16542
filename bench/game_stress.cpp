// The stress city: the shipped city at level 10 with four times its enemies, civilians and
// traffic, played by the autoplay. Enemies and civilians are repeated whole road blocks (40 m)
// over, on the same streets of another block (the nearest the centre where their way points stand
// clear of buildings); the traffic fills every point of its routes.
//
// BM_StressCity: after a lead-in of 15 s, 1,200 frames timed one by one: `median_ms`, `p99_ms`,
// and the crowd's size (`agents`) with what it is made of.
// Budget: median at most 2 ms, 99th percentile at most 4 ms; bench/library_share gives the share
// of the game's own code against the physics and navigation libraries.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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

// Whether a way point stands clear of the city's buildings (with a metre to spare) and inside it.
bool Clear(const Json& city, float x, float z) {
  if (std::abs(x) > 95.0f || std::abs(z) > 95.0f) return false;
  for (const Json& box : city["boxes"]) {
    if (box["kind"] != "Building") continue;
    const float halfX = box["size"][0].get<float>() * 0.5f + 1.0f;
    const float halfZ = box["size"][2].get<float>() * 0.5f + 1.0f;
    if (std::abs(x - box["position"][0].get<float>()) < halfX &&
        std::abs(z - box["position"][2].get<float>()) < halfZ) {
      return false;
    }
  }
  return true;
}

// `count` copies of `entry`, each with its way points a whole number of road blocks over, nearest
// the city's centre first, wherever all of them stand clear.
std::vector<Json> Repeated(const Json& entry, int count, const Json& city) {
  std::vector<std::pair<float, std::pair<float, float>>> shifts;
  const Json& first = entry["patrolPoints"][0]["position"];
  for (int i = -2; i <= 2; ++i) {
    for (int j = -2; j <= 2; ++j) {
      if (i == 0 && j == 0) continue;
      const float dx = kBlock * static_cast<float>(i);
      const float dz = kBlock * static_cast<float>(j);
      const float x = first[0].get<float>() + dx;
      const float z = first[2].get<float>() + dz;
      shifts.push_back({x * x + z * z, {dx, dz}});
    }
  }
  std::sort(shifts.begin(), shifts.end());
  std::vector<Json> copies;
  for (const auto& [distance, shift] : shifts) {
    if (static_cast<int>(copies.size()) == count) break;
    Json copy = entry;
    bool clear = true;
    for (Json& point : copy["patrolPoints"]) {
      const float x = point["position"][0].get<float>() + shift.first;
      const float z = point["position"][2].get<float>() + shift.second;
      clear = clear && Clear(city, x, z);
      point["position"][0] = x;
      point["position"][2] = z;
    }
    if (!clear) continue;
    copy["Name"] = entry["Name"].get<std::string>() + "_x" + std::to_string(copies.size() + 1);
    copies.push_back(std::move(copy));
  }
  return copies;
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

  Json city = Read(shipped / "city" / "downtown.json");
  Json levels = Read(shipped / "levels" / "levels.json");
  Json& level = levels["levelsSetting"][kLevel - 1];
  for (Json* list : {&level["enemies"], &levels["humanInfo"]}) {
    const Json shippedList = *list;
    for (const Json& entry : shippedList) {
      for (Json& copy : Repeated(entry, kTimes - 1, city))
        list->push_back(std::move(copy));
    }
  }
  level["totalEnemies"] = level["enemies"].size();
  level["totalKill"] = level["totalKill"].get<int>() * kTimes;
  Write(dir / "levels" / "levels.json", levels);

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
