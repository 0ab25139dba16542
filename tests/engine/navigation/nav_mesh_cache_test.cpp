// Keeping baked meshes: a mesh read back from its file answers queries as the baked one does; a
// second ask in the process is served from memory; a changed city or new settings bake again; a
// damaged, cut-short or foreign file is refused (never crashes), baked again and replaced.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_cache.h"
#include "engine/navigation/nav_mesh_file.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace {

namespace fs = std::filesystem;
using engine::NavMeshCache;
using engine::NavMeshFile;
using engine::NavMeshInput;
using engine::NavMeshSettings;
using engine::Vec3;

// Two blocks of a street grid: 60 x 40 m of ground (several tiles at 16-cell tiles) with two
// buildings.
NavMeshInput Street() {
  NavMeshInput input;
  input.AddGroundBox({0, -0.5f, 0}, {30, 0.5f, 20});
  input.AddObstacle({-10, 3, 0}, {5, 3, 6});
  input.AddObstacle({12, 4, 2}, {4, 4, 5}, 20.0f);
  return input;
}

NavMeshSettings SmallTiles() {
  NavMeshSettings settings;
  settings.tileSizeCells = 64;
  return settings;
}

std::string ReadAll(const fs::path& file) {
  std::string bytes;
  EXPECT_EQ(engine::ReadWholeFile(file, bytes), 0) << file;
  return bytes;
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  ASSERT_EQ(engine::ReplaceFileDurably(file, bytes), "");
}

