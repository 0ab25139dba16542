// The mission flow of a level: the typed message and its n + 1 steps, the timer held until the
// message is confirmed, the intro camera tour, and completion 5 s after the kill that reaches
// the target (and again for every later kill).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_text.h"
#include "game/core/mission_hud.h"
#include "game/core/settings_keys.h"
#include "game/core/ui_manager.h"
#include "game/mission/game_controller.h"
#include "game/mission/mission_progress.h"
#include "support/world_fixture.h"

namespace {

using game::GameController;
namespace progress = game::mission_progress;

// Stands in for the HUD and only records. Storing the game time of a completion, not just a count,
// lets a test subtract the time of the kill and check the delay, while the vector's size gives the
// number of completions.
class RecordingMissionHud : public engine::Component, public game::MissionHud {
 public:
  void OnEnemyKill(int kills) override { shownKills.push_back(kills); }
  void OnMissionCompleted() override { completedAt.push_back(GetWorld().GetTime().GameTime()); }
  std::vector<int> shownKills;
  std::vector<double> completedAt;
};

class MissionFlow : public test::WorldTest {
 protected:
  MissionFlow() {
    engine::Log::SetQuiet(true);
    engine::Log::ClearCapture();
    // Both fields are statics, so they outlive the fixture. Without this reset, a test that
    // confirmed the message would leave the timer started for the next one, and the check that no
    // time runs before the confirmation would fail.
    game::UiManager::IsStart = false;
    game::UiManager::timeLeft = 0.0f;
    popup = &world.CreateObject("MessagePopup");
    popup->SetActive(false);
    title = &world.CreateObject("MessageTitle").AddComponent<engine::UiText>();
    desc = &world.CreateObject("MessageDesc").AddComponent<engine::UiText>();
    hud = &world.CreateObject("HUD").AddComponent<RecordingMissionHud>();
    // The controller is created with no level records, so its own set-up does nothing; the
    // tests fill in the level afterwards and run the flow themselves.
    engine::Object& holder = world.CreateObject("GameController");
    // The holder stays inactive while the component is added, so the mission and level choice is
    // already stored when the controller becomes active.
    holder.SetActive(false);
    // Level 1, chosen as the menu chooses it, so every build type runs the same flow.
    world.Settings().SetInt(game::SettingsKeys::MISSION, 1);
    world.Settings().SetInt(game::SettingsKeys::M1_LEVEL, 1);
    controller = &holder.AddComponent<GameController>();
    holder.SetActive(true);
    // One record is enough: level 1 is index 0, the index the tests pass to the routines. The 75 s
    // come back as timeLeft after the confirmation, and the target of 3 makes the third kill the
    // first that completes.
    controller->levelsSetting.resize(1);
    controller->levelsSetting[0].levelTime = 75.0f;
    controller->levelsSetting[0].totalKill = 3;
    // The second text is the title and the third the description. "Find" has four characters, so
    // at 0.1 s a step it is typed in about 0.4 s.
    controller->levelStartingMessage = {{"Level 1", "Clear the street", "Find"}};
    controller->messagePopup.path = "/MessagePopup";
    controller->messageTitle.path = "/MessageTitle";
    controller->messageDesc.path = "/MessageDesc";
    controller->typingSpeed = 0.1f;
    controller->startingWait = 0.5f;
    // Drops whatever the set-up logged, so a test starts with an empty capture.
    engine::Log::ClearCapture();
  }
  // Undoes the constructor's SetQuiet(true); the switch is static and would otherwise stay on for
  // tests outside this fixture.
  ~MissionFlow() override { engine::Log::SetQuiet(false); }

  void RunUntil(double gameTime) {
    // The small slack stops a clock that rounds to just under the target from costing one more
    // frame. The loop needs game time to advance, so it must not be used while time stands still;
    // a target already passed runs no frame.
    while (world.GetTime().GameTime() < gameTime - 1e-9)
      Step();
  }

  // Every distinct text the description shows, frame by frame, over `seconds`.
  std::vector<std::string> WatchDescription(double seconds) {
    // Seeded with the text on show at the call, so the list is never empty: a description that
    // stays "" gives {""}. Only a repeat of the previous entry is skipped, so a text that came
    // back later would be listed again.
    std::vector<std::string> shown{desc->text};
    // A frame is 0.02 s, so 1.0 s gives 50 frames; the cast drops any fraction of a frame.
    for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
      Step();
      if (desc->text != shown.back()) shown.push_back(desc->text);
    }
    return shown;
  }

  engine::Object* popup = nullptr;
  engine::UiText* title = nullptr;
  engine::UiText* desc = nullptr;
  RecordingMissionHud* hud = nullptr;
  GameController* controller = nullptr;
};

