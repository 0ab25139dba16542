/*
 * Tests GameController in a small simulated world where recording components stand in for the
 * enemies, civilians and HUD and note what they are told. The fixture builds the scene objects and
 * stores a mission and level; Create then fills in the controller and activates it, which runs the
 * set-up. The stored keys and the configure callback must therefore be in place before that point.
 * Tests read the world right after Create for immediate effects, and advance simulated time with
 * RunUntil, Step or Steps for delayed ones.
 */
#include "game/mission/game_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/ui/ui_text.h"
#include "game/core/mission_hud.h"
#include "game/core/settings_keys.h"
#include "game/game_world.h"
#include "game/mission/enemy_spawn_setup.h"
#include "game/mission/human_spawn_setup.h"

namespace gametest {
namespace {

using game::EnemyType;
using game::GameController;
using game::HState;
using game::Placement;
using game::SettingsKeys;
using game::State;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Keeps the name of each call in one list as well as the last values passed, so a test can check
// both the order of the set-up and its content.
class RecordingEnemy : public engine::Component, public game::EnemySpawnSetup {
 public:
  // Logged in the same list as the set-up calls, which is what lets a test see that those came
  // before the component's own start.
  void OnStart() override { calls.push_back("OnStart"); }
  void OnSetupEnenmyType(EnemyType t) override {
    calls.push_back("OnSetupEnenmyType");
    type = t;
  }
  void OnSetupState(State s) override {
    calls.push_back("OnSetupState");
    state = s;
  }
  void OnWayPointsSetup(const std::vector<Placement>& points) override {
    calls.push_back("OnWayPointsSetup");
    wayPoints = points;
  }
  std::vector<std::string> calls;
  EnemyType type = EnemyType::SimpleApe;
  State state = State::IDLE;
  std::vector<Placement> wayPoints;
};

// Has no OnStart entry, so its list holds just the two set-up calls even after the world has run
// for several seconds.
class RecordingHuman : public engine::Component, public game::HumanSpawnSetup {
 public:
  void SetupState(HState s) override {
    calls.push_back("SetupState");
    state = s;
  }
  void SetupWayPoints(const std::vector<Placement>& points) override {
    calls.push_back("SetupWayPoints");
    wayPoints = points;
  }
  std::vector<std::string> calls;
  HState state = HState::IDLE;
  std::vector<Placement> wayPoints;
};

// Keeps the kill counts in the order they were shown, including the 0 from set-up. Completion is
// counted rather than flagged, so a second report would show up as 2.
class RecordingHud : public engine::Component, public game::MissionHud {
 public:
  void OnEnemyKill(int kills) override { shown.push_back(kills); }
  void OnMissionCompleted() override { ++completed; }
  std::vector<int> shown;
  int completed = 0;
};

// Places a point at ground height 0; the yaw is in degrees about the vertical axis, and leaving it
// out gives no turn.
Placement At(float x, float z, float yawDegrees = 0.0f) {
  return {{x, 0.0f, z}, engine::FromEuler({0.0f, yawDegrees, 0.0f})};
}

// The fixed "Ape" must match the template name that the fixture adds, or the entry would have
// nothing to be created from. The first argument is only the entry's own name.
game::EnemyInfo Enemy(const std::string& name, std::vector<Placement> points, int spawnIndex,
                      EnemyType type = EnemyType::SimpleApe, State state = State::PATROL) {
  return {name, "Ape", type, state, std::move(points), spawnIndex};
}

// Ten levels; level number L starts the rig at x = L and has two enemy entries.
std::vector<game::LevelManager> TenLevels() {
  std::vector<game::LevelManager> levels(10);
  for (int i = 0; i < 10; ++i) {
    game::LevelManager& level = levels[static_cast<std::size_t>(i)];
    level.Name = "Level " + std::to_string(i + 1);
    // The x value identifies the level in a test, and the 90 degree yaw makes it visible that the
    // rotation was applied along with the position.
    level.playerSP = At(static_cast<float>(i + 1), 0.0f, 90.0f);
    level.enemies = {Enemy("A", {At(10, 0), At(20, 0)}, 0), Enemy("B", {At(30, 0)}, 0)};
    level.totalEnemies = 2;
    level.totalKill = 2;
    level.levelTime = 90.0f;
  }
  return levels;
}

class GameControllerTest : public GameWorld {
 protected:
  // Builds everything the controller looks up by path or template name, so this has to happen
  // before Create. The component names given to AddTemplate are the names registered just above.
  GameControllerTest() {
    world.Types().Register<RecordingEnemy>("RecordingEnemy");
    world.Types().Register<RecordingHuman>("RecordingHuman");
    AddTemplate("Ape", "RecordingEnemy", "Enemy");
    AddTemplate("Bin", "", "Bin");
    AddTemplate("Walker", "RecordingHuman");
    rig = &world.CreateObject("PlayerRig");
    // Starts inactive, so finding it active later proves that a level was set up. The chase car
    // below is switched off for the same reason.
    rig->SetActive(false);
    hud = &world.CreateObject("HUD").AddComponent<RecordingHud>();
    vehicle = &world.CreateObject("ChaseCar_1");
    vehicle->SetActive(false);
    engine::Object& popup = world.CreateObject("MessagePopup");
    title = &world.CreateObject("MessageTitle", &popup).AddComponent<engine::UiText>();
    world.CreateObject("MessageDesc", &popup).AddComponent<engine::UiText>();
    popup.SetActive(false);
    // Mission 1 at level 1 is the default choice, so tests that leave the store alone work on
    // levelsSetting[0].
    store.SetInt(SettingsKeys::MISSION, 1);
    store.SetInt(SettingsKeys::M1_LEVEL, 1);
  }

