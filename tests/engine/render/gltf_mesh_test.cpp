// glTF models in place of the kit's shapes: the project's marker post (a plinth in vertex colours
// under a pyramid in its material's colour, placed by a node, without normals) loads from its text
// and its binary form alike into a well-formed unit mesh with its size and centre in metres; a
// broken file is refused naming the file; a model or part naming a file gets the mesh, loaded once,
// and a figure drawn from it carries the mesh on its bone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/render/figure_model.h"
#include "engine/render/figure_renderer.h"
#include "engine/render/gltf_mesh.h"
#include "engine/render/render_system.h"
#include "support/run_binary.h"

namespace {

using engine::Vec3;

const std::filesystem::path kFixtures =
    std::filesystem::path(FORMSHIFT_SOURCE_DIR) / "tests/engine/render/fixtures";

class GltfTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir_.Path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // A folder of this test's own: the suite runs many test processes side by side.
  test::TempDir dir_;
};

TEST_F(GltfTest, TheMarkerLoadsAsAUnitMeshFromTextAndBinaryAlike) {
  for (const char* file : {"marker.gltf", "marker.glb"}) {
    SCOPED_TRACE(file);
    engine::GltfMesh model;
    std::string error;
    ASSERT_TRUE(engine::LoadGltfMesh((kFixtures / file).string(), model, error)) << error;
    const engine::MeshData& mesh = model.mesh;
    EXPECT_EQ(mesh.VertexCount(), 29);
    EXPECT_EQ(mesh.indices.size(), 18u * 3u);
    // The plinth is 0.6 m square and 0.1 m high; the pyramid on it, moved up by its node, 0.8 m.
    EXPECT_NEAR(model.size.x, 0.6f, 1e-4f);
    EXPECT_NEAR(model.size.y, 0.9f, 1e-4f);
    EXPECT_NEAR(model.size.z, 0.6f, 1e-4f);
    EXPECT_NEAR(model.center.y, 0.45f, 1e-4f);
    int red = 0, yellow = 0;
    for (int v = 0; v < mesh.VertexCount(); ++v) {
      const Vec3 p = mesh.Position(v);
      EXPECT_LE(std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}), 0.5f + 1e-4f);
      EXPECT_NEAR(glm::length(mesh.Normal(v)), 1.0f, 1e-3f);
      const float* c =
          &mesh.vertices[static_cast<std::size_t>(v) * engine::MeshData::kFloatsPerVertex + 6];
      red += c[0] > 0.85f && c[1] < 0.2f;      // COLOR_0
      yellow += c[0] > 0.95f && c[1] > 0.75f;  // the material's base colour
    }
    EXPECT_EQ(red, 24);
    EXPECT_EQ(yellow, 5);
    // Wound outwards, the worked-out normals of the pyramid included.
    int inward = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
      const Vec3 a = mesh.Position(mesh.indices[t]);
      const Vec3 face = glm::cross(mesh.Position(mesh.indices[t + 1]) - a,
                                   mesh.Position(mesh.indices[t + 2]) - a);
      const Vec3 normals = mesh.Normal(mesh.indices[t]) + mesh.Normal(mesh.indices[t + 1]) +
                           mesh.Normal(mesh.indices[t + 2]);
      inward += glm::dot(face, normals) <= 0.0f;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST_F(GltfTest, ABrokenFileIsRefusedNamingIt) {
  const std::string text = Read(kFixtures / "marker.gltf");
  // The fixture with every `from` made `to`.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = text;
    EXPECT_NE(s.find(from), std::string::npos) << from;
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
    return s;
  };
  const std::string glb = Read(kFixtures / "marker.glb");
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"missing", dir_ / "nowhere.gltf"},
      {"not a model file", Write("marker.obj", text)},
      {"not JSON", Write("garbage.gltf", "{ this is not")},
      {"truncated binary", Write("cut.glb", glb.substr(0, glb.size() / 2))},
      {"an accessor past its buffer",
       Write("long.gltf", replaced("\"count\": 24", "\"count\": 2400"))},
      {"an index past the vertices", Write("index.gltf", replaced("\"count\": 5", "\"count\": 4"))},
      {"a node out of range",
       Write("node.gltf", replaced("\"children\": [\n    1", "\"children\": [\n    7"))},
      {"only points", Write("points.gltf", replaced("\"indices\"", "\"mode\": 0, \"indices\""))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GltfMesh model;
    std::string error;
    EXPECT_FALSE(engine::LoadGltfMesh(c.path, model, error));
    EXPECT_NE(error.find(std::filesystem::path(c.path).filename().string()), std::string::npos)
        << error;
  }
}

TEST_F(GltfTest, AModelOrPartNamingAFileGetsItsMeshLoadedOnce) {
  std::filesystem::copy_file(kFixtures / "marker.glb", dir_.Path() / "marker.glb");
  const std::string models = Write("models.json", R"({"models": [
    {"name": "Marker", "file": "marker.glb"},
    {"name": "Guard", "parts": [
      {"bone": "Head", "slot": "", "file": "marker.glb", "scale": 0.5, "along": 1},
      {"bone": "Chest", "shape": "RoundedBox", "size": [0.4, 0.6, 0.25]}]},
    {"name": "Lost", "file": "nowhere.gltf"}]})");
  engine::Log::SetQuiet(true);
  engine::World world;
  engine::FigureModelLibrary& library = world.AddSystem<engine::RenderSystem>(world).Models();
  const std::vector<std::string> errors = library.LoadFile(models);
  engine::Log::SetQuiet(false);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/models/2/file"), std::string::npos) << errors[0];
  EXPECT_EQ(library.Find("Lost"), nullptr);
  EXPECT_EQ(library.Meshes().size(), 1u) << "one file, one mesh";

  const engine::FigureModel* marker = library.Find("Marker");
  ASSERT_NE(marker, nullptr);
  ASSERT_EQ(marker->parts.size(), 1u);
  EXPECT_EQ(marker->parts[0].mesh, 0);
  EXPECT_NEAR(marker->parts[0].size.y, 0.9f, 1e-4f);
  EXPECT_NEAR(marker->parts[0].offset.y, 0.45f, 1e-4f) << "standing on the ground";

  const engine::FigureModel* guard = library.Find("Guard");
  ASSERT_NE(guard, nullptr);
  ASSERT_EQ(guard->parts.size(), 2u);
  EXPECT_EQ(guard->parts[0].mesh, 0);
  EXPECT_NEAR(guard->parts[0].size.x, 0.3f, 1e-4f) << "times its scale";
  EXPECT_EQ(guard->parts[1].mesh, -1);

  // A figure drawn from them carries the mesh in its parts, sized and placed as the file says.
  auto& figure = world.CreateObject("Marker").AddComponent<engine::FigureRenderer>();
  figure.model = "Marker";
  std::vector<engine::FigurePart> parts;
  figure.AppendParts(figure.CurrentPose(), parts);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].mesh, 0);
  EXPECT_NEAR(glm::length(Vec3(parts[0].world[1])), 0.9f, 1e-3f);
  EXPECT_NEAR(parts[0].world[3].y, 0.45f, 1e-3f);
  figure.model = "Guard";
  parts.clear();
  figure.AppendParts(figure.CurrentPose(), parts);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].mesh, 0);
  EXPECT_GT(parts[0].world[3].y, 1.5f) << "on the head";
  EXPECT_EQ(parts[1].mesh, -1);
}

}  // namespace