// The steps hold the texts in the order they appear, starting with the empty one, so a description
// of n characters needs n + 1 entries.
struct TypingRow {
  const char* name;
  const char* description;
  std::vector<std::string> steps;
};

class Typing : public MissionFlow, public testing::WithParamInterface<TypingRow> {};

TEST_P(Typing, ShowsNPlusOneStepsAndKeepsTheWholeText) {
  const TypingRow& row = GetParam();
  controller->levelStartingMessage[0].Description = row.description;
  // Old text that has to vanish. With an empty label the next check would pass even if the routine
  // cleared nothing.
  desc->text = "stale";
  // No frame runs between this call and the check below, so the routine must reach its first wait
  // inside StartRoutine.
  const engine::RoutineId id = controller->StartRoutine(progress::TypeMessage(controller, 0));
  EXPECT_EQ(desc->text, "") << "the first step shows the empty text at once";
  // Longer than the longest row needs (four waits of 0.1 s), so the routine has ended by the time
  // IsRunning is checked.
  const std::vector<std::string> shown = WatchDescription(1.0);
  EXPECT_EQ(shown, row.steps);
  EXPECT_EQ(controller->currentText, row.description);
  EXPECT_FALSE(world.Routines().IsRunning(id));
}

// The last row starts with one character of two UTF-8 bytes; typing byte by byte would show half
// of it as an extra step. Its "a" is a separate literal because a hex escape takes in every hex
// digit that follows, and "a" is one.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, Typing,
    testing::Values(TypingRow{"Empty", "", {""}},
                    TypingRow{"FourCharacters", "Find", {"", "F", "Fi", "Fin", "Find"}},
                    TypingRow{"MultiByteCharacters",
                              "\xC3\x87"
                              "a",
                              {"", "\xC3\x87",
                               "\xC3\x87"
                               "a"}}),
    [](const testing::TestParamInfo<TypingRow>& p) { return std::string(p.param.name); });

// The checks lie on either side of the 0.1 s wait, at 0.08 s and 0.12 s, so they don't depend on
// which frame rounding assigns to 0.10 s.
TEST_F(MissionFlow, TypingWaitsTypingSpeedBetweenSteps) {
  controller->StartRoutine(progress::TypeMessage(controller, 0));
  Steps(4);  // 0.08 s
  EXPECT_EQ(desc->text, "");
  Steps(2);  // 0.12 s
  EXPECT_EQ(desc->text, "F");
}

TEST_F(MissionFlow, MessageShowsTheTitleAfterOneSecondThenTypesAndHoldsTheTimer) {
  title->text = "old";
  desc->text = "old";
  controller->StartRoutine(progress::MessageSetup(controller));
  EXPECT_EQ(title->text, "");
  EXPECT_EQ(desc->text, "");
  // 49 frames are 0.98 s and two more make 1.02 s, which brackets the one-second wait before the
  // panel opens.
  Steps(49);
  EXPECT_FALSE(popup->ActiveSelf()) << "0.98 s";
  Steps(2);
  EXPECT_TRUE(popup->ActiveSelf());
  EXPECT_EQ(title->text, "Clear the street");
  EXPECT_EQ(desc->text, "") << "typing starts startingWait later";
  // Covers the 0.5 s of startingWait plus about 0.4 s of typing, with time to spare.
  const std::vector<std::string> shown = WatchDescription(1.2);
  EXPECT_EQ(shown.back(), "Find");
  EXPECT_FALSE(game::UiManager::IsStart) << "no time runs before the confirmation";
  EXPECT_FLOAT_EQ(game::UiManager::timeLeft, 0.0f);

  progress::UnderstandClick(*controller);
  EXPECT_TRUE(game::UiManager::IsStart);
  EXPECT_FLOAT_EQ(game::UiManager::timeLeft, 75.0f);
  EXPECT_FALSE(popup->ActiveSelf()) << "the confirm button hides the panel";
}

TEST_F(MissionFlow, PauseHoldsTheMessageWaits) {
  controller->StartRoutine(progress::MessageSetup(controller));
  // 100 frames would be 2 s at normal speed, twice the wait. The 51 frames after the pause are
  // 1.02 s, a full wait counted from the start, so the paused frames must have added nothing.
  world.GetTime().SetTimeScale(0.0f);
  Steps(100);
  EXPECT_FALSE(popup->ActiveSelf());
  world.GetTime().SetTimeScale(1.0f);
  Steps(51);
  EXPECT_TRUE(popup->ActiveSelf());
}

