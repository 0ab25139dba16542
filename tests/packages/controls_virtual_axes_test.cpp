// The on-screen stick and touch pad: what a drag, the keyboard and a script each leave in the
// virtual controls "PlayerControl" and "CameraControl".

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "packages/controls/joystick.h"
#include "packages/controls/touch_pad.h"
#include "support/world_fixture.h"

namespace {

using engine::Vec2;
using packages::Joystick;
using packages::TouchPad;

// The controls and the scripts meet in named virtual controls held by the input system. Tests feed
// raw input, step, and read the axes back by name, so they see what a game would see.
class ControlsTest : public test::WorldTest {
 protected:
  void SetUp() override {
    ui = &world.AddSystem<engine::UiSystem>(1280, 720);
    input = &world.AddSystem<engine::InputSystem>(ui);
    hud = &world.CreateObject("Hud");
    hud->AddComponent<engine::Canvas>();  // 1280x720 reference: one unit is one pixel
  }

  // The stick: 200 px square, its bottom-left corner 100 px from the screen's bottom-left, so its
  // centre is at screen (200, 520) and its radius 100 px.
  Joystick& MakeStick() {
    // With anchors and pivot at 0 the position is that of the bottom-left corner, so the square
    // covers 100 to 300 on both axes from the bottom left. Its centre is 200 up, which is 720 -
    // 200 = 520 in screen pixels counted from the top.
    engine::Object& object = world.CreateObject("PlayerControl", hud);
    auto& rect = object.AddComponent<engine::UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0.0f);
    rect.anchoredPosition = Vec2(100.0f);
    rect.size = Vec2(200.0f);
    return object.AddComponent<Joystick>();
  }

  // The pad: the right half of the screen.
  TouchPad& MakePad() {
    engine::Object& object = world.CreateObject("CameraControl", hud);
    auto& rect = object.AddComponent<engine::UiRect>();
    rect.anchorMin = Vec2(0.5f, 0.0f);
    rect.anchorMax = Vec2(1.0f, 1.0f);
    // Size 0 adds nothing to the area between the anchors: x from 640 to 1280 at full height,
    // clear of the stick, which ends at x = 300.
    rect.size = Vec2(0.0f);
    return object.AddComponent<TouchPad>();
  }

  Vec2 Axes(const char* control) { return input->Control(control).Axes(); }

  engine::UiSystem* ui = nullptr;
  engine::InputSystem* input = nullptr;
  engine::Object* hud = nullptr;
};

