/*
 * Checks the level and city data from two sides: the JSON files that ship with the game, and small
 * valid documents that table rows break with one edit each. Parsing returns an optional that is
 * empty on refusal, and adds its messages to an error list supplied by the caller. Checks that
 * need a second source, such as the template library or the city, run afterwards on the parsed
 * result and add to the same kind of list. Each test starts from a fresh document and list, so the
 * rows do not affect each other.
 */
#include "game/mission/level_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/core/object_template.h"
#include "game/core/component_names.h"
#include "game/core/sound_name_manager.h"
#include "game/game_world.h"
#include "game/mission/city_layout.h"

namespace gametest {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// FORMSHIFT_SOURCE_DIR has to be defined by the build; starting from it keeps the tests
// independent of the working directory.
const std::filesystem::path kData = std::filesystem::path(FORMSHIFT_SOURCE_DIR) / "data";

// Looks only at the directory itself, not at subdirectories. The iteration order of a directory is
// unspecified, so the list is sorted to give the same order of files and errors on each run. A
// missing directory throws, which fails the calling test.
std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ShippedData, EveryLevelAndCityFileLoadsCleanAndTheLevelsFitTheCity) {
  std::vector<std::string> errors;
  std::vector<game::LevelData> levels;
  std::vector<game::CityLayout> cities;
  for (const auto& file : JsonFiles(kData / "levels")) {
    // A refused file adds nothing to the list and leaves its reasons in errors, so the
    // empty-errors check below prints them.
    if (auto data = game::LoadLevelData(file.string(), errors)) levels.push_back(std::move(*data));
  }
  for (const auto& file : JsonFiles(kData / "city")) {
    if (auto city = game::LoadCityLayout(file.string(), errors)) cities.push_back(std::move(*city));
  }
  EXPECT_THAT(errors, IsEmpty());
  // Exactly one file of each kind is expected. These stop the test on a mismatch because the
  // cross-check reads entry 0 of both lists.
  ASSERT_EQ(levels.size(), 1u);
  ASSERT_EQ(cities.size(), 1u);
  // Adds to the list that was just found empty, so anything in it afterwards comes from comparing
  // the levels with the city.
  game::CheckLevelsAgainstCity(levels[0], cities[0], 1.0f, errors);
  EXPECT_THAT(errors, IsEmpty());
}