class NavMeshCacheTest : public ::testing::Test {
 protected:
  NavMeshCacheTest() {
    engine::Log::SetQuiet(true);
    dir_ = fs::temp_directory_path() / ("formshift-navcache-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    cache_.SetDirectory(dir_);
  }
  ~NavMeshCacheTest() override {
    engine::Log::SetQuiet(false);
    fs::remove_all(dir_);
  }

  fs::path dir_;
  NavMeshCache cache_;
};

TEST_F(NavMeshCacheTest, AMeshReadBackFromItsFileFindsTheSamePaths) {
  const NavMeshInput input = Street();
  const NavMeshSettings settings = SmallTiles();
  const auto baked = cache_.FindOrBake(input, settings);
  ASSERT_TRUE(baked);
  EXPECT_EQ(cache_.GetStats().misses, 1);
  const fs::path file = cache_.FileFor(NavMeshFile::Key(input, settings));
  ASSERT_TRUE(fs::exists(file));

  cache_.ClearMemory();  // as the next run starts
  const auto loaded = cache_.FindOrBake(input, settings);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(cache_.GetStats().diskHits, 1);
  EXPECT_EQ(cache_.GetStats().misses, 1) << "no second bake";
  EXPECT_NE(loaded.get(), baked.get());
  EXPECT_GT(baked->TileCount(), 1);
  EXPECT_EQ(loaded->TileCount(), baked->TileCount());
  EXPECT_EQ(loaded->PolygonCount(), baked->PolygonCount());
  EXPECT_EQ(loaded->BoundsMin(), baked->BoundsMin());
  EXPECT_EQ(loaded->BoundsMax(), baked->BoundsMax());
  for (const auto& [from, to] :
       {std::pair{Vec3{-25, 0, -15}, Vec3{25, 0, 15}}, std::pair{Vec3{-25, 0, 0}, Vec3{25, 0, 0}},
        std::pair{Vec3{0, 0, -18}, Vec3{-10, 0, 10}}}) {
    const engine::NavPath a = baked->FindPath(from, to);
    const engine::NavPath b = loaded->FindPath(from, to);
    ASSERT_TRUE(a.Valid());
    EXPECT_EQ(a.corners, b.corners);
  }
}

TEST_F(NavMeshCacheTest, ASecondAskInTheProcessComesFromMemory) {
  const auto first = cache_.FindOrBake(Street(), SmallTiles());
  const auto second = cache_.FindOrBake(Street(), SmallTiles());
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(cache_.GetStats().misses, 1);
  EXPECT_EQ(cache_.GetStats().memoryHits, 1);
}

TEST_F(NavMeshCacheTest, AChangedCityOrNewSettingsBakeAgain) {
  const auto original = cache_.FindOrBake(Street(), SmallTiles());
  NavMeshInput moved = Street();
  moved.obstacles[0].center.x += 0.5f;  // one building shifted half a metre
  NavMeshSettings wider = SmallTiles();
  wider.agentRadius = 0.8f;
  for (const auto& [input, settings] :
       {std::pair{moved, SmallTiles()}, std::pair{Street(), wider}}) {
    const int misses = cache_.GetStats().misses;
    cache_.ClearMemory();
    const auto mesh = cache_.FindOrBake(input, settings);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(cache_.GetStats().misses, misses + 1);
    EXPECT_TRUE(fs::exists(cache_.FileFor(NavMeshFile::Key(input, settings))));
  }
  // The first city's file is still there and still used.
  cache_.ClearMemory();
  const int disk = cache_.GetStats().diskHits;
  EXPECT_TRUE(cache_.FindOrBake(Street(), SmallTiles()));
  EXPECT_EQ(cache_.GetStats().diskHits, disk + 1);
}

TEST_F(NavMeshCacheTest, ADamagedFileIsBakedAgainAndReplaced) {
  const NavMeshInput input = Street();
  const NavMeshSettings settings = SmallTiles();
  const std::uint64_t key = NavMeshFile::Key(input, settings);
  ASSERT_TRUE(cache_.FindOrBake(input, settings));
  const fs::path file = cache_.FileFor(key);
  const std::string good = ReadAll(file);
  constexpr std::size_t kHeader = 104;  // fixed header and checksum; tiles follow
  ASSERT_GT(good.size(), kHeader + 200);

  // The same file re-sealed with a correct checksum: only the tile checks can catch it.
  auto resealed = [&](const std::function<void(std::string&)>& change) {
    std::string bytes = good;
    change(bytes);
    const std::uint64_t checksum = engine::HashBytes(bytes.data() + kHeader, bytes.size() - kHeader,
                                                     engine::HashBytes(bytes.data(), kHeader - 8));
    std::memcpy(bytes.data() + kHeader - 8, &checksum, 8);
    return bytes;
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;
  };
  const Case cases[] = {
      {"empty", "", "shorter than its header"},
      {"cut in the header", good.substr(0, 50), "shorter than its header"},
      {"cut in a tile", good.substr(0, good.size() - 100), "size does not match"},
      {"appended to", good + "extra", "size does not match"},
      {"not ours", std::string(good.size(), 'x'), "not a navigation mesh file"},
      {"a tile byte flipped",
       [&] {
         std::string b = good;
         b[kHeader + 150] = static_cast<char>(b[kHeader + 150] ^ 0x40);
         return b;
       }(),
       "checksum"},
      {"an older format",
       [&] {
         std::string b = good;
         b[8] = static_cast<char>(b[8] + 1);  // the version
         return b;
       }(),
       "another version"},
      {"another city's key",
       [&] {
         std::string b = good;
         b[16] = static_cast<char>(b[16] ^ 1);  // the key
         return b;
       }(),
       "other geometry"},
      {"a tile's counts forged", resealed([](std::string& b) {
         // The first tile's header starts after its 4-byte size; its vertex count is field 8.
         std::int32_t vertCount = 0;
         std::memcpy(&vertCount, b.data() + kHeader + 4 + 7 * 4, 4);
         ++vertCount;
         std::memcpy(b.data() + kHeader + 4 + 7 * 4, &vertCount, 4);
       }),
       "size does not match its counts"},
      {"a polygon's corner forged", resealed([](std::string& b) {
         // The first polygon follows the tile header (100 bytes) and its vertices.
         std::int32_t vertCount = 0;
         std::memcpy(&vertCount, b.data() + kHeader + 4 + 7 * 4, 4);
         const std::size_t poly = kHeader + 4 + 100 + static_cast<std::size_t>(vertCount) * 12;
         const std::uint16_t far = 0xfff0;
         std::memcpy(b.data() + poly + 4, &far, 2);
       }),
       "vertex out of range"},
  };
  for (const Case& c : cases) {
    WriteAll(file, c.bytes);
    cache_.ClearMemory();
    engine::Log::ClearCapture();
    const int misses = cache_.GetStats().misses;
    EXPECT_FALSE(cache_.Find(key, settings)) << c.name;
    EXPECT_EQ(cache_.GetStats().misses, misses + 1) << c.name;
    const auto warnings = engine::Log::CapturedWarnings();
    ASSERT_EQ(warnings.size(), 1u) << c.name;
    EXPECT_NE(warnings[0].find(c.problem), std::string::npos) << c.name << ": " << warnings[0];

    // Baked again, and the file replaced by a good one.
    cache_.ClearMemory();
    ASSERT_TRUE(cache_.FindOrBake(input, settings)) << c.name;
    EXPECT_EQ(ReadAll(file), good) << c.name;
  }
}

TEST_F(NavMeshCacheTest, AFolderThatCannotBeWrittenKeepsTheMeshForTheRun) {
  // Nobody, root included, can make a folder under a regular file.
  const fs::path blocker =
      fs::temp_directory_path() / ("formshift-navcache-file-" + std::to_string(::getpid()));
  WriteAll(blocker, "x");
  cache_.SetDirectory(blocker / "cache");
  engine::Log::ClearCapture();
  const auto mesh = cache_.FindOrBake(Street(), SmallTiles());
  EXPECT_TRUE(mesh);
  const auto warnings = engine::Log::CapturedWarnings();
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("kept for this run only"), std::string::npos) << warnings.back();
  EXPECT_EQ(cache_.FindOrBake(Street(), SmallTiles()).get(), mesh.get());
  fs::remove(blocker);
}

}  // namespace
