// Layout arithmetic: element rectangles on screens of several sizes, through anchors, pivots,
// parents and scales, and the canvas scale rule.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::Vec2;

// Holds what a row sets on a UiRect, in the order the braces below fill it: anchors, pivot,
// position, size, scale. Members left out keep these defaults, so {} is a 100 by 100 element
// centred in its parent.
struct RectSetup {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};
  float scale = 1.0f;
};

// Positions in parent and element are y-up, as the rows show, while expected is in screen pixels
// counted down from the top-left corner.
struct LayoutRow {
  std::string name;
  int screenWidth;
  int screenHeight;
  float match;
  std::optional<RectSetup> parent;
  RectSetup element;
  engine::UiScreenRect expected;
};

// Scale goes on the object's transform, not on the rect, so the layout has to pick it up from
// there; z stays 1.
engine::Object& AddRect(engine::World& world, engine::Object& parent, const RectSetup& setup) {
  engine::Object& object = world.CreateObject("Rect", &parent);
  auto& rect = object.AddComponent<engine::UiRect>();
  rect.anchorMin = setup.anchorMin;
  rect.anchorMax = setup.anchorMax;
  rect.pivot = setup.pivot;
  rect.anchoredPosition = setup.position;
  rect.size = setup.size;
  object.GetTransform().SetLocalScale(engine::Vec3(setup.scale, setup.scale, 1.0f));
  return object;
}

TEST(UiLayoutTest, ScreenRectsFollowAnchorsPivotsParentsAndScale) {
  // At 1280x720 this panel covers pixels 0 to 400 across and 0 to 200 down, so a 50 by 50 child in
  // its bottom-right corner starts at 350, 150.
  const RectSetup topLeftPanel{{0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 200}};
  // Size is added to the span between the anchors: with anchors 0 to 1 on a 1280 wide screen, -20
  // gives 1260, and the centred pivot leaves 10 on each side. Under the parent scaled by 2, the
  // child's offset of 50 becomes 100, so its centre is at 740, 360; its doubled size of 200 puts
  // the corner at 640, 260.
  const std::vector<LayoutRow> rows = {
      {"centred default", 1280, 720, 0.5f, std::nullopt, {}, {590, 310, 100, 100}},
      {"top-left corner",
       1280,
       720,
       0.5f,
       std::nullopt,
       {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 50}},
       {10, 20, 200, 50}},
      {"bottom-right corner",
       1280,
       720,
       0.5f,
       std::nullopt,
       {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 40}},
       {1170, 670, 100, 40}},
      {"stretched with margins",
       1280,
       720,
       0.5f,
       std::nullopt,
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
       {10, 10, 1260, 700}},
      {"stretched across the top",
       1280,
       720,
       0.5f,
       std::nullopt,
       {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}},
       {0, 0, 1280, 80}},
      {"top-left on a doubled screen",
       2560,
       1440,
       0.5f,
       std::nullopt,
       {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 50}},
       {20, 40, 400, 100}},
      {"taller screen matching width", 1280, 1024, 0.0f, std::nullopt, {}, {590, 462, 100, 100}},
      {"child in the parent's bottom-right",
       1280,
       720,
       0.5f,
       topLeftPanel,
       {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50}},
       {350, 150, 50, 50}},
      {"child stretched in its parent",
       1280,
       720,
       0.5f,
       topLeftPanel,
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}},
       {5, 5, 390, 190}},
      {"parent scaled about its pivot",
       1280,
       720,
       0.5f,
       RectSetup{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}, 2.0f},
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {100, 100}},
       {640, 260, 200, 200}},
      {"element scaled about a corner pivot",
       1280,
       720,
       0.5f,
       std::nullopt,
       {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 50}, 0.5f},
       {0, 0, 50, 25}},
  };
  for (const LayoutRow& row : rows) {
    SCOPED_TRACE(row.name);
    engine::World world;
    engine::Object& root = world.CreateObject("Canvas");
    root.AddComponent<engine::Canvas>().matchHeight = row.match;
    engine::Object* parent = &root;
    // A row with a parent gets one more rect between the canvas and the element; otherwise the
    // anchors refer to the canvas itself.
    if (row.parent) parent = &AddRect(world, root, *row.parent);
    engine::Object& element = AddRect(world, *parent, row.element);

    const engine::UiScreenRect r = element.GetComponent<engine::UiRect>()->ComputeScreenRect(
        row.screenWidth, row.screenHeight);
    EXPECT_NEAR(r.x, row.expected.x, 1e-3f);
    EXPECT_NEAR(r.y, row.expected.y, 1e-3f);
    EXPECT_NEAR(r.width, row.expected.width, 1e-3f);
    EXPECT_NEAR(r.height, row.expected.height, 1e-3f);

    // The system's walk lays the element out the same way as the walk up from the element.
    engine::UiSystem ui(row.screenWidth, row.screenHeight);
    const engine::UiScreenRect viaSystem = ui.ScreenRectOf(element);
    EXPECT_NEAR(viaSystem.x, r.x, 1e-3f);
    EXPECT_NEAR(viaSystem.y, r.y, 1e-3f);
  }
}

TEST(UiLayoutTest, CanvasScaleFitsTheReferenceBetweenWidthAndHeight) {
  struct Row {
    int width, height;
    float match;
    bool scaleWithScreen;
    float expected;
    bool fit = false;
  };
  const std::vector<Row> rows = {
      {1280, 720, 0.5f, true, 1.0f},
      {2560, 1440, 0.0f, true, 2.0f},
      {2560, 1440, 1.0f, true, 2.0f},
      {1280, 1024, 0.0f, true, 1.0f},
      {1280, 1024, 1.0f, true, 1024.0f / 720.0f},
      {640, 720, 0.5f, true, 0.70710678f},  // halfway in log space between 0.5 and 1
      {2560, 1440, 0.5f, false, 1.0f},
      // Fitting the reference: a tall screen follows its width, a wide one its height.
      {1280, 1024, 1.0f, true, 1.0f, true},
      {800, 1280, 1.0f, true, 0.625f, true},
      {2560, 1080, 1.0f, true, 1.5f, true},
      {2560, 1440, 1.0f, true, 2.0f, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + " match " +
                 std::to_string(row.match));
    engine::Canvas canvas;
    canvas.matchHeight = row.match;
    canvas.scaleWithScreen = row.scaleWithScreen;
    // Fitting takes the smaller of the two ratios and overrides matchHeight: 800x1280 gives 0.625
    // and 1.78, and the row expects 0.625 although match is 1.
    canvas.fitReference = row.fit;
    EXPECT_NEAR(canvas.ScaleFactor(row.width, row.height), row.expected, 1e-4f);
  }
}

// Half-open on both axes: x runs from 10 up to but not including 40, y from 20 up to but not
// including 60, so two rectangles that touch don't both claim the shared edge.
TEST(UiLayoutTest, ScreenRectContainsItsTopLeftEdgeButNotItsBottomRight) {
  const engine::UiScreenRect r{10, 20, 30, 40};
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
  EXPECT_FALSE(r.Contains({40, 30}));
  EXPECT_FALSE(r.Contains({20, 60}));
  EXPECT_FALSE(r.Contains({9.9f, 30}));
}

}  // namespace
