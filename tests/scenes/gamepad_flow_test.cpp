// The game with a gamepad only, in the real scenes: the menu's focus moves with the D-pad, South
// confirms and East goes back (the exit question included), a level starts; in the level the
// message is confirmed with South, the D-pad switches forms and the left stick walks the hero.

#include <string>

#include "engine/input/input_system.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_system.h"
#include "game/core/player_type.h"
#include "game/core/ui_manager.h"
#include "game/heroes/player_manager.h"
#include "scene_world.h"

namespace {

using engine::GamepadButton;

class GamepadFlow : public scenetest::SceneWorld {
 protected:
  // These statics outlive the world, so values left by an earlier test in the same process would
  // carry over into this one.
  GamepadFlow() {
    game::UiManager::IsPlayerAlive = false;
    game::UiManager::IsStart = false;
    game::PlayerManager::currentPlayerType = game::PlayerType::Normal;
    ui = world.GetSystem<engine::UiSystem>();
    input = world.GetSystem<engine::InputSystem>();
  }

  // Holds the button for two frames so that the press is seen, then gives the game ten frames to
  // react before the caller looks at focus or panels.
  void Tap(GamepadButton button) {
    input->FeedGamepadButton(0, button, true);
    Frames(2);
    input->FeedGamepadButton(0, button, false);
    Frames(10);
  }
  // Returns a readable word instead of dereferencing null, so the test can also expect that
  // nothing has focus.
  std::string Focused() const {
    const engine::UiSelectable* focus = ui->Focus();
    return focus != nullptr ? focus->GetObject().Name() : "(none)";
  }
  // Needs the whole parent chain active: a panel under an inactive parent counts as hidden, and so
  // does a path that finds no object.
  bool Shown(const char* path) const {
    const engine::Object* o = world.FindByPath(path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  std::string Scene() const { return world.Scenes().ActiveScene().name; }

  engine::UiSystem* ui = nullptr;
  engine::InputSystem* input = nullptr;
};

TEST_F(GamepadFlow, FromTheMenuIntoALevelAndPlayingIt) {
  ASSERT_TRUE(problems.empty()) << problems.front();
  ASSERT_TRUE(world.Scenes().LoadScene(scenes::kMainMenuScene));
  input->SetGamepadConnected(0, true);
  Frames(5);
  EXPECT_EQ(Focused(), "OnPlayClick") << "a pad is connected: the first button shows its focus";

  Tap(GamepadButton::East);  // back on the main panel asks whether to leave
  ASSERT_TRUE(Shown("/MainMenu/ExitPanel"));
  EXPECT_EQ(Focused(), "OnExitNo") << "the safe answer comes first";
  Tap(GamepadButton::East);
  EXPECT_FALSE(Shown("/MainMenu/ExitPanel")) << "back on the question answers no";

  EXPECT_EQ(Focused(), "OnPlayClick");
  Tap(GamepadButton::South);
  ASSERT_TRUE(Shown("/MainMenu/MissionPanel"));
  EXPECT_EQ(Focused(), "OnMission1_Clicked");
  Tap(GamepadButton::DPadRight);
  EXPECT_EQ(Focused(), "OnMission2_Clicked");
  // Focus goes back to mission 1 first, because South confirms whichever button has focus.
  Tap(GamepadButton::DPadLeft);
  Tap(GamepadButton::South);
  ASSERT_TRUE(Shown("/MainMenu/Mission1Levels"));
  EXPECT_EQ(Focused(), "LoadLevelM1:1");
  EXPECT_EQ(ui->FindReachableByName("LoadLevelM1:2"), nullptr)
      << "level 2 is locked: its lock covers it, for a finger as for the pad";
  Tap(GamepadButton::South);
  // The menu hands its choice over through the store: mission 1, level 1.
  EXPECT_EQ(store_.GetInt("MISSION", 0), 1);
  EXPECT_EQ(store_.GetInt("M1_LEVEL", 0), 1);
  // Loading takes a varying number of frames, so this polls for at most 600 and the assertion
  // after it reports a timeout.
  for (int i = 0; i < 600 && Scene() != scenes::kGameplayScene; ++i)
    Frames(1);
  ASSERT_EQ(Scene(), scenes::kGameplayScene);

  for (int i = 0; i < 600 && !Shown("/Hud/MessagePopup"); ++i)
    Frames(1);
  ASSERT_TRUE(Shown("/Hud/MessagePopup"));
  Frames(30);
  EXPECT_EQ(Focused(), "OnUnderstandClick");
  Tap(GamepadButton::South);
  EXPECT_TRUE(game::UiManager::IsStart) << "confirming the message starts the timer";
  EXPECT_FALSE(Shown("/Hud/MessagePopup"));
  EXPECT_EQ(Focused(), "(none)") << "no panel: the HUD's navigation rests";

  const engine::Object* rig = world.FindByPath("/PlayerRig");
  ASSERT_NE(rig, nullptr);
  // This comes after the message is closed, since with a panel up the D-pad moves the focus
  // instead of switching forms.
  Tap(GamepadButton::DPadLeft);
  Frames(60);
  EXPECT_EQ(game::PlayerManager::currentPlayerType, game::PlayerType::Monster)
      << "the D-pad switches forms once no panel is up";

  auto* manager = rig->GetComponent<game::PlayerManager>();
  ASSERT_NE(manager, nullptr);
  // Read after the switch, so that both positions belong to the monster and the distance measures
  // walking, not the change of form.
  const engine::Vec3 start = manager->GetCurrentPlayer()->Position();
  // The axis keeps the fed value, so one call walks the hero for all 60 frames; feeding zero
  // afterwards stops it before the pause check.
  input->FeedGamepadAxis(0, engine::GamepadAxis::LeftY, 1.0f);
  Frames(60);
  input->FeedGamepadAxis(0, engine::GamepadAxis::LeftY, 0.0f);
  EXPECT_GT(engine::Distance(manager->GetCurrentPlayer()->Position(), start), 1.0f)
      << "the left stick walks the hero";

  Tap(GamepadButton::Start);
  EXPECT_TRUE(Shown("/Hud/Panels/Pause"));
  EXPECT_EQ(Focused(), "OnPauseAndResume");
  // South works again as confirm here because the pause panel has brought the focus back, on the
  // button that resumes.
  Tap(GamepadButton::South);
  EXPECT_FALSE(Shown("/Hud/Panels/Pause")) << "resumed";
}

}  // namespace
