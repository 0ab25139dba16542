// The city of the gameplay scene as plain data: axis-aligned boxes (ground, roads, buildings and
// their roofs, street props), the routes traffic drives, and the vehicles placed in the scene. A
// scene builder turns each box into a static object with a box collider and the box's tag, and
// each vehicle into an object named as in the data (level records reach chaseable vehicles by
// that name, "/ChaseCar_1").
//
// JSON shape (every key required unless marked; units are scene units, Y up):
//   { "notes": [ "..." ],                                               (optional)
//     "boxes": [ { "name": "Tower_3", "kind": "Building", "tag": "Building",
//                  "position": [x, y, z],        (the box's centre)
//                  "size": [x, y, z] } ],        (full extents, all above 0)
//     "trafficRoutes": [ { "name": "Ring", "loop": true, "points": [[x, y, z], ...],
//                          "cars": [ { "template": "TrafficCar", "startPoint": 0,
//                                      "startingWait_s": 1.5 } ] } ],   (cars optional)
//     "vehicles": [ { "name": "ChaseCar_1", "position": [x, y, z], "rotation": [x, y, z],
//                     "size": [x, y, z], "active": false } ] }
// The kind says what the box is and fixes its tag (CityKindTag); a roof sits on the top face of
// a building; every traffic way point lies on a road. A route's cars stand on their start points
// facing the next one, drive the route in order and, on a route that does not loop, stop at its
// end until something stops and releases them (they then drive it again from the first point).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace game {

struct LevelData;

struct CityBox {
  std::string name;
  std::string
      kind;  // Ground, Plaza, Road, Building, Roof, Bin, RoadBlockA, RoadBlockB, ConcreteBlock
  std::string tag;
  engine::Vec3 position{0.0f};  // centre
  engine::Vec3 size{1.0f};      // full extents

  engine::Vec3 Min() const { return position - size * 0.5f; }
  engine::Vec3 Max() const { return position + size * 0.5f; }

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("name", name);
    fields.Field("kind", kind);
    fields.Field("tag", tag);
    fields.Field("position", position);
    fields.Field("size", size);
  }
};

// A traffic car placed on a route when the scene is built.
struct TrafficCarSpot {
  std::string carTemplate = "TrafficCar";  // an object template carrying a CarFSM
  int startPoint = 0;                      // index of the route point the car stands on
  float startingWait = 0.0f;               // seconds before it sets off

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("template", carTemplate);
    fields.Field("startPoint", startPoint);
    fields.Field("startingWait_s", startingWait);
  }
};

struct TrafficRoute {
  std::string name;
  bool loop = true;  // the last point leads back to the first
  std::vector<engine::Vec3> points;
  std::vector<TrafficCarSpot> cars;

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("name", name);
    fields.Field("loop", loop);
    fields.Field("points", points);
    fields.Field("cars", cars);
  }
};

struct CityVehicle {
  std::string name;
  engine::Vec3 position{0.0f};
  engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 size{2.0f, 1.5f, 4.5f};
  bool active = true;  // chaseable vehicles start inactive; their level activates them

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("name", name);
    fields.Field("position", position);
    fields.Field("rotation", rotation);
    fields.Field("size", size);
    fields.Field("active", active);
  }
};

struct CityLayout {
  std::vector<CityBox> boxes;
  std::vector<TrafficRoute> trafficRoutes;
  std::vector<CityVehicle> vehicles;

  std::string file;  // where the layout was read from, for messages (not a data key)

  void Fields(engine::FieldVisitor& fields) {
    fields.Field("boxes", boxes);
    fields.Field("trafficRoutes", trafficRoutes);
    fields.Field("vehicles", vehicles);
  }

  // Whether a character can stand at `point`: over the top of walkable ground (Ground, Plaza or
  // Road) and at least `clearance` units, in plan, from every solid box (buildings, roofs, props)
  // that rises above the point.
  bool IsWalkable(const engine::Vec3& point, float clearance) const;
  // The first box of that name, or null.
  const CityBox* FindBox(std::string_view name) const;
};

// The tag a box of `kind` carries, or null for a kind the city does not know.
const char* CityKindTag(std::string_view kind);

// Reads and checks a city file; nullopt and every problem appended to `errors` when unusable.
std::optional<CityLayout> LoadCityLayout(const std::string& path, std::vector<std::string>& errors);
std::optional<CityLayout> ParseCityLayout(const nlohmann::json& data, const std::string& file,
                                          std::vector<std::string>& errors);

// Every enemy and civilian way point of `levels` must be walkable in `city` (with `clearance`
// units of room) and every chaseable vehicle must be one of the city's vehicles. One line per
// problem, naming the level file and the JSON path.
void CheckLevelsAgainstCity(const LevelData& levels, const CityLayout& city, float clearance,
                            std::vector<std::string>& errors);

}  // namespace game
