/*
 * Works out where the data folder may be and picks one. ThisBuildsPlaces gathers the paths,
 * DataDirCandidates orders them without touching the disk, and FindDataDir then probes each on
 * disk. Nothing is cached, so each DataDir call reads the environment and probes again.
 */
#include "scenes/data_dir.h"

#include <cstdlib>
#include <system_error>

#include "engine/platform/app_paths.h"

namespace scenes {
namespace {

bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  if (file.empty() || folder.empty()) return false;
  const std::filesystem::path f = file.lexically_normal();
  const std::filesystem::path d = folder.lexically_normal();
  auto fi = f.begin();
  // Compares whole path components, so /b/build2/app is not inside /b/build, though the text
  // starts alike.
  for (auto di = d.begin(); di != d.end(); ++di, ++fi) {
    if (di->empty()) continue;  // a trailing separator
    if (fi == f.end() || *fi != *di) return false;
  }
  return true;
}

bool HoldsData(const std::filesystem::path& folder) {
  // With an error code the check returns false for an unreadable or absent folder instead of
  // throwing.
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_regular_file(folder / "levels" / "levels.json", ec);
}

}  // namespace

std::vector<std::filesystem::path> DataDirCandidates(const DataDirPlaces& places) {
  std::vector<std::filesystem::path> candidates;
  if (!places.environment.empty()) candidates.push_back(places.environment);
  if (!places.executable.empty()) {
    // A binary still in its build tree has no installed data beside it, so it gets the source
    // tree's folder instead of the relative one.
    if (Inside(places.executable, places.buildDir)) {
      candidates.push_back(places.sourceData);
    } else {
      candidates.push_back(
          (places.executable.parent_path() / places.fromBinary).lexically_normal());
    }
  }
  if (!places.installData.empty()) candidates.push_back(places.installData);
  return candidates;
}

std::filesystem::path FindDataDir(const DataDirPlaces& places) {
  const std::vector<std::filesystem::path> candidates = DataDirCandidates(places);
  for (const std::filesystem::path& folder : candidates) {
    if (HoldsData(folder)) return folder;
  }
  // The list is empty only when environment, executable and installData are all empty.
  return candidates.empty() ? std::filesystem::path(places.sourceData) : candidates.front();
}

DataDirPlaces ThisBuildsPlaces() {
  DataDirPlaces places;
  places.executable = engine::ExecutablePath();
  places.buildDir = FORMSHIFT_BUILD_DIR;
  places.sourceData = FORMSHIFT_SOURCE_DATA_DIR;
  places.fromBinary = FORMSHIFT_DATA_FROM_BIN;
  places.installData = FORMSHIFT_INSTALL_DATA_DIR;
  if (const char* dir = std::getenv("FORMSHIFT_DATA_DIR"); dir != nullptr) places.environment = dir;
  return places;
}

std::string DataDir() {
  return FindDataDir(ThisBuildsPlaces()).string();
}

}  // namespace scenes
