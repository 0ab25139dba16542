// Private to the navigation module: the Detour objects behind a NavMesh. Included only by the
// module's .cpp files, never by a public header.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/math.h"
#include "engine/navigation/nav_mesh_input.h"

namespace engine {

// Every polygon the bake keeps carries this flag and area; the query filter includes it.
inline constexpr unsigned short kWalkablePolyFlag = 0x01;
inline constexpr unsigned char kGroundArea = 0;

// The twelve triangles of a box whose corners come bottom 0-3 then top 4-7, each four in order
// around the footprint (as NavMeshInput::ObstacleCorners gives them). The top two are wound so
// cross(b - a, c - a) points up.
inline constexpr int kBoxFaces[12][3] = {{4, 6, 5}, {4, 7, 6}, {0, 1, 2}, {0, 2, 3},
                                         {0, 4, 5}, {0, 5, 1}, {1, 5, 6}, {1, 6, 2},
                                         {2, 6, 7}, {2, 7, 3}, {3, 7, 4}, {3, 4, 0}};

struct NavMeshImpl {
  NavMeshImpl();
  ~NavMeshImpl();
  NavMeshImpl(const NavMeshImpl&) = delete;
  NavMeshImpl& operator=(const NavMeshImpl&) = delete;

  // The polygon nearest `point` whose nearest point lies within the half extents of it, or 0;
  // `nearest` gets that point.
  dtPolyRef FindNearest(const Vec3& point, const Vec3& halfExtents, Vec3& nearest) const;
  // Sets up the main-thread query once every tile is in. False when it cannot be.
  bool InitQuery();

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;  // main-thread queries; the crowd has its own
  dtQueryFilter filter;
  NavMeshSettings settings;
  Vec3 boundsMin{0.0f};
  Vec3 boundsMax{0.0f};
  int tileCount = 0;
  int polygonCount = 0;
};

inline const float* Ptr(const Vec3& v) {
  return &v.x;
}
inline float* Ptr(Vec3& v) {
  return &v.x;
}
inline Vec3 ToVec3(const float* v) {
  return {v[0], v[1], v[2]};
}

}  // namespace engine
