// A small kit of procedural low-poly meshes for the renderer's shape kinds, built on the CPU (no
// GL): rounded boxes, ellipsoids and capsules, shapes lathed from a profile and prisms extruded
// from an outline, each with smooth normals where the surface is smooth and a per-vertex colour
// into which ambient occlusion is baked. Module-internal; the scene renderer uploads the results
// once.
//
// Every mesh is a unit shape centred on the origin (extents -0.5..0.5 unless a builder says
// otherwise), so an instance's size scales it to metres.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct MeshData {
  // x, y, z, nx, ny, nz, r, g, b per vertex: position, outward normal, vertex colour (white times
  // the baked occlusion unless a builder paints it).
  static constexpr int kFloatsPerVertex = 9;
  std::vector<float> vertices;
  std::vector<uint16_t> indices;  // triangles, counter-clockwise seen from outside

  int VertexCount() const { return static_cast<int>(vertices.size() / kFloatsPerVertex); }
  Vec3 Position(int vertex) const;
  Vec3 Normal(int vertex) const;
  void SetColor(int vertex, const Vec3& color);
  // Appends a vertex and returns its index.
  uint16_t Add(const Vec3& position, const Vec3& normal, const Vec3& color = Vec3(1.0f));
  void Triangle(uint16_t a, uint16_t b, uint16_t c) { indices.insert(indices.end(), {a, b, c}); }
};

namespace mesh_kit {

// A box whose edges and corners are rounded by `radius` (in unit extents, 0..0.5) with `steps`
// rings of faces around each edge.
MeshData RoundedBox(float radius, int steps);
// A sphere of diameter 1; with `stretch` > 0 its halves move apart by that much each way, making a
// capsule 1 + 2 * stretch tall.
MeshData Ellipsoid(int segments, int rings, float stretch = 0.0f);
// A surface of revolution about Y from a profile of (radius, height) points, bottom to top. A
// point given twice in a row makes a crease (a hard edge); a profile ending on the axis is closed
// there.
MeshData Lathe(const std::vector<Vec2>& profile, int segments);
// A prism along X (-0.5..0.5) from a closed outline of (z, y) points, counter-clockwise seen from
// +X, that is star-shaped about its centroid. Flat faces, hard edges.
MeshData Extrude(const std::vector<Vec2>& outline);

// Averages the normals of vertices that share a position (within `tolerance`), so faces meeting
// there shade smoothly.
void SmoothNormals(MeshData& mesh, float tolerance = 1e-4f);
// Bakes ambient occlusion into the vertex colours: each vertex is darkened by how much of its
// hemisphere the mesh itself hides within `reach` (unit lengths), and a little towards the bottom
// of the shape, where it meets the ground or the body it hangs from.
void BakeOcclusion(MeshData& mesh, float reach = 0.6f, float strength = 0.55f);

}  // namespace mesh_kit
}  // namespace engine
