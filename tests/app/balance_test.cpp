// Every level played through the binary: a player of average skill (the autoplay) wins it within
// its time, a new player who walks straight at the nearest enemy (no routes) wins every level of
// the first mission, and a player who does nothing is found by an enemy and loses. Each run gets
// a few seconds more than the level's time for loading, the intro and the message.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

using test::RunFormshift;
using test::TempDir;

struct Level {
  int mission;
  int level;
  int levelTime;  // seconds, as in data/levels/levels.json
};

constexpr Level kLevels[] = {{1, 1, 90},  {1, 2, 105}, {1, 3, 120}, {1, 4, 135}, {1, 5, 150},
                             {2, 6, 165}, {2, 7, 180}, {2, 8, 200}, {2, 9, 220}, {2, 10, 240}};

// Loading, the intro camera tour and the typed mission message come before the level's timer.
constexpr int kLeadIn = 20;

std::string Name(const testing::TestParamInfo<Level>& info) {
  return "Level" + std::to_string(info.param.level);
}

// Who plays: nobody, the autoplay, or the new player.
enum class Player { None, Autoplay, Human };

nlohmann::json Play(const TempDir& dir, const Level& l, Player player, int seconds) {
  std::vector<std::string> args{"--headless",
                                "--settings-dir",
                                dir / "settings",
                                "--report",
                                dir / "r.json",
                                "--mission",
                                std::to_string(l.mission),
                                "--level",
                                std::to_string(l.level),
                                "--seconds",
                                std::to_string(seconds)};
  if (player == Player::Autoplay) args.push_back("--autoplay");
  if (player == Player::Human) args.push_back("--human-player");
  const auto r = RunFormshift(args, dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return nlohmann::json::parse(test::ReadFile(dir / "r.json"));
}

// Won at the first attempt: the completion panel shows, and the autoplay's next leaves the
// gameplay scene for the start-up scene (a failure would replay, reloading the gameplay scene).
bool Won(const nlohmann::json& r) {
  const auto& scenes = r["events"]["scenes"];
  if (scenes.size() >= 2) return scenes[0] == "Gameplay" && scenes[1] == "Startup";
  return r["panels"]["complete"] == true;
}

std::string Outcome(const nlohmann::json& r) {
  return "kills " + r["mission"]["kills"].dump() + " of " + r["mission"]["total_kill"].dump() +
         ", timer " + r["mission"]["timer_text"].dump() + ", failed " +
         r["panels"]["failed"].dump() + ", player alive " + r["player"]["alive"].dump();
}

class AutoplayWinsTest : public testing::TestWithParam<Level> {};

TEST_P(AutoplayWinsTest, WithinTheLevelsTime) {
  TempDir dir;
  const auto r = Play(dir, GetParam(), Player::Autoplay, GetParam().levelTime + kLeadIn);
  EXPECT_TRUE(Won(r)) << Outcome(r);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, AutoplayWinsTest, testing::ValuesIn(kLevels), Name);

// The balance check for a first try: straight at the nearest enemy seen, punch, a new form after
// each kill. The markers, the edge arrows and the aim help are what make that enough.
class NewPlayerWinsTest : public testing::TestWithParam<Level> {};

TEST_P(NewPlayerWinsTest, EveryLevelOfTheFirstMission) {
  TempDir dir;
  const auto r = Play(dir, GetParam(), Player::Human, GetParam().levelTime + kLeadIn);
  EXPECT_TRUE(Won(r)) << Outcome(r);
}

INSTANTIATE_TEST_SUITE_P(MissionOne, NewPlayerWinsTest, testing::ValuesIn(kLevels, kLevels + 5),
                         Name);

// The intro tour and the typed message take about ten seconds; a player then needs a few more to
// read and confirm. No enemy may reach the start point before that.
constexpr int kReadingTime = 16;

class TimeToReadTest : public testing::TestWithParam<Level> {};

TEST_P(TimeToReadTest, NoEnemyReachesTheStartBeforeTheMessageIsRead) {
  TempDir dir;
  const auto r = Play(dir, GetParam(), Player::None, kReadingTime);
  EXPECT_EQ(r["player"]["health"], 100) << "hurt while reading the mission message";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, TimeToReadTest, testing::ValuesIn(kLevels), Name);

class StandingStillLosesTest : public testing::TestWithParam<Level> {};

TEST_P(StandingStillLosesTest, AnEnemyFindsTheHero) {
  TempDir dir;
  const auto r = Play(dir, GetParam(), Player::None, GetParam().levelTime + kLeadIn);
  EXPECT_EQ(r["scene"], "Gameplay");
  EXPECT_TRUE(r["panels"]["failed"]);
  EXPECT_FALSE(r["player"]["alive"]);
  EXPECT_EQ(r["mission"]["kills"], 0);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, StandingStillLosesTest, testing::ValuesIn(kLevels), Name);

}  // namespace
