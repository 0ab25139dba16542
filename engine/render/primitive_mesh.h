// The unit meshes of the shape kinds, built on the CPU (no GL) from the mesh kit: positions centred
// on the origin with extents -0.5..0.5 (the capsule is 2 units tall: its instances are scaled by
// half on y), outward normals and baked vertex colours. Module-internal; the scene renderer uploads
// them once.
#pragma once

#include <optional>

#include "engine/render/mesh_kit.h"
#include "engine/render/shape_renderer.h"

namespace engine {

MeshData MakePrimitiveMesh(ShapeKind kind);

// A coarser mesh of the kind for shapes drawn small (a few dozen pixels): a fraction of the
// triangles, which a software rasterizer sets up one by one, with the same outline to within a
// pixel or so at that size. None for kinds that are coarse already.
std::optional<MeshData> MakeFarPrimitiveMesh(ShapeKind kind);

// How much a kind's unit mesh is scaled on y to make a shape of height size.y.
inline float PrimitiveHeightScale(ShapeKind kind) {
  return kind == ShapeKind::Capsule ? 0.5f : 1.0f;
}

}  // namespace engine
