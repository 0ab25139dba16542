/*
 * Turns ground triangles and box obstacles into a tiled Detour mesh, one tile per call, so a long
 * bake can be spread over many frames. The constructor checks the input and prepares everything
 * the tiles share: triangle lists with footprints, world bounds, the Recast configuration and an
 * empty mesh. Each Step then voxelizes one tile, clears the obstacles out of it, shrinks the
 * ground by the agent's radius and adds the resulting polygons to that mesh. The last Step also
 * sets up the query and wraps the mesh for TakeResult. A failed check or an unusable mesh ends the
 * job with a null result, while a tile that fails just leaves a gap.
 */
#include "engine/navigation/nav_mesh_builder.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/navigation/nav_mesh_impl.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

// Recast reports through its context; errors and warnings go to our log, progress notes do not.
class BakeContext : public rcContext {
 public:
  // `true` switches logging on in rcContext; without it Recast would not call doLog.
  BakeContext() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* message, const int /*length*/) override {
    if (category != RC_LOG_PROGRESS) Log::Warning("Navigation bake: ", message);
  }
};

// Recast objects must go back through their own rcFree function. With that function as a template
// argument the deleter holds no state, and BuildTile can return at any stage without leaking the
// earlier ones.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr =
    std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield,
                                   RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Triangles ready for Recast: flat coordinates, an area per triangle and each triangle's
// footprint, so a tile rasterizes only what overlaps it.
struct Soup {
  std::vector<float> vertices;
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
  std::vector<Vec4> footprints;  // min x, min z, max x, max z

  int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
  void Add(const Vec3& v) { vertices.insert(vertices.end(), {v.x, v.y, v.z}); }
  // Must run after the last triangle is added: Select walks the footprints, so a triangle without
  // one would not be rasterized.
  void Index() {
    footprints.clear();
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
      // Starts inside out so that the first vertex sets all four sides. Beware the packing: box.y
      // and box.w hold z coordinates.
      Vec4 box{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
      for (std::size_t k = 0; k < 3; ++k) {
        const float* v = &vertices[static_cast<std::size_t>(triangles[t + k]) * 3];
        box = {std::min(box.x, v[0]), std::min(box.y, v[2]), std::max(box.z, v[0]),
               std::max(box.w, v[2])};
      }
      footprints.push_back(box);
    }
  }
  // Indices of the triangles whose footprint overlaps [lo, hi] in x and z.
  void Select(const float* lo, const float* hi, std::vector<int>& tris,
              std::vector<unsigned char>& triAreas) const {
    tris.clear();
    triAreas.clear();
    for (std::size_t i = 0; i < footprints.size(); ++i) {
      const Vec4& f = footprints[i];
      // Touching counts as overlap: a footprint ending at x = 5 is kept for a tile starting at x =
      // 5. `lo` and `hi` are x y z triples, hence index 2 for z.
      if (f.z < lo[0] || f.x > hi[0] || f.w < lo[2] || f.y > hi[2]) continue;
      // The copied indices still refer to the whole vertex array, so the rasterizer must be given
      // all vertices, not a selection.
      tris.insert(tris.end(), triangles.begin() + static_cast<std::ptrdiff_t>(i * 3),
                  triangles.begin() + static_cast<std::ptrdiff_t>(i * 3 + 3));
      triAreas.push_back(areas[i]);
    }
  }
};

// Prepare indexes the vertices three at a time without checks of its own, so this has to pass
// first. It stops at the first fault found, so the log gets one warning, not one per bad index.
bool CheckInput(const NavMeshInput& input) {
  if (input.triangles.empty()) {
    Log::Warning("Navigation bake: the input has no ground triangles; no mesh is baked");
    return false;
  }
  if (input.triangles.size() % 3 != 0) {
    Log::Warning("Navigation bake: ", input.triangles.size(),
                 " triangle indices is not a whole number of triangles; no mesh is baked");
    return false;
  }
  for (std::size_t i = 0; i < input.triangles.size(); ++i) {
    const int index = input.triangles[i];
    if (index < 0 || static_cast<std::size_t>(index) >= input.vertices.size()) {
      Log::Warning("Navigation bake: triangle index [", i, "] = ", index, " is outside the ",
                   input.vertices.size(), " vertices; no mesh is baked");
      return false;
    }
  }
  for (std::size_t i = 0; i < input.vertices.size(); ++i) {
    const Vec3& v = input.vertices[i];
    // An infinite coordinate would make the bounds infinite, and the number of tiles is worked out
    // from the bounds.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      Log::Warning("Navigation bake: vertex [", i, "] is not finite; no mesh is baked");
      return false;
    }
  }
  return true;
}

