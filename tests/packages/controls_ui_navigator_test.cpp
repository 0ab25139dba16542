// Moving through buttons with a gamepad or the arrow keys: where the focus goes, what confirms and
// goes back, what a panel on top does, and where a navigator with scopes stays idle.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "packages/controls/ui_navigator.h"
#include "support/world_fixture.h"

namespace {

using engine::GamepadButton;
using engine::Object;
using engine::Vec2;

// Holds the menu that the tests walk through and counts clicks by button name. The navigator is
// not added here: each test calls Navigator() itself, so it can set scopes before the first step.
class UiNavigatorTest : public test::WorldTest {
 protected:
  // A menu: Play, Rate and More in a row across the middle, Back below Rate, and an exit panel
  // (a full-screen shade with Yes and No) that starts hidden.
  void SetUp() override {
    ui = &world.AddSystem<engine::UiSystem>(1280, 720);
    input = &world.AddSystem<engine::InputSystem>(ui);
    menu = &world.CreateObject("Menu");
    menu->AddComponent<engine::Canvas>();
    menu->AddComponent<engine::UiRect>();
    Button(*menu, "Play", {-300, 0});
    Button(*menu, "Rate", {0, 0});
    Button(*menu, "More", {300, 0});
    // The listener reads exitPanel when it is clicked, not now, so it may be attached before the
    // panel exists.
    Button(*menu, "Back", {0, -200}).AddListener([this] { exitPanel->SetActive(true); });
    // Made after the menu's buttons so that it lies above them. Its stretched image covers them
    // all, which is what puts them out of reach while the panel is shown.
    exitPanel = &world.CreateObject("ExitPanel", menu);
    auto& shade = exitPanel->AddComponent<engine::UiRect>();
    shade.anchorMin = Vec2(0.0f);
    shade.anchorMax = Vec2(1.0f);
    shade.size = Vec2(0.0f);
    exitPanel->AddComponent<engine::UiImage>();
    Button(*exitPanel, "Yes", {-150, 0});
    Button(*exitPanel, "No", {150, 0}).AddListener([this] { exitPanel->SetActive(false); });
    exitPanel->SetActive(false);
  }

  // Positions are offsets from the parent's centre with y up, so {0, -200} is below the middle.
  // The counting listener is added first; callers add their own action through the returned
  // reference.
  engine::UiButton& Button(Object& parent, const std::string& name, Vec2 at) {
    Object& object = world.CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::UiRect>();
    rect.anchorMin = rect.anchorMax = Vec2(0.5f);
    rect.anchoredPosition = at;
    rect.size = Vec2(200, 80);
    auto& button = object.AddComponent<engine::UiButton>();
    button.AddListener([this, name] { ++clicks[name]; });
    return button;
  }

  packages::UiNavigator& Navigator() {
    auto& navigator = menu->AddComponent<packages::UiNavigator>();
    // Both lists are in order of priority and the first reachable name wins. No stands first
    // because it can be reached only while the panel is open; otherwise the choice falls to Back
    // or Play.
    navigator.backButtons = {"No", "Back"};
    navigator.preferred = {"No", "Play"};
    return navigator;
  }

  std::string Focused() const {
    const engine::UiSelectable* focus = ui->Focus();
    return focus != nullptr ? focus->GetObject().Name() : "(none)";
  }

  // Takes one frame down and one frame up, so a click that comes on release has happened on
  // return. At 0.04 s in all it is too short to set off the repeat.
  void Tap(GamepadButton button) {
    input->FeedGamepadButton(0, button, true);
    Step();
    input->FeedGamepadButton(0, button, false);
    Step();
  }

