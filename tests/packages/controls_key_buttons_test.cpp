// Keyboard shortcuts hold on-screen buttons as a finger would.

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "packages/controls/key_buttons.h"
#include "support/world_fixture.h"

namespace {

// A canvas with one button and a KeyButtons component that ties J and the pad's West button to it
// by object name. Tests feed raw input, step, and read the log of presses and clicks.
class KeyButtonsTest : public test::WorldTest {
 protected:
  void SetUp() override {
    ui = &world.AddSystem<engine::UiSystem>();
    input = &world.AddSystem<engine::InputSystem>(ui);
    engine::Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::UiRect>();
    engine::Object& punch = world.CreateObject("OnPunch_Clicked", &canvas);
    punch.AddComponent<engine::UiRect>();
    auto& button = punch.AddComponent<engine::UiButton>();
    button.AddPressListener([this](bool down) { presses.push_back(down); });
    button.AddListener([this] { ++clicks; });
    auto& keys = canvas.AddComponent<packages::KeyButtons>();
    // The second binding names an object that does not exist, so the tests also show that such a
    // binding does no harm.
    keys.bindings = {{"J", "West", "OnPunch_Clicked", "Punch"}, {"Q", "", "NoSuchButton", ""}};
    Step();
  }
  engine::UiSystem* ui = nullptr;
  engine::InputSystem* input = nullptr;
  // Destroyed before the base fixture, while the button's listeners still point here. A test must
  // therefore let go of the button before it ends.
  std::vector<bool> presses;
  int clicks = 0;
};

// The listener hears changes only: one true on the way down, one false on the way up, and the
// click comes with the release.
TEST_F(KeyButtonsTest, HoldingAKeyHoldsTheButtonUntilItIsReleased) {
  input->FeedKey(engine::Key::J, true);
  Step();
  EXPECT_EQ(presses, (std::vector<bool>{true}));
  Steps(3);
  EXPECT_EQ(presses.size(), 1u) << "held, not repeated";
  input->FeedKey(engine::Key::J, false);
  Step();
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));
  EXPECT_EQ(clicks, 1);
}

// Both events arrive before the step, so the key is already up when the frame runs. Looking only
// at the key's current state would miss the tap.
TEST_F(KeyButtonsTest, ATapWithinOneFrameIsAWholeClick) {
  input->FeedKey(engine::Key::J, true);
  input->FeedKey(engine::Key::J, false);
  Step();
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));
  EXPECT_EQ(clicks, 1);
  input->FeedKey(engine::Key::Q, true);  // bound to no button on screen: nothing happens
  Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(KeyButtonsTest, AGamepadButtonHoldsTheButtonAndAKeyDoesNotEndItsHold) {
  input->FeedGamepadButton(0, engine::GamepadButton::West, true);
  Step();
  EXPECT_EQ(presses, (std::vector<bool>{true}));
  input->FeedKey(engine::Key::J, true);
  input->FeedKey(engine::Key::J, false);
  Step();
  EXPECT_EQ(presses, (std::vector<bool>{true})) << "the pad holds it; the key's tap is ignored";
  input->FeedGamepadButton(0, engine::GamepadButton::West, false);
  Step();
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(KeyButtonsTest, AButtonBehindAPanelIsNotPressed) {
  // Created after the button under the same canvas, so it lies on top. Anchors from 0 to 1 with
  // size 0 stretch it over its parent, and the image gives it something to catch a press with.
  engine::Object& panel = world.CreateObject("Panel", world.FindByPath("/Canvas"));
  auto& cover = panel.AddComponent<engine::UiRect>();  // the whole canvas, over the button
  cover.anchorMin = engine::Vec2(0.0f);
  cover.anchorMax = engine::Vec2(1.0f);
  cover.size = engine::Vec2(0.0f);
  panel.AddComponent<engine::UiImage>();
  Step();
  input->FeedKey(engine::Key::J, true);
  Step();
  EXPECT_TRUE(presses.empty()) << "a finger could not reach it either";
  // Released before the panel goes, so that the press below is a new one.
  input->FeedKey(engine::Key::J, false);
  panel.SetActive(false);
  Step();
  input->FeedKey(engine::Key::J, true);
  Step();
  EXPECT_EQ(presses, (std::vector<bool>{true})) << "once the panel is gone it is";
  input->FeedKey(engine::Key::J, false);  // let go before the fixture's log goes
  Step();
}

TEST_F(KeyButtonsTest, ThePlayersStoredBindingReplacesTheDatasAtOnce) {
  auto tap = [this](engine::Key key) {
    input->FeedKey(key, true);
    input->FeedKey(key, false);
    Step();
  };
  // Stored after SetUp has already stepped, so the setting must be noticed while running. Its key
  // is the prefix plus the button's object name.
  settings.SetString("KeyBind:OnPunch_Clicked", "G");
  tap(engine::Key::J);
  EXPECT_EQ(clicks, 0) << "the data's key rests";
  tap(engine::Key::G);
  EXPECT_EQ(clicks, 1);
  settings.SetString("KeyBind:OnPunch_Clicked", "NoSuchKey");  // a hand-edited file
  tap(engine::Key::J);
  EXPECT_EQ(clicks, 2) << "a name that is no key leaves the data's";
}

}  // namespace
