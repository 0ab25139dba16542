// Whole levels played through the binary, as a player (or a player who does nothing) would.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "support/run_binary.h"

namespace {

using test::RunFormshift;
using test::TempDir;

// Settings and report both go under `dir`, so a test with a fresh TempDir starts without stored
// progress. The test's own options follow the common ones. The exit code is checked with EXPECT
// because ASSERT needs a function returning void; parsing therefore still runs after a failure and
// throws if the report is not valid JSON.
nlohmann::json Play(const TempDir& dir, std::vector<std::string> args) {
  std::vector<std::string> all{"--headless", "--settings-dir", dir / "settings", "--report",
                               dir / "r.json"};
  all.insert(all.end(), args.begin(), args.end());
  const auto r = RunFormshift(all, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return nlohmann::json::parse(test::ReadFile(dir / "r.json"));
}

// The run lasts 6 seconds so that it ends just after the civilians arrive. Nobody presses a
// button, so the message is still open and the start flag still false when the report is taken.
TEST(GameplayRunTest, LevelStartPlacesThePlayerAndCreatesTheLevelsEnemies) {
  TempDir dir;
  const auto r = Play(dir, {"--mission", "2", "--level", "6", "--seconds", "6"});
  EXPECT_EQ(r["scene"], "Gameplay");
  EXPECT_EQ(r["mission"]["level"], 6);
  EXPECT_EQ(r["enemies"].size(), 8u) << "level 6 creates its eight enemies";
  EXPECT_EQ(r["counts"]["by_tag"]["Enemy"], 8);
  const auto& p = r["player"]["position"];
  EXPECT_NEAR(p[0].get<double>(), 20.0, 0.5);
  EXPECT_NEAR(p[2].get<double>(), 20.0, 0.5);
  EXPECT_EQ(r["player"]["form"], "Normal");
  EXPECT_TRUE(r["panels"]["message"]) << "the mission message waits for the player";
  EXPECT_GT(r["counts"]["civilians"].get<int>(), 0) << "civilians come 5 seconds in";
  EXPECT_FALSE(r["flags"]["IsStart"]) << "the timer waits for the message to be confirmed";
  ASSERT_EQ(r["traffic"].size(), 6u) << "three cars on each ring road";
  // Each car adds 1 only if all three fields hold in the same report. One such car is enough to
  // pass.
  int driving = 0;
  for (const auto& car : r["traffic"]) {
    driving +=
        car["drivable"] == true && car["state"] == "PATROL" && car["wheels_spinning"] == true;
  }
  EXPECT_GT(driving, 0) << "the traffic drives its routes, wheels turning";
}

// The 300 seconds are a ceiling, well above the level's own 90. A lost attempt would load Gameplay
// again, so Startup in second place also shows that the first attempt was won.
TEST(GameplayRunTest, AutoplayWinsTheFirstLevelAndUnlocksTheNext) {
  TempDir dir;
  const auto r = Play(dir, {"--mission", "1", "--level", "1", "--autoplay", "--seconds", "300"});
  EXPECT_GE(r["settings"]["UnLocked"].get<int>(), 2) << "a win raises the unlocked count";
  const auto& scenes = r["events"]["scenes"];
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes[1], "Startup") << "next goes through the start-up scene to the menu";
}

TEST(GameplayRunTest, AutoplayMovesOnToAnotherFormAfterEachKill) {
  TempDir dir;
  std::string script;
  // Eighteen reports, at 10, 12 and so on up to 44 seconds. The run lasts 45 so that the last one
  // is still due before it ends; both loops must use the same times, or the second looks for files
  // that were not written.
  for (int t = 10; t <= 44; t += 2) {
    script +=
        "at " + std::to_string(t) + " report " + (dir / ("r" + std::to_string(t) + ".json")) + "\n";
  }
  test::WriteFile(dir / "forms.txt", script);
  Play(dir, {"--mission", "1", "--level", "5", "--autoplay", "--seconds", "45", "--script",
             dir / "forms.txt"});
  std::set<std::string> forms;
  int lastKills = 0;
  for (int t = 10; t <= 44; t += 2) {
    const auto r = nlohmann::json::parse(test::ReadFile(dir / ("r" + std::to_string(t) + ".json")));
    // After a win the autoplay leaves the level. Skipping those reports keeps `lastKills` at the
    // count from the last report taken in Gameplay.
    if (r["scene"] != "Gameplay") continue;
    forms.insert(r["player"]["form"].get<std::string>());
    lastKills = r["mission"]["kills"].get<int>();
  }
  // The set drops repeats, so this counts distinct forms. A form taken and left between two
  // reports is not seen.
  EXPECT_GE(forms.size(), 3u) << "the hero fights in more than one form";
  EXPECT_GE(lastKills, 3);
}

TEST(GameplayRunTest, APlayerWhoDoesNothingLosesTheFirstLevel) {
  TempDir dir;
  const auto r = Play(dir, {"--mission", "1", "--level", "1", "--seconds", "300"});
  EXPECT_EQ(r["scene"], "Gameplay");
  EXPECT_TRUE(r["panels"]["failed"]);
  EXPECT_FALSE(r["player"]["alive"]);
  // 1 is the value a fresh settings folder starts with, so the loss unlocked nothing.
  EXPECT_EQ(r["settings"]["UnLocked"], 1);
}

TEST(GameplayRunTest, ScriptedPunchGoesThroughTheHud) {
  TempDir dir;
  // The message has to be confirmed first, since the level waits for it. The stick is pushed at
  // 3.5 and not let go, which leaves 1.5 seconds of walking before the run ends at 5.
  test::WriteFile(dir / "s.txt",
                  "at 2 press OnUnderstandClick\nat 2.1 release OnUnderstandClick\n"
                  "at 3 press OnPunch_Clicked\nat 3.2 release OnPunch_Clicked\n"
                  "at 3.5 axis PlayerControl 0 1\n");
  const auto r =
      Play(dir, {"--mission", "1", "--level", "1", "--seconds", "5", "--script", dir / "s.txt"});
  EXPECT_FALSE(r["panels"]["message"]);
  EXPECT_TRUE(r["flags"]["IsStart"]);
  EXPECT_TRUE(r["events"]["warnings"].empty()) << r["events"]["warnings"].dump();
  const auto& p = r["player"]["position"];
  // Level 1 starts the hero at (-20, -20), so adding 20 to x and z gives the offset from there,
  // and hypot its length on the ground.
  EXPECT_GT(std::hypot(p[0].get<double>() + 20.0, p[2].get<double>() + 20.0), 1.0)
      << "the stick walked the hero away from the start point";
}

}  // namespace

namespace {

TEST(GameplayRunTest, FromLaunchThroughTheMenuToALevelAndBack) {
  TempDir dir;
  const auto r = Play(dir, {"--autoplay", "--seconds", "150"});
  // Only the first five scenes are compared, because the autoplay may go on to another level in
  // the time left. The size is asserted first so that the loop cannot index past the end.
  const std::vector<std::string> expected{"Startup", "MainMenu", "Gameplay", "Startup", "MainMenu"};
  const auto& scenes = r["events"]["scenes"];
  ASSERT_GE(scenes.size(), expected.size()) << scenes.dump();
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(scenes[i], expected[i]) << i;
  EXPECT_GE(r["settings"]["UnLocked"].get<int>(), 2) << "winning level 1 opens level 2";
  EXPECT_EQ(r["settings"]["MISSION"], 1);
}

}  // namespace
