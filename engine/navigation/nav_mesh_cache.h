// Baked navigation meshes kept for reuse, so a scene loaded again, or a city unchanged since the
// last run, needs no bake.
//
// In memory: the meshes of the last few keys, shared by whoever asks (a mesh does not change once
// baked). On disk, once a directory is set: one file per key, <dir>/navmesh-<key>.bin, in the
// NavMeshFile form. The key (NavMeshFile::Key) covers the geometry, the bake settings and the file
// format, so a changed city or new settings find no file and bake. A file that is damaged, cut
// short or of another format is reported, baked again and replaced; it never stops the game.
// Disk trouble (a read-only folder, a full disk) leaves the cache working in memory.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_input.h"

namespace engine {

class NavMeshCache {
 public:
  // How the cache has answered so far.
  struct Stats {
    int memoryHits = 0;
    int diskHits = 0;
    int misses = 0;  // each one a bake
  };

  // Meshes held in memory; the oldest-used goes first.
  static constexpr std::size_t kMemoryEntries = 4;

  // The cache the game's scenes share in this process. It keeps no files until the application
  // gives it a directory.
  static NavMeshCache& Process();

  // Where files are kept; empty for memory only. Nothing is created until a mesh is stored.
  void SetDirectory(std::filesystem::path dir) { directory_ = std::move(dir); }
  const std::filesystem::path& Directory() const { return directory_; }
  // The file a key's mesh is kept in (empty without a directory).
  std::filesystem::path FileFor(std::uint64_t key) const;

  // The mesh of `key` from memory, else from its file; null when neither has it (bake it then).
  // `settings` are those the key was made with.
  std::shared_ptr<NavMesh> Find(std::uint64_t key, const NavMeshSettings& settings);
  // Keeps a freshly baked mesh in memory and, with a directory, on disk.
  void Store(std::uint64_t key, std::shared_ptr<NavMesh> mesh);

  // Find, else bake at once and Store.
  std::shared_ptr<NavMesh> FindOrBake(const NavMeshInput& input,
                                      const NavMeshSettings& settings = {});

  const Stats& GetStats() const { return stats_; }
  // Forgets the meshes in memory (files stay), as a new process would start.
  void ClearMemory() { entries_.clear(); }

 private:
  struct Entry {
    std::uint64_t key = 0;
    std::shared_ptr<NavMesh> mesh;
  };

  void Remember(std::uint64_t key, std::shared_ptr<NavMesh> mesh);

  std::filesystem::path directory_;
  std::vector<Entry> entries_;  // most recently used last
  Stats stats_;
};

}  // namespace engine
