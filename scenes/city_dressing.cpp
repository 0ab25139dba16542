/*
 * Adds the city's scenery as shape objects without colliders, all under one "CityLook" object.
 * DressCity reads the road lines and the ground's extent from the layout's boxes into a Grid,
 * which then steers the street furniture and the far ring of towers and hills, while each building
 * is dressed from its own box. A Dresser carries the world and the model library through these
 * steps and creates the shapes and props. Variety comes from hashes of building names, a running
 * slot counter and seeded generators, so the order of draws is part of the result.
 */
#include "scenes/city_dressing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"

namespace scenes {
namespace {

using engine::Vec3;
using engine::Vec4;

// Indexed by a name hash modulo the table's length, so adding or removing an entry can repaint
// buildings already in the layout.
constexpr Vec4 kBuildingTones[] = {
    {0.86f, 0.62f, 0.48f, 1}, {0.55f, 0.68f, 0.82f, 1}, {0.93f, 0.83f, 0.62f, 1},
    {0.62f, 0.78f, 0.66f, 1}, {0.8f, 0.56f, 0.56f, 1},  {0.7f, 0.72f, 0.8f, 1},
    {0.95f, 0.9f, 0.82f, 1},  {0.6f, 0.55f, 0.7f, 1},
};
constexpr Vec4 kAwnings[] = {{0.85f, 0.2f, 0.18f, 1}, {0.15f, 0.55f, 0.35f, 1},
                             {0.2f, 0.45f, 0.8f, 1},  {0.95f, 0.6f, 0.1f, 1},
                             {0.55f, 0.25f, 0.6f, 1}, {0.95f, 0.95f, 0.92f, 1}};

// Positions are local to the parent, so the city coordinates passed in below count on a parent
// that stands unrotated at the origin. The models pointer may be null; then Prop places nothing,
// while plain shapes are still made.
struct Dresser {
  engine::World& world;
  const engine::FigureModelLibrary* models;

  engine::Object& Shape(engine::Object& parent, const char* name, engine::ShapeKind kind,
                        engine::ShapePattern pattern, const Vec3& position, const Vec3& size,
                        const Vec4& color, bool shadows = true, const Vec3& euler = Vec3(0.0f)) {
    engine::Object& o = world.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalEulerAngles(euler);
    auto& shape = o.AddComponent<engine::ShapeRenderer>();
    shape.kind = kind;
    shape.pattern = pattern;
    shape.size = size;
    shape.color = color;
    shape.castShadows = shadows;
    return o;
  }
  engine::Object& Box(engine::Object& parent, const char* name, const Vec3& position,
                      const Vec3& size, const Vec4& color, bool shadows = true) {
    return Shape(parent, name, engine::ShapeKind::Box, engine::ShapePattern::Plain, position, size,
                 color, shadows);
  }