// An obstacle's footprint and height range, for clearing the surfaces inside it.
struct ObstacleArea {
  // Used as a convex outline in x and z; the height range comes from bottom and top instead.
  float footprint[12] = {};  // four corners, x y z each
  float bottom = 0.0f;
  float top = 0.0f;
  float minX = std::numeric_limits<float>::max();
  float maxX = std::numeric_limits<float>::lowest();
  float minZ = std::numeric_limits<float>::max();
  float maxZ = std::numeric_limits<float>::lowest();
};

}  // namespace

struct NavMeshBakeJob::State {
  NavMeshSettings settings;
  Soup ground;
  Soup obstacles;  // their faces: walls and roofs that block and give no ground
  std::vector<ObstacleArea> obstacleAreas;
  // Shared by all tiles; BuildTile works on a copy and fills in that tile's bounds.
  rcConfig config{};
  float boundsMin[3] = {0, 0, 0};
  float boundsMax[3] = {0, 0, 0};
  int tilesX = 0;
  int tilesZ = 0;
  // Counts row by row along x; also the number of tiles already tried.
  int nextTile = 0;
  bool done = false;
  std::unique_ptr<NavMeshImpl> impl;  // null after a failure
  std::shared_ptr<NavMesh> result;
  BakeContext context;
  // Scratch for BuildTile, kept here so its memory is reused from tile to tile. Ground and
  // obstacles take turns in it.
  std::vector<int> selected;
  std::vector<unsigned char> selectedAreas;

  bool Prepare(const NavMeshInput& input);
  void BuildTile(int tx, int tz);
  // Sets up the query; leaves `impl` null when the mesh is unusable.
  void Finish();
};