TEST_F(MissionFlow, IntroTourVisitsEachViewForItsDelayThenSwitchesTheCameraOff) {
  engine::Object& camera = world.CreateObject("IntroCamera");
  auto& tour = controller->levelsSetting[0].introCamSettings;
  tour.Camera.path = "/IntroCamera";
  tour.CamInfo = {{"Street", {{10, 5, 0}, engine::FromEuler({20, 90, 0})}, 0.5f},
                  {"Square", {{-10, 8, 4}, engine::FromEuler({30, 0, 0})}, 1.0f}};
  controller->StartRoutine(progress::IntroCameraTour(controller, 0));
  EXPECT_TRUE(engine::ApproximatelyEqual(camera.GetTransform().Position(), {10, 5, 0}))
      << "the first view is taken at once";
  // The first view lasts 0.5 s: frame 24 (0.48 s) still shows it and frame 26 (0.52 s) shows the
  // second. That one lasts 1.0 s, so after 50 more frames, at 1.52 s, the tour is over.
  Steps(24);  // 0.48 s
  EXPECT_TRUE(engine::ApproximatelyEqual(camera.GetTransform().Position(), {10, 5, 0}));
  Steps(2);
  EXPECT_TRUE(engine::ApproximatelyEqual(camera.GetTransform().Position(), {-10, 8, 4}));
  EXPECT_LT(engine::Angle(camera.GetTransform().Rotation(), engine::FromEuler({30, 0, 0})), 0.01f);
  EXPECT_TRUE(camera.ActiveSelf());
  Steps(50);
  EXPECT_FALSE(camera.ActiveSelf()) << "after the last view";
}

TEST_F(MissionFlow, TourWithoutViewsSwitchesTheCameraOffAtOnce) {
  engine::Object& camera = world.CreateObject("IntroCamera");
  controller->levelsSetting[0].introCamSettings.Camera.path = "/IntroCamera";
  // With no views there is nothing to wait for, so the camera goes off inside this call, before
  // any frame runs.
  controller->StartRoutine(progress::IntroCameraTour(controller, 0));
  EXPECT_FALSE(camera.ActiveSelf());
}

TEST_F(MissionFlow, CompletionFollowsFiveSecondsAfterTheTargetKillAndEachLaterOne) {
  // The count is static and would carry over from an earlier test, shifting which kill reaches the
  // target.
  GameController::enemiesKilled = 0;
  controller->OnKillUpdate();
  controller->OnKillUpdate();
  // Six seconds is longer than the completion delay, so a completion wrongly started by the first
  // or second kill would have arrived by now.
  RunUntil(6.0);
  EXPECT_TRUE(hud->completedAt.empty()) << "kills one and two only count";
  const double third = world.GetTime().GameTime();
  controller->OnKillUpdate();
  // The fourth kill comes 2 s after the third, while the first delay is still running. With kills
  // at about 6 s and 8 s, completions are due at about 11 s and 13 s, so neither kill may cancel
  // or restart the other's wait.
  RunUntil(third + 2.0);
  const double fourth = world.GetTime().GameTime();
  controller->OnKillUpdate();
  RunUntil(fourth + 6.0);
  EXPECT_EQ(hud->shownKills, (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(hud->completedAt.size(), 2u);
  // The tolerance is a little over one 0.02 s frame, because a wait can only end on a frame.
  EXPECT_NEAR(hud->completedAt[0] - third, 5.0, 0.03);
  EXPECT_NEAR(hud->completedAt[1] - fourth, 5.0, 0.03);
}

TEST_F(MissionFlow, ATargetOfZeroCompletesOnTheFirstKillAndNoKillNeverCompletes) {
  GameController::enemiesKilled = 0;
  // The first kill makes the count 1, already past a target of 0, so a test for equality would
  // miss it. The kill comes at 10 s and its completion at about 15 s, before the run ends at 16 s.
  controller->levelsSetting[0].totalKill = 0;
  RunUntil(10.0);
  EXPECT_TRUE(hud->completedAt.empty());
  controller->OnKillUpdate();
  RunUntil(16.0);
  EXPECT_EQ(hud->completedAt.size(), 1u);
}

TEST_F(MissionFlow, AllKilledIsLoggedOnlyForLevelsWithPickables) {
  for (bool pickables : {false, true}) {
    engine::Log::ClearCapture();
    // Set back to 2 on both passes, so the single kill reaches the target of 3 and only
    // isSpawnPickable differs between them.
    GameController::enemiesKilled = 2;
    controller->levelsSetting[0].isSpawnPickable = pickables;
    controller->OnKillUpdate();
    const auto lines = engine::Log::Captured();
    const bool logged = std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
      return l.text == "All killed...";
    });
    EXPECT_EQ(logged, pickables) << "isSpawnPickable " << pickables;
  }
}

}  // namespace