TEST(ShippedData, TheCampaignIsTwoMissionsOfFiveLevelsThatGrowHarder) {
  std::vector<std::string> errors;
  const auto data = game::LoadLevelData((kData / "levels" / "levels.json").string(), errors);
  ASSERT_TRUE(data) << ::testing::PrintToString(errors);
  ASSERT_EQ(data->levelsSetting.size(), 10u);
  // Messages are matched to levels by index, so both lists need the same length before the loop
  // reads them side by side.
  ASSERT_EQ(data->levelStartingMessage.size(), 10u);
  int previousEnemies = 0;
  int previousToughness = 0;
  for (std::size_t i = 0; i < data->levelsSetting.size(); ++i) {
    const game::LevelManager& level = data->levelsSetting[i];
    SCOPED_TRACE("level " + std::to_string(i + 1));
    EXPECT_GE(level.levelTime, 75.0f);
    EXPECT_LE(level.levelTime, 240.0f);
    EXPECT_GE(level.totalKill, 1);
    // The number of enemies may stay the same from one level to the next, but it may not drop.
    EXPECT_GE(level.totalEnemies, previousEnemies);
    int toughness = 0;  // the sum of the enemy type numbers: later types are tougher
    // Counts only the first totalEnemies entries, since a level creates no more than those.
    // Loading refuses a total above the number of entries, so the index stays in range.
    for (int e = 0; e < level.totalEnemies; ++e) {
      toughness += static_cast<int>(level.enemies[static_cast<std::size_t>(e)].enemyType);
    }
    // Adding the head count gives an enemy of type number 0 a weight of 1 instead of none. Two
    // enemies of types 0 and 1 score 1 + 2 = 3, so the next level needs at least 4. The comparison
    // is strict: an equal score fails.
    EXPECT_GT(toughness + level.totalEnemies, previousToughness);
    previousEnemies = level.totalEnemies;
    previousToughness = toughness + level.totalEnemies;
    const game::MessageInfo& message = data->levelStartingMessage[i];
    EXPECT_FALSE(message.Title.empty());
    // The briefing names the kill target the counter will show, in words.
    static const char* const kNumbers[] = {"zero", "one",    "two",    "three",   "four",
                                           "five", "six",    "seven",  "eight",   "nine",
                                           "ten",  "eleven", "twelve", "thirteen"};
    // The table ends at thirteen, so a larger kill target stops the test here before it indexes
    // past the end. Such a level needs more words in the table.
    ASSERT_LT(level.totalKill, static_cast<int>(std::size(kNumbers)));
    // The added spaces let a number match at the very start or end of the text. Searching for the
    // word with a space on both sides finds "four" but not "fourteen".
    std::string words = " " + message.Description + " ";  // lower case, only letters as words
    // Takes unsigned char because isalpha and tolower are undefined for negative values, which a
    // plain char can hold for non-ASCII bytes. Punctuation turns into a space, so "seven." still
    // counts as the word seven.
    std::transform(words.begin(), words.end(), words.begin(), [](unsigned char c) {
      return std::isalpha(c) ? static_cast<char>(std::tolower(c)) : ' ';
    });
    EXPECT_THAT(words, HasSubstr(std::string(" ") + kNumbers[level.totalKill] + " "))
        << message.Description;
  }
  EXPECT_TRUE(data->isSpawnHuman);
  EXPECT_FALSE(data->humanInfo.empty());
}

// A civilian walks from where it appears to its template's first way point (index 0); that leg
// must not lead through a level's start point, where the hero stands.
TEST(ShippedData, NoCivilianWalksThroughAStartPoint) {
  std::vector<std::string> errors;
  const auto data = game::LoadLevelData((kData / "levels" / "levels.json").string(), errors);
  ASSERT_TRUE(data) << ::testing::PrintToString(errors);
  // Distance from a point to a line segment: the point is projected onto the line, and t is
  // limited to 0..1 so that the nearest place lies between the ends. For a leg from x = 0 to x = 4
  // and a point at x = 6, t is 24 / 16 = 1.5, cut to 1, which gives a distance of 2. That still
  // fails the test, which asks for more than 2.
  const auto distanceToLeg = [](engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
    // Heights are dropped so that only the distance on the ground counts. The parameters are
    // copies, so the caller's points keep theirs.
    p.y = a.y = b.y = 0.0f;
    const engine::Vec3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // A civilian that spawns at index 0 has a leg of length zero; t = 0 then avoids dividing by
    // zero and measures to that single point.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return engine::Distance(p, a + ab * t);
  };
  for (const game::HumanInfo& human : data->humanInfo) {
    ASSERT_FALSE(human.patrolPoints.empty()) << human.Name;
    // The index needs no check of its own, since loading refuses a civilian whose spawnIndex is
    // outside its way points.
    const engine::Vec3 from =
        human.patrolPoints[static_cast<std::size_t>(human.spawnIndex)].position;
    const engine::Vec3 to = human.patrolPoints.front().position;
    for (const game::LevelManager& level : data->levelsSetting) {
      EXPECT_GT(distanceToLeg(level.playerSP.position, from, to), 2.0f)
          << human.Name << " through the start of " << level.Name;
    }
  }
}

