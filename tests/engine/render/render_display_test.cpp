// Drawing under a display (CI runs these under Xvfb; they skip without DISPLAY): a small scene
// drawn to a PNG with desktop OpenGL and with OpenGL ES, checked where each thing must show.

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "support/demo_city.h"

// libdbus (which SDL's video start-up uses on X11) keeps a buffer it never frees; the leak checker
// of the sanitizer build should not blame the renderer for it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace {

using engine::Vec3;

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && display[0] != '\0';
}

struct Image {
  int width = 0;
  int height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

  const unsigned char* At(int x, int y) const {
    return pixels.get() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                              4;
  }
  // Mean colour of a rectangle, 0..255 per channel.
  Vec3 Mean(int x0, int y0, int x1, int y1) const {
    Vec3 sum(0.0f);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x)
        sum += Vec3(At(x, y)[0], At(x, y)[1], At(x, y)[2]);
    }
    return sum / static_cast<float>((x1 - x0) * (y1 - y0));
  }
};

Image Load(const std::string& path) {
  Image image;
  int channels = 0;
  image.pixels.reset(stbi_load(path.c_str(), &image.width, &image.height, &channels, 4));
  return image;
}

class RenderDisplayTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run to draw";
    ui = &world.AddSystem<engine::UiSystem>();
    world.AddSystem<engine::InputSystem>(ui);
    render = &world.AddSystem<engine::RenderSystem>(world);
    engine::RenderOptions options;
    options.width = 640;
    options.height = 360;
    options.vsync = false;
    options.gles = GetParam();
    ASSERT_TRUE(render->Open(options)) << "a display is set, so a window must open";
    ASSERT_EQ(render->UsesGles(), GetParam());
  }

  // One file per test and process: the cases run side by side under one display.
  std::string OutputPath() const {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test) {
      if (c == '/') c = '_';
    }
    return (std::filesystem::temp_directory_path() /
            ("formshift_render_" + test + "_" + std::to_string(::getpid()) + ".png"))
        .string();
  }

  engine::Object& Shape(const char* name, engine::ShapeKind kind, Vec3 position, Vec3 size,
                        Vec3 color) {
    engine::Object& object = world.CreateObject(name);
    object.GetTransform().SetPosition(position);
    auto& shape = object.AddComponent<engine::ShapeRenderer>();
    shape.kind = kind;
    shape.size = size;
    shape.color = engine::Vec4(color, 1.0f);
    return object;
  }

  engine::World world;
  engine::UiSystem* ui = nullptr;
  engine::RenderSystem* render = nullptr;
};

