// The file form of a baked navigation mesh, so a bake can be kept on disk and loaded again in
// milliseconds: a small header (format, the key of the bake, sizes, a checksum), then the mesh's
// tiles in the path library's own tile format.
//
// Reading checks everything before the mesh is built from it: the format and its version, the
// key, every size against the bytes present, the checksum, and each tile's own header, sizes and
// indices. Bytes that fail any check give no mesh and say why; they never crash.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_input.h"

namespace engine {

class NavMeshFile {
 public:
  // Raised whenever what is written changes, so older files read as stale and are baked again.
  static constexpr std::uint32_t kVersion = 1;

  // What a bake depends on: the input geometry, the settings, this format and the path library's
  // tile layout. Equal keys mean the same mesh.
  static std::uint64_t Key(const NavMeshInput& input, const NavMeshSettings& settings);

  // The bytes of `mesh`, tagged with `key`.
  static std::string Write(const NavMesh& mesh, std::uint64_t key);

  // The mesh the bytes hold, when they are whole, of this format and tagged with `key`; else null,
  // with `problem` saying what is wrong. `settings` are those the mesh was baked with.
  static std::shared_ptr<NavMesh> Read(std::string_view bytes, std::uint64_t key,
                                       const NavMeshSettings& settings, std::string& problem);
};

// FNV-1a, 64 bits: the file's checksum and the key's hash.
std::uint64_t HashBytes(const void* data, std::size_t size,
                        std::uint64_t seed = 0xcbf29ce484222325ull);

}  // namespace engine