TEST(ShippedData, EverySoundNameHasARecipe) {
  std::set<std::string> recipes;
  for (const auto& file : JsonFiles(kData / "sounds")) {
    std::ifstream in(file);
    // With exceptions turned off, bad JSON yields a discarded value instead of a throw, so the
    // assertion below can name the file.
    const json data = json::parse(in, nullptr, false);
    ASSERT_FALSE(data.is_discarded()) << file;
    // The at calls throw when a key is absent, so a sound file without "clips", or a clip without
    // "name", fails the test rather than being skipped.
    for (const auto& clip : data.at("clips"))
      recipes.insert(clip.at("name").get<std::string>());
  }
  using S = game::SoundNameManager;
  // This list is kept by hand: a new sound name is covered only once it is added here.
  for (const char* name : {S::MainMenuSound, S::GamePlaySound, S::ButtonClick, S::CarCrash,
                           S::PickItem, S::ThrowItem, S::SuperJump, S::FloorHit, S::JumpAttack,
                           S::PunchAttack, S::Flying, game::ComponentNames::PunchSound}) {
    EXPECT_TRUE(recipes.count(name)) << name;
  }
}

// One valid level with one enemy, one civilian and one message; rows break it.
json MinimalLevels() {
  // The numbers sit right at their limits, so one small edit breaks one rule. The enemy has two
  // way points and spawns at index 1, so 2 is the first index past the end; one enemy with a kill
  // target of 1 makes a target of 2 too high.
  return json::parse(R"({
    "levelsSetting": [ {
      "Name": "One", "playerSP": {"position": [0, 0, 0]},
      "enemies": [ { "Name": "E", "EnemyTemplate": "SimpleApe", "enemyType": 0,
                     "currentState": 1, "patrolPoints": [ {"position": [1, 0, 1]},
                     {"position": [2, 0, 2]} ], "spawnIndex": 1 } ],
      "totalEnemies": 1, "levelTime": 90, "totalKill": 1 } ],
    "levelStartingMessage": [ { "Name": "One", "Title": "T", "Description": "D" } ],
    "isSpawnHuman": true,
    "humanInfo": [ { "Name": "H", "isSpawn": true, "humanTemplate": "Civilian",
                     "currentState": 1, "patrolPoints": [ {"position": [3, 0, 3]} ],
                     "spawnIndex": 0 } ] })");
}

// breakIt edits the row's own copy of the minimal document in place.
struct RefusalRow {
  const char* name;
  std::function<void(json&)> breakIt;
  const char* expected;  // the one error, after "levels.json: "
};

class LevelRefusalTest : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(LevelRefusalTest, BadLevelDataIsRefusedNamingTheFileAndPath) {
  const RefusalRow& row = GetParam();
  json data = MinimalLevels();
  row.breakIt(data);
  std::vector<std::string> errors;
  // Refusal means an empty optional as well as a message; a parser that reported the fault but
  // still returned data would fail here.
  EXPECT_FALSE(game::ParseLevelData(data, "levels.json", errors).has_value());
  // ElementsAre with one matcher demands exactly one error, so an edit must not set off follow-on
  // messages. Only the start is compared, which leaves the rest of the wording free.
  EXPECT_THAT(errors, ElementsAre(StartsWith(std::string("levels.json: ") + row.expected)));
}

// Returns a reference into the document, so the rows change it directly. On a non-const document
// the [] operator adds a missing key, which is how the rows bring in unknown ones such as "speed".
json& Level(json& d) {
  return d["levelsSetting"][0];
}
json& FirstEnemy(json& d) {
  return Level(d)["enemies"][0];
}

