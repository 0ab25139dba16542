// The game refuses to start on data that would leave a level short or a button dead: each row
// breaks one shipped file in a copy of data/ and expects one problem naming the file and JSON path.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "scenes/build_list.h"
#include "scenes/gameplay_data.h"
#include "scenes/systems.h"
#include "support/run_binary.h"

namespace {

using nlohmann::json;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

const std::filesystem::path kData = FORMSHIFT_DATA_DIR;

// A copy of data/ that FORMSHIFT_DATA_DIR points at while the object lives.
class DataCopy {
 public:
  DataCopy() {
    std::filesystem::copy(kData, dir_.Path() / "data", std::filesystem::copy_options::recursive);
    setenv("FORMSHIFT_DATA_DIR", Root().c_str(), 1);
  }
  ~DataCopy() { unsetenv("FORMSHIFT_DATA_DIR"); }
  DataCopy(const DataCopy&) = delete;
  DataCopy& operator=(const DataCopy&) = delete;

  std::string Root() const { return (dir_.Path() / "data").string(); }
  // Reads `file` (relative to data/), lets `edit` change it and writes it back.
  void Edit(const std::string& file, const std::function<void(json&)>& edit) {
    const std::filesystem::path path = dir_.Path() / "data" / file;
    json data = json::parse(test::ReadFile(path));
    edit(data);
    test::WriteFile(path, data.dump(2));
  }
  const test::TempDir& Dir() const { return dir_; }

 private:
  test::TempDir dir_;
};

std::vector<std::string> Register() {
  engine::World world;
  scenes::InstallSystems(world, {.headless = true});
  std::vector<std::string> problems = scenes::RegisterContent(world);
  if (problems.empty() && world.GetSystem<scenes::GameplayDataHolder>() == nullptr) {
    problems.push_back("no problem reported, but no gameplay data kept either");
  }
  return problems;
}

json& FirstEnemy(json& levels) {
  return levels["levelsSetting"][0]["enemies"][0];
}

// The first UiButton of the HUD template found depth first, renamed.
bool RenameFirstButton(json& node, const std::string& name) {
  for (const json& component : node.value("components", json::array())) {
    if (component.value("type", "") == "UiButton") {
      node["name"] = name;
      return true;
    }
  }
  if (!node.contains("children")) return false;
  for (json& child : node["children"]) {
    if (RenameFirstButton(child, name)) return true;
  }
  return false;
}

struct Row {
  const char* name;
  const char* file;  // under data/
  std::function<void(json&)> breakIt;
  const char* expected;  // part of the one problem, which starts with the file's path
};

class DataRefusalTest : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override { engine::Log::SetQuiet(true); }
  void TearDown() override { engine::Log::SetQuiet(false); }
};

TEST_P(DataRefusalTest, StartUpIsRefusedNamingTheFileAndPath) {
  const Row& row = GetParam();
  DataCopy data;
  data.Edit(row.file, row.breakIt);
  EXPECT_THAT(Register(), ElementsAre(AllOf(StartsWith(data.Root() + "/" + row.file + ": /"),
                                            HasSubstr(row.expected))));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataRefusalTest,
    ::testing::Values(
        Row{"MistypedEnemyTemplate", "levels/levels.json",
            [](json& d) { FirstEnemy(d)["EnemyTemplate"] = "SimpelApe"; },
            "/levelsSetting/0/enemies/0/EnemyTemplate: no object template is named \"SimpelApe\""},
        Row{"WrongTypeInALevel", "levels/levels.json",
            [](json& d) { d["levelsSetting"][0]["levelTime"] = "long"; },
            "/levelsSetting/0/levelTime: expected a number"},
        Row{"MistypedCivilianTemplate", "levels/levels.json",
            [](json& d) { d["humanInfo"][0]["humanTemplate"] = "Walkr"; },
            "/humanInfo/0/humanTemplate: no object template is named \"Walkr\""},
        Row{"HudButtonThatBindsToNothing", "hud/hud.json",
            [](json& d) { ASSERT_TRUE(RenameFirstButton(d["templates"][0], "OnPunsh_Clicked")); },
            "the button \"OnPunsh_Clicked\" binds to nothing"}),
    [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

TEST(DataRefusal, TheShippedDataIsKeptForTheGameplayScene) {
  engine::Log::SetQuiet(true);
  const std::vector<std::string> problems = Register();
  engine::Log::SetQuiet(false);
  EXPECT_THAT(problems, IsEmpty());
}

// The binary stops with exit 1 and the same line, instead of playing a level one enemy short.
TEST(DataRefusal, AMistypedTemplateStopsTheGameWithExitOne) {
  DataCopy data;
  data.Edit("levels/levels.json", [](json& d) { FirstEnemy(d)["EnemyTemplate"] = "SimpelApe"; });
  const test::RunResult r = test::RunFormshift(
      {"--headless", "--frames", "2", "--settings-dir", data.Dir() / "settings"}, data.Dir());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_THAT(r.err, HasSubstr(data.Root() + "/levels/levels.json: /levelsSetting/0/enemies/0/"
                                             "EnemyTemplate: no object template is named"));
}

}  // namespace
