// A generated city of boxes for benchmarks, screenshots and manual checks of the renderer: a grid
// of blocks with sidewalks and buildings, roads with markings between them, parked cars, a few
// figures, and a main camera looking down a street. The same options give the same city.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;
class World;

struct DemoCityOptions {
  int blocks = 8;            // blocks a side
  float blockSize = 40.0f;   // metres, sidewalk included
  float roadWidth = 12.0f;   // metres
  int buildingsPerSide = 2;  // buildings along each side of a block
  int cars = 30;
  int figures = 6;
  uint64_t seed = 7;
};

struct DemoCity {
  Object* root = nullptr;    // every object of the city is below it, the camera included
  Object* camera = nullptr;  // tagged "MainCamera"
  std::vector<Object*> figures;
  int shapes = 0;  // ShapeRenderers made
};

// Builds the city into `world` (which should have a RenderSystem for it to be drawn).
DemoCity BuildDemoCity(World& world, const DemoCityOptions& options = {});

}  // namespace engine
