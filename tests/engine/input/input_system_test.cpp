// Input state across frames: key and pointer edges, the pointer reaching the UI, gamepads,
// virtual controls, and script actions taking the same paths as the devices.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "support/world_fixture.h"

namespace {

using engine::InputSystem;
using engine::Key;

// Calls `look` from its OnFrame, so a test sees what game code sees in the middle of a frame.
class FrameProbe : public engine::Component {
 public:
  std::function<void()> look;
  void OnFrame() override {
    // An empty std::function throws when called, and the probe exists in every test of the
    // fixture, even those that set no `look`.
    if (look) look();
  }
};

class InputSystemTest : public test::WorldTest {
 protected:
  // The input system gets a pointer to the UI system, through which pointer events reach the
  // buttons, so the UI must exist first. Members are initialised in the order they are declared
  // below, whatever order this list has.
  InputSystemTest()
      : ui(world.AddSystem<engine::UiSystem>(1280, 720)),
        input(world.AddSystem<InputSystem>(&ui)),
        probe(world.CreateObject("Probe").AddComponent<FrameProbe>()) {}

  // A button whose top-left corner is at screen pixel (100, 100), 200x100, under a fresh canvas.
  engine::UiButton& MakeButton(const std::string& name) {
    engine::Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Object& object = world.CreateObject(name, &canvas);
    auto& rect = object.AddComponent<engine::UiRect>();
    // Anchors and pivot at (0, 1) mean the top-left corner. UI offsets grow upwards while screen
    // pixels grow downwards, so an offset of (100, -100) lands on pixel (100, 100). The button
    // then covers x 100 to 300 and y 100 to 200, which is why the tests press at (150, 150) and
    // use (900, 600) as empty screen.
    rect.anchorMin = rect.anchorMax = rect.pivot = engine::Vec2(0, 1);
    rect.anchoredPosition = engine::Vec2(100, -100);
    rect.size = engine::Vec2(200, 100);
    object.AddComponent<engine::UiImage>();
    return object.AddComponent<engine::UiButton>();
  }

  engine::UiSystem& ui;
  InputSystem& input;
  FrameProbe& probe;
};

// "held/down/up" as one string, for compact expectations.
std::string Flags(bool held, bool down, bool up) {
  // The explicit std::string makes the first operand a string; two plain literals can't be joined
  // with +.
  return std::string(held ? "H" : "-") + (down ? "D" : "-") + (up ? "U" : "-");
}

TEST_F(InputSystemTest, KeyEdgesLastExactlyTheNextFrame) {
  std::vector<std::string> seen;
  // Records once for each Step(), from inside the frame. Reading after Step() would miss the
  // edges, since they are cleared when the frame ends.
  probe.look = [&] {
    seen.push_back(Flags(input.KeyHeld(Key::W), input.KeyDown(Key::W), input.KeyUp(Key::W)));
  };
  Step();  // nothing fed
  input.FeedKey(Key::W, true);
  Step();  // pressed before this frame
  Step();  // still held
  EXPECT_TRUE(input.FeedKey("W", false));
  Step();  // released before this frame
  Step();
  input.FeedKey("W", true);  // a tap between two frames
  input.FeedKey("W", false);
  Step();
  Step();
  // One entry for each of the seven steps. The tap between two frames leaves the key up yet shows
  // both edges, "-DU", so a press shorter than a frame is not lost.
  EXPECT_EQ(seen, (std::vector<std::string>{"---", "HD-", "H--", "--U", "---", "-DU", "---"}));

  EXPECT_FALSE(input.FeedKey("w", true)) << "names are matched exactly";
  EXPECT_FALSE(input.FeedKey("Spacebar", true));
  // The refused names must not have touched any key: "w" is not taken as W.
  EXPECT_FALSE(input.KeyHeld(Key::W));
  input.FeedKey(Key::Space, true);
  input.FeedKey(Key::Space, true);  // a repeat is no new edge
  // Ends the frame by hand to clear the first edge; feeding the key again while it is still held
  // must then not raise a new one.
  input.EndFrame();
  input.FeedKey(Key::Space, true);
  EXPECT_FALSE(input.KeyDown(Key::Space));
  EXPECT_TRUE(input.KeyHeld(Key::Space));
}

TEST_F(InputSystemTest, KeyNamesRoundTrip) {
  for (const char* name : {"A", "G", "Z", "0", "9", "F1", "F11", "F12", "Space", "Escape", "Enter",
                           "LeftShift", "Up", "Right"}) {
    SCOPED_TRACE(name);
    const auto key = engine::KeyFromName(name);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(engine::KeyName(*key), name);
  }
  // Goes through the whole enum, so a key added without a name, or with a name already taken,
  // fails here.
  for (int i = 0; i < engine::kKeyCount; ++i) {
    const Key key = static_cast<Key>(i);
    EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key) << engine::KeyName(key);
  }
}

