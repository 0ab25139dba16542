// Baking and querying a navigation mesh: obstacles are cut out with the agent's clearance, paths
// go round them, unreachable targets give partial paths, bad input gives no mesh.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/navigation/nav_mesh_builder.h"
#include "engine/platform/log.h"

namespace {

using engine::NavMeshBuilder;
using engine::NavMeshInput;
using engine::Vec3;

// A 40 x 40 ground with its top at y = 0 and a 6 x 6 building in the middle.
NavMeshInput Ground() {
  NavMeshInput input;
  input.AddGroundBox({0, -0.5f, 0}, {20, 0.5f, 20});
  input.AddObstacle({0, 2, 0}, {3, 2, 3});
  return input;
}

// Whether the segment a-b passes inside the square |x|, |z| < half (checked at 5 cm steps).
bool CrossesSquare(const Vec3& a, const Vec3& b, float half) {
  const int steps = static_cast<int>(engine::Distance(a, b) / 0.05f) + 1;
  for (int i = 0; i <= steps; ++i) {
    const Vec3 p = engine::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps));
    if (std::abs(p.x) < half && std::abs(p.z) < half) return true;
  }
  return false;
}

TEST(NavMeshTest, PathGoesRoundTheObstacleWithClearance) {
  auto mesh = NavMeshBuilder::Bake(Ground());
  ASSERT_TRUE(mesh);
  const engine::NavPath path = mesh->FindPath({-12, 0, 0}, {12, 0, 0});
  ASSERT_TRUE(path.Valid());
  EXPECT_FALSE(path.partial);
  EXPECT_NEAR(path.corners.front().x, -12.0f, 0.01f);
  EXPECT_NEAR(path.corners.back().x, 12.0f, 0.01f);
  EXPECT_GT(path.Length(), 24.5f) << "a straight line would cross the building";
  // The mesh keeps agentRadius (0.5) clear of the building; allow a cell of rounding.
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    EXPECT_FALSE(CrossesSquare(path.corners[i - 1], path.corners[i], 3.25f)) << "segment " << i;
  }
  for (const Vec3& corner : path.corners)
    EXPECT_NEAR(corner.y, 0.0f, 0.05f) << "on the ground";
}

TEST(NavMeshTest, SamplePositionFindsGroundButNotInsideObstacles) {
  NavMeshInput input = Ground();
  // A long thin box turned a quarter: it covers |x| < 1, |z| < 6 instead of |x| < 6, |z| < 1.
  input.obstacles.clear();
  input.AddObstacle({0, 2, 0}, {6, 2, 1}, 90.0f);
  auto mesh = NavMeshBuilder::Bake(input);
  ASSERT_TRUE(mesh);

  struct Case {
    const char* name;
    Vec3 point;
    float maxDistance;
    bool found;
  };
  const Case cases[] = {
      {"open ground from above", {10, 1, 10}, 1.5f, true},
      {"inside the turned footprint", {0, 0, 4}, 0.5f, false},
      {"where the unturned box would be", {4, 0, 0}, 0.5f, true},
      {"beyond the ground's edge", {25, 0, 0}, 1.0f, false},
      {"too far above the ground", {10, 3, 10}, 1.0f, false},
  };
  for (const Case& c : cases) {
    const auto sample = mesh->SamplePosition(c.point, c.maxDistance);
    EXPECT_EQ(sample.has_value(), c.found) << c.name;
    if (sample) {
      EXPECT_NEAR(sample->y, 0.0f, 0.05f) << c.name;
      EXPECT_LE(engine::Distance(*sample, c.point), c.maxDistance) << c.name;
    }
  }
}

