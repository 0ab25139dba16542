// The formshift binary driven as tests and tools drive it: exit codes, reports, settings.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"

namespace {

using test::RunFormshift;
using test::TempDir;

// GoogleTest builds a new fixture for each test, so `dir`, and with it the settings folder, is not
// shared between tests. Within one test, repeated runs do share it.
class RunnerTest : public ::testing::Test {
 protected:
  std::vector<std::string> Headless(std::vector<std::string> more) {
    std::vector<std::string> args{"--headless", "--settings-dir", dir / "settings"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  nlohmann::json ReadReport(const std::string& file) {
    return nlohmann::json::parse(test::ReadFile(file));
  }
  TempDir dir;
};

TEST_F(RunnerTest, HeadlessRunWritesAReport) {
  // Two seconds make 120 frames, so a headless run without --frame-time advances 1/60 s a frame.
  // The time in the report comes from those steps, which is why it can be compared with exactly
  // 2.0.
  const auto r = RunFormshift(Headless({"--seconds", "2", "--report", dir / "r.json"}), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto report = ReadReport(dir / "r.json");
  EXPECT_EQ(report["scene"], "MainMenu") << "the start-up scene goes on to the menu by itself";
  EXPECT_EQ(report["frame"], 120);
  EXPECT_DOUBLE_EQ(report["time"].get<double>(), 2.0);
  EXPECT_DOUBLE_EQ(report["time_scale"].get<double>(), 1.0);
  EXPECT_TRUE(report["counts"]["by_tag"].is_object());
  EXPECT_TRUE(report["settings"].is_object());
  EXPECT_EQ(report["events"]["scenes"], nlohmann::json::array({"Startup", "MainMenu"}));
  EXPECT_TRUE(report["events"]["warnings"].is_array());
}

// The rows fail at different stages: reading the options, reading the script, finding the scene
// and writing the report. All must end with exit code 2 and a message on stderr, which is what
// calling tools can rely on.
TEST_F(RunnerTest, BadInputExitsWithTwoAndAMessage) {
  test::WriteFile(dir / "bad.txt", "at 1 press A\nat x press B\n");
  struct Row {
    std::vector<std::string> args;
    const char* message;
  };
  const Row rows[] = {
      {{"--no-such-option"}, "unknown option"},
      {{"--frames", "many"}, "--frames needs a whole number"},
      {{"--script", dir / "missing.txt"}, "cannot read the script"},
      {{"--script", dir / "bad.txt"}, "bad.txt:2:"},
      {{"--scene", "Nowhere"}, "no scene \"Nowhere\""},
      {{"--scene", "9"}, "no scene \"9\""},
      {{"--frames", "1", "--report", dir / "no/such/dir/r.json"}, "cannot write the report"},
  };
  for (const Row& row : rows) {
    const auto r = RunFormshift(Headless(row.args), dir);
    EXPECT_EQ(r.exitCode, 2) << row.message;
    EXPECT_NE(r.err.find(row.message), std::string::npos) << "stderr: " << r.err;
  }
}

// Help goes to standard output with exit code 0, unlike the refusals above, which use stderr.
TEST_F(RunnerTest, HelpDescribesTheOptions) {
  const auto r = RunFormshift({"--help"}, dir);
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--headless", "--scene", "--mission", "--script", "--report"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
}

// One frame is enough, since the choice is stored before the level is played. The level goes under
// a key of its mission, M2_LEVEL here, and UnLocked stays at 1: starting level 7 this way does not
// count as unlocking it.
TEST_F(RunnerTest, MissionAndLevelAreStoredAsTheMenuWould) {
  const auto r = RunFormshift(
      Headless({"--mission", "2", "--level", "7", "--frames", "1", "--report", dir / "r.json"}),
      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto report = ReadReport(dir / "r.json");
  EXPECT_EQ(report["scene"], "Gameplay");
  EXPECT_EQ(report["settings"]["MISSION"], 2);
  EXPECT_EQ(report["settings"]["M2_LEVEL"], 7);
  EXPECT_EQ(report["settings"]["UnLocked"], 1);
}

TEST_F(RunnerTest, DamagedSettingsFileIsSetAsideAndTheRunGoesOn) {
  // The folder has to exist before the binary runs, so that the broken file is already there when
  // settings are loaded.
  std::filesystem::create_directories(dir.Path() / "settings");
  test::WriteFile(dir.Path() / "settings" / "settings.json", "{ not json");
  const auto r = RunFormshift(
      Headless({"--mission", "1", "--level", "1", "--frames", "3", "--report", dir / "r.json"}),
      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto report = ReadReport(dir / "r.json");
  ASSERT_FALSE(report["events"]["warnings"].empty());
  EXPECT_NE(report["events"]["warnings"][0].get<std::string>().find("settings.json"),
            std::string::npos);
  bool setAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "settings")) {
    // Only the start of the name is compared, so whatever follows "damaged" is accepted. The
    // contents must match byte for byte, which shows the file was moved or copied and not
    // rewritten.
    if (entry.path().filename().string().starts_with("settings.json.damaged")) {
      setAside = true;
      EXPECT_EQ(test::ReadFile(entry.path()), "{ not json") << "the damaged file is kept intact";
    }
  }
  EXPECT_TRUE(setAside);
  EXPECT_EQ(report["settings"]["MISSION"], 1) << "the run stores settings afresh";
}

TEST_F(RunnerTest, ScriptedReportsAreWrittenOnTime) {
  test::WriteFile(dir / "s.txt", "at 0.5 report " + (dir / "mid.json") + "\n");
  const auto r = RunFormshift(Headless({"--seconds", "1", "--script", dir / "s.txt"}), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto mid = ReadReport(dir / "mid.json");
  // 0.5 s at 60 frames a second is frame 30. No --report is passed, so this file can only come
  // from the script.
  EXPECT_EQ(mid["frame"], 30);
}

// Each run gets its own settings folder, because the first could otherwise leave stored values
// that change the second. The reports go to the fixture's `dir`, which outlives `own`. The whole
// documents are compared, so adding a wall-clock time or a folder path to the report would break
// this test.
TEST_F(RunnerTest, SameSeedSameReport) {
  auto run = [&](const std::string& name) {
    TempDir own;
    const auto r =
        RunFormshift({"--headless", "--settings-dir", own / "s", "--seed", "7", "--mission", "1",
                      "--level", "1", "--seconds", "3", "--report", dir / name},
                     own);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto report = ReadReport(dir / name);
    return report;
  };
  EXPECT_EQ(run("a.json"), run("b.json"));
}

}  // namespace
