// What a navigation mesh is baked from: walkable ground as triangle soup (boxes are added as their
// twelve triangles), obstacles cut out of it, and the size of the agent the mesh is made for.
//
// Units are metres and degrees; Y is up. The mesh is baked from this geometry alone, never from
// physics colliders, so a scene builder states its ground and buildings once for both.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

// A box cut out of the walkable ground (a building, a static prop). Everything inside its
// footprint and height range stops being walkable, and the mesh keeps agentRadius clear of it.
struct Obstacle {
  Vec3 center{0.0f};
  Vec3 halfExtents{0.5f};
  float yawDegrees = 0.0f;  // rotation about +Y, as FromEuler({0, yaw, 0}) turns it
};

struct NavMeshInput {
  // Triangle soup: `triangles` holds three indices into `vertices` per triangle, wound either way.
  // Only faces no steeper than NavMeshSettings::agentMaxSlope are walkable; the others still
  // block (a wall, a kerb higher than agentMaxClimb).
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  std::vector<Obstacle> obstacles;

  // Appends an axis-aligned box as solid ground; its top face is the walkable part.
  void AddGroundBox(const Vec3& center, const Vec3& halfExtents);
  // Appends one triangle.
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
  void AddObstacle(const Vec3& center, const Vec3& halfExtents, float yawDegrees = 0.0f) {
    obstacles.push_back({center, halfExtents, yawDegrees});
  }

  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
  // World corners of an obstacle: the bottom four in order around the footprint, then the top
  // four in the same order.
  static std::vector<Vec3> ObstacleCorners(const Obstacle& obstacle);
};

// The agent the mesh is made for, and the voxel resolution of the bake. Smaller cells follow
// outlines more closely and cost quadratically more bake time.
struct NavMeshSettings {
  float agentRadius = 0.5f;     // m: the mesh keeps this far from walls and obstacles
  float agentHeight = 2.0f;     // m: clearance needed under overhangs
  float agentMaxClimb = 0.4f;   // m: highest step walked up or down
  float agentMaxSlope = 45.0f;  // degrees: steepest walkable face
  float cellSize = 0.25f;       // m: horizontal voxel size
  float cellHeight = 0.2f;      // m: vertical voxel size
  // Cells per tile side. Each tile is one step of a NavMeshBakeJob; 128 cells of 0.25 m make a
  // 200 x 200 m city 7 x 7 tiles.
  int tileSizeCells = 128;
  // Islands smaller than this (m²) are dropped, so slivers between props vanish.
  float minRegionArea = 4.0f;
  // Longest polygon edge along a wall (m); 0 for no limit.
  float maxEdgeLength = 12.0f;
};

}  // namespace engine