bool NavMeshBakeJob::State::Prepare(const NavMeshInput& input) {
  const NavMeshSettings& s = settings;
  // Walkable faces, either winding: a face is ground if its normal is within the slope of +Y or -Y.
  const float minNormalY = std::cos(glm::radians(std::clamp(s.agentMaxSlope, 0.0f, 89.9f)));
  for (const Vec3& v : input.vertices)
    ground.Add(v);
  ground.triangles = input.triangles;
  for (std::size_t t = 0; t < input.triangles.size(); t += 3) {
    const Vec3& a = input.vertices[static_cast<std::size_t>(input.triangles[t])];
    const Vec3& b = input.vertices[static_cast<std::size_t>(input.triangles[t + 1])];
    const Vec3& c = input.vertices[static_cast<std::size_t>(input.triangles[t + 2])];
    const Vec3 normal = Normalized(glm::cross(b - a, c - a));
    // With a slope limit of 45 degrees minNormalY is about 0.707: a face with normal.y of 0.8 or
    // -0.8 is ground, one with 0.6 is not. The length test passes only a proper unit normal, since
    // a triangle without area has no direction to judge. Steep faces are kept as null area because
    // they still block.
    ground.areas.push_back(std::abs(normal.y) >= minNormalY && SqrLength(normal) > 0.5f
                               ? RC_WALKABLE_AREA
                               : RC_NULL_AREA);
  }
  ground.Index();

  // Obstacles become boxes of non-walkable faces, rasterized after the ground: where a face's
  // voxels merge with the ground's, the higher top (the roof) decides the area.
  for (const Obstacle& obstacle : input.obstacles) {
    // Face indices count from the obstacle's own first corner. With 16 vertices already stored,
    // corner 3 becomes vertex 19.
    const int first = obstacles.VertexCount();
    for (const Vec3& corner : NavMeshInput::ObstacleCorners(obstacle))
      obstacles.Add(corner);
    for (const auto& face : kBoxFaces) {
      obstacles.triangles.insert(obstacles.triangles.end(),
                                 {first + face[0], first + face[1], first + face[2]});
      obstacles.areas.push_back(RC_NULL_AREA);
    }
  }
  obstacles.Index();
  for (const Obstacle& obstacle : input.obstacles) {
    const std::vector<Vec3> corners = NavMeshInput::ObstacleCorners(obstacle);
    ObstacleArea area;
    // The absolute value keeps bottom below top even for a negative half extent: centre 2 with
    // half height -1 still spans 1 to 3.
    area.bottom = obstacle.center.y - std::abs(obstacle.halfExtents.y);
    area.top = obstacle.center.y + std::abs(obstacle.halfExtents.y);
    // The first four corners have to run around the box's outline in order, because BuildTile
    // passes them to Recast as one convex polygon.
    for (int i = 0; i < 4; ++i) {
      const Vec3& corner = corners[static_cast<std::size_t>(i)];
      area.footprint[i * 3] = corner.x;
      area.footprint[i * 3 + 1] = corner.y;
      area.footprint[i * 3 + 2] = corner.z;
      area.minX = std::min(area.minX, corner.x);
      area.maxX = std::max(area.maxX, corner.x);
      area.minZ = std::min(area.minZ, corner.z);
      area.maxZ = std::max(area.maxZ, corner.z);
    }
    obstacleAreas.push_back(area);
  }

  // Obstacles count towards the bounds too, since Recast clips away whatever lies outside the
  // voxel grid, walls and roofs included.
  rcCalcBounds(ground.vertices.data(), ground.VertexCount(), boundsMin, boundsMax);
  if (obstacles.VertexCount() > 0) {
    float lo[3];
    float hi[3];
    rcCalcBounds(obstacles.vertices.data(), obstacles.VertexCount(), lo, hi);
    rcVmin(boundsMin, lo);
    rcVmax(boundsMax, hi);
  }
  boundsMax[1] += s.agentHeight;  // room to stand on the highest surface
  // Recast puts a surface at the top of its highest voxel, which rounds heights up by up to a
  // cell. Starting the voxels just under a cell below the lowest vertex puts surfaces at a whole
  // number of cells above it (flat ground, box tops of whole-cell heights) 1 % of a cell high
  // instead of a full cell.
  boundsMin[1] -= 0.99f * s.cellHeight;

  rcConfig& c = config;
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.agentMaxSlope;
  // Rounding favours clearance: height and radius go up, climb goes down. With 0.3 cells a height
  // of 2.0 becomes 7 cells, a climb of 0.4 becomes 1 and a radius of 0.5 becomes 2, so the mesh
  // does not promise a passage the agent cannot use.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(s.maxEdgeLength / c.cs);
  c.maxSimplificationError = 1.3f;
  // From square metres to cells: 2 m² at a cell size of 0.25 is 32 cells.
  c.minRegionArea = static_cast<int>(s.minRegionArea / (c.cs * c.cs));
  c.mergeRegionArea = 400;  // cells: regions below this merge into a neighbour
  // Detour's polygons have room for no more vertices than this.
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.tileSize = s.tileSizeCells;
  c.borderSize = c.walkableRadius + 3;  // tiles see past their edge so outlines meet
  // A radius of 2 cells gives a border of 5, so a 64-cell tile is voxelized as 74 x 74. Erosion
  // eats inwards from the grid's rim; the border takes that loss and the tile proper keeps its
  // full ground.
  c.width = c.tileSize + c.borderSize * 2;
  c.height = c.tileSize + c.borderSize * 2;
  c.detailSampleDist = c.cs * 6.0f;
  c.detailSampleMaxError = c.ch;

  int gridW = 0;
  int gridH = 0;
  rcCalcGridSize(boundsMin, boundsMax, c.cs, &gridW, &gridH);
  // Rounds up so a part tile at the far edge is still baked: 130 cells in tiles of 64 make 3.
  tilesX = std::max(1, (gridW + c.tileSize - 1) / c.tileSize);
  tilesZ = std::max(1, (gridH + c.tileSize - 1) / c.tileSize);

  // A 32-bit polygon reference has 22 bits to share between tile and polygon numbers, the rest
  // being Detour's salt. 30 tiles round up to 32 and take 5 bits, leaving 17 for 131072 polygons
  // per tile. The cap of 14 keeps at least 8 bits, or 256 polygons per tile; tiles beyond 16384
  // are then refused by addTile.
  const int tileBits =
      std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tilesX * tilesZ)))), 14);
  dtNavMeshParams params{};
  // BuildTile measures tile positions from this same corner, so it must be the final, lowered
  // boundsMin.
  rcVcopy(params.orig, boundsMin);
  params.tileWidth = static_cast<float>(c.tileSize) * c.cs;
  params.tileHeight = static_cast<float>(c.tileSize) * c.cs;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);

  impl = std::make_unique<NavMeshImpl>();
  impl->settings = s;
  impl->boundsMin = ToVec3(boundsMin);
  impl->boundsMax = ToVec3(boundsMax);
  impl->mesh = dtAllocNavMesh();
  if (impl->mesh == nullptr || dtStatusFailed(impl->mesh->init(&params))) {
    Log::Warning("Navigation bake: could not set up a mesh of ", tilesX, " x ", tilesZ, " tiles");
    return false;
  }
  return true;
}

