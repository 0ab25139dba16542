// The mesh kit's shapes and the figure models built from them, without a window: every unit mesh
// is closed and wound outwards with unit normals and baked colours in range; model data is
// refused with the file and JSON path of what is wrong; a model's parts land on the skeleton's
// bones, mirrored across the figure, and a crowd figure takes its colours from the palette.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/render/figure_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_system.h"
#include "support/run_binary.h"

namespace {

using engine::MeshData;
using engine::ShapeKind;
using engine::Vec3;

TEST(MeshKitTest, EveryKindIsAWellFormedUnitMeshWoundOutwards) {
  for (int k = 0; k < engine::kShapeKindCount; ++k) {
    const auto kind = static_cast<ShapeKind>(k);
    const MeshData mesh = engine::MakePrimitiveMesh(kind);
    SCOPED_TRACE("kind " + std::to_string(k));
    // Fatal, unlike most checks here: the loops below index by vertex and step through the indices
    // in threes.
    ASSERT_GT(mesh.VertexCount(), 3);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Half the height allowed around the origin. A unit capsule may reach y = -1 to 1, while its x
    // and z stay within 0.5 like those of the other kinds.
    const float tall = kind == ShapeKind::Capsule ? 1.0f : 0.5f;
    for (int v = 0; v < mesh.VertexCount(); ++v) {
      const Vec3 p = mesh.Position(v);
      EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), 0.5f + 1e-4f);
      EXPECT_LE(std::abs(p.y), tall + 1e-4f);
      EXPECT_NEAR(glm::length(mesh.Normal(v)), 1.0f, 1e-3f);
      // The baked colour's three floats start at offset 6 of each vertex.
      const float* c = &mesh.vertices[static_cast<std::size_t>(v * MeshData::kFloatsPerVertex + 6)];
      for (int i = 0; i < 3; ++i) {
        EXPECT_GE(c[i], 0.0f);
        EXPECT_LE(c[i], 1.0f);
      }
    }
    // Counter-clockwise outside: each face's winding normal agrees with its vertices' normals.
    int inward = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
      // Checked before the corners are read, since Position and Normal below are looked up by
      // these same indices.
      for (std::size_t i = 0; i < 3; ++i)
        ASSERT_LT(mesh.indices[t + i], mesh.VertexCount());
      const Vec3 a = mesh.Position(mesh.indices[t]);
      const Vec3 face = glm::cross(mesh.Position(mesh.indices[t + 1]) - a,
                                   mesh.Position(mesh.indices[t + 2]) - a);
      // The cross product's length is twice the triangle's area. With no area it has no usable
      // direction, and its dot product near zero could be miscounted as inward.
      if (glm::length(face) < 1e-6f) continue;  // a degenerate sliver at a pole
      const Vec3 normals = mesh.Normal(mesh.indices[t]) + mesh.Normal(mesh.indices[t + 1]) +
                           mesh.Normal(mesh.indices[t + 2]);
      // Only the sign matters, so neither vector is normalised. An exact zero counts as inward
      // too.
      if (glm::dot(face, normals) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

// The profile is pairs of radius and height from the bottom up: the wall at radius 0.5 narrows to
// 0.2 at height 0.05 and is back at 0.5 by height 0.1.
TEST(MeshKitTest, OcclusionDarkensACreaseAndTheBottom) {
  // A cylinder with a groove: the groove's vertices see less of the sky than the rim's.
  MeshData mesh = engine::mesh_kit::Lathe({{0.0f, -0.5f},
                                           {0.5f, -0.5f},
                                           {0.5f, -0.5f},
                                           {0.5f, 0.0f},
                                           {0.2f, 0.05f},
                                           {0.5f, 0.1f},
                                           {0.5f, 0.5f},
                                           {0.5f, 0.5f},
                                           {0.0f, 0.5f}},
                                          12);
  engine::mesh_kit::BakeOcclusion(mesh);
  // Each starts at the wrong extreme, so finding no vertex fails the test: 1 is not below 0 -
  // 0.15.
  float groove = 1.0f, top = 0.0f;
  for (int v = 0; v < mesh.VertexCount(); ++v) {
    const Vec3 p = mesh.Position(v);
    const float shade = mesh.vertices[static_cast<std::size_t>(v * MeshData::kFloatsPerVertex + 6)];
    // Picks out the ring at radius 0.2 and height 0.05; the height test keeps out the cap centres,
    // which also have a small radius.
    if (std::hypot(p.x, p.z) < 0.25f && std::abs(p.y - 0.05f) < 1e-3f)
      groove = std::min(groove, shade);
    if (p.y > 0.49f) top = std::max(top, shade);
  }
  EXPECT_LT(groove, top - 0.15f);
}

class FigureModelTest : public ::testing::Test {
 protected:
  // Quiet is a static setting shared by the whole process, so TearDown puts it back even when a
  // test stops at a fatal check.
  void SetUp() override { engine::Log::SetQuiet(true); }
  void TearDown() override { engine::Log::SetQuiet(false); }
  std::string Write(const std::string& text) {
    // The counter gives each call its own file: models0.json, then models1.json.
    const std::string path = dir_ / ("models" + std::to_string(files_++) + ".json");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed out.
    std::ofstream(path) << text;
    return path;
  }
  // A folder of this test's own: the suite runs many test processes side by side.
  test::TempDir dir_;
  int files_ = 0;
};

TEST_F(FigureModelTest, BadPartsAreRefusedWithTheFileAndPath) {
  struct Row {
    const char* part;
    const char* expected;
  };
  // `expected` is a substring of the message. The last row spells the key `colour` where the
  // loader's key is `color`, so an unknown key has to be reported, not ignored.
  const Row rows[] = {
      {R"({"bone": "Chest", "shape": "Teapot"})", "/models/0/parts/0/shape: no shape kind"},
      {R"({"bone": "Tail", "shape": "Box"})", "/models/0/parts/0/bone: no bone \"Tail\""},
      {R"({"bone": "Head", "slot": "cape"})", "/models/0/parts/0/slot: no colour slot"},
      {R"({"bone": "Head", "size": "big"})", "/models/0/parts/0/size"},
      {R"({"bone": "Head", "colour": [1, 0, 0]})", "colour"},
  };
  for (const Row& row : rows) {
    // A new library for each row, so that Find("Bad") can't see a model from an earlier one.
    engine::FigureModelLibrary library;
    // The row's part becomes the only part of the only model, which is why the expected paths
    // begin /models/0/parts/0.
    const std::string path =
        Write(std::string(R"({"models": [{"name": "Bad", "parts": [)") + row.part + "]}]}");
    const std::vector<std::string> errors = library.LoadFile(path);
    ASSERT_FALSE(errors.empty()) << row.part;
    EXPECT_NE(errors.front().find(path), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find(row.expected), std::string::npos) << errors.front();
    EXPECT_EQ(library.Find("Bad"), nullptr) << "a model with a bad part is left out";
  }
  engine::FigureModelLibrary library;
  // Faults above the level of a part: a file without a `models` list, then a model without a name.
  EXPECT_FALSE(library.LoadFile(Write(R"({"parts": []})")).empty());
  EXPECT_FALSE(library.LoadFile(Write(R"({"models": [{"parts": []}]})")).empty());
}

TEST_F(FigureModelTest, PartsSitOnTheirBonesMirroredAndCrowdsTakeThePalette) {
  engine::World world;
  auto& render = world.AddSystem<engine::RenderSystem>(world);
  const std::string path = Write(R"({"models": [{"name": "Walker", "parts": [
      {"bone": "Head", "shape": "Sphere", "slot": "skin", "size": [0.2, 0.2, 0.2]},
      {"bone": "Hand", "shape": "Capsule", "slot": "", "color": [1, 0, 0], "size": [0.1, 0.1, 0.1]},
      {"bone": "FootL", "shape": "RoundedBox", "slot": "shoe", "size": [0.1, 0.1, 0.2]}],
    "palette": {"skin": [[0.1, 0.2, 0.3], [0.4, 0.5, 0.6]], "shoe": [[0.9, 0.9, 0.9]]}}]})");
  ASSERT_TRUE(render.Models().LoadFile(path).empty());

  engine::Object& object = world.CreateObject("Walker");
  auto& figure = object.AddComponent<engine::FigureRenderer>();
  figure.model = "Walker";
  // The component was added while the object was active and before its model was named, so it is
  // switched off and on to enable it again with the name set.
  object.SetActive(false);
  object.SetActive(true);  // enabling picks the palette once
  std::vector<engine::FigurePart> parts;
  figure.AppendParts(figure.CurrentPose(), parts);
  // One head, two hands and one foot, in the order of the file; fatal because the checks below
  // index up to parts[3].
  ASSERT_EQ(parts.size(), 4u) << "the sideless hand part on both hands, the foot on the left only";

  EXPECT_EQ(parts[0].kind, ShapeKind::Sphere);
  // Column 3 of the world matrix is the part's position.
  EXPECT_GT(parts[0].world[3].y, figure.style.height * 0.8f) << "the head part is at head height";
  // Either skin entry will do, as the test doesn't fix which one is picked.
  const bool paletteSkin =
      parts[0].color == Vec3(0.1f, 0.2f, 0.3f) || parts[0].color == Vec3(0.4f, 0.5f, 0.6f);
  EXPECT_TRUE(paletteSkin);
  EXPECT_EQ(parts[1].color, Vec3(1, 0, 0));
  EXPECT_NEAR(parts[1].world[3].x, -parts[2].world[3].x, 1e-4f) << "hands mirror each other";
  // Opposite signs are needed as well: two hands both at x = 0 would pass the mirror check above.
  EXPECT_LT(parts[1].world[3].x * parts[2].world[3].x, 0.0f);
  EXPECT_EQ(parts[3].color, Vec3(0.9f));
  EXPECT_LT(parts[3].world[3].x, 0.0f) << "left is towards -X";
  EXPECT_LT(parts[3].world[3].y, 0.15f) << "the foot is at the ground";

  figure.model = "Missing";
  // AppendParts adds to the list, so without this the four parts from before would make the count
  // 16.
  parts.clear();
  figure.AppendParts(figure.CurrentPose(), parts);
  EXPECT_EQ(parts.size(), 12u) << "an unknown model draws the plain boxes";
}

}  // namespace
