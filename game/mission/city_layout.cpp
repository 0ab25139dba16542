/*
 * Reads the city description from JSON, rejects one that breaks its own rules, and answers where a
 * character can stand. Loading goes from LoadCityLayout to ParseCityLayout, which reads the fields
 * and runs CheckCity only if that went well. CheckLevelsAgainstCity then tests the places and
 * vehicles named by the level data against a loaded city. Problems are collected as text in a
 * shared error list rather than stopping at the first, so one run can report many. The kind table
 * decides both the tag and the walkability of every box.
 */
#include "game/mission/city_layout.h"
#include "engine/core/json_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "engine/core/json_field_reader.h"
#include "engine/platform/log.h"
#include "game/core/component_names.h"
#include "game/core/tag_manager.h"
#include "game/mission/level_data.h"

namespace game {
namespace {

// What a box kind implies: the tag its data must carry, and whether it is ground to stand on or an
// obstacle.
struct KindTag {
  const char* kind;
  const char* tag;
  bool walkable;
};

// The single list of known kinds. The error text in CheckCity spells the same names out by hand,
// so a new kind has to be added there too.
constexpr KindTag kKinds[] = {
    {"Ground", TagManager::Floor, true},
    {"Plaza", TagManager::Floor, true},
    {"Road", ComponentNames::RoadTag, true},
    {"Building", TagManager::Building, false},
    {"Roof", TagManager::Roof, false},
    {"Bin", TagManager::Bin, false},
    {"RoadBlockA", TagManager::RoadBlockA, false},
    {"RoadBlockB", TagManager::RoadBlockB, false},
    {"ConcreteBlock", TagManager::ConcreteBlock, false},
};

const KindTag* FindKind(std::string_view kind) {
  for (const KindTag& k : kKinds) {
    if (kind == k.kind) return &k;
  }
  return nullptr;
}

// Looks from above and ignores height. `margin` widens the box on all four sides: one spanning x 0
// to 10 with margin 0.5 takes in x from -0.5 to 10.5.
bool InPlan(const CityBox& box, const engine::Vec3& p, float margin) {
  const engine::Vec3 lo = box.Min();
  const engine::Vec3 hi = box.Max();
  return p.x >= lo.x - margin && p.x <= hi.x + margin && p.z >= lo.z - margin &&
         p.z <= hi.z + margin;
}

// The walkable box under a point, if any (the highest top wins).
const CityBox* GroundUnder(const CityLayout& city, const engine::Vec3& p) {
  const CityBox* best = nullptr;
  for (const CityBox& box : city.boxes) {
    const KindTag* kind = FindKind(box.kind);
    if (kind == nullptr || !kind->walkable || !InPlan(box, p, 0.0f)) continue;
    // Where walkable boxes overlap, a road with its top at 0.1 beats ground at 0. With equal tops
    // the one listed first stays, so a road level with the ground must come before it in the data.
    if (best == nullptr || box.Max().y > best->Max().y) best = &box;
  }
  return best;
}

std::string Point(const engine::Vec3& p) {
  return engine::Log::Join("[", p.x, ", ", p.y, ", ", p.z, "]");
}

// Adds one message per broken rule, each led by the file and the JSON path of the value, and
// carries on to the end.
void CheckCity(const CityLayout& city, std::vector<std::string>& errors) {
  auto error = [&](const std::string& path, const std::string& what) {
    errors.push_back(city.file + ": " + path + ": " + what);
  };
  std::set<std::string, std::less<>> names;
  for (std::size_t i = 0; i < city.boxes.size(); ++i) {
    const CityBox& box = city.boxes[i];
    const std::string at = "/boxes/" + std::to_string(i);
    if (box.name.empty()) error(at + "/name", "is empty");
    const KindTag* kind = FindKind(box.kind);
    if (kind == nullptr) {
      error(at + "/kind", "\"" + box.kind +
                              "\" is not a city kind (Ground, Plaza, Road, Building, Roof, Bin, "
                              "RoadBlockA, RoadBlockB, ConcreteBlock)");
    } else if (box.tag != kind->tag) {
      error(at + "/tag",
            "is \"" + box.tag + "\" but a " + box.kind + " carries the tag \"" + kind->tag + "\"");
    }
    // Written as a negated "all above 0" so that a NaN extent, for which every comparison is
    // false, is reported as well.
    if (!(box.size.x > 0.0f && box.size.y > 0.0f && box.size.z > 0.0f)) {
      error(at + "/size", "every extent must be above 0");
    }
    if (box.kind == "Roof") {
      const bool onBuilding = std::any_of(city.boxes.begin(), city.boxes.end(), [&](const auto& b) {
        // The roof's position must lie within the building's plan and its underside within 0.01 of
        // the building's top. Over a top of 12, an underside at 12.005 passes and one at 12.02
        // does not.
        return b.kind == "Building" && InPlan(b, box.position, 0.0f) &&
               std::abs(b.Max().y - box.Min().y) < 0.01f;
      });
      if (!onBuilding) error(at, "roof \"" + box.name + "\" does not sit on top of a building");
    }
  }
  for (std::size_t r = 0; r < city.trafficRoutes.size(); ++r) {
    const TrafficRoute& route = city.trafficRoutes[r];
    const std::string at = "/trafficRoutes/" + std::to_string(r);
    if (route.points.size() < 2) error(at + "/points", "a route needs two points or more");
    for (std::size_t i = 0; i < route.points.size(); ++i) {
      const CityBox* ground = GroundUnder(city, route.points[i]);
      // The topmost walkable box has to be the road, so a point where a plaza lies higher than the
      // road is refused. The point's own height is not compared.
      if (ground == nullptr || ground->kind != "Road") {
        error(at + "/points/" + std::to_string(i), Point(route.points[i]) + " is not on a road");
      }
    }
    for (std::size_t c = 0; c < route.cars.size(); ++c) {
      const TrafficCarSpot& car = route.cars[c];
      const std::string carAt = at + "/cars/" + std::to_string(c);
      if (car.carTemplate.empty()) error(carAt + "/template", "is empty");
      // The negative case is tested first because the cast to an unsigned type would turn -1 into
      // a huge number. With three points, 0 to 2 are accepted.
      if (car.startPoint < 0 || static_cast<std::size_t>(car.startPoint) >= route.points.size()) {
        error(carAt + "/startPoint", std::to_string(car.startPoint) + " is outside the route's " +
                                         std::to_string(route.points.size()) + " points");
      }
      if (car.startingWait < 0.0f) error(carAt + "/startingWait_s", "must be 0 or more");
    }
  }
  for (std::size_t v = 0; v < city.vehicles.size(); ++v) {
    const CityVehicle& vehicle = city.vehicles[v];
    const std::string at = "/vehicles/" + std::to_string(v);
    if (vehicle.name.empty()) error(at + "/name", "is empty");
    // Insertion fails on a name already seen, so the second and later holders of a name are
    // reported, not the first.
    if (!names.insert(vehicle.name).second) {
      error(at + "/name",
            "vehicle \"" + vehicle.name + "\" is named twice; levels find it by name");
    }
    if (GroundUnder(city, vehicle.position) == nullptr) {
      error(at + "/position", Point(vehicle.position) + " is not over walkable ground");
    }
  }
}

}  // namespace

// Null means the kind is unknown. Kinds match exactly, including upper and lower case.
const char* CityKindTag(std::string_view kind) {
  const KindTag* k = FindKind(kind);
  return k != nullptr ? k->tag : nullptr;
}

const CityBox* CityLayout::FindBox(std::string_view name) const {
  for (const CityBox& box : boxes) {
    // The first match in file order wins; CheckCity asks for a box name but does not ask that it
    // be unique.
    if (box.name == name) return &box;
  }
  return nullptr;
}

bool CityLayout::IsWalkable(const engine::Vec3& point, float clearance) const {
  const CityBox* ground = GroundUnder(*this, point);
  if (ground == nullptr) return false;
  const float top = ground->Max().y;
  // Allows for points given a little under or above the surface: over a top of 0.1, heights from
  // -0.4 to 1.6 pass.
  if (point.y < top - 0.5f || point.y > top + 1.5f) return false;
  for (const CityBox& box : boxes) {
    const KindTag* kind = FindKind(box.kind);
    if (kind == nullptr || kind->walkable) continue;
    // An obstacle blocks only if its top is above the point, so a low box that ends below it does
    // not count. The underside is not looked at, so a box hanging overhead blocks too. `clearance`
    // keeps the point that far from obstacles, but not from the edge of the ground.
    if (box.Max().y > point.y && InPlan(box, point, clearance)) return false;
  }
  return true;
}

std::optional<CityLayout> ParseCityLayout(const nlohmann::json& data, const std::string& file,
                                          std::vector<std::string>& errors) {
  // The list may already hold errors from other files, so success is judged by whether it grew
  // here, not by whether it is empty.
  const std::size_t before = errors.size();
  CityLayout city;
  city.file = file;
  engine::JsonFieldReader reader(data, "", {"notes"});
  city.Fields(reader);
  reader.CheckUnknownKeys();
  for (const std::string& error : reader.Errors())
    errors.push_back(file + ": " + error);
  for (const char* key : {"boxes", "trafficRoutes", "vehicles"}) {
    // Without the object test, a root of another type would also draw three messages about missing
    // keys.
    if (data.is_object() && !data.contains(key)) {
      errors.push_back(file + ": /" + key + ": missing (use [] for none)");
    }
  }
  // Stops before the rule checks, which would otherwise report follow-on errors about values that
  // were never read properly.
  if (errors.size() > before) return std::nullopt;
  CheckCity(city, errors);
  if (errors.size() > before) return std::nullopt;
  return city;
}

std::optional<CityLayout> LoadCityLayout(const std::string& path,
                                         std::vector<std::string>& errors) {
  const std::optional<nlohmann::json> data = engine::ReadJsonFile(path, errors);
  if (!data) return std::nullopt;
  return ParseCityLayout(*data, path, errors);
}

// Returns nothing; the caller learns the result from `errors`. Both arguments should already be
// loaded, since their `file` names appear in the messages.
void CheckLevelsAgainstCity(const LevelData& levels, const CityLayout& city, float clearance,
                            std::vector<std::string>& errors) {
  auto checkPoints = [&](const std::string& at, const std::vector<Placement>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (!city.IsWalkable(points[i].position, clearance)) {
        errors.push_back(levels.file + ": " + at + "/patrolPoints/" + std::to_string(i) + ": " +
                         Point(points[i].position) + " is not walkable ground in " + city.file);
      }
    }
  };
  for (std::size_t l = 0; l < levels.levelsSetting.size(); ++l) {
    const LevelManager& level = levels.levelsSetting[l];
    const std::string at = "/levelsSetting/" + std::to_string(l);
    // Player starts and patrol points are tested with the full clearance, because a character has
    // to fit there.
    if (!city.IsWalkable(level.playerSP.position, clearance)) {
      errors.push_back(levels.file + ": " + at + "/playerSP: " + Point(level.playerSP.position) +
                       " is not walkable ground in " + city.file);
    }
    for (std::size_t e = 0; e < level.enemies.size(); ++e) {
      checkPoints(at + "/enemies/" + std::to_string(e), level.enemies[e].patrolPoints);
    }
    for (std::size_t p = 0; p < level.pickables.size(); ++p) {
      const engine::Vec3& spot = level.pickables[p].spawnPoint.position;
      // Pickables use no clearance, so one may lie right against a wall but not inside it.
      if (!city.IsWalkable(spot, 0.0f)) {
        errors.push_back(levels.file + ": " + at + "/pickables/" + std::to_string(p) +
                         "/spawnPoint: " + Point(spot) + " is not on open ground in " + city.file);
      }
    }
    for (std::size_t c = 0; c < level.chaseableInfo.size(); ++c) {
      const std::string& path = level.chaseableInfo[c].chaseable.path;
      const bool known = std::any_of(city.vehicles.begin(), city.vehicles.end(),
                                     [&](const CityVehicle& v) { return "/" + v.name == path; });
      if (!known) {
        errors.push_back(levels.file + ": " + at + "/chaseableInfo/" + std::to_string(c) +
                         "/chaseable: \"" + path + "\" is none of the vehicles of " + city.file +
                         " (write \"/<vehicle name>\")");
      }
    }
  }
  // These humans belong to the level data as a whole and not to one level, so they are checked
  // once, outside the loop.
  for (std::size_t h = 0; h < levels.humanInfo.size(); ++h) {
    checkPoints("/humanInfo/" + std::to_string(h), levels.humanInfo[h].patrolPoints);
  }
}

}  // namespace game