TEST(NavMeshTest, UnreachableTargetGivesPartialPathToTheNearestPoint) {
  NavMeshInput input = Ground();
  input.AddGroundBox({30, -0.5f, 0}, {5, 0.5f, 5});  // an island beyond a 5 m gap
  auto mesh = NavMeshBuilder::Bake(input);
  ASSERT_TRUE(mesh);
  const engine::NavPath path = mesh->FindPath({-12, 0, 0}, {30, 0, 0});
  ASSERT_TRUE(path.Valid());
  EXPECT_TRUE(path.partial);
  // Detour ends at the polygon whose entry lies nearest the target: near, not the nearest.
  EXPECT_NEAR(path.corners.back().x, 19.5f, 0.3f) << "ends at the edge facing the island";
  EXPECT_LT(std::abs(path.corners.back().z), 6.0f);
}

TEST(NavMeshTest, RaycastStopsAtTheCutOutEdge) {
  auto mesh = NavMeshBuilder::Bake(Ground());
  ASSERT_TRUE(mesh);
  const auto hit = mesh->Raycast({-12, 0, 0}, {12, 0, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.x, -3.5f, 0.3f);
  EXPECT_NEAR(hit->distance, 8.5f, 0.3f);
  EXPECT_LT(hit->normal.x, -0.9f) << "the blocking edge faces the walker";
  EXPECT_FALSE(mesh->Raycast({-12, 0, 8}, {12, 0, 8}).has_value()) << "a clear line";
}

TEST(NavMeshTest, SteppedBakeMatchesOneCallBake) {
  engine::NavMeshSettings settings;
  settings.tileSizeCells = 32;  // 8 m tiles: 5 x 5 over the 40 m ground
  engine::NavMeshBakeJob job(Ground(), settings);
  const int steps = job.StepCount();
  EXPECT_EQ(steps, 25);
  float progress = job.Progress();
  int taken = 0;
  while (!job.Step()) {
    ++taken;
    EXPECT_GT(job.Progress(), progress);
    progress = job.Progress();
  }
  EXPECT_EQ(taken + 1, steps);
  EXPECT_FLOAT_EQ(job.Progress(), 1.0f);
  auto stepped = job.TakeResult();
  ASSERT_TRUE(stepped);
  EXPECT_FALSE(job.TakeResult()) << "the mesh is handed over once";

  auto whole = NavMeshBuilder::Bake(Ground(), settings);
  ASSERT_TRUE(whole);
  EXPECT_EQ(stepped->PolygonCount(), whole->PolygonCount());
  EXPECT_EQ(stepped->TileCount(), 25);
  // Paths cross tile borders.
  const engine::NavPath path = stepped->FindPath({-18, 0, -18}, {18, 0, 18});
  EXPECT_TRUE(path.Valid());
  EXPECT_FALSE(path.partial);
}

TEST(NavMeshTest, BadInputGivesNoMeshAndAWarning) {
  struct Case {
    const char* name;
    NavMeshInput input;
    const char* message;
  };
  NavMeshInput outOfRange = Ground();
  outOfRange.triangles.push_back(0);
  outOfRange.triangles.push_back(1);
  outOfRange.triangles.push_back(999);
  NavMeshInput ragged = Ground();
  ragged.triangles.pop_back();
  NavMeshInput steep;
  steep.AddTriangle({0, 0, 0}, {0, 10, 0}, {0, 0, 10});  // a wall, nothing to stand on
  const Case cases[] = {
      {"no triangles", NavMeshInput{}, "no ground triangles"},
      {"index out of range", outOfRange, "outside the"},
      {"ragged index list", ragged, "whole number of triangles"},
      {"nothing walkable", steep, "no walkable polygon"},
  };
  for (const Case& c : cases) {
    engine::Log::ClearCapture();
    EXPECT_FALSE(NavMeshBuilder::Bake(c.input)) << c.name;
    const auto warnings = engine::Log::CapturedWarnings();
    ASSERT_FALSE(warnings.empty()) << c.name;
    EXPECT_NE(warnings.back().find(c.message), std::string::npos)
        << c.name << ": " << warnings.back();
  }
}

}  // namespace
