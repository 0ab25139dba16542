// Where the game's data folder is found. In order, the first folder that holds the game's data:
//   0. $FORMSHIFT_DATA_DIR, when set: an explicit choice (tests point it at a copy of data/);
//   1. beside the binary: <bin>/../share/formshift as installed (so an installed prefix can be
//      moved), or the source tree's data/ for a binary inside the build tree it was built in;
//   2. the install prefix the build was configured with (<prefix>/share/formshift).
// A folder holds the data when it has levels/levels.json.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace scenes {

struct DataDirPlaces {
  std::filesystem::path executable;   // the running binary (empty: unknown)
  std::filesystem::path buildDir;     // the build tree the binary was built in
  std::filesystem::path sourceData;   // the source tree's data/
  std::filesystem::path fromBinary;   // installed data relative to the binary's folder
  std::filesystem::path installData;  // installed data under the configured prefix
  std::string environment;            // $FORMSHIFT_DATA_DIR (empty: unset)
};

// The folders to try, in order (see above).
std::vector<std::filesystem::path> DataDirCandidates(const DataDirPlaces& places);

// The first candidate that holds the data; when none does, the first candidate, so messages name
// a folder.
std::filesystem::path FindDataDir(const DataDirPlaces& places);

// The places of this binary and build.
DataDirPlaces ThisBuildsPlaces();

// FindDataDir(ThisBuildsPlaces()).
std::string DataDir();

}  // namespace scenes