TEST_F(InputSystemTest, PointerPressesTheUiAndKeepsItsOwnEdges) {
  std::vector<std::string> calls;
  engine::UiButton& button = MakeButton("OnJump_Clicked");
  // The press listener hears both press and release, the plain listener only a completed click;
  // one shared list shows their order too.
  button.AddPressListener([&](bool down) { calls.push_back(down ? "press" : "release"); });
  button.AddListener([&] { calls.push_back("click"); });

  input.FeedPointer(150, 150, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"press"})) << "the press reaches the button at once";
  EXPECT_TRUE(input.PointerOverUi());
  EXPECT_TRUE(input.PointerDown());
  EXPECT_TRUE(input.PointerHeld());
  // The end of a frame clears the down edge but not the held state.
  Step();
  EXPECT_FALSE(input.PointerDown());
  // Still down, so this is a move: the call list below must show no second press.
  input.FeedPointer(160, 155, true);  // a move while held
  EXPECT_EQ(input.PointerPosition(), engine::Vec2(160, 155));
  input.FeedPointer(160, 155, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"press", "release", "click"}));
  EXPECT_TRUE(input.PointerUp());
  Step();
  EXPECT_FALSE(input.PointerUp());

  input.FeedPointer(900, 600, true);  // empty screen
  EXPECT_FALSE(input.PointerOverUi()) << "a press on the world is the game's";
  EXPECT_TRUE(input.PointerDown());
  // A click needs press and release on the same button. This press began on empty screen, so the
  // list stays at three calls.
  input.FeedPointer(150, 150, false);  // released over the button: it was not pressed there
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(InputSystemTest, VirtualControlsKeepClampedAxesByName) {
  // Control() makes the entry on first use and returns the same one for that name afterwards. The
  // reference is used again after another control is added, so adding controls must not move
  // existing ones.
  engine::VirtualControl& player = input.Control("PlayerControl");
  EXPECT_EQ(player.Axes(), engine::Vec2(0, 0));
  // Each axis is clamped to -1..1 by itself: 2.0 becomes 1 and 0.5 stays.
  player.SetAxes(0.5f, 2.0f);
  EXPECT_EQ(input.Control("PlayerControl").Axes(), engine::Vec2(0.5f, 1.0f));
  EXPECT_EQ(&input.Control("PlayerControl"), &player);
  input.Control("CameraControl").SetAxes(-3.0f, -0.25f);
  EXPECT_EQ(player.Axes(), engine::Vec2(0.5f, 1.0f)) << "controls are independent";
  Step();
  EXPECT_FLOAT_EQ(input.FindControl("CameraControl")->Horizontal(), -1.0f)
      << "axes are state: a frame does not clear them";
  // Unlike Control(), a lookup through FindControl() doesn't create the control, so an unknown
  // name gives null.
  EXPECT_EQ(input.FindControl("NoSuchControl"), nullptr);
}

TEST_F(InputSystemTest, GamepadsKeepAxesAndButtonEdges) {
  using engine::GamepadAxis;
  using engine::GamepadButton;
  EXPECT_FALSE(input.GamepadConnected(1));
  // The first input from a pad marks it as connected; no separate call is needed.
  input.FeedGamepadAxis(1, GamepadAxis::LeftX, -0.4f);
  // Outside the range, so it must read back as 1.
  input.FeedGamepadAxis(1, GamepadAxis::RightTrigger, 7.0f);
  input.FeedGamepadButton(1, GamepadButton::South, true);
  EXPECT_TRUE(input.GamepadConnected(1));
  EXPECT_FALSE(input.GamepadConnected(0));
  EXPECT_FLOAT_EQ(input.GamepadAxisValue(1, GamepadAxis::LeftX), -0.4f);
  EXPECT_FLOAT_EQ(input.GamepadAxisValue(1, GamepadAxis::RightTrigger), 1.0f);
  EXPECT_TRUE(input.GamepadButtonDown(1, GamepadButton::South));
  Step();
  EXPECT_FALSE(input.GamepadButtonDown(1, GamepadButton::South));
  EXPECT_TRUE(input.GamepadButtonHeld(1, GamepadButton::South));

  // Disconnecting puts the axes back to zero and releases held buttons with a proper up edge.
  // Without that edge, code waiting for the release would wait for good.
  input.SetGamepadConnected(1, false);
  EXPECT_FALSE(input.GamepadConnected(1));
  EXPECT_FLOAT_EQ(input.GamepadAxisValue(1, GamepadAxis::LeftX), 0.0f);
  EXPECT_FALSE(input.GamepadButtonHeld(1, GamepadButton::South));
  EXPECT_TRUE(input.GamepadButtonUp(1, GamepadButton::South))
      << "a button held at disconnection comes up";
}