// Each early return leaves this tile empty and lets the bake go on. The counters rise only once a
// tile is in the mesh, which is what Finish judges by.
void NavMeshBakeJob::State::BuildTile(int tx, int tz) {
  rcConfig c = config;
  const float tileWorld = static_cast<float>(c.tileSize) * c.cs;
  const float border = static_cast<float>(c.borderSize) * c.cs;
  // With 64 cells of 0.25 a tile is 16 m wide, so tx = 2 starts 32 m from boundsMin. A border of 5
  // cells widens that to 30.75 to 49.25 m, which is exactly the 74 cells of c.width. In y every
  // tile spans the full height.
  const float tileMin[3] = {boundsMin[0] + static_cast<float>(tx) * tileWorld, boundsMin[1],
                            boundsMin[2] + static_cast<float>(tz) * tileWorld};
  const float tileMax[3] = {tileMin[0] + tileWorld, boundsMax[1], tileMin[2] + tileWorld};
  rcVcopy(c.bmin, tileMin);
  rcVcopy(c.bmax, tileMax);
  c.bmin[0] -= border;
  c.bmin[2] -= border;
  c.bmax[0] += border;
  c.bmax[2] += border;

  HeightfieldPtr solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&context, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) {
    return;
  }
  ground.Select(c.bmin, c.bmax, selected, selectedAreas);
  // Obstacles give no ground, so without ground triangles there is nothing to build.
  if (selected.empty()) return;
  rcRasterizeTriangles(&context, ground.vertices.data(), ground.VertexCount(), selected.data(),
                       selectedAreas.data(), static_cast<int>(selectedAreas.size()), *solid,
                       c.walkableClimb);
  // Overwrites the ground selection, which has been rasterized by now.
  obstacles.Select(c.bmin, c.bmax, selected, selectedAreas);
  if (!selected.empty()) {
    rcRasterizeTriangles(&context, obstacles.vertices.data(), obstacles.VertexCount(),
                         selected.data(), selectedAreas.data(),
                         static_cast<int>(selectedAreas.size()), *solid, c.walkableClimb);
  }

  // Has to come first: it makes a blocked span walkable again when it is within a climb of
  // walkable ground, and run later it could undo the other two filters. It may do so to the roof
  // of a low obstacle as well, which the clearing by footprint below takes back.
  rcFilterLowHangingWalkableObstacles(&context, c.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, c.walkableHeight, c.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, c.walkableHeight, *solid);

  CompactPtr compact(rcAllocCompactHeightfield());
  if (!compact ||
      !rcBuildCompactHeightfield(&context, c.walkableHeight, c.walkableClimb, *solid, *compact)) {
    return;
  }
  // The compact field has its own copy of the open space, so the voxels can go before the
  // memory-hungry stages that follow.
  solid.reset();
  // Rasterized, a box is only its faces: the ground inside its walls would stay walkable as an
  // unreachable island. Clear every surface inside each footprint and height range (the
  // erosion below then keeps the agent's radius clear of it).
  for (const ObstacleArea& area : obstacleAreas) {
    if (area.maxX < c.bmin[0] || area.minX > c.bmax[0] || area.maxZ < c.bmin[2] ||
        area.minZ > c.bmax[2]) {
      continue;
    }
    // Widened by a cell each way because voxel rounding can shift a surface by that much. An
    // obstacle from 0 to 2 with 0.2 cells clears -0.2 to 2.2, while a bridge higher up stays
    // walkable.
    rcMarkConvexPolyArea(&context, area.footprint, 4, area.bottom - c.ch, area.top + c.ch,
                         RC_NULL_AREA, *compact);
  }
  // The order is fixed: regions grow from the distance field, which must measure the ground
  // already eroded. After erosion the mesh edge is where the agent's centre may go, not its side.
  if (!rcErodeWalkableArea(&context, c.walkableRadius, *compact) ||
      !rcBuildDistanceField(&context, *compact) ||
      !rcBuildRegions(&context, *compact, c.borderSize, c.minRegionArea, c.mergeRegionArea)) {
    return;
  }

  ContoursPtr contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&context, *compact, c.maxSimplificationError, c.maxEdgeLen, *contours)) {
    return;
  }
  if (contours->nconts == 0) return;  // nothing walkable here
  PolyMeshPtr polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&context, *contours, c.maxVertsPerPoly, *polys)) return;
  DetailPtr detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *compact, c.detailSampleDist,
                                        c.detailSampleMaxError, *detail)) {
    return;
  }
  if (polys->npolys == 0) return;

  for (int i = 0; i < polys->npolys; ++i) {
    // The query filter passes only flagged polygons: a polygon without the flag is invisible.
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkablePolyFlag : 0;
    // Replaced only now, because the flag above is derived from Recast's area value.
    polys->areas[i] = kGroundArea;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in metres, unlike their namesakes in `c`, which are in cells.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  params.tileX = tx;
  // Detour calls its second grid axis y; here it is world z.
  params.tileY = tz;
  params.tileLayer = 0;
  // The polygon mesh's bounds no longer include the border, so they match the tile's place in the
  // grid. c.bmin and c.bmax would not.
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = c.cs;
  params.ch = c.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    Log::Warning("Navigation bake: tile (", tx, ", ", tz, ") has too many vertices (",
                 polys->nverts, "); lower tileSizeCells");
    return;
  }
  // With DT_TILE_FREE_DATA the mesh owns the data, but only once addTile succeeds; after a failure
  // it is still ours to free.
  if (dtStatusFailed(impl->mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(data);
    Log::Warning("Navigation bake: could not add tile (", tx, ", ", tz, ")");
    return;
  }
  ++impl->tileCount;
  impl->polygonCount += polys->npolys;
}