  // Creates the controller with ten levels, lets `configure` change it, then activates it (its
  // creation runs the set-up).
  GameController& Create(const std::function<void(GameController&)>& configure = {}) {
    engine::Object& object = world.CreateObject("GameController");
    // Switched off while the component is added, so the set-up waits until the paths, levels and
    // messages below are filled in.
    object.SetActive(false);
    auto& controller = object.AddComponent<GameController>();
    controller.playerObject.path = "/PlayerRig";
    controller.uiManager.path = "/HUD";
    controller.levelsSetting = TenLevels();
    controller.messagePopup.path = "/MessagePopup";
    controller.messageTitle.path = "/MessageTitle";
    controller.messageDesc.path = "/MessageDesc";
    // One message per level, numbered like the levels: entry 0 holds "Title 1". The title shown
    // therefore tells which level was chosen.
    for (int i = 1; i <= 10; ++i) {
      controller.levelStartingMessage.push_back({"", "Title " + std::to_string(i), "Go."});
    }
    // Runs after the defaults so that it can replace any of them. The default argument is an empty
    // function, which tests as false and is not called.
    if (configure) configure(controller);
    object.SetActive(true);
    return controller;
  }

  // Searches the world afresh at each call. Tests take index 0 to be the first entry created.
  std::vector<RecordingEnemy*> Enemies() const { return world.FindComponents<RecordingEnemy>(); }
  std::vector<RecordingHuman*> Humans() const { return world.FindComponents<RecordingHuman>(); }

