/*
 * Answers requests for a navigation mesh by key: first from a short list in memory, then from a
 * file, and by baking when neither has it. FindOrBake makes the key, asks Find, and on a miss
 * passes the baked mesh to Store. Find and Store both finish through Remember, which keeps
 * entries_ in order of use. Trouble with a file is logged and the work goes on without it.
 */
#include "engine/navigation/nav_mesh_cache.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <system_error>

#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_file.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

NavMeshCache& NavMeshCache::Process() {
  static NavMeshCache cache;
  return cache;
}

std::filesystem::path NavMeshCache::FileFor(std::uint64_t key) const {
  if (directory_.empty()) return {};
  char name[40];
  // The key is padded to 16 hex digits: 0x2a gives navmesh-000000000000002a.bin, 28 characters
  // plus the terminator.
  std::snprintf(name, sizeof name, "navmesh-%016" PRIx64 ".bin", key);
  return directory_ / name;
}

void NavMeshCache::Remember(std::uint64_t key, std::shared_ptr<NavMesh> mesh) {
  // Erasing first lets a known key move to the end without pushing another out: a b c d becomes a
  // c d b when b is used, and a new e then drops a.
  std::erase_if(entries_, [key](const Entry& e) { return e.key == key; });
  if (entries_.size() >= kMemoryEntries) entries_.erase(entries_.begin());
  entries_.push_back({key, std::move(mesh)});
}

std::shared_ptr<NavMesh> NavMeshCache::Find(std::uint64_t key, const NavMeshSettings& settings) {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [key](const Entry& e) { return e.key == key; });
  if (found != entries_.end()) {
    // Copied before Remember, which erases this entry and so invalidates found.
    std::shared_ptr<NavMesh> mesh = found->mesh;
    Remember(key, mesh);
    ++stats_.memoryHits;
    return mesh;
  }
  const std::filesystem::path file = FileFor(key);
  if (!file.empty()) {
    std::string bytes;
    const int error = ReadWholeFile(file, bytes);
    if (error == 0) {
      std::string problem;
      if (std::shared_ptr<NavMesh> mesh = NavMeshFile::Read(bytes, key, settings, problem)) {
        Remember(key, mesh);
        ++stats_.diskHits;
        return mesh;
      }
      Log::Warning("Navigation cache: ", file.string(), " is not used (", problem,
                   "); the mesh is baked again");
    } else if (error != ENOENT) {
      // A file that does not exist is an ordinary miss and is not logged.
      Log::Warning("Navigation cache: cannot read ", file.string(), " (", ErrorText(error),
                   "); the mesh is baked again");
    }
  }
  ++stats_.misses;
  return nullptr;
}

void NavMeshCache::Store(std::uint64_t key, std::shared_ptr<NavMesh> mesh) {
  if (!mesh) return;
  const std::filesystem::path file = FileFor(key);
  if (!file.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    std::string failure = ec ? ec.message() : std::string();
    if (failure.empty()) failure = ReplaceFileDurably(file, NavMeshFile::Write(*mesh, key));
    if (!failure.empty()) {
      Log::Warning("Navigation cache: cannot keep the mesh in ", file.string(), " (", failure,
                   "); it is kept for this run only");
    }
  }
  Remember(key, std::move(mesh));
}

std::shared_ptr<NavMesh> NavMeshCache::FindOrBake(const NavMeshInput& input,
                                                  const NavMeshSettings& settings) {
  const std::uint64_t key = NavMeshFile::Key(input, settings);
  if (std::shared_ptr<NavMesh> mesh = Find(key, settings)) return mesh;
  std::shared_ptr<NavMesh> mesh = NavMeshBuilder::Bake(input, settings);
  // A failed bake gives null, which Store ignores, so the next call with this key bakes again.
  Store(key, mesh);
  return mesh;
}

}  // namespace engine