// Each expected text begins with the path to the value at fault, with list positions counted from
// 0. The enemy's spawn index is tried on both sides of its range, at 2 and at -1, since only 0 and
// 1 name a way point. An edit that also broke a second rule would need a different row, because
// exactly one error is accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelRefusalTest,
    ::testing::Values(
        RefusalRow{"MoreEnemiesThanEntries", [](json& d) { Level(d)["totalEnemies"] = 2; },
                   "/levelsSetting/0/totalEnemies: asks for 2 enemies but"},
        RefusalRow{"SpawnIndexPastTheEnd", [](json& d) { FirstEnemy(d)["spawnIndex"] = 2; },
                   "/levelsSetting/0/enemies/0/spawnIndex: is 2 but"},
        RefusalRow{"NegativeSpawnIndex", [](json& d) { FirstEnemy(d)["spawnIndex"] = -1; },
                   "/levelsSetting/0/enemies/0/spawnIndex: is -1"},
        RefusalRow{"NoWayPoints", [](json& d) { FirstEnemy(d)["patrolPoints"] = json::array(); },
                   "/levelsSetting/0/enemies/0/patrolPoints: needs at least one"},
        RefusalRow{"UnknownEnemyType", [](json& d) { FirstEnemy(d)["enemyType"] = 5; },
                   "/levelsSetting/0/enemies/0/enemyType: is 5"},
        RefusalRow{"UnknownEnemyState", [](json& d) { FirstEnemy(d)["currentState"] = 6; },
                   "/levelsSetting/0/enemies/0/currentState: is 6"},
        RefusalRow{"UnknownKey", [](json& d) { FirstEnemy(d)["speed"] = 3; },
                   "/levelsSetting/0/enemies/0/speed: unknown key"},
        RefusalRow{"WrongType", [](json& d) { Level(d)["levelTime"] = "long"; },
                   "/levelsSetting/0/levelTime: expected a number"},
        RefusalRow{"UnknownTopLevelKey", [](json& d) { d["difficulty"] = 2; },
                   "/difficulty: unknown key"},
        RefusalRow{"MissingMessage", [](json& d) { d["levelStartingMessage"] = json::array(); },
                   "/levelStartingMessage: has 0 messages for 1 levels"},
        RefusalRow{"KillTargetAboveEnemies", [](json& d) { Level(d)["totalKill"] = 2; },
                   "/levelsSetting/0/totalKill: is 2 but only 1"},
        RefusalRow{"NoTimeLimit", [](json& d) { Level(d)["levelTime"] = 0; },
                   "/levelsSetting/0/levelTime: is 0"},
        RefusalRow{"CivilianSpawnIndex", [](json& d) { d["humanInfo"][0]["spawnIndex"] = 1; },
                   "/humanInfo/0/spawnIndex: is 1 but"},
        RefusalRow{"CivilianState", [](json& d) { d["humanInfo"][0]["currentState"] = 4; },
                   "/humanInfo/0/currentState: is 4"},
        RefusalRow{"NotesNotText", [](json& d) { d["notes"] = 3; },
                   "/notes: expected a list of strings"}),
    RowName{});

TEST(LevelData, TheMinimalDataLoadsWithItsValues) {
  std::vector<std::string> errors;
  const auto data = game::ParseLevelData(MinimalLevels(), "levels.json", errors);
  ASSERT_TRUE(data) << ::testing::PrintToString(errors);
  // The document stores states as numbers, and enemies and civilians have separate enums: the same
  // 1 means PATROL here and WALK on the next line.
  EXPECT_EQ(data->levelsSetting[0].enemies[0].currentState, game::State::PATROL);
  EXPECT_EQ(data->humanInfo[0].currentState, game::HState::WALK);
  // The name passed in is kept with the data, so that later checks can still begin their messages
  // with it.
  EXPECT_EQ(data->file, "levels.json");
}

TEST(LevelData, TemplateNamesAreCheckedOnceTheTemplatesAreLoaded) {
  std::vector<std::string> errors;
  // Parsing succeeds without a template library, so an unknown template name is not refused at
  // this stage.
  const auto data = game::ParseLevelData(MinimalLevels(), "levels.json", errors);
  ASSERT_TRUE(data);
  engine::TemplateLibrary templates;
  engine::ObjectTemplate ape;
  // Only the enemy's template is added. Its name is therefore found, and the civilian's is left as
  // the single error.
  ape.name = "SimpleApe";
  templates.Add(ape);
  game::CheckLevelTemplates(*data, templates, errors);
  EXPECT_THAT(errors, ElementsAre("levels.json: /humanInfo/0/humanTemplate: no object template is "
                                  "named \"Civilian\""));
}

