/*
 * Lays out a square grid of city blocks from the world origin towards positive x and z, then puts
 * cars, a camera, figures and effects into it. Boxes and planes go through one small builder that
 * parents them to the city root and counts them; the camera, figures and effects are created
 * directly and are not in that count. A single seeded random generator supplies building heights,
 * tints and car placement in loop order, so an extra draw changes everything generated after it.
 * Figures are placed relative to the camera, and the rope and effects relative to the first
 * figure.
 */
#include "support/demo_city.h"

#include <string>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/burst_effect.h"
#include "engine/render/camera.h"
#include "engine/render/figure_renderer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/shape_renderer.h"

namespace engine {

namespace {

// Holds references only, so the world and the root must outlive it. The running count is copied
// into the result at the end of the build.
struct Builder {
  World& world;
  Object& root;
  int shapes = 0;

  // The size is the full extent and the position is the centre of a box, which is why callers add
  // half the height to stand something on a surface.
  Object& Shape(const std::string& name, ShapeKind kind, ShapePattern pattern, Vec3 position,
                Vec3 size, Vec3 color, bool castShadows = true) {
    Object& object = world.CreateObject(name, &root);
    object.GetTransform().SetPosition(position);
    auto& shape = object.AddComponent<ShapeRenderer>();
    shape.kind = kind;
    shape.pattern = pattern;
    shape.size = size;
    shape.color = Vec4(color, 1.0f);
    shape.castShadows = castShadows;
    ++shapes;
    return object;
  }
};

}  // namespace

DemoCity BuildDemoCity(World& world, const DemoCityOptions& options) {
  Random random(options.seed);
  DemoCity city;
  city.root = &world.CreateObject("DemoCity");
  Builder build{world, *city.root};
  // Zero or negative block counts still give one block.
  const int n = std::max(1, options.blocks);
  const float pitch = options.blockSize + options.roadWidth;
  // One more road than blocks, so that the grid is closed by a road on both sides. With the
  // defaults the pitch is 52 and the span is 52 * 8 + 12 = 428.
  const float span = pitch * static_cast<float>(n) + options.roadWidth;
  const Vec3 asphalt(0.22f, 0.22f, 0.24f);

  // Three spans wide around the city's centre, so the ground reaches one full span past each edge.
  // It lies below the road tops at 0.05.
  build.Shape("Ground", ShapeKind::Plane, ShapePattern::Plain,
              Vec3(span * 0.5f, -0.02f, span * 0.5f), Vec3(span * 3.0f, 1.0f, span * 3.0f),
              Vec3(0.32f, 0.42f, 0.28f), false);

  // Road segments between crossings, along x and along z, and the crossings themselves.
  for (int i = 0; i <= n; ++i) {
    // Centre line of road i: 6, 58, 110 and so on with the defaults.
    const float line = options.roadWidth * 0.5f + pitch * static_cast<float>(i);
    for (int j = 0; j < n; ++j) {
      const float mid =
          options.roadWidth + options.blockSize * 0.5f + pitch * static_cast<float>(j);
      // A segment is only as long as a block, 12 to 52 for the first one, and the crossings fill 0
      // to 12 and 52 to 64. Longer segments would overlap the crossings at the same height and
      // flicker.
      build.Shape("RoadX", ShapeKind::Box, ShapePattern::Road, Vec3(mid, 0.0f, line),
                  Vec3(options.blockSize, 0.1f, options.roadWidth), asphalt, false);
      build.Shape("RoadZ", ShapeKind::Box, ShapePattern::Road, Vec3(line, 0.0f, mid),
                  Vec3(options.roadWidth, 0.1f, options.blockSize), asphalt, false);
    }
    for (int j = 0; j <= n; ++j) {
      build.Shape("Crossing", ShapeKind::Box, ShapePattern::Plain,
                  Vec3(line, 0.0f, options.roadWidth * 0.5f + pitch * static_cast<float>(j)),
                  Vec3(options.roadWidth, 0.1f, options.roadWidth), asphalt, false);
    }
  }

  // At least one building a side, which also keeps the lot division below from dividing by zero.
  const int per = std::max(1, options.buildingsPerSide);
  for (int bx = 0; bx < n; ++bx) {
    for (int bz = 0; bz < n; ++bz) {
      const Vec3 corner(options.roadWidth + pitch * static_cast<float>(bx), 0.0f,
                        options.roadWidth + pitch * static_cast<float>(bz));
      const Vec3 centre = corner + Vec3(options.blockSize * 0.5f, 0.0f, options.blockSize * 0.5f);
      build.Shape("Sidewalk", ShapeKind::Box, ShapePattern::Sidewalk, centre + Vec3(0, 0.1f, 0),
                  Vec3(options.blockSize, 0.3f, options.blockSize), Vec3(0.62f, 0.6f, 0.57f),
                  false);
      // A 3 m margin is kept on both sides of the block. By default a lot is (40 - 6) / 2 = 17 m,
      // and the building is 2 m narrower, leaving 2 m between neighbours.
      const float lot = (options.blockSize - 6.0f) / static_cast<float>(per);
      for (int lx = 0; lx < per; ++lx) {
        for (int lz = 0; lz < per; ++lz) {
          const float height = random.Range(10.0f, 60.0f);
          const Vec3 tint(random.Range(0.55f, 0.85f), random.Range(0.5f, 0.75f),
                          random.Range(0.45f, 0.7f));
          // The 0.25 is the top of the sidewalk (0.1 + 0.3 / 2), so the building's base rests on
          // it whatever its height.
          const Vec3 at =
              corner + Vec3(3.0f + lot * (static_cast<float>(lx) + 0.5f), height * 0.5f + 0.25f,
                            3.0f + lot * (static_cast<float>(lz) + 0.5f));
          build.Shape("Building", ShapeKind::Box, ShapePattern::Windows, at,
                      Vec3(lot - 2.0f, height, lot - 2.0f), tint);
        }
      }
    }
  }

  for (int c = 0; c < options.cars; ++c) {
    const bool alongX = random.Chance(0.5f);
    // Picks a road, then a side of its centre line. The 3 m offset is fixed: it is the middle of
    // each half of a 12 m road and does not follow roadWidth.
    const float line = options.roadWidth * 0.5f +
                       pitch * static_cast<float>(random.Range(0, n + 1)) +
                       (random.Chance(0.5f) ? 3.0f : -3.0f);
    const float along = random.Range(options.roadWidth, span - options.roadWidth);
    const Vec3 at = alongX ? Vec3(along, 0.75f, line) : Vec3(line, 0.75f, along);
    const Vec3 body = alongX ? Vec3(4.2f, 1.0f, 1.9f) : Vec3(1.9f, 1.0f, 4.2f);
    const Vec3 paint(random.Range(0.1f, 0.9f), random.Range(0.1f, 0.6f), random.Range(0.1f, 0.9f));
    build.Shape("Car", ShapeKind::Box, ShapePattern::Plain, at, body, paint);
    // The cabin spans heights 1.2 to 1.9 and the body ends at 1.25, so they overlap slightly and
    // show no gap. The longer shrink factor follows the car's direction.
    build.Shape("CarCabin", ShapeKind::Box, ShapePattern::Plain, at + Vec3(0, 0.8f, 0),
                body * Vec3(alongX ? 0.55f : 0.9f, 0.7f, alongX ? 0.9f : 0.55f), paint * 0.8f);
  }

  // The camera stands over the first street, looking along it into the city.
  const Vec3 eye(options.roadWidth * 0.5f + pitch, 9.0f, -6.0f);
  city.camera = &world.CreateObject("Main Camera", city.root);
  city.camera->SetTag("MainCamera");
  city.camera->GetTransform().SetPosition(eye);
  city.camera->GetTransform().LookAt(eye + Vec3(0.15f, -0.22f, 1.0f));
  city.camera->AddComponent<Camera>();

  const Vec3 colors[] = {{0.8f, 0.15f, 0.15f}, {0.15f, 0.5f, 0.85f}, {0.3f, 0.3f, 0.3f},
                         {0.45f, 0.3f, 0.2f},  {0.2f, 0.65f, 0.3f},  {0.85f, 0.7f, 0.15f}};
  for (int f = 0; f < options.figures; ++f) {
    Object& figure = world.CreateObject("Figure" + std::to_string(f), city.root);
    // Rows of five, 3 m apart, starting 14 m ahead of the camera. The drop of 8.9 from the eye
    // height of 9 puts the feet at 0.1, just over the road.
    figure.GetTransform().SetPosition(eye + Vec3(-3.0f + 1.6f * static_cast<float>(f % 5), -8.9f,
                                                 14.0f + 3.0f * static_cast<float>(f / 5)));
    figure.GetTransform().SetEulerAngles(Vec3(0.0f, 180.0f + 25.0f * static_cast<float>(f), 0.0f));
    auto& renderer = figure.AddComponent<FigureRenderer>();
    renderer.style.bodyColor = colors[f % 6];
    renderer.style.armColor = colors[f % 6];
    if (f % 3 == 2) {
      renderer.style.bulk = 1.5f;  // an ape-like brute
      renderer.style.armScale = 1.3f;
      renderer.style.headColor = Vec3(0.35f, 0.25f, 0.2f);
    }
    city.figures.push_back(&figure);
  }
  // A rope from the first figure up to a building's edge, and effects that keep replaying.
  if (!city.figures.empty()) {
    const Vec3 hand = city.figures.front()->GetTransform().Position() + Vec3(0.0f, 1.6f, 0.0f);
    auto& rope = city.figures.front()->AddComponent<LineRenderer>();
    rope.width = 0.06f;
    rope.color = Vec4(0.95f, 0.95f, 0.9f, 1.0f);
    rope.points = {hand, hand + Vec3(-6.0f, 14.0f, 12.0f)};
    const BurstStyle styles[] = {BurstStyle::Sparks, BurstStyle::ShockWave, BurstStyle::Dust};
    const Vec4 tints[] = {
        {1.0f, 0.8f, 0.3f, 1.0f}, {0.9f, 0.95f, 1.0f, 0.8f}, {0.6f, 0.55f, 0.5f, 0.7f}};
    // The count must match the styles and tints arrays, which are indexed together.
    for (int i = 0; i < 3; ++i) {
      Object& effect = world.CreateObject("Effect" + std::to_string(i), city.root);
      effect.GetTransform().SetPosition(hand +
                                        Vec3(2.5f * static_cast<float>(i) - 1.0f, -1.5f, 4.0f));
      auto& burst = effect.AddComponent<BurstEffect>();
      burst.style = styles[i];
      burst.color = tints[i];
      burst.loop = true;
      burst.lifetime = 1.2f;
      burst.speed = i == 1 ? 2.0f : 3.0f;
      burst.size = i == 2 ? 0.5f : 0.15f;
      burst.count = 24;
    }
  }
  // The defaults give 1 ground, 144 road segments, 81 crossings, 64 sidewalks, 256 buildings and
  // 60 car parts: 606.
  city.shapes = build.shapes;
  return city;
}

}  // namespace engine
