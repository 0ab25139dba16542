// Reads the triangles of a glTF 2.0 model (a .gltf file with its buffers, or a binary .glb) into
// the mesh kit's form, so a model drawn by an artist can stand where the kit's shapes do. Every
// triangle primitive of the default scene's nodes (of every mesh when the file has no scene) is
// placed by its nodes' transforms, with its normals (or smooth ones worked out when it has none)
// and a vertex colour: COLOR_0 times its material's base colour factor. Textures, skins, morph
// targets and animations are not read; points and lines are left out.
//
// The mesh is returned as a unit shape like the kit's (centred on the origin, extents -0.5..0.5),
// with the size and centre it had in the file's metres, so an instance of `size` stands as the
// artist made it. glTF's axes are the engine's: +Y up, +Z forward, metres. At most 65535 vertices.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/mesh_kit.h"

namespace engine {

struct GltfMesh {
  MeshData mesh;      // the unit shape
  Vec3 size{1.0f};    // its extents in the file, metres (at least 1 mm each way)
  Vec3 center{0.0f};  // the centre of its bounds in the file's frame
};

// Loads `path` (".gltf" or ".glb", by its extension). False with `error` set to what is wrong
// (naming the file) when it cannot be read, is not glTF 2.0, or holds no triangles.
bool LoadGltfMesh(const std::string& path, GltfMesh& out, std::string& error);

}  // namespace engine