TEST(LevelData, AMissingFileIsReportedByName) {
  std::vector<std::string> errors;
  EXPECT_FALSE(game::LoadLevelData("/nonexistent/levels.json", errors));
  // With no document to point into, the message has the file name but no path to a value.
  EXPECT_THAT(errors, ElementsAre("/nonexistent/levels.json: cannot open the file"));
}

// Positions are box centres. The tower is 20 high around y = 10, so its top is at 20, and the
// roof, 0.3 thick around 20.15, starts exactly there. The road covers z from -5 to 5, which holds
// the route at 2.5 and the car at -2.5. The ground reaches 20 from the middle in x and z.
json MinimalCity() {
  // The refusal rows address the boxes by position, such as 2 for the tower and 4 for the bin, so
  // reordering or inserting boxes here means changing those rows too.
  return json::parse(R"({
    "boxes": [
      { "name": "Ground", "kind": "Ground", "tag": "Floor", "position": [0, -0.5, 0], "size": [40, 1, 40] },
      { "name": "Road", "kind": "Road", "tag": "Road", "position": [0, 0.01, 0], "size": [40, 0.02, 10] },
      { "name": "Tower", "kind": "Building", "tag": "Building", "position": [10, 10, 12], "size": [8, 20, 8] },
      { "name": "TowerRoof", "kind": "Roof", "tag": "Roof", "position": [10, 20.15, 12], "size": [7, 0.3, 7] },
      { "name": "Bin", "kind": "Bin", "tag": "Bin", "position": [-10, 0.6, 8], "size": [1, 1.2, 1] } ],
    "trafficRoutes": [ { "name": "Lane", "loop": false, "points": [[-15, 0, 2.5], [15, 0, 2.5]] } ],
    "vehicles": [ { "name": "Car1", "position": [0, 0.75, -2.5], "active": false } ] })");
}

// Works like RefusalRow, with the expected text following "city.json: ".
struct CityRow {
  const char* name;
  std::function<void(json&)> breakIt;
  const char* expected;
};

class CityRefusalTest : public ::testing::TestWithParam<CityRow> {};

