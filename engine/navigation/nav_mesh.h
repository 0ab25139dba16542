// A baked navigation mesh and the queries over it. Made by NavMeshBakeJob (or
// NavMeshBuilder::Bake), or read back from a NavMeshFile (see NavMeshCache), and handed to the
// NavigationSystem, which shares it with its crowd of agents.
//
// Queries run on the main thread only (they share one search node pool) and may be called in any
// frame phase. Every "not found" is a returned value: an empty optional or an invalid path.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/navigation/nav_mesh_input.h"

namespace engine {

struct NavMeshImpl;

// A path as corners on the mesh surface, from the start point (first corner) to the end point
// (last corner). A partial path ends at the reachable point nearest the requested target; that is
// a normal outcome (the target lies on an island or behind a closed wall), not an error.
struct NavPath {
  std::vector<Vec3> corners;
  bool partial = false;

  // False when either end was not near the mesh: there is no path at all.
  bool Valid() const { return !corners.empty(); }
  // Length along the corners in metres (0 for an invalid path).
  float Length() const;
};

// Where a straight walk along the mesh surface is blocked by the mesh's edge.
struct NavRaycastHit {
  Vec3 point{0.0f};   // on the surface, where the walk stops
  Vec3 normal{0.0f};  // horizontal normal of the blocking edge
  float distance = 0.0f;
};

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The point on the mesh nearest `point`, if one lies within `maxDistance` metres of it.
  std::optional<Vec3> SamplePosition(const Vec3& point, float maxDistance) const;

  // The shortest path between the mesh points nearest `from` and `to`. Both must lie within
  // kQueryHorizontal / kQueryVertical of the mesh or the path is invalid. A long path may be cut at
  // kMaxPathPolygons polygons; it then reads as partial.
  NavPath FindPath(const Vec3& from, const Vec3& to) const;

  // Walks straight from the mesh point nearest `from` towards `to` (projected on the surface).
  // Returns the hit when the mesh's edge blocks the walk, nothing when `to` is reached (or when
  // `from` is off the mesh).
  std::optional<NavRaycastHit> Raycast(const Vec3& from, const Vec3& to) const;

  // World bounds of the baked geometry.
  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;
  int TileCount() const;
  int PolygonCount() const;
  const NavMeshSettings& Settings() const;

  // Half extents (m) of the box searched around a query point for the nearest polygon.
  static constexpr float kQueryHorizontal = 2.0f;
  static constexpr float kQueryVertical = 4.0f;
  static constexpr int kMaxPathPolygons = 2048;

  // For the navigation module's own code (the crowd); the type is private to the module.
  NavMeshImpl& Internal() const { return *impl_; }

 private:
  friend class NavMeshBakeJob;
  friend class NavMeshFile;
  explicit NavMesh(std::unique_ptr<NavMeshImpl> impl);

  std::unique_ptr<NavMeshImpl> impl_;
};

}  // namespace engine
