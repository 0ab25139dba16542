#include "scenes/city_builder.h"

#include <functional>
#include <string_view>

#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/render/shape_renderer.h"

namespace scenes {
namespace {

struct KindLook {
  std::string_view kind;
  engine::ShapePattern pattern;
  engine::Vec4 color;
  bool walkable;
};

// Colours read well on a small screen: dark roads, light pavements, buildings in a few warm and
// cool tones picked by name so a building keeps its colour from run to run.
constexpr KindLook kLooks[] = {
    {"Ground", engine::ShapePattern::Plain, {0.42f, 0.55f, 0.36f, 1}, true},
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

constexpr engine::Vec4 kBuildingTones[] = {
    {0.62f, 0.58f, 0.52f, 1}, {0.50f, 0.56f, 0.64f, 1}, {0.70f, 0.52f, 0.44f, 1},
    {0.56f, 0.60f, 0.55f, 1}, {0.74f, 0.70f, 0.60f, 1}, {0.45f, 0.48f, 0.56f, 1},
};

const KindLook& LookOf(std::string_view kind) {
  for (const KindLook& look : kLooks) {
    if (look.kind == kind) return look;
  }
  return kLooks[0];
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
      shape.color = kBuildingTones[std::hash<std::string>{}(box.name) % std::size(kBuildingTones)];
    }
    shape.castShadows = !look.walkable;
  }
  for (const game::CityVehicle& vehicle : city.vehicles) {
    engine::Object& car = world.CreateObject(vehicle.name);
    car.SetTag("Car");
    car.GetTransform().SetPositionAndRotation(vehicle.position, vehicle.rotation);
    car.AddComponent<engine::Body>().SetMass(1200.0f);
    car.AddComponent<engine::BoxCollider>().SetSize(vehicle.size);
    auto& shape = car.AddComponent<engine::ShapeRenderer>();
    shape.size = vehicle.size;
    shape.color = {0.75f, 0.12f, 0.12f, 1};
    car.SetActive(vehicle.active);
  }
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