// Marks the job done before the checks, so a failure ends it as well. Resetting `impl` is how Step
// learns that there is no mesh to hand out.
void NavMeshBakeJob::State::Finish() {
  done = true;
  if (impl->polygonCount == 0) {
    Log::Warning("Navigation bake: no walkable polygon in ", tilesX * tilesZ,
                 " tiles (is the ground flatter than agentMaxSlope and wider than 2 x "
                 "agentRadius?)");
    impl.reset();
    return;
  }
  if (!impl->InitQuery()) {
    Log::Warning("Navigation bake: could not set up the mesh query");
    impl.reset();
    return;
  }
}

NavMeshBakeJob::NavMeshBakeJob(NavMeshInput input, NavMeshSettings settings)
    : state_(std::make_unique<State>()) {
  state_->settings = settings;
  // Prepare divides by all three, so they are checked before it runs.
  assert(settings.cellSize > 0.0f && settings.cellHeight > 0.0f && settings.tileSizeCells >= 16 &&
         "navigation bake: cell sizes must be positive and tiles at least 16 cells wide");
  // Bad input skips Prepare altogether. The job is then done from the start: the first Step
  // returns true and TakeResult gives null.
  if (!CheckInput(input) || !state_->Prepare(input)) state_->done = true;
}

// Defined here, where State is complete, as its unique_ptr needs. A job that was moved from has no
// state left and may only be destroyed or assigned to.
NavMeshBakeJob::~NavMeshBakeJob() = default;
NavMeshBakeJob::NavMeshBakeJob(NavMeshBakeJob&&) noexcept = default;
NavMeshBakeJob& NavMeshBakeJob::operator=(NavMeshBakeJob&&) noexcept = default;

bool NavMeshBakeJob::Step() {
  State& s = *state_;
  if (s.done) return true;
  const int total = s.tilesX * s.tilesZ;
  if (s.nextTile < total) {
    // Tiles go row by row: in a grid 3 wide, nextTile 4 is tx 1, tz 1.
    s.BuildTile(s.nextTile % s.tilesX, s.nextTile / s.tilesX);
    ++s.nextTile;
  }
  // Not an else: the call that builds the last tile also finishes, so 6 tiles take 6 calls and the
  // sixth returns true.
  if (s.nextTile >= total) {
    s.Finish();
    // NavMesh's constructor is private and open to this class as a friend; std::make_shared could
    // not reach it.
    if (s.impl) s.result.reset(new NavMesh(std::move(s.impl)));
  }
  return s.done;
}

bool NavMeshBakeJob::Done() const {
  return state_->done;
}

// Measured in tiles, not time: 5 of 20 gives 0.25, though an empty tile takes far less work than a
// crowded one. A failed job also reads as 1.
float NavMeshBakeJob::Progress() const {
  if (state_->done) return 1.0f;
  const int total = state_->tilesX * state_->tilesZ;
  return total == 0 ? 0.0f : static_cast<float>(state_->nextTile) / static_cast<float>(total);
}

int NavMeshBakeJob::StepCount() const {
  return state_->done ? 0 : state_->tilesX * state_->tilesZ - state_->nextTile;
}

// Gives the mesh away: a second call returns null, as does a call before the job is done or after
// it failed.
std::shared_ptr<NavMesh> NavMeshBakeJob::TakeResult() {
  return std::move(state_->result);
}

// Blocks until the whole mesh is baked; returns null on failure, with the reason in the log.
std::shared_ptr<NavMesh> NavMeshBuilder::Bake(NavMeshInput input, NavMeshSettings settings) {
  NavMeshBakeJob job(std::move(input), settings);
  while (!job.Step()) {
  }
  return job.TakeResult();
}

}  // namespace engine
