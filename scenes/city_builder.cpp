#include "scenes/city_builder.h"

#include <functional>
#include <string_view>

#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/log.h"
#include "engine/render/shape_renderer.h"
#include "game/npc/car_fsm.h"
#include "scenes/city_dressing.h"

namespace scenes {
namespace {

struct KindLook {
  std::string_view kind;
  engine::ShapePattern pattern;
  engine::Vec4 color;
  bool walkable;
};

// Colours read well on a small screen: dark roads, light paving between them, buildings in a few
// warm and cool tones picked by name so a building keeps its colour from run to run.
constexpr KindLook kLooks[] = {
    {"Ground", engine::ShapePattern::Sidewalk, {0.74f, 0.73f, 0.7f, 1}, true},
    {"Plaza", engine::ShapePattern::Sidewalk, {0.78f, 0.76f, 0.70f, 1}, true},
    {"Road", engine::ShapePattern::Road, {0.22f, 0.23f, 0.25f, 1}, true},
    {"Sidewalk", engine::ShapePattern::Sidewalk, {0.70f, 0.70f, 0.68f, 1}, true},
    {"Building", engine::ShapePattern::Windows, {0.62f, 0.58f, 0.52f, 1}, false},
    {"Roof", engine::ShapePattern::Plain, {0.35f, 0.33f, 0.32f, 1}, false},
    {"Bin", engine::ShapePattern::Plain, {0.20f, 0.45f, 0.25f, 1}, false},
    {"RoadBlockA", engine::ShapePattern::Plain, {0.90f, 0.45f, 0.10f, 1}, false},
    {"RoadBlockB", engine::ShapePattern::Plain, {0.95f, 0.85f, 0.20f, 1}, false},
    {"ConcreteBlock", engine::ShapePattern::Plain, {0.66f, 0.66f, 0.64f, 1}, false},
};

constexpr const char* kCarLooks[] = {"CarLook_Sedan", "CarLook_Taxi", "CarLook_Sedan",
                                     "CarLook_Van", "CarLook_Pickup"};
constexpr engine::Vec4 kCarPaints[] = {
    {0.85f, 0.16f, 0.14f, 1}, {0.16f, 0.42f, 0.85f, 1}, {0.95f, 0.95f, 0.93f, 1},
    {0.18f, 0.62f, 0.36f, 1}, {0.98f, 0.62f, 0.1f, 1},  {0.25f, 0.26f, 0.3f, 1},
    {0.6f, 0.25f, 0.7f, 1},   {0.3f, 0.75f, 0.85f, 1},
};

// Gives a car a body from data, picked and painted by its name; `lift` raises the body from the
// car's pivot to the road.
void DressCar(engine::World& world, engine::Object& car, float lift, bool wheels) {
  const std::size_t pick = std::hash<std::string>{}(car.Name());
  std::string look = kCarLooks[pick % std::size(kCarLooks)];
  const engine::Vec4 paint =
      look == "CarLook_Taxi" ? engine::Vec4(0.98f, 0.8f, 0.15f, 1)
                             : kCarPaints[(pick / std::size(kCarLooks)) % std::size(kCarPaints)];
  for (const std::string& name : {look, std::string(wheels ? "CarWheels" : "")}) {
    const engine::ObjectTemplate* t = name.empty() ? nullptr : world.Templates().Find(name);
    if (t == nullptr) continue;
    engine::Object& body = world.Instantiate(*t, &car);
    body.GetTransform().SetLocalPosition(engine::Vec3(0.0f, lift, 0.0f));
    body.GetTransform().SetLocalRotation(engine::kIdentity);
    for (engine::ShapeRenderer* shape : body.GetComponentsInChildren<engine::ShapeRenderer>(true)) {
      if (shape->GetObject().Name().rfind("Paint", 0) == 0) shape->color = paint;
    }
  }
}

const KindLook& LookOf(std::string_view kind) {
  for (const KindLook& look : kLooks) {
    if (look.kind == kind) return look;
  }
  return kLooks[0];
}

// A route as the cars read it: an object at the first point with one child per further point,
// so the route, built from its parent's hierarchy, runs in the data's order.
engine::Object& BuildRoute(engine::World& world, const game::TrafficRoute& route,
                           engine::Object& parent) {
  engine::Object& first = world.CreateObject("Route_" + route.name, &parent);
  first.GetTransform().SetPosition(route.points.front());
  for (std::size_t i = 1; i < route.points.size(); ++i) {
    engine::Object& point = world.CreateObject("Point_" + std::to_string(i), &first);
    point.GetTransform().SetPosition(route.points[i]);
  }
  return first;
}

// The routes' cars, each on its start point facing the next one. They are made under an
// inactive holder so their routes are in place before their CarFSM's creation builds the route;
// the holder is activated once they all are.
void BuildTraffic(engine::World& world, const game::CityLayout& city) {
  engine::Object& routes = world.CreateObject("TrafficRoutes");
  engine::Object& traffic = world.CreateObject("Traffic");
  traffic.SetActive(false);
  for (const game::TrafficRoute& route : city.trafficRoutes) {
    if (route.cars.empty() || route.points.size() < 2) continue;
    engine::Object& first = BuildRoute(world, route, routes);
    const int count = static_cast<int>(route.points.size());
    for (std::size_t c = 0; c < route.cars.size(); ++c) {
      const game::TrafficCarSpot& spot = route.cars[c];
      const engine::ObjectTemplate* t = world.Templates().Find(spot.carTemplate);
      if (t == nullptr) {
        engine::Log::Warning(city.file, ": /trafficRoutes/", route.name, "/cars/", c,
                             ": no template \"", spot.carTemplate, "\"; the car is left out");
        continue;
      }
      const int next = (spot.startPoint + 1) % count;
      const engine::Vec3 at = route.points[static_cast<std::size_t>(spot.startPoint)];
      engine::Vec3 ahead = route.points[static_cast<std::size_t>(next)] - at;
      ahead.y = 0.0f;
      const engine::Quat facing =
          engine::SqrLength(ahead) > 0.0f ? engine::LookRotation(ahead) : engine::kIdentity;
      engine::Object& car = world.Instantiate(*t, at, facing, &traffic);
      car.SetName(spot.carTemplate + "_" + route.name + "_" + std::to_string(c));
      DressCar(world, car, 0.0f, false);
      auto* fsm = car.GetComponent<game::CarFSM>();
      if (fsm == nullptr) {
        engine::Log::Warning(city.file, ": template \"", spot.carTemplate,
                             "\" has no CarFSM; it stands where it is");
        continue;
      }
      fsm->carSettings.IsUseWayPoint = false;
      fsm->carSettings.wayPointParent.object = &first;
      fsm->carSettings.wayPointIndx = next;
      // A route that does not loop ends the drive at its last point.
      fsm->carSettings.IsEnemyCar = !route.loop;
      fsm->StartingWait = spot.startingWait;
    }
  }
  traffic.SetActive(true);
}

}  // namespace

engine::Object& BuildCity(engine::World& world, const game::CityLayout& city) {
  engine::Object& root = world.CreateObject("City");
  for (const game::CityBox& box : city.boxes) {
    engine::Object& o = world.CreateObject(box.name, &root);
    o.SetTag(box.tag);
    o.GetTransform().SetPosition(box.position);
    o.AddComponent<engine::BoxCollider>().SetSize(box.size);
    auto& shape = o.AddComponent<engine::ShapeRenderer>();
    const KindLook& look = LookOf(box.kind);
    shape.size = box.size;
    shape.pattern = look.pattern;
    shape.color = look.color;
    if (box.kind == "Building") {
      shape.color = BuildingTone(box);
    }
    shape.castShadows = !look.walkable;
  }
  for (const game::CityVehicle& vehicle : city.vehicles) {
    engine::Object& car = world.CreateObject(vehicle.name);
    car.SetTag("Car");
    car.GetTransform().SetPositionAndRotation(vehicle.position, vehicle.rotation);
    car.AddComponent<engine::Body>().SetMass(1200.0f);
    car.AddComponent<engine::BoxCollider>().SetSize(vehicle.size);
    DressCar(world, car, -vehicle.size.y * 0.5f, true);
    car.SetActive(vehicle.active);
  }
  BuildTraffic(world, city);
  DressCity(world, city, root);
  return root;
}

engine::NavMeshInput CityNavMeshInput(const game::CityLayout& city) {
  engine::NavMeshInput input;
  for (const game::CityBox& box : city.boxes) {
    const KindLook& look = LookOf(box.kind);
    if (look.walkable) {
      input.AddGroundBox(box.position, box.size * 0.5f);
    } else if (box.kind == "Building") {
      input.AddObstacle(box.position, box.size * 0.5f);
    }
  }
  return input;
}

}  // namespace scenes