TEST_P(RenderDisplayTest, SmallSceneShowsSkyGroundBoxAndHudText) {
  engine::Object& eye = world.CreateObject("Eye");
  eye.SetTag("MainCamera");
  eye.GetTransform().SetPosition(Vec3(0.0f, 2.0f, -10.0f));
  eye.GetTransform().SetEulerAngles(Vec3(4.0f, 0.0f, 0.0f));  // a little down
  auto& camera = eye.AddComponent<engine::Camera>();
  Shape("Ground", engine::ShapeKind::Plane, Vec3(0.0f), Vec3(400.0f, 1.0f, 400.0f),
        Vec3(0.25f, 0.6f, 0.25f));
  const Vec3 boxCentre(3.0f, 1.0f, 2.0f);
  Shape("RedBox", engine::ShapeKind::Box, boxCentre, Vec3(2.0f), Vec3(0.9f, 0.05f, 0.05f));

  engine::Object& hud = world.CreateObject("Hud");
  hud.AddComponent<engine::Canvas>();
  engine::Object& label = world.CreateObject("Score", &hud);
  auto& rect = label.AddComponent<engine::UiRect>();
  rect.anchorMin = rect.anchorMax = rect.pivot = engine::Vec2(0.0f, 1.0f);
  rect.anchoredPosition = engine::Vec2(20.0f, -20.0f);
  rect.size = engine::Vec2(500.0f, 80.0f);
  auto& text = label.AddComponent<engine::UiText>();
  text.text = "SCORE 12345";
  text.fontSize = 64.0f;
  text.color = engine::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
  text.alignment = engine::UiTextAlignment::MiddleLeft;

  // A bar filled halfway from the left, top right.
  engine::Object& bar = world.CreateObject("Health", &hud);
  auto& barRect = bar.AddComponent<engine::UiRect>();
  barRect.anchorMin = barRect.anchorMax = barRect.pivot = engine::Vec2(1.0f, 1.0f);
  barRect.anchoredPosition = engine::Vec2(-40.0f, -40.0f);
  barRect.size = engine::Vec2(400.0f, 60.0f);
  auto& fill = bar.AddComponent<engine::UiImage>();
  fill.color = engine::Vec4(1.0f, 0.0f, 1.0f, 1.0f);
  fill.fillMethod = engine::UiFillMethod::Horizontal;
  fill.fillAmount = 0.5f;

  render->Settings().shadows = engine::ShadowMode::Map;  // the shadow-map path draws too
  world.Frame(0.02);  // one drawn frame: the screen size and the camera's viewport catch up
  ASSERT_EQ(ui->ScreenWidth(), render->DrawableWidth());
  ASSERT_TRUE(render->Screenshot(OutputPath()));
  const Image image = Load(OutputPath());
  std::filesystem::remove(OutputPath());
  ASSERT_NE(image.pixels, nullptr);
  ASSERT_EQ(image.width, render->DrawableWidth());
  ASSERT_EQ(image.height, render->DrawableHeight());
  const int w = image.width;
  const int h = image.height;

  const Vec3 sky = image.Mean(w / 2, 0, w / 2 + 40, h / 10);
  EXPECT_GT(sky.z, 150.0f) << "the top is sky blue";
  EXPECT_GT(sky.z, sky.x + 20.0f);

  const Vec3 ground = image.Mean(w / 4, h - h / 10, w / 4 + 40, h - 2);
  EXPECT_GT(ground.y, ground.x + 30.0f) << "the bottom is the green ground";
  EXPECT_GT(ground.y, ground.z + 30.0f);

  // The box's centre as the camera projects it (screen y from the top, as in the image).
  const Vec3 at = camera.WorldToScreenPoint(boxCentre);
  ASSERT_GT(at.z, 0.0f);
  const int bx = static_cast<int>(at.x);
  const int by = static_cast<int>(at.y);
  ASSERT_TRUE(bx > 4 && bx < w - 4 && by > 4 && by < h - 4);
  EXPECT_GT(bx, w / 2) << "the box is right of the centre: +X is the camera's right";
  const Vec3 box = image.Mean(bx - 3, by - 3, bx + 3, by + 3);
  EXPECT_GT(box.x, 110.0f) << "red at the box's projected place (" << bx << ", " << by << ")";
  EXPECT_LT(box.y, box.x * 0.35f);
  EXPECT_LT(box.z, box.x * 0.35f);

  // The HUD text: many near-white pixels where the label is, none in the same strip lower down.
  const engine::UiScreenRect r = ui->ScreenRectOf(label);
  int white = 0;
  int whiteBelow = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width) && x < w; ++x) {
      const unsigned char* p = image.At(x, y);
      if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++white;
      const unsigned char* q = image.At(x, y + static_cast<int>(r.height) + 10);
      if (q[0] > 220 && q[1] > 220 && q[2] > 220) ++whiteBelow;
    }
  }
  EXPECT_GT(white, 200) << "the label's glyphs are drawn";
  EXPECT_LT(whiteBelow, white / 10);

  // The bar: magenta in its left half, sky in its right half.
  const engine::UiScreenRect b = ui->ScreenRectOf(bar);
  const int midY = static_cast<int>(b.y + b.height * 0.5f);
  const Vec3 filled = image.Mean(static_cast<int>(b.x + b.width * 0.1f), midY - 2,
                                 static_cast<int>(b.x + b.width * 0.4f), midY + 2);
  const Vec3 empty = image.Mean(static_cast<int>(b.x + b.width * 0.6f), midY - 2,
                                static_cast<int>(b.x + b.width * 0.9f), midY + 2);
  EXPECT_GT(filled.x, 230.0f);
  EXPECT_LT(filled.y, 30.0f) << "magenta where the bar is filled";
  EXPECT_GT(empty.y, 100.0f) << "no fill past the fill amount";

  const engine::FrameStats& stats = render->LastFrameStats();
  EXPECT_GE(stats.drawCalls, 4);
  EXPECT_EQ(stats.instances, 2) << "the ground and the box";
  EXPECT_EQ(stats.uiElements, 2);
}

TEST_P(RenderDisplayTest, CityOfHundredsOfBoxesTakesAFewDrawCalls) {
  const engine::DemoCity city = engine::BuildDemoCity(world);
  ASSERT_GT(city.shapes, 500);
  world.Frame(0.02);
  const engine::FrameStats& stats = render->LastFrameStats();
  EXPECT_GT(stats.instances, 100) << "much of the city is in view";
  EXPECT_LE(stats.drawCalls, 30) << "one instanced call per shape kind and pass, not one per box";
  EXPECT_GT(stats.sprites, 20) << "the rope, the effects and the figures' blob shadows";
  ASSERT_TRUE(render->Screenshot(OutputPath()));
  const Image image = Load(OutputPath());
  std::filesystem::remove(OutputPath());
  ASSERT_NE(image.pixels, nullptr);
  // Not blank: the frame holds many different colours.
  int changes = 0;
  for (int y = 0; y < image.height; y += 7) {
    for (int x = 8; x < image.width; x += 8) {
      const unsigned char* a = image.At(x, y);
      const unsigned char* b = image.At(x - 8, y);
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30) ++changes;
    }
  }
  EXPECT_GT(changes, 200);
}

