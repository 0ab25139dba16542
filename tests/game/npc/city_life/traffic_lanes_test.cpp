// The shipped city and levels against the traffic lanes: no vehicle stands in a lane (a parked car
// or one a level activates would stop the cars behind it for good), and wherever an enemy's
// patrol stops on a lane the road beside it is open, so a car that waits there can steer round.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/mission/city_layout.h"
#include "game/mission/level_data.h"
#include "game/npc/car_fsm.h"

namespace {

const std::filesystem::path kData = std::filesystem::path(FORMSHIFT_SOURCE_DIR) / "data";

// Half a traffic car's width and the room kept beside it: a lane is this wide either side of the
// line its cars follow.
constexpr float kLaneHalfWidth = 1.0f + 0.5f;

struct Lane {
  std::string route;
  engine::Vec3 from, to;
};

std::vector<Lane> Lanes(const game::CityLayout& city) {
  std::vector<Lane> lanes;
  for (const game::TrafficRoute& route : city.trafficRoutes) {
    if (route.cars.empty()) continue;
    const std::size_t n = route.points.size();
    for (std::size_t i = 0; i + (route.loop ? 0 : 1) < n; ++i) {
      lanes.push_back({route.name, route.points[i], route.points[(i + 1) % n]});
    }
  }
  return lanes;
}

engine::Vec3 Flat(engine::Vec3 v) {
  v.y = 0.0f;
  return v;
}

float DistanceToLane(const engine::Vec3& point, const Lane& lane) {
  const engine::Vec3 a = Flat(lane.from), ab = Flat(lane.to) - a, p = Flat(point);
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return engine::Length(p - (a + ab * t));
}

struct Data {
  game::CityLayout city;
  game::LevelData levels;
};

Data Load() {
  std::vector<std::string> errors;
  auto city = game::LoadCityLayout((kData / "city" / "downtown.json").string(), errors);
  auto levels = game::LoadLevelData((kData / "levels" / "levels.json").string(), errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  return {city.value_or(game::CityLayout{}), levels.value_or(game::LevelData{})};
}

TEST(TrafficLanes, NoVehicleAnyLevelShowsStandsInALane) {
  const Data data = Load();
  std::set<std::string> activated;
  for (const game::LevelManager& level : data.levels.levelsSetting) {
    for (const game::ChaseableVehicleInfo& chase : level.chaseableInfo)
      activated.insert(chase.chaseable.path);
  }
  const std::vector<Lane> lanes = Lanes(data.city);
  ASSERT_FALSE(lanes.empty());
  for (const game::CityVehicle& vehicle : data.city.vehicles) {
    if (!vehicle.active && activated.count("/" + vehicle.name) == 0) continue;
    // The footprint's edge, sampled every 0.25 m, must keep out of every lane.
    const engine::Vec3 half = vehicle.size * 0.5f;
    const engine::Vec3 right = vehicle.rotation * engine::kRight;
    const engine::Vec3 forward = vehicle.rotation * engine::kForward;
    for (const Lane& lane : lanes) {
      float nearest = 1e9f;
      for (float u = -1.0f; u <= 1.0f; u += 0.25f / half.x) {
        for (float v = -1.0f; v <= 1.0f; v += 0.25f / half.z) {
          const engine::Vec3 p = vehicle.position + right * (u * half.x) + forward * (v * half.z);
          nearest = std::min(nearest, DistanceToLane(p, lane));
        }
      }
      EXPECT_GT(nearest, kLaneHalfWidth) << vehicle.name << " stands in the lane of " << lane.route;
    }
  }
}

TEST(TrafficLanes, WhereAPatrolStopsOnALaneACarCanSteerRound) {
  const Data data = Load();
  const std::vector<Lane> lanes = Lanes(data.city);
  int onLanes = 0;
  for (std::size_t l = 0; l < data.levels.levelsSetting.size(); ++l) {
    for (const game::EnemyInfo& enemy : data.levels.levelsSetting[l].enemies) {
      for (const game::Placement& point : enemy.patrolPoints) {
        for (const Lane& lane : lanes) {
          if (DistanceToLane(point.position, lane) > kLaneHalfWidth + 0.5f) continue;
          ++onLanes;
          // The way round a car takes: beside the enemy, on the other lane, and on past it.
          const engine::Vec3 ahead = engine::Normalized(Flat(lane.to - lane.from));
          const engine::Vec3 left(-ahead.z, 0.0f, ahead.x);
          const engine::Vec3 wayRound = point.position + left * game::CarFSM::kPassingOffset +
                                        ahead * game::CarFSM::kPassingBeyond;
          EXPECT_TRUE(data.city.IsWalkable(wayRound, 1.0f))
              << "level " << l + 1 << " " << enemy.Name << " at (" << point.position.x << ", "
              << point.position.z << ") blocks " << lane.route << " with no way round";
        }
      }
    }
  }
  EXPECT_GT(onLanes, 0) << "enemies patrol the streets the cars drive";
}

}  // namespace