  // A prop model from data standing at `position`, its +Z turned to `yaw` degrees.
  void Prop(engine::Object& parent, const char* model, const Vec3& position, float yaw) {
    // An unknown model name is skipped in silence, so a misspelt one shows only as a prop that
    // isn't there.
    const engine::FigureModel* look = models != nullptr ? models->Find(model) : nullptr;
    if (look == nullptr) return;
    engine::Object& prop = world.CreateObject(model, &parent);
    prop.GetTransform().SetLocalPosition(position);
    prop.GetTransform().SetLocalEulerAngles(Vec3(0.0f, yaw, 0.0f));
    for (const engine::FigureModelPart& part : look->parts) {
      engine::Object& o =
          Shape(prop, "Part", part.kind, engine::ShapePattern::Plain, part.offset, part.size,
                Vec4(part.color * part.shade, 1.0f), part.castShadows, part.euler);
      o.GetComponent<engine::ShapeRenderer>()->mesh = part.mesh;
    }
  }
};

// The defaults hold when the layout has no "Ground" box or no north-south road.
struct Grid {
  std::vector<float> xs;  // centre lines of the roads running north-south
  std::vector<float> zs;  // and east-west
  float halfWidth = 5.0f;
  float minX = -100, maxX = 100, minZ = -100, maxZ = 100;  // the ground's extent
};

// A road's longer side gives its direction: a box 10 wide in x and 200 long in z at x = -40 adds
// -40 to xs and sets halfWidth to 5. That one half width, from the last north-south road read,
// serves all roads.
Grid ReadGrid(const game::CityLayout& city) {
  Grid grid;
  for (const game::CityBox& box : city.boxes) {
    if (box.kind == "Ground") {
      grid.minX = box.Min().x, grid.maxX = box.Max().x;
      grid.minZ = box.Min().z, grid.maxZ = box.Max().z;
    } else if (box.kind == "Road") {
      if (box.size.z > box.size.x) {
        grid.xs.push_back(box.position.x);
        grid.halfWidth = box.size.x * 0.5f;
      } else {
        grid.zs.push_back(box.position.z);
      }
    }
  }
  // Stretches walks the lines upwards and DressCity takes the first two as neighbours, so the
  // lists must be ascending.
  std::sort(grid.xs.begin(), grid.xs.end());
  std::sort(grid.zs.begin(), grid.zs.end());
  return grid;
}

// The stretches of a road between the crossing roads (and out to the ground's edges).
std::vector<std::pair<float, float>> Stretches(const std::vector<float>& crossings, float lo,
                                               float hi, float halfWidth) {
  std::vector<std::pair<float, float>> out;
  float start = lo;
  // With lo -100, hi 100, half width 5 and crossings at -40 and 40 this gives -100 to -45, -35 to
  // 35 and 45 to 100. A crossing right at the edge leaves no stretch before it.
  for (float c : crossings) {
    if (c - halfWidth > start) out.emplace_back(start, c - halfWidth);
    start = c + halfWidth;
  }
  if (hi > start) out.emplace_back(start, hi);
  return out;
}

void DressStreets(Dresser& d, const Grid& grid, engine::Object& parent) {
  const Vec4 curb(0.62f, 0.62f, 0.6f, 1.0f);
  // Runs on over all stretches and both sides, so the cycle of six pieces doesn't start afresh at
  // each corner.
  int slot = 0;
  // along: the road's own axis; the road runs along x (east-west) when alongX.
  auto dress = [&](bool alongX, float centre, const std::vector<float>& crossings, float lo,
                   float hi) {
    for (const auto& [a, b] : Stretches(crossings, lo, hi, grid.halfWidth)) {
      const float length = b - a;
      const float mid = (a + b) * 0.5f;
      for (float side : {-1.0f, 1.0f}) {
        // 0.12 is half the curb's width, which puts its inner edge exactly on the road's edge.
        const float curbAt = centre + side * (grid.halfWidth + 0.12f);
        d.Box(parent, "Curb", alongX ? Vec3(mid, 0.06f, curbAt) : Vec3(curbAt, 0.06f, mid),
              alongX ? Vec3(length, 0.12f, 0.24f) : Vec3(0.24f, 0.12f, length), curb, false);
        // Furniture every 12 m, clear of the corners; lamps lean over the road.
        const float towardsRoad = alongX ? (side > 0 ? 180.0f : 0.0f) : (side > 0 ? 270.0f : 90.0f);
        // A stretch from -40 to 40 gets pieces at -33, -19, -5, 9 and 23; the next, 37, is past
        // the limit of 34.
        for (float t = a + 7.0f; t < b - 6.0f; t += 14.0f) {
          const int kind = slot++ % 6;
          // Lamps stand nearest the road and benches farthest back. The kinds are indexes into
          // kCycle below, so the two must change together.
          const float inset = kind == 0 || kind == 3 ? 0.6f : (kind == 2 ? 2.3f : 1.6f);
          const float across = centre + side * (grid.halfWidth + inset);
          const Vec3 foot = alongX ? Vec3(t, 0.0f, across) : Vec3(across, 0.0f, t);
          static constexpr const char* kCycle[] = {"StreetLamp", "Tree",     "Bench",
                                                   "StreetLamp", "PineTree", "Hydrant"};
          d.Prop(parent, kCycle[kind], foot, kind == 5 ? 0.0f : towardsRoad);
        }
      }
    }
  };
  for (float z : grid.zs)
    dress(true, z, grid.xs, grid.minX, grid.maxX);
  for (float x : grid.xs)
    dress(false, x, grid.zs, grid.minZ, grid.maxZ);
  // A traffic light on one corner of every crossing.
  for (float x : grid.xs) {
    for (float z : grid.zs) {
      // 0.7 m outside both road edges; the yaw of 225 degrees turns the light's +Z back to the
      // middle of the crossing.
      const float o = grid.halfWidth + 0.7f;
      d.Prop(parent, "TrafficLight", Vec3(x + o, 0.0f, z + o), 225.0f);
    }
  }
}

void DressBuilding(Dresser& d, const game::CityBox& b, engine::Object& parent) {
  const Vec4 tone = BuildingTone(b);
  // A little lighter than the walls, capped at 1: a tone of 0.86, 0.62, 0.48 becomes about 1,
  // 0.75, 0.60.
  const Vec4 trim(glm::min(Vec3(tone) * 1.12f + 0.06f, Vec3(1.0f)), 1.0f);
  const Vec3 lo = b.Min();
  const Vec3 hi = b.Max();
  const Vec3 c = b.position;
  // One hash of the name picks the awnings' colour and sides and also seeds the generator for the
  // roof props, so renaming a building changes its dressing.
  const uint64_t seed = std::hash<std::string>{}(b.name);
  engine::Random random(seed);
  // A ledge over the shop floor and a cornice under the roof.
  d.Box(parent, "Ledge", Vec3(c.x, lo.y + 3.55f, c.z), Vec3(b.size.x + 0.5f, 0.3f, b.size.z + 0.5f),
        trim);
  d.Box(parent, "Cornice", Vec3(c.x, hi.y - 0.2f, c.z),
        Vec3(b.size.x + 0.6f, 0.4f, b.size.z + 0.6f), trim);
  // Awnings over the shop fronts on two sides.
  const Vec4 awning = kAwnings[seed % std::size(kAwnings)];
  // Each of the seed's four lowest bits stands for one side, so a building has between none and
  // four awnings. Bits 0101 give sides 0 and 2, those facing -z and -x.
  for (int side = 0; side < 4; ++side) {
    if (((seed >> side) & 1u) == 0u) continue;
    const bool alongX = side < 2;
    const float s = side % 2 == 0 ? -1.0f : 1.0f;
    const float width = (alongX ? b.size.x : b.size.z) * 0.7f;
    // The centre lies 0.65 m out from the wall, and half the 1.4 m depth, tilted by 18 degrees,
    // reaches about 0.67 m back, so no gap shows between them.
    const Vec3 at = alongX ? Vec3(c.x, lo.y + 2.9f, c.z + s * (b.size.z * 0.5f + 0.65f))
                           : Vec3(c.x + s * (b.size.x * 0.5f + 0.65f), lo.y + 2.9f, c.z);
    const float outward = alongX ? (s > 0 ? 0.0f : 180.0f) : (s > 0 ? 90.0f : 270.0f);
    d.Shape(parent, "Awning", engine::ShapeKind::Box, engine::ShapePattern::Plain, at,
            Vec3(width, 0.12f, 1.4f), awning, true, Vec3(18.0f, outward, 0.0f));
  }
  // The roof: a parapet round it and a few props on it.
  const float roof = hi.y + 0.3f;
  const float wall = 0.35f;
  const Vec4 parapet(Vec3(tone) * 0.85f, 1.0f);
  d.Box(parent, "Parapet", Vec3(c.x, roof + 0.35f, lo.z + wall * 0.5f), Vec3(b.size.x, 0.7f, wall),
        parapet);
  d.Box(parent, "Parapet", Vec3(c.x, roof + 0.35f, hi.z - wall * 0.5f), Vec3(b.size.x, 0.7f, wall),
        parapet);
  // Shorter by one wall thickness at each end, so these two fit between the first pair without
  // overlapping at the corners: 19.3 m on a building 20 m deep.
  d.Box(parent, "Parapet", Vec3(lo.x + wall * 0.5f, roof + 0.35f, c.z),
        Vec3(wall, 0.7f, b.size.z - 2 * wall), parapet);
  d.Box(parent, "Parapet", Vec3(hi.x - wall * 0.5f, roof + 0.35f, c.z),
        Vec3(wall, 0.7f, b.size.z - 2 * wall), parapet);
  // A point on the roof at least the margin inside its edges; both sides must be longer than twice
  // the margin.
  auto spot = [&](float margin) {
    return Vec3(random.Range(lo.x + margin, hi.x - margin), roof,
                random.Range(lo.z + margin, hi.z - margin));
  };
  // Sides over 8 m leave more than 2 m to choose from between the tank's 3 m margins.
  if (b.size.x > 8.0f && b.size.z > 8.0f && random.Value() < 0.55f)
    d.Prop(parent, "WaterTank", spot(3.0f), 0.0f);
  const int units = random.Range(1, 4);
  for (int i = 0; i < units; ++i)
    d.Prop(parent, "AirUnit", spot(1.5f), random.Value() < 0.5f ? 0.0f : 90.0f);
  const int vents = random.Range(0, 3);
  for (int i = 0; i < vents; ++i)
    d.Prop(parent, "Vent", spot(1.0f), 0.0f);
}

// The world's edge: the ground runs on, far buildings stand round the city and hills behind them,
// all fading into the haze. Nothing of it can be reached.
void BuildEdge(Dresser& d, const Grid& grid, engine::Object& parent) {
  // The ground beyond the city's own, round it (never under it, where it would be drawn for
  // nothing).
  constexpr float kFar = 700.0f;
  const Vec4 land(0.5f, 0.6f, 0.42f, 1.0f);
  // The north and south strips reach past the ground by kFar at both ends and so fill the corners;
  // the east and west ones are only as long as the ground. A 200 m square gets two strips of 1600
  // by 700 and two of 700 by 200.
  const float w = grid.maxX - grid.minX;
  d.Shape(parent, "FarGround", engine::ShapeKind::Plane, engine::ShapePattern::Plain,
          Vec3((grid.minX + grid.maxX) * 0.5f, -0.02f, grid.maxZ + kFar * 0.5f),
          Vec3(w + 2 * kFar, 1.0f, kFar), land, false);
  d.Shape(parent, "FarGround", engine::ShapeKind::Plane, engine::ShapePattern::Plain,
          Vec3((grid.minX + grid.maxX) * 0.5f, -0.02f, grid.minZ - kFar * 0.5f),
          Vec3(w + 2 * kFar, 1.0f, kFar), land, false);
  d.Shape(parent, "FarGround", engine::ShapeKind::Plane, engine::ShapePattern::Plain,
          Vec3(grid.maxX + kFar * 0.5f, -0.02f, (grid.minZ + grid.maxZ) * 0.5f),
          Vec3(kFar, 1.0f, grid.maxZ - grid.minZ), land, false);
  d.Shape(parent, "FarGround", engine::ShapeKind::Plane, engine::ShapePattern::Plain,
          Vec3(grid.minX - kFar * 0.5f, -0.02f, (grid.minZ + grid.maxZ) * 0.5f),
          Vec3(kFar, 1.0f, grid.maxZ - grid.minZ), land, false);
  // Towers and hills share this generator, so a draw added among the towers changes the hills as
  // well.
  engine::Random random(29);
  // The rings are centred on the origin, so this is the ground edge farthest from it. Ground from
  // -100 to 150 gives 150, and towers then stand 205 to 290 m out.
  const float reach = std::max({-grid.minX, grid.maxX, -grid.minZ, grid.maxZ});
  constexpr int kTowers = 64;
  for (int i = 0; i < kTowers; ++i) {
    // Each tower has a slot of 5.625 degrees and moves by at most 0.6 of it, so neighbours stay at
    // least 2.25 degrees apart.
    const float angle = 6.2831853f * (static_cast<float>(i) + random.Range(0.0f, 0.6f)) / kTowers;
    const float distance = reach + random.Range(55.0f, 140.0f);
    const Vec3 at(std::cos(angle) * distance, 0.0f, std::sin(angle) * distance);
    const Vec3 size(random.Range(14.0f, 30.0f), random.Range(14.0f, 58.0f),
                    random.Range(14.0f, 30.0f));
    const float shade = random.Range(0.78f, 0.95f);
    const Vec4 color(0.72f * shade, 0.78f * shade, 0.9f * shade, 1.0f);
    // Raised by half its height to stand on y = 0; the yaw of minus the angle points the box's x
    // axis along the line from the centre.
    d.Shape(parent, "FarTower", engine::ShapeKind::Box, engine::ShapePattern::Plain,
            at + Vec3(0.0f, size.y * 0.5f, 0.0f), size, color, false,
            Vec3(0.0f, glm::degrees(-angle), 0.0f));
  }
  constexpr int kHills = 14;
  for (int i = 0; i < kHills; ++i) {
    const float angle = 6.2831853f * (static_cast<float>(i) + random.Range(0.0f, 0.5f)) / kHills;
    const float distance = reach + random.Range(170.0f, 200.0f);
    const Vec3 size(random.Range(220.0f, 320.0f), random.Range(40.0f, 75.0f),
                    random.Range(110.0f, 160.0f));
    // The extra 90 degrees, unlike the towers, sets the hill's long x side across the view from
    // the city.
    d.Shape(parent, "Hill", engine::ShapeKind::Dome, engine::ShapePattern::Plain,
            Vec3(std::cos(angle) * distance, size.y * 0.5f - 2.0f, std::sin(angle) * distance),
            size, Vec4(0.45f, 0.62f, 0.52f, 1.0f), false,
            Vec3(0.0f, glm::degrees(-angle) + 90.0f, 0.0f));
  }
}

}  // namespace

// BuildCity paints the walls with this and DressBuilding derives trim and parapet from it, so the
// parts of a building match.
Vec4 BuildingTone(const game::CityBox& building) {
  return kBuildingTones[std::hash<std::string>{}(building.name) % std::size(kBuildingTones)];
}

void DressCity(engine::World& world, const game::CityLayout& city, engine::Object& root) {
  auto* render = world.GetSystem<engine::RenderSystem>();
  // The library must already hold the data's models, as LoadData leaves it. Without a render
  // system the props are left out and the plain shapes still made.
  Dresser d{world, render != nullptr ? &render->Models() : nullptr};
  const Grid grid = ReadGrid(city);
  if (render != nullptr && grid.xs.size() >= 2) {
    // Spacing and first centre line of the north-south roads: lines at -40, 0 and 40 give (40,
    // -40). Only the first gap is measured, so the roads are taken as evenly spaced.
    render->Settings().roadGrid = engine::Vec2(grid.xs[1] - grid.xs[0], grid.xs[0]);
  }
  engine::Object& look = world.CreateObject("CityLook", &root);
  DressStreets(d, grid, look);
  for (const game::CityBox& box : city.boxes) {
    if (box.kind == "Building") DressBuilding(d, box, look);
  }
  BuildEdge(d, grid, look);
}

}  // namespace scenes
