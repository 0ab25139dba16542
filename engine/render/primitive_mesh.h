// The unit meshes of the shape kinds, built on the CPU (no GL): positions centred on the origin
// with extents -0.5..0.5 (the capsule is 2 units tall: its instances are scaled by half on y), and
// outward normals. Module-internal; the scene renderer uploads them once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/shape_renderer.h"

namespace engine {

struct MeshData {
  std::vector<float> vertices;    // x, y, z, nx, ny, nz per vertex
  std::vector<uint16_t> indices;  // triangles, counter-clockwise seen from outside

  int VertexCount() const { return static_cast<int>(vertices.size() / 6); }
};

MeshData MakePrimitiveMesh(ShapeKind kind);

// How much a kind's unit mesh is scaled on y to make a shape of height size.y.
inline float PrimitiveHeightScale(ShapeKind kind) {
  return kind == ShapeKind::Capsule ? 0.5f : 1.0f;
}

}  // namespace engine
