// Where the binary looks for its data: the variable when set, beside itself, then the prefix.

#include "scenes/data_dir.h"

#include <gtest/gtest.h>

#include "support/run_binary.h"

namespace {

using Paths = std::vector<std::filesystem::path>;

// Builds the fixed set of places for both tests; the rows vary just the executable and the
// variable. The relative fromBinary path is resolved from the executable's folder, so
// /opt/fs/bin/formshift gives /opt/fs/share/formshift.
scenes::DataDirPlaces Places(const std::string& executable, const std::string& environment = "") {
  return {.executable = executable,
          .buildDir = "/src/build/dev",
          .sourceData = "/src/data",
          .fromBinary = "../share/formshift",
          .installData = "/usr/local/share/formshift",
          .environment = environment};
}

TEST(DataDirTest, CandidatesRunFromTheVariableBesideTheBinaryThenThePrefix) {
  struct Row {
    const char* executable;
    const char* environment;
    Paths expected;
  };
  // A binary anywhere under buildDir, tests/ included, gets the source data in place of the share
  // folder. The dev-other row begins with the same text as buildDir but is a sibling folder, so a
  // plain string prefix match would fail it. An empty executable adds no candidate of its own.
  const Row rows[] = {
      {"/opt/fs/bin/formshift", "", {"/opt/fs/share/formshift", "/usr/local/share/formshift"}},
      {"/opt/fs/bin/formshift",
       "/mine",
       {"/mine", "/opt/fs/share/formshift", "/usr/local/share/formshift"}},
      {"/src/build/dev/formshift", "", {"/src/data", "/usr/local/share/formshift"}},
      {"/src/build/dev/tests/test_scenes", "", {"/src/data", "/usr/local/share/formshift"}},
      {"/src/build/dev-other/formshift",
       "",
       {"/src/build/share/formshift", "/usr/local/share/formshift"}},
      {"", "/mine", {"/mine", "/usr/local/share/formshift"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(scenes::DataDirCandidates(Places(row.executable, row.environment)), row.expected)
        << row.executable;
  }
}

TEST(DataDirTest, TheFirstFolderThatHoldsTheDataWins) {
  test::TempDir dir;
  // An empty JSON object in levels/levels.json is enough for the folder to count as holding the
  // data.
  std::filesystem::create_directories(dir.Path() / "mine" / "levels");
  test::WriteFile(dir.Path() / "mine" / "levels" / "levels.json", "{}");
  const std::string mine = dir / "mine";
  EXPECT_EQ(scenes::FindDataDir(Places(dir / "bin/formshift", mine)), mine)
      << "the variable's folder holds the data";
  EXPECT_EQ(scenes::FindDataDir(Places(dir / "bin/formshift")),
            std::filesystem::path(dir / "share/formshift"))
      << "no folder holds it: the first is named";
  EXPECT_EQ(scenes::FindDataDir(scenes::ThisBuildsPlaces()),
            std::filesystem::path(FORMSHIFT_SOURCE_DIR) / "data")
      << "a binary in its build tree reads the source tree";
}

}  // namespace
