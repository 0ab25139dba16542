// The controls page rebinds keys and pad buttons: a binding another control holds is refused and
// the page says who holds it, a new binding acts at once, and the defaults come back.

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/ui/controls_screen.h"
#include "packages/controls/key_buttons.h"
#include "support/world_fixture.h"

namespace {

// A canvas with three clickable buttons, the key bindings that press them, and the controls page
// on top. `clicks` records which button a key really reached, so a test can check a binding by its
// effect as well as by what the page reports.
class ControlsScreenTest : public test::WorldTest {
 protected:
  // The UI system comes first because the input system is given a pointer to it, and the bindings
  // are filled in before the page is added and the first step runs.
  void SetUp() override {
    ui = &world.AddSystem<engine::UiSystem>();
    input = &world.AddSystem<engine::InputSystem>(ui);
    engine::Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::UiRect>();
    float x = 0.0f;
    // The buttons are 50 wide and stand 60 apart, at 60, 120 and 180, so no two overlap. The
    // listener copies `name`, a pointer to a string literal, which stays valid after the loop.
    for (const char* name : {"OnPunch_Clicked", "OnPistolFire:true", "CreateRope"}) {
      engine::Object& button = world.CreateObject(name, &canvas);
      auto& rect = button.AddComponent<engine::UiRect>();
      rect.size = {50.0f, 50.0f};
      rect.anchoredPosition = {x += 60.0f, 0.0f};
      button.AddComponent<engine::UiButton>().AddListener([this, name] { clicks.push_back(name); });
    }
    auto& keys = canvas.AddComponent<packages::KeyButtons>();
    // Key, pad button, the name of the button pressed, and the title the page shows in a refusal.
    // The pistol and the rope deliberately share "RightShoulder".
    keys.bindings = {{"J", "West", "OnPunch_Clicked", "Punch"},
                     {"K", "North", "OnKick_Clicked", "Kick"},
                     {"L", "RightShoulder", "OnPistolFire:true", "Fire the pistol"},
                     {"Q", "RightShoulder", "CreateRope", "Shoot the rope"}};
    engine::Object& page = world.CreateObject("Controls", &canvas);
    page.AddComponent<engine::UiRect>().size = {1000.0f, 400.0f};
    screen = &page.AddComponent<game::ui::ControlsScreen>();
    Step();
  }
  std::size_t Index(const char* button) const {
    const int index = screen->IndexOf(button);
    EXPECT_GE(index, 0) << button;
    return static_cast<std::size_t>(index);
  }
  // Press and release are both fed before the one step, so the whole tap falls into a single
  // frame.
  void Tap(engine::Key key) {
    input->FeedKey(key, true);
    input->FeedKey(key, false);
    Step();
  }
  engine::UiSystem* ui = nullptr;
  engine::InputSystem* input = nullptr;
  game::ui::ControlsScreen* screen = nullptr;
  std::vector<std::string> clicks;
};

// The `false` passed to `Listen` and `Current` means the keyboard, `true` the pad. The page is
// hidden before the last taps, and `clicks` is emptied, so the single click recorded must come
// from G and not from the old key J.
TEST_F(ControlsScreenTest, AKeyPressedAfterTheRowsButtonIsBoundAndActsAtOnce) {
  ASSERT_EQ(screen->Controls().size(), 4u);
  const std::size_t punch = Index("OnPunch_Clicked");
  screen->Listen(punch, false);
  Tap(engine::Key::G);
  EXPECT_EQ(screen->Current(punch, false), "G");
  EXPECT_EQ(settings.GetString("KeyBind:OnPunch_Clicked"), "G");
  screen->GetObject().SetActive(false);  // back to the game
  clicks.clear();
  Tap(engine::Key::J);
  Tap(engine::Key::G);
  EXPECT_EQ(clicks, (std::vector<std::string>{"OnPunch_Clicked"})) << "the old key rests";

  EXPECT_EQ(screen->Current(punch, true), "West") << "the pad button stays";
}

TEST_F(ControlsScreenTest, BindingsAnotherControlHoldsAreRefused) {
  const std::size_t punch = Index("OnPunch_Clicked");
  const std::size_t pistol = Index("OnPistolFire:true");
  const std::size_t rope = Index("CreateRope");
  // The cases run in order against one page, so an accepted binding is still in force for the next
  // row. The rope moves to "LeftStick" and then back to "RightShoulder", which is allowed although
  // the pistol holds it, while Punch is refused the same button.
  struct Case {
    std::size_t control;
    bool pad;
    const char* name;
    bool bound;
    const char* status;  // part of the status line after a refusal
  } cases[] = {
      {punch, false, "K", false, "K is already used by Kick"},
      {punch, true, "North", false, "pad North is already used by Kick"},
      {punch, false, "F1", false, "F1 shows the list of keys"},
      {punch, false, "NoSuchKey", false, ""},
      {punch, true, "RightShoulder", false, "used by Fire the pistol"},
      // Pistol and rope share the right shoulder in the game's own layout.
      {rope, true, "LeftStick", true, ""},
      {rope, true, "RightShoulder", true, ""},
      {pistol, false, "Q", false, "used by Shoot the rope"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screen->Bind(c.control, c.pad, c.name), c.bound) << c.name;
    // An empty status marks a row whose message is not checked.
    if (!c.bound && *c.status != '\0') {
      EXPECT_NE(screen->Status().find(c.status), std::string::npos)
          << c.name << ": " << screen->Status();
    }
  }
  EXPECT_EQ(screen->Current(punch, false), "J");
  EXPECT_EQ(screen->Current(punch, true), "West");
  EXPECT_FALSE(settings.HasKey("PadBind:CreateRope")) << "back on its own button: no replacement";
}

// G is tapped after Escape to prove the wait is over: a page still listening would bind it. One
// key and one pad button are then replaced, so that restoring has both kinds to undo, and the
// empty store shows that defaults are kept as the absence of an entry.
TEST_F(ControlsScreenTest, EscapeGivesUpAndDefaultsComeBack) {
  const std::size_t punch = Index("OnPunch_Clicked");
  screen->Listen(punch, false);
  Tap(engine::Key::Escape);
  Tap(engine::Key::G);
  EXPECT_EQ(screen->Current(punch, false), "J") << "Escape ended the wait";
  ASSERT_TRUE(screen->Bind(punch, false, "G"));
  ASSERT_TRUE(screen->Bind(Index("CreateRope"), true, "LeftStick"));
  screen->RestoreDefaults();
  EXPECT_EQ(screen->Current(punch, false), "J");
  EXPECT_EQ(screen->Current(Index("CreateRope"), true), "RightShoulder");
  EXPECT_EQ(settings.Entries().size(), 0u);
}

}  // namespace
