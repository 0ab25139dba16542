// The window's device events as the game receives them: two fingers holding two buttons, a
// game controller (a virtual one, attached through the same device path as a real pad) with its
// sticks and buttons, and the F-keys for the stats overlay, screenshots and fullscreen. Needs a
// display (run under xvfb-run); without one it skips.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::Vec2;

class RenderDevicesTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    ui = &world.AddSystem<engine::UiSystem>();
    input = &world.AddSystem<engine::InputSystem>(ui);
    render = &world.AddSystem<engine::RenderSystem>(world);
    engine::RenderOptions options;
    options.width = 640;
    options.height = 360;
    options.vsync = false;
    ASSERT_TRUE(render->Open(options));
    render->PumpEvents();  // the size the window really got
    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }

  void TearDown() override {
    if (joystick_ >= 0) SDL_JoystickDetachVirtual(joystick_);
  }

  engine::UiButton& Button(const char* name, Vec2 anchor) {
    engine::Object& object = world.CreateObject(name, canvas);
    auto& rect = object.AddComponent<engine::UiRect>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.size = Vec2(200, 200);
    auto& button = object.AddComponent<engine::UiButton>();
    button.AddPressListener(
        [this, name](bool down) { calls.push_back(std::string(name) + (down ? " down" : " up")); });
    return button;
  }

  // A finger event at a fraction of the window, as a touch screen reports it.
  static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = 1.0f;
    SDL_PushEvent(&event);
  }

  static void Key(SDL_Scancode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.type = type;
      event.key.keysym.scancode = code;
      event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&event);
    }
  }

  void Frame() {
    render->PumpEvents();
    world.Frame(1.0 / 60.0);
  }

  // Pumps frames until `done` holds, for at most a second of frames.
  template <class Done>
  bool FramesUntil(Done done) {
    for (int i = 0; i < 60 && !done(); ++i) {
      SDL_JoystickUpdate();
      Frame();
    }
    return done();
  }

  engine::World world;
  engine::UiSystem* ui = nullptr;
  engine::InputSystem* input = nullptr;
  engine::RenderSystem* render = nullptr;
  engine::Object* canvas = nullptr;
  std::vector<std::string> calls;
  int joystick_ = -1;
};

TEST_F(RenderDevicesTest, EachFingerHoldsItsOwnButton) {
  Button("Left", {0.2f, 0.5f});
  Button("Right", {0.8f, 0.5f});
  Frame();
  Finger(SDL_FINGERDOWN, 41, 0.2f, 0.5f);
  Finger(SDL_FINGERDOWN, 97, 0.8f, 0.5f);
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"Left down", "Right down"}));
  EXPECT_TRUE(input->PointerHeld()) << "the first finger is the pointer";
  Finger(SDL_FINGERMOTION, 97, 0.81f, 0.52f);
  Finger(SDL_FINGERUP, 41, 0.2f, 0.5f);
  Frame();
  EXPECT_EQ(calls.back(), "Left up");
  EXPECT_TRUE(input->TouchHeld(1)) << "the second finger still holds its slot";
  EXPECT_FALSE(input->PointerHeld());
  Finger(SDL_FINGERUP, 97, 0.81f, 0.52f);
  Frame();
  EXPECT_EQ(calls.back(), "Right up");
  EXPECT_FALSE(input->TouchHeld(1));
}

TEST_F(RenderDevicesTest, AGameControllerFeedsSticksAndButtons) {
  // Other tests' windows on the same display may hold the focus, and controllers report only to
  // the focused application unless told otherwise.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  joystick_ = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(joystick_, 0) << SDL_GetError();
  ASSERT_TRUE(FramesUntil([&] { return input->GamepadConnected(0); }))
      << "the window opens the pad as it arrives";
  SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(joystick_));
  ASSERT_NE(pad, nullptr);

  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
  ASSERT_TRUE(
      FramesUntil([&] { return input->GamepadButtonHeld(0, engine::GamepadButton::South); }));
  EXPECT_TRUE(FramesUntil([&] {
    return input->GamepadAxisValue(0, engine::GamepadAxis::LeftY) > 0.99f;
  })) << "up reads positive";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  EXPECT_TRUE(
      FramesUntil([&] { return !input->GamepadButtonHeld(0, engine::GamepadButton::South); }));

  SDL_JoystickDetachVirtual(joystick_);
  joystick_ = -1;
  EXPECT_TRUE(FramesUntil([&] { return !input->GamepadConnected(0); }));
  EXPECT_EQ(input->GamepadAxisValue(0, engine::GamepadAxis::LeftY), 0.0f)
      << "a pad that leaves is zeroed";
}

// A window closed before this one was opened (a benchmark's earlier run, a window reopened) has
// its hide and focus loss arrive after it is gone: they must not pause the game in the new one.
TEST_F(RenderDevicesTest, OnlyTheWindowsOwnEventsHideIt) {
  const Uint32 own = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  ASSERT_NE(own, 0u);
  auto hide = [](Uint32 window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_HIDDEN;
    event.window.windowID = window;
    SDL_PushEvent(&event);
  };
  hide(own + 100);
  render->PumpEvents();
  EXPECT_FALSE(input->WentHidden());
  hide(own);
  render->PumpEvents();
  EXPECT_TRUE(input->WentHidden());
  EXPECT_TRUE(render->FocusLost());
}

TEST_F(RenderDevicesTest, FKeysToggleStatsTakeScreenshotsAndGoFullscreen) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("formshift-fkeys-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);  // F12 writes into the working directory

  Key(SDL_SCANCODE_F3);
  Frame();
  EXPECT_TRUE(render->StatsOverlay());
  Key(SDL_SCANCODE_F3);
  Frame();
  EXPECT_FALSE(render->StatsOverlay());

  Key(SDL_SCANCODE_F12);
  Frame();
  EXPECT_TRUE(std::filesystem::exists(dir / "screenshot-1.png"));

  Key(SDL_SCANCODE_F11);
  Frame();
  EXPECT_TRUE(render->IsFullscreen());
  Key(SDL_SCANCODE_F11);
  Frame();
  EXPECT_FALSE(render->IsFullscreen());

  std::filesystem::current_path(before);
  std::filesystem::remove_all(dir);
}

}  // namespace