// Compares each axis with a small tolerance, since scaling and bringing to unit length leave
// rounding errors.
void ExpectAxes(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST_F(ControlsTest, StickAxesFollowADragFromItsCentre) {
  Joystick& stick = MakeStick();
  // Looked up before any step: the ring and knob are there as soon as the component is added.
  engine::Object* knob = stick.GetObject().Find("Knob");
  ASSERT_NE(knob, nullptr) << "the stick makes its ring and knob";
  ASSERT_NE(knob->GetComponent<engine::UiImage>(), nullptr);

  struct DragRow {
    const char* name;
    Vec2 pointer;  // screen pixels, origin top-left
    Vec2 axes;
  };
  // Axes are the offset from the centre divided by the radius of 100, with y turned over. So (250,
  // 570) is 50 right and 50 down, giving (0.5, -0.5), and (400, 320) gives (2, 2), cut back to
  // length 1.
  const DragRow rows[] = {
      {"right edge", {300, 520}, {1, 0}},
      {"top edge (screen y is down, axis y is up)", {200, 420}, {0, 1}},
      {"down-right, halfway", {250, 570}, {0.5f, -0.5f}},
      {"beyond the ring: clamped to unit length", {400, 520}, {1, 0}},
      {"far diagonal", {400, 320}, {0.70710678f, 0.70710678f}},
      {"inside the dead zone", {205, 524}, {0, 0}},
      {"left, a quarter", {175, 520}, {-0.25f, 0}},
  };
  // The drag has to start on the stick. Once held, it follows the pointer even outside its square,
  // as the rows at x = 400 need.
  input->FeedPointer(200, 520, true);
  Step();
  EXPECT_TRUE(stick.IsPressed());
  for (const DragRow& row : rows) {
    input->FeedPointer(row.pointer.x, row.pointer.y, true);
    Step();
    ExpectAxes(Axes("PlayerControl"), row.axes, row.name);
    ExpectAxes(stick.Axes(), row.axes, row.name);
    // The knob is placed from the final axes, so it stops at the ring and rests in the middle
    // inside the dead zone.
    ExpectAxes(knob->GetComponent<engine::UiRect>()->anchoredPosition, row.axes * 100.0f,
               std::string(row.name) + ": the knob follows");
  }
  input->FeedPointer(175, 520, false);
  Step();
  ExpectAxes(Axes("PlayerControl"), {0, 0}, "released");
  EXPECT_FALSE(stick.IsPressed());
}

TEST_F(ControlsTest, KeyboardDrivesTheStickAndLeavesScriptedAxesAlone) {
  MakeStick();
  input->FeedKey(engine::Key::W, true);
  Step();
  ExpectAxes(Axes("PlayerControl"), {0, 1}, "W");
  input->FeedKey(engine::Key::Right, true);
  Step();
  ExpectAxes(Axes("PlayerControl"), {0.70710678f, 0.70710678f}, "W and Right");
  // Letting go of the keys writes one last zero; after that the stick writes nothing, which is why
  // the scripted value below survives.
  input->FeedKey(engine::Key::W, false);
  input->FeedKey(engine::Key::Right, false);
  Step();
  ExpectAxes(Axes("PlayerControl"), {0, 0}, "keys released");

  input->Control("PlayerControl").SetAxes(0.3f, -0.4f);  // as a script's `axis` line does
  Steps(5);
  ExpectAxes(Axes("PlayerControl"), {0.3f, -0.4f}, "the idle stick does not overwrite it");
}

TEST_F(ControlsTest, TouchPadWritesEachFramesMovement) {
  TouchPad& pad = MakePad();
  MakeStick();
  input->FeedPointer(900, 360, true);
  Step();
  EXPECT_TRUE(pad.Dragging());
  ExpectAxes(Axes("CameraControl"), {0, 0}, "pressed, not moved");

  // Movement is summed over the frame: 900 to 910 is 10 px right and 360 to 350 is 10 px up, and
  // 10 * 0.02 = 0.2 on both axes.
  input->FeedPointer(905, 358, true);
  input->FeedPointer(910, 350, true);  // two moves in one frame add up
  Step();
  ExpectAxes(Axes("CameraControl"), {0.2f, 0.2f}, "10 px right and 10 px up at 0.02 per pixel");
  // The axes hold the movement of one frame, not a position, so a finger that rests must bring
  // them back to 0.
  Step();
  ExpectAxes(Axes("CameraControl"), {0, 0}, "a still frame");
  // 210 px to the left would be -4.2, so the axis is held at -1.
  input->FeedPointer(700, 350, true);
  Step();
  ExpectAxes(Axes("CameraControl"), {-1, 0}, "a fast swipe clamps");
  ExpectAxes(Axes("PlayerControl"), {0, 0}, "the pad's drag does not reach the stick");
  input->FeedPointer(700, 350, false);
  // The release is handled before the script writes, so the pad is already idle when the value is
  // set.
  Steps(2);
  input->Control("CameraControl").SetAxes(0.5f, 0.0f);
  Steps(3);
  ExpectAxes(Axes("CameraControl"), {0.5f, 0}, "an idle pad leaves scripted axes alone");
}

TEST_F(ControlsTest, TwoFingersHoldTheStickAndThePadAtOnce) {
  Joystick& stick = MakeStick();
  TouchPad& pad = MakePad();
  // The first argument is the finger's slot. A control keeps to the slot that pressed it, so the
  // two drags do not mix; slot 0 also serves as the pointer.
  input->FeedTouch(0, 200, 520, true);  // left thumb on the stick's centre
  input->FeedTouch(3, 900, 360, true);  // right thumb on the pad
  Step();
  EXPECT_TRUE(stick.IsPressed());
  EXPECT_TRUE(pad.Dragging());
  input->FeedTouch(0, 300, 520, true);
  input->FeedTouch(3, 910, 350, true);
  Step();
  ExpectAxes(Axes("PlayerControl"), {1, 0}, "the stick follows its own finger");
  ExpectAxes(Axes("CameraControl"), {0.2f, 0.2f}, "the pad follows its own finger");
  EXPECT_EQ(input->PointerPosition(), Vec2(300, 520)) << "the first finger is the pointer";

  input->FeedTouch(0, 300, 520, false);
  input->FeedTouch(3, 920, 340, true);
  Step();
  ExpectAxes(Axes("PlayerControl"), {0, 0}, "lifting the left thumb lets the stick go");
  EXPECT_TRUE(pad.Dragging()) << "and leaves the pad held";
  ExpectAxes(Axes("CameraControl"), {0.2f, 0.2f}, "still turning");
  input->FeedTouch(3, 920, 340, false);
  // Aimed at the stick's centre, so if the slot were accepted the stick would read as pressed
  // below.
  input->FeedTouch(12, 200, 520, true);  // a slot beyond the table is ignored
  Step();
  EXPECT_FALSE(pad.Dragging());
  EXPECT_FALSE(stick.IsPressed());
}

TEST_F(ControlsTest, GamepadSticksDriveTheStickAndTurnTheCamera) {
  MakeStick();
  MakePad();
  struct Row {
    const char* name;
    Vec2 left;
    Vec2 axes;
  };
  // Unlike the drag, the pad's range is stretched past its dead zone so that it starts from 0. The
  // numbers fit a dead zone of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5, while (0.15, -0.1) has length
  // 0.18 and reads as 0.
  const Row rows[] = {
      {"resting thumb inside the dead zone", {0.15f, -0.1f}, {0, 0}},
      {"full right", {1, 0}, {1, 0}},
      {"just past the dead zone reads small", {0, 0.6f}, {0, 0.5f}},
      {"full diagonal is unit length", {1, 1}, {0.70710678f, 0.70710678f}},
  };
  for (const Row& row : rows) {
    // Uses slot 1, so the stick is not tied to the first gamepad.
    input->FeedGamepadAxis(1, engine::GamepadAxis::LeftX, row.left.x);
    input->FeedGamepadAxis(1, engine::GamepadAxis::LeftY, row.left.y);
    Step();
    ExpectAxes(Axes("PlayerControl"), row.axes, row.name);
  }
  input->FeedGamepadAxis(1, engine::GamepadAxis::LeftX, 0);
  input->FeedGamepadAxis(1, engine::GamepadAxis::LeftY, 0);
  Step();
  ExpectAxes(Axes("PlayerControl"), {0, 0}, "centring the stick writes 0 once");
  input->Control("PlayerControl").SetAxes(0.3f, 0.0f);
  Steps(3);
  ExpectAxes(Axes("PlayerControl"), {0.3f, 0}, "a centred stick leaves scripted axes alone");
  // Both are held at once, and the result is the key's direction alone, not a mix of the two.
  input->FeedKey(engine::Key::W, true);
  input->FeedGamepadAxis(1, engine::GamepadAxis::LeftX, 1);
  Step();
  ExpectAxes(Axes("PlayerControl"), {0, 1}, "a held key wins over the pad");
  input->FeedKey(engine::Key::W, false);
  Step();
  ExpectAxes(Axes("PlayerControl"), {1, 0}, "then the pad takes over");

  // The control takes movement per frame, so the tilt is multiplied by the frame time: -1 * 40 *
  // 0.02 = -0.8. This keeps the turn per second the same at different frame rates, as long as a
  // frame stays within the clamp.
  input->FeedGamepadAxis(1, engine::GamepadAxis::RightX, -1);
  Step(0.02);
  ExpectAxes(Axes("CameraControl"), {-0.8f, 0}, "40 units a second at full tilt, for 0.02 s");
  Step(0.01);
  ExpectAxes(Axes("CameraControl"), {-0.4f, 0}, "half the frame time, half the turn");
}

}  // namespace