// Discs and rounded rectangles of every size class, and the grey cover of a switched-off round
// button: filled to their edges, their straight sides whole, and clear outside their curves (the
// bounding box's corners stay background).
TEST_P(RenderDisplayTest, RoundHudShapesFillToTheirEdgesAndLeaveCornersClear) {
  engine::Object& hud = world.CreateObject("Hud");
  hud.AddComponent<engine::Canvas>();
  struct Case {
    const char* sprite;
    engine::Vec2 position;  // top-left, pixels from the screen's top-left
    engine::Vec2 size;
    float curve;  // the corners' radius as the sprite draws it, over the shorter side
  };
  const Case cases[] = {
      {"Circle", {20, 20}, {200, 200}, 0.5f},  // the large painted disc
      {"Knob", {250, 20}, {40, 40}, 0.5f},     // the small one
      {"Circle", {310, 20}, {10, 10}, 0.5f},   // a dot: drawn as a polygon
      {"Rounded", {250, 120}, {300, 100}, 0.25f},
      {"Rounded", {250, 240}, {100, 16}, 0.25f},  // a thin bar
      {"Circle", {20, 240}, {100, 100}, 0.5f},    // a switched-off button: greyed as a disc
  };
  std::vector<engine::Object*> shapes;
  for (const Case& c : cases) {
    engine::Object& shape = world.CreateObject(c.sprite, &hud);
    auto& rect = shape.AddComponent<engine::UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = engine::Vec2(0.0f, 1.0f);
    rect.anchoredPosition = engine::Vec2(c.position.x, -c.position.y);
    rect.size = c.size;
    auto& image = shape.AddComponent<engine::UiImage>();
    image.sprite = c.sprite;
    image.color = engine::Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    if (&c == &cases[std::size(cases) - 1])
      shape.AddComponent<engine::UiButton>().interactable = false;
    shapes.push_back(&shape);
  }
  world.Frame(0.02);
  world.Frame(0.02);
  ASSERT_TRUE(render->Screenshot(OutputPath()));
  const Image image = Load(OutputPath());
  std::filesystem::remove(OutputPath());
  ASSERT_NE(image.pixels, nullptr);
  auto blue = [&](float x, float y) {  // the greyed button's blue is dimmed and tinted
    const unsigned char* p = image.At(static_cast<int>(x), static_cast<int>(y));
    return p[2] > 130 && p[0] < 60 && p[1] < 60;
  };
  auto background = [&](float x, float y) {
    const unsigned char* p = image.At(static_cast<int>(x), static_cast<int>(y));
    return p[0] > 170;  // the sky; a shape or a grey cover over the sky is darker
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.sprite) + " " + std::to_string(static_cast<int>(c.size.x)));
    const engine::UiScreenRect r = ui->ScreenRectOf(*shapes[i]);
    ASSERT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.width < static_cast<float>(image.width) &&
                r.y + r.height < static_cast<float>(image.height));
    const float curve = c.curve * std::min(r.width, r.height);
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const float cx = 0.5f * (x0 + x1), cy = 0.5f * (y0 + y1);
    EXPECT_TRUE(blue(cx, cy)) << "the middle is filled";
    if (r.width < 10.0f) continue;
    // Just inside the middle of each side, and just inside the curve on a corner's diagonal.
    EXPECT_TRUE(blue(cx, y0 + 1.5f));
    EXPECT_TRUE(blue(cx, y1 - 1.5f));
    EXPECT_TRUE(blue(x0 + 1.5f, cy));
    EXPECT_TRUE(blue(x1 - 1.5f, cy));
    const float in = curve * (1.0f - 0.7071f) + 2.0f;
    EXPECT_TRUE(blue(x0 + in, y0 + in));
    EXPECT_TRUE(blue(x1 - in, y1 - in));
    // Outside the curve, inside the box: background.
    const float out = curve * (1.0f - 0.7071f) - 2.0f;
    if (out < 1.0f) continue;
    EXPECT_TRUE(background(x0 + out, y0 + out));
    EXPECT_TRUE(background(x1 - out, y0 + out));
    EXPECT_TRUE(background(x0 + out, y1 - out));
    EXPECT_TRUE(background(x1 - out, y1 - out));
  }
}

INSTANTIATE_TEST_SUITE_P(Contexts, RenderDisplayTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& row) {
                           return row.param ? std::string("OpenGLES3") : std::string("OpenGL33");
                         });

}  // namespace