TEST_P(CityRefusalTest, BadCityDataIsRefusedNamingTheFileAndPath) {
  const CityRow& row = GetParam();
  json data = MinimalCity();
  row.breakIt(data);
  std::vector<std::string> errors;
  EXPECT_FALSE(game::ParseCityLayout(data, "city.json", errors).has_value());
  // One edit must give exactly one error, so the minimal city has to be free of errors by itself.
  EXPECT_THAT(errors, ElementsAre(StartsWith(std::string("city.json: ") + row.expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CityRefusalTest,
    ::testing::Values(
        CityRow{"UnknownKind", [](json& d) { d["boxes"][4]["kind"] = "Lamp"; },
                "/boxes/4/kind: \"Lamp\" is not a city kind"},
        CityRow{"TagDoesNotFitKind", [](json& d) { d["boxes"][2]["tag"] = "Roof"; },
                "/boxes/2/tag: is \"Roof\" but a Building carries the tag \"Building\""},
        CityRow{"FlatBox",
                [](json& d) {
                  // Only the middle extent, the height, is 0: one flat side is enough for refusal
                  // even though the other two are positive.
                  d["boxes"][4]["size"] = {1, 0, 1};
                },
                "/boxes/4/size: every extent must be above 0"},
        CityRow{"FloatingRoof",
                [](json& d) {
                  // Lifts the roof so that its underside is at 25 - 0.15 = 24.85, well above the
                  // tower's top at 20, while it stays over the tower in x and z.
                  d["boxes"][3]["position"] = {10, 25, 12};
                },
                "/boxes/3: roof \"TowerRoof\" does not sit on top of a building"},
        CityRow{"RouteOffTheRoad",
                [](json& d) {
                  // Moves only the second point, to z = 9, beyond the road's edge at 5. The error
                  // names points/1, so each point is reported by itself rather than the whole
                  // route.
                  d["trafficRoutes"][0]["points"][1] = {15, 0, 9};
                },
                "/trafficRoutes/0/points/1: [15, 0, 9] is not on a road"},
        CityRow{"VehicleNamedTwice", [](json& d) { d["vehicles"].push_back(d["vehicles"][0]); },
                "/vehicles/1/name: vehicle \"Car1\" is named twice"},
        CityRow{"UnknownKey", [](json& d) { d["boxes"][0]["colour"] = "grey"; },
                "/boxes/0/colour: unknown key"},
        CityRow{"MissingList", [](json& d) { d.erase("trafficRoutes"); },
                "/trafficRoutes: missing"}),
    RowName{});

struct WalkRow {
  const char* name;
  engine::Vec3 point;
  bool walkable;
};

class WalkableTest : public ::testing::TestWithParam<WalkRow> {};

// Each row asks about one point in the unchanged minimal city, with a clearance of 1.
TEST_P(WalkableTest, OpenGroundAndRoadsAreWalkableBuildingsAndPropsAreNot) {
  std::vector<std::string> errors;
  const auto city = game::ParseCityLayout(MinimalCity(), "city.json", errors);
  ASSERT_TRUE(city) << ::testing::PrintToString(errors);
  EXPECT_EQ(city->IsWalkable(GetParam().point, 1.0f), GetParam().walkable);
}

INSTANTIATE_TEST_SUITE_P(Table, WalkableTest,
                         ::testing::Values(WalkRow{"OnTheRoad", {0, 0, 0}, true},
                                           WalkRow{"OpenGround", {-10, 0, -12}, true},
                                           WalkRow{"InsideTheBuilding", {10, 0, 12}, false},
                                           WalkRow{
                                               "WithinClearanceOfTheWall", {5.5f, 0, 12}, false},
                                           WalkRow{"JustOutsideTheClearance", {4.9f, 0, 12}, true},
                                           WalkRow{"AgainstTheBin", {-10, 0, 9}, false},
                                           WalkRow{"OutsideTheCity", {30, 0, 0}, false},
                                           WalkRow{"OnTheRoof", {10, 20.3f, 12}, false},
                                           WalkRow{"BelowTheGround", {0, -3, 0}, false}),
                         RowName{});

TEST(CityLayout, LevelPointsInsideBuildingsAndUnknownVehiclesAreReported) {
  std::vector<std::string> errors;
  const auto city = game::ParseCityLayout(MinimalCity(), "city.json", errors);
  auto levels = game::ParseLevelData(MinimalLevels(), "levels.json", errors);
  // Both results are dereferenced below, so the test stops here if either document was refused.
  ASSERT_TRUE(city && levels) << ::testing::PrintToString(errors);
  // The faults are put in after parsing because parsing knows nothing of the city and accepts such
  // values. This point is the centre of the tower.
  levels->levelsSetting[0].enemies[0].patrolPoints[1].position = {10, 0, 12};
  // The level refers to a vehicle by a path with a leading slash, while the city lists plain
  // names; the only one there is Car1.
  levels->levelsSetting[0].chaseableInfo = {{"Getaway", {"/Car2", {}}}};
  game::CheckLevelsAgainstCity(*levels, *city, 1.0f, errors);
  // Both problems must appear, so the check goes on after the first one. ElementsAre also fixes
  // their order, with the way point ahead of the vehicle.
  EXPECT_THAT(errors,
              ElementsAre(StartsWith("levels.json: /levelsSetting/0/enemies/0/patrolPoints/1: "
                                     "[10, 0, 12] is not walkable ground in city.json"),
                          StartsWith("levels.json: /levelsSetting/0/chaseableInfo/0/chaseable: "
                                     "\"/Car2\" is none of the vehicles")));
}

}  // namespace
}  // namespace gametest
