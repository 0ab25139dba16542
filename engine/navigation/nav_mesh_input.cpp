/*
 * Turns single triangles and ground boxes into the indexed triangle soup a bake reads, and gives
 * an obstacle's world corners in the same bottom-then-top order as a ground box, so kBoxFaces fits
 * either set.
 */
#include "engine/navigation/nav_mesh_input.h"

#include "engine/navigation/nav_mesh_impl.h"

namespace engine {

void NavMeshInput::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  // Taken before the corners go in: with 6 vertices stored, the new triangle is 6, 7, 8.
  const int first = static_cast<int>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  triangles.insert(triangles.end(), {first, first + 1, first + 2});
}

void NavMeshInput::AddGroundBox(const Vec3& center, const Vec3& halfExtents) {
  const int first = static_cast<int>(vertices.size());
  const Vec3 lo = center - halfExtents;
  const Vec3 hi = center + halfExtents;
  // Bottom 0-3, top 4-7, each in order around the footprint.
  vertices.insert(vertices.end(), {{lo.x, lo.y, lo.z},
                                   {hi.x, lo.y, lo.z},
                                   {hi.x, lo.y, hi.z},
                                   {lo.x, lo.y, hi.z},
                                   {lo.x, hi.y, lo.z},
                                   {hi.x, hi.y, lo.z},
                                   {hi.x, hi.y, hi.z},
                                   {lo.x, hi.y, hi.z}});
  // Side faces are too steep to walk; the bottom face lies inside the solid the box makes.
  for (const auto& face : kBoxFaces) {
    // Faces number their corners 0 to 7, so first shifts them to this box's vertices: with 8
    // stored before it, {4, 6, 5} becomes 12, 14, 13.
    triangles.insert(triangles.end(), {first + face[0], first + face[1], first + face[2]});
  }
}

std::vector<Vec3> NavMeshInput::ObstacleCorners(const Obstacle& obstacle) {
  const Quat yaw = FromEuler({0.0f, obstacle.yawDegrees, 0.0f});
  const Vec3& h = obstacle.halfExtents;
  std::vector<Vec3> corners;
  corners.reserve(8);
  for (float y : {-h.y, h.y}) {
    for (const Vec2& xz : {Vec2{-h.x, -h.z}, Vec2{h.x, -h.z}, Vec2{h.x, h.z}, Vec2{-h.x, h.z}}) {
      // Turned about the box's own centre before being moved there, so yaw never changes the
      // corner heights.
      corners.push_back(obstacle.center + yaw * Vec3{xz.x, y, xz.y});
    }
  }
  return corners;
}

}  // namespace engine