TEST(ScriptActionTest, ParsesGoodLinesAndNamesWhatIsWrongWithBadOnes) {
  struct Row {
    std::string text;
    bool ok;
  };
  // Each verb takes a fixed number of arguments, and anything missing or left over is refused.
  // Numbers must be plain finite decimals that use up the whole word: ".25", "-2." and "1.5e-1"
  // pass, while a leading plus, hex, nan, an overflowing exponent or a trailing unit don't. Blanks
  // and tabs around words are skipped.
  const std::vector<Row> rows = {
      {"press OnPunch_Clicked", true},
      {"release SwitchPlayer:3", true},
      {"axis PlayerControl 0 1", true},
      {"axis CameraControl -0.5 .25", true},
      {"key G", true},
      {"key F11", true},
      {"tap 640 360", true},
      {"  tap\t10.5   20 ", true},
      {"", false},
      {"press", false},
      {"press A B", false},
      {"axis PlayerControl 0", false},
      {"axis PlayerControl x 1", false},
      {"axis PlayerControl 0 1e999", false},
      {"axis PlayerControl 0 nan", false},
      {"axis PlayerControl +1 0", false},
      {"axis PlayerControl 0x10 0", false},
      {"axis PlayerControl 0,5 0", false},  // a decimal comma, whatever the locale says
      {"axis PlayerControl 1.5e-1 -2.", true},
      {"key", false},
      {"key g", false},
      {"key G H", false},
      {"tap 10", false},
      {"tap 10 20px", false},
      {"jump", false},
      {"report out.json", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("\"" + row.text + "\"");
    std::string error;
    const auto action = engine::ParseScriptAction(row.text, error);
    EXPECT_EQ(action.has_value(), row.ok) << error;
    // A refused line must also say why, since the error text is all that the script's writer gets
    // to see.
    if (!row.ok) {
      EXPECT_FALSE(error.empty());
    }
  }
  std::string error;
  const auto axis = engine::ParseScriptAction("axis PlayerControl -0.5 1", error);
  ASSERT_TRUE(axis);
  EXPECT_EQ(axis->kind, engine::ScriptAction::Kind::Axis);
  EXPECT_EQ(axis->name, "PlayerControl");
  EXPECT_FLOAT_EQ(axis->x, -0.5f);
  EXPECT_FLOAT_EQ(axis->y, 1.0f);
  EXPECT_EQ(engine::ParseScriptAction("key F11", error)->key, Key::F11);
}

TEST_F(InputSystemTest, ScriptActionsTakeTheDevicePaths) {
  std::vector<std::string> calls;
  engine::UiButton& button = MakeButton("OnFly_Clicked");
  button.AddPressListener([&](bool down) { calls.push_back(down ? "press" : "release"); });
  button.AddListener([&] { calls.push_back("click"); });
  std::vector<std::string> seen;
  // Set before any action is applied, but it records only when a frame runs, so `seen` stays empty
  // until the single Step() below.
  probe.look = [&] {
    seen.push_back(Flags(input.KeyHeld(Key::G), input.KeyDown(Key::G), input.KeyUp(Key::G)));
  };

  auto apply = [&](const char* line) {
    // Parses and applies one line. It uses EXPECT because ASSERT returns without a value, which a
    // lambda returning bool can't do; the && then keeps an empty action from being dereferenced.
    std::string error;
    const auto action = engine::ParseScriptAction(line, error);
    EXPECT_TRUE(action) << line << ": " << error;
    return action && input.ApplyScriptAction(*action);
  };
  // Acts on the button by its object name, with no pointer position involved.
  EXPECT_TRUE(apply("press OnFly_Clicked"));
  EXPECT_EQ(calls, (std::vector<std::string>{"press"}));
  EXPECT_TRUE(apply("release OnFly_Clicked"));
  EXPECT_EQ(calls, (std::vector<std::string>{"press", "release", "click"}));
  EXPECT_TRUE(apply("tap 150 150"));
  // The tap at (150, 150) lies inside the button and adds press, release and click to the three
  // calls already there.
  EXPECT_EQ(calls.size(), 6u) << "a tap over the button is a full click";
  EXPECT_TRUE(apply("axis PlayerControl 0 1"));
  EXPECT_EQ(input.Control("PlayerControl").Axes(), engine::Vec2(0, 1));

  EXPECT_TRUE(apply("key G"));
  Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"-DU"})) << "a key action is a tap seen by one frame";

  // The count below is exact, so warnings from earlier must go first.
  engine::Log::ClearCapture();
  EXPECT_FALSE(apply("press OnNothing_Clicked"));
  EXPECT_FALSE(apply("release OnFly_Clicked")) << "not held";
  const auto warnings = engine::Log::CapturedWarnings();
  // Stops here on a wrong count, because the next line indexes into the list.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("OnNothing_Clicked"), std::string::npos) << warnings[0];
}

}  // namespace