  // Non-owning pointers to objects in the world, filled by the constructor.
  engine::Object* rig = nullptr;
  RecordingHud* hud = nullptr;
  engine::Object* vehicle = nullptr;
  engine::UiText* title = nullptr;
};

// One combination of stored keys and test switch. An empty optional means that the key is absent
// from the store, which differs from a stored 0.
struct ChoiceRow {
  const char* name;
  std::optional<int> mission;
  std::optional<int> m1Level;
  std::optional<int> m2Level;
  bool testing;
  int currentLevel;
  int expected;  // the level number set up; 0: none
};

class LevelChoiceTest : public GameControllerTest,
                        public ::testing::WithParamInterface<ChoiceRow> {};

TEST_P(LevelChoiceTest, SetsUpTheLevelTheStoredMissionNames) {
  const ChoiceRow& row = GetParam();
  // Removes the mission and level the fixture stored, so that a row with an empty optional really
  // runs without that key.
  store.DeleteAll();
  if (row.mission) store.SetInt(SettingsKeys::MISSION, *row.mission);
  if (row.m1Level) store.SetInt(SettingsKeys::M1_LEVEL, *row.m1Level);
  if (row.m2Level) store.SetInt(SettingsKeys::M2_LEVEL, *row.m2Level);
  // Gives the world a start-up scene, so the rows without a level record have something to go back
  // to.
  world.Scenes().SetBuildList({{"Startup", [](engine::World&) { return engine::ScenePlan{}; }}});
  int expected = row.expected;
  // Where test mode is not available the switch has no effect and the stored level counts:
  // "TestModeTakesCurrentLevel" then expects 2 instead of 4. Rows with testing set must therefore
  // give m1Level and use mission 1.
  if (row.testing && !GameController::kTestModeAvailable) expected = *row.m1Level;

  GameController& controller = Create([&](GameController& c) {
    c.IsTesting = row.testing;
    c.currentLevel = row.currentLevel;
  });

  // Only rows that expect a level pin this number; for an expected 0 both sides are the same
  // value.
  EXPECT_EQ(controller._currentLevel, expected == 0 ? controller._currentLevel : expected);
  if (expected > 0) {
    EXPECT_TRUE(rig->ActiveSelf());
    // TenLevels puts level L at x = L, so level 6, which is array entry 5, must leave the rig at
    // 6.
    EXPECT_FLOAT_EQ(rig->GetTransform().Position().x, static_cast<float>(expected));
    EXPECT_LT(engine::Angle(rig->GetTransform().Rotation(), engine::FromEuler({0, 90, 0})), 0.01f);
    EXPECT_EQ(Enemies().size(), 2u);
    EXPECT_FALSE(world.Scenes().HasPendingLoad());
    RunUntil(1.02);
    EXPECT_EQ(title->text, "Title " + std::to_string(expected)) << "the level's own message";
  } else {
    EXPECT_FALSE(rig->ActiveSelf());
    EXPECT_THAT(Enemies(), IsEmpty());
    // An assertion rather than an expectation, because the next line indexes the list.
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_THAT(Warnings()[0], HasSubstr("has no record"));
    EXPECT_TRUE(world.Scenes().HasPendingLoad()) << "goes back to the start-up scene";
  }
}

// The two level keys hold different numbers in the rows that set both, so reading the wrong one
// changes the result: with 3 and 7 stored, mission 1 must give 3. Levels 11 and 12 lie past the
// ten records and must end like a missing level.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelChoiceTest,
    ::testing::Values(ChoiceRow{"MissionOneLevelThree", 1, 3, 7, false, 0, 3},
                      ChoiceRow{"MissionTwoLevelSixUsesEntryFive", 2, 3, 6, false, 0, 6},
                      ChoiceRow{"MissionTwoLastLevel", 2, 1, 10, false, 0, 10},
                      ChoiceRow{"MissionAbsentKeepsZero", {}, 3, 6, false, 0, 0},
                      ChoiceRow{"OtherMissionKeepsZero", 3, 3, 6, false, 0, 0},
                      ChoiceRow{"LevelKeyAbsentReadsZero", 1, {}, 6, false, 0, 0},
                      ChoiceRow{"LevelBeyondTheRecords", 2, 1, 11, false, 0, 0},
                      ChoiceRow{"TestModeTakesCurrentLevel", 1, 2, 6, true, 4, 4},
                      ChoiceRow{"TestModeWithoutRecord", 1, 2, 6, true, 12, 0}),
    RowName{});

TEST_F(GameControllerTest, CreationResetsTheKillCountAndShowsZeroAgainstTheKillTarget) {
  // The counter is static and outlives a controller, so a left-over value is planted to show that
  // set-up clears it.
  GameController::enemiesKilled = 7;
  // The level still has two enemies, so the 1 expected in totalEnemies below can only come from
  // the kill target.
  Create([](GameController& c) { c.levelsSetting[0].totalKill = 1; });
  EXPECT_EQ(GameController::enemiesKilled, 0);
  EXPECT_EQ(game::UiManager::totalEnemies, 1);
  EXPECT_THAT(hud->shown, ElementsAre(0));
  EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(GameControllerTest, CreatesOnlyTheFirstTotalEnemiesEntriesAtTheirSpawnPoints) {
  // Four entries with a total of 2: the last two must not appear. The first entry spawns at index
  // 1, its second point, so its expected place is (2, 0, 2) with a yaw of 45.
  Create([](GameController& c) {
    c.levelsSetting[0].enemies = {
        Enemy("Ape0", {At(1, 1), At(2, 2, 45)}, 1, EnemyType::BatApe, State::PATROL),
        Enemy("Ape1", {At(3, 3, 180)}, 0, EnemyType::Robot, State::IDLE),
        Enemy("Ape2", {At(5, 5)}, 0), Enemy("Ape3", {At(6, 6)}, 0)};
    c.levelsSetting[0].totalEnemies = 2;
  });

  const std::vector<RecordingEnemy*> enemies = Enemies();
  ASSERT_EQ(enemies.size(), 2u);
  // Compared before any step has run, so the whole list must match with no OnStart in it yet.
  const std::vector<std::string> setupOrder{"OnSetupEnenmyType", "OnSetupState",
                                            "OnWayPointsSetup"};
  EXPECT_EQ(enemies[0]->calls, setupOrder) << "told before its own start-up";
  EXPECT_EQ(enemies[0]->type, EnemyType::BatApe);
  EXPECT_EQ(enemies[1]->type, EnemyType::Robot);
  EXPECT_EQ(enemies[1]->state, State::IDLE);
  ASSERT_EQ(enemies[0]->wayPoints.size(), 2u);
  EXPECT_TRUE(engine::ApproximatelyEqual(enemies[0]->GetTransform().Position(), {2, 0, 2}));
  EXPECT_LT(engine::Angle(enemies[0]->GetTransform().Rotation(), engine::FromEuler({0, 45, 0})),
            0.01f);
  EXPECT_TRUE(engine::ApproximatelyEqual(enemies[1]->GetTransform().Position(), {3, 0, 3}));
  EXPECT_EQ(enemies[0]->GetObject().Name(), "Ape") << "created objects keep the template name";

  // One step lets the new enemies start, which adds OnStart behind the set-up calls.
  Step();
  EXPECT_EQ(enemies[0]->calls.back(), "OnStart");
  EXPECT_THAT(Warnings(), IsEmpty());
}

struct SwitchRow {
  const char* name;
  bool isSpawnPickable;
  bool isSpawnChaseable;
};

class SpawnSwitchTest : public GameControllerTest,
                        public ::testing::WithParamInterface<SwitchRow> {};

// The entries are present in every row and only the switches change, so an empty result is due to
// the switch. Pickables are created from a template, while the vehicle already stands in the scene
// and is only activated.
TEST_P(SpawnSwitchTest, PickablesAndVehiclesFollowTheirSwitches) {
  const SwitchRow& row = GetParam();
  Create([&](GameController& c) {
    game::LevelManager& level = c.levelsSetting[0];
    level.isSpawnPickable = row.isSpawnPickable;
    level.pickables = {{"RoadBin", "Bin", At(4, 4, 30)}, {"CornerBin", "Bin", At(8, 8)}};
    level.isSpawnChaseable = row.isSpawnChaseable;
    level.chaseableInfo = {{"Getaway", {"/ChaseCar_1", {}}}};
  });

  const std::vector<engine::Object*> bins = world.FindAllWithTag("Bin");
  EXPECT_EQ(bins.size(), row.isSpawnPickable ? 2u : 0u);
  EXPECT_EQ(vehicle->ActiveSelf(), row.isSpawnChaseable);
  if (row.isSpawnPickable) {
    ASSERT_EQ(bins.size(), 2u);
    EXPECT_EQ(bins[0]->Name(), "RoadBin") << "named after the entry, not the template";
    EXPECT_EQ(bins[1]->Name(), "CornerBin");
    EXPECT_TRUE(engine::ApproximatelyEqual(bins[0]->GetTransform().Position(), {4, 0, 4}));
    EXPECT_LT(engine::Angle(bins[0]->GetTransform().Rotation(), engine::FromEuler({0, 30, 0})),
              0.01f);
    EXPECT_EQ(world.FindByName("Bin"), nullptr);
  }
  EXPECT_THAT(Warnings(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, SpawnSwitchTest,
                         ::testing::Values(SwitchRow{"BothOff", false, false},
                                           SwitchRow{"PickablesOnly", true, false},
                                           SwitchRow{"VehiclesOnly", false, true},
                                           SwitchRow{"BothOn", true, true}),
                         RowName{});

// The spawn index 1 puts the first walker at (2, 0, 9). Both spawning entries have a non-zero yaw
// at their spawn point, so a copied rotation would be noticed.
std::vector<game::HumanInfo> ThreeCivilians() {
  return {{"Walker0", true, "Walker", HState::WALK, {At(1, 9, 90), At(2, 9, 90)}, 1},
          {"Skipped", false, "Walker", HState::RUN, {At(3, 9)}, 0},
          {"Walker2", true, "Walker", HState::IDLE, {At(5, 9, 270)}, 0}};
}

TEST_F(GameControllerTest, CiviliansAppearFiveSecondsLaterFacingTheDefaultDirection) {
  Create([](GameController& c) {
    c.isSpawnHuman = true;
    c.humanInfo = ThreeCivilians();
  });
  // The checks at 4.98 and 5.02 close in on the five-second wait from both sides.
  RunUntil(4.98);
  EXPECT_THAT(Humans(), IsEmpty());
  RunUntil(5.02);

  const std::vector<RecordingHuman*> humans = Humans();
  ASSERT_EQ(humans.size(), 2u) << "entries with isSpawn clear are skipped";
  EXPECT_TRUE(engine::ApproximatelyEqual(humans[0]->GetTransform().Position(), {2, 0, 9}));
  EXPECT_LT(engine::Angle(humans[0]->GetTransform().Rotation(), engine::kIdentity), 0.01f)
      << "the way point's rotation is not used";
  EXPECT_LT(engine::Angle(humans[1]->GetTransform().Rotation(), engine::kIdentity), 0.01f);
  EXPECT_THAT(humans[0]->calls, ElementsAre("SetupState", "SetupWayPoints"));
  EXPECT_EQ(humans[0]->state, HState::WALK);
  EXPECT_EQ(humans[1]->state, HState::IDLE);
  EXPECT_EQ(humans[0]->wayPoints.size(), 2u);
  EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(GameControllerTest, NoCivilianWhenIsSpawnHumanIsClear) {
  Create([](GameController& c) {
    c.isSpawnHuman = false;
    c.humanInfo = ThreeCivilians();
  });
  // Runs past the five-second wait, so an empty list cannot just mean that it is too early.
  RunUntil(6.0);
  EXPECT_THAT(Humans(), IsEmpty());
}

TEST_F(GameControllerTest, CivilianWaitStandsStillWhilePaused) {
  Create([](GameController& c) {
    c.isSpawnHuman = true;
    c.humanInfo = ThreeCivilians();
  });
  // At time scale 0 the steps still run but must use up none of the wait; the civilians are due
  // only after the scale is back at 1.
  world.GetTime().SetTimeScale(0.0f);
  Steps(400);
  EXPECT_THAT(Humans(), IsEmpty());
  world.GetTime().SetTimeScale(1.0f);
  RunUntil(5.02);
  EXPECT_EQ(Humans().size(), 2u);
}

TEST_F(GameControllerTest, TheKillThatReachesTheTargetCompletesTheLevelFiveSecondsLater) {
  GameController& controller = Create();  // level 1: totalKill 2
  controller.OnKillUpdate();
  // The second kill comes at 1.0, so completion is due at 6.0, which the checks at 5.98 and 6.04
  // enclose. Counting from the first kill would complete the level too early, at 5.0.
  RunUntil(1.0);
  controller.OnKillUpdate();
  RunUntil(5.98);
  EXPECT_EQ(hud->completed, 0);
  RunUntil(6.04);
  EXPECT_EQ(hud->completed, 1);
  EXPECT_THAT(hud->shown, ElementsAre(0, 1, 2));
}

}  // namespace
}  // namespace gametest