  engine::UiSystem* ui = nullptr;
  engine::InputSystem* input = nullptr;
  Object* menu = nullptr;
  Object* exitPanel = nullptr;
  std::map<std::string, int> clicks;
};

TEST_F(UiNavigatorTest, ArrowsMoveTheFocusToTheNearestButtonThatWayAndEnterClicksIt) {
  Navigator();
  Step();
  EXPECT_EQ(Focused(), "(none)") << "no gamepad: no outline until the keys are used";
  struct Row {
    engine::Key key;
    const char* focus;
  };
  const Row rows[] = {
      {engine::Key::Right, "Play"},  // the first input shows the first focus
      {engine::Key::Right, "Rate"}, {engine::Key::Right, "More"},
      {engine::Key::Right, "More"},  // nothing further right: it stays
      {engine::Key::Down, "Back"},   // below, although More is nearer Rate's row
      {engine::Key::Up, "Rate"},    {engine::Key::Left, "Play"},
  };
  // The rows are one continuous walk, so each expected focus depends on the row before it.
  // Releasing the key between rows makes every row a new push.
  for (const Row& row : rows) {
    input->FeedKey(row.key, true);
    Step();
    input->FeedKey(row.key, false);
    Step();
    EXPECT_EQ(Focused(), row.focus) << engine::KeyName(row.key);
  }
  input->FeedKey(engine::Key::Enter, true);
  Step();
  EXPECT_TRUE(ui->Focus()->IsPressed()) << "held while Enter is held";
  // The click waits for the release, as it does with a finger.
  EXPECT_EQ(clicks["Play"], 0);
  input->FeedKey(engine::Key::Enter, false);
  Step();
  EXPECT_EQ(clicks["Play"], 1);
}

TEST_F(UiNavigatorTest, WithAGamepadThePreferredButtonIsFocusedAndAHeldDirectionRepeats) {
  Navigator();
  input->SetGamepadConnected(0, true);
  Step();
  EXPECT_EQ(Focused(), "Play");
  world.GetTime().SetTimeScale(0.0f);  // paused: the repeat runs on real time
  input->FeedGamepadAxis(0, engine::GamepadAxis::LeftX, 0.9f);
  input->FeedGamepadAxis(0, engine::GamepadAxis::LeftY, 0.3f);  // slanted: the row still wins
  // The push steps in its first frame. Another 0.2 s makes at most 0.3 s held, short of the 0.4 s
  // delay; the next 0.2 s reaches it, and the focus moves once more.
  Step(0.1);
  EXPECT_EQ(Focused(), "Rate") << "the push steps at once";
  Step(0.2);
  EXPECT_EQ(Focused(), "Rate") << "then waits before repeating";
  Step(0.2);
  EXPECT_EQ(Focused(), "More") << "repeats after 0.4 s held";
  // Centred before the tap, so the focus stays on More while South is pressed.
  input->FeedGamepadAxis(0, engine::GamepadAxis::LeftX, 0.0f);
  input->FeedGamepadAxis(0, engine::GamepadAxis::LeftY, 0.0f);
  Step();
  Tap(GamepadButton::South);
  EXPECT_EQ(clicks["More"], 1);
}

TEST_F(UiNavigatorTest, APanelOnTopTakesTheFocusAndBackClosesIt) {
  Navigator();
  input->SetGamepadConnected(0, true);
  Step();
  Tap(GamepadButton::East);  // back: the first reachable back button is Back
  EXPECT_EQ(clicks["Back"], 1);
  ASSERT_TRUE(exitPanel->ActiveSelf());
  // The panel opened during the tap; one more frame lets the navigator settle on its new focus.
  Step();
  EXPECT_EQ(Focused(), "No") << "the preferred button of the panel";
  for (GamepadButton b : {GamepadButton::DPadDown, GamepadButton::DPadLeft})
    Tap(b);
  EXPECT_EQ(Focused(), "Yes") << "only the panel's buttons are reachable: down goes nowhere";
  // Back does not depend on the focus: Yes has it here, yet No is the one clicked.
  Tap(GamepadButton::East);
  EXPECT_EQ(clicks["No"], 1) << "back on the panel is No, not Back behind it";
  EXPECT_EQ(clicks["Yes"], 0);
  EXPECT_FALSE(exitPanel->ActiveSelf());
  // The focus was on Yes, which is now hidden. Of the preferred names No is hidden too, so Play is
  // next.
  Step();
  EXPECT_EQ(Focused(), "Play") << "the panel's focus went with it";
}

TEST_F(UiNavigatorTest, WithScopesItWorksOnlyWhileAScopeIsShown) {
  auto& navigator = Navigator();
  engine::ObjectRef scope;
  scope.object = exitPanel;
  // Set before the first step, so the navigator never runs without its scope.
  navigator.scopes = {scope};
  input->SetGamepadConnected(0, true);
  Step();
  EXPECT_EQ(Focused(), "(none)") << "the panel is hidden: the menu's buttons are not its own";
  Tap(GamepadButton::DPadRight);
  Tap(GamepadButton::South);
  EXPECT_EQ(Focused(), "(none)");
  // Holds only because no clicks[...] lookup came before it: operator[] would add an entry with
  // count 0 and the map would no longer be empty.
  EXPECT_TRUE(clicks.empty());
  exitPanel->SetActive(true);
  Step();
  EXPECT_EQ(Focused(), "No");
  Tap(GamepadButton::South);
  EXPECT_EQ(clicks["No"], 1);
  Step();
  EXPECT_EQ(Focused(), "(none)") << "closed again: idle, and its outline is gone";
}

}  // namespace
